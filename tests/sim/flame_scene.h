#pragma once

// A burner as the simulated flame monitor's live measurement sees it: per filter the UV and IR
// intensities while the flame burns and while it is off (background radiation), scripted by
// the test. Each call feeds a few samples that swing between a low and a high value, so that a
// measurement's minimum, maximum and mean come out as the test wrote them down: the minimum
// is `low`, the maximum `high`, the mean their midpoint rounded down. The block intensities
// follow the plain ones.

#include "sim/live_measurement.h"

#include <array>
#include <cstdint>

namespace Sim {

struct FlameScene {
    struct Band {
        uint32_t low = 0;
        uint32_t high = 0;
    };
    struct Channels {
        std::array<Band, 10> uv{};
        std::array<Band, 10> ir{};
    };

    Channels flameOn;
    Channels flameOff;

    // Samples of the flame burning (or off) since the last reset of the measurement.
    void burn(LiveMeasurement& measurement, bool flameBurning) const;
};

} // namespace Sim

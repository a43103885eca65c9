#pragma once

// Learned data that the auto-learn tests share: the worked example of the evaluation (sensor
// type 2, both runs 120 s at 25 °C) and device type codes per sensor type.

#include "setup/autolearn_data.h"

#include <array>
#include <cstdint>

namespace AutoLearnCases {

// A flame monitor whose sensor type digit is `sensorType` (9 names no sensor type).
constexpr uint64_t deviceType(uint32_t sensorType) { return 0x0011723061110000ull | (uint64_t{sensorType} << 12); }

// Filters 1 to 10: flame UV minima 3000, 2000, 5000, 800, 4000, 2500, 100, 0, 0, 0 and
// background UV maxima 1000, 900, 2000, 100, 800, 700, 50, 0, 0, 0; IR all 0; background block
// UV maximum of filter 5 is 900; both runs 120 s at 25 °C.
inline AutoLearn::Data example()
{
    constexpr std::array<uint32_t, 10> flameMin{3000, 2000, 5000, 800, 4000, 2500, 100, 0, 0, 0};
    constexpr std::array<uint32_t, 10> backgroundMax{1000, 900, 2000, 100, 800, 700, 50, 0, 0, 0};
    AutoLearn::Data data;
    for (size_t i = 0; i < 10; ++i) {
        data.flame.intensity[i].uvMin = flameMin[i];
        data.flame.intensity[i].uvMax = flameMin[i];
        data.backlight.intensity[i].uvMax = backgroundMax[i];
    }
    data.backlight.blockIntensity[4].uvMax = 900;
    for (auto* set : {&data.flame, &data.backlight}) {
        set->valid = true;
        set->duration = 120;
        set->temperature = 25.0f;
    }
    return data;
}

} // namespace AutoLearnCases

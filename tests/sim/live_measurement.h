#pragma once

// The live measurement of a simulated flame monitor: running statistics (minimum, maximum,
// mean) of every filter's intensities since the last reset, read through two selectors.
//
//   2680 calculation status: bit 0 internal error, bit 1 FFDT changed, bit 2 active range
//        changed during the measurement
//   2681 intensity segment (1 UV, 2 IR, 4 UV block, 5 IR block), 2682 statistic (0 minimum,
//        1 maximum, 2 mean), 2681 + 2i value of filter i (i = 1..10, uint32)
//   2703 reset of the statistics: the tool writes 1 and reads it until it shows 0
//   2056 active range, 2057 device temperature (float), both of the device profile
//
// Behaviour that the object tables leave open, as this simulated device shows it:
// - Intensities arrive as samples the test scripts (addSample); each statistic covers the
//   samples since the last reset; the mean is the sum over the count, rounded down; without a
//   sample every statistic reads 0.
// - Writing 1 to 2703 clears the statistics and the calculation status at once (a new
//   measurement begins); 2703 then reads 1 for the number of reads the test sets (0 unless
//   set), and 0 after them. Any other value is refused with IllegalValue (4), as are segments
//   and statistics the device does not have.
// - The calculation status is whatever the test sets after the reset.
//
// Fault switch (one row in the reader's fault table):
//   resetStuck   2703 keeps reading 1: the device never confirms the reset
//
// One instance serves one object server; its hooks run on the serving thread.

#include "sim/object_server.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Sim {

class LiveMeasurement : public std::enable_shared_from_this<LiveMeasurement> {
public:
    static constexpr uint8_t IllegalValue = 4;

    // One sample of every filter (index = filter - 1).
    struct Sample {
        std::array<uint32_t, 10> uv{};
        std::array<uint32_t, 10> ir{};
        std::array<uint32_t, 10> blockUv{};
        std::array<uint32_t, 10> blockIr{};
    };

    void attachTo(ObjectServer& server);

    void addSample(const Sample& sample);
    void setStatus(uint16_t bits);
    void setActiveRange(uint16_t range);
    void setTemperature(float celsius);
    // Reads of 2703 that still show 1 after a reset request.
    void setResetReadsPending(int reads);
    void setResetStuck(bool stuck);
    uint64_t resets() const;

private:
    struct Statistic {
        uint64_t count = 0;
        uint64_t sum = 0;
        uint32_t min = 0;
        uint32_t max = 0;
        void add(uint32_t value);
    };

    uint8_t refresh(uint16_t id);

    ObjectServer* m_server = nullptr; // set by attachTo; the server owns the hooks that own this
    mutable std::mutex m_mutex;
    std::array<std::array<Statistic, 10>, 4> m_statistics{}; // [segment index][filter - 1]
    uint16_t m_status = 0;
    int m_pendingReadsAfterReset = 0;
    int m_pendingReads = 0;
    bool m_resetStuck = false;
    uint64_t m_resets = 0;
};

} // namespace Sim

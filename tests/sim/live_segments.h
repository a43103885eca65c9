#pragma once

// The live segments of a simulated flame monitor: the device samples its flame intensity every
// 10 ms and publishes the samples in segments of ten, one segment per 100 ms on the injected
// clock, together with live values and the diagnosis block.
//
//   2372 segment type, 2373 segment pointer: the tool writes 0 and 1 to (re)start its reading
//   2374 data-set number: counts segments, +1 per 100 ms, modulo 256
//   2375, 2377, ..., 2393  intensity segment: 2393 holds the segment's first sample, 2375 its
//                          last (the newest value)
//   2425, ..., 2443        block intensity segment, in the same order
//   2475, ..., 2513        per-filter intensities: UV filters 1..10, then IR filters 1..10
//   2052 flame monitor status, 2056 active range, 2057 device temperature (float),
//   2063 active intensity threshold, 2061 operating mode
//   the diagnosis block: 276, 3700, 3701 gains, 1280..1292 messages, 3550..3556 AD sums,
//   3769/3770 test periods, 3771..3777 test amplitudes, and the 19 self-checks: a status word
//   (kind in the high byte: 0 error, 1 successful, 2 canceled; counter in the low byte) and a
//   32-bit error-bit word whose top byte is the check's number
//
// Read rights are those of the device's object tables: the block intensities and the
// diagnosis objects of 35xx..37xx need Technician or Manufacturer.
//
// Behaviour that the tables leave open, as this simulated device shows it:
// - Segment s (counted from attachTo, or from the number setDataSet gave) holds the samples
//   10 s .. 10 s + 9; their values come from the generator (by default distinct per sample).
//   The per-filter intensities of filter f in segment s come from the filter generator.
// - A read shows the segment that was last completed at the moment of the read.
// - Writing 2372/2373 does not move the counter; it is only counted (starts()).
// - Latency (a slow link): every read of 2374 (each read of the live reader has it) first waits the set time
//   on the device's clock.
//
// One instance serves one object server; its hooks run on the serving thread.

#include "sim/object_server.h"
#include "sim/sim_clock.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Sim {

class LiveSegments : public std::enable_shared_from_this<LiveSegments> {
public:
    struct Values {
        uint32_t intensity = 0;
        uint32_t blockIntensity = 0;
        bool operator==(const Values&) const = default;
    };
    using Segment = std::array<Values, 10>;
    using Generator = std::function<Values(uint64_t sampleNumber)>;
    using FilterGenerator = std::function<uint32_t(uint64_t segment, int filter)>; // filter 0..19

    static constexpr std::chrono::milliseconds kSegmentPeriod{100};
    static constexpr size_t kCheckCount = 19;
    // Status and error-bit object of each check, in check order.
    static const std::array<std::pair<uint16_t, uint16_t>, kCheckCount>& checkObjects();

    explicit LiveSegments(std::shared_ptr<Clock> clock);

    void attachTo(ObjectServer& server);

    // From now on the current segment shows this data-set number; the next one comes 100 ms later.
    void setDataSet(uint8_t number);
    void setGenerator(Generator generator);
    void setFilterGenerator(FilterGenerator generator);
    void setLatency(std::chrono::milliseconds perRead);
    // Fault switch: a device that stops publishing segments keeps showing the current one;
    // publishing again continues from it.
    void setPublishing(bool publishing);
    void setCheck(size_t check, uint16_t status, uint32_t errorBits);

    // The segment shown now (absolute count) and its values.
    uint64_t currentSegment() const;
    Segment segmentValues(uint64_t segment) const;
    uint32_t filterValue(uint64_t segment, int filter) const;
    // Every segment a read of 2374 was served with.
    std::map<uint64_t, Segment> servedSegments() const;
    uint64_t starts() const;
    uint64_t liveReads() const;

private:
    uint64_t currentSegmentLocked() const;
    void refreshLocked();

    const std::shared_ptr<Clock> m_clock;
    ObjectServer* m_server = nullptr; // set by attachTo; the server owns the hooks that own this
    mutable std::mutex m_mutex;
    Clock::TimePoint m_origin;
    uint64_t m_originSegment = 0;
    Generator m_generator;
    FilterGenerator m_filterGenerator;
    std::chrono::milliseconds m_latency{0};
    std::optional<uint64_t> m_frozenSegment;
    std::map<uint64_t, Segment> m_served;
    uint64_t m_starts = 0;
    uint64_t m_liveReads = 0;
};

} // namespace Sim

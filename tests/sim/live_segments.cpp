/*
 * Simulates a flame monitor's live-segment objects on an ObjectServer. attachTo defines the
 * objects, seeds a running device state and installs read hooks. Before each read of a segment,
 * data-set or filter object, those hooks rewrite the objects from the segment the injected clock
 * points at. The current segment is derived from an origin time and origin segment, or pinned
 * while publishing is off; setDataSet and setPublishing move that origin. Values come from two
 * replaceable generators, so tests can recompute what a read should have shown. One mutex guards
 * all state, shared by the hooks and the test-facing setters and getters.
 */
#include "live_segments.h"

#include "sim/device_profile.h"
#include "sim/little_endian.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace Sim {

namespace {

// Each mask widens the one before it: M14 adds Operator to M12, and M15 adds ControlSystem to M14.
constexpr uint32_t kSegmentsM12 = RoleBits::Technician | RoleBits::Manufacturer;
constexpr uint32_t kSegmentsM14 = RoleBits::Operator | kSegmentsM12;
constexpr uint32_t kSegmentsM15 = RoleBits::ControlSystem | kSegmentsM14;

constexpr uint16_t kLiveSegmentType = 2372;
constexpr uint16_t kLiveSegmentPointer = 2373;
constexpr uint16_t kLiveDataSet = 2374;
constexpr uint16_t kLiveIntensityNewest = 2375;
// Ten objects two ids apart: 2375 + 2 * 9 = 2393. The block segment 2425..2443 is laid out the
// same way.
constexpr uint16_t kLiveIntensityOldest = 2393;
constexpr uint16_t kLiveBlockNewest = 2425;
constexpr uint16_t kLiveBlockOldest = 2443;
// Twenty filter objects two ids apart, so filter index f sits at 2475 + 2f and the last one at
// 2513.
constexpr uint16_t kLiveFirstFilter = 2475;
constexpr int kLiveFilters = 20;

// Status and error-bit ids of each check, in check order. checkObjects hands out this array and
// setCheck indexes it.
constexpr std::array<std::pair<uint16_t, uint16_t>, LiveSegments::kCheckCount> kLiveChecks{{
    {3626, 3645}, {3627, 3647}, {3628, 3649}, {3629, 3651}, {3630, 3653}, {3631, 3655}, {3633, 3657},
    {3632, 3659}, {3636, 3661}, {3635, 3663}, {3634, 3665}, {3637, 3667}, {3638, 3669}, {3642, 3671},
    {3644, 3673}, {3643, 3675}, {3639, 3677}, {3640, 3679}, {3641, 3681},
}};

// The device's own values when the test sets none: distinct per sample, so that a sample read
// into the wrong place shows.
LiveSegments::Values liveDefaultValues(uint64_t sample)
{
    // Example: sample 30 gives intensity 5000 + (30 * 37) % 1000 = 5110 and block intensity 100 +
    // 30 % 50 = 130.
    return {static_cast<uint32_t>(5000 + (sample * 37) % 1000), static_cast<uint32_t>(100 + sample % 50)};
}

uint32_t liveDefaultFilterValue(uint64_t segment, int filter)
{
    // Example: segment 203 and filter index 4 give 1000 * 5 + 203 % 100 = 5003.
    return static_cast<uint32_t>(1000 * (filter + 1) + segment % 100);
}

// Defines only when the server has no value for the id yet, so an object another part of the
// simulator already set up is left as it is.
void liveDefineIfMissing(ObjectServer& server, ObjectDefinition object)
{
    if (!server.value(object.id))
        server.define(object);
}

} // namespace

const std::array<std::pair<uint16_t, uint16_t>, LiveSegments::kCheckCount>& LiveSegments::checkObjects()
{
    return kLiveChecks;
}

LiveSegments::LiveSegments(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
    , m_origin(m_clock->now())
    , m_generator(liveDefaultValues)
    , m_filterGenerator(liveDefaultFilterValue)
{
}

void LiveSegments::attachTo(ObjectServer& server)
{
    m_server = &server;
    // Only the segment type and pointer have a non-zero fourth field here; these are the objects
    // the tool writes to start its reading.
    server.define({kLiveSegmentType, 2, kSegmentsM14, kSegmentsM14});
    server.define({kLiveSegmentPointer, 2, kSegmentsM14, kSegmentsM14});
    server.define({kLiveDataSet, 2, kSegmentsM14, 0});
    for (uint16_t id = kLiveIntensityNewest; id <= kLiveIntensityOldest; id = static_cast<uint16_t>(id + 2))
        server.define({id, 4, kSegmentsM14, 0});
    for (uint16_t id = kLiveBlockNewest; id <= kLiveBlockOldest; id = static_cast<uint16_t>(id + 2))
        server.define({id, 4, kSegmentsM12, 0});
    for (int f = 0; f < kLiveFilters; ++f)
        server.define({static_cast<uint16_t>(kLiveFirstFilter + 2 * f), 4, kSegmentsM14, 0});
    // Objects of the device profile are shared with other simulated parts, so they go through
    // liveDefineIfMissing instead of define.
    liveDefineIfMissing(server, {2052, 4, kSegmentsM14, 0});
    liveDefineIfMissing(server, {2056, 2, kSegmentsM15, 0});
    liveDefineIfMissing(server, {2057, 4, kSegmentsM14, 0});
    liveDefineIfMissing(server, {2061, 2, kSegmentsM14, 0});
    liveDefineIfMissing(server, {2063, 4, kSegmentsM15, 0});
    liveDefineIfMissing(server, {276, 4, kSegmentsM15, 0});
    for (const uint16_t id : {1280, 1284, 1288, 1292})
        liveDefineIfMissing(server, {id, 8, kSegmentsM14, 0});
    for (const uint16_t id : {3700, 3701, 3769, 3770})
        server.define({id, 2, kSegmentsM12, 0});
    for (const uint16_t id : {3550, 3552, 3554, 3556, 3771, 3773, 3775, 3777})
        server.define({id, 4, kSegmentsM12, 0});
    for (const auto& [status, info] : kLiveChecks) {
        server.define({status, 2, kSegmentsM12, 0});
        server.define({info, 4, kSegmentsM12, 0});
    }

    // A running device in normal mode, range B, threshold 8500, 23.5 degrees, one
    // information message, every check successful with its number as counter.
    server.setValue(2056, toLittleEndian(1, 2));
    // The temperature is stored as the float's raw bits, four bytes little-endian.
    server.setValue(2057, toLittleEndian(std::bit_cast<uint32_t>(23.5f), 4));
    server.setValue(2061, toLittleEndian(2, 2));
    server.setValue(2063, toLittleEndian(8500, 4));
    server.setValue(1280, toLittleEndian(4, 8));
    server.setValue(3700, toLittleEndian(7, 2));
    server.setValue(3701, toLittleEndian(9, 2));
    // AD sums become 1000, 2000, 3000 and 4000; the test amplitudes below become 111, 222, 333 and
    // 444.
    uint32_t value = 1000;
    for (const uint16_t id : {3550, 3552, 3554, 3556}) {
        server.setValue(id, toLittleEndian(value, 4));
        value += 1000;
    }
    server.setValue(3769, toLittleEndian(50, 2));
    server.setValue(3770, toLittleEndian(60, 2));
    value = 111;
    for (const uint16_t id : {3771, 3773, 3775, 3777}) {
        server.setValue(id, toLittleEndian(value, 4));
        value += 111;
    }
    // Check i gets status 0x0100 | i (kind 1, counter i) and error bits with i in the top byte
    // plus bit i % 2. Check 3, for example, gets 0x0103 and 0x03000002. This only works because
    // m_server was set at the top of attachTo.
    for (size_t i = 0; i < kCheckCount; ++i)
        setCheck(i, static_cast<uint16_t>(0x0100 | i), static_cast<uint32_t>((i << 24) | (1u << (i % 2))));

    // The server owns the hooks, so they hold only a weak pointer. Once the instance is gone, they
    // do nothing. If this object is not owned by a shared_ptr, the weak pointer is empty and every
    // hook is inert.
    std::weak_ptr<LiveSegments> weak = weak_from_this();
    // Registered for the segment type only. The written value is not looked at and the segment
    // counter does not move.
    const auto countStart = [weak](uint16_t, const std::vector<uint8_t>&) {
        if (const auto self = weak.lock()) {
            std::lock_guard lock(self->m_mutex);
            ++self->m_starts;
        }
    };
    server.setWriteHook(kLiveSegmentType, countStart);
    // One read hook serves every live object and always returns 0. Only reads of 2374 pay the
    // latency and count in m_liveReads.
    const auto refresh = [weak](uint16_t id) -> uint8_t {
        const auto self = weak.lock();
        if (!self)
            return 0;
        if (id == kLiveDataSet) {
            // The latency is copied out and the lock is released before pausing, so the clock wait
            // never holds m_mutex.
            std::chrono::milliseconds latency{0};
            {
                std::lock_guard lock(self->m_mutex);
                latency = self->m_latency;
                ++self->m_liveReads;
            }
            if (latency.count() > 0)
                self->m_clock->pause(latency);
        }
        // The segment is computed after the pause. A latency longer than 100 ms therefore makes
        // the read show a later segment than the one current when the read began.
        std::lock_guard lock(self->m_mutex);
        self->refreshLocked();
        if (id == kLiveDataSet) {
            const uint64_t segment = self->currentSegmentLocked();
            // emplace keeps an existing entry and the loop then overwrites it, so m_served has one
            // entry per distinct segment, holding the values of its latest read.
            self->m_served.emplace(segment, Segment{});
            for (size_t k = 0; k < 10; ++k)
                self->m_served[segment][k] = self->m_generator(segment * 10 + k);
        }
        return 0;
    };
    server.setReadHook(kLiveDataSet, refresh);
    for (uint16_t id = kLiveIntensityNewest; id <= kLiveIntensityOldest; id = static_cast<uint16_t>(id + 2))
        server.setReadHook(id, refresh);
    for (uint16_t id = kLiveBlockNewest; id <= kLiveBlockOldest; id = static_cast<uint16_t>(id + 2))
        server.setReadHook(id, refresh);
    for (int f = 0; f < kLiveFilters; ++f)
        server.setReadHook(static_cast<uint16_t>(kLiveFirstFilter + 2 * f), refresh);
}

// Example: origin segment 5 and 250 ms since the origin give 5 + 250 / 100 = 7. A negative elapsed
// time is clamped to 0, so the result never falls below the origin segment.
uint64_t LiveSegments::currentSegmentLocked() const
{
    if (m_frozenSegment)
        return *m_frozenSegment;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock->now() - m_origin);
    return m_originSegment + static_cast<uint64_t>(std::max<int64_t>(0, elapsed.count()) / kSegmentPeriod.count());
}

void LiveSegments::refreshLocked()
{
    const uint64_t segment = currentSegmentLocked();
    // Modulo 256: segment 300 shows data-set number 44.
    m_server->setValue(kLiveDataSet, toLittleEndian(segment % 256, 2));
    // Sample k of segment s is generator(10s + k). k = 0, the first sample, lands on the oldest
    // id; k = 9 lands on 2393 - 18 = 2375, the newest.
    for (size_t k = 0; k < 10; ++k) {
        const Values values = m_generator(segment * 10 + k);
        const auto offset = static_cast<uint16_t>(2 * k);
        m_server->setValue(static_cast<uint16_t>(kLiveIntensityOldest - offset), toLittleEndian(values.intensity, 4));
        m_server->setValue(static_cast<uint16_t>(kLiveBlockOldest - offset), toLittleEndian(values.blockIntensity, 4));
    }
    for (int f = 0; f < kLiveFilters; ++f)
        m_server->setValue(static_cast<uint16_t>(kLiveFirstFilter + 2 * f), toLittleEndian(m_filterGenerator(segment, f), 4));
}

void LiveSegments::setDataSet(uint8_t number)
{
    std::lock_guard lock(m_mutex);
    // The next segment follows kSegmentPeriod after this call. While publishing is off, the frozen
    // segment still takes precedence.
    m_origin = m_clock->now();
    m_originSegment = number;
}

void LiveSegments::setPublishing(bool publishing)
{
    std::lock_guard lock(m_mutex);
    if (!publishing) {
        // Stopping twice keeps the segment frozen by the first call.
        if (!m_frozenSegment)
            m_frozenSegment = currentSegmentLocked();
        return;
    }
    // Resuming restarts the clock at the frozen segment, so counting continues from it instead of
    // jumping over the time spent frozen. Resuming while not frozen changes nothing.
    if (m_frozenSegment) {
        m_origin = m_clock->now();
        m_originSegment = *m_frozenSegment;
        m_frozenSegment.reset();
    }
}

void LiveSegments::setGenerator(Generator generator)
{
    std::lock_guard lock(m_mutex);
    m_generator = std::move(generator);
}

void LiveSegments::setFilterGenerator(FilterGenerator generator)
{
    std::lock_guard lock(m_mutex);
    m_filterGenerator = std::move(generator);
}

void LiveSegments::setLatency(std::chrono::milliseconds perRead)
{
    std::lock_guard lock(m_mutex);
    m_latency = perRead;
}

void LiveSegments::setCheck(size_t check, uint16_t status, uint32_t errorBits)
{
    // Silently ignored before attachTo or for an index past the table.
    if (check >= kCheckCount || m_server == nullptr)
        return;
    m_server->setValue(kLiveChecks[check].first, toLittleEndian(status, 2));
    m_server->setValue(kLiveChecks[check].second, toLittleEndian(errorBits, 4));
}

uint64_t LiveSegments::currentSegment() const
{
    std::lock_guard lock(m_mutex);
    return currentSegmentLocked();
}

// Recomputed with the generator set now. This can differ from servedSegments if the generator
// changed since the read.
LiveSegments::Segment LiveSegments::segmentValues(uint64_t segment) const
{
    std::lock_guard lock(m_mutex);
    Segment values{};
    for (size_t k = 0; k < 10; ++k)
        values[k] = m_generator(segment * 10 + k);
    return values;
}

uint32_t LiveSegments::filterValue(uint64_t segment, int filter) const
{
    std::lock_guard lock(m_mutex);
    return m_filterGenerator(segment, filter);
}

std::map<uint64_t, LiveSegments::Segment> LiveSegments::servedSegments() const
{
    std::lock_guard lock(m_mutex);
    return m_served;
}

uint64_t LiveSegments::starts() const
{
    std::lock_guard lock(m_mutex);
    return m_starts;
}

uint64_t LiveSegments::liveReads() const
{
    std::lock_guard lock(m_mutex);
    return m_liveReads;
}

} // namespace Sim

/*
 * Publishes a simulated live measurement as device objects: a status, segment and statistic
 * selectors, ten value objects, a reset object, the active range and the temperature. Samples
 * accumulate min, max, sum and count per row (UV, IR, block UV, block IR) and per filter. Read
 * hooks fill the value objects at each read from the current selection. Writing 1 to the reset
 * object clears the statistics and status, and reads of it then report busy for a set number of
 * times or while stuck. Hooks hold a weak pointer, so attachTo needs shared_ptr ownership to take
 * effect.
 */
#include "live_measurement.h"

#include "sim/autolearn_segments.h"
#include "sim/device_profile.h"
#include "sim/little_endian.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

namespace Sim {

namespace {

using namespace RoleBits;
constexpr uint32_t LiveReadRoles = Operator | Technician | Manufacturer;
constexpr uint32_t LiveWriteRoles = Technician | Manufacturer;

constexpr uint16_t StatusId = 2680;
constexpr uint16_t SegmentId = 2681;
constexpr uint16_t StatisticId = 2682;
// The ten value objects sit two ids apart, from 2683 to 2701, just below the reset object.
constexpr uint16_t FirstValue = 2683;
constexpr uint16_t ResetId = 2703;
constexpr uint16_t ActiveRange = 2056;
constexpr uint16_t Temperature = 2057;

} // namespace

void LiveMeasurement::Statistic::add(uint32_t value)
{
    // The first value sets both min and max, so the zero-initialised fields never count as a
    // sample.
    min = count == 0 ? value : std::min(min, value);
    max = count == 0 ? value : std::max(max, value);
    sum += value;
    ++count;
}

void LiveMeasurement::attachTo(ObjectServer& server)
{
    m_server = &server;
    server.define({StatusId, 2, LiveReadRoles, 0});
    server.define({SegmentId, 2, LiveReadRoles, LiveWriteRoles});
    server.define({StatisticId, 2, LiveReadRoles, LiveWriteRoles});
    for (uint16_t i = 0; i < 10; ++i)
        server.define({static_cast<uint16_t>(FirstValue + 2 * i), 4, LiveReadRoles, 0});
    server.define({ResetId, 2, LiveReadRoles, LiveWriteRoles});
    // These two are defined only when the server has no value for them yet, so values set up
    // elsewhere are kept.
    if (!server.value(ActiveRange))
        server.define({ActiveRange, 2, LiveReadRoles, 0});
    if (!server.value(Temperature))
        server.define({Temperature, 4, LiveReadRoles, 0});

    server.setWriteCheck(SegmentId, [](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        return segmentIndex(fromLittleEndian32(bytes)) ? 0 : IllegalValue;
    });
    server.setWriteCheck(StatisticId, [](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        // Statistic 0 selects the minimum, 1 the maximum and 2 the mean; anything above 2 is
        // refused.
        return fromLittleEndian32(bytes) <= 2 ? 0 : IllegalValue;
    });
    server.setWriteCheck(ResetId, [](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        return fromLittleEndian32(bytes) == 1 ? 0 : IllegalValue;
    });

    std::weak_ptr<LiveMeasurement> weak = weak_from_this();
    server.setWriteHook(ResetId, [weak](uint16_t, const std::vector<uint8_t>&) {
        const auto self = weak.lock();
        if (!self)
            return;
        std::lock_guard lock(self->m_mutex);
        self->m_statistics = {};
        self->m_status = 0;
        // After a reset, the next m_pendingReadsAfterReset reads of the reset object report it as
        // busy.
        self->m_pendingReads = self->m_pendingReadsAfterReset;
        ++self->m_resets;
    });
    const auto readHook = [weak](uint16_t id) -> uint8_t {
        const auto self = weak.lock();
        return self ? self->refresh(id) : uint8_t{0};
    };
    server.setReadHook(StatusId, readHook);
    server.setReadHook(ResetId, readHook);
    for (uint16_t i = 0; i < 10; ++i)
        server.setReadHook(static_cast<uint16_t>(FirstValue + 2 * i), readHook);
}

uint8_t LiveMeasurement::refresh(uint16_t id)
{
    std::lock_guard lock(m_mutex);
    if (id == StatusId) {
        m_server->setValue(id, toLittleEndian(m_status, 2));
    } else if (id == ResetId) {
        // A stuck reset reports busy without using up the count. With 2 reads pending, reads give
        // 1, 1, then 0.
        bool busy = m_resetStuck;
        if (!busy && m_pendingReads > 0) {
            busy = true;
            --m_pendingReads;
        }
        m_server->setValue(id, toLittleEndian(busy ? 1 : 0, 2));
    } else {
        // A selector with no value reads as an empty value and so as 0.
        const auto segment = segmentIndex(fromLittleEndian32(m_server->value(SegmentId).value_or(std::vector<uint8_t>{})));
        const uint32_t statistic = fromLittleEndian32(m_server->value(StatisticId).value_or(std::vector<uint8_t>{}));
        uint32_t value = 0;
        if (segment && statistic <= 2) {
            // The filter index is (id - 2683) / 2; for example, id 2687 gives filter 2.
            const auto& s = m_statistics[*segment][static_cast<size_t>(id - FirstValue) / 2];
            if (s.count != 0)
                value = statistic == 0 ? s.min : statistic == 1 ? s.max : static_cast<uint32_t>(s.sum / s.count);
        }
        m_server->setValue(id, toLittleEndian(value, 4));
    }
    return 0;
}

void LiveMeasurement::addSample(const Sample& sample)
{
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < 10; ++i) {
        m_statistics[0][i].add(sample.uv[i]);
        m_statistics[1][i].add(sample.ir[i]);
        m_statistics[2][i].add(sample.blockUv[i]);
        m_statistics[3][i].add(sample.blockIr[i]);
    }
}

void LiveMeasurement::setStatus(uint16_t bits)
{
    std::lock_guard lock(m_mutex);
    m_status = bits;
}

// This and setTemperature write through m_server without the mutex, so attachTo must have run
// first.
void LiveMeasurement::setActiveRange(uint16_t range) { m_server->setValue(ActiveRange, toLittleEndian(range, 2)); }

void LiveMeasurement::setTemperature(float celsius)
{
    // The temperature is stored as the float's 32-bit pattern, little-endian.
    m_server->setValue(Temperature, toLittleEndian(std::bit_cast<uint32_t>(celsius), 4));
}

void LiveMeasurement::setResetReadsPending(int reads)
{
    std::lock_guard lock(m_mutex);
    m_pendingReadsAfterReset = reads;
}

void LiveMeasurement::setResetStuck(bool stuck)
{
    std::lock_guard lock(m_mutex);
    m_resetStuck = stuck;
}

uint64_t LiveMeasurement::resets() const
{
    std::lock_guard lock(m_mutex);
    return m_resets;
}

} // namespace Sim

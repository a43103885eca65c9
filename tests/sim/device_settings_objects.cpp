/*
 * Simulates the device's write rules for its settings objects. attachTo seeds factory values and
 * routes writes of each output's type and range bounds, the two failure-information objects and
 * the current range through check. Within one request, check records accepted objects in
 * m_pending, keyed by the server's frame count, so later objects of that request are judged
 * against earlier ones through effective. evaluatedRangeTaken, in contrast, reads only what the
 * server has stored. The hooks hold a weak pointer, so once the instance is gone every write
 * passes with 0.
 */
#include "device_settings_objects.h"

#include <bit>
#include <cstring>

namespace Sim {

namespace {

constexpr uint16_t OutputStride = 32;
constexpr uint16_t FirstType = 521;
constexpr uint16_t FirstIntegration = 522;
constexpr uint16_t FirstMin = 531;
constexpr uint16_t FirstMax = 533;
constexpr uint16_t FailureInfo[2] = {780, 839};
constexpr uint16_t CurrentRange = 2080;

// The output whose object of the given first id this is, if any.
std::optional<uint16_t> outputOf(uint16_t id, uint16_t first)
{
    // Example: id 595 with first 531 gives output 2 (531 + 64). An id outside the four outputs,
    // such as 659, gives nothing.
    for (uint16_t i = 0; i < 4; ++i)
        if (id == first + OutputStride * i)
            return i;
    return std::nullopt;
}

uint16_t at(uint16_t first, uint16_t output)
{
    // This is the inverse of outputOf: at(533, 3) = 533 + 96 = 629.
    return static_cast<uint16_t>(first + OutputStride * output);
}

} // namespace

DeviceSettingsObjects::DeviceSettingsObjects(DeviceSettingsRules rules)
    : m_rules(rules)
{
}

std::vector<uint8_t> DeviceSettingsObjects::word(uint16_t value)
{
    // Low byte first: 0x120C becomes {0x0C, 0x12}.
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}

std::vector<uint8_t> DeviceSettingsObjects::single(float value)
{
    const auto bits = std::bit_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

float DeviceSettingsObjects::toSingle(const std::vector<uint8_t>& bytes)
{
    // Any length other than 4 reads as 0.0f, just as toWord reads anything but 2 bytes as 0.
    if (bytes.size() != 4)
        return 0.0f;
    const uint32_t bits = bytes[0] | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return std::bit_cast<float>(bits);
}

uint16_t DeviceSettingsObjects::toWord(const std::vector<uint8_t>& bytes)
{
    return bytes.size() == 2 ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : uint16_t{0};
}

void DeviceSettingsObjects::attachTo(ObjectServer& server)
{
    // Kept for effective and evaluatedRangeTaken, which read stored values through it.
    m_server = &server;
    server.setValue(128, word(31));
    server.setValue(133, word(1));
    server.setValue(138, word(1));
    server.setValue(135, word(15));
    server.setValue(136, word(60));
    for (uint16_t i = 0; i < 4; ++i) {
        // Only output 0 starts with a type (unvalued intensity); outputs 1 to 3 start at 0.
        server.setValue(at(FirstType, i), word(i == 0 ? UnValuedIntensity : 0));
        server.setValue(at(FirstIntegration, i), word(30));
        server.setValue(at(FirstMin, i), single(0.0f));
        server.setValue(at(FirstMax, i), single(100.0f));
    }
    server.setValue(768, word(1));
    server.setValue(832, word(2));
    server.setValue(778, single(2.0f));
    server.setValue(837, single(2.0f));
    server.setValue(FailureInfo[0], word(0));
    server.setValue(FailureInfo[1], word(0));
    server.setValue(CurrentRange, word(0));

    // If the instance has no shared_ptr owner, weak stays empty, and the checks then pass every
    // write.
    std::weak_ptr<DeviceSettingsObjects> weak = weak_from_this();
    const auto hook = [weak](uint16_t id, const std::vector<uint8_t>& bytes) {
        const auto self = weak.lock();
        return self ? self->check(id, bytes) : uint8_t{0};
    };
    // Integration times (522 + 32i) get no check, so any value is stored.
    for (uint16_t i = 0; i < 4; ++i)
        for (const uint16_t first : {FirstType, FirstMin, FirstMax})
            server.setWriteCheck(at(first, i), hook);
    for (const uint16_t id : {FailureInfo[0], FailureInfo[1], CurrentRange})
        server.setWriteCheck(id, hook);
}

void DeviceSettingsObjects::setRules(DeviceSettingsRules rules)
{
    std::lock_guard lock(m_mutex);
    m_rules = rules;
}

std::vector<uint8_t> DeviceSettingsObjects::effective(uint16_t id) const
{
    // An object accepted earlier in the same request takes precedence over the stored value. An
    // unknown id gives empty bytes, which read as 0.
    const auto pending = m_pending.find(id);
    if (pending != m_pending.end())
        return pending->second;
    return m_server->value(id).value_or(std::vector<uint8_t>{});
}

bool DeviceSettingsObjects::evaluatedRangeTaken(uint16_t output, float min, float max) const
{
    // What the output held before this request, not what the request set on the way.
    const auto stored = [this](uint16_t id) { return m_server->value(id).value_or(std::vector<uint8_t>{}); };
    // The type is also taken from the store, so an output only switched to valued intensity within
    // this request is not treated as held.
    const bool heldAsEvaluated = toWord(stored(at(FirstType, output))) == ValuedIntensity;
    const auto boundTaken = [&](float value, float evaluatedBound, uint16_t first) {
        // A bound passes if it equals the fixed bound (0 or 100), or, for an output stored as
        // valued intensity, the bound stored now. Example: with 10..90 stored, min 10 passes and
        // min 20 is refused.
        return value == evaluatedBound || (heldAsEvaluated && value == toSingle(stored(at(first, output))));
    };
    // Switching an output not stored as valued intensity, with 0..50 stored, fails because max 50
    // is not 100.
    return boundTaken(min, 0.0f, FirstMin) && boundTaken(max, 100.0f, FirstMax);
}

uint8_t DeviceSettingsObjects::check(uint16_t id, const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(m_mutex);
    // The checks of one request run before anything of it is stored; a new request starts
    // from the stored values.
    const uint64_t frame = m_server->framesHandled();
    // A change in the frame count marks a new request. The last request's pending values are
    // dropped here, not when that request ends.
    if (frame != m_pendingFrame) {
        m_pending.clear();
        m_pendingFrame = frame;
    }

    std::optional<uint16_t> output;
    // The type, start and end objects are tried in turn, and the first match sets the output.
    for (const uint16_t first : {FirstType, FirstMin, FirstMax})
        if (!output)
            output = outputOf(id, first);
    if (output) {
        // Only the object being written takes its new bytes; the other two come from effective.
        // Writing type 0x1209 before its range is therefore judged against the range as it stands
        // at that point.
        const uint16_t type = id == at(FirstType, *output) ? toWord(bytes) : toWord(effective(at(FirstType, *output)));
        const float min = id == at(FirstMin, *output) ? toSingle(bytes) : toSingle(effective(at(FirstMin, *output)));
        const float max = id == at(FirstMax, *output) ? toSingle(bytes) : toSingle(effective(at(FirstMax, *output)));
        // Example: min 80 while the effective max is 50 is refused.
        if (m_rules.rangeOrder && min > max)
            return Refusal;
        if (m_rules.valuedRange && type == ValuedIntensity && !evaluatedRangeTaken(*output, min, max))
            return Refusal;
    }

    if (m_rules.failureInfo) {
        // A value of 1 means 0..20 mA; when this write is the range itself, its new value decides.
        const bool zeroToTwenty = (id == CurrentRange ? toWord(bytes) : toWord(effective(CurrentRange))) == 1;
        if (zeroToTwenty && (id == FailureInfo[0] || id == FailureInfo[1]))
            return Refusal;
        // Switching to 0..20 mA is refused while either failure-information object is non-zero,
        // not only while it is 3.
        if (id == CurrentRange && zeroToTwenty &&
            (toWord(effective(FailureInfo[0])) != 0 || toWord(effective(FailureInfo[1])) != 0))
            return Refusal;
    }

    // Recording the object lets later objects of this request see it. A refused object returns
    // before this line and is never recorded.
    m_pending[id] = bytes;
    return 0;
}

} // namespace Sim

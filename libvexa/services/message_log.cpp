#include "services/message_log.h"

#include <array>

namespace MessageLog {

namespace {

constexpr uint16_t kClearedBit = 0x8000;

// Per level: the known messages, and the plain events that carry no state, as bit masks
// over (code mod 64).
constexpr std::array<uint64_t, 4> kKnown{0x3FFull, 0xFF00000000ull, 0x27E7FFFF8E6C0000ull, 0xF1Eull};
constexpr std::array<uint64_t, 4> kWithoutState{0, 0, 0x1FF00000000ull, 0x70Full};

int8_t levelOf(uint16_t code)
{
    if (code >= 192)
        return CriticalError;
    if (code >= 128)
        return SimpleError;
    if (code >= 64)
        return Warning;
    return Information;
}

} // namespace

LogEntry messageDecode(uint16_t rawCode)
{
    LogEntry entry;
    entry.code = static_cast<uint16_t>(rawCode & ~kClearedBit);
    entry.level = levelOf(entry.code);
    entry.bit = uint64_t{1} << (entry.code % 64);
    const auto level = static_cast<size_t>(entry.level);
    if ((entry.bit & kWithoutState[level]) == 0)
        entry.state = (rawCode & kClearedBit) == 0;
    entry.known = (entry.bit & kKnown[level]) != 0;
    return entry;
}

} // namespace MessageLog

#pragma once

// The device's message log: 16-bit message codes with a time stamp each, recording errors,
// warnings and information messages as they were raised and, for messages that describe a
// lasting condition, as they were set and cleared. The library knows each message's level,
// its bit in the level's 64-bit message set and whether it is a known message; names and
// explanations are the program's.

#include <cstdint>
#include <optional>

namespace MessageLog {

// Levels of a message, most severe first.
enum Level : int8_t {
    CriticalError = 0,
    SimpleError = 1,
    Warning = 2,
    Information = 3,
};

// One raw message code taken apart.
struct LogEntry {
    // 1 << (code mod 64): the message's bit in its level's 64-bit message set, as the device's
    // active-message objects hold it.
    uint64_t bit = 0;
    // Level, see Level: 0 critical error (codes from 192), 1 simple error (128 to 191),
    // 2 warning (64 to 127), 3 information (below 64).
    int8_t level = Information;
    // The message number: the raw code without its bit 15.
    uint16_t code = 0;
    // For a message that describes a condition: true when the entry set it, false when it
    // cleared it (bit 15 of the raw code). Empty for a message that is a plain event.
    std::optional<bool> state;
    // Whether the number is one of the level's known messages.
    bool known = false;

    bool operator==(const LogEntry&) const = default;
};

// Takes a raw code apart; any code gives an entry.
LogEntry messageDecode(uint16_t rawCode);

// Device objects of the message log.
namespace ObjectId {
inline constexpr uint16_t kOperatingTime = 2640; // seconds
inline constexpr uint16_t kCount = 1296;
inline constexpr uint16_t kPageSelect = 1297;
inline constexpr uint16_t kPageSize = 10;
// Code and time stamp of entry j (0 to 9) of the selected page.
constexpr uint16_t pageCode(uint16_t j) { return static_cast<uint16_t>(1298 + 3 * j); }
constexpr uint16_t pageTimeStamp(uint16_t j) { return static_cast<uint16_t>(1299 + 3 * j); }
} // namespace ObjectId

} // namespace MessageLog

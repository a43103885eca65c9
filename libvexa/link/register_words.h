#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace Vexa {

// Register words as a Modbus read delivers them: each word's high byte, then its low byte,
// NUL bytes skipped.
std::string wordsToText(std::span<const uint16_t> words);

// The words as one number, first word least significant, truncated to T.
template <typename T>
T wordsToValue(std::span<const uint16_t> words)
{
    static_assert(std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>);
    uint64_t value = 0;
    for (size_t i = 0; i < words.size() && i < sizeof(T) / 2; ++i)
        value |= static_cast<uint64_t>(words[i]) << (16 * i);
    return static_cast<T>(value);
}

} // namespace Vexa

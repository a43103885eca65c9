#pragma once

// The simulator's own little-endian byte helpers. The device side encodes its frames and
// objects itself rather than through the library's codecs, so that a misreading shared by both
// sides cannot cancel out; these helpers are that encoding's one place for byte order.
// Callers check bounds before reading or storing at an offset.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Sim {

// The low `size` bytes of `value`, least significant first; bytes past the eighth are zero.
inline std::vector<uint8_t> toLittleEndian(uint64_t value, std::size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    for (std::size_t i = 0; i < size && i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

// Appends the low `size` bytes of `value`, least significant first.
inline void appendLittleEndian(std::vector<uint8_t>& out, uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(i < 8 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
}

// Overwrites `size` bytes at `at` with the low bytes of `value`, least significant first.
inline void storeLittleEndian(std::span<uint8_t> out, std::size_t at, uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out[at + i] = i < 8 ? static_cast<uint8_t>(value >> (8 * i)) : 0;
}

// The number held by `size` bytes at `at`, least significant first (at most eight count).
inline uint64_t readLittleEndian(std::span<const uint8_t> in, std::size_t at, std::size_t size)
{
    uint64_t value = 0;
    for (std::size_t i = 0; i < size && i < 8; ++i)
        value |= uint64_t{in[at + i]} << (8 * i);
    return value;
}

// The number held by a whole value of up to eight bytes; bytes past the eighth are ignored.
inline uint64_t fromLittleEndian(std::span<const uint8_t> bytes)
{
    return readLittleEndian(bytes, 0, bytes.size());
}

// A 32-bit object value: its first four bytes; any further bytes are ignored.
inline uint32_t fromLittleEndian32(std::span<const uint8_t> bytes)
{
    return static_cast<uint32_t>(fromLittleEndian(bytes));
}

} // namespace Sim

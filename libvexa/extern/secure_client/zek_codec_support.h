#pragma once

// Shared helpers of the zek_* codec sources: cursors over the caller's buffer and the few
// positioned reads and writes the codec needs. Internal to the codec; all bounds checks are
// the byte cursor's.

#include "link/byte_cursor.h"

#include <cstdint>

namespace ZekCodec {

// A cursor that writes from offset on; past the end of the buffer every write fails.
inline datastream_cursor_t writerAt(uint8_t* buffer, uint32_t size, uint32_t offset = 0)
{
    uint8_t* position = buffer != nullptr && offset <= size ? buffer + offset : nullptr;
    return datastream_cursor_t{buffer, size, position, buffer};
}

inline datastream_cursor_t reader(const uint8_t* buffer, uint32_t size)
{
    // The cursor type is shared with writers; a null write pointer keeps this one read-only.
    auto* begin = const_cast<uint8_t*>(buffer);
    return datastream_cursor_t{begin, size, nullptr, begin};
}

// One little-endian value of the reader's width at a fixed offset of a frame.
template <typename T, int (*Read)(datastream_cursor_t*, T*)>
bool readAt(const uint8_t* buffer, uint32_t size, uint32_t offset, T* out)
{
    datastream_cursor_t c = reader(buffer, size);
    datastream_Advance(&c, offset);
    return Read(&c, out) != 0;
}

inline constexpr auto readU8At = readAt<uint8_t, datastream_ReadU8>;
inline constexpr auto readU16At = readAt<uint16_t, datastream_ReadU16>;
inline constexpr auto readU32At = readAt<uint32_t, datastream_ReadU32>;
inline constexpr auto readU64At = readAt<uint64_t, datastream_ReadU64>;

// A (pointer, length) input: a null pointer is fine only when nothing is to be read.
inline bool validRange(const uint8_t* data, uint32_t length)
{
    return data != nullptr || length == 0;
}

// Writes n bytes; writing nothing always succeeds (the cursor refuses n = 0).
inline bool writeBytes(datastream_cursor_t* c, const uint8_t* data, uint32_t n)
{
    return n == 0 || datastream_WriteBytes(c, data, n) != 0;
}

inline bool writeLengthAndBytes(datastream_cursor_t* c, const uint8_t* data, uint16_t n)
{
    return datastream_WriteU16(c, n) != 0 && writeBytes(c, data, n);
}

} // namespace ZekCodec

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

inline bool readU8At(const uint8_t* buffer, uint32_t size, uint32_t offset, uint8_t* out)
{
    datastream_cursor_t c = reader(buffer, size);
    datastream_Advance(&c, offset);
    return datastream_ReadU8(&c, out) != 0;
}

inline bool readU16At(const uint8_t* buffer, uint32_t size, uint32_t offset, uint16_t* out)
{
    datastream_cursor_t c = reader(buffer, size);
    datastream_Advance(&c, offset);
    return datastream_ReadU16(&c, out) != 0;
}

inline bool readU32At(const uint8_t* buffer, uint32_t size, uint32_t offset, uint32_t* out)
{
    datastream_cursor_t c = reader(buffer, size);
    datastream_Advance(&c, offset);
    return datastream_ReadU32(&c, out) != 0;
}

inline bool readU64At(const uint8_t* buffer, uint32_t size, uint32_t offset, uint64_t* out)
{
    datastream_cursor_t c = reader(buffer, size);
    datastream_Advance(&c, offset);
    return datastream_ReadU64(&c, out) != 0;
}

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

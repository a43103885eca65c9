/*
 * Gives bounded little-endian access over a cursor. Every read or write first asks fits whether n
 * bytes lie inside begin plus size at the relevant pointer, then copies the bytes and moves that
 * pointer by n. The read and write pointers move independently, and a failed check returns 0 with
 * no pointer or output changed. Only Advance moves a pointer without a check, and the next fits
 * call refuses a position it left out of range.
 */
#include "byte_cursor.h"

#include <cstring>

namespace {

// Offsets are computed as integers so that a position left outside the buffer by an
// unchecked advance is compared, never dereferenced.
bool fits(const datastream_cursor_t* c, const uint8_t* position, uint64_t n)
{
    // Zero-length accesses are refused, and size < n is tested first so that size - n below cannot
    // wrap.
    if (c == nullptr || c->begin == nullptr || position == nullptr || n == 0 || c->size < n)
        return false;
    const auto offset = static_cast<int64_t>(reinterpret_cast<uintptr_t>(position) -
                                             reinterpret_cast<uintptr_t>(c->begin));
    // With size 8 and n 2, offsets 0 through 6 pass and 7 fails; a position before begin gives a
    // negative offset and fails.
    return offset >= 0 && static_cast<uint64_t>(offset) <= c->size - n;
}

template <typename T>
int readLittleEndian(datastream_cursor_t* c, T* out)
{
    if (out == nullptr || !fits(c, c ? c->read : nullptr, sizeof(T)))
        return 0;
    T value = 0;
    // Byte i lands at bits 8*i, so bytes 0x34, 0x12 read as U16 give 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(c->read[i]) << (8 * i));
    *out = value;
    c->read += sizeof(T);
    return 1;
}

template <typename T>
int writeLittleEndian(datastream_cursor_t* c, T value)
{
    if (!fits(c, c ? c->write : nullptr, sizeof(T)))
        return 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        c->write[i] = static_cast<uint8_t>(value >> (8 * i));
    c->write += sizeof(T);
    return 1;
}

} // namespace

extern "C" {

int datastream_ReadU8(datastream_cursor_t* c, uint8_t* out) { return readLittleEndian(c, out); }
int datastream_ReadU16(datastream_cursor_t* c, uint16_t* out) { return readLittleEndian(c, out); }
int datastream_ReadU32(datastream_cursor_t* c, uint32_t* out) { return readLittleEndian(c, out); }
int datastream_ReadU64(datastream_cursor_t* c, uint64_t* out) { return readLittleEndian(c, out); }

int datastream_ReadBytes(datastream_cursor_t* c, uint8_t* dst, uint64_t n)
{
    if (dst == nullptr || !fits(c, c ? c->read : nullptr, n))
        return 0;
    std::memcpy(dst, c->read, n);
    c->read += n;
    return 1;
}

int datastream_WriteU8(datastream_cursor_t* c, uint8_t value) { return writeLittleEndian(c, value); }
int datastream_WriteU16(datastream_cursor_t* c, uint16_t value) { return writeLittleEndian(c, value); }
int datastream_WriteU32(datastream_cursor_t* c, uint32_t value) { return writeLittleEndian(c, value); }
int datastream_WriteU64(datastream_cursor_t* c, uint64_t value) { return writeLittleEndian(c, value); }

int datastream_WriteBytes(datastream_cursor_t* c, const uint8_t* src, uint64_t n)
{
    if (src == nullptr || !fits(c, c ? c->write : nullptr, n))
        return 0;
    std::memcpy(c->write, src, n);
    c->write += n;
    return 1;
}

int datastream_CanRead(const datastream_cursor_t* c, uint64_t n)
{
    return fits(c, c ? c->read : nullptr, n) ? 1 : 0;
}

void datastream_Advance(datastream_cursor_t* c, int64_t n)
{
    if (c == nullptr)
        return;
    // Pointer arithmetic outside the buffer is undefined; move through the integer form.
    c->read = reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(c->read) + static_cast<uintptr_t>(n));
}

uint32_t datastream_ReadOffsetGet(const datastream_cursor_t* c)
{
    if (c == nullptr)
        return 0;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c->read) - reinterpret_cast<uintptr_t>(c->begin));
}

uint32_t datastream_WriteOffsetGet(const datastream_cursor_t* c)
{
    // A read-only cursor has no write pointer and reports offset 0.
    if (c == nullptr || c->write == nullptr)
        return 0;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c->write) - reinterpret_cast<uintptr_t>(c->begin));
}

} // extern "C"

/*
 * Adapts the start/end/position record to the byte cursor. Each public call checks the record,
 * then gives a lambda a cursor that spans position to end, and moves position only when the lambda
 * succeeds. The cursor's read and write pointers both begin at position, so one helper serves
 * reads and writes alike. buffer_Length reports how far position has moved from start.
 */
#include "byte_buffer.h"

#include "byte_cursor.h"

namespace {

bool valid(const byte_buffer_t* b)
{
    // If end were below position, the remaining count would be negative, and access converts that
    // count to an unsigned size.
    return b != nullptr && b->start != nullptr && b->position != nullptr && b->end >= b->position;
}

// A cursor over what remains between position and end; after the call the position
// follows the cursor.
template <typename Access>
int access(byte_buffer_t* b, Access&& f)
{
    if (!valid(b))
        return 0;
    const auto remaining = static_cast<uint64_t>(b->end - b->position);
    // begin is position, not start, so the cursor checks offsets from 0 up to remaining.
    datastream_cursor_t c{b->position, remaining, b->position, b->position};
    if (!f(&c))
        return 0;
    // A write moves only write and a read moves only read, so whichever pointer moved becomes the
    // new position; on failure access returns earlier and position stays.
    b->position = c.write != b->position ? c.write : const_cast<uint8_t*>(c.read);
    return 1;
}

} // namespace

extern "C" {

int buffer_Init(byte_buffer_t* b, uint8_t* buffer, uint32_t size)
{
    if (b == nullptr || buffer == nullptr || size == 0)
        return 0;
    b->start = buffer;
    b->position = buffer;
    b->end = buffer + size;
    return 1;
}

int buffer_Skip(byte_buffer_t* b, uint32_t n)
{
    if (!valid(b))
        return 0;
    // Handled here because the cursor's bounds check refuses a count of zero.
    if (n == 0)
        return 1;
    return access(b, [n](datastream_cursor_t* c) {
        if (!datastream_CanRead(c, n))
            return false;
        datastream_Advance(c, n);
        return true;
    });
}

int buffer_ReadU8(byte_buffer_t* b, uint8_t* out)
{
    return access(b, [out](datastream_cursor_t* c) { return datastream_ReadU8(c, out) != 0; });
}

int buffer_ReadU16(byte_buffer_t* b, uint16_t* out)
{
    return access(b, [out](datastream_cursor_t* c) { return datastream_ReadU16(c, out) != 0; });
}

int buffer_WriteU8(byte_buffer_t* b, uint8_t value)
{
    return access(b, [value](datastream_cursor_t* c) { return datastream_WriteU8(c, value) != 0; });
}

int buffer_WriteU16(byte_buffer_t* b, uint16_t value)
{
    return access(b, [value](datastream_cursor_t* c) { return datastream_WriteU16(c, value) != 0; });
}

int buffer_WriteU64(byte_buffer_t* b, uint64_t value)
{
    return access(b, [value](datastream_cursor_t* c) { return datastream_WriteU64(c, value) != 0; });
}

int buffer_WriteBytes(byte_buffer_t* b, const uint8_t* src, uint32_t n)
{
    return access(b, [src, n](datastream_cursor_t* c) { return datastream_WriteBytes(c, src, n) != 0; });
}

uint32_t buffer_Length(const byte_buffer_t* b)
{
    if (b == nullptr || b->start == nullptr || b->position == nullptr)
        return 0;
    return static_cast<uint32_t>(b->position - b->start);
}

} // extern "C"

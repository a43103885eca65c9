/*
 * Builds object-access request frames in place in the caller's buffer: an identify request in one
 * call, or RequestInit, one RequestIdAdd per id and then RequestFinalize, which fills the header,
 * count and CRC around ids already placed at their final offsets.
 */
#include "tavo_frame.h"

#include "link/crc16.h"

namespace {

constexpr uint32_t CountSize = 2;
constexpr uint32_t IdSize = 2;
// A request with ids has room for at least one: header, count, one id and the CRC.
constexpr uint32_t MinRequestSize = TAVO_HEADER_SIZE + CountSize + IdSize + TAVO_CRC_SIZE;
// The most id bytes whose length field (count and ids) still fits 16 bits.
constexpr uint32_t MaxIdBytes = (0xFFFF - CountSize) / IdSize * IdSize;

} // namespace

extern "C" {

uint16_t tavo_CrcCalculate(const uint8_t* data, uint32_t count)
{
    // No data or fewer than two bytes give 0xFFFF instead of a checksum.
    if (data == nullptr || count < 2)
        return 0xFFFF;
    return crc16_modbus(data, count);
}

int tavo_IdentifyRequestCreate(tavo_request_t* r, uint8_t* buffer, uint32_t size)
{
    if (r == nullptr || buffer == nullptr || size < TAVO_HEADER_SIZE + TAVO_CRC_SIZE)
        return 0;
    r->command = TAVO_CMD_IDENTIFY_REQUEST;
    r->buffer = buffer;
    r->length = 0;
    r->count = 0;
    r->idPosition = nullptr;
    // The frame is seven bytes: the header with body length 0, then the CRC over those five bytes;
    // it returns 1 only when every write succeeded.
    return buffer_Init(&r->cursor, buffer, size) && buffer_WriteU8(&r->cursor, TAVO_CMD_IDENTIFY_REQUEST) &&
           buffer_WriteU16(&r->cursor, TAVO_VERSION) && buffer_WriteU16(&r->cursor, 0) &&
           buffer_WriteU16(&r->cursor, tavo_CrcCalculate(buffer, buffer_Length(&r->cursor)));
}

int tavo_RequestInit(tavo_request_t* r, uint8_t* buffer, uint32_t size, uint8_t command)
{
    const bool commandTakesIds = command >= TAVO_CMD_WRITE_REQUEST && command <= TAVO_CMD_READ_REPLY;
    if (r == nullptr || buffer == nullptr || size < MinRequestSize || !commandTakesIds)
        return 0;
    r->command = command;
    r->buffer = buffer;
    r->idPosition = buffer + TAVO_HEADER_SIZE + CountSize;
    r->length = CountSize;
    r->count = 0;
    // Ids never reach the two bytes kept for the CRC, and never make the length field wrap.
    const uint32_t room = size - (TAVO_HEADER_SIZE + CountSize + TAVO_CRC_SIZE);
    // A 20-byte buffer leaves room 11, so five ids fit (free drops to 9, 7, 5, 3, 1) and the sixth
    // is refused.
    r->free = static_cast<uint16_t>(room < MaxIdBytes ? room : MaxIdBytes);
    return 1;
}

int tavo_RequestIdAdd(tavo_request_t* r, uint16_t id)
{
    if (r == nullptr || r->buffer == nullptr || r->free < 2 ||
        (r->command != TAVO_CMD_WRITE_REPLY && r->command != TAVO_CMD_READ_REQUEST))
        return 0;
    byte_buffer_t ids{};
    // The cursor is bounded by free, so an id never reaches the bytes kept for the CRC.
    if (!buffer_Init(&ids, r->idPosition, r->free) || !buffer_WriteU16(&ids, id))
        return 0;
    r->count += 1;
    r->free -= 2;
    r->length += 2;
    r->idPosition += 2;
    return 1;
}

int tavo_RequestFinalize(tavo_request_t* r)
{
    // Length 0 marks a request that RequestInit did not set up.
    if (r == nullptr || r->buffer == nullptr || r->length == 0 || r->command == TAVO_CMD_EXCEPTION)
        return 0;
    byte_buffer_t* c = &r->cursor;
    // With two ids the length is 6 and the frame 13 bytes: the ids are skipped, not rewritten, and
    // the CRC covers the 11 bytes before it.
    return buffer_Init(c, r->buffer, static_cast<uint32_t>(r->length) + 7) && buffer_WriteU8(c, r->command) &&
           buffer_WriteU16(c, TAVO_VERSION) && buffer_WriteU16(c, r->length) && buffer_WriteU16(c, r->count) &&
           buffer_Skip(c, static_cast<uint32_t>(r->length) - 2) &&
           buffer_WriteU16(c, tavo_CrcCalculate(r->buffer, buffer_Length(c)));
}

} // extern "C"

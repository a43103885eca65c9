/*
 * Builds and checks 500-byte Bluetooth LE packets through a byte_buffer_t cursor over the caller's
 * buffer. Each cursor step reports success as nonzero, and the && chains stop at the first step
 * that fails. The builders write the header, then the payload, then a CRC over the bytes already
 * written. ble_ReplyCheck reads the header, skips the payload and reads the stored CRC. It then
 * judges the CRC, the type, the sequence number and finally the payload length allowed for the
 * type, in that order. The field getters read fixed offsets.
 */
#include "ble_packet.h"

#include "byte_buffer.h"
#include "crc16.h"

namespace {

// The reading cursor only reads; the byte cursor takes a mutable buffer for both directions.
bool startReading(byte_buffer_t* cursor, const uint8_t* packet, uint32_t size)
{
    return buffer_Init(cursor, const_cast<uint8_t*>(packet), size) != 0;
}

// A reply-get carries exactly 9 bytes: the container type byte and the 8-byte packet number. An
// exception carries its 1 code byte. Accepted and complete carry nothing. The data-bearing types
// take 3 to 494 bytes. Types 8 and above are refused.
bool payloadFitsType(uint8_t type, uint16_t n)
{
    switch (type) {
    case BLE_TYPE_DATA:
    case BLE_TYPE_ACCEPTED_REPLY:
    case BLE_TYPE_COMPLETE_REPLY:
    case BLE_TYPE_REPLY_DATA:
        return n >= BLE_MIN_DATA_PAYLOAD && n <= BLE_MAX_PAYLOAD;
    case BLE_TYPE_ACCEPTED:
    case BLE_TYPE_COMPLETE:
        return n == 0;
    case BLE_TYPE_REPLY_GET:
        return n == BLE_REPLY_GET_PAYLOAD;
    case BLE_TYPE_EXCEPTION:
        return n == 1;
    default:
        return false;
    }
}

// Writes the CRC of the first `covered` bytes behind them.
bool appendCrc(byte_buffer_t* cursor, const uint8_t* packet, uint32_t covered)
{
    // covered is the header plus the payload. With a 3-byte payload the CRC covers bytes 0 to 6
    // and lands at bytes 7 and 8.
    return buffer_WriteU16(cursor, ble_CrcCalculate(packet, covered)) != 0;
}

} // namespace

extern "C" {

int ble_PacketCreate(uint8_t* packet, uint8_t seqNo, const uint8_t* payload, size_t length)
{
    // The length is range-checked before the uint16_t cast, so 494 is the largest value cast and
    // nothing is truncated.
    if (packet == nullptr || payload == nullptr || length < BLE_MIN_DATA_PAYLOAD || length > BLE_MAX_PAYLOAD)
        return 1;
    const auto n = static_cast<uint16_t>(length);
    byte_buffer_t w;
    // A 3-byte payload gives 4 header bytes, 3 payload bytes and 2 CRC bytes, 9 in all, which is n
    // + 6.
    const bool built = buffer_Init(&w, packet, BLE_PACKET_SIZE) && buffer_WriteU8(&w, BLE_TYPE_DATA) &&
                       buffer_WriteU8(&w, seqNo) && buffer_WriteU16(&w, n) && buffer_WriteBytes(&w, payload, n) &&
                       appendCrc(&w, packet, BLE_HEADER_SIZE + n);
    return built ? 0 : 1;
}

int ble_ReplyGetCreate(uint8_t* packet, uint8_t seqNo, uint8_t containerType, uint64_t packetNumber)
{
    if (packet == nullptr)
        return 1;
    byte_buffer_t w;
    // A reply-get is always 4 + 9 + 2 = 15 bytes.
    const bool built = buffer_Init(&w, packet, BLE_PACKET_SIZE) && buffer_WriteU8(&w, BLE_TYPE_REPLY_GET) &&
                       buffer_WriteU8(&w, seqNo) && buffer_WriteU16(&w, BLE_REPLY_GET_PAYLOAD) &&
                       buffer_WriteU8(&w, containerType) && buffer_WriteU64(&w, packetNumber) &&
                       appendCrc(&w, packet, BLE_HEADER_SIZE + BLE_REPLY_GET_PAYLOAD);
    return built ? 0 : 1;
}

int ble_ReplyCheck(const uint8_t* packet, uint8_t expectedSeqNo)
{
    if (packet == nullptr)
        return BLE_CHECK_NO_PACKET;

    byte_buffer_t r;
    uint8_t type = 0;
    uint8_t seqNo = 0;
    uint16_t n = 0;
    uint16_t storedCrc = 0;
    // Every field must lie inside the packet buffer; a length beyond it is never followed.
    if (!startReading(&r, packet, BLE_PACKET_SIZE) || !buffer_ReadU8(&r, &type) || !buffer_ReadU8(&r, &seqNo) ||
        !buffer_ReadU16(&r, &n) || !buffer_Skip(&r, n) || !buffer_ReadU16(&r, &storedCrc))
        return BLE_CHECK_LENGTH;

    // The CRC is judged before the type and the sequence number. A corrupted packet is therefore
    // reported as BLE_CHECK_CRC whatever its type byte reads.
    if (ble_CrcCalculate(packet, BLE_HEADER_SIZE + static_cast<size_t>(n)) != storedCrc)
        return BLE_CHECK_CRC;
    if (type >= BLE_TYPE_COUNT)
        return BLE_CHECK_UNKNOWN_TYPE;
    // The tool's own packet types carry no echoed sequence number to compare.
    if (seqNo != expectedSeqNo && type != BLE_TYPE_DATA && type != BLE_TYPE_REPLY_GET)
        return BLE_CHECK_SEQUENCE;
    // The per-type length is checked last. An accepted packet with a 1-byte payload and a good CRC
    // and sequence number yields BLE_CHECK_LENGTH.
    if (!payloadFitsType(type, n))
        return BLE_CHECK_LENGTH;
    return BLE_CHECK_VALID;
}

// The cursor starts at offset 2 and reads the little-endian length. The value is returned as
// stored, without checking it against the 494-byte maximum.
uint16_t ble_PayloadSizeGet(const uint8_t* packet)
{
    if (packet == nullptr)
        return 0;
    byte_buffer_t r;
    uint16_t n = 0;
    if (!startReading(&r, packet + 2, BLE_PACKET_SIZE - 2) || !buffer_ReadU16(&r, &n))
        return 0;
    return n;
}

uint16_t ble_PacketSizeGet(const uint8_t* packet)
{
    if (packet == nullptr)
        return 0;
    return static_cast<uint16_t>(ble_PayloadSizeGet(packet) + BLE_HEADER_SIZE + BLE_CRC_SIZE);
}

// These three getters read offsets 0, 1 and 4 directly and do no null check, unlike the two size
// getters above.
uint8_t ble_TypeGet(const uint8_t* packet)
{
    return packet[0];
}

uint8_t ble_SeqNoGet(const uint8_t* packet)
{
    return packet[1];
}

const uint8_t* ble_PayloadGet(const uint8_t* packet)
{
    return packet + BLE_HEADER_SIZE;
}

uint16_t ble_CrcCalculate(const uint8_t* data, size_t count)
{
    // Every packet CRC in this file covers at least the 4 header bytes, so only outside callers
    // reach the short-input branch.
    if (data == nullptr || count < 2)
        return 0xFFFF;
    return crc16_modbus(data, count);
}

} // extern "C"

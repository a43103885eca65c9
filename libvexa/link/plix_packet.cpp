/*
 * Computes how a container is cut into packets and writes and reads the three packet layouts. A
 * start packet holds the kind, a 16-bit version, a 64-bit container size, the container type,
 * packet number 1 and data. A transfer packet holds the kind, the container type, its packet
 * number and data. An error packet holds the kind and then data. The packet-number field is 1, 2,
 * 4 or 8 bytes wide depending on the container size. The split functions, the writer and every
 * reader that locates data must therefore use the same container size: the one carried in the
 * start packet.
 */
#include "plix_packet.h"

#include "byte_cursor.h"

namespace {

// Both bases leave out the packet number, whose width headerLength adds; the start base is 1 + 2 +
// 8 + 1 bytes.
constexpr uint64_t kStartHeaderBase = 12; // kind, version, size, container type
constexpr uint64_t kTransferHeaderBase = 2; // kind, container type
// The highest error code plix_ErrorCodeGet reports; a larger code byte reads as 0.
constexpr uint8_t kLastErrorCode = 8;

uint64_t headerLength(int kind, uint64_t containerSize)
{
    const uint64_t w = plix_PacketNumberWidthGet(containerSize);
    if (kind == PLIX_PACKET_START)
        return kStartHeaderBase + w;
    if (kind == PLIX_PACKET_TRANSFER)
        return kTransferHeaderBase + w;
    // An error packet's header is only its kind byte; any other kind value gets the same length.
    return 1;
}

// Data capacity of the start packet (F) and of a transfer packet (T); 0 when the header
// alone does not fit.
uint64_t startCapacity(uint64_t s, uint64_t m)
{
    const uint64_t h = headerLength(PLIX_PACKET_START, s);
    return m > h ? m - h : 0;
}

uint64_t transferCapacity(uint64_t s, uint64_t m)
{
    const uint64_t h = headerLength(PLIX_PACKET_TRANSFER, s);
    return m > h ? m - h : 0;
}

// Every packet of a container must carry data, the start packet included: offsets count
// from the start packet's data, so a packet size that leaves it none cannot place anything.
// Such a size cuts no container at all (0 packets, every offset and size 0). A transfer
// packet always has room for more data than the start packet.
bool canBeCut(uint64_t s, uint64_t m)
{
    return startCapacity(s, m) > 0;
}

datastream_cursor_t readCursor(const uint8_t* packet, uint64_t length)
{
    // The cursor type takes a non-const pointer; readers built on it only read.
    auto* p = const_cast<uint8_t*>(packet);
    return datastream_cursor_t{p, length, nullptr, p};
}

bool readWidth(datastream_cursor_t* c, uint8_t width, uint64_t* out)
{
    switch (width) {
    case 1: {
        uint8_t v = 0;
        if (!datastream_ReadU8(c, &v))
            return false;
        *out = v;
        return true;
    }
    case 2: {
        uint16_t v = 0;
        if (!datastream_ReadU16(c, &v))
            return false;
        *out = v;
        return true;
    }
    case 4: {
        uint32_t v = 0;
        if (!datastream_ReadU32(c, &v))
            return false;
        *out = v;
        return true;
    }
    // Every width other than 1, 2 and 4 reads 8 bytes; plix_PacketNumberWidthGet gives only 1, 2,
    // 4 or 8.
    default:
        return datastream_ReadU64(c, out) != 0;
    }
}

bool writeWidth(datastream_cursor_t* c, uint8_t width, uint64_t value)
{
    switch (width) {
    case 1:
        return datastream_WriteU8(c, static_cast<uint8_t>(value)) != 0;
    case 2:
        return datastream_WriteU16(c, static_cast<uint16_t>(value)) != 0;
    case 4:
        return datastream_WriteU32(c, static_cast<uint32_t>(value)) != 0;
    default:
        return datastream_WriteU64(c, value) != 0;
    }
}

} // namespace

extern "C" {

uint8_t plix_PacketNumberWidthGet(uint64_t s)
{
    // A size of 0 falls through every range and gets the 8-byte width. Example: 255 gives 1, 256
    // gives 2, 65536 gives 4.
    if (s >= 1 && s <= 0xFF)
        return 1;
    if (s >= 0x100 && s <= 0xFFFF)
        return 2;
    if (s >= 0x10000 && s <= 0xFFFFFFFFull)
        return 4;
    return 8;
}

uint64_t plix_PacketCountGet(uint64_t s, uint64_t m)
{
    if (!canBeCut(s, m))
        return 0;
    const uint64_t f = startCapacity(s, m);
    if (s <= f)
        return 1;
    // Packet 1 takes F bytes and each further packet up to T, so the rest s - F needs ceil((s - F)
    // / T) packets. Example: s = 1000, m = 100 gives w = 2, F = 86, T = 96 and 913 / 96 + 2 = 11
    // packets. T is non-zero because it exceeds F, which canBeCut found positive.
    return ((s - f - 1) / transferCapacity(s, m)) + 2;
}

uint64_t plix_SplitOffsetGet(uint64_t i, uint64_t s, uint64_t m)
{
    // Packet 1 and packet 0 both start at offset 0. In the example, packet 2 starts at 86 and
    // packet 3 at 182.
    if (i <= 1 || !canBeCut(s, m))
        return 0;
    return startCapacity(s, m) + (i - 2) * transferCapacity(s, m);
}

uint64_t plix_SplitSizeGet(uint64_t i, uint64_t s, uint64_t m)
{
    const uint64_t n = plix_PacketCountGet(s, m);
    if (i == 0 || i > n)
        return 0;
    if (n == 1)
        return s;
    if (i == 1)
        return startCapacity(s, m);
    if (i < n)
        return transferCapacity(s, m);
    // The last packet takes what is left; in the example 1000 - 86 - 9 * 96 = 50 bytes.
    return s - startCapacity(s, m) - (n - 2) * transferCapacity(s, m);
}

uint64_t plix_PacketSizeGet(uint64_t s, int kind, uint64_t dataLength)
{
    if (kind < PLIX_PACKET_START || kind > PLIX_PACKET_ERROR)
        return 0;
    return dataLength + headerLength(kind, s);
}

int plix_PacketCreate(uint8_t* buffer, uint64_t capacity, int kind, const plix_header_t* header,
                      const plix_id_t* id, const uint8_t* data, uint64_t dataLength)
{
    // A start packet must be number 1 and a transfer packet 2 or higher. An error packet needs
    // neither header nor id, and its first data byte is read back as the error code.
    switch (kind) {
    case PLIX_PACKET_START:
        if (header == nullptr || id == nullptr || id->packetNumber != 1)
            return 1;
        break;
    case PLIX_PACKET_TRANSFER:
        if (header == nullptr || id == nullptr || id->packetNumber < 2)
            return 1;
        break;
    case PLIX_PACKET_ERROR:
        break;
    default:
        return 1;
    }
    // Every kind must carry at least one data byte.
    if (dataLength == 0)
        return 1;

    datastream_cursor_t c{buffer, capacity, buffer, buffer};
    bool ok = datastream_WriteU8(&c, static_cast<uint8_t>(kind)) != 0;
    if (ok && kind == PLIX_PACKET_START)
        ok = datastream_WriteU16(&c, header->version) && datastream_WriteU64(&c, header->containerSize);
    // The number's width comes from header->containerSize, so writing a transfer packet needs the
    // start packet's header too.
    if (ok && kind != PLIX_PACKET_ERROR)
        ok = datastream_WriteU8(&c, id->containerType) &&
             writeWidth(&c, plix_PacketNumberWidthGet(header->containerSize), id->packetNumber);
    if (ok)
        ok = datastream_WriteBytes(&c, data, dataLength) != 0;
    return ok ? 0 : 1;
}

int plix_PacketTypeGet(const uint8_t* packet, uint64_t length)
{
    // Bad input gives 0, the same value as PLIX_PACKET_START, so this value alone does not tell a
    // bad packet from a start packet.
    if (packet == nullptr || length == 0 || packet[0] > PLIX_PACKET_ERROR)
        return 0;
    return packet[0];
}

plix_container_type_t plix_ContainerTypeGet(const uint8_t* packet, uint64_t length, int kind)
{
    uint64_t offset = 0;
    // Offset 11 lies just past kind (1), version (2) and size (8).
    if (kind == PLIX_PACKET_START)
        offset = 11;
    else if (kind == PLIX_PACKET_TRANSFER)
        offset = 1;
    else
        return PLIX_CONTAINER_INVALID;
    if (packet == nullptr || length <= offset || packet[offset] > PLIX_CONTAINER_FIRMWARE_UPDATE)
        return PLIX_CONTAINER_INVALID;
    return packet[offset];
}

plix_header_t plix_StartHeaderGet(const uint8_t* packet, uint64_t length)
{
    datastream_cursor_t c = readCursor(packet, length);
    plix_header_t header{0, 0};
    // Skips the kind byte; if either read fails the result is {0, 0}.
    datastream_Advance(&c, 1);
    if (packet == nullptr || !datastream_ReadU16(&c, &header.version) || !datastream_ReadU64(&c, &header.containerSize))
        return plix_header_t{0, 0};
    return header;
}

uint64_t plix_PacketNumberGet(const uint8_t* packet, uint64_t length, int kind, uint64_t s)
{
    if (packet == nullptr || (kind != PLIX_PACKET_START && kind != PLIX_PACKET_TRANSFER))
        return 0;
    datastream_cursor_t c = readCursor(packet, length);
    // The skip equals the header base, so the cursor lands on the packet-number field. A failed
    // read gives 0, which is never a valid number because numbers start at 1.
    datastream_Advance(&c, kind == PLIX_PACKET_START ? 12 : 2);
    uint64_t number = 0;
    return readWidth(&c, plix_PacketNumberWidthGet(s), &number) ? number : 0;
}

const uint8_t* plix_DataGet(const uint8_t* packet, uint64_t length, int kind, uint64_t s)
{
    // Null both for a packet with nothing behind its header and for an error packet.
    if (packet == nullptr || plix_DataSizeGet(length, kind, s) == 0)
        return nullptr;
    return packet + headerLength(kind, s);
}

uint64_t plix_DataSizeGet(uint64_t length, int kind, uint64_t s)
{
    // Error packets report no data size; their code is read through plix_ErrorCodeGet instead.
    if (kind != PLIX_PACKET_START && kind != PLIX_PACKET_TRANSFER)
        return 0;
    const uint64_t h = headerLength(kind, s);
    return length > h ? length - h : 0;
}

uint8_t plix_ErrorCodeGet(const uint8_t* packet, uint64_t length)
{
    // The code is the byte after the kind. Any failed check gives 0, the same as a packet carrying
    // code 0.
    if (packet == nullptr || length < 2 || packet[0] != PLIX_PACKET_ERROR || packet[1] > kLastErrorCode)
        return 0;
    return packet[1];
}

} // extern "C"

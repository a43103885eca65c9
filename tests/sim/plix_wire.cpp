/*
 * Builds and parses the packets that carry a container: a start packet with the full size and
 * packet number 1, transfer packets with later numbers, and a two-byte error packet. Split works
 * out how a container of a given size is cut for the largest packet, and the width of every packet
 * number follows from the container size.
 */
#include "plix_wire.h"

#include "little_endian.h"

namespace Sim::PlixWire {

namespace {

constexpr uint64_t StartHeaderBase = 12;   // kind, version, size, container type
constexpr uint64_t TransferHeaderBase = 2; // kind, container type

} // namespace

// A size of 0 takes the 8-byte width; any other size takes the smallest of 1, 2, 4 and 8 bytes
// that holds it.
unsigned numberWidth(uint64_t size)
{
    if (size == 0)
        return 8;
    if (size <= 0xFF)
        return 1;
    if (size <= 0xFFFF)
        return 2;
    if (size <= 0xFFFFFFFFull)
        return 4;
    return 8;
}

uint64_t Split::startCapacity() const
{
    return maxPacket - StartHeaderBase - numberWidth(size);
}

uint64_t Split::transferCapacity() const
{
    return maxPacket - TransferHeaderBase - numberWidth(size);
}

// With maxPacket 64 and size 300 the number width is 2, the start packet carries 50 bytes and each
// transfer packet 60: the remaining 250 need 5 more packets, 6 in all.
uint64_t Split::packetCount() const
{
    if (size <= startCapacity())
        return 1;
    const uint64_t rest = size - startCapacity();
    return 1 + (rest + transferCapacity() - 1) / transferCapacity();
}

uint64_t Split::offset(uint64_t number) const
{
    if (number <= 1)
        return 0;
    // Packets are numbered from 1; in that split packet 3 begins at 50 + 60 = 110.
    return startCapacity() + (number - 2) * transferCapacity();
}

uint64_t Split::length(uint64_t number) const
{
    const uint64_t count = packetCount();
    if (number == 0 || number > count)
        return 0;
    if (count == 1)
        return size;
    if (number == 1)
        return startCapacity();
    if (number < count)
        return transferCapacity();
    // The last packet takes what is left: packet 6 holds 300 - 290 = 10 bytes.
    return size - offset(number);
}

std::vector<uint8_t> startPacket(uint8_t containerType, uint64_t announcedSize, const uint8_t* data, uint64_t length)
{
    std::vector<uint8_t> packet{KindStart};
    appendLittleEndian(packet, Version, 2);
    // The size field is always 8 bytes, so the start header is 12 bytes before the packet number;
    // announcedSize is separate from length, so a packet may announce more than it carries.
    appendLittleEndian(packet, announcedSize, 8);
    packet.push_back(containerType);
    appendLittleEndian(packet, 1, numberWidth(announcedSize));
    packet.insert(packet.end(), data, data + length);
    return packet;
}

std::vector<uint8_t> transferPacket(uint8_t containerType, uint64_t containerSize, uint64_t number,
                                    const uint8_t* data, uint64_t length)
{
    std::vector<uint8_t> packet{KindTransfer, containerType};
    // Transfer packets carry no size, so the number width follows the size passed in, which has to
    // match the start packet's.
    appendLittleEndian(packet, number, numberWidth(containerSize));
    packet.insert(packet.end(), data, data + length);
    return packet;
}

std::vector<uint8_t> errorPacket(uint8_t code)
{
    return {KindError, code};
}

std::optional<StartFields> parseStart(const std::vector<uint8_t>& packet)
{
    if (packet.size() < StartHeaderBase || packet[0] != KindStart)
        return std::nullopt;
    StartFields fields;
    fields.version = static_cast<uint16_t>(readLittleEndian(packet, 1, 2));
    fields.size = readLittleEndian(packet, 3, 8);
    fields.containerType = packet[11];
    const unsigned width = numberWidth(fields.size);
    // The width taken from the size field decides how many more header bytes are needed.
    if (packet.size() < StartHeaderBase + width)
        return std::nullopt;
    fields.number = readLittleEndian(packet, StartHeaderBase, width);
    fields.data.assign(packet.begin() + static_cast<std::ptrdiff_t>(StartHeaderBase + width), packet.end());
    return fields;
}

std::optional<TransferFields> parseTransfer(const std::vector<uint8_t>& packet, uint64_t containerSize)
{
    // The caller supplies the container size from the start packet, because only it tells the
    // number's width.
    const unsigned width = numberWidth(containerSize);
    if (packet.size() < TransferHeaderBase + width || packet[0] != KindTransfer)
        return std::nullopt;
    TransferFields fields;
    fields.containerType = packet[1];
    fields.number = readLittleEndian(packet, TransferHeaderBase, width);
    fields.data.assign(packet.begin() + static_cast<std::ptrdiff_t>(TransferHeaderBase + width), packet.end());
    return fields;
}

} // namespace Sim::PlixWire

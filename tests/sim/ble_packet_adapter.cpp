/*
 * Frames and checks the link's packets and maps them onto a ContainerTransferDevice. handleWrite
 * applies the fault switches around serve, which validates a packet and turns the device's
 * acknowledgement or reply packet into an answer of the matching type. The mutex guards the fault
 * settings, the log of written packets and the held late answer; the device is called without
 * holding it.
 */
#include "ble_packet_adapter.h"

#include "link/crc16.h"
#include "little_endian.h"

#include <algorithm>
#include <stdexcept>

namespace Sim {

namespace {

constexpr size_t HeaderSize = 4;
constexpr size_t CrcSize = 2;
// One container-type byte followed by an 8-byte packet number.
constexpr size_t ReplyGetPayload = 9;
constexpr size_t MinDataPayload = 3;

// Reply data is at least 3 bytes long on this link; error packets have 2.
std::vector<uint8_t> replyData(std::vector<uint8_t> packet)
{
    if (packet.size() < MinDataPayload)
        packet.resize(MinDataPayload, 0);
    return packet;
}

} // namespace

BlePacketAdapter::BlePacketAdapter(std::shared_ptr<ContainerTransferDevice> device)
    : m_device(std::move(device))
{
    // 494 bytes of payload plus a 4-byte header and a 2-byte CRC make exactly MaxPacketSize, 500.
    if (!m_device || m_device->maxPacketSize() > MaxContainerPacketSize)
        throw std::invalid_argument("BlePacketAdapter: the device's packets must fit 494 bytes");
}

uint16_t BlePacketAdapter::crc(const uint8_t* bytes, size_t count)
{
    return crc16_modbus(bytes, count);
}

std::vector<uint8_t> BlePacketAdapter::encode(uint8_t type, uint8_t seqNo, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> packet(HeaderSize + payload.size() + CrcSize);
    packet[0] = type;
    packet[1] = seqNo;
    packet[2] = static_cast<uint8_t>(payload.size());
    packet[3] = static_cast<uint8_t>(payload.size() >> 8);
    std::copy(payload.begin(), payload.end(), packet.begin() + HeaderSize);
    // The CRC covers the header and the payload and is stored low byte first; for example,
    // encode(0, 1, {1, 2, 3}) ends in 0x4E 0x70.
    const uint16_t check = crc(packet.data(), HeaderSize + payload.size());
    packet[HeaderSize + payload.size()] = static_cast<uint8_t>(check);
    packet[HeaderSize + payload.size() + 1] = static_cast<uint8_t>(check >> 8);
    return packet;
}

void BlePacketAdapter::setFaults(BlePacketFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
    // Turning answerLate off discards the held answer, so it can never surface later.
    if (!m_faults.answerLate)
        m_heldAnswer.reset();
}

std::vector<std::vector<uint8_t>> BlePacketAdapter::packets() const
{
    std::lock_guard lock(m_mutex);
    return m_packets;
}

std::optional<std::vector<uint8_t>> BlePacketAdapter::handleWrite(const std::vector<uint8_t>& packet)
{
    BlePacketFaults faults;
    {
        std::lock_guard lock(m_mutex);
        m_packets.push_back(packet);
        // The faults are copied under the lock and used without it; a setFaults during a write
        // affects only the next write.
        faults = m_faults;
    }
    std::vector<uint8_t> answer;
    // cannedAnswer takes precedence over exception, which takes precedence over serving.
    // corruptCrc, silent and answerLate then apply to whichever answer resulted.
    if (faults.cannedAnswer) {
        answer = *faults.cannedAnswer;
    } else if (faults.exception) {
        // Refused before the device saw it.
        answer = encode(Exception, packet.size() > 1 ? packet[1] : 0, {*faults.exception});
    } else {
        // serve always returns an encoded packet of at least 6 bytes, so answer[1] and the payload
        // slice below are valid.
        answer = serve(packet);
        if (faults.answerType)
            answer = encode(*faults.answerType, answer[1],
                            std::vector<uint8_t>(answer.begin() + HeaderSize, answer.end() - CrcSize));
    }
    if (faults.corruptCrc && !answer.empty())
        answer.back() ^= 0xFF;
    // The device has already processed the packet; only its answer is lost.
    if (faults.silent)
        return std::nullopt;
    if (faults.answerLate) {
        std::lock_guard lock(m_mutex);
        // The first packet under the switch returns nothing. For example, the answer to packet 20
        // is held and goes out, still carrying sequence number 20, when packet 21 arrives.
        std::optional<std::vector<uint8_t>> late = std::move(m_heldAnswer);
        m_heldAnswer = std::move(answer);
        return late;
    }
    return answer;
}

std::vector<uint8_t> BlePacketAdapter::serve(const std::vector<uint8_t>& packet)
{
    if (packet.size() < HeaderSize + CrcSize)
        return encode(Exception, packet.size() > 1 ? packet[1] : 0, {BadPacket});
    const uint8_t type = packet[0];
    const uint8_t seqNo = packet[1];
    const size_t length = readLittleEndian(packet, 2, 2);
    // The size is checked before the CRC is read, so the CRC read stays inside the packet.
    if (packet.size() != HeaderSize + length + CrcSize ||
        crc(packet.data(), HeaderSize + length) != readLittleEndian(packet, HeaderSize + length, 2))
        return encode(Exception, seqNo, {BadPacket});

    const std::vector<uint8_t> payload(packet.begin() + HeaderSize, packet.begin() + HeaderSize + length);
    switch (type) {
    case Data: {
        if (length < MinDataPayload)
            return encode(Exception, seqNo, {BadLength});
        const Acknowledgement ack = m_device->receivePacket(payload);
        switch (ack.code) {
        case Acknowledgement::Accepted:
            return encode(Accepted, seqNo, {});
        case Acknowledgement::AcceptedWithReply:
            return encode(AcceptedWithReply, seqNo, replyData(ack.replyData));
        case Acknowledgement::Complete:
            return encode(Complete, seqNo, {});
        // Covers CompleteWithReply and any other code the device may return.
        default:
            return encode(CompleteWithReply, seqNo, replyData(ack.replyData));
        }
    }
    case ReplyGet:
        if (length != ReplyGetPayload)
            return encode(Exception, seqNo, {BadLength});
        // The container type is byte 0 and the packet number is the 8 little-endian bytes after
        // it.
        return encode(ReplyData, seqNo, replyData(m_device->replyPacket(payload[0], readLittleEndian(payload, 1, 8))));
    default:
        return encode(Exception, seqNo, {UnknownType});
    }
}

} // namespace Sim

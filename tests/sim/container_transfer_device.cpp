/*
 * Reassembles the tool's container-transfer packets into containers, hands each finished one to
 * the handler registered for its type, and answers reply-gets with packets cut from the stored
 * reply. receivePacket takes the mutex and dispatches on the first byte to receiveStart or
 * receiveTransfer. Both validate the packet, then either call refuse, which drops that type's
 * unfinished container, or acknowledge, which on the last packet runs the handler and stores its
 * reply. replyPacket and encodeReplyPacket read that stored reply and build each reply packet
 * afresh on every call, applying the active fault switches.
 */
#include "container_transfer_device.h"

#include "plix_wire.h"

#include <stdexcept>

namespace Sim {

using namespace PlixWire;

ContainerTransferDevice::ContainerTransferDevice(uint64_t maxPacketSize)
    : m_maxPacketSize(maxPacketSize)
{
    // The start header is at most 20 bytes (8-byte packet number).
    if (maxPacketSize < 21)
        throw std::invalid_argument("ContainerTransferDevice: packets need at least 21 bytes");
}

void ContainerTransferDevice::setHandler(uint8_t containerType, ContainerHandler handler)
{
    // Checked before locking, and an out-of-range type throws here, whereas lastContainer answers
    // the same type with nullopt.
    if (containerType >= ContainerTypeCount)
        throw std::invalid_argument("ContainerTransferDevice: no such container type");
    std::lock_guard lock(m_mutex);
    // An empty std::function here makes receiveStart refuse this type with
    // UnsupportedContainerType.
    m_handlers[containerType] = std::move(handler);
}

void ContainerTransferDevice::setReplyDelivery(ReplyDelivery delivery)
{
    std::lock_guard lock(m_mutex);
    m_delivery = delivery;
}

void ContainerTransferDevice::setFaults(ContainerTransferFaults faults)
{
    std::lock_guard lock(m_mutex);
    // Replaces every switch at once, so any switch not set in the new value is off.
    m_faults = std::move(faults);
}

std::optional<std::vector<uint8_t>> ContainerTransferDevice::lastContainer(uint8_t containerType) const
{
    std::lock_guard lock(m_mutex);
    if (containerType >= ContainerTypeCount)
        return std::nullopt;
    // Empty both for a type above 2 and for a type that has not yet completed a container.
    return m_lastContainers[containerType];
}

uint64_t ContainerTransferDevice::replyRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_replyRequests;
}

uint64_t ContainerTransferDevice::containersReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_containersReceived;
}

Acknowledgement ContainerTransferDevice::receivePacket(const std::vector<uint8_t>& packet)
{
    std::lock_guard lock(m_mutex);
    // An empty packet has no kind byte to dispatch on.
    if (packet.empty())
        return refuse(std::nullopt, UnknownPacketIdentifier);
    switch (packet[0]) {
    case KindStart:
        return receiveStart(packet);
    case KindTransfer:
        return receiveTransfer(packet);
    default:
        return refuse(std::nullopt, UnknownPacketIdentifier);
    }
}

Acknowledgement ContainerTransferDevice::receiveStart(const std::vector<uint8_t>& packet)
{
    const auto fields = parseStart(packet);
    // Without parsed fields no type is known, so nothing is discarded.
    if (!fields)
        return refuse(std::nullopt, ValidationFailed);
    const uint8_t type = fields->containerType;
    // Refusing with nullopt leaves every type's unfinished container as it was.
    if (type >= ContainerTypeCount || !m_handlers[type])
        return refuse(std::nullopt, UnsupportedContainerType);

    // A new container of this type: whatever came before of it is void.
    m_incoming[type].reset();
    m_replies[type].reset();

    // The fault is matched against the start packet's own number field. It is checked after the
    // old container and reply are already gone, so a start refused by the fault still voids them.
    if (faultRefuses(fields->number))
        return refuse(type, m_faults.errorOnReceive->code);
    if (fields->version != Version)
        return refuse(type, VersionMismatch);
    if (fields->size == 0 || fields->size > MaxContainerSize)
        return refuse(type, UnsupportedContainerSize);
    if (fields->number != 1)
        return refuse(type, WrongPacketOrder);
    // With 59-byte packets and a 120-byte container, the tests expect packet 1 to carry 46 bytes;
    // any other data length is refused.
    const Split split{fields->size, m_maxPacketSize};
    if (fields->data.size() != split.length(1))
        return refuse(type, ValidationFailed);

    // The expected size, the next number (2), and the data so far.
    m_incoming[type] = Incoming{fields->size, 2, fields->data};
    return acknowledge(type, 1);
}

Acknowledgement ContainerTransferDevice::receiveTransfer(const std::vector<uint8_t>& packet)
{
    if (packet.size() < 2)
        return refuse(std::nullopt, ValidationFailed);
    const uint8_t type = packet[1];
    if (type >= ContainerTypeCount)
        return refuse(std::nullopt, UnsupportedContainerType);
    // A reference, so the reset, append and increment below change the stored state.
    auto& incoming = m_incoming[type];
    if (!incoming)
        return refuse(type, WrongPacketOrder);

    // The announced size is passed because it sets the width of the number field, so a transfer
    // packet can only be parsed once its container was started.
    const auto fields = parseTransfer(packet, incoming->size);
    if (!fields)
        return refuse(type, ValidationFailed);
    if (faultRefuses(fields->number))
        return refuse(type, m_faults.errorOnReceive->code);
    // A repeated or skipped number lands here; refuse then drops the container, so it must be sent
    // again from its start packet.
    if (fields->number != incoming->nextNumber)
        return refuse(type, WrongPacketOrder);
    const Split split{incoming->size, m_maxPacketSize};
    if (fields->data.size() != split.length(fields->number))
        return refuse(type, ValidationFailed);

    // The data are appended only after every check, so the stored data hold exactly the accepted
    // packets.
    incoming->data.insert(incoming->data.end(), fields->data.begin(), fields->data.end());
    ++incoming->nextNumber;
    return acknowledge(type, fields->number);
}

Acknowledgement ContainerTransferDevice::acknowledge(uint8_t type, uint64_t number)
{
    // Reached only after m_incoming[type] was set by receiveStart or receiveTransfer.
    const Split split{m_incoming[type]->size, m_maxPacketSize};
    // Not the last packet: the early-complete fault changes only the code, and reassembly goes on.
    if (number < split.packetCount()) {
        const bool early = m_faults.earlyCompleteAt == number;
        return Acknowledgement{early ? Acknowledgement::Complete : Acknowledgement::Accepted, {}};
    }

    // The container is taken out and counted before the handler runs, so lastContainer and
    // containersReceived reflect it even when the handler reports loss or an error.
    std::vector<uint8_t> container = std::move(m_incoming[type]->data);
    m_incoming[type].reset();
    m_lastContainers[type] = container;
    ++m_containersReceived;

    ContainerReply reply = m_handlers[type](type, container);
    // The start packet already cleared m_replies for this type, so a lost container leaves nothing
    // to fetch.
    if (reply.lost)
        return Acknowledgement{Acknowledgement::Accepted, {}, true};
    // The reply's data are dropped and m_replies stays empty, so later reply-gets get
    // WrongPacketOrder.
    if (reply.errorCode != NoError)
        return Acknowledgement{Acknowledgement::AcceptedWithReply, errorPacket(reply.errorCode)};
    // This must happen before encodeReplyPacket below, which reads the stored reply.
    m_replies[type] = std::move(reply.data);

    switch (m_delivery) {
    case ReplyDelivery::WithCompleteAck:
        return Acknowledgement{Acknowledgement::CompleteWithReply, encodeReplyPacket(type, 1)};
    case ReplyDelivery::WithAck:
        return Acknowledgement{Acknowledgement::AcceptedWithReply, encodeReplyPacket(type, 1)};
    case ReplyDelivery::OnRequest:
    // Values outside the enum are treated like OnRequest.
    default:
        return Acknowledgement{Acknowledgement::Complete, {}};
    }
}

Acknowledgement ContainerTransferDevice::refuse(std::optional<uint8_t> type, uint8_t code)
{
    // Callers pass a type only once it is known to be below ContainerTypeCount.
    if (type)
        m_incoming[*type].reset();
    return Acknowledgement{Acknowledgement::AcceptedWithReply, errorPacket(code)};
}

bool ContainerTransferDevice::faultRefuses(uint64_t number) const
{
    // Matches the packet's number field for any container type.
    return m_faults.errorOnReceive && m_faults.errorOnReceive->packetNumber == number;
}

std::vector<uint8_t> ContainerTransferDevice::replyPacket(uint8_t type, uint64_t number)
{
    std::lock_guard lock(m_mutex);
    // Counted before any check, so refused reply-gets count too.
    ++m_replyRequests;
    // Checked before the type range, so even a type above 2 gets the fault's error code.
    if (m_faults.errorOnReplyGet && m_faults.errorOnReplyGet->packetNumber == number)
        return errorPacket(m_faults.errorOnReplyGet->code);
    if (type >= ContainerTypeCount)
        return errorPacket(UnsupportedContainerType);
    if (!m_replies[type])
        return errorPacket(WrongPacketOrder);
    const Split split{m_replies[type]->size(), m_maxPacketSize};
    // A 120-byte reply cut at 59 bytes has 3 packets, so numbers 0 and 4 are refused.
    if (number == 0 || number > split.packetCount())
        return errorPacket(WrongPacketOrder);
    return encodeReplyPacket(type, number);
}

std::vector<uint8_t> ContainerTransferDevice::encodeReplyPacket(uint8_t type, uint64_t number) const
{
    // Callers make sure m_replies[type] holds a reply.
    const std::vector<uint8_t>& reply = *m_replies[type];
    // The split uses the true size, so a faked announced size changes only the header field and
    // not how the data are cut.
    const Split split{reply.size(), m_maxPacketSize};
    const uint64_t announced = m_faults.announcedReplySize.value_or(reply.size());

    uint8_t shownType = type;
    if (m_faults.wrongReplyType && number >= m_faults.wrongReplyType->fromPacket)
        shownType = m_faults.wrongReplyType->containerType;
    uint64_t shownNumber = number;
    // Only transfer packets show the relabelled number, because the start packet is built without
    // a number argument.
    if (m_faults.relabelReplyPacket && m_faults.relabelReplyPacket->packet == number)
        shownNumber = m_faults.relabelReplyPacket->shownNumber;
    // The offset below still uses the true number, so a shortened packet loses its last byte and
    // the next packet starts where it always would.
    uint64_t length = split.length(number);
    if (m_faults.shortReplyPacket == number && length > 0)
        --length;

    const uint8_t* data = reply.data() + split.offset(number);
    std::vector<uint8_t> packet = number == 1 ? startPacket(shownType, announced, data, length)
                                              : transferPacket(shownType, announced, shownNumber, data, length);
    // The fill goes after the data; the announced size is left unchanged.
    if (m_faults.padReplyPackets && packet.size() < m_maxPacketSize)
        packet.resize(m_maxPacketSize, 0);
    return packet;
}

} // namespace Sim

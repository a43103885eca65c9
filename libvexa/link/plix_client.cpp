/*
 * Sends containers split into PLIX packets over a ProtocolBase transport and collects replies
 * packet by packet. sendContainer builds each packet with the plix_ helpers, sends it and checks
 * the transport's status bits; a reply the transport already holds is parsed as a start packet.
 * receiveReply asks for packet 1 unless the send left a start packet pending, then
 * fetchRemainingPackets asks for the rest. handleReply dispatches by packet kind to the start,
 * transfer and error handlers, which fill m_pending[type] by packet number. Only a complete reply
 * moves into m_replies, and m_lastError records transfer failures and device codes.
 */
#include "plix_client.h"

#include "link/string_from.h"

#include <QDebug>
#include <algorithm>
#include <cstring>

namespace Vexa {

namespace {

// A packet carries its range of the reply, possibly followed by zero bytes that a serial link
// adds to fill whole registers. Anything else after the range is not fill.
bool carriesRange(const uint8_t* data, uint64_t length, uint64_t rangeLength)
{
    // Example: a range of 10 bytes in 12 bytes of data whose last two are 0 is carried; a nonzero
    // 11th byte, or only 9 bytes, is not.
    if (length < rangeLength)
        return false;
    for (uint64_t i = rangeLength; i < length; ++i) {
        if (data[i] != 0)
            return false;
    }
    return true;
}

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// Ticks are 100 ns on the system clock, so changes to the wall clock move the measured time.
int64_t nowTicks()
{
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool validType(plix_container_type_t type)
{
    // Types above PLIX_CONTAINER_FIRMWARE_UPDATE are refused before they index m_pending or
    // m_replies.
    return type <= PLIX_CONTAINER_FIRMWARE_UPDATE;
}

void logPacketLine(const char* indent, uint64_t packet, uint64_t count)
{
    qDebug().noquote() << QString::fromLatin1(indent) + QStringLiteral("packetNo") << packet << "/" << count;
}

// Second lines of the send and receive logs, aligned under the first.
constexpr const char* SendIndent = "                             ";
constexpr const char* ReceiveIndent = "                          ";

} // namespace

uint64_t PlixClient::minPacketSize()
{
    // The container sizes that take the widest packet number (0, and 2^32 and more).
    return plix_PacketSizeGet(0, PLIX_PACKET_START, 1);
}

Result PlixClient::init(std::shared_ptr<ProtocolBase> transport)
{
    // The old transport and every pending reply are dropped before the check, so a refused
    // transport leaves the client without one; finished replies in m_replies stay.
    m_transport.reset();
    for (auto& pending : m_pending)
        pending.reset();
    // A null transport is accepted here; later calls then fail in packetSizeFor.
    if (transport && transport->maxPacketSize() < static_cast<int64_t>(minPacketSize())) {
        qDebug() << "PlixClient::init(): packets of" << transport->maxPacketSize()
                 << "bytes cannot carry every container; at least" << minPacketSize() << "are needed";
        return Result::failure();
    }
    m_transport = std::move(transport);
    return Result::success();
}

std::chrono::seconds PlixClient::timeSinceLastCommunication() const
{
    // Example: 25 000 000 ticks gives 2 seconds; the division drops the rest.
    return std::chrono::seconds((nowTicks() - m_lastCommunication) / 10000000);
}

const std::vector<uint8_t>& PlixClient::replyDataGet(plix_container_type_t type) const
{
    // A static empty vector lets an invalid type still return a valid reference.
    static const std::vector<uint8_t> none;
    if (!validType(type)) {
        qDebug() << "PlixClient::replyDataGet(): invalid container type" << type;
        return none;
    }
    return m_replies[type];
}

void PlixClient::markCommunication()
{
    m_lastCommunication = nowTicks();
}

uint64_t PlixClient::packetSizeFor(const char* caller)
{
    if (!m_transport) {
        qDebug().noquote() << QString::fromLatin1(caller) << "no transport";
        return 0;
    }
    const int32_t size = m_transport->maxPacketSize();
    // The check also rejects a negative size reported by the transport.
    if (size < static_cast<int64_t>(minPacketSize())) {
        qDebug().noquote() << QString::fromLatin1(caller) << "transport packets of" << size << "bytes are too small";
        return 0;
    }
    return static_cast<uint64_t>(size);
}

Result PlixClient::sendContainer(const std::vector<uint8_t>& data, plix_container_type_t type)
{
    // The last error describes this container from here on: a device code left over from an
    // earlier exchange must not be read as the reason for a later failure.
    m_lastError = ContainerTransferError{};
    if (!validType(type)) {
        qDebug() << "PlixClient::sendContainer(): invalid container type" << type;
        return Result::failure();
    }
    // A new container of this type makes any reply to the previous one stale.
    m_pending[type].reset();

    const uint64_t maxPacket = packetSizeFor("PlixClient::sendContainer():");
    if (maxPacket == 0) {
        m_lastError.transfer = true;
        return Result::failure();
    }
    const uint64_t size = data.size();
    const uint64_t count = plix_PacketCountGet(size, maxPacket);
    // A count of 0 fails without setting the transfer flag.
    if (count == 0) {
        qDebug() << "PlixClient::sendContainer(): packets of" << maxPacket << "bytes cannot carry a container of"
                 << size << "bytes";
        return Result::failure();
    }

    const plix_header_t header{PLIX_VERSION, size};
    // The buffer is allocated once at the largest size and cut to each packet's exact size from
    // its kind and data length.
    std::vector<uint8_t> packet(maxPacket, 0);
    for (uint64_t i = 1; i <= count; ++i) {
        // Packets are numbered from 1, and only the first is of the start kind.
        const int kind = i == 1 ? PLIX_PACKET_START : PLIX_PACKET_TRANSFER;
        const uint64_t offset = plix_SplitOffsetGet(i, size, maxPacket);
        const uint64_t length = plix_SplitSizeGet(i, size, maxPacket);
        packet.resize(plix_PacketSizeGet(size, kind, length));
        const plix_id_t id{type, i};
        if (plix_PacketCreate(packet.data(), packet.size(), kind, &header, &id, data.data() + offset, length) != 0) {
            qDebug() << "PlixClient::sendContainer(): plix_PacketCreate() failed";
            logPacketLine(SendIndent, i, count);
            return Result::failure();
        }

        // The time is marked before each send, so a send that fails still counts as communication.
        markCommunication();
        const uint32_t status = m_transport->plixSend(packet);
        if ((status & ProtocolBase::SendAccepted) == 0) {
            m_lastError.transfer = true;
            qDebug() << "PlixClient::sendContainer(): Protocol::plixSend() failed";
            logPacketLine(SendIndent, i, count);
            return Result::failure();
        }
        // A Complete flag on any packet before the last fails the send.
        if ((status & ProtocolBase::SendComplete) != 0 && i < count) {
            qDebug() << "PlixClient::sendContainer(): Got an early Complete response";
            logPacketLine(SendIndent, i, count);
            return Result::failure();
        }
        if ((status & ProtocolBase::SendHasReply) != 0) {
            // A reply the transport already holds is parsed as a start packet; on success
            // m_pending keeps it, and receiveReply then skips asking for packet 1.
            const ReplyCheck check = handleReply(m_transport->lastReply(), type, Expect::Start);
            if (check != ReplyCheck::Handled) {
                qDebug() << "PlixClient::sendContainer(): handleReply() failed" << static_cast<int>(check);
                logPacketLine(SendIndent, i, count);
                return Result::failure();
            }
        }
    }
    return Result::success();
}

Result PlixClient::receiveReply(plix_container_type_t type)
{
    // Only the transfer flag is reset, so a device code recorded while sending stays readable.
    m_lastError.transfer = false;
    if (!validType(type)) {
        qDebug() << "PlixClient::receiveReply: invalid container type" << type;
        return Result::failure();
    }
    if (packetSizeFor("PlixClient::receiveReply:") == 0) {
        m_lastError.transfer = true;
        m_pending[type].reset();
        return Result::failure();
    }

    // Packet 1 is requested only when the send left no start packet pending.
    if (!m_pending[type]) {
        markCommunication();
        if (!m_transport->plixReplyGet(1, type).ok()) {
            m_lastError.transfer = true;
            qDebug() << "PlixClient::receiveReply: protocol failure (first packet)";
        } else {
            // An error packet logs itself; a wrong type or size leaves nothing pending.
            handleReply(m_transport->lastReply(), type, Expect::Start);
        }
    }
    // Without a pending start packet the fetch is skipped and the receive fails.
    const bool complete = m_pending[type] && fetchRemainingPackets(type);
    if (complete)
        m_replies[type] = std::move(m_pending[type]->data);
    m_pending[type].reset();
    return complete ? Result::success() : Result::failure();
}

bool PlixClient::fetchRemainingPackets(plix_container_type_t type)
{
    // The packet count was fixed by the start packet from the reply size.
    const uint64_t count = m_pending[type]->received.size();
    // Packets are asked for in order, but each is placed by the number it carries, and a number
    // seen twice fails as Repeated.
    for (uint64_t i = 2; i <= count; ++i) {
        markCommunication();
        if (!m_transport->plixReplyGet(i, type).ok()) {
            m_lastError.transfer = true;
            qDebug() << "PlixClient::receiveReply: protocol failure";
            logPacketLine(ReceiveIndent, i, count);
            return false;
        }
        if (handleReply(m_transport->lastReply(), type, Expect::Transfer) != ReplyCheck::Handled) {
            qDebug() << "PlixClient::receiveReply: handleReply failed";
            logPacketLine(ReceiveIndent, i, count);
            return false;
        }
    }
    // Data is placed by the number inside each packet, so make sure no range stayed empty.
    const auto& received = m_pending[type]->received;
    // Example: flags {true, false, true} report packetNo 2 / 3.
    const auto missing = std::find(received.begin(), received.end(), false);
    if (missing != received.end()) {
        qDebug() << "PlixClient::receiveReply: reply incomplete, missing packetNo"
                 << (missing - received.begin()) + 1 << "/" << count;
        return false;
    }
    return true;
}

PlixClient::ReplyCheck PlixClient::handleReply(const std::vector<uint8_t>& packet, plix_container_type_t type,
                                                Expect expected)
{
    // Error packets are handled in either phase; any kind other than error or transfer is read as
    // a start packet, which fits only the start phase.
    switch (plix_PacketTypeGet(packet.data(), packet.size())) {
    case PLIX_PACKET_ERROR:
        return handleReplyError(packet);
    case PLIX_PACKET_TRANSFER:
        return expected == Expect::Transfer ? handleReplyTransfer(packet, type) : ReplyCheck::UnexpectedKind;
    default:
        return expected == Expect::Start ? handleReplyStart(packet, type) : ReplyCheck::UnexpectedKind;
    }
}

PlixClient::ReplyCheck PlixClient::handleReplyStart(const std::vector<uint8_t>& packet, plix_container_type_t type)
{
    const plix_container_type_t typeRead = plix_ContainerTypeGet(packet.data(), packet.size(), PLIX_PACKET_START);
    if (typeRead != type) {
        qDebug() << "PlixClient::handleReplyStart: unexpected container type" << typeRead;
        return ReplyCheck::TypeMismatch;
    }
    const plix_header_t header = plix_StartHeaderGet(packet.data(), packet.size());
    const uint64_t size = header.containerSize;
    // The size cap comes before any allocation, so a header cannot make the reply buffer larger
    // than MaxReplySize.
    if (size > MaxReplySize)
        return ReplyCheck::TooLarge;

    // The start packet must be packet 1 and carry the whole first range of the reply; zero fill
    // after it is ignored.
    const uint64_t maxPacket = m_transport->maxPacketSize();
    // Count and ranges use the transport's current packet size, the same split the send uses.
    const uint64_t count = plix_PacketCountGet(size, maxPacket);
    // The packet number needs the container size because the width of that field depends on it.
    const uint64_t number = plix_PacketNumberGet(packet.data(), packet.size(), PLIX_PACKET_START, size);
    const uint64_t length = plix_DataSizeGet(packet.size(), PLIX_PACKET_START, size);
    const uint64_t expectedLength = plix_SplitSizeGet(1, size, maxPacket);
    const uint8_t* data = plix_DataGet(packet.data(), packet.size(), PLIX_PACKET_START, size);
    if (count == 0 || number != 1 || !carriesRange(data, length, expectedLength)) {
        qDebug() << "PlixClient::handleReplyStart: packet does not fit the reply, packetNo" << number << "with"
                 << length << "of" << expectedLength << "bytes";
        return ReplyCheck::OutOfRange;
    }

    PendingReply pending{header.version, size, std::vector<bool>(count, false), {}};
    // Only the first range is copied, so its zero fill is dropped; the rest of the buffer starts
    // as zeros for the later ranges.
    pending.data.assign(data, data + expectedLength);
    pending.data.resize(size);
    pending.received[0] = true;
    // This replaces any earlier pending reply of the same type.
    m_pending[type] = std::move(pending);
    return ReplyCheck::Handled;
}

PlixClient::ReplyCheck PlixClient::handleReplyTransfer(const std::vector<uint8_t>& packet,
                                                       plix_container_type_t type)
{
    const plix_container_type_t typeRead = plix_ContainerTypeGet(packet.data(), packet.size(), PLIX_PACKET_TRANSFER);
    if (typeRead != type) {
        qDebug() << "PlixClient::handleReplyTransfer: unexpected container type" << typeRead;
        return ReplyCheck::TypeMismatch;
    }
    // Reached only from fetchRemainingPackets, which runs only with a pending reply, so the
    // dereference has one.
    auto& pending = *m_pending[type];
    auto& reply = pending.data;
    const uint64_t size = pending.size;
    const uint64_t count = pending.received.size();
    const uint64_t maxPacket = m_transport->maxPacketSize();

    const uint64_t number = plix_PacketNumberGet(packet.data(), packet.size(), PLIX_PACKET_TRANSFER, size);
    // Packet 1 belongs to the start packet, so transfer numbers run from 2 to count.
    if (number < 2 || number > count) {
        qDebug() << "PlixClient::handleReplyTransfer: packet number out of range, packetNo" << number << "/" << count;
        return ReplyCheck::OutOfRange;
    }
    if (pending.received[number - 1]) {
        qDebug() << "PlixClient::handleReplyTransfer: packet arrived twice, packetNo" << number << "/" << count;
        return ReplyCheck::Repeated;
    }
    const uint64_t length = plix_DataSizeGet(packet.size(), PLIX_PACKET_TRANSFER, size);
    const uint64_t offset = plix_SplitOffsetGet(number, size, maxPacket);
    const uint64_t expectedLength = plix_SplitSizeGet(number, size, maxPacket);
    const uint8_t* data = plix_DataGet(packet.data(), packet.size(), PLIX_PACKET_TRANSFER, size);
    // The bound keeps the copy inside the reply buffer.
    if (!carriesRange(data, length, expectedLength) || offset + expectedLength > reply.size()) {
        qDebug() << "PlixClient::handleReplyTransfer: packet does not fill its range, packetNo" << number << "with"
                 << length << "of" << expectedLength << "bytes";
        return ReplyCheck::OutOfRange;
    }
    // An empty range copies nothing but is still marked received.
    if (expectedLength > 0)
        std::memcpy(reply.data() + offset, data, expectedLength);
    pending.received[number - 1] = true;
    return ReplyCheck::Handled;
}

PlixClient::ReplyCheck PlixClient::handleReplyError(const std::vector<uint8_t>& packet)
{
    const int code = plix_ErrorCodeGet(packet.data(), packet.size());
    // The device's code stays in m_lastError.plixCode for the caller, and the packet counts as a
    // failed reply.
    m_lastError.plixCode = code;
    qDebug().noquote() << "PlixClient::handleReplyError: ErrorCode" << code
                       << QString::fromStdString(String::From::PlixException(code));
    return ReplyCheck::DeviceError;
}

} // namespace Vexa

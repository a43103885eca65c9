// The raw packet channel (plix_) and the request-frame functions (tavo_).

#include "capi/vexa.h"

#include "capi/c_entry.h"
#include "capi/session_state.h"
#include "link/plix_packet.h"
#include "objects/tavo_frame.h"

#include <array>
#include <cstring>
#include <vector>

using Vexa::Capi::guarded;
using Vexa::Capi::SessionState;

namespace {

// Bits of a send status, as the transport reports them.
constexpr uint32_t PacketSent = Vexa::ProtocolBase::SendAccepted;
// This bit is set when the reply came back with the send itself. A following receive for packet 1
// then reads it from lastReply instead of asking the transport.
constexpr uint32_t ReplyWithSend = Vexa::ProtocolBase::SendHasReply;
constexpr uint32_t ContainerComplete = Vexa::ProtocolBase::SendComplete;

// This object id goes into every read request, once per read that RequestReadCounts gives for the
// type.
constexpr uint16_t DeviceTypeObjectId = 20;
constexpr uint8_t ReadRequestCommand = TAVO_CMD_READ_REQUEST;
// How often each request type asks for the device type.
constexpr std::array<uint32_t, 4> RequestReadCounts{1, 40, 70, 150};
// Header plus CRC is the size of a frame with no body. requestSize returns it for an unknown type.
constexpr uint16_t EmptyFrameSize = TAVO_HEADER_SIZE + TAVO_CRC_SIZE;

// Without the accepted bit, no other bit counts. For example, accepted plus reply plus complete
// gives PLIX_SENT_REPLY_COMPLETE, and accepted alone gives PLIX_SENT.
int32_t sendCode(uint32_t flags)
{
    if ((flags & PacketSent) == 0)
        return PLIX_NOT_SENT;
    const bool reply = (flags & ReplyWithSend) != 0;
    const bool complete = (flags & ContainerComplete) != 0;
    if (reply)
        return complete ? PLIX_SENT_REPLY_COMPLETE : PLIX_SENT_REPLY;
    return complete ? PLIX_SENT_COMPLETE : PLIX_SENT;
}

// The raw transport's largest packet; 0 without a raw link.
uint64_t rawMaxPacketSize()
{
    const auto& raw = SessionState::process().rawProtocol();
    if (!raw)
        return 0;
    // A zero or negative size from the transport counts as no link. The packet math functions then
    // return 0, and plix_sendPacket refuses every packet.
    const int32_t max = raw->maxPacketSize();
    return max > 0 ? static_cast<uint64_t>(max) : 0;
}

bool knownRequestType(int32_t type)
{
    // Only types 0 to 3 are known, as indexes into RequestReadCounts; negatives are refused before
    // the size_t cast.
    return type >= 0 && static_cast<size_t>(type) < RequestReadCounts.size();
}

uint16_t requestSize(int32_t type)
{
    // For example, type 1 has 40 reads, so the size is EmptyFrameSize + 2 + 80; type 3 adds 2 +
    // 300.
    if (!knownRequestType(type))
        return EmptyFrameSize;
    // Command, version, length, count, one id per read, CRC.
    return static_cast<uint16_t>(EmptyFrameSize + 2 + 2 * RequestReadCounts[static_cast<size_t>(type)]);
}

} // namespace

extern "C" {

uint8_t plix_connectToFirstUsbDevice(void)
{
    return guarded("plix_connectToFirstUsbDevice", uint8_t{0}, []() -> uint8_t {
        const auto scanner = InterfaceScanner::createUSB();
        // If the scan cannot start, the previous raw link stays as it was.
        if (!scanner->scanStart())
            return 0;
        // Only the first connection found is used, and each later return path stops the scan.
        auto connection = scanner->scanNext();
        if (!connection) {
            scanner->scanStop();
            return 0;
        }
        auto transport = Vexa::ProtocolBase::create(connection);
        if (!transport) {
            scanner->scanStop();
            return 0;
        }
        const bool opened = transport->init(std::move(connection)).ok();
        // The transport is the raw link even when it did not open: its requests then fail.
        SessionState::process().rawProtocol() = std::move(transport);
        scanner->scanStop();
        return opened ? 1 : 0;
    });
}

uint8_t plix_disconnect(void)
{
    return guarded("plix_disconnect", uint8_t{1}, []() -> uint8_t {
        // This reports 1 even when there was no link.
        SessionState::process().rawProtocol().reset();
        return 1;
    });
}

int32_t plix_sendPacket(const void* data, size_t len)
{
    return guarded("plix_sendPacket", int32_t{PLIX_NOT_SENT}, [&]() -> int32_t {
        SessionState& state = SessionState::process();
        const auto& raw = state.rawProtocol();
        // Neither an empty packet nor one beyond the link's largest reaches the transport.
        if (!raw || data == nullptr || len == 0 || len > rawMaxPacketSize())
            return PLIX_NOT_SENT;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The packet is copied into a vector, so the host's buffer is not read after the call.
        const uint32_t flags = raw->plixSend(std::vector<uint8_t>(bytes, bytes + len));
        // The status is kept so that a following receive for packet 1 can take a reply that came
        // with this send.
        state.lastSendStatus() = flags;
        return sendCode(flags);
    });
}

size_t plix_receiveReplyForContainer(uint8_t containerType, uint64_t packetNo, void* dst, size_t dstLen)
{
    return guarded("plix_receiveReplyForContainer", size_t{0}, [&]() -> size_t {
        SessionState& state = SessionState::process();
        const auto& raw = state.rawProtocol();
        // A null dst with dstLen 0 passes this check and still fetches the reply, but it copies
        // nothing and returns 0.
        if (!raw || (dst == nullptr && dstLen != 0))
            return 0;
        uint32_t& status = state.lastSendStatus();
        const uint32_t withSend = PacketSent | ReplyWithSend;
        // Only packet 1 can use the reply that came with the send, and only while lastSendStatus
        // still holds both bits. Otherwise the transport is asked for this packet and container.
        const bool cameWithSend = packetNo == 1 && (status & withSend) == withSend;
        if (!cameWithSend && !raw->plixReplyGet(packetNo, containerType).ok())
            return 0;
        const std::vector<uint8_t> reply = raw->lastReply();
        // Nothing copied: a reply that came with the send stays for a retry with more room.
        if (reply.empty() || dst == nullptr || reply.size() > dstLen)
            return 0;
        // Clearing the status after a copy makes the next receive for packet 1 ask the transport
        // instead of reading the same reply again.
        status = 0;
        std::memcpy(dst, reply.data(), reply.size());
        return reply.size();
    });
}

size_t plix_receiveReply(uint64_t packetNo, void* dst, size_t dstLen)
{
    // This is the same as plix_receiveReplyForContainer, with the object-access container.
    return plix_receiveReplyForContainer(PLIX_CONTAINER_OBJECT_ACCESS, packetNo, dst, dstLen);
}

size_t plix_calculatePacketCount(size_t containerSize)
{
    return guarded("plix_calculatePacketCount", size_t{0}, [&]() -> size_t {
        const uint64_t max = rawMaxPacketSize();
        // The split is computed with the raw link's largest packet; the result is 0 without a
        // link.
        return max == 0 ? 0 : static_cast<size_t>(plix_PacketCountGet(containerSize, max));
    });
}

size_t plix_calculateSplitOffset(size_t containerSize, size_t packetNo)
{
    return guarded("plix_calculateSplitOffset", size_t{0}, [&]() -> size_t {
        const uint64_t max = rawMaxPacketSize();
        return max == 0 ? 0 : static_cast<size_t>(plix_SplitOffsetGet(packetNo, containerSize, max));
    });
}

size_t plix_calculateSplitSize(size_t containerSize, size_t packetNo)
{
    return guarded("plix_calculateSplitSize", size_t{0}, [&]() -> size_t {
        const uint64_t max = rawMaxPacketSize();
        return max == 0 ? 0 : static_cast<size_t>(plix_SplitSizeGet(packetNo, containerSize, max));
    });
}

uint16_t tavo_calculateCRC(const uint8_t* data, uint32_t len)
{
    // Over every byte given, also beyond the largest frame.
    return tavo_CrcCalculate(data, len);
}

uint16_t tavo_calculateRequestSize(int32_t type)
{
    // Unknown types give the empty-frame size here, while tavo_createRequest refuses them.
    return requestSize(type);
}

uint8_t tavo_createRequest(int32_t type, uint8_t* buf, uint32_t bufLen)
{
    return guarded("tavo_createRequest", uint8_t{0}, [&]() -> uint8_t {
        // The size is checked before the first byte is written.
        if (!knownRequestType(type) || buf == nullptr || bufLen < requestSize(type))
            return 0;
        tavo_request_t request{};
        if (!tavo_RequestInit(&request, buf, bufLen, ReadRequestCommand))
            return 0;
        // The same id is added once per read, for example 150 times for type 3; any add that fails
        // ends in 0.
        for (uint32_t i = 0; i < RequestReadCounts[static_cast<size_t>(type)]; ++i)
            if (!tavo_RequestIdAdd(&request, DeviceTypeObjectId))
                return 0;
        return tavo_RequestFinalize(&request) ? 1 : 0;
    });
}

} // extern "C"

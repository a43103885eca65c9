/*
 * Turns USB frames into calls on a ContainerTransferDevice. Each frame starts with a 4-byte header
 * holding the request code and three zero bytes, followed by a packet to send or a reply selector.
 * handleRequest logs each frame and snapshots the fault switches under the mutex, then serves
 * without it. A canned reply or protocol error can replace the answer, and an ack code or
 * truncation can alter it. UsbFlameMonitor wires an ObjectServer, the device and the adapter
 * together.
 */
#include "usb_frame_adapter.h"

#include "little_endian.h"

#include <stdexcept>

namespace Sim {

namespace {

constexpr uint8_t SendRequest = 0x10;
constexpr uint8_t ReplyGetRequest = 0x11;
constexpr size_t UsbHeaderSize = 4;
constexpr size_t UsbReplyGetSize = 13;

std::vector<uint8_t> protocolError(uint8_t code)
{
    return {0x80, 0x00, 0x00, code};
}

std::vector<uint8_t> okHeader()
{
    return {0x00, 0x00, 0x00, 0x00};
}

} // namespace

UsbFrameAdapter::UsbFrameAdapter(std::shared_ptr<ContainerTransferDevice> device)
    : m_device(std::move(device))
{
    // A send frame carries at most MaxPacketSize bytes after the header, so a device with larger
    // packets could not be served.
    if (!m_device || m_device->maxPacketSize() > MaxPacketSize)
        throw std::invalid_argument("UsbFrameAdapter: the device's packets must fit 59 bytes");
}

void UsbFrameAdapter::setFaults(UsbFrameFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

std::vector<std::vector<uint8_t>> UsbFrameAdapter::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<uint8_t> UsbFrameAdapter::handleRequest(const std::vector<uint8_t>& request)
{
    // Faults are copied under the lock and serve runs without it, so setFaults from another thread
    // affects only later requests.
    UsbFrameFaults faults;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        faults = m_faults;
    }
    // A canned reply wins over a protocol error, and either one skips serve, so the device never
    // sees the packet.
    if (faults.cannedReply)
        return *faults.cannedReply;
    if (faults.protocolError)
        return protocolError(*faults.protocolError);

    std::vector<uint8_t> reply = serve(request);
    // Overwrites byte 4, the acknowledgement code, only in the reply to a send request that has
    // the OK header and a code byte; error replies start with 0x80 and are left as they are.
    if (faults.ackCode && request.size() > 0 && request[0] == SendRequest && reply.size() > UsbHeaderSize &&
        reply[0] == 0x00)
        reply[UsbHeaderSize] = *faults.ackCode;
    // Applied last, after ackCode, so truncation can cut the code off as well; truncateTo = 3
    // leaves only part of the header.
    if (faults.truncateTo && reply.size() > *faults.truncateTo)
        reply.resize(*faults.truncateTo);
    return reply;
}

std::vector<uint8_t> UsbFrameAdapter::serve(const std::vector<uint8_t>& request)
{
    // A frame shorter than the header, or one with any of bytes 1 to 3 non-zero, counts as an
    // unknown request.
    if (request.size() < UsbHeaderSize || request[1] != 0 || request[2] != 0 || request[3] != 0)
        return protocolError(UnknownRequest);

    switch (request[0]) {
    case SendRequest: {
        const size_t packetSize = request.size() - UsbHeaderSize;
        if (packetSize == 0 || packetSize > MaxPacketSize)
            return protocolError(BadLength);
        const Acknowledgement ack =
            m_device->receivePacket(std::vector<uint8_t>(request.begin() + UsbHeaderSize, request.end()));
        std::vector<uint8_t> reply = okHeader();
        reply.push_back(ack.code);
        // Reply data follows the code only for the two with-reply acknowledgements; any other code
        // is sent alone.
        if (ack.code == Acknowledgement::AcceptedWithReply || ack.code == Acknowledgement::CompleteWithReply)
            reply.insert(reply.end(), ack.replyData.begin(), ack.replyData.end());
        return reply;
    }
    case ReplyGetRequest: {
        // 13 = 4 header bytes + the selector byte at offset 4 + 8 bytes from offset 5.
        if (request.size() != UsbReplyGetSize)
            return protocolError(BadLength);
        const std::vector<uint8_t> packet = m_device->replyPacket(request[UsbHeaderSize], readLittleEndian(request, 5, 8));
        std::vector<uint8_t> reply = okHeader();
        reply.insert(reply.end(), packet.begin(), packet.end());
        return reply;
    }
    default:
        return protocolError(UnknownRequest);
    }
}

UsbFlameMonitor::UsbFlameMonitor(DeviceProfile profile)
    : objects(std::make_shared<ObjectServer>(std::move(profile)))
    , device(std::make_shared<ContainerTransferDevice>(UsbFrameAdapter::MaxPacketSize))
    , adapter(std::make_shared<UsbFrameAdapter>(device))
{
    // Done in the body because objects and device exist only once the initializer list has run.
    objects->setInterface(Interface::Usb);
    objects->attachTo(*device);
}

} // namespace Sim

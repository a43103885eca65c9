/*
 * Talks to a flame monitor over USB bulk transfers through the library held by a ConnectionUSB.
 * init stores the connection and opens its device. Every send or reply fetch then goes through
 * exchange, which claims the interface, lets transfer write the request and read one reply frame,
 * and releases the interface again. When no handle is open or the claim fails, exchange reopens
 * the device and fails that exchange. Send and reply fetch build their requests with requestFrame
 * and read their results at fixed offsets of the reply frame.
 */
#include "protocol_usb.h"

#include "link/data_stream.h"

#include <QDebug>
#include <QString>
#include <algorithm>
#include <array>

namespace Vexa {

namespace {

constexpr uint8_t SendRequest = 0x10;
constexpr uint8_t ReplyGetRequest = 0x11;
constexpr size_t HeaderSize = 4;
constexpr uint8_t ProtocolErrorBit = 0x80;
constexpr size_t ErrorCodeAt = 3;
// The acknowledgement follows the header directly, so the reply data of a send starts at byte 5.
constexpr size_t AckCodeAt = 4;

// The header of a request followed by room for `bodySize` bytes. Sized up front and filled
// in place: appending the body to a four-byte vector makes GCC 12 at -O3 warn about a copy
// past its end that cannot happen.
std::vector<uint8_t> requestFrame(uint8_t command, size_t bodySize)
{
    // Zero-filled, so the three header bytes after the command stay 00 as both requests need.
    std::vector<uint8_t> frame(HeaderSize + bodySize, 0x00);
    frame[0] = command;
    return frame;
}

void logLine(const char* caller, const char* text)
{
    qDebug().noquote() << QString::fromLatin1(caller) + QString::fromLatin1(text);
}

} // namespace

// Matches on the device descriptor only; findOwnDevice adds the check that it is this connection's
// device.
bool ProtocolUSB::isFlameMonitor(const struct usb_device& device)
{
    return device.descriptor.idVendor == VendorId && device.descriptor.idProduct == ProductId;
}

ProtocolUSB::~ProtocolUSB()
{
    // A non-null handle implies a connection, since a handle is only opened after init has stored
    // one.
    if (m_handle != nullptr && m_connection->library()->close(m_handle) < 0)
        qDebug() << "~ProtocolUSB(): Failed to close USB-Device";
}

Result ProtocolUSB::init(std::shared_ptr<Connection> connection)
{
    // Closed while m_connection is still set, because closing goes through the connection's
    // library.
    closeHandle("ProtocolUSB::init()");
    // A refused connection leaves no earlier device behind to be opened again.
    m_connection.reset();
    auto usb = std::dynamic_pointer_cast<ConnectionUSB>(connection);
    // A USB connection without a library is refused too, as every later call dereferences it.
    if (!usb || !usb->library()) {
        qDebug() << "ProtocolUSB::init(): not a USB connection";
        return Result::failure();
    }
    m_connection = std::move(usb);
    return openDevice() ? Result::success() : Result::failure();
}

void ProtocolUSB::closeHandle(const char* caller)
{
    if (m_handle == nullptr)
        return;
    if (m_connection->library()->close(m_handle) < 0)
        logLine(caller, ": Failed to close USB-Device");
    // Cleared even when closing failed, so the handle is never closed twice.
    m_handle = nullptr;
}

struct usb_device* ProtocolUSB::findOwnDevice() const
{
    // Walks every device of every bus in the library's list and returns the first one that matches
    // both checks, or null.
    for (usb_bus* bus = m_connection->library()->getBusses(); bus != nullptr; bus = bus->next) {
        for (struct usb_device* device = bus->devices; device != nullptr; device = device->next) {
            if (isFlameMonitor(*device) && m_connection->isDevice(device))
                return device;
        }
    }
    return nullptr;
}

bool ProtocolUSB::openDevice()
{
    // A handle that is replaced would otherwise stay open for the life of the process.
    closeHandle("ProtocolUSB::openDevice()");
    UsbLibrary& usb = *m_connection->library();
    // Refreshes the bus and device lists so that a re-plugged device is found under its new entry.
    usb.findBusses();
    usb.findDevices();
    struct usb_device* device = findOwnDevice();
    if (device == nullptr) {
        qDebug() << "ProtocolUSB::openDevice(): the device of this connection is not on the bus";
        return false;
    }
    usb_dev_handle* handle = usb.open(device);
    if (handle == nullptr) {
        qDebug() << "ProtocolUSB::openDevice(): the device could not be opened";
        return false;
    }
    if (usb.setConfiguration(handle, Configuration) < 0) {
        qDebug() << "ProtocolUSB::openDevice(): the device refused configuration" << Configuration;
        // The handle just opened is closed here; m_handle was cleared by closeHandle above and
        // stays null.
        usb.close(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

bool ProtocolUSB::isConnected()
{
    if (m_handle == nullptr)
        return false;
    UsbLibrary& usb = *m_connection->library();
    // A failed claim means the device is not usable now, and there is nothing to release.
    if (usb.claimInterface(m_handle, Interface) < 0)
        return false;
    usb.releaseInterface(m_handle, Interface);
    return true;
}

std::optional<std::vector<uint8_t>> ProtocolUSB::exchange(const std::vector<uint8_t>& request, const char* caller)
{
    // plixSend and plixReplyGet can get here before any init; without a connection there is no
    // library to use.
    if (!m_connection) {
        logLine(caller, "(): not initialised");
        return std::nullopt;
    }
    UsbLibrary& usb = *m_connection->library();
    if (m_handle == nullptr || usb.claimInterface(m_handle, Interface) < 0) {
        // The device may have been reset or re-plugged: the next exchange uses a new handle.
        openDevice();
        return std::nullopt;
    }
    auto frame = transfer(request, caller);
    // Released whatever transfer returned, so a failed transfer does not leave the interface
    // claimed.
    usb.releaseInterface(m_handle, Interface);
    return frame;
}

std::optional<std::vector<uint8_t>> ProtocolUSB::transfer(const std::vector<uint8_t>& request, const char* caller)
{
    UsbLibrary& usb = *m_connection->library();
    // The same timeout from the base class bounds both the write and the read.
    const int timeoutMs = static_cast<int>(timeout().count());
    const int written = usb.bulkWrite(m_handle, EndpointOut, reinterpret_cast<const char*>(request.data()),
                                      static_cast<int>(request.size()), timeoutMs);
    // A negative result is an error of the library: nothing usable reached the device.
    if (written <= 0) {
        logLine(caller, "(): send failed.");
        return std::nullopt;
    }
    std::array<char, ReplyFrameSize> buffer{};
    const int read = usb.bulkRead(m_handle, EndpointIn, buffer.data(), ReplyFrameSize, timeoutMs);
    // A negative error result and any frame shorter than the header both fail here.
    if (read < static_cast<int>(HeaderSize)) {
        logLine(caller, "(): read reply failed.");
        return std::nullopt;
    }
    // Only the bytes actually read are kept; the rest of the 64-byte buffer is dropped.
    std::vector<uint8_t> frame(buffer.begin(), buffer.begin() + read);
    if ((frame[0] & ProtocolErrorBit) != 0) {
        qDebug().noquote() << QString::fromLatin1(caller) + QStringLiteral("() USB-Protocol error:")
                           << frame[ErrorCodeAt];
        return std::nullopt;
    }
    return frame;
}

uint32_t ProtocolUSB::plixSend(const std::vector<uint8_t>& packet)
{
    // A 59-byte packet makes a 63-byte request, within the 64-byte frame; an empty packet is
    // refused as well.
    if (packet.empty() || packet.size() > static_cast<size_t>(MaxPacketSize)) {
        qDebug() << "ProtocolUSB::plixSend(): a packet of" << packet.size() << "bytes does not fit a request";
        return 0;
    }
    std::vector<uint8_t> request = requestFrame(SendRequest, packet.size());
    std::copy(packet.begin(), packet.end(), request.begin() + HeaderSize);

    const auto frame = exchange(request, "ProtocolUSB::plixSend");
    // A frame that holds only the header has no acknowledgement byte and counts as status 0.
    if (!frame || frame->size() <= AckCodeAt)
        return 0;
    const uint32_t status = sendStatusFromAckCode((*frame)[AckCodeAt]);
    if ((status & SendHasReply) != 0)
        m_lastReply.assign(frame->begin() + AckCodeAt + 1, frame->end());
    return status;
}

Result ProtocolUSB::plixReplyGet(uint64_t packetNumber, plix_container_type_t type)
{
    // Nine body bytes: one for the container type, eight for the packet number.
    std::vector<uint8_t> request = requestFrame(ReplyGetRequest, 1 + sizeof(uint64_t));
    // Writes into the body only, leaving the header as requestFrame made it.
    DataStream fields(std::span<uint8_t>(request).subspan(HeaderSize));
    fields << static_cast<uint8_t>(type) << packetNumber;

    const auto frame = exchange(request, "ProtocolUSB::plixReplyGet");
    if (!frame)
        return Result::failure();
    // A frame of just the header stores an empty reply and still succeeds.
    m_lastReply.assign(frame->begin() + HeaderSize, frame->end());
    return Result::success();
}

} // namespace Vexa

#pragma once

#include "link/connection_usb.h"
#include "link/protocol_base.h"

#include <optional>

namespace Vexa {

// The transport of a flame monitor on USB: bulk transfers on interface 0, requests to
// endpoint 0x02 and replies from endpoint 0x82, one request and one reply of at most 64
// bytes per exchange. A request is a 4-byte header and either a container-transfer packet
// (send, header 10 00 00 00) or the container type and the packet number of a reply packet
// to fetch (reply-get, header 11 00 00 00). A reply frame carries a status byte (bit 7: the
// device reports a protocol error, its code in byte 3), two bytes not interpreted, the error
// code, then the acknowledgement code and reply data (send) or the reply packet (reply-get).
//
// The interface is claimed for one exchange only. A claim that fails opens the device anew
// and fails the exchange; the next exchange uses the new handle. Only this connection's own
// device is ever opened: a transport never moves on to another flame monitor on the bus.
class ProtocolUSB : public ProtocolBase {
public:
    // The maker's USB vendor id and the flame monitor's product id: a device qualifies when
    // its device descriptor carries both.
    static constexpr uint16_t VendorId = 0x1209;
    static constexpr uint16_t ProductId = 0x0001;

    static constexpr int Configuration = 1;
    static constexpr int Interface = 0;
    static constexpr int EndpointOut = 0x02;
    static constexpr int EndpointIn = 0x82;
    static constexpr int ReplyFrameSize = 64;
    static constexpr int32_t MaxPacketSize = 59;

    static bool isFlameMonitor(const struct usb_device& device);

    ProtocolUSB() = default;
    ~ProtocolUSB() override;
    ProtocolUSB(const ProtocolUSB&) = delete;
    ProtocolUSB& operator=(const ProtocolUSB&) = delete;

    // Takes a ConnectionUSB and opens its device; any other connection fails untouched.
    Result init(std::shared_ptr<Connection> connection) override;
    // Whether interface 0 can be claimed now (released again at once).
    bool isConnected() override;
    int32_t maxPacketSize() override { return MaxPacketSize; }
    uint32_t plixSend(const std::vector<uint8_t>& packet) override;
    Result plixReplyGet(uint64_t packetNumber, plix_container_type_t type) override;
    std::vector<uint8_t> lastReply() override { return m_lastReply; }

private:
    // Refreshes the enumeration and opens this connection's device with configuration 1,
    // closing the handle it replaces. False when the device is gone or refuses.
    bool openDevice();
    struct usb_device* findOwnDevice() const;
    void closeHandle(const char* caller);
    // One request out, one reply frame in, with the interface claimed around it. Nothing when
    // the claim, the transfer or the frame failed; each failure but the claim is logged.
    std::optional<std::vector<uint8_t>> exchange(const std::vector<uint8_t>& request, const char* caller);
    std::optional<std::vector<uint8_t>> transfer(const std::vector<uint8_t>& request, const char* caller);

    std::shared_ptr<ConnectionUSB> m_connection;
    usb_dev_handle* m_handle = nullptr;
    std::vector<uint8_t> m_lastReply;
};

} // namespace Vexa

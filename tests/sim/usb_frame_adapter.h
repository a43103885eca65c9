#pragma once

// The device side of the USB link: takes the request frames that reach the flame monitor's
// bulk-out endpoint, hands their container-transfer packets to the simulated device and
// builds the reply frame that the bulk-in endpoint delivers. It encodes and decodes the
// frames itself; nothing here calls the library's transport.
//
// Request frames: 10 00 00 00 then one container-transfer packet (send), or 11 00 00 00, the
// container type and the packet number as 8 bytes little-endian (reply-get, 13 bytes).
// Reply frames: status, two bytes 00, error code (byte 3), then for a send the
// acknowledgement code and its reply data, for a reply-get the reply packet.
//
// Behaviour that the link's tables leave open, as this simulated device shows it:
// - The status byte is 00 and the error code 00 for every frame it serves.
// - It answers a protocol error (status 80, the code in byte 3, nothing after it) to: a frame
//   shorter than its 4-byte header or with another first byte, or with bytes 1 to 3 not
//   zero, UnknownRequest (1); a send without packet or with a packet above 59 bytes, or a
//   reply-get that is not exactly 13 bytes, BadLength (2).
// - Reply packets of the device never exceed 59 bytes, so every frame fits 64 bytes.
//
// Fault switches (each stays on until cleared):
// | switch            | error class            | what the tool must do                           |
// |-------------------|------------------------|-------------------------------------------------|
// | protocolError     | device refuses (insert)| fail the exchange, log the code, keep lastReply |
// | cannedReply       | any reply bytes        | map exactly these bytes (status word, lastReply)|
// | truncateTo        | corruption (cut frame) | frames under 4 bytes fail as "read reply failed"|
// | ackCode           | corruption (bad code)  | codes above 3 give status 0                     |

#include "sim/container_transfer_device.h"
#include "sim/device_profile.h"
#include "sim/object_server.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

struct UsbFrameFaults {
    std::optional<uint8_t> protocolError{};             // every request: 80 00 00 code
    std::optional<std::vector<uint8_t>> cannedReply{};  // every request: exactly these bytes
    std::optional<size_t> truncateTo{};                 // reply frames cut to this length
    std::optional<uint8_t> ackCode{};                   // send replies carry this code
};

class UsbFrameAdapter {
public:
    static constexpr size_t MaxFrameSize = 64;
    static constexpr size_t MaxPacketSize = 59;

    enum ProtocolErrorCode : uint8_t { UnknownRequest = 1, BadLength = 2 };

    // The device must cut its packets to at most 59 bytes.
    explicit UsbFrameAdapter(std::shared_ptr<ContainerTransferDevice> device);

    // One request frame from the bulk-out endpoint; the reply frame for the bulk-in endpoint.
    std::vector<uint8_t> handleRequest(const std::vector<uint8_t>& request);

    void setFaults(UsbFrameFaults faults);
    void clearFaults() { setFaults({}); }

    // Every request frame received, in order.
    std::vector<std::vector<uint8_t>> requests() const;
    const std::shared_ptr<ContainerTransferDevice>& device() const { return m_device; }

private:
    std::vector<uint8_t> serve(const std::vector<uint8_t>& request);

    const std::shared_ptr<ContainerTransferDevice> m_device;
    mutable std::mutex m_mutex;
    UsbFrameFaults m_faults;
    std::vector<std::vector<uint8_t>> m_requests;
};

// One simulated flame monitor as it sits on USB: object server, container transfer with the
// link's 59-byte packets and the frame adapter in front of them.
struct UsbFlameMonitor {
    explicit UsbFlameMonitor(DeviceProfile profile = DeviceProfile::flameMonitor());

    std::shared_ptr<ObjectServer> objects;
    std::shared_ptr<ContainerTransferDevice> device;
    std::shared_ptr<UsbFrameAdapter> adapter;
};

} // namespace Sim

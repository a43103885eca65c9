#pragma once

// The device side of the Bluetooth LE link: takes the packets that the tool writes to the
// flame monitor's write characteristic, hands the container-transfer packets inside them to
// the simulated device and builds the packet it notifies back. It encodes and checks the
// packets itself (type, sequence number, length, payload, CRC-16/MODBUS over the rest, all
// little-endian); nothing here calls the library's codec.
//
// Behaviour that the link's tables leave open, as this simulated device shows it:
// - Every packet written is answered by exactly one packet with the written sequence number.
// - A data packet (type 0) is answered by the acknowledgement of its container-transfer
//   packet: code 0 as type 2 (no payload), 1 as type 1 with the reply data, 2 as type 4
//   (no payload), 3 as type 3 with the reply data. A reply-get (type 5: container type, packet
//   number as 8 bytes) is answered by type 6 with the reply packet.
// - It answers an exception (type 7, one code byte) to: a packet shorter than 6 bytes, whose
//   length field does not match its size or whose CRC is wrong, BadPacket (1), with sequence
//   number 0 when the packet is too short to carry one; any type other than 0 and 5,
//   UnknownType (2); a data packet with fewer than 3 payload bytes or a reply-get whose payload
//   is not 9 bytes, BadLength (3).
// - Reply packets of the device never exceed 494 bytes, so every answer fits 500 bytes. A
//   shorter reply packet than the 3 bytes that reply data must have (an error packet: kind
//   and code) is filled up with zero bytes to 3.
//
// Fault switches (each stays on until cleared):
// | switch       | error class              | what the tool must do                           |
// |--------------|--------------------------|-------------------------------------------------|
// | exception    | device refuses (insert)  | fail the exchange ("Exceptioncode"), keep reply |
// | cannedAnswer | any answer bytes         | map exactly these bytes (status, lastReply)     |
// | answerType   | insertion (wrong type)   | reply-get: "Wrong replyType"; send: status 0    |
// | corruptCrc   | corruption               | "Reply NotValid 1", status 0, keep lastReply    |
// | silent       | loss (answer lost)       | "ReadTimeout" after the time-out                |
// | answerLate   | delay (late answer)      | refuse it by its sequence number ("expected seq |
// |              |                          | no"), status 0, keep lastReply                  |

#include "sim/container_transfer_device.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

struct BlePacketFaults {
    std::optional<uint8_t> exception{};                 // every packet: exception with this code
    std::optional<std::vector<uint8_t>> cannedAnswer{}; // every packet: exactly these bytes
    std::optional<uint8_t> answerType{};                // answers carry this type (CRC made anew)
    bool corruptCrc = false;                            // answers carry a wrong CRC
    bool silent = false;                                // packets are served, answers dropped
    // Each answer goes out when the next packet arrives, in place of that packet's answer;
    // the first packet under the switch gets none.
    bool answerLate = false;
};

class BlePacketAdapter {
public:
    static constexpr size_t MaxPacketSize = 500;
    static constexpr size_t MaxContainerPacketSize = 494;

    enum Type : uint8_t {
        Data = 0,
        AcceptedWithReply = 1,
        Accepted = 2,
        CompleteWithReply = 3,
        Complete = 4,
        ReplyGet = 5,
        ReplyData = 6,
        Exception = 7,
    };
    enum ExceptionCode : uint8_t { BadPacket = 1, UnknownType = 2, BadLength = 3 };

    // The device must cut its packets to at most 494 bytes.
    explicit BlePacketAdapter(std::shared_ptr<ContainerTransferDevice> device);

    // One packet written by the tool; the packet to notify, if any.
    std::optional<std::vector<uint8_t>> handleWrite(const std::vector<uint8_t>& packet);

    void setFaults(BlePacketFaults faults);
    void clearFaults() { setFaults({}); }

    // Every packet written, in order.
    std::vector<std::vector<uint8_t>> packets() const;
    const std::shared_ptr<ContainerTransferDevice>& device() const { return m_device; }

    // The device's packet encoding, for tests that build packets of their own.
    static std::vector<uint8_t> encode(uint8_t type, uint8_t seqNo, const std::vector<uint8_t>& payload);
    static uint16_t crc(const uint8_t* bytes, size_t count);

private:
    std::vector<uint8_t> serve(const std::vector<uint8_t>& packet);

    const std::shared_ptr<ContainerTransferDevice> m_device;
    mutable std::mutex m_mutex;
    BlePacketFaults m_faults;
    std::vector<std::vector<uint8_t>> m_packets;
    std::optional<std::vector<uint8_t>> m_heldAnswer;
};

} // namespace Sim

#pragma once

// The device side of container transfer: what a flame monitor does with the start, transfer
// and reply-get packets that reach it over any link. The link adapters (the in-process
// transport here; USB frames, Bluetooth LE packets and Modbus RTU later) only move bytes and
// acknowledgement codes; everything the container-transfer protocol decides lives here.
//
// Plugging in a device layer: register a ContainerHandler per container type with
// setHandler (object access, secure session, firmware update). Each complete container of
// that type is handed to its handler, and the handler's ContainerReply becomes the reply that
// the tool fetches, or an error packet when the reply carries an error code.
//
// Behaviour that the protocol tables leave open, as this simulated device shows it:
// - Packets of a container must arrive in order 1, 2, 3, ... A start packet of a type begins
//   a new container of that type; it discards an unfinished one and the previous reply of
//   that type. Containers of different types are reassembled independently.
// - Every refusal is an acknowledgement with code 1 (accepted with reply data) whose data is
//   an error packet; the unfinished container of that type is discarded. The device refuses:
//   an empty packet or one of another kind with UnknownPacketIdentifier (1); a start packet
//   with a version other than 01 01 with VersionMismatch (2); a container type above 2, or
//   one without a handler, with UnsupportedContainerType (3); a packet too short for its
//   header or whose data does not fill exactly its part of the container with
//   ValidationFailed (4); a start packet not numbered 1, a transfer packet without a started
//   container or out of order with WrongPacketOrder (5); an announced size of 0 or above
//   10485760 bytes with UnsupportedContainerSize (7).
// - Packets before the last are acknowledged with code 0. The last packet hands the
//   container to the handler, then is acknowledged as set by setReplyDelivery: code 2 (the
//   tool fetches every reply packet), code 3 or code 1 with the reply's start packet as data.
//   A handler that says the container was lost on the line (a fault switch of that layer)
//   makes the last packet lost: no acknowledgement, no reply.
// - Replies are cut with the same maximum packet size as the tool's packets. An empty reply
//   is one start packet announcing size 0 with no data.
// - A reply stays available, and its packets can be fetched again, until the next start
//   packet of its type. A reply-get for a type without a reply, or for a packet number of 0 or
//   beyond the reply, is answered with the error packet WrongPacketOrder (5); for a type
//   above 2 with UnsupportedContainerType (3).
// - One mutex guards the whole device, so adapters may be driven from any thread. Handlers run
//   under it and must not call back into this object.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

// The device's answer to one received packet, as the link adapters put it on their wire.
struct Acknowledgement {
    enum Code : uint8_t { Accepted = 0, AcceptedWithReply = 1, Complete = 2, CompleteWithReply = 3 };
    uint8_t code = Accepted;
    std::vector<uint8_t> replyData; // a start or error packet, with codes 1 and 3 only
    // The packet was lost on the line: the tool's send fails, nothing comes back. Only the
    // in-process transport acts on it.
    bool lost = false;
};

// What a device layer answers to one complete container.
struct ContainerReply {
    std::vector<uint8_t> data;
    uint8_t errorCode = 0; // non-zero: answer with this error packet and keep no reply
    bool lost = false;     // the container was lost on the line: its last packet is lost

    static ContainerReply error(uint8_t code) { return ContainerReply{{}, code}; }
    static ContainerReply lostOnTheLine() { return ContainerReply{{}, 0, true}; }
};

using ContainerHandler = std::function<ContainerReply(uint8_t containerType, const std::vector<uint8_t>& container)>;

// How the last packet of a container is acknowledged.
enum class ReplyDelivery {
    OnRequest,       // code 2; the tool fetches the reply from packet 1
    WithCompleteAck, // code 3, carrying the reply's start packet
    WithAck,         // code 1, carrying the reply's start packet
};

// Misbehaviour on demand. A switch stays on until the faults are replaced or cleared.
struct ContainerTransferFaults {
    struct PacketError {
        uint64_t packetNumber;
        uint8_t code;
    };
    struct WrongType {
        uint64_t fromPacket;  // reply packets from this number on
        uint8_t containerType; // carry this type
    };
    struct Relabel {
        uint64_t packet;      // this reply packet (2 or more)
        uint64_t shownNumber; // carries this number: a duplicate, a gap or out of range
    };

    std::optional<PacketError> errorOnReceive{};  // incoming packet of this number is refused
    std::optional<PacketError> errorOnReplyGet{}; // reply-get of this number gets an error packet
    std::optional<uint64_t> earlyCompleteAt{};    // incoming packet of this number, not the last, acked complete
    std::optional<WrongType> wrongReplyType{};
    std::optional<uint64_t> announcedReplySize{}; // the reply's start packet announces this size
    std::optional<Relabel> relabelReplyPacket{};
    std::optional<uint64_t> shortReplyPacket{};   // this reply packet loses its last data byte
    // Every reply packet is filled up with zero bytes to the largest packet size, as a serial
    // link that always moves whole registers delivers it. Not a fault: a reader must take the
    // data lengths from the announced size and ignore the fill.
    bool padReplyPackets = false;
};

class ContainerTransferDevice {
public:
    // maxPacketSize: the link's largest container-transfer packet; at least 21 bytes, so that
    // every packet has room for data behind its header.
    explicit ContainerTransferDevice(uint64_t maxPacketSize);

    uint64_t maxPacketSize() const { return m_maxPacketSize; }

    void setHandler(uint8_t containerType, ContainerHandler handler);
    void setReplyDelivery(ReplyDelivery delivery);
    void setFaults(ContainerTransferFaults faults);
    void clearFaults() { setFaults({}); }

    // One container-transfer packet from the tool.
    Acknowledgement receivePacket(const std::vector<uint8_t>& packet);
    // Reply-get: packet `number` (1-based) of the reply of that type.
    std::vector<uint8_t> replyPacket(uint8_t containerType, uint64_t number);

    // The last complete container of a type, as handed to its handler.
    std::optional<std::vector<uint8_t>> lastContainer(uint8_t containerType) const;
    uint64_t containersReceived() const;
    // Reply-gets that reached the device, answered or refused.
    uint64_t replyRequests() const;

private:
    struct Incoming {
        uint64_t size;
        uint64_t nextNumber;
        std::vector<uint8_t> data;
    };

    Acknowledgement receiveStart(const std::vector<uint8_t>& packet);
    Acknowledgement receiveTransfer(const std::vector<uint8_t>& packet);
    Acknowledgement acknowledge(uint8_t containerType, uint64_t number);
    Acknowledgement refuse(std::optional<uint8_t> containerType, uint8_t code);
    bool faultRefuses(uint64_t number) const;
    std::vector<uint8_t> encodeReplyPacket(uint8_t containerType, uint64_t number) const;

    const uint64_t m_maxPacketSize;
    mutable std::mutex m_mutex;
    std::array<ContainerHandler, 3> m_handlers;
    std::array<std::optional<Incoming>, 3> m_incoming;
    std::array<std::optional<std::vector<uint8_t>>, 3> m_replies;
    std::array<std::optional<std::vector<uint8_t>>, 3> m_lastContainers;
    uint64_t m_containersReceived = 0;
    uint64_t m_replyRequests = 0;
    ReplyDelivery m_delivery = ReplyDelivery::OnRequest;
    ContainerTransferFaults m_faults;
};

} // namespace Sim

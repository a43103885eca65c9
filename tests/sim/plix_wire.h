#pragma once

// The device side's own reading of the container-transfer packet tables. The simulator
// encodes and decodes every packet here, independently of the library's codec, so that a
// misreading on one side shows up as a failing test instead of cancelling out.

#include <cstdint>
#include <optional>
#include <vector>

namespace Sim::PlixWire {

constexpr uint8_t KindStart = 0;
constexpr uint8_t KindTransfer = 1;
constexpr uint8_t KindError = 2;

constexpr uint16_t Version = 0x0101;
constexpr uint8_t ContainerTypeCount = 3; // object access, secure session, firmware update
constexpr uint64_t MaxContainerSize = 10485760;

// Error codes of an error packet.
enum ErrorCode : uint8_t {
    NoError = 0,
    UnknownPacketIdentifier = 1,
    VersionMismatch = 2,
    UnsupportedContainerType = 3,
    ValidationFailed = 4,
    WrongPacketOrder = 5,
    ReceiverBusy = 6,
    UnsupportedContainerSize = 7,
    ReceiverError = 8,
};

// Width of the packet-number field: 1, 2 or 4 bytes by container size, 8 for size 0 and
// for sizes of 2^32 and above.
unsigned numberWidth(uint64_t containerSize);

// How a container of `size` bytes is cut for packets of at most `maxPacket` bytes: the
// start packet carries the first bytes, every transfer packet as many as fit, the last the
// rest. Precondition: maxPacket leaves room for data behind the largest header.
struct Split {
    uint64_t size;
    uint64_t maxPacket;

    uint64_t startCapacity() const;    // data bytes in the start packet
    uint64_t transferCapacity() const; // data bytes in a full transfer packet
    uint64_t packetCount() const;      // at least 1
    uint64_t offset(uint64_t number) const;
    uint64_t length(uint64_t number) const;
};

std::vector<uint8_t> startPacket(uint8_t containerType, uint64_t announcedSize, const uint8_t* data, uint64_t length);
std::vector<uint8_t> transferPacket(uint8_t containerType, uint64_t containerSize, uint64_t number,
                                    const uint8_t* data, uint64_t length);
std::vector<uint8_t> errorPacket(uint8_t code);

// A received packet taken apart; nothing when it is too short for its own header.
struct StartFields {
    uint16_t version;
    uint64_t size;
    uint8_t containerType;
    uint64_t number;
    std::vector<uint8_t> data;
};
struct TransferFields {
    uint8_t containerType;
    uint64_t number;
    std::vector<uint8_t> data;
};
std::optional<StartFields> parseStart(const std::vector<uint8_t>& packet);
// The width of the number field follows from the size announced by the container's start.
std::optional<TransferFields> parseTransfer(const std::vector<uint8_t>& packet, uint64_t containerSize);

} // namespace Sim::PlixWire

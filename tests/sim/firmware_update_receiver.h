#pragma once

// The device side of the firmware update: the handler of container type 2. The tool first
// announces an image with a 42-byte header container, the device answers with a header
// reply; once the header is accepted the next container of type 2 is the image itself, which
// the device checks against the announced length and SHA-256 digest and answers with an
// update reply. Replies are 4 bytes: marker (1 header reply, 2 update reply), status, and
// the CRC-16/MODBUS of those two bytes, little-endian. Everything is encoded and checked here
// from the protocol tables, with Botan's SHA-256, never with the library's update client.
//
// Plugging in:
//   auto receiver = std::make_shared<Sim::FirmwareUpdateReceiver>();
//   receiver->attachTo(*device); // container type 2; the device keeps it alive
//
// Behaviour that the protocol tables leave open, as this simulated device shows it:
// - Header statuses: 1 accepted, send the image; 2 (HeaderMalformed) a container that is not
//   42 bytes, a wrong CRC, or fixed fields other than 00 01 / 01 / 01; 3 (ImageSizeRefused)
//   an announced length of 0 or above the largest image the device takes (constructor). The
//   statuses 4 to 7 come only from a fault switch.
// - Update statuses: 1 accepted, the image is kept (acceptedImages); 2 (LengthMismatch) the
//   image's length differs from the announced one; 3 (DigestMismatch) its SHA-256 differs;
//   4 (WriteFailed) only from a fault switch.
// - After an accepted header the very next container of type 2 is taken as the image,
//   whatever its size. After an update reply, refused or not, the device waits for a new
//   header. A refused header leaves it waiting for a header.
// - Faults change what goes on the wire only: the device's own state follows the real
//   outcome (a header that was in fact fine still opens the data phase).

#include "sim/container_transfer_device.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

// Misbehaviour on demand. A switch stays on until the faults are replaced or cleared.
struct FirmwareUpdateFaults {
    std::optional<uint8_t> headerStatus{};  // header replies carry this status
    std::optional<uint8_t> updateStatus{};  // update replies carry this status
    std::optional<uint8_t> replyMarker{};   // every reply carries this marker
    bool badReplyCrc = false;               // every reply's CRC is off by one
    std::optional<size_t> replySize{};      // every reply is cut or zero-padded to this size
};

class FirmwareUpdateReceiver : public std::enable_shared_from_this<FirmwareUpdateReceiver> {
public:
    static constexpr size_t HeaderSize = 42;
    static constexpr uint64_t DefaultMaxImageSize = 1048575;

    enum HeaderStatus : uint8_t { HeaderAccepted = 1, HeaderMalformed = 2, ImageSizeRefused = 3 };
    enum UpdateStatus : uint8_t { UpdateAccepted = 1, LengthMismatch = 2, DigestMismatch = 3, WriteFailed = 4 };

    explicit FirmwareUpdateReceiver(uint64_t maxImageSize = DefaultMaxImageSize);

    void attachTo(ContainerTransferDevice& device);
    // One complete container of type 2, as the device hands it over.
    ContainerReply handleContainer(const std::vector<uint8_t>& container);

    void setFaults(FirmwareUpdateFaults faults);
    void clearFaults() { setFaults({}); }

    // Images that passed the length and digest checks, in order.
    std::vector<std::vector<uint8_t>> acceptedImages() const;
    // Header containers received, accepted or not.
    std::vector<std::vector<uint8_t>> headers() const;
    bool awaitingImage() const;

    // The 4-byte reply layout, for tests that build replies of their own.
    static std::vector<uint8_t> encodeReply(uint8_t marker, uint8_t status);

private:
    struct Announcement {
        uint32_t length;
        std::vector<uint8_t> digest;
    };

    uint8_t checkHeader(const std::vector<uint8_t>& container);
    uint8_t checkImage(const std::vector<uint8_t>& image);
    std::vector<uint8_t> reply(uint8_t marker, uint8_t status, const std::optional<uint8_t>& forcedStatus) const;

    const uint64_t m_maxImageSize;
    mutable std::mutex m_mutex;
    FirmwareUpdateFaults m_faults;
    std::optional<Announcement> m_announced;
    std::vector<std::vector<uint8_t>> m_accepted;
    std::vector<std::vector<uint8_t>> m_headers;
};

} // namespace Sim

/*
 * Receives a firmware update as two successive containers of type 2: a header that announces the
 * image length and its SHA-256 digest, then the image itself, which is checked against that
 * announcement. Each container gets a four-byte reply: marker, status, and a CRC from crc16_modbus
 * stored low byte first. The configured faults can alter that reply. The mutex guards the
 * announcement, the recorded headers, the accepted images and the faults, so tests can read them
 * while the device's handler runs.
 */
#include "firmware_update_receiver.h"

#include "link/crc16.h"
#include "little_endian.h"

#include <botan/hash.h>

namespace Sim {

namespace {

constexpr uint8_t kContainerType = 2;
constexpr uint8_t kHeaderReplyMarker = 1;
constexpr uint8_t kUpdateReplyMarker = 2;

std::vector<uint8_t> sha256(const std::vector<uint8_t>& bytes)
{
    const auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    const auto digest = hash->process(bytes.data(), bytes.size());
    return std::vector<uint8_t>(digest.begin(), digest.end());
}

} // namespace

FirmwareUpdateReceiver::FirmwareUpdateReceiver(uint64_t maxImageSize)
    : m_maxImageSize(maxImageSize)
{
}

void FirmwareUpdateReceiver::attachTo(ContainerTransferDevice& device)
{
    // The handler holds the receiver shared, so the receiver lives as long as the device keeps the
    // handler; shared_from_this needs an owning shared_ptr already.
    device.setHandler(kContainerType, [self = shared_from_this()](uint8_t, const std::vector<uint8_t>& container) {
        return self->handleContainer(container);
    });
}

void FirmwareUpdateReceiver::setFaults(FirmwareUpdateFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

std::vector<std::vector<uint8_t>> FirmwareUpdateReceiver::acceptedImages() const
{
    std::lock_guard lock(m_mutex);
    return m_accepted;
}

std::vector<std::vector<uint8_t>> FirmwareUpdateReceiver::headers() const
{
    std::lock_guard lock(m_mutex);
    return m_headers;
}

bool FirmwareUpdateReceiver::awaitingImage() const
{
    std::lock_guard lock(m_mutex);
    return m_announced.has_value();
}

std::vector<uint8_t> FirmwareUpdateReceiver::encodeReply(uint8_t marker, uint8_t status)
{
    std::vector<uint8_t> reply{marker, status};
    const uint16_t crc = crc16_modbus(reply.data(), reply.size());
    reply.push_back(static_cast<uint8_t>(crc & 0xFF));
    reply.push_back(static_cast<uint8_t>(crc >> 8));
    return reply;
}

ContainerReply FirmwareUpdateReceiver::handleContainer(const std::vector<uint8_t>& container)
{
    std::lock_guard lock(m_mutex);
    // An accepted header switches the next container to image handling. The announcement is
    // dropped after one image whatever its status, so a failed image needs a new header.
    if (m_announced) {
        const uint8_t status = checkImage(container);
        m_announced.reset();
        if (status == UpdateAccepted)
            m_accepted.push_back(container);
        return ContainerReply{reply(kUpdateReplyMarker, status, m_faults.updateStatus), 0};
    }
    // Every header-phase container is recorded, including refused ones.
    m_headers.push_back(container);
    const uint8_t status = checkHeader(container);
    return ContainerReply{reply(kHeaderReplyMarker, status, m_faults.headerStatus), 0};
}

uint8_t FirmwareUpdateReceiver::checkHeader(const std::vector<uint8_t>& header)
{
    if (header.size() != HeaderSize)
        return HeaderMalformed;
    // Bytes 40 and 41 hold the CRC over the first 40 bytes, low byte first.
    const uint16_t crc = static_cast<uint16_t>(header[40] | header[41] << 8);
    if (crc != crc16_modbus(header.data(), 40))
        return HeaderMalformed;
    if (header[0] != 0x00 || header[1] != 0x01 || header[2] != 1 || header[7] != 1)
        return HeaderMalformed;
    const uint32_t length = static_cast<uint32_t>(readLittleEndian(header, 3, 4));
    // A zero length, or one above maxImageSize, is refused without an announcement: with
    // maxImageSize 1000, a length of 1001 gives ImageSizeRefused.
    if (length == 0 || length > m_maxImageSize)
        return ImageSizeRefused;
    // Bytes 8 through 39 are kept as the expected 32-byte digest.
    m_announced = Announcement{length, std::vector<uint8_t>(header.begin() + 8, header.begin() + 40)};
    return HeaderAccepted;
}

uint8_t FirmwareUpdateReceiver::checkImage(const std::vector<uint8_t>& image)
{
    // The length is checked first, so an image of the wrong size is never hashed.
    if (image.size() != m_announced->length)
        return LengthMismatch;
    if (sha256(image) != m_announced->digest)
        return DigestMismatch;
    return UpdateAccepted;
}

std::vector<uint8_t> FirmwareUpdateReceiver::reply(uint8_t marker, uint8_t status, const std::optional<uint8_t>& forcedStatus) const
{
    // Faults replace the marker or status before the CRC is computed, so a forced value still
    // carries a matching CRC. badReplyCrc then bumps the CRC's low byte, and replySize truncates
    // the reply or pads it with zeros.
    std::vector<uint8_t> bytes = encodeReply(m_faults.replyMarker.value_or(marker), forcedStatus.value_or(status));
    if (m_faults.badReplyCrc)
        bytes[2] = static_cast<uint8_t>(bytes[2] + 1);
    if (m_faults.replySize)
        bytes.resize(*m_faults.replySize, 0);
    return bytes;
}

} // namespace Sim

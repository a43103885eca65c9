// The simulated device's firmware-update receiver, driven with containers built here from
// the protocol tables (Botan's SHA-256 and the CRC-16/MODBUS), never with the library's
// update client.

#include "sim/firmware_update_receiver.h"
#include "sim/little_endian.h"

#include "link/crc16.h"

#include <botan/hash.h>
#include <gtest/gtest.h>

using Sim::FirmwareUpdateReceiver;
using Bytes = std::vector<uint8_t>;

namespace {

// Computes the digest that a header announces with Botan, apart from the receiver's own SHA-256.
// create_or_throw throws if the hash is not available.
Bytes sha256(const Bytes& bytes)
{
    const auto digest = Botan::HashFunction::create_or_throw("SHA-256")->process(bytes.data(), bytes.size());
    return Bytes(digest.begin(), digest.end());
}

// Appends the CRC-16/MODBUS of every byte so far, low byte first, as the last two bytes of a
// header or reply.
void appendCrc(Bytes& bytes)
{
    Sim::appendLittleEndian(bytes, crc16_modbus(bytes.data(), bytes.size()), 2);
}

// A header for `length` bytes with the given digest; the CRC is computed over what is there.
Bytes header(uint32_t length, const Bytes& digest)
{
    // Eight bytes come before the digest. With a 32-byte SHA-256 digest and the 2-byte CRC this
    // gives 8 + 32 + 2 = 42 bytes, the receiver's HeaderSize. Byte 0 stays zero, bytes 1, 2 and 7
    // are 01, and the length sits little-endian in bytes 3 to 6.
    Bytes bytes(8 + digest.size());
    bytes[1] = 0x01;
    bytes[2] = 0x01;
    Sim::storeLittleEndian(bytes, 3, length, 4);
    bytes[7] = 0x01;
    std::copy(digest.begin(), digest.end(), bytes.begin() + 8);
    appendCrc(bytes);
    return bytes;
}

// The reply the receiver should send: marker, status, then the CRC over those two bytes.
Bytes reply(uint8_t marker, uint8_t status)
{
    Bytes bytes{marker, status};
    appendCrc(bytes);
    return bytes;
}

// Seven bytes, so header(7, sha256(Image)) announces exactly this image.
const Bytes Image{10, 20, 30, 40, 50, 60, 70};

TEST(FirmwareUpdateReceiverTest, AcceptsAnAnnouncedImage)
{
    FirmwareUpdateReceiver receiver;
    const auto headerReply = receiver.handleContainer(header(7, sha256(Image)));
    EXPECT_EQ(headerReply.errorCode, 0);
    EXPECT_EQ(headerReply.data, reply(1, 1));
    EXPECT_TRUE(receiver.awaitingImage());
    EXPECT_EQ(receiver.handleContainer(Image).data, reply(2, 1));
    EXPECT_FALSE(receiver.awaitingImage());
    EXPECT_EQ(receiver.acceptedImages(), std::vector<Bytes>{Image});
}

TEST(FirmwareUpdateReceiverTest, RefusedHeaders)
{
    const Bytes good = header(7, sha256(Image));
    Bytes badCrc = good;
    // Byte 41 is the CRC's high byte. The size stays 42 and the CRC no longer matches.
    badCrc[41] ^= 1;
    Bytes badTag = good;
    badTag[1] = 0x02;
    // Cutting to 40 bytes drops the old CRC, so the recomputed one is right and only the changed
    // fixed byte can cause the refusal.
    badTag.resize(40);
    appendCrc(badTag);
    Bytes badSecondOne = good;
    badSecondOne[7] = 0x02;
    badSecondOne.resize(40);
    appendCrc(badSecondOne);

    struct Case {
        const char* what;
        Bytes container;
        uint8_t status;
    };
    const std::vector<Case> cases{
        {"41 bytes", Bytes(good.begin(), good.end() - 1), FirmwareUpdateReceiver::HeaderMalformed},
        {"wrong CRC", badCrc, FirmwareUpdateReceiver::HeaderMalformed},
        {"wrong tag", badTag, FirmwareUpdateReceiver::HeaderMalformed},
        {"wrong fixed byte at 7", badSecondOne, FirmwareUpdateReceiver::HeaderMalformed},
        {"length 0", header(0, sha256({})), FirmwareUpdateReceiver::ImageSizeRefused},
        {"length above the limit", header(8, sha256(Image)), FirmwareUpdateReceiver::ImageSizeRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A largest image of 7 bytes makes header(8, ...) too large, while the good 7-byte header
        // stays acceptable.
        FirmwareUpdateReceiver receiver(7);
        EXPECT_EQ(receiver.handleContainer(c.container).data, reply(1, c.status));
        EXPECT_FALSE(receiver.awaitingImage());
        // Still waiting for a header: a good one is accepted next.
        EXPECT_EQ(receiver.handleContainer(good).data, reply(1, 1));
    }
}

TEST(FirmwareUpdateReceiverTest, ImageMustMatchLengthAndDigest)
{
    Bytes otherBytes = Image;
    // Flipping one bit keeps the length at 7, so only the digest check can fail.
    otherBytes[3] ^= 0x80;
    struct Case {
        const char* what;
        Bytes image;
        uint8_t status;
    };
    const std::vector<Case> cases{
        {"one byte short", Bytes(Image.begin(), Image.end() - 1), FirmwareUpdateReceiver::LengthMismatch},
        {"one byte more", [] { Bytes b = Image; b.push_back(0); return b; }(), FirmwareUpdateReceiver::LengthMismatch},
        {"other bytes", otherBytes, FirmwareUpdateReceiver::DigestMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default limit lets the 7-byte announcement through, so every case reaches the image
        // check.
        FirmwareUpdateReceiver receiver;
        ASSERT_EQ(receiver.handleContainer(header(7, sha256(Image))).data, reply(1, 1));
        EXPECT_EQ(receiver.handleContainer(c.image).data, reply(2, c.status));
        EXPECT_TRUE(receiver.acceptedImages().empty());
        // Back to waiting for a header: the image itself is now taken as one, and refused.
        EXPECT_EQ(receiver.handleContainer(Image).data, reply(1, FirmwareUpdateReceiver::HeaderMalformed));
    }
}

TEST(FirmwareUpdateReceiverTest, FaultSwitchesChangeOnlyTheWire)
{
    FirmwareUpdateReceiver receiver;
    // The header is really valid, but its reply must carry status 5 with a damaged CRC and be
    // padded to 6 bytes.
    receiver.setFaults({.headerStatus = 5, .badReplyCrc = true, .replySize = 6});
    Bytes expected = reply(1, 5);
    // The CRC is little-endian, so byte 2 is its low byte; the cast wraps 255 to 0. Resizing to 6
    // appends two zero bytes.
    expected[2] = static_cast<uint8_t>(expected[2] + 1);
    expected.resize(6, 0);
    EXPECT_EQ(receiver.handleContainer(header(7, sha256(Image))).data, expected);
    // The header was in fact fine: the image is taken.
    receiver.setFaults({.replyMarker = 9});
    EXPECT_EQ(receiver.handleContainer(Image).data, reply(9, 1));
    EXPECT_EQ(receiver.acceptedImages().size(), 1u);
}

} // namespace

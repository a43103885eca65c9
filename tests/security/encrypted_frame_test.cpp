/*
 * Checks the encrypted frame layer in both directions against a device-side peer that holds the
 * same session keys. seal turns an inner payload and the next send number into a frame, and the
 * device must be able to open it. open checks a device frame's CRC, length, MAC and number before
 * it returns the payload. The fixture's txSequence and rxSequence are the counters that both calls
 * read and advance, so each test can see whether a number was used or committed. Several tests
 * change a byte and then recompute the CRC with setCrc, so that the frame passes the CRC and fails
 * at a later check.
 */
#include "extern/secure_client/zek_frame.h"
#include "extern/secure_client/zek_payload.h"
#include "link/crc16.h"
#include "security/encrypted_frame.h"
#include "support/device_session_peer.h"

#include <gtest/gtest.h>

using Vexa::EncryptedFrame::OpenError;
using Vexa::EncryptedFrame::SealError;

namespace {

// A library session and the device side sharing AES-256 keys, as after a handshake.
class EncryptedFrames : public ::testing::Test {
protected:
    // Switches the library to AES-256 before any key is derived, then each side derives its keys
    // from the other's public data: the library from the device's point, the device from the
    // library's connection certificate data.
    void SetUp() override
    {
        crypto.switchToAES256();
        crypto.deriveSessionKeys(device.pointX(), device.pointY());
        device.deriveKeys(crypto.getConnectionCertData(), 32);
    }

    // Opens through the fixture's counter, so each accepted frame leaves its number in rxSequence
    // and later frames are checked against it.
    Vexa::EncryptedFrame::Opened receive(const std::vector<uint8_t>& frame)
    {
        return Vexa::EncryptedFrame::open(crypto, rxSequence, frame);
    }

    Vexa::Crypto crypto;
    TestSupport::DeviceSessionPeer device;
    // The next number that seal will use; it starts at 1 and each successful seal advances it, so
    // three seals leave it at 4.
    uint32_t txSequence = 1;
    // The highest number accepted so far; it is 0 before the first frame, so a device frame
    // numbered 1 is the first that can pass.
    uint32_t rxSequence = 0;
};

// Assumes this frame layout: 5 header bytes, payloadLength payload bytes, then the CRC-16/Modbus
// of all of them, stored low byte first. For payloadLength 39 the CRC covers bytes 0 to 43 and is
// written to bytes 44 and 45.
void setCrc(std::vector<uint8_t>& frame, std::size_t payloadLength)
{
    const uint16_t crc = crc16_modbus(frame.data(), 5 + payloadLength);
    frame[5 + payloadLength] = static_cast<uint8_t>(crc);
    frame[6 + payloadLength] = static_cast<uint8_t>(crc >> 8);
}

} // namespace

TEST_F(EncryptedFrames, SealedFramesOpenOnTheDeviceWithRisingNumbers)
{
    // Each round seals with the current txSequence, so the device must read back 1, 2 and 3 in
    // that order.
    for (uint32_t expected = 1; expected <= 3; ++expected) {
        const std::vector<uint8_t> inner{ZEK_PAYLOAD_CONTAINER, static_cast<uint8_t>(expected), 0xAB};
        const auto sealed = Vexa::EncryptedFrame::seal(crypto, txSequence, inner);
        ASSERT_TRUE(sealed.ok());
        // A 3-byte inner payload fixes the sealed frame at 63 bytes: 7 framing bytes plus 56
        // payload bytes.
        EXPECT_EQ(sealed.frame.size(), 7u + 40u + 16u);
        const auto opened = device.openLibraryFrame(sealed.frame);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->sequence, expected);
        EXPECT_EQ(opened->innerPayload, inner);
    }
    EXPECT_EQ(txSequence, 4u);
}

TEST_F(EncryptedFrames, DeviceFramesOpenAndMoveTheWindow)
{
    const std::vector<uint8_t> inner{ZEK_PAYLOAD_AUTH_RESULT, 1};
    // Number 5 skips 1 to 4; open accepts it because it is above rxSequence and moves the window
    // straight to 5.
    const auto opened = receive(device.encryptedFrame(5, inner));
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.payload, inner);
    EXPECT_EQ(rxSequence, 5u);
}

TEST_F(EncryptedFrames, ReplayedNumberIsRefused)
{
    const auto frame = device.encryptedFrame(1, {ZEK_PAYLOAD_FACTOR_REQUEST});
    ASSERT_TRUE(receive(frame).ok());
    // The same frame sent a second time carries a number that is no longer above rxSequence, so it
    // is refused and the counter stays at 1.
    const auto replay = receive(frame);
    EXPECT_EQ(replay.error, OpenError::SequenceNumber);
    EXPECT_EQ(rxSequence, 1u);
}

// One forged frame with a high number and a bad MAC must not lock out the genuine frames
// that follow: the number is committed only after the MAC has been checked.
TEST_F(EncryptedFrames, ForgedHighNumberDoesNotMoveTheWindow)
{
    ASSERT_TRUE(receive(device.encryptedFrame(1, {ZEK_PAYLOAD_FACTOR_REQUEST})).ok());

    auto forged = device.encryptedFrame(0xFFFFFF00u, {ZEK_PAYLOAD_AUTH_RESULT, 1});
    forged[5] ^= 0xFF; // break the MAC, keep the CRC right
    // setCrc gets the payload length, the frame size minus its 7 framing bytes, so the CRC check
    // passes and the MAC check is the one that refuses the frame.
    setCrc(forged, forged.size() - 7);
    EXPECT_EQ(receive(forged).error, OpenError::MacInvalid);
    EXPECT_EQ(rxSequence, 1u);

    const auto genuine = receive(device.encryptedFrame(2, {ZEK_PAYLOAD_AUTH_RESULT, 1}));
    ASSERT_TRUE(genuine.ok());
    EXPECT_EQ(rxSequence, 2u);
}

TEST_F(EncryptedFrames, TamperedCiphertextFailsTheMac)
{
    auto frame = device.encryptedFrame(1, {ZEK_PAYLOAD_CONTAINER, 1, 2, 3});
    // Byte 45 lies in this frame's ciphertext; the CRC is recomputed so that only the MAC can
    // catch the change, and the refused frame leaves rxSequence at 0.
    frame[45] ^= 0x01;
    setCrc(frame, frame.size() - 7);
    EXPECT_EQ(receive(frame).error, OpenError::MacInvalid);
    EXPECT_EQ(rxSequence, 0u);
}

TEST_F(EncryptedFrames, DeviceErrorFrameReportsIdAndCode)
{
    // An error message with a one-byte payload: header bytes laid out as in the encrypted frames,
    // payload length 1, the payload byte 7, and two CRC bytes that setCrc fills in. open refuses
    // it as an unexpected message but still reports the id and the device's code 7.
    std::vector<uint8_t> frame{ZEK_MESSAGE_ERROR, 0x03, 0x01, 0x01, 0x00, 0x07, 0, 0};
    setCrc(frame, 1);
    const auto opened = receive(frame);
    EXPECT_EQ(opened.error, OpenError::UnexpectedMessageId);
    EXPECT_EQ(opened.messageId, 1);
    EXPECT_EQ(opened.deviceError, 7);
}

TEST_F(EncryptedFrames, BrokenFramesAreRefusedAtTheirStep)
{
    auto badCrc = device.encryptedFrame(1, {3});
    // Flipping a bit in the CRC's high byte, with nothing else changed, makes the frame fail as an
    // invalid reply.
    badCrc.back() ^= 0x01;
    EXPECT_EQ(receive(badCrc).error, OpenError::ReplyInvalid);

    auto shortFrame = device.encryptedFrame(1, {3});
    // A frame cut short by one byte is refused with the same error as a bad CRC.
    shortFrame.pop_back();
    EXPECT_EQ(receive(shortFrame).error, OpenError::ReplyInvalid);

    // Payload length 39 with the reply's trailing bytes behind the CRC: every getter finds its
    // bytes, but there is no room for a ciphertext.
    std::vector<uint8_t> length39(60, 0xEE);
    length39[0] = ZEK_MESSAGE_ENCRYPTED;
    length39[1] = 0x03;
    length39[2] = 0x01;
    length39[3] = 39;
    length39[4] = 0;
    setCrc(length39, 39);
    // The refusal for a payload too small to hold a ciphertext leaves rxSequence at 0.
    EXPECT_EQ(receive(length39).error, OpenError::EncryptedPayloadSize);
    EXPECT_EQ(rxSequence, 0u);
}

TEST_F(EncryptedFrames, PayloadSizeLimitUsesNoSequenceNumber)
{
    // The largest inner payload allowed must still fit the frame buffer once sealed, and must come
    // back unchanged.
    const std::vector<uint8_t> largest(Vexa::EncryptedFrame::MaxInnerPayloadSize, 0x33);
    const auto sealed = Vexa::EncryptedFrame::seal(crypto, txSequence, largest);
    ASSERT_TRUE(sealed.ok());
    EXPECT_LE(sealed.frame.size(), std::size_t{ZEK_FRAME_BUFFER_SIZE});
    const auto opened = device.openLibraryFrame(sealed.frame);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->innerPayload, largest);

    const std::vector<uint8_t> tooLarge(Vexa::EncryptedFrame::MaxInnerPayloadSize + 1, 0x33);
    // One byte more is refused without using up a number: only the first seal advanced txSequence,
    // from 1 to 2.
    EXPECT_EQ(Vexa::EncryptedFrame::seal(crypto, txSequence, tooLarge).error, SealError::PayloadSize);
    EXPECT_EQ(txSequence, 2u);
}

TEST_F(EncryptedFrames, SendCounterEndsAfterItsLastNumber)
{
    // Starts at the last 32-bit value. Sealing uses it, the increment wraps the counter to 0, and
    // a counter of 0 makes the next seal fail with SequenceNumber instead of reusing a number.
    txSequence = 0xFFFFFFFFu;
    const auto last = Vexa::EncryptedFrame::seal(crypto, txSequence, std::vector<uint8_t>{19});
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(device.openLibraryFrame(last.frame)->sequence, 0xFFFFFFFFu);
    EXPECT_EQ(txSequence, 0u);
    EXPECT_EQ(Vexa::EncryptedFrame::seal(crypto, txSequence, std::vector<uint8_t>{19}).error, SealError::SequenceNumber);
}

// Every inner payload travels through a sealed frame and back out of the device unchanged,
// and every device payload arrives at its parser.
TEST_F(EncryptedFrames, EveryLibraryPayloadSurvivesTheTrip)
{
    std::vector<std::vector<uint8_t>> payloads;
    std::vector<uint8_t> buffer(ZEK_MAX_PAYLOAD_SIZE);
    uint16_t written = 0;
    // Asserts that the builder succeeded, then copies the first `written` bytes. Every builder
    // writes into the same buffer, so each payload must be copied before the next builder runs.
    const auto take = [&](bool built) {
        ASSERT_TRUE(built);
        payloads.emplace_back(buffer.begin(), buffer.begin() + written);
    };
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    const std::vector<uint8_t> digest(32, 0x5D), r(32, 0x01), s(32, 0x02), name(82, 'n'), password(258, 'p');
    const std::vector<uint8_t> certificate1(300, 0xC1), certificate2(200, 0xC2);
    take(zek_ServerAuthResponseCreate(buffer.data(), size, &written));
    take(zek_SystemAccountCreate(buffer.data(), size, &written, 5));
    take(zek_UserNameCreate(buffer.data(), size, &written, "technician", 10));
    take(zek_PasswordCreate(buffer.data(), size, &written, digest.data()));
    take(zek_TotpInitCreate(buffer.data(), size, &written));
    take(zek_TotpResponseCreate(buffer.data(), size, &written, 123456));
    take(zek_CertificateInitCreate(buffer.data(), size, &written, certificate1.data(), 300, certificate2.data(), 200));
    take(zek_CertificateResponseCreate(buffer.data(), size, &written, r.data(), s.data()));
    take(zek_PairingReplyCreate(buffer.data(), size, &written, 0x1122334455667788ull));
    take(zek_AdminSetupRequestCreate(buffer.data(), size, &written, name.data(), password.data()));
    payloads.push_back({ZEK_PAYLOAD_CONTAINER, 0x05, 0x02, 0x01, 0x00, 0x00});
    payloads.push_back({ZEK_PAYLOAD_PAIRING_CODE_REQUEST});
    payloads.push_back({ZEK_PAYLOAD_CLOSE});

    for (const auto& payload : payloads) {
        const auto sealed = Vexa::EncryptedFrame::seal(crypto, txSequence, payload);
        // The payload id is written into the failure message, so a failure names the payload that
        // broke.
        ASSERT_TRUE(sealed.ok()) << int(payload[0]);
        const auto opened = device.openLibraryFrame(sealed.frame);
        ASSERT_TRUE(opened.has_value()) << int(payload[0]);
        EXPECT_EQ(opened->innerPayload, payload) << int(payload[0]);
    }
}

TEST_F(EncryptedFrames, EveryDevicePayloadReachesItsParser)
{
    uint32_t sequence = 1;
    // The post-increment gives each frame a fresh number above the last one opened, so no frame is
    // refused as a replay.
    const auto deliver = [&](const std::vector<uint8_t>& inner) {
        const auto opened = receive(device.encryptedFrame(sequence++, inner));
        EXPECT_TRUE(opened.ok());
        return opened.payload;
    };
    const auto size = [](const std::vector<uint8_t>& p) { return static_cast<uint32_t>(p.size()); };

    auto p = deliver({ZEK_PAYLOAD_CLIENT_AUTH_RESPONSE, ZEK_CLIENT_AUTH_ACK});
    uint8_t ack = 0;
    ASSERT_TRUE(zek_ClientAuthResponseGet(p.data(), size(p), &ack));
    EXPECT_EQ(ack, ZEK_CLIENT_AUTH_ACK);

    // The eight challenge bytes are read low byte first, so 08 07 … 01 gives 0x0102030405060708.
    p = deliver({ZEK_PAYLOAD_TOTP_CHALLENGE, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01});
    uint64_t challenge = 0;
    ASSERT_TRUE(zek_TotpChallengeGet(p.data(), size(p), &challenge));
    EXPECT_EQ(challenge, 0x0102030405060708ull);

    std::vector<uint8_t> certificateChallenge{ZEK_PAYLOAD_CERTIFICATE_CHALLENGE};
    for (uint8_t i = 0; i < 32; ++i)
        certificateChallenge.push_back(i);
    p = deliver(certificateChallenge);
    const uint8_t* bytes = nullptr;
    ASSERT_TRUE(zek_CertificateChallengeGet(p.data(), size(p), &bytes));
    EXPECT_TRUE(std::equal(bytes, bytes + 32, certificateChallenge.begin() + 1));

    // The code is read low byte first: 0x39 + 0x30 × 256 = 12345.
    p = deliver({ZEK_PAYLOAD_PAIRING_CODE_REPLY, 0x39, 0x30, 0, 0, 0, 0, 0, 0});
    uint64_t code = 0;
    ASSERT_TRUE(zek_PairingCodeReplyGet(p.data(), size(p), &code));
    EXPECT_EQ(code, 12345u);

    p = deliver({ZEK_PAYLOAD_AUTH_RESULT, ZEK_AUTH_RESULT_LOCKED});
    int result = -1;
    ASSERT_TRUE(zek_AuthResultGet(p.data(), size(p), &result));
    EXPECT_EQ(result, ZEK_AUTH_RESULT_LOCKED);

    p = deliver({ZEK_PAYLOAD_ADMIN_SETUP_REPLY, 3});
    int adminError = -1;
    ASSERT_TRUE(zek_AdminSetupReplyGet(p.data(), size(p), &adminError));
    EXPECT_EQ(adminError, 3);

    // Payloads that consist of an id alone are checked only for the id that the parser reads back.
    for (const uint8_t id : {ZEK_PAYLOAD_PAIRING_REQUEST, ZEK_PAYLOAD_FACTOR_REQUEST, ZEK_PAYLOAD_CONTAINER}) {
        p = deliver({id});
        int read = 0;
        ASSERT_TRUE(zek_DecryptedPayloadIdGet(p.data(), size(p), &read));
        EXPECT_EQ(read, id);
    }
}

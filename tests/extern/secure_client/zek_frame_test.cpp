/*
 * Checks the frame codec by building frames the way a session does (create, get the payload, fill
 * it, finalize, read the size) and reading every field back. A frame is a 5-byte header of id,
 * version and payload length, both little-endian, then the payload, then a CRC-16/MODBUS over
 * header and payload, low byte first, so it takes payload + 7 bytes. zek_MessageCheck, the
 * encrypted-frame fields, the init request and the init reply are each tested at their offsets, at
 * the smallest size each getter accepts and with null pointers.
 */
#include "extern/secure_client/zek_frame.h"
#include "link/crc16.h"
#include "support/byte_pattern.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using TestSupport::pattern;

// A finished frame built through the codec the way the session builds every frame.
std::vector<uint8_t> buildFrame(int id, const std::vector<uint8_t>& payload)
{
    // A buffer of the codec's full size holds every payload the tests build; the finished frame is
    // cut to the size its header reports, so callers see exactly payload + 7 bytes.
    std::vector<uint8_t> buffer(ZEK_FRAME_BUFFER_SIZE, 0);
    const auto size = static_cast<uint32_t>(buffer.size());
    // ASSERT_* macros need a function returning void, so failures in this helper are recorded with
    // EXPECT_* and the test goes on.
    EXPECT_TRUE(zek_MessageCreate(buffer.data(), size, id, ZEK_VERSION));
    uint8_t* out = nullptr;
    EXPECT_TRUE(zek_PayloadGet(buffer.data(), size, &out));
    // PayloadGet points just past the 5-byte header; the payload is copied there before finalizing
    // writes the length and the CRC.
    std::copy(payload.begin(), payload.end(), out);
    EXPECT_TRUE(zek_MessageFinalize(buffer.data(), size, static_cast<uint16_t>(payload.size())));
    uint16_t frameSize = 0;
    EXPECT_TRUE(zek_MessageSizeGet(buffer.data(), size, &frameSize));
    buffer.resize(frameSize);
    return buffer;
}

uint32_t size32(const std::vector<uint8_t>& v)
{
    return static_cast<uint32_t>(v.size());
}

} // namespace

struct FrameCase {
    int id;
    std::size_t payloadLength;
};

class FrameRoundTrip : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameRoundTrip, BuildThenParse)
{
    const auto [id, length] = GetParam();
    const auto payload = pattern(length, 1);
    auto frame = buildFrame(id, payload);

    // 5 header bytes plus 2 CRC bytes around the payload.
    ASSERT_EQ(frame.size(), length + 7);
    // Header bytes as they go on the wire: id, version 03 01, length low byte first.
    EXPECT_EQ(frame[0], id);
    EXPECT_EQ(frame[1], 0x03);
    EXPECT_EQ(frame[2], 0x01);
    // For example a 300-byte payload, 0x012C, gives 0x2C here and 0x01 in the next byte.
    EXPECT_EQ(frame[3], length & 0xFF);
    EXPECT_EQ(frame[4], length >> 8);
    // The CRC covers header and payload, the first length + 5 bytes, and follows them low byte
    // first.
    const uint16_t crc = crc16_modbus(frame.data(), length + 5);
    EXPECT_EQ(frame[length + 5], crc & 0xFF);
    EXPECT_EQ(frame[length + 6], crc >> 8);

    // Every getter is then read back against what was built.
    ASSERT_TRUE(zek_MessageCheck(frame.data(), size32(frame)));
    int readId = 0;
    uint16_t version = 0, payloadSize = 0, messageSize = 0;
    uint8_t* readPayload = nullptr;
    ASSERT_TRUE(zek_MessageIdGet(frame.data(), size32(frame), &readId));
    ASSERT_TRUE(zek_VersionGet(frame.data(), size32(frame), &version));
    ASSERT_TRUE(zek_PayloadSizeGet(frame.data(), size32(frame), &payloadSize));
    ASSERT_TRUE(zek_MessageSizeGet(frame.data(), size32(frame), &messageSize));
    ASSERT_TRUE(zek_PayloadGet(frame.data(), size32(frame), &readPayload));
    EXPECT_EQ(readId, id);
    EXPECT_EQ(version, ZEK_VERSION);
    EXPECT_EQ(payloadSize, length);
    EXPECT_EQ(messageSize, length + 7);
    EXPECT_EQ(std::vector<uint8_t>(readPayload, readPayload + length), payload);
}

// Payload lengths 0, 1, 56, 300 and the maximum; 300 is above 255, so its high length byte is not
// zero.
INSTANTIATE_TEST_SUITE_P(EveryFrameId, FrameRoundTrip,
                         ::testing::Values(FrameCase{ZEK_MESSAGE_ERROR, 1}, FrameCase{ZEK_MESSAGE_INIT_REQUEST, 0},
                                           FrameCase{ZEK_MESSAGE_INIT_REPLY, 300},
                                           FrameCase{ZEK_MESSAGE_ENCRYPTED, 56},
                                           FrameCase{ZEK_MESSAGE_ENCRYPTED, ZEK_MAX_PAYLOAD_SIZE}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             // Names each case from its id and payload length.
                             return "id" + std::to_string(info.param.id) + "_payload" +
                                    std::to_string(info.param.payloadLength);
                         });

TEST(ZekFrame, CheckToleratesTrailingBytesButNotAShortFrame)
{
    // A 40-byte encrypted payload, 47 bytes of frame in all.
    auto frame = buildFrame(ZEK_MESSAGE_ENCRYPTED, pattern(40, 1));
    auto longer = frame;
    longer.insert(longer.end(), {0xDE, 0xAD});
    // Bytes after the frame are tolerated, since the header length says where the CRC sits; one
    // byte missing is refused.
    EXPECT_TRUE(zek_MessageCheck(longer.data(), size32(longer)));
    EXPECT_FALSE(zek_MessageCheck(frame.data(), size32(frame) - 1));

    // Flipping one bit in the id, the high version byte, the payload or the high CRC byte each
    // breaks the CRC.
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}, std::size_t{20}, frame.size() - 1}) {
        auto broken = frame;
        broken[i] ^= 0x40;
        EXPECT_FALSE(zek_MessageCheck(broken.data(), size32(broken))) << i;
    }
    // A length field pointing beyond the buffer.
    auto lying = frame;
    // The length low byte goes from 40 to 41, so the claimed frame is 48 bytes in a 47-byte
    // buffer.
    lying[3] += 1;
    EXPECT_FALSE(zek_MessageCheck(lying.data(), size32(lying)));
}

TEST(ZekFrame, ShortBuffersAndNullPointersFail)
{
    // Six bytes is one short of the 7-byte minimum of header and CRC, so every call fails.
    std::vector<uint8_t> six(6, 0);
    int id = 0;
    uint16_t value = 0;
    uint8_t* pointer = nullptr;
    EXPECT_FALSE(zek_MessageCreate(six.data(), 6, 1, ZEK_VERSION));
    EXPECT_FALSE(zek_MessageIdGet(six.data(), 6, &id));
    EXPECT_FALSE(zek_VersionGet(six.data(), 6, &value));
    EXPECT_FALSE(zek_PayloadSizeGet(six.data(), 6, &value));
    EXPECT_FALSE(zek_MessageSizeGet(six.data(), 6, &value));
    EXPECT_FALSE(zek_PayloadGet(six.data(), 6, &pointer));
    EXPECT_FALSE(zek_MessageCheck(six.data(), 6));

    std::vector<uint8_t> seven(7, 0);
    // Seven bytes would do; here the null pointer is what fails.
    EXPECT_FALSE(zek_MessageCreate(nullptr, 7, 1, ZEK_VERSION));
    EXPECT_FALSE(zek_MessageIdGet(seven.data(), 7, nullptr));
    EXPECT_FALSE(zek_MessageCheck(nullptr, 7));
    // The id is one byte.
    EXPECT_FALSE(zek_MessageCreate(seven.data(), 7, 256, ZEK_VERSION));
    // -1 is refused as well, not wrapped to 0xFF.
    EXPECT_FALSE(zek_MessageCreate(seven.data(), 7, -1, ZEK_VERSION));
}

TEST(ZekFrame, FinalizeNeedsRoomForPayloadAndCrc)
{
    // 17 = 5 header + 10 payload + 2 CRC, so a payload of 11 leaves no room for the CRC and 10
    // fills the buffer exactly.
    std::vector<uint8_t> buffer(17, 0);
    ASSERT_TRUE(zek_MessageCreate(buffer.data(), 17, ZEK_MESSAGE_INIT_REPLY, ZEK_VERSION));
    EXPECT_FALSE(zek_MessageFinalize(buffer.data(), 17, 11));
    EXPECT_TRUE(zek_MessageFinalize(buffer.data(), 17, 10));
    EXPECT_TRUE(zek_MessageCheck(buffer.data(), 17));
}

TEST(ZekFrame, VersionIsReadLittleEndian)
{
    // Only VersionGet is called, so the zero length and CRC bytes don't matter; bytes 02 01 read
    // as 0x0102, low byte first.
    std::vector<uint8_t> frame{ZEK_MESSAGE_INIT_REPLY, 0x02, 0x01, 0, 0, 0, 0};
    uint16_t version = 0;
    ASSERT_TRUE(zek_VersionGet(frame.data(), 7, &version));
    EXPECT_EQ(version, 0x0102);
}

TEST(ZekFrame, ErrorCodeOnlyFromErrorFrames)
{
    // The code is the first payload byte, frame byte 5; the 99 after it is ignored.
    const auto error = buildFrame(ZEK_MESSAGE_ERROR, {7, 99});
    int code = 0;
    ASSERT_TRUE(zek_ErrorCodeGet(error.data(), size32(error), &code));
    EXPECT_EQ(code, 7);

    const auto notError = buildFrame(ZEK_MESSAGE_ENCRYPTED, {7});
    EXPECT_FALSE(zek_ErrorCodeGet(notError.data(), size32(notError), &code));
    // An error frame without a payload has no code: its byte 5 is the CRC.
    const auto empty = buildFrame(ZEK_MESSAGE_ERROR, {});
    EXPECT_FALSE(zek_ErrorCodeGet(empty.data(), size32(empty), &code));
}

TEST(ZekFrame, MaxPayloadAndCrcHelpers)
{
    // The maximum payload is the buffer size less the 7 bytes of header and CRC, 0 rather than
    // negative for 6, and capped at 0xFFFF because the length field has 16 bits.
    EXPECT_EQ(zek_MaxPayloadSizeGet(ZEK_FRAME_BUFFER_SIZE), 3142);
    EXPECT_EQ(zek_MaxPayloadSizeGet(7), 0);
    EXPECT_EQ(zek_MaxPayloadSizeGet(6), 0);
    EXPECT_EQ(zek_MaxPayloadSizeGet(0xFFFFFFFFu), 0xFFFF);

    // '123456789' is the usual CRC check input, and 0x4B37 is the CRC-16/MODBUS check value for
    // it.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(zek_CrcCalculate(check, sizeof check), 0x4B37);
    // One byte, no bytes and a null pointer are all expected to give 0xFFFF.
    EXPECT_EQ(zek_CrcCalculate(check, 1), 0xFFFF);
    EXPECT_EQ(zek_CrcCalculate(check, 0), 0xFFFF);
    EXPECT_EQ(zek_CrcCalculate(nullptr, 9), 0xFFFF);
}

// --- Encrypted frames ----------------------------------------------------------------------

TEST(ZekEncryptedFrame, FieldsSitAtTheirOffsets)
{
    std::vector<uint8_t> frame(ZEK_FRAME_BUFFER_SIZE, 0);
    const auto size = size32(frame);
    uint8_t* payload = nullptr;
    uint16_t maxPayload = 0;
    // Create writes the encrypted id and version and hands back the payload start, byte 5, and the
    // payload's maximum size.
    ASSERT_TRUE(zek_EncryptedMessageCreate(frame.data(), size, &payload, &maxPayload));
    EXPECT_EQ(payload, frame.data() + 5);
    EXPECT_EQ(maxPayload, 3142);
    int id = 0;
    uint16_t version = 0;
    ASSERT_TRUE(zek_MessageIdGet(frame.data(), size, &id));
    ASSERT_TRUE(zek_VersionGet(frame.data(), size, &version));
    EXPECT_EQ(id, ZEK_MESSAGE_ENCRYPTED);
    EXPECT_EQ(version, ZEK_VERSION);

    // Encrypted payload layout: 20-byte HMAC at 5, 16-byte IV at 25, 4-byte sequence number at 41,
    // ciphertext at 45.
    uint8_t *hmac = nullptr, *iv = nullptr, *ciphertext = nullptr;
    ASSERT_TRUE(zek_HMacGet(frame.data(), size, &hmac));
    ASSERT_TRUE(zek_IVGet(frame.data(), size, &iv));
    ASSERT_TRUE(zek_EncryptedPayloadGet(frame.data(), size, &ciphertext));
    EXPECT_EQ(hmac, frame.data() + 5);
    EXPECT_EQ(iv, frame.data() + 25);
    EXPECT_EQ(ciphertext, frame.data() + 45);

    // Set writes the counter into bytes 41 to 44 low byte first, then raises the caller's counter
    // by one.
    uint32_t counter = 0x0A0B0C0D;
    ASSERT_TRUE(zek_SequenceNumberSet(frame.data(), size, &counter));
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 41, frame.begin() + 45), (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(counter, 0x0A0B0C0Eu);
}

TEST(ZekEncryptedFrame, GettersNeedTheirMinimumSizes)
{
    std::vector<uint8_t> frame(64, 0);
    uint8_t* pointer = nullptr;
    uint32_t counter = 1, number = 0;
    // Minimum sizes: the HMAC needs 5 + 20 + 2 = 27 bytes; IV, ciphertext and sequence number need
    // 45 + 2 = 47, a frame with empty ciphertext.
    EXPECT_FALSE(zek_HMacGet(frame.data(), 26, &pointer));
    EXPECT_TRUE(zek_HMacGet(frame.data(), 27, &pointer));
    EXPECT_FALSE(zek_IVGet(frame.data(), 46, &pointer));
    EXPECT_TRUE(zek_IVGet(frame.data(), 47, &pointer));
    EXPECT_FALSE(zek_EncryptedPayloadGet(frame.data(), 46, &pointer));
    EXPECT_TRUE(zek_EncryptedPayloadGet(frame.data(), 47, &pointer));
    EXPECT_FALSE(zek_SequenceNumberSet(frame.data(), 46, &counter));
    // A refused Set leaves the caller's counter alone.
    EXPECT_EQ(counter, 1u);
    EXPECT_FALSE(zek_SequenceNumberCheck(frame.data(), 46, &number));
    EXPECT_FALSE(zek_HMacGet(nullptr, 64, &pointer));
    EXPECT_FALSE(zek_IVGet(frame.data(), 64, nullptr));
}

TEST(ZekEncryptedFrame, SendCounterIsUsedUpAfterItsLastValue)
{
    std::vector<uint8_t> frame(47, 0);
    uint32_t counter = 0xFFFFFFFFu;
    // 0xFFFFFFFF is still sent, then the counter wraps to 0, and a counter of 0 is refused, so
    // 0xFFFFFFFF is the last number a sender gets.
    ASSERT_TRUE(zek_SequenceNumberSet(frame.data(), 47, &counter));
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 41, frame.begin() + 45), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(counter, 0u);
    // Clearing byte 41 makes any write by the refused call visible.
    frame[41] = 0;
    EXPECT_FALSE(zek_SequenceNumberSet(frame.data(), 47, &counter));
    EXPECT_EQ(frame[41], 0) << "a refused number is not written";
}

TEST(ZekEncryptedFrame, ReceivedNumberMustRise)
{
    std::vector<uint8_t> frame(47, 0);
    uint32_t counter = 5;
    // The frame now carries 5.
    ASSERT_TRUE(zek_SequenceNumberSet(frame.data(), 47, &counter));

    uint32_t last = 5;
    // Check accepts only a number above last and then stores it in last; 5 against 5 or 6 is
    // refused and last stays as it was.
    EXPECT_FALSE(zek_SequenceNumberCheck(frame.data(), 47, &last));
    EXPECT_EQ(last, 5u);
    last = 6;
    EXPECT_FALSE(zek_SequenceNumberCheck(frame.data(), 47, &last));
    EXPECT_EQ(last, 6u);
    last = 4;
    ASSERT_TRUE(zek_SequenceNumberCheck(frame.data(), 47, &last));
    EXPECT_EQ(last, 5u);

    // Verify judges without storing.
    uint32_t received = 0;
    // Verify takes the last number by value and only reports the received one: 5 passes against 0
    // but not against 5.
    EXPECT_TRUE(zek_SequenceNumberVerify(frame.data(), 47, 0, &received));
    EXPECT_EQ(received, 5u);
    EXPECT_FALSE(zek_SequenceNumberVerify(frame.data(), 47, 5, &received));
    uint32_t plain = 0;
    // Get reads the number with no judgement.
    ASSERT_TRUE(zek_SequenceNumberGet(frame.data(), 47, &plain));
    EXPECT_EQ(plain, 5u);
}

TEST(ZekEncryptedFrame, CiphertextLengthFromPayloadLength)
{
    // The ciphertext is the payload less 40 bytes of HMAC, IV and sequence number: 40 gives 0,
    // 3142 gives 3102, and under 40 is refused.
    uint16_t length = 99;
    EXPECT_FALSE(zek_EncryptedPayloadSizeGet(39, &length));
    ASSERT_TRUE(zek_EncryptedPayloadSizeGet(40, &length));
    EXPECT_EQ(length, 0);
    ASSERT_TRUE(zek_EncryptedPayloadSizeGet(3142, &length));
    EXPECT_EQ(length, 3102);
    EXPECT_FALSE(zek_EncryptedPayloadSizeGet(100, nullptr));
}

// --- Handshake frames -----------------------------------------------------------------------

TEST(ZekInitRequest, LaysOutSignatureAndThreeCertificates)
{
    // Signature halves of 32 bytes and certificates of 5, 300 and 2 bytes; 300 needs both length
    // bytes.
    const auto r = pattern(32, 0x10), s = pattern(32, 0x80);
    const auto c1 = pattern(5, 0xA0), c2 = pattern(300, 0), c3 = pattern(2, 0xF0);
    // 77 = 7 frame bytes + 64 signature bytes + three 2-byte length fields, plus the certificates.
    const uint32_t frameLength = 77 + 5 + 300 + 2;
    std::vector<uint8_t> frame(frameLength, 0);

    // One byte short of the exact size is refused.
    EXPECT_FALSE(zek_InitRequestCreate(frame.data(), frameLength - 1, r.data(), s.data(), c1.data(), 5, c2.data(), 300,
                                       c3.data(), 2));
    ASSERT_TRUE(zek_InitRequestCreate(frame.data(), frameLength, r.data(), s.data(), c1.data(), 5, c2.data(), 300,
                                      c3.data(), 2));
    ASSERT_TRUE(zek_MessageCheck(frame.data(), frameLength));
    int id = 0;
    uint16_t version = 0, payloadLength = 0;
    ASSERT_TRUE(zek_MessageIdGet(frame.data(), frameLength, &id));
    ASSERT_TRUE(zek_VersionGet(frame.data(), frameLength, &version));
    ASSERT_TRUE(zek_PayloadSizeGet(frame.data(), frameLength, &payloadLength));
    EXPECT_EQ(id, ZEK_MESSAGE_INIT_REQUEST);
    EXPECT_EQ(version, ZEK_VERSION);
    // 70 = 64 signature bytes + 6 length bytes.
    EXPECT_EQ(payloadLength, 70 + 5 + 300 + 2);

    // Expected payload assembled field by field.
    std::vector<uint8_t> expected = r;
    expected.insert(expected.end(), s.begin(), s.end());
    // Each certificate is preceded by its length, low byte first.
    for (const auto* c : {&c1, &c2, &c3}) {
        expected.push_back(static_cast<uint8_t>(c->size()));
        expected.push_back(static_cast<uint8_t>(c->size() >> 8));
        expected.insert(expected.end(), c->begin(), c->end());
    }
    // Compares the payload, between the 5-byte header and the 2-byte CRC.
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 5, frame.end() - 2), expected);
}

TEST(ZekInitRequest, EmptyCertificatesAndLengthLimits)
{
    const std::vector<uint8_t> half(32, 1);
    std::vector<uint8_t> frame(77, 0);
    // An empty certificate may come without a pointer.
    ASSERT_TRUE(zek_InitRequestCreate(frame.data(), 77, half.data(), half.data(), nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_TRUE(zek_MessageCheck(frame.data(), 77));
    // A null signature half is refused, and so is a non-zero length with no certificate.
    EXPECT_FALSE(zek_InitRequestCreate(frame.data(), 77, nullptr, half.data(), nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(zek_InitRequestCreate(frame.data(), 77, half.data(), half.data(), nullptr, 1, nullptr, 0, nullptr, 0));

    // Three long certificates fit a large buffer but not the 16-bit payload length: refused
    // rather than written with a wrapped length.
    const std::vector<uint8_t> big(30000, 0x77);
    std::vector<uint8_t> large(100000, 0);
    // 70 + 30000 + 30000 + 5465 = 65535, the largest 16-bit length; 5466 would make 65536.
    EXPECT_FALSE(zek_InitRequestCreate(large.data(), size32(large), half.data(), half.data(), big.data(), 30000,
                                       big.data(), 30000, big.data(), 5466));
    EXPECT_TRUE(zek_InitRequestCreate(large.data(), size32(large), half.data(), half.data(), big.data(), 30000,
                                      big.data(), 30000, big.data(), 5465));
}

namespace {

// An init reply payload laid out by hand: Rx, Ry, HMAC, IV, ciphertext.
std::vector<uint8_t> initReplyPayload(std::size_t ciphertextLength)
{
    // Rx and Ry 32 bytes each, HMAC 20, IV 16: the ciphertext starts at 32 + 32 + 20 + 16 = 100.
    std::vector<uint8_t> payload = pattern(32, 0x01);
    const auto ry = pattern(32, 0x41), hmac = pattern(20, 0x81), iv = pattern(16, 0xA1);
    payload.insert(payload.end(), ry.begin(), ry.end());
    payload.insert(payload.end(), hmac.begin(), hmac.end());
    payload.insert(payload.end(), iv.begin(), iv.end());
    payload.resize(payload.size() + ciphertextLength, 0xEE);
    return payload;
}

} // namespace

TEST(ZekInitReply, GettersPointIntoThePayload)
{
    const auto payload = initReplyPayload(48);
    const auto size = size32(payload);
    const uint8_t *rx = nullptr, *ry = nullptr, *hmac = nullptr, *iv = nullptr, *ciphertext = nullptr;
    uint32_t length = 0;
    // The reply getters take the payload alone, not the frame, so offsets count from its first
    // byte; the ciphertext length is whatever follows byte 100.
    ASSERT_TRUE(zek_InitReplyRxRyGet(payload.data(), size, &rx, &ry));
    ASSERT_TRUE(zek_InitReplyHMacGet(payload.data(), size, &hmac));
    ASSERT_TRUE(zek_InitReplyIVGet(payload.data(), size, &iv));
    ASSERT_TRUE(zek_InitReplyEncrypedBufferGet(payload.data(), size, &ciphertext, &length));
    EXPECT_EQ(rx, payload.data());
    EXPECT_EQ(ry, payload.data() + 32);
    EXPECT_EQ(hmac, payload.data() + 64);
    EXPECT_EQ(iv, payload.data() + 84);
    EXPECT_EQ(ciphertext, payload.data() + 100);
    EXPECT_EQ(length, 48u);
}

TEST(ZekInitReply, GettersNeedTheirMinimumSizes)
{
    const auto payload = initReplyPayload(0);
    const uint8_t *a = nullptr, *b = nullptr;
    uint32_t length = 99;
    // Each getter needs the payload to reach the end of its field, 64, 84 and 100 bytes; the
    // ciphertext getter accepts an empty ciphertext at 100.
    EXPECT_FALSE(zek_InitReplyRxRyGet(payload.data(), 63, &a, &b));
    EXPECT_TRUE(zek_InitReplyRxRyGet(payload.data(), 64, &a, &b));
    EXPECT_FALSE(zek_InitReplyHMacGet(payload.data(), 83, &a));
    EXPECT_TRUE(zek_InitReplyHMacGet(payload.data(), 84, &a));
    EXPECT_FALSE(zek_InitReplyIVGet(payload.data(), 99, &a));
    EXPECT_TRUE(zek_InitReplyIVGet(payload.data(), 100, &a));
    EXPECT_FALSE(zek_InitReplyEncrypedBufferGet(payload.data(), 99, &a, &length));
    ASSERT_TRUE(zek_InitReplyEncrypedBufferGet(payload.data(), 100, &a, &length));
    EXPECT_EQ(length, 0u);
}

namespace {

std::vector<uint8_t> decryptedPart(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    // 64 signature bytes, then two certificates, each after a 2-byte length, low byte first.
    std::vector<uint8_t> part = pattern(64, 0x30);
    for (const auto* c : {&first, &second}) {
        part.push_back(static_cast<uint8_t>(c->size()));
        part.push_back(static_cast<uint8_t>(c->size() >> 8));
        part.insert(part.end(), c->begin(), c->end());
    }
    return part;
}

} // namespace

TEST(ZekInitReply, SignatureAndCertificatesOfTheDecryptedPart)
{
    const auto first = pattern(260, 0x00), second = pattern(3, 0xC0);
    auto part = decryptedPart(first, second);
    part.insert(part.end(), {0xFF, 0xFF}); // ignored tail
    const auto size = size32(part);

    const uint8_t *r = nullptr, *s = nullptr;
    // r and s point at bytes 0 and 32 of the decrypted part.
    ASSERT_TRUE(zek_InitReplySignatureGet(part.data(), size, &r, &s));
    EXPECT_EQ(r, part.data());
    EXPECT_EQ(s, part.data() + 32);
    // Exactly 64 bytes is refused: the signature getter needs at least one byte more.
    EXPECT_FALSE(zek_InitReplySignatureGet(part.data(), 64, &r, &s));

    const uint8_t *c1 = nullptr, *c2 = nullptr;
    uint16_t l1 = 0, l2 = 0;
    // The first pointer pair receives the certificate stored second and the last pair the one
    // stored first, which is why c2 and l2 come first in the call.
    ASSERT_TRUE(zek_InitReplyCertsGet(part.data(), size, &c2, &l2, &c1, &l1));
    EXPECT_EQ(std::vector<uint8_t>(c1, c1 + l1), first);
    EXPECT_EQ(std::vector<uint8_t>(c2, c2 + l2), second);
}

TEST(ZekInitReply, CertificatesCutShortAreRefused)
{
    const auto first = pattern(10, 1), second = pattern(4, 1);
    const auto part = decryptedPart(first, second);
    const auto whole = size32(part); // 64 + 2 + 10 + 2 + 4 = 82
    const uint8_t *c1 = nullptr, *c2 = nullptr;
    uint16_t l1 = 0, l2 = 0;
    EXPECT_TRUE(zek_InitReplyCertsGet(part.data(), whole, &c2, &l2, &c1, &l1));
    // The second length field sits at bytes 76 and 77 (64 + 2 + 10), so 77 bytes hold only its low
    // byte, 76 end just before it, and 68 end inside the first certificate.
    EXPECT_FALSE(zek_InitReplyCertsGet(part.data(), whole - 1, &c2, &l2, &c1, &l1)) << "inside the second certificate";
    EXPECT_FALSE(zek_InitReplyCertsGet(part.data(), 77, &c2, &l2, &c1, &l1)) << "inside the second length field";
    EXPECT_FALSE(zek_InitReplyCertsGet(part.data(), 76, &c2, &l2, &c1, &l1)) << "before the second length field";
    EXPECT_FALSE(zek_InitReplyCertsGet(part.data(), 68, &c2, &l2, &c1, &l1));

    // Two empty certificates: 68 bytes would do, but the minimum is 69.
    const auto empty = decryptedPart({}, {});
    // Here 68 bytes hold both empty length fields and are still refused; the padded 69 bytes pass
    // with two zero lengths.
    EXPECT_FALSE(zek_InitReplyCertsGet(empty.data(), 68, &c2, &l2, &c1, &l1));
    auto padded = empty;
    padded.push_back(0);
    ASSERT_TRUE(zek_InitReplyCertsGet(padded.data(), size32(padded), &c2, &l2, &c1, &l1));
    EXPECT_EQ(l1, 0);
    EXPECT_EQ(l2, 0);

    // A first length pointing far beyond the buffer.
    auto lying = part;
    // The first length becomes 0xFFFF, far past the 82 bytes.
    lying[64] = 0xFF;
    lying[65] = 0xFF;
    EXPECT_FALSE(zek_InitReplyCertsGet(lying.data(), size32(lying), &c2, &l2, &c1, &l1));
}

// The safety frame codec and the gateway frame codec, against byte layouts written out from
// the frame tables.

#include "objects/safecom.h"
#include "objects/safecom_gateway.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

using Bytes = std::vector<uint8_t>;
using Frame = std::array<uint8_t, SAFECOM_FRAME_BUFFER_SIZE>;

namespace {

// Fails the test unless the call reports 1, the success code of the CRC functions. Lengths must
// stay within the 10 to 32 bytes the CRC test shows are accepted.
uint32_t crcOf(const uint8_t* data, uint16_t length)
{
    uint32_t crc = 0;
    EXPECT_EQ(safecom_Crc32Calculate(data, length, &crc), 1);
    return crc;
}

// A frame written out by hand with its CRC appended over the bytes given.
Frame sealed(Bytes bytes)
{
    // The CRC is appended low byte first and later bytes stay zero, so comparing with a created
    // frame also checks that the rest of the 36-byte buffer is left zero.
    const uint32_t crc = crcOf(bytes.data(), static_cast<uint16_t>(bytes.size()));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    Frame frame{};
    std::copy(bytes.begin(), bytes.end(), frame.begin());
    return frame;
}

constexpr safecom_id_t kId{1, 0x00ABCDEF};
// Tag 0x00ABCDEF in bits 0-28, sub id 1 in bits 29-31.
const Bytes kAddressBytes{0xEF, 0xCD, 0xAB, 0x20};

// Fails the test unless creation returns 0, the success code of the create functions; the CRC
// functions use 1 for success instead.
Frame readRequest(uint32_t counter, uint16_t address, uint16_t count)
{
    Frame frame{};
    EXPECT_EQ(safecom_ReadRequestCreate(frame.data(), kId, counter, address, count), 0);
    return frame;
}

} // namespace

// CRC calls return 1 on success and 2 on refusal. A refused call leaves the result untouched,
// which the preset 0xDEADBEEF shows. Lengths 9 and 33 sit just outside the accepted 10 to 32, and
// 32 itself is taken.
TEST(SafetyCrc, MatchesTheCheckValueAndRefusesLengthsOutside10To32)
{
    EXPECT_EQ(safecom_Crc32TableInit(), 1);
    const Bytes digits{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crcOf(digits.data(), 10), 0x46275480u);
    // The block form returns the CRC directly and must agree with the calculate form over the same
    // ten digits.
    EXPECT_EQ(safecom_Crc32Block(digits.data(), 10), 0x46275480u);

    const Bytes long_(40, 0x5A);
    uint32_t crc = 0xDEADBEEF;
    EXPECT_EQ(safecom_Crc32Calculate(long_.data(), 9, &crc), 2);
    EXPECT_EQ(safecom_Crc32Calculate(long_.data(), 33, &crc), 2);
    EXPECT_EQ(crc, 0xDEADBEEFu);
    EXPECT_EQ(safecom_Crc32Calculate(long_.data(), 32, &crc), 1);
    EXPECT_EQ(safecom_Crc32Calculate(nullptr, 12, &crc), 2);
    EXPECT_EQ(safecom_Crc32Calculate(long_.data(), 12, nullptr), 2);
}

TEST(SafetyFrames, RequestsFollowTheFrameTables)
{
    Frame init{};
    ASSERT_EQ(safecom_InitRequestCreate(init.data(), kId), 0);
    // Bytes 0 to 3 are the little-endian frame address and byte 4 is the type, 0 for init. Bytes 5
    // to 8 hold a random session value, so they are not compared.
    EXPECT_EQ(Bytes(init.begin(), init.begin() + 5), Bytes({0xEF, 0xCD, 0xAB, 0x20, 0x00}));
    EXPECT_EQ(init[9], 0x00);
    EXPECT_EQ(init[10], 0x01);
    // Resealing the first 11 bytes shows that the CRC sits at bytes 11 to 14, so the frame is 11 +
    // 4 = 15 bytes.
    EXPECT_EQ(sealed(Bytes(init.begin(), init.begin() + 11)), init);
    EXPECT_EQ(safecom_FrameSizeGet(init.data()), 15);

    const Frame read = readRequest(0x11223344, 0x0102, 20);
    // Read request layout: type 2, address 0x0102 as 02 01, count 20, counter 0x11223344 low byte
    // first, then the CRC over these 12 bytes.
    EXPECT_EQ(read, sealed({0xEF, 0xCD, 0xAB, 0x20, 0x02, 0x02, 0x01, 20, 0x44, 0x33, 0x22, 0x11}));

    // A write of 20 bytes fills the whole 36-byte buffer; its CRC covers 32 bytes.
    Bytes data(20);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(0xA0 + i);
    Frame write{};
    ASSERT_EQ(safecom_WriteRequestCreate(write.data(), kId, 7, 5000, 20, data.data()), 0);
    // Write request layout: type 4, address 5000 = 0x1388 as 88 13, count 20, counter 7, then the
    // data from byte 12.
    Bytes expected{0xEF, 0xCD, 0xAB, 0x20, 0x04, 0x88, 0x13, 20, 7, 0, 0, 0};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(write, sealed(expected));
    // The payload starts at byte 12, so its index 19 holds 0xA0 + 19 = 0xB3.
    EXPECT_EQ(safecom_PayloadGet(write.data())[19], 0xB3);
    EXPECT_EQ(safecom_LengthGet(write.data()), 20);
    EXPECT_EQ(safecom_AddressGet(write.data()), 5000);

    // Tag 0x1FFFFFFF with sub id 7 gives a frame address of all ones.
    Frame ones{};
    ASSERT_EQ(safecom_ReadRequestCreate(ones.data(), safecom_id_t{7, 0x1FFFFFFF}, 0, 1, 1), 0);
    // The four address bytes read back as one value: 7 << 29 = 0xE0000000, ORed with the 29-bit
    // tag 0x1FFFFFFF.
    EXPECT_EQ(safecom_FrameAddressGet(ones.data()), 0xFFFFFFFFu);
}

TEST(SafetyFrames, CreateFunctionsRefuseBadArguments)
{
    const uint8_t source[20]{};
    struct Row {
        const char* name;
        safecom_id_t id;
        uint16_t address;
        uint16_t count;
        bool initRefused;
    };
    // Read and write refuse a count outside 1 to 20 and address 0. Init takes neither, so only a
    // sub id above 7 or a tag wider than 29 bits makes it return 1.
    const Row rows[] = {
        {"count 0", kId, 1, 0, false},
        {"count 21", kId, 1, 21, false},
        {"address 0", kId, 0, 1, false},
        {"sub id 8", safecom_id_t{8, 1}, 1, 1, true},
        {"tag 0x20000000", safecom_id_t{0, 0x20000000}, 1, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Frame frame{};
        EXPECT_EQ(safecom_ReadRequestCreate(frame.data(), row.id, 0, row.address, row.count), 1);
        EXPECT_EQ(safecom_WriteRequestCreate(frame.data(), row.id, 0, row.address, row.count, source), 1);
        EXPECT_EQ(safecom_InitRequestCreate(frame.data(), row.id), row.initRefused ? 1 : 0);
    }
    Frame frame{};
    // A null frame buffer is refused, and so is null source data for a write.
    EXPECT_EQ(safecom_InitRequestCreate(nullptr, kId), 1);
    EXPECT_EQ(safecom_ReadRequestCreate(nullptr, kId, 0, 1, 1), 1);
    EXPECT_EQ(safecom_WriteRequestCreate(frame.data(), kId, 0, 1, 1, nullptr), 1);
    // Count 20, next to the refused 21, is the largest count a read accepts.
    EXPECT_EQ(safecom_ReadRequestCreate(frame.data(), kId, 0, 1, 20), 0);
}

TEST(SafetyFrames, ValidationJudgesTheReplyAgainstTheRequest)
{
    const Frame read = readRequest(5, 156, 4);
    Frame write{};
    const uint8_t value[4]{1, 2, 3, 4};
    ASSERT_EQ(safecom_WriteRequestCreate(write.data(), kId, 5, 156, 4, value), 0);
    Frame init{};
    ASSERT_EQ(safecom_InitRequestCreate(init.data(), kId), 0);

    // Each reply echoes the address, count and counter of its request. The read reply (type 3)
    // adds four data bytes and the write reply (type 5) carries none. The init reply (type 1)
    // carries the value 0x12345678 at bytes 11 to 14.
    const Frame readReply = sealed({0xEF, 0xCD, 0xAB, 0x20, 3, 156, 0, 4, 5, 0, 0, 0, 1, 2, 3, 4});
    const Frame writeReply = sealed({0xEF, 0xCD, 0xAB, 0x20, 5, 156, 0, 4, 5, 0, 0, 0});
    const Frame initReply = sealed({0xEF, 0xCD, 0xAB, 0x20, 1, 9, 9, 9, 9, 9, 9, 0x78, 0x56, 0x34, 0x12});
    Frame exception{0xEF, 0xCD, 0xAB, 0x20, 6, 2, 5, 0, 0, 0, 0xBA, 0xD0, 0xBA, 0xD0}; // CRC not checked
    Frame badCrc = readReply;
    // The read reply's CRC covers 16 bytes, so byte 16 is its first CRC byte.
    badCrc[16] ^= 0xFF;
    Frame lengthZero = readReply;
    // Length bytes 0 and 25 lie outside 1 to 20, and the expected result for them is a CRC error,
    // not a wrong reply.
    lengthZero[7] = 0;
    Frame length25 = readReply;
    length25[7] = 25;
    Frame type200 = exception;
    type200[4] = 200;

    struct Row {
        const char* name;
        const Frame* request;
        const Frame* reply;
        safecom_ValidationResult expected;
    };
    // Exceptions, unknown types and a request sent back as its own reply all count as no reply. A
    // well-formed reply of the wrong type is unexpected.
    const Row rows[] = {
        {"read reply", &read, &readReply, SAFECOM_VALID},
        {"write reply", &write, &writeReply, SAFECOM_VALID},
        {"init reply", &init, &initReply, SAFECOM_VALID},
        {"exception to read", &read, &exception, SAFECOM_NO_REPLY},
        {"exception type 200 to write", &write, &type200, SAFECOM_NO_REPLY},
        {"request as reply", &read, &read, SAFECOM_NO_REPLY},
        {"read reply to write", &write, &readReply, SAFECOM_UNEXPECTED_REPLY},
        {"init reply to read", &read, &initReply, SAFECOM_UNEXPECTED_REPLY},
        {"CRC mismatch", &read, &badCrc, SAFECOM_CRC_ERROR},
        {"length byte 0", &read, &lengthZero, SAFECOM_CRC_ERROR},
        {"length byte 25", &read, &length25, SAFECOM_CRC_ERROR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(safecom_ResponseValidate(row.request->data(), row.reply->data()), row.expected);
    }
    EXPECT_EQ(safecom_ResponseValidate(nullptr, readReply.data()), SAFECOM_NO_REPLY);
    EXPECT_EQ(safecom_ResponseValidate(read.data(), nullptr), SAFECOM_NO_REPLY);

    // The flag tells whether the frame carries an echoed counter. The exception does, holding 5 at
    // bytes 6 to 9; the init reply does not, so the call gives 0.
    int echoes = 0;
    EXPECT_EQ(safecom_EchoedCounterGet(exception.data(), &echoes), 5u);
    EXPECT_EQ(echoes, 1);
    EXPECT_EQ(safecom_EchoedCounterGet(initReply.data(), &echoes), 0u);
    EXPECT_EQ(echoes, 0);
    EXPECT_EQ(safecom_ExceptionCodeGet(exception.data()), 2);
    EXPECT_EQ(safecom_FrameTypeGet(type200.data()), SAFECOM_EXCEPTION);
    EXPECT_EQ(safecom_FrameTypeGet(nullptr), SAFECOM_EXCEPTION);
}

// The next counter is the echoed counter plus one. For an init reply it is the value the reply
// carries, and for an init request it is the session value plus one. Null gives 0.
TEST(SafetyFrames, NextCounterFollowsTheFrameAnswered)
{
    const Frame initReply = sealed({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12});
    const Frame readReply = sealed({0, 0, 0, 0, 3, 1, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 7});
    const Frame writeReply = sealed({0, 0, 0, 0, 5, 1, 0, 1, 41, 0, 0, 0});
    // Type 9 is not a known type. The expected 0x11 is the counter 0x10 at bytes 6 to 9, plus one.
    const Frame exception{0, 0, 0, 0, 9, 2, 0x10, 0, 0, 0};
    Frame init{};
    ASSERT_EQ(safecom_InitRequestCreate(init.data(), kId), 0);
    const uint32_t session = static_cast<uint32_t>(init[5] | init[6] << 8 | init[7] << 16 | init[8] << 24);

    EXPECT_EQ(safecom_NextCounterGet(initReply.data()), 0x12345678u);
    EXPECT_EQ(safecom_NextCounterGet(readReply.data()), 0u); // 0xFFFFFFFF + 1 wraps
    EXPECT_EQ(safecom_NextCounterGet(writeReply.data()), 42u);
    EXPECT_EQ(safecom_NextCounterGet(exception.data()), 0x11u);
    EXPECT_EQ(safecom_NextCounterGet(init.data()), session + 1);
    EXPECT_EQ(safecom_NextCounterGet(nullptr), 0u);
}

// RandomInit must succeed before session values are drawn. No value may exceed 0xFF00, and at
// least 191 of 200 must differ, which still allows a few repeats.
TEST(SafetyFrames, SessionValuesAreFreshAndInRange)
{
    EXPECT_EQ(safecom_RandomInit(), 1);
    std::set<uint32_t> values;
    for (int i = 0; i < 200; ++i) {
        uint32_t value = 0;
        ASSERT_EQ(safecom_SessionValueCreate(&value), 1);
        EXPECT_LE(value, 0xFF00u);
        values.insert(value);
    }
    EXPECT_GT(values.size(), 190u);
    EXPECT_EQ(safecom_SessionValueCreate(nullptr), 2);

    Frame first{};
    Frame second{};
    ASSERT_EQ(safecom_InitRequestCreate(first.data(), kId), 0);
    ASSERT_EQ(safecom_InitRequestCreate(second.data(), kId), 0);
    EXPECT_NE(Bytes(first.begin() + 5, first.begin() + 9), Bytes(second.begin() + 5, second.begin() + 9));
}

TEST(GatewayFrames, EncodeTheInputAndDecodeTheOutput)
{
    GatewayInputFrame input{};
    input.sequence = 0x1234;
    input.request[0] = 0xAA;
    input.request[35] = 0xBB;
    // The input frame is 2 sequence bytes, low byte first, then 36 request bytes, 38 in all. A
    // 37-byte buffer or a null input is refused with 2.
    std::array<uint8_t, 38> encoded{};
    ASSERT_EQ(safecom_GatewayInputEncode(&input, encoded.data(), 38), 1);
    EXPECT_EQ(encoded[0], 0x34);
    EXPECT_EQ(encoded[1], 0x12);
    EXPECT_EQ(encoded[2], 0xAA);
    EXPECT_EQ(encoded[37], 0xBB);
    EXPECT_EQ(safecom_GatewayInputEncode(&input, encoded.data(), 37), 2);
    EXPECT_EQ(safecom_GatewayInputEncode(nullptr, encoded.data(), 38), 2);

    // The output frame is 2 sequence bytes, then two 36-byte replies at offsets 2 and 38, then
    // error1, error2 and state at bytes 74, 75 and 76.
    std::array<uint8_t, 77> output{};
    output[0] = 0x78;
    output[1] = 0x56;
    output[2] = 0x01;  // reply 1, byte 0
    output[38] = 0x02; // reply 2, byte 0
    output[74] = 3;
    output[75] = 8;
    output[76] = 2;
    GatewayOutputFrame decoded{};
    ASSERT_EQ(safecom_GatewayOutputDecode(output.data(), 77, &decoded), 1);
    EXPECT_EQ(decoded.sequence, 0x5678);
    EXPECT_EQ(decoded.reply1[0], 1);
    EXPECT_EQ(decoded.reply2[0], 2);
    EXPECT_EQ(decoded.error1, 3);
    EXPECT_EQ(decoded.error2, 8);
    EXPECT_EQ(decoded.state, 2);

    // Codes out of range are stored as 8 (errors) or 0 (state), and the frame is refused.
    output[74] = 9;
    output[76] = 3;
    ASSERT_EQ(safecom_GatewayOutputDecode(output.data(), 77, &decoded), 2);
    EXPECT_EQ(decoded.error1, 8);
    EXPECT_EQ(decoded.state, 0);
    // A 78-byte buffer is refused too, so the length must be exactly 77, not merely at least 77.
    EXPECT_EQ(safecom_GatewayOutputDecode(output.data(), 78, &decoded), 2);
}

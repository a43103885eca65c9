/*
 * Checks the payload codec for the messages carried inside frames, each beginning with a one-byte
 * payload id and then fixed fields, multi-byte numbers little-endian. Builders share one
 * std::function form of buffer, size and written count, and one parameterized test holds each to
 * its exact bytes, nothing past them, and refusal of a short buffer or a null pointer. Parsers are
 * adapted by the parser template to one form that widens their result to uint64_t, then checked on
 * a minimal payload, with trailing bytes, one byte short and with a wrong id. The remaining tests
 * cover range and length limits.
 */
#include "extern/secure_client/zek_payload.h"
#include "support/byte_pattern.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Builder = std::function<bool(uint8_t*, uint32_t, uint16_t*)>;

using TestSupport::pattern;

// Joins byte vectors in order, to spell out expected payloads.
std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Fixed inputs whose lengths match the fields their builders copy: 32-byte digest, r and s,
// 82-byte name, 258-byte password.
const std::vector<uint8_t> kDigest = pattern(32, 0x20);
const std::vector<uint8_t> kR = pattern(32, 0x40);
const std::vector<uint8_t> kS = pattern(32, 0x90);
const std::vector<uint8_t> kName = pattern(82, 'A');
const std::vector<uint8_t> kPassword = pattern(258, 0);
const std::vector<uint8_t> kCert1 = pattern(3, 0xC0);
const std::vector<uint8_t> kCert2 = pattern(2, 0xD0);

} // namespace

struct BuilderCase {
    std::string name;
    Builder build;
    std::vector<uint8_t> expected;
};

// Lets gtest print a case by its name, since the std::function member has no printer.
void PrintTo(const BuilderCase& c, std::ostream* out)
{
    *out << c.name;
}

class PayloadBuilders : public ::testing::TestWithParam<BuilderCase> {};

// Each builder writes exactly its bytes and refuses a buffer one byte too small.
TEST_P(PayloadBuilders, WriteExactBytesAndNeedTheirSize)
{
    const auto& c = GetParam();
    // 16 spare bytes prefilled with 0xEE show any write past the payload.
    std::vector<uint8_t> buffer(c.expected.size() + 16, 0xEE);
    uint16_t written = 0;
    // written reports the payload size the builder produced.
    ASSERT_TRUE(c.build(buffer.data(), static_cast<uint32_t>(buffer.size()), &written));
    ASSERT_EQ(written, c.expected.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + written), c.expected);
    EXPECT_EQ(buffer[written], 0xEE) << "nothing written behind the payload";

    // An exact-size buffer passes, one byte less fails, and so do a null buffer and a null written
    // pointer.
    std::vector<uint8_t> exact(c.expected.size());
    EXPECT_TRUE(c.build(exact.data(), static_cast<uint32_t>(exact.size()), &written));
    EXPECT_FALSE(c.build(exact.data(), static_cast<uint32_t>(exact.size() - 1), &written));
    EXPECT_FALSE(c.build(nullptr, static_cast<uint32_t>(exact.size()), &written));
    EXPECT_FALSE(c.build(exact.data(), static_cast<uint32_t>(exact.size()), nullptr));
}

// Each expected payload starts with its id byte; numbers are little-endian, so 123456 = 0x0001E240
// becomes 40 E2 01 00; the user name is padded with zeros to 82 bytes; each certificate follows a
// 2-byte length.
INSTANTIATE_TEST_SUITE_P(
    EveryBuilder, PayloadBuilders,
    ::testing::Values(
        BuilderCase{"ServerAuthResponse", [](auto b, auto n, auto w) { return zek_ServerAuthResponseCreate(b, n, w); },
                    {0x01, 0x01}},
        BuilderCase{"SystemAccount", [](auto b, auto n, auto w) { return zek_SystemAccountCreate(b, n, w, 5); },
                    {0x04, 0x05}},
        BuilderCase{"UserName",
                    [](auto b, auto n, auto w) { return zek_UserNameCreate(b, n, w, "abc", 3); },
                    concat({{0x05, 'a', 'b', 'c'}, std::vector<uint8_t>(79, 0)})},
        BuilderCase{"Password", [](auto b, auto n, auto w) { return zek_PasswordCreate(b, n, w, kDigest.data()); },
                    concat({{0x06}, kDigest})},
        BuilderCase{"TotpInit", [](auto b, auto n, auto w) { return zek_TotpInitCreate(b, n, w); }, {0x07}},
        BuilderCase{"TotpResponse", [](auto b, auto n, auto w) { return zek_TotpResponseCreate(b, n, w, 123456); },
                    {0x09, 0x40, 0xE2, 0x01, 0x00}},
        BuilderCase{"CertificateInit",
                    [](auto b, auto n, auto w) {
                        return zek_CertificateInitCreate(b, n, w, kCert1.data(), 3, kCert2.data(), 2);
                    },
                    concat({{0x0A, 0x03, 0x00}, kCert1, {0x02, 0x00}, kCert2})},
        BuilderCase{"CertificateResponse",
                    [](auto b, auto n, auto w) { return zek_CertificateResponseCreate(b, n, w, kR.data(), kS.data()); },
                    concat({{0x0C}, kR, kS})},
        BuilderCase{"PairingReply",
                    [](auto b, auto n, auto w) { return zek_PairingReplyCreate(b, n, w, 0x0102030405060708ull); },
                    {0x0E, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        BuilderCase{"AdminSetupRequest",
                    [](auto b, auto n, auto w) {
                        return zek_AdminSetupRequestCreate(b, n, w, kName.data(), kPassword.data());
                    },
                    concat({{0x15}, kName, kPassword})}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return info.param.name; });

TEST(ZekPayload, SystemAccountRefusesZeroSixAndNonBytes)
{
    // The listed types from 1 to 255 are accepted, 6 excepted; 0, 6 and values outside a byte are
    // refused.
    uint8_t buffer[2];
    uint16_t written = 0;
    for (int type : {1, 2, 3, 4, 5, 7, 255})
        EXPECT_TRUE(zek_SystemAccountCreate(buffer, 2, &written, type)) << type;
    for (int type : {0, 6, -1, 256})
        EXPECT_FALSE(zek_SystemAccountCreate(buffer, 2, &written, type)) << type;
}

TEST(ZekPayload, UserNameIsCutAtEightyTwoBytes)
{
    const std::string name(100, 'x');
    std::vector<uint8_t> buffer(120, 0xEE);
    uint16_t written = 0;
    // A 100-byte name is cut to its first 82 bytes, so 83 bytes are written and byte 83 keeps its
    // 0xEE.
    ASSERT_TRUE(zek_UserNameCreate(buffer.data(), 120, &written, name.data(), 100));
    EXPECT_EQ(written, 83);
    EXPECT_EQ(buffer[0], 0x05);
    EXPECT_EQ(std::string(buffer.begin() + 1, buffer.begin() + 83), name.substr(0, 82));
    EXPECT_EQ(buffer[83], 0xEE);

    // A null name of length 0 fills the field with zeros; a null name with length 1 is refused.
    ASSERT_TRUE(zek_UserNameCreate(buffer.data(), 120, &written, nullptr, 0));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 1, buffer.begin() + 83), std::vector<uint8_t>(82, 0));
    EXPECT_FALSE(zek_UserNameCreate(buffer.data(), 120, &written, nullptr, 1));
}

TEST(ZekPayload, CertificateInitRefusesLengthsBeyondSixteenBits)
{
    const std::vector<uint8_t> big(40000, 1);
    std::vector<uint8_t> buffer(100000);
    uint16_t written = 0;
    // 1 id byte + 2 + 40000 + 2 + 25530 = 65535, the largest count written can hold; one byte more
    // would overflow it.
    EXPECT_FALSE(zek_CertificateInitCreate(buffer.data(), 100000, &written, big.data(), 40000, big.data(), 40000));
    EXPECT_TRUE(zek_CertificateInitCreate(buffer.data(), 100000, &written, big.data(), 40000, big.data(), 25530));
    EXPECT_EQ(written, 65535);
    EXPECT_FALSE(zek_CertificateInitCreate(buffer.data(), 100000, &written, big.data(), 40000, big.data(), 25531));
}

struct ParserCase {
    std::string name;
    std::function<bool(const std::vector<uint8_t>&, uint64_t*)> parse;
    std::vector<uint8_t> valid; // minimal valid payload
    // The value the parser should produce, widened to 64 bits.
    uint64_t value;
};

void PrintTo(const ParserCase& c, std::ostream* out)
{
    *out << c.name;
}

class PayloadParsers : public ::testing::TestWithParam<ParserCase> {};

// Each parser reads a minimal payload, accepts trailing bytes, refuses a byte less and a
// wrong payload id.
TEST_P(PayloadParsers, CheckIdAndSize)
{
    const auto& c = GetParam();
    uint64_t value = 0;
    ASSERT_TRUE(c.parse(c.valid, &value));
    EXPECT_EQ(value, c.value);

    auto longer = c.valid;
    longer.insert(longer.end(), {0xAA, 0xBB});
    // value is reset so a result from the first parse can't pass for the second.
    value = 0;
    ASSERT_TRUE(c.parse(longer, &value));
    EXPECT_EQ(value, c.value);

    // Dropping the last byte must fail, and so must raising the id by one.
    const std::vector<uint8_t> shorter(c.valid.begin(), c.valid.end() - 1);
    EXPECT_FALSE(c.parse(shorter, &value));
    auto wrongId = c.valid;
    wrongId[0] = static_cast<uint8_t>(wrongId[0] + 1);
    EXPECT_FALSE(c.parse(wrongId, &value));
}

namespace {

template <typename Out, typename Fn>
std::function<bool(const std::vector<uint8_t>&, uint64_t*)> parser(Fn fn)
{
    return [fn](const std::vector<uint8_t>& p, uint64_t* value) {
        // Out is the type the codec function writes; widening it to uint64_t lets every parser
        // share ParserCase, and value is left alone on failure.
        Out out{};
        if (!fn(p.data(), static_cast<uint32_t>(p.size()), &out))
            return false;
        *value = static_cast<uint64_t>(out);
        return true;
    };
}

} // namespace

// TotpChallenge's bytes 01 to 08, read low byte first, give 0x0807060504030201; the
// PairingCodeReply case sets only the lowest and highest bytes, 0xFF and 0x80, to show all eight
// are read.
INSTANTIATE_TEST_SUITE_P(
    EveryParser, PayloadParsers,
    ::testing::Values(
        ParserCase{"ClientAuthResponse", parser<uint8_t>(zek_ClientAuthResponseGet), {0x02, 0x02}, 2},
        ParserCase{"AuthResult", parser<int>(zek_AuthResultGet), {0x11, 0x01}, 1},
        ParserCase{"TotpChallenge", parser<uint64_t>(zek_TotpChallengeGet),
                   {0x08, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 0x0807060504030201ull},
        ParserCase{"PairingCodeReply", parser<uint64_t>(zek_PairingCodeReplyGet),
                   {0x10, 0xFF, 0, 0, 0, 0, 0, 0, 0x80}, 0x80000000000000FFull},
        ParserCase{"AdminSetupReply", parser<int>(zek_AdminSetupReplyGet), {0x16, 0x05}, 5}),
    [](const ::testing::TestParamInfo<ParserCase>& info) { return info.param.name; });

TEST(ZekPayload, ResultCodesOutsideTheirRangeAreRefused)
{
    // AuthResult accepts 2 but not 3, and AdminSetupReply accepts 5 but not 6.
    int value = -1;
    const uint8_t locked[] = {0x11, 0x02}, three[] = {0x11, 0x03};
    EXPECT_TRUE(zek_AuthResultGet(locked, 2, &value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(zek_AuthResultGet(three, 2, &value));

    const uint8_t five[] = {0x16, 0x05}, six[] = {0x16, 0x06};
    EXPECT_TRUE(zek_AdminSetupReplyGet(five, 2, &value));
    EXPECT_FALSE(zek_AdminSetupReplyGet(six, 2, &value));

    // The acknowledgement byte is handed out as it is; judging it is the session's job.
    const uint8_t notAck[] = {0x02, 0x01};
    uint8_t ack = 0;
    EXPECT_TRUE(zek_ClientAuthResponseGet(notAck, 2, &ack));
    EXPECT_EQ(ack, 1);
}

TEST(ZekPayload, CertificateChallengePointsAtThirtyTwoBytes)
{
    const auto payload = concat({{0x0B}, pattern(32, 0x60)});
    const uint8_t* challenge = nullptr;
    // The challenge is the 32 bytes after the id, so 33 bytes are needed and the pointer lands on
    // byte 1.
    ASSERT_TRUE(zek_CertificateChallengeGet(payload.data(), 33, &challenge));
    EXPECT_EQ(challenge, payload.data() + 1);
    EXPECT_FALSE(zek_CertificateChallengeGet(payload.data(), 32, &challenge));
    EXPECT_FALSE(zek_CertificateChallengeGet(payload.data(), 33, nullptr));
}

TEST(ZekPayload, PayloadIdOfAnyFirstByte)
{
    int id = 0;
    const uint8_t single[] = {20};
    // Any first byte is returned as the id; an empty or null payload is refused.
    ASSERT_TRUE(zek_DecryptedPayloadIdGet(single, 1, &id));
    EXPECT_EQ(id, 20);
    EXPECT_FALSE(zek_DecryptedPayloadIdGet(single, 0, &id));
    EXPECT_FALSE(zek_DecryptedPayloadIdGet(nullptr, 1, &id));
}

#include "security/crypto.h"
#include "security/session_cipher_suite.h"

#include <botan/exceptn.h>
#include <gtest/gtest.h>

#include <numeric>

using Vexa::SecureBytes;
using Vexa::SessionCipherSuite;

namespace {

SecureBytes filled(std::size_t n, uint8_t value)
{
    return SecureBytes(n, value);
}

// Distinct keys per direction, as a derivation would give them.
Vexa::SessionKeys keysOfLength(std::size_t n)
{
    return {filled(n, 0xA1), filled(n, 0xB2), filled(n, 0xC3), filled(n, 0xD4)};
}

std::vector<uint8_t> counting(std::size_t n)
{
    std::vector<uint8_t> data(n);
    std::iota(data.begin(), data.end(), uint8_t{1});
    return data;
}

const std::vector<uint8_t> kIv(16, 0x5C);

// A suite whose send and receive keys are equal, so that what it encrypts it can decrypt.
SessionCipherSuite loopbackSuite(SessionCipherSuite::Cipher cipher, std::size_t keyLength)
{
    SessionCipherSuite suite;
    suite.select(cipher);
    suite.setKeys({filled(keyLength, 0x42), filled(keyLength, 0x42), filled(20, 0x17), filled(20, 0x17)});
    return suite;
}

} // namespace

struct PaddingCase {
    std::size_t plaintext;
    std::size_t ciphertext;
};

class X923Padding : public ::testing::TestWithParam<PaddingCase> {};

// X9.23: 1 to 16 pad bytes, zeros but the last, which holds the count; a block-aligned
// plaintext gets a whole block. The padding is read back through raw CBC.
TEST_P(X923Padding, PadsToTheNextBlockWithZerosAndTheCount)
{
    const auto [plainLength, cipherLength] = GetParam();
    SessionCipherSuite suite = loopbackSuite(SessionCipherSuite::Cipher::Aes128, 16);
    const auto plaintext = counting(plainLength);

    const SecureBytes ciphertext = suite.encrypt(kIv, plaintext);
    ASSERT_EQ(ciphertext.size(), cipherLength);

    const auto raw = Vexa::Crypto::Decrypt("AES-128/CBC/NoPadding", kIv, filled(16, 0x42), ciphertext);
    const std::size_t pad = cipherLength - plainLength;
    ASSERT_EQ(raw.back(), pad);
    EXPECT_TRUE(std::equal(plaintext.begin(), plaintext.end(), raw.begin()));
    for (std::size_t i = plainLength; i + 1 < raw.size(); ++i)
        EXPECT_EQ(raw[i], 0) << i;

    const SecureBytes decrypted = suite.decrypt(kIv, ciphertext);
    EXPECT_EQ(std::vector<uint8_t>(decrypted.begin(), decrypted.end()), plaintext);
}

INSTANTIATE_TEST_SUITE_P(Sizes, X923Padding,
                         ::testing::Values(PaddingCase{0, 16}, PaddingCase{1, 16}, PaddingCase{15, 16},
                                           PaddingCase{16, 32}, PaddingCase{17, 32}, PaddingCase{3087, 3088}),
                         [](const ::testing::TestParamInfo<PaddingCase>& info) {
                             return "plaintext" + std::to_string(info.param.plaintext);
                         });

TEST(SessionCipherSuite, Aes256UsesThirtyTwoByteKeys)
{
    SessionCipherSuite suite;
    suite.select(SessionCipherSuite::Cipher::Aes256);
    EXPECT_EQ(suite.cipherName(), "AES-256/CBC/X9.23");
    EXPECT_EQ(suite.cipherKeyLength(), 32u);
    EXPECT_THROW(suite.setKeys(keysOfLength(16)), Botan::Invalid_Key_Length);
    suite.setKeys(keysOfLength(32));

    const auto ciphertext = suite.encrypt(kIv, counting(5));
    const auto raw = Vexa::Crypto::Decrypt("AES-256/CBC/NoPadding", kIv, filled(32, 0xB2), ciphertext);
    EXPECT_EQ(raw.back(), 11);
}

TEST(SessionCipherSuite, EachDirectionHasItsOwnKeys)
{
    SessionCipherSuite suite;
    suite.setKeys(keysOfLength(16));
    const auto ciphertext = suite.encrypt(kIv, counting(20));
    // Sent with key 2 (0xB2): key 1 (0xA1), the receive key, does not open it.
    EXPECT_EQ(Vexa::Crypto::Decrypt("AES-128/CBC/X9.23", kIv, filled(16, 0xB2), ciphertext), counting(20));
    try {
        const auto wrong = suite.decrypt(kIv, ciphertext);
        EXPECT_NE(std::vector<uint8_t>(wrong.begin(), wrong.end()), counting(20));
    } catch (const Botan::Exception&) {
        // refused padding: equally fine
    }

    const auto mac = suite.calculateMac(counting(8));
    EXPECT_FALSE(suite.validateMac(counting(8), mac)) << "send and receive MAC keys must differ";
}

TEST(SessionCipherSuite, ValidateMacNeedsExactlyTwentyEqualBytes)
{
    SessionCipherSuite suite = loopbackSuite(SessionCipherSuite::Cipher::Aes128, 16);
    const auto data = counting(33);
    const SecureBytes mac = suite.calculateMac(data);
    ASSERT_EQ(mac.size(), 20u);
    EXPECT_TRUE(suite.validateMac(data, mac));

    EXPECT_FALSE(suite.validateMac(data, std::span(mac.data(), 19)));
    SecureBytes longer = mac;
    longer.push_back(0);
    EXPECT_FALSE(suite.validateMac(data, longer));
    EXPECT_FALSE(suite.validateMac(data, {}));

    for (std::size_t i : {std::size_t{0}, std::size_t{10}, std::size_t{19}}) {
        SecureBytes flipped = mac;
        flipped[i] ^= 0x01;
        EXPECT_FALSE(suite.validateMac(data, flipped)) << i;
    }
}

TEST(SessionCipherSuite, RefusesWorkBeforeKeysAndAfterASwitch)
{
    SessionCipherSuite suite;
    EXPECT_THROW(suite.encrypt(kIv, counting(4)), Botan::Key_Not_Set);
    EXPECT_THROW(suite.decrypt(kIv, filled(16, 0)), Botan::Key_Not_Set);
    EXPECT_THROW(suite.calculateMac(counting(4)), Botan::Key_Not_Set);
    EXPECT_THROW(suite.validateMac(counting(4), filled(20, 0)), Botan::Key_Not_Set);

    suite.setKeys(keysOfLength(16));
    EXPECT_NO_THROW(suite.encrypt(kIv, counting(4)));
    // A switch discards the keys.
    suite.select(SessionCipherSuite::Cipher::Aes256);
    EXPECT_FALSE(suite.isKeyed());
    EXPECT_THROW(suite.encrypt(kIv, counting(4)), Botan::Key_Not_Set);
}

TEST(SessionCipherSuite, RejectedKeysLeaveTheEarlierOnes)
{
    SessionCipherSuite suite = loopbackSuite(SessionCipherSuite::Cipher::Aes128, 16);
    const auto before = suite.encrypt(kIv, counting(7));
    Vexa::SessionKeys bad = keysOfLength(16);
    bad.sendCipher = filled(5, 1); // no AES key length
    EXPECT_ANY_THROW(suite.setKeys(bad));
    EXPECT_EQ(suite.encrypt(kIv, counting(7)), before);
}

TEST(SessionCipherSuite, DecryptRefusesBrokenCiphertexts)
{
    SessionCipherSuite suite = loopbackSuite(SessionCipherSuite::Cipher::Aes128, 16);
    EXPECT_ANY_THROW(suite.decrypt(kIv, filled(15, 0)));
    EXPECT_ANY_THROW(suite.decrypt(kIv, filled(17, 0)));

    // A block whose last byte is not a valid X9.23 count: encrypt it raw.
    SessionCipherSuite raw = loopbackSuite(SessionCipherSuite::Cipher::Aes128, 16);
    // Encrypting one block gives it plus a padding block; the first 16 bytes alone decrypt to
    // the block itself, whose last byte then counts as the padding.
    std::vector<uint8_t> lastByteTooBig = counting(16);
    lastByteTooBig.back() = 0x11;
    const auto bad = raw.encrypt(kIv, lastByteTooBig);
    EXPECT_ANY_THROW(suite.decrypt(kIv, std::span(bad.data(), 16)));
    // Non-zero filler in front of the count.
    std::vector<uint8_t> dirtyPad(16, 0x07);
    dirtyPad.back() = 0x04;
    const auto dirty = raw.encrypt(kIv, dirtyPad);
    EXPECT_ANY_THROW(suite.decrypt(kIv, std::span(dirty.data(), 16)));
}

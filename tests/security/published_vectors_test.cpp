// One runner for the published vectors in vectors/*.vec: each record runs through the
// library's own code path for its section.

#include "security/crypto.h"
#include "security/ec_key_agreement.h"
#include "security/hkdf.h"
#include "security/session_cipher_suite.h"
#include "security/soft_token_backend.h"
#include "security/token.h"
#include "security/token_yubikey.h"
#include "support/vector_file.h"
#include "support/yubikey_double.h"

#include <botan/system_rng.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using TestSupport::VectorRecord;

namespace {

// Copies SecureBytes into a plain vector so that EXPECT_EQ can compare it with the record's
// expected bytes.
std::vector<uint8_t> plain(const Vexa::SecureBytes& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void runHkdfExtract(const VectorRecord& v)
{
    EXPECT_EQ(plain(Vexa::Hkdf::extract(v.bytes("Salt"), v.bytes("IKM"))), v.bytes("PRK"));
}

void runHkdfExpand(const VectorRecord& v)
{
    const auto okm = v.bytes("OKM");
    // Asks expand for exactly as many bytes as the record's OKM holds, so the vector fixes the
    // output length.
    EXPECT_EQ(plain(Vexa::Hkdf::expand(v.bytes("PRK"), v.bytes("Info"), okm.size())), okm);
}

void runDecrypt(const VectorRecord& v)
{
    EXPECT_EQ(Vexa::Crypto::Decrypt(v.text("Algorithm"), v.bytes("IV"), v.bytes("Key"), v.bytes("Ciphertext")),
              v.bytes("Plaintext"));
}

void runSha256(const VectorRecord& v)
{
    const auto input = v.bytes("In");
    EXPECT_EQ(Vexa::Crypto::Sha256(input), v.bytes("Digest"));
    // Both Sha256 overloads, the one taking bytes and the one taking a string, must give the
    // record's digest for the same input.
    EXPECT_EQ(Vexa::Crypto::Sha256(std::string(input.begin(), input.end())), v.bytes("Digest"));
}

void runHmacSha1(const VectorRecord& v)
{
    // The vector's key becomes both MAC keys of a session; the cipher keys do not matter.
    const auto keyBytes = v.bytes("Key");
    const Vexa::SecureBytes key(keyBytes.begin(), keyBytes.end());
    const Vexa::SecureBytes cipherKey(16, 0x11);
    Vexa::SessionCipherSuite suite;
    suite.setKeys({cipherKey, cipherKey, key, key});
    // Checks both directions: the computed MAC must equal the record's, and validateMac must
    // accept the record's MAC for the same input.
    EXPECT_EQ(plain(suite.calculateMac(v.bytes("In"))), v.bytes("MAC"));
    EXPECT_TRUE(suite.validateMac(v.bytes("In"), v.bytes("MAC")));
}

void runEcdh(const VectorRecord& v)
{
    const auto scalar = v.bytes("Scalar");
    const auto peer = Vexa::EcKeyAgreement::pointFromAffine(v.bytes("PeerX"), v.bytes("PeerY"));
    Botan::System_RNG rng;
    // The scalar bytes are read as a big-endian number into a Botan BigInt, and the resulting
    // shared secret is compared with the record's.
    EXPECT_EQ(plain(Vexa::EcKeyAgreement::sharedSecret(Botan::BigInt(scalar.data(), scalar.size()), peer, rng)),
              v.bytes("Shared"));
}

void runTotp(const VectorRecord& v)
{
    const auto secret = v.bytes("Secret");
    // The record's fields are decimal text; std::stoull and std::stoul throw on a field that is
    // not a number, and that fails the test case.
    const uint64_t time = std::stoull(v.text("Time"));
    const uint64_t period = std::stoull(v.text("Period"));
    const auto digits = static_cast<uint8_t>(std::stoul(v.text("Digits")));
    const auto code = static_cast<uint32_t>(std::stoul(v.text("Code")));

    Vexa::SoftTokenBackend softToken(secret);
    EXPECT_EQ(softToken.getTotpCode(time, period, digits), code) << "soft token";

    // The device's own TOTP: period 10, 6 digits, also computed by a YubiKey.
    if (period == Vexa::SoftTokenBackend::Period && digits == Vexa::SoftTokenBackend::Digits) {
        EXPECT_EQ(softToken.getTotpCode(time), code) << "soft token, device settings";
        EXPECT_EQ(Vexa::Token::calculateTotpCode(time, secret), code) << "Token::calculateTotpCode";

        auto key = std::make_shared<TestSupport::YubiKeyDouble>();
        // The double holds only this credential, with the record's secret and digit count, and
        // slot 0 is selected before the code is requested.
        key->credentials.push_back({"rfc", secret, digits});
        Vexa::TokenYubiKey yubiKey(key->opener());
        ASSERT_TRUE(yubiKey.init());
        yubiKey.selectSlot(0);
        EXPECT_EQ(yubiKey.getTotpCode(time), code) << "YubiKey";
    }
}

// Maps a vector file's section name to the function that runs its records. The table is built
// once, on the first call, and shared by every test case.
const std::map<std::string, std::function<void(const VectorRecord&)>>& runners()
{
    static const std::map<std::string, std::function<void(const VectorRecord&)>> table{
        {"HKDF-Extract", runHkdfExtract},
        {"HKDF-Expand", runHkdfExpand},
        {"Decrypt", runDecrypt},
        {"SHA-256", runSha256},
        {"HMAC(SHA-1)", runHmacSha1},
        {"ECDH(brainpool256r1)", runEcdh},
        {"TOTP(HMAC-SHA1)", runTotp},
    };
    return table;
}

} // namespace

class PublishedVectors : public ::testing::TestWithParam<VectorRecord> {};

TEST_P(PublishedVectors, Match)
{
    const VectorRecord& record = GetParam();
    // A record whose section has no entry in the table fails the test instead of being skipped.
    const auto runner = runners().find(record.section);
    ASSERT_NE(runner, runners().end()) << "no runner for section [" << record.section << "]";
    runner->second(record);
}

// Creates one test case for each record read from the vector folder and names it by the record's
// name().
INSTANTIATE_TEST_SUITE_P(Files, PublishedVectors,
                         ::testing::ValuesIn(TestSupport::readVectorFolder(KIVO_SECURITY_VECTOR_DIR)),
                         [](const ::testing::TestParamInfo<VectorRecord>& info) { return info.param.name(); });

// The answers that the login functions install, called directly: soft-token codes, the
// hardware token's chain and signature (over the YubiKey double), signatures with a raw key,
// the PIN rule and the wiping of kept secrets.

#include "capi/login_answers.h"

#include "capi_rig.h"
#include "support/token_identity.h"
#include "support/totp.h"
#include "support/yubikey_double.h"

#include "security/token_yubikey.h"

#include <botan/data_src.h>
#include <botan/pubkey.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using Vexa::Capi::LoginAnswers::hardwareTokenChain;
using Vexa::Capi::LoginAnswers::signedByHardwareToken;
using Vexa::Capi::LoginAnswers::signedWithKey;
using Vexa::Capi::LoginAnswers::softTokenCode;

// Every signing test signs these 32 bytes, of which only the first five are non-zero, and
// answerVerifies checks against the same array, so the two must stay in step.
const std::array<uint8_t, 32> AnswersChallenge{0x11, 0x22, 0x33, 0x44, 0x55};

// Joins r and s into one buffer, r first, because the IEEE_1363 format takes the two halves side
// by side rather than DER; the key comes from the certificate, so true means that key signed
// AnswersChallenge with SHA-256.
bool answerVerifies(const Botan::X509_Certificate& certificate, const Vexa::Authenticator::Signature& signature)
{
    const auto key = certificate.load_subject_public_key();
    std::vector<uint8_t> rs(signature.r.begin(), signature.r.end());
    rs.insert(rs.end(), signature.s.begin(), signature.s.end());
    Botan::PK_Verifier verifier(*key, "EMSA1(SHA-256)", Botan::IEEE_1363);
    return verifier.verify_message(AnswersChallenge.data(), AnswersChallenge.size(), rs.data(), rs.size());
}

// Each call of the returned source opens a new TokenYubiKey through the double's opener, and the
// lambda shares the double, so fields changed on it later are seen by sources made earlier.
Vexa::Capi::HardwareTokenSource tokenOn(const std::shared_ptr<TestSupport::YubiKeyDouble>& key)
{
    return [key] { return std::make_shared<Vexa::TokenYubiKey>(key->opener()); };
}

} // namespace

// With one secret, any slot, even 7 or -3, answers with that secret; with two, slot 0 or 1 picks
// by position and 2, 5 or -1 give no code; with none there is no code.
TEST(CapiLoginAnswers, SoftTokenCodesComeFromTheNamedSecretOrTheOnlyOne)
{
    const std::vector<uint8_t> first{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<uint8_t> second{'s', 'e', 'c', 'o', 'n', 'd'};
    constexpr uint64_t challenge = 1700000000;
    struct Row {
        std::vector<std::vector<uint8_t>> secrets;
        int32_t tokenSlot;
        std::optional<std::vector<uint8_t>> answeringSecret;
    };
    const std::vector<Row> rows{
        {{}, 0, std::nullopt},          {{first}, 0, first},         {{first}, 7, first},
        {{first}, -3, first},           {{first, second}, 1, second}, {{first, second}, 0, first},
        {{first, second}, 2, std::nullopt}, {{first, second}, 5, std::nullopt}, {{first, second}, -1, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.secrets.size() << " secrets, token slot " << row.tokenSlot);
        // A fresh backend per row keeps one row's secrets out of the next.
        auto token = std::make_shared<Vexa::SoftTokenBackend>();
        for (const auto& secret : row.secrets)
            token->storeSecret("", secret);
        // softTokenCode returns a function of the challenge, and its result is compared with the
        // TOTP code the test support computes for the expected secret.
        const auto answer = softTokenCode([token] { return token; }, row.tokenSlot)(challenge);
        if (row.answeringSecret)
            EXPECT_EQ(answer, TestSupport::totpCode(*row.answeringSecret, challenge));
        else
            EXPECT_EQ(answer, std::nullopt);
    }
}

TEST(CapiLoginAnswers, TheHardwareTokenChainNeedsATokenWithACertificate)
{
    const TestPki::Identity authority = TestPki::makeRoot("token authority");
    const TestPki::Identity user = TestPki::issue(authority, {.commonName = "token user"});
    auto key = std::make_shared<TestSupport::YubiKeyDouble>();
    auto session = std::make_shared<Vexa::TavoClient>();
    // The chain answer is made once, before the double changes; each call below reopens the token,
    // so each change of state is seen.
    const auto chain = hardwareTokenChain(tokenOn(key), session);

    key->present = false;
    EXPECT_EQ(chain(), std::nullopt) << "no chain of two empty texts without a token";
    key->present = true;
    key->libraryWorks = false;
    EXPECT_EQ(chain(), std::nullopt);
    key->libraryWorks = true;
    EXPECT_EQ(chain(), std::nullopt) << "a token without a certificate";

    key->signatureCertificate = user.der();
    // The issuer is looked up in the session's store as it is when the device asks.
    session->certStore().setCertificate(CertificateStore::Certificate::Sm, authority.pem());
    const auto answer = chain();
    ASSERT_TRUE(answer.has_value());
    // The certificate comes back as PEM text; parsing it and encoding it to DER again must give
    // exactly the bytes stored on the token.
    Botan::DataSource_Memory pem(answer->certificate);
    EXPECT_EQ(Botan::X509_Certificate(pem).BER_encode(), user.der());
    EXPECT_EQ(answer->issuer, authority.pem());
}

TEST(CapiLoginAnswers, TheHardwareTokenSignsWithTheRightPinOnly)
{
    const TestSupport::TokenIdentity identity = TestSupport::issueTokenIdentity();
    auto key = std::make_shared<TestSupport::YubiKeyDouble>();
    key->signatureKey = identity.key;
    key->signatureCertificate = identity.certificate->BER_encode();
    key->pin = "24681357";
    Vexa::Capi::SecretKeeper secrets;

    // pinText turns the number into its eight-digit text, which the double then records in
    // verifiedPins.
    const auto wrong = signedByHardwareToken(tokenOn(key), secrets.keep(*Vexa::Capi::pinText(13572468)))(AnswersChallenge);
    EXPECT_EQ(wrong, std::nullopt);
    const auto right = signedByHardwareToken(tokenOn(key), secrets.keep(*Vexa::Capi::pinText(24681357)))(AnswersChallenge);
    ASSERT_TRUE(right.has_value());
    EXPECT_TRUE(answerVerifies(*identity.certificate, *right));
    // Both PINs were tried on the token, the wrong one first.
    EXPECT_EQ(key->verifiedPins, (std::vector<std::string>{"13572468", "24681357"}));

    key->present = false;
    // A missing token gives no signature even with the right PIN.
    EXPECT_EQ(signedByHardwareToken(tokenOn(key), secrets.keep(std::string("24681357")))(AnswersChallenge), std::nullopt);
}

TEST(CapiLoginAnswers, ARawKeySignsUntilItsCopyIsWiped)
{
    const TestPki::Pki& pki = CapiRig::pki();
    Vexa::Capi::SecretKeeper secrets;
    // sign is kept and called again after wipeAll, so it must read the keeper's copy when it is
    // called.
    const auto sign = signedWithKey(secrets.keep(pki.eecKivoPd.rawPrivateKey()));
    const auto answer = sign(AnswersChallenge);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answerVerifies(*pki.eecKivoPd.certificate, *answer));

    // A zero scalar makes the signer throw: no answer, and nothing escapes.
    EXPECT_EQ(signedWithKey(secrets.keep(std::vector<uint8_t>(32, 0)))(AnswersChallenge), std::nullopt);
    // An empty key is refused the same way.
    EXPECT_EQ(signedWithKey(secrets.keep(std::vector<uint8_t>()))(AnswersChallenge), std::nullopt);

    const auto password = Vexa::Capi::LoginAnswers::password(secrets.keep(std::string("kept")));
    EXPECT_EQ(password(), std::optional<std::string>("kept"));
    // After wipeAll both answers made earlier return nothing, so neither holds a copy of its own.
    secrets.wipeAll();
    EXPECT_EQ(sign(AnswersChallenge), std::nullopt);
    EXPECT_EQ(password(), std::nullopt);
}

// Accepted PINs run from 100000 to 99999999, six to eight digits with no leading zero; zero,
// negatives and both int32 extremes give no text.
TEST(CapiLoginAnswers, APinIsANumberOfSixToEightDigits)
{
    const std::vector<std::pair<int32_t, std::optional<std::string>>> rows{
        {0, std::nullopt},          {99999, std::nullopt},           {100000, "100000"},
        {123456, "123456"},         {99999999, "99999999"},          {100000000, std::nullopt},
        {-123456, std::nullopt},    {INT32_MIN, std::nullopt},        {INT32_MAX, std::nullopt},
    };
    for (const auto& [pin, text] : rows)
        EXPECT_EQ(Vexa::Capi::pinText(pin), text) << pin;
}

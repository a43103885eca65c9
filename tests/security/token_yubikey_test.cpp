// The YubiKey token against the YubiKey double: the OATH commands and their answers, the
// PIN, the certificate and the ECDSA signature. The RSA block is checked against openssl in
// token_yubikey_rsa_test.cpp.

#include "security/soft_token_backend.h"
#include "security/token.h"
#include "security/token_yubikey.h"
#include "support/log_capture.h"
#include "support/token_identity.h"
#include "support/yubikey_double.h"

#include <botan/data_src.h>
#include <botan/pubkey.h>
#include <botan/x509cert.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using TestSupport::YubiKeyDouble;
using Bytes = std::vector<uint8_t>;

namespace {

// Twenty ASCII digit bytes, the secret of the first credential on the double.
const Bytes kSecret{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
// A second 20-byte secret, so codes from the two slots differ.
const Bytes kOtherSecret{0x3D, 0xC6, 0xCA, 0xA4, 0x82, 0x4A, 0x6D, 0x28, 0x87, 0x67,
                         0xB2, 0x33, 0x1E, 0x20, 0xB4, 0x31, 0x66, 0xCB, 0x85, 0xD9};
// The first command each OATH use sends; its second byte, 0xA4, is the key failingTransfers uses
// to make this transfer fail.
const Bytes kSelectOath{0x00, 0xA4, 0x04, 0x00, 0x07, 0xA0, 0x00, 0x00, 0x05, 0x27, 0x21, 0x01};
// Listing command; its second byte 0xA1 is the failingTransfers key for the listing.
const Bytes kList{0x00, 0xA1, 0x00, 0x00, 0x00};

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Reference code from the software token over the same secret with a 10-second step, which the
// code read from the double must equal.
uint32_t softCode(const Bytes& secret, uint64_t time, uint8_t digits = 6)
{
    return Vexa::SoftTokenBackend(secret).getTotpCode(time, 10, digits);
}

class TokenYubiKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two credentials, so slot 0 is plant-a and slot 1 is plant-b after init.
        key->credentials.push_back({"plant-a", kSecret, 6});
        key->credentials.push_back({"plant-b", kOtherSecret, 6});
    }

    // Declared before token so it is built first; token's initializer calls key->opener() and
    // would otherwise use an unconstructed pointer.
    std::shared_ptr<YubiKeyDouble> key = std::make_shared<YubiKeyDouble>();
    Vexa::TokenYubiKey token{key->opener()};
};

} // namespace

// --- init and the credential list ---

TEST_F(TokenYubiKeyTest, InitSelectsTheOathApplicationAndListsItsCredentials)
{
    ASSERT_TRUE(token.init());
    // Exactly two commands: the application select, then the listing.
    ASSERT_EQ(key->commands.size(), 2u);
    EXPECT_EQ(key->commands[0], kSelectOath);
    EXPECT_EQ(key->commands[1], kList);
    EXPECT_EQ(token.slotCount(), 2);
    EXPECT_EQ(token.slotName(0), "plant-a");
    EXPECT_EQ(token.slotName(1), "plant-b");
    // A slot past the end gives an empty name rather than failing.
    EXPECT_EQ(token.slotName(2), "");
}

struct InitFailure {
    std::string name;
    std::function<void(YubiKeyDouble&)> breakIt;
    QString logLine;
};

// Each case breaks the double one way before init; the name becomes the test name.
class TokenYubiKeyInitFailures : public ::testing::TestWithParam<InitFailure> {};

TEST_P(TokenYubiKeyInitFailures, AreLoggedAndReportedAsFalse)
{
    auto key = std::make_shared<YubiKeyDouble>();
    GetParam().breakIt(*key);
    Vexa::TokenYubiKey token(key->opener());
    LogCapture log;
    EXPECT_FALSE(token.init());
    EXPECT_TRUE(log.contains(GetParam().logLine)) << log.text().toStdString();
    // Whatever step fails, the library context opened for the attempt is released.
    EXPECT_EQ(key->contextsOpen, 0) << "a failed init keeps no context";
}

// A reader whose name is not one init accepts, an empty reader list and an absent key all end at
// the connect step; only a failing select transfer reaches the later message.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenYubiKeyInitFailures,
    ::testing::Values(
        InitFailure{"NoLibraryContext", [](YubiKeyDouble& k) { k.libraryWorks = false; },
                    "TokenYubiKey::init(): failed to init."},
        InitFailure{"NoYubicoReader", [](YubiKeyDouble& k) { k.readers = {"Generic USB Smart Card Reader 00 00"}; },
                    "TokenYubiKey::init(): failed to connect."},
        InitFailure{"NoReaderAtAll", [](YubiKeyDouble& k) { k.readers.clear(); },
                    "TokenYubiKey::init(): failed to connect."},
        InitFailure{"KeyPulledOut", [](YubiKeyDouble& k) { k.present = false; },
                    "TokenYubiKey::init(): failed to connect."},
        InitFailure{"SelectTransferFails",
                    [](YubiKeyDouble& k) { k.failingTransfers[0xA4] = Vexa::PivStatus::PcscError; },
                    "TokenYubiKey::init(): failed to select application."}),
    [](const auto& info) { return info.param.name; });

TEST_F(TokenYubiKeyTest, AFailedListingKeepsTheEarlierNamesAndStillSucceeds)
{
    ASSERT_TRUE(token.init());
    key->failingTransfers[0xA1] = Vexa::PivStatus::PcscError;
    // The listing transfer fails, but init still returns true and the two names read before are
    // kept.
    EXPECT_TRUE(token.init());
    EXPECT_EQ(token.slotCount(), 2);

    // An answer longer than the 255-byte response buffer fails the transfer the same way.
    key->failingTransfers.clear();
    // Twenty more names of over 30 characters each add more than 600 bytes to the answer, well
    // past 255.
    for (int i = 0; i < 20; ++i)
        key->credentials.push_back({"a rather long credential name " + std::to_string(i), kSecret, 6});
    EXPECT_TRUE(token.init());
    EXPECT_EQ(token.slotCount(), 2);
}

TEST_F(TokenYubiKeyTest, AListingThatStartsWithAnotherTagHasNoSlots)
{
    // The first entry's tag is 0x71, not 0x72, so nothing is read and init still succeeds.
    key->listAnswer = Bytes{0x71, 0x03, 'a', 'b', 'c'};
    EXPECT_TRUE(token.init());
    EXPECT_EQ(token.slotCount(), 0);
}

TEST_F(TokenYubiKeyTest, TheListingEndsAtTheFirstOtherTagOrACutEntry)
{
    // Entries have the form 0x72, length, type byte 0x21, name, so length 4 is the type byte plus
    // three characters; the 0x79 entry stops reading before "three".
    key->listAnswer = concat({{0x72, 0x04, 0x21}, bytesOf("one"), {0x72, 0x04, 0x21}, bytesOf("two"),
                              {0x79, 0x01, 0x00}, {0x72, 0x06, 0x21}, bytesOf("three")});
    ASSERT_TRUE(token.init());
    EXPECT_EQ(token.slotCount(), 2);
    EXPECT_EQ(token.slotName(1), "two");

    // Length 9 promises more than the four bytes that follow, so the cut entry is dropped and only
    // "one" stays.
    key->listAnswer = concat({{0x72, 0x04, 0x21}, bytesOf("one"), {0x72, 0x09, 0x21}, bytesOf("cut")});
    ASSERT_TRUE(token.init());
    EXPECT_EQ(token.slotCount(), 1);

    // A zero length has no room for the type byte, so reading stops before the valid entry after
    // it.
    key->listAnswer = concat({{0x72, 0x00}, {0x72, 0x04, 0x21}, bytesOf("one")});
    ASSERT_TRUE(token.init());
    EXPECT_EQ(token.slotCount(), 0) << "an entry without its type byte ends the run";
}

TEST_F(TokenYubiKeyTest, AtMostTwentyFiveNamesOfAtMostSeventyNineCharacters)
{
    key->credentials.clear();
    for (int i = 0; i < 30; ++i) {
        std::string name = "c";
        name += std::to_string(i); // "c" + std::to_string(i) trips GCC 12's -Wrestrict at -O3
        key->credentials.push_back({name, kSecret, 6});
    }
    ASSERT_TRUE(token.init());
    // Of 30 credentials only the first 25 become slots, c0 to c24.
    EXPECT_EQ(token.slotCount(), 25);
    EXPECT_EQ(token.slotName(24), "c24");

    key->credentials = {{std::string(100, 'n'), kSecret, 6}};
    ASSERT_TRUE(token.init());
    // A 100-character name is cut to its first 79 characters.
    EXPECT_EQ(token.slotName(0), std::string(79, 'n'));
}

TEST_F(TokenYubiKeyTest, EachInitReleasesTheEarlierContextBeforeOpeningANewOne)
{
    ASSERT_TRUE(token.init());
    ASSERT_TRUE(token.init());
    EXPECT_EQ(key->contextsOpened, 2);
    EXPECT_EQ(key->contextsOpen, 1);
    // A peak of one open context shows the earlier one was released before the second was opened,
    // not after.
    EXPECT_EQ(key->mostContextsOpen, 1);
}

TEST_F(TokenYubiKeyTest, TheSelectionSurvivesInitAndAnInvalidSlotClearsIt)
{
    ASSERT_TRUE(token.init());
    token.selectSlot(1);
    ASSERT_TRUE(token.init());
    // After the second init slot 1 still computes with kOtherSecret, so init keeps the selection.
    EXPECT_EQ(token.getTotpCode(59), softCode(kOtherSecret, 59));

    // Slot 2 does not exist, so the selection is cleared and getTotpCode answers 0 without sending
    // anything.
    token.selectSlot(2);
    key->commands.clear();
    EXPECT_EQ(token.getTotpCode(59), 0u);
    EXPECT_TRUE(key->commands.empty()) << "nothing is sent without a selected slot";
}

// --- TOTP ---

TEST_F(TokenYubiKeyTest, TheCodeIsComputedForTheCounterTimeByTen)
{
    ASSERT_TRUE(token.init());
    token.selectSlot(0);
    key->commands.clear();

    EXPECT_EQ(token.getTotpCode(59), softCode(kSecret, 59));
    // Length 0x13 is 19: 2 + 7 for the name "plant-a" under tag 0x71, plus 2 + 8 for the counter
    // under tag 0x74; the counter is 59 / 10 = 5, sent as eight big-endian bytes.
    const Bytes calculate = concat({{0x00, 0xA2, 0x00, 0x00, 0x13, 0x71, 0x07}, bytesOf("plant-a"),
                                    {0x74, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05}});
    // The OATH application is selected again before each calculation, so TOTP does not rely on the
    // applet left selected by earlier calls.
    EXPECT_EQ(key->commands, (std::vector<Bytes>{kSelectOath, calculate}));
}

TEST_F(TokenYubiKeyTest, CodesMatchTheSoftTokenOverTheSameSecret)
{
    ASSERT_TRUE(token.init());
    for (int slot = 0; slot < 2; ++slot) {
        token.selectSlot(slot);
        const Bytes& secret = slot == 0 ? kSecret : kOtherSecret;
        // Times include 0, values just below and past a step boundary, a 2^40 value and the
        // largest uint64_t, whose counter ~0 / 10 still fills most of the eight counter bytes.
        for (const uint64_t time : {uint64_t{0}, uint64_t{9}, uint64_t{1111111109}, uint64_t{1700000005},
                                    uint64_t{1} << 40, ~uint64_t{0}})
            EXPECT_EQ(token.getTotpCode(time), softCode(secret, time)) << "slot " << slot << ", time " << time;
    }
}

TEST_F(TokenYubiKeyTest, TheDigitCountOfTheAnswerDecides)
{
    key->credentials = {{"eight", kSecret, 8}, {"seven", kSecret, 7}};
    ASSERT_TRUE(token.init());
    token.selectSlot(0);
    const uint32_t eight = token.getTotpCode(1111111109);
    EXPECT_EQ(eight, softCode(kSecret, 1111111109, 8));
    // An 8-digit code stays below 10^8, so the digit count from the answer sets the modulus.
    EXPECT_LT(eight, 100000000u);

    token.selectSlot(1);
    // Seven digits are not read, so the code is 0 even though the double answered.
    EXPECT_EQ(token.getTotpCode(1111111109), 0u) << "only 6 and 8 digits are read";
}

struct BadAnswer {
    std::string name;
    std::function<void(YubiKeyDouble&)> spoil;
};

class TokenYubiKeyBadAnswers : public ::testing::TestWithParam<BadAnswer> {};

// The first call must give a nonzero code, so the zero after spoil comes from the spoiled answer
// alone.
TEST_P(TokenYubiKeyBadAnswers, GiveZero)
{
    auto key = std::make_shared<YubiKeyDouble>();
    key->credentials.push_back({"plant-a", kSecret, 6});
    Vexa::TokenYubiKey token(key->opener());
    ASSERT_TRUE(token.init());
    token.selectSlot(0);
    ASSERT_NE(token.getTotpCode(59), 0u);

    GetParam().spoil(*key);
    LogCapture log;
    EXPECT_EQ(token.getTotpCode(59), 0u);
    // Every failure logs a line with this method prefix.
    EXPECT_TRUE(log.containsText("TokenYubiKey::getTotpCode(): "));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenYubiKeyBadAnswers,
    ::testing::Values(
        BadAnswer{"TruncatedResponseTag", [](YubiKeyDouble& k) { k.calculateAnswer = concat({{0x76, 0x15, 6}, Bytes(20, 1)}); }},
        BadAnswer{"LengthNotAboveTwenty", [](YubiKeyDouble& k) { k.calculateAnswer = concat({{0x75, 0x14, 6}, Bytes(19, 1)}); }},
        BadAnswer{"AnswerCutShort", [](YubiKeyDouble& k) { k.calculateAnswer = concat({{0x75, 0x15, 6}, Bytes(10, 1)}); }},
        BadAnswer{"EmptyAnswer", [](YubiKeyDouble& k) { k.calculateAnswer = Bytes{}; }},
        BadAnswer{"CredentialGone", [](YubiKeyDouble& k) { k.credentials.clear(); }},
        BadAnswer{"TransferFails", [](YubiKeyDouble& k) { k.failingTransfers[0xA2] = Vexa::PivStatus::PcscError; }},
        BadAnswer{"KeyPulledOut", [](YubiKeyDouble& k) { k.present = false; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(TokenYubiKeyTest, TotpStillWorksAfterThePivApplicationWasUsed)
{
    ASSERT_TRUE(token.init());
    token.selectSlot(0);
    ASSERT_TRUE(token.login(key->pin));
    // The PIN login leaves the PIV applet selected on the double, yet the next code is right
    // because TOTP selects OATH first.
    EXPECT_EQ(key->selected, YubiKeyDouble::Applet::Piv);
    EXPECT_EQ(token.getTotpCode(59), softCode(kSecret, 59));
}

TEST_F(TokenYubiKeyTest, APulledKeyFailsUntilInitConnectsAgain)
{
    ASSERT_TRUE(token.init());
    token.selectSlot(0);
    key->present = false;
    // With the key gone both TOTP and login fail, and they keep failing until init connects again.
    EXPECT_EQ(token.getTotpCode(59), 0u);
    EXPECT_FALSE(token.login(key->pin));

    key->present = true;
    ASSERT_TRUE(token.init());
    EXPECT_EQ(token.getTotpCode(59), softCode(kSecret, 59));
}

// --- storing a credential ---

TEST_F(TokenYubiKeyTest, StoreSecretPutsATotpCredentialTheKeyThenComputes)
{
    ASSERT_TRUE(token.init());
    key->commands.clear();
    const Bytes secret{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
    ASSERT_TRUE(token.storeSecret("boiler 3", secret));

    // Length 0x1C is 28: 2 + 8 for "boiler 3" under tag 0x71 plus 2 + 16 under tag 0x73, where
    // 0x10 is 16, the two bytes 0x21 and 0x06 plus the 14 secret bytes.
    const Bytes put = concat({{0x00, 0x01, 0x00, 0x00, 0x1C, 0x71, 0x08}, bytesOf("boiler 3"), {0x73, 0x10, 0x21, 0x06}, secret});
    EXPECT_EQ(key->commands, (std::vector<Bytes>{kSelectOath, put}));

    // The new credential is only seen as a slot after the next init lists it again; it comes
    // third, as slot 2.
    ASSERT_TRUE(token.init());
    ASSERT_EQ(token.slotName(2), "boiler 3");
    token.selectSlot(2);
    EXPECT_EQ(token.getTotpCode(1700000000), softCode(secret, 1700000000));
}

TEST_F(TokenYubiKeyTest, StoreSecretReportsTheKeysRefusal)
{
    ASSERT_TRUE(token.init());
    // The double already holds two credentials, so it refuses a third.
    key->credentialCapacity = 2;
    LogCapture log;
    EXPECT_FALSE(token.storeSecret("one too many", kSecret)) << "status word 6A84: no space";
    EXPECT_TRUE(log.containsText("TokenYubiKey::storeSecret(): the key did not store the credential"));

    // A failing put transfer, keyed by its instruction byte 0x01, is refused too.
    key->failingTransfers[0x01] = Vexa::PivStatus::PcscError;
    EXPECT_FALSE(token.storeSecret("plant-a", kSecret));
}

TEST_F(TokenYubiKeyTest, StoreSecretRefusesWhatDoesNotFitOneCommand)
{
    ASSERT_TRUE(token.init());
    key->commands.clear();
    // A 200-character name and 60 secret bytes need 2 + 200 + 4 + 60 = 266 bytes, more than the
    // one-byte length field holds, so nothing is sent at all.
    EXPECT_FALSE(token.storeSecret(std::string(200, 'n'), Bytes(60, 1)));
    EXPECT_TRUE(key->commandsWith(0x01).empty());
}

TEST_F(TokenYubiKeyTest, NeverLogsSecretsPinsOrCodes)
{
    LogCapture log;
    ASSERT_TRUE(token.init());
    token.selectSlot(0);
    const uint32_t code = token.getTotpCode(59);
    // Covers a stored secret, a refused store, a login and, with the key pulled, failing TOTP and
    // login; none of the log lines may contain the secret, the PIN or the code.
    token.storeSecret("one too many", bytesOf("SECRETSECRETSECRET"));
    key->credentialCapacity = 0;
    token.storeSecret("refused", bytesOf("SECRETSECRETSECRET"));
    token.login("975310");
    key->present = false;
    token.getTotpCode(59);
    token.login("975310");

    EXPECT_FALSE(log.containsText("SECRET"));
    EXPECT_FALSE(log.containsText("975310"));
    EXPECT_FALSE(log.containsText(QString::number(code)));
}

// --- PIN ---

TEST(TokenYubiKeyLogin, OnlySigningNeedsThePin)
{
    // Built without an opener; needsLogin answers without a connection.
    Vexa::TokenYubiKey token;
    EXPECT_FALSE(token.needsLogin(Vexa::TokenUseCase::Totp));
    EXPECT_TRUE(token.needsLogin(Vexa::TokenUseCase::Sign));
}

TEST_F(TokenYubiKeyTest, TheRightPinLogsIn)
{
    ASSERT_TRUE(token.init());
    EXPECT_TRUE(token.login("123456"));
    EXPECT_TRUE(key->pinVerified);
    EXPECT_EQ(key->verifiedPins, std::vector<std::string>{"123456"});
}

TEST_F(TokenYubiKeyTest, WrongPinsCountDownUntilTheKeyBlocks)
{
    ASSERT_TRUE(token.init());
    // No PIN has been tried yet, so the count comes from asking the key.
    EXPECT_EQ(token.loginTries(), 3) << "the key is asked before the first verification";

    EXPECT_FALSE(token.login("000000"));
    EXPECT_EQ(token.loginTries(), 2);
    EXPECT_FALSE(token.login("111111"));
    EXPECT_EQ(token.loginTries(), 1);
    // A right PIN with one try left resets the count, so the loop below starts again from the full
    // count.
    EXPECT_TRUE(token.login("123456")) << "a right PIN before the last try resets the counter";

    for (int i = 0; i < YubiKeyDouble::PinTries; ++i)
        EXPECT_FALSE(token.login("000000"));
    EXPECT_EQ(token.loginTries(), 0);
    // Once the count is 0 the key refuses even the right PIN and no verification stays in place.
    EXPECT_FALSE(token.login("123456")) << "blocked: even the right PIN is refused";
    EXPECT_EQ(token.loginTries(), 0);
    EXPECT_FALSE(key->pinVerified);
}

// Whether to ask for the PIN at all depends on this count, so an untouched key must not read as
// blocked; a blocked one must.
TEST_F(TokenYubiKeyTest, BeforeAnyVerificationTheKeyIsAskedForItsCount)
{
    // Tries on the key, an optional failing status for the query, and the count loginTries must
    // report.
    struct Row {
        int triesOnTheKey;
        std::optional<Vexa::PivStatus> queryFails;
        int reported;
    };
    for (const Row& row : {Row{3, std::nullopt, 3}, Row{1, std::nullopt, 1}, Row{0, std::nullopt, 0},
                           Row{3, Vexa::PivStatus::PcscError, 0}}) {
        key->pinTriesLeft = row.triesOnTheKey;
        key->pinRetriesStatus = row.queryFails;
        ASSERT_TRUE(token.init());
        EXPECT_EQ(token.loginTries(), row.reported) << row.triesOnTheKey;
        EXPECT_TRUE(key->verifiedPins.empty()) << "no PIN is spent on asking";
    }
}

// Asking again would reselect the PIV application and undo the verification before signing.
TEST_F(TokenYubiKeyTest, OnceKnownTheCountIsNotAskedAgainUntilTheNextInit)
{
    ASSERT_TRUE(token.init());
    ASSERT_EQ(token.loginTries(), 3);
    ASSERT_TRUE(token.login("123456"));
    // The count is already known, so this call must not send a new query that would reselect PIV
    // and end the verification.
    token.loginTries();
    EXPECT_EQ(key->pinRetriesQueries, 1);
    EXPECT_TRUE(key->pinVerified);

    key->pinTriesLeft = 2;
    ASSERT_TRUE(token.init());
    // init drops the cached count, so the first call after it asks the key again.
    EXPECT_EQ(token.loginTries(), 2) << "a new connection asks again";
    EXPECT_EQ(key->pinRetriesQueries, 2);
}

TEST_F(TokenYubiKeyTest, APinTheLibraryRefusesToSendLeavesTheCountAlone)
{
    ASSERT_TRUE(token.init());
    ASSERT_FALSE(token.login("000000"));
    ASSERT_EQ(token.loginTries(), 2);
    // A PIN over eight characters is refused before it reaches the key, so neither the count on
    // the key nor the reported count goes down.
    EXPECT_FALSE(token.login("123456789")) << "longer than 8 characters";
    EXPECT_EQ(token.loginTries(), 2);
    EXPECT_EQ(key->pinTriesLeft, 2);
}

TEST_F(TokenYubiKeyTest, WithoutAConnectionNothingIsVerified)
{
    // No init, so no connection: login fails, the count is 0 and no PIN reaches the key.
    EXPECT_FALSE(token.login("123456"));
    EXPECT_EQ(token.loginTries(), 0);
    EXPECT_TRUE(key->verifiedPins.empty());

    key->libraryWorks = false;
    EXPECT_FALSE(token.init());
    EXPECT_FALSE(token.login("123456"));
    std::vector<uint8_t> signature(256);
    // After a failed init, RSA signing fails and the certificate is empty as well.
    EXPECT_EQ(token.signRSA2048(kSecret, signature), Vexa::SignatureResult::Failed);
    EXPECT_EQ(token.getCertificate(), "");
}

// --- certificate and ECDSA signature ---

class TokenYubiKeyPiv : public TokenYubiKeyTest {
protected:
    // The identity is issued once for the whole suite and shared by every test in it.
    static void SetUpTestSuite() { sIdentity = TestSupport::issueTokenIdentity(); }
    // Keys are released before the process ends, while the cryptographic library is still
    // there to free their memory.
    static void TearDownTestSuite() { sIdentity = {}; }

    void SetUp() override
    {
        TokenYubiKeyTest::SetUp();
        key->signatureKey = sIdentity.key;
        // The double holds the certificate as DER; getCertificate must turn it into PEM.
        key->signatureCertificate = sIdentity.certificate->BER_encode();
        ASSERT_TRUE(token.init());
    }

    // Botan's IEEE_1363 format takes r and s as one fixed-length concatenation, and EMSA1(SHA-256)
    // hashes the message first, so data is passed unhashed.
    static bool verifies(const Bytes& data, Bytes r, const Bytes& s)
    {
        const auto publicKey = sIdentity.certificate->load_subject_public_key();
        r.insert(r.end(), s.begin(), s.end());
        Botan::PK_Verifier verifier(*publicKey, "EMSA1(SHA-256)", Botan::IEEE_1363);
        return verifier.verify_message(data, r);
    }

    static TestSupport::TokenIdentity sIdentity;
};

// Out-of-class definition of the static member, needed because it is not inline.
TestSupport::TokenIdentity TokenYubiKeyPiv::sIdentity;

TEST_F(TokenYubiKeyPiv, TheCertificateIsPemWithItsBase64OnOneLine)
{
    const std::string pem = token.getCertificate();
    const std::string head = "-----BEGIN CERTIFICATE-----\n";
    const std::string tail = "\n-----END CERTIFICATE-----";
    // rfind with start 0 only matches at the very beginning, so the header must come first.
    ASSERT_EQ(pem.rfind(head, 0), 0u);
    ASSERT_EQ(pem.size() - pem.rfind(tail), tail.size()) << "no line end after the footer";
    // The text between header and footer must hold no line break, so the base64 stays on one line.
    EXPECT_EQ(pem.substr(head.size(), pem.size() - head.size() - tail.size()).find('\n'), std::string::npos);

    Botan::DataSource_Memory source(pem);
    // Parsing the PEM again must give back the exact DER stored on the double.
    EXPECT_EQ(Botan::X509_Certificate(source).BER_encode(), key->signatureCertificate);
}

TEST_F(TokenYubiKeyPiv, TheTokenFrontEndReadsTheSubjectFromTheKey)
{
    // Token wraps a TokenYubiKey on the same double, so its exported text and subject must match
    // those read directly.
    Vexa::Token front(std::make_shared<Vexa::TokenYubiKey>(key->opener()));
    ASSERT_TRUE(front.init());
    EXPECT_EQ(front.exportUserCertificate(), token.getCertificate());
    const Vexa::CertificateSubject subject = front.getUserCertSubject();
    EXPECT_EQ(subject.givenName, "Jörg");
    EXPECT_EQ(subject.organizationalUnit, 2);
}

TEST_F(TokenYubiKeyPiv, NoCertificateOrOneTooLargeGivesAnEmptyText)
{
    // One byte over CertificateLength counts as too large, and an empty certificate gives an empty
    // text as well.
    key->signatureCertificate = Bytes(Vexa::TokenYubiKey::CertificateLength + 1, 0x30);
    EXPECT_EQ(token.getCertificate(), "");
    key->signatureCertificate.clear();
    EXPECT_EQ(token.getCertificate(), "");
}

TEST_F(TokenYubiKeyPiv, SignsTheSha256OfTheDataWithTheP256Key)
{
    ASSERT_TRUE(token.login(key->pin));
    const Bytes challenge = bytesOf("thirty-two bytes of challenge!!!");
    // ECDSA signatures differ each time, so eight are made and each must verify for this challenge
    // and fail for another.
    for (int i = 0; i < 8; ++i) {
        Bytes r, s;
        ASSERT_TRUE(token.sign(challenge, r, s));
        ASSERT_EQ(r.size(), 32u);
        ASSERT_EQ(s.size(), 32u);
        EXPECT_TRUE(verifies(challenge, r, s));
        EXPECT_FALSE(verifies(bytesOf("another challenge"), r, s));
    }
}

TEST_F(TokenYubiKeyPiv, SigningWithoutThePinFails)
{
    Bytes r{7}, s{7};
    EXPECT_FALSE(token.sign(bytesOf("challenge"), r, s));
    // A refused signature leaves r and s as they were.
    EXPECT_EQ(r, Bytes{7}) << "outputs stay untouched";

    ASSERT_TRUE(token.login(key->pin));
    token.selectSlot(0);
    token.getTotpCode(59); // selecting the OATH application ends the PIN verification
    EXPECT_FALSE(token.sign(bytesOf("challenge"), r, s));
}

struct DerCase {
    std::string name;
    Bytes der;
    bool ok;
    Bytes r;
    Bytes s;
};

class TokenYubiKeyDerSignatures : public TokenYubiKeyPiv, public ::testing::WithParamInterface<DerCase> {};

TEST_P(TokenYubiKeyDerSignatures, BecomeTwoHalvesOf32Bytes)
{
    const DerCase& c = GetParam();
    // The double answers with this DER signature; r and s start at 0xEE so a failure that wrote
    // nothing can be seen.
    key->ecdsaSignature = c.der;
    ASSERT_TRUE(token.login(key->pin));
    Bytes r{0xEE}, s{0xEE};
    ASSERT_EQ(token.sign(bytesOf("challenge"), r, s), c.ok);
    EXPECT_EQ(r, c.ok ? c.r : Bytes{0xEE});
    EXPECT_EQ(s, c.ok ? c.s : Bytes{0xEE});
}

namespace {

const Bytes kR32(32, 0x11);
const Bytes kS32(32, 0x22);
// Puts zeros in front of value to build padded halves and INTEGERs with a leading zero.
Bytes withZero(std::size_t zeros, const Bytes& value)
{
    Bytes padded(zeros, 0x00);
    padded.insert(padded.end(), value.begin(), value.end());
    return padded;
}
// DER INTEGER with a one-byte short-form length; sizes here stay below 128.
Bytes integer(const Bytes& value)
{
    return concat({{0x02, static_cast<uint8_t>(value.size())}, value});
}
// DER SEQUENCE with the same one-byte short-form length.
Bytes sequence(const Bytes& content)
{
    return concat({{0x30, static_cast<uint8_t>(content.size())}, content});
}
const Bytes kHighR(32, 0x91); // needs a leading 00 as a DER INTEGER

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenYubiKeyDerSignatures,
    ::testing::Values(
        DerCase{"BothFull", sequence(concat({integer(kR32), integer(kS32)})), true, kR32, kS32},
        DerCase{"ShortRIsPadded", sequence(concat({integer(Bytes(31, 0x11)), integer(kS32)})), true,
                withZero(1, Bytes(31, 0x11)), kS32},
        DerCase{"VeryShortSIsPadded", sequence(concat({integer(kR32), integer(Bytes{0x05})})), true, kR32,
                withZero(31, Bytes{0x05})},
        DerCase{"LeadingZeroIsDropped", sequence(concat({integer(withZero(1, kHighR)), integer(kS32)})), true, kHighR,
                kS32},
        DerCase{"NotASequence", concat({{0x31, 0x44}, integer(kR32), integer(kS32)}), false, {}, {}},
        DerCase{"NotAnInteger", sequence(concat({{0x03, 0x20}, kR32, integer(kS32)})), false, {}, {}},
        DerCase{"OnlyOneInteger", sequence(integer(kR32)), false, {}, {}},
        DerCase{"ThirtyThreeBytesWithoutZero", sequence(concat({integer(Bytes(33, 0x11)), integer(kS32)})), false, {},
                {}},
        DerCase{"EmptyInteger", sequence(concat({integer({}), integer(kS32)})), false, {}, {}},
        DerCase{"SequenceLongerThanTheAnswer", concat({{0x30, 0x50}, integer(kR32), integer(kS32)}), false, {}, {}},
        DerCase{"LongFormLength", concat({{0x30, 0x81, 0x44}, integer(kR32), integer(kS32)}), false, {}, {}},
        DerCase{"Empty", {}, false, {}, {}}),
    [](const auto& info) { return info.param.name; });

// --- RSA status codes ---

struct RsaCodeCase {
    // Status the double returns for the RSA signature and the result it must map to.
    Vexa::PivStatus code;
    Vexa::SignatureResult result;
};

class TokenYubiKeyRsaCodes : public TokenYubiKeyTest, public ::testing::WithParamInterface<RsaCodeCase> {};

TEST_P(TokenYubiKeyRsaCodes, MapToSignatureResults)
{
    ASSERT_TRUE(token.init());
    key->signStatus = GetParam().code;
    Bytes signature(256, 0xEE);
    EXPECT_EQ(token.signRSA2048(kSecret, signature), GetParam().result);
    // Whatever the result, the 256-byte output keeps its 0xEE bytes, so a failed signature writes
    // nothing.
    EXPECT_EQ(signature, Bytes(256, 0xEE));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenYubiKeyRsaCodes,
    ::testing::Values(RsaCodeCase{Vexa::PivStatus::AuthenticationError, Vexa::SignatureResult::NotAuthenticated},
                      RsaCodeCase{Vexa::PivStatus::SizeError, Vexa::SignatureResult::BadData},
                      RsaCodeCase{Vexa::PivStatus::ParseError, Vexa::SignatureResult::BadData},
                      RsaCodeCase{Vexa::PivStatus::GenericError, Vexa::SignatureResult::Failed},
                      RsaCodeCase{Vexa::PivStatus::WrongPin, Vexa::SignatureResult::Failed},
                      RsaCodeCase{Vexa::PivStatus::PcscError, Vexa::SignatureResult::Failed},
                      RsaCodeCase{static_cast<Vexa::PivStatus>(-99), Vexa::SignatureResult::Failed}));

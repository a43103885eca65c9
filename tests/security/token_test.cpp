// Token: choosing a backend from the process-wide list, the stand-by backend, forwarding,
// and the certificate subject.

#include "security/noop_token_backend.h"
#include "security/soft_token_backend.h"
#include "security/token.h"
#include "support/log_capture.h"
#include "support/token_identity.h"

#include <botan/exceptn.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// A backend that answers with values of its own and records what it was given.
class ScriptedBackend final : public Vexa::TokenBackend {
public:
    // works is what every init() call returns and code is the fixed TOTP answer, so a test can
    // tell which of several backends a Token forwarded to by the code it gets back.
    explicit ScriptedBackend(bool works, uint32_t code = 111111)
        : mWorks(works)
        , mCode(code)
    {
    }

    // Counts its calls so tests can prove which list entries a Token tried and how often; setWorks
    // changes the answer later to act as a backend that stops working.
    bool init() override
    {
        ++initCalls;
        return mWorks;
    }
    int slotCount() override { return 3; }
    std::string slotName(int slot) override { return "slot " + std::to_string(slot); }
    void selectSlot(int slot) override { selectedSlot = slot; }
    // Only signing asks for a login here, so a test can see that the use case reaches the backend
    // unchanged.
    bool needsLogin(Vexa::TokenUseCase useCase) override { return useCase == Vexa::TokenUseCase::Sign; }
    // Keeps the PIN it was given and accepts only 2468, so both a refused and an accepted login
    // can be seen through Token.
    bool login(std::string_view pin) override
    {
        lastPin = std::string(pin);
        return pin == "2468";
    }
    int loginTries() override { return 2; }
    uint32_t getTotpCode(uint64_t time) override
    {
        lastTime = time;
        return mCode;
    }
    bool storeSecret(std::string_view name, Vexa::ByteSpan secret) override
    {
        storedName = std::string(name);
        storedSecret.assign(secret.begin(), secret.end());
        return true;
    }
    std::string getCertificate() override { return certificate; }
    // r and s get different fixed bytes so a test can check the two output vectors come back
    // unswapped.
    bool sign(Vexa::ByteSpan data, std::vector<uint8_t>& r, std::vector<uint8_t>& s) override
    {
        signedData.assign(data.begin(), data.end());
        r.assign(32, 0x52);
        s.assign(32, 0x53);
        return true;
    }

    void setWorks(bool works) { mWorks = works; }

    // Public record of what the Token passed on; tests read these fields after each call.
    int initCalls = 0;
    int selectedSlot = -1;
    std::string lastPin;
    uint64_t lastTime = 0;
    std::string storedName;
    std::vector<uint8_t> storedSecret;
    std::vector<uint8_t> signedData;
    // Returned as it is by getCertificate; subjectOf fills it with PEM or DER text.
    std::string certificate;

private:
    bool mWorks;
    uint32_t mCode;
};

// The backend list is static and shared by every Token, so it is emptied before and after each
// test to keep entries from leaking from one test into the next.
class TokenTest : public ::testing::Test {
protected:
    void SetUp() override { Vexa::Token::clearBackendList(); }
    void TearDown() override { Vexa::Token::clearBackendList(); }
};

// Issues a test identity with the given subject and returns its certificate as PEM text.
std::string certificateWith(const TestSupport::TokenSubject& subject)
{
    return TestSupport::issueTokenIdentity(subject).certificate->PEM_encode();
}

// The backend is given straight to the constructor, so the subject is read without any list lookup
// or init call.
Vexa::CertificateSubject subjectOf(std::string certificate)
{
    auto backend = std::make_shared<ScriptedBackend>(true);
    backend->certificate = std::move(certificate);
    Vexa::Token token(backend);
    return token.getUserCertSubject();
}

} // namespace

TEST_F(TokenTest, WithNoRegisteredBackendTheStandByBackendAnswers)
{
    // Nothing is registered, so init finds no entry and the Token falls back to the stand-by
    // backend, whose answers are all empty, zero or false.
    Vexa::Token token;
    EXPECT_FALSE(token.init());

    EXPECT_EQ(token.slotCount(), 0);
    EXPECT_EQ(token.slotName(0), "");
    EXPECT_EQ(token.getTotpCode(59), 0u);
    EXPECT_FALSE(token.needsLogin(Vexa::TokenUseCase::Sign));
    // Unlike the other answers, login is true here.
    EXPECT_TRUE(token.login("1234")) << "the stand-by backend has no PIN to refuse";
    EXPECT_EQ(token.loginTries(), 0);
    EXPECT_FALSE(token.storeSecret("x", std::vector<uint8_t>{1}));
    EXPECT_EQ(token.exportUserCertificate(), "");
    std::vector<uint8_t> r, s;
    EXPECT_FALSE(token.sign(std::vector<uint8_t>{1}, r, s));
}

TEST_F(TokenTest, InitTakesTheFirstEntryThatWorksAndKeepsIt)
{
    const auto broken = std::make_shared<ScriptedBackend>(false, 222222);
    const auto working = std::make_shared<ScriptedBackend>(true, 333333);
    const auto later = std::make_shared<ScriptedBackend>(true, 444444);
    // Order matters: init walks the list from the front and stops at the first entry whose init
    // returns true.
    Vexa::Token::sBackends = {broken, working, later};

    Vexa::Token token;
    ASSERT_TRUE(token.init());
    EXPECT_EQ(token.getTotpCode(59), 333333u);
    EXPECT_EQ(broken->initCalls, 1);
    // later is never asked because working already succeeded.
    EXPECT_EQ(later->initCalls, 0);

    // A second init re-checks the backend in use first and leaves the others alone.
    ASSERT_TRUE(token.init());
    // Two calls: one from the first search and one from the re-check of the backend in use.
    EXPECT_EQ(working->initCalls, 2);
    EXPECT_EQ(broken->initCalls, 1);
    EXPECT_EQ(later->initCalls, 0);
}

TEST_F(TokenTest, ABackendThatStopsWorkingIsDroppedAndTheListSearchedAgain)
{
    const auto given = std::make_shared<ScriptedBackend>(true, 555555);
    const auto registered = std::make_shared<ScriptedBackend>(true, 666666);
    Vexa::Token::sBackends = {registered};

    // A backend given to the constructor is tried before any list entry.
    Vexa::Token token(given);
    ASSERT_TRUE(token.init());
    EXPECT_EQ(token.getTotpCode(59), 555555u) << "a working given backend is kept";
    EXPECT_EQ(registered->initCalls, 0);

    given->setWorks(false);
    // given now fails, so it is dropped and the search over the list supplies registered.
    ASSERT_TRUE(token.init());
    EXPECT_EQ(token.getTotpCode(59), 666666u);

    registered->setWorks(false);
    // Both fail, so init returns false and the Token ends on the stand-by backend, whose TOTP code
    // is 0.
    EXPECT_FALSE(token.init());
    EXPECT_EQ(token.getTotpCode(59), 0u) << "nothing works: the stand-by backend";
}

TEST_F(TokenTest, TokensPickingTheSameEntryShareOneBackend)
{
    auto soft = std::make_shared<Vexa::SoftTokenBackend>();
    soft->storeSecret("A", std::vector<uint8_t>{1, 2, 3});
    // The list holds one shared_ptr, so both Tokens get the same object and a change made through
    // one is seen by the other.
    Vexa::Token::sBackends = {soft};

    Vexa::Token first;
    Vexa::Token second;
    ASSERT_TRUE(first.init());
    ASSERT_TRUE(second.init());
    first.selectSlot(0);
    // The slot was selected only through first, yet second computes with secret A; the expected
    // value comes from the static TOTP function over the same three bytes.
    EXPECT_EQ(second.getTotpCode(59), Vexa::Token::calculateTotpCode(59, std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(TokenTest, EveryOperationIsForwardedUnchanged)
{
    const auto backend = std::make_shared<ScriptedBackend>(true, 987654);
    backend->certificate = "certificate text";
    Vexa::Token token(backend);
    ASSERT_TRUE(token.init());

    EXPECT_EQ(token.slotCount(), 3);
    EXPECT_EQ(token.slotName(2), "slot 2");
    token.selectSlot(1);
    EXPECT_EQ(backend->selectedSlot, 1);
    EXPECT_FALSE(token.needsLogin(Vexa::TokenUseCase::Totp));
    EXPECT_TRUE(token.needsLogin(Vexa::TokenUseCase::Sign));
    EXPECT_FALSE(token.login("1357"));
    EXPECT_TRUE(token.login("2468"));
    EXPECT_EQ(backend->lastPin, "2468");
    EXPECT_EQ(token.loginTries(), 2);
    // A full 64-bit time checks that no high bytes are lost on the way to the backend.
    EXPECT_EQ(token.getTotpCode(0x0102030405060708), 987654u);
    EXPECT_EQ(backend->lastTime, 0x0102030405060708u);
    EXPECT_TRUE(token.storeSecret("plant", std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(backend->storedName, "plant");
    EXPECT_EQ(backend->storedSecret, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(token.exportUserCertificate(), "certificate text");
    std::vector<uint8_t> r, s;
    EXPECT_TRUE(token.sign(std::vector<uint8_t>{4, 5}, r, s));
    EXPECT_EQ(backend->signedData, (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(r, std::vector<uint8_t>(32, 0x52));
    EXPECT_EQ(s, std::vector<uint8_t>(32, 0x53));
}

TEST_F(TokenTest, ATokenThatWasNeverInitialisedRefusesEverything)
{
    LogCapture log;
    Vexa::Token token;
    EXPECT_EQ(token.getTotpCode(59), 0u);
    // A Token with no backend at all refuses the login, unlike the stand-by backend; the log names
    // the missing init call but never the PIN.
    EXPECT_FALSE(token.login("1234")) << "no backend has checked this PIN";
    EXPECT_EQ(token.slotCount(), 0);
    EXPECT_EQ(token.exportUserCertificate(), "");
    EXPECT_TRUE(log.contains("Token::getTotpCode(): no token backend; init was not called."));
    EXPECT_FALSE(log.containsText("1234"));
}

TEST_F(TokenTest, CertificatesAreNotImportedAndLogoutChangesNothing)
{
    const auto backend = std::make_shared<ScriptedBackend>(true, 121212);
    Vexa::Token token(backend);
    ASSERT_TRUE(token.init());
    // importCertificate is refused even with a working backend.
    EXPECT_FALSE(token.importCertificate(std::vector<uint8_t>{1, 2}, std::vector<uint8_t>{3, 4}));
    token.logout();
    EXPECT_EQ(token.getTotpCode(59), 121212u);
    // logout neither drops the backend nor calls init again, as the unchanged init count and TOTP
    // code show.
    EXPECT_EQ(backend->initCalls, 1);
}

TEST_F(TokenTest, ClearingTheListReleasesItsBackends)
{
    auto backend = std::make_shared<ScriptedBackend>(true);
    // The weak pointer outlives the local owner, which is moved into the list; it expires once the
    // list is cleared, proving the list held the last reference.
    const std::weak_ptr<ScriptedBackend> watch = backend;
    Vexa::Token::sBackends.push_back(std::move(backend));
    Vexa::Token::clearBackendList();
    EXPECT_TRUE(Vexa::Token::sBackends.empty());
    EXPECT_TRUE(watch.expired());
}

TEST_F(TokenTest, TheUserCertificateSubjectIsReadFromTheBackendsCertificate)
{
    // An empty subject takes the defaults of the test identity; the unit and qualifier come back
    // as int, not text.
    const Vexa::CertificateSubject subject = subjectOf(certificateWith({}));
    EXPECT_EQ(subject.commonName, "Technician 7");
    EXPECT_EQ(subject.title, "Service");
    EXPECT_EQ(subject.givenName, "Jörg");
    EXPECT_EQ(subject.organizationalUnit, 2);
    EXPECT_EQ(subject.generationQualifier, 1);
}

TEST_F(TokenTest, ADerCertificateInTheTextIsReadToo)
{
    const auto identity = TestSupport::issueTokenIdentity({.organizationalUnit = "1"});
    const auto der = identity.certificate->BER_encode();
    // The DER bytes go into a std::string as they are, so getUserCertSubject must read binary text
    // as well as PEM.
    EXPECT_EQ(subjectOf(std::string(der.begin(), der.end())).organizationalUnit, 1);
}

TEST_F(TokenTest, MissingSubjectAttributesAreEmptyOrZero)
{
    // Every attribute but the common name is set empty, so each is left out of the certificate.
    const Vexa::CertificateSubject subject =
        subjectOf(certificateWith({.commonName = "only a name", .title = "", .givenName = "",
                                   .organizationalUnit = "", .generationQualifier = ""}));
    EXPECT_EQ(subject.commonName, "only a name");
    EXPECT_EQ(subject.title, "");
    EXPECT_EQ(subject.givenName, "");
    EXPECT_EQ(subject.organizationalUnit, 0) << "0 selects no system account";
    EXPECT_EQ(subject.generationQualifier, 0);
}

// One subject text and the result expected when it is read as a number.
struct NumberCase {
    std::string text;
    std::optional<int> value; // empty: the conversion fails
    // Only looked at when value is empty; picks std::out_of_range over std::invalid_argument.
    bool outOfRange = false;
};

class TokenSubjectNumbers : public TokenTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(TokenSubjectNumbers, AreReadLikeStoi)
{
    const NumberCase& c = GetParam();
    const std::string certificate = certificateWith({.organizationalUnit = c.text});
    // Following std::stoi, leading blanks and a sign are accepted and reading stops at the first
    // non-digit, so "12 service" gives 12; text that starts with a letter fails, and 99999999999
    // is too large for int.
    if (c.value) {
        EXPECT_EQ(subjectOf(certificate).organizationalUnit, *c.value);
    } else if (c.outOfRange) {
        EXPECT_THROW(subjectOf(certificate), std::out_of_range);
    } else {
        EXPECT_THROW(subjectOf(certificate), std::invalid_argument);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenSubjectNumbers,
                         ::testing::Values(NumberCase{"2", 2}, NumberCase{" 7", 7}, NumberCase{"-3", -3},
                                           NumberCase{"+1", 1}, NumberCase{"12 service", 12},
                                           NumberCase{"service", std::nullopt},
                                           NumberCase{"99999999999", std::nullopt, true}));

TEST_F(TokenTest, ASubjectWithoutACertificateIsTheDecodingError)
{
    // An empty text and a PEM frame whose body is no certificate both let the decoder's exception
    // escape getUserCertSubject rather than giving an empty subject.
    EXPECT_THROW(subjectOf(""), Botan::Exception) << "no certificate at all";
    EXPECT_THROW(subjectOf("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----"), Botan::Exception);
}

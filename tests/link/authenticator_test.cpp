/*
 * Checks Authenticator, which answers account, password, certificate, challenge-signing, TOTP and
 * pairing questions by calling callbacks the caller registered. Recorder registers all nine
 * callbacks; each appends a tag to calls and gives a fixed answer. askEverything then asks each
 * question once in a fixed order, and everyCall is the tag list that order must produce. The tests
 * cover the answers without callbacks, argument passing, copies sharing the callbacks, the
 * remembered last account and exceptions passing through.
 */
#include "link/authenticator.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Vexa::Authenticator;

namespace {

// Registers every callback; each records its argument and answers with a fixed value.
struct Recorder {
    // Tags in the order the callbacks ran; the tests compare the whole list with everyCall, so the
    // order matters.
    std::vector<std::string> calls;

    void registerAll(Authenticator& a)
    {
        a.onAccountRequested([this]() -> std::optional<Authenticator::AccountId> {
            calls.push_back("account");
            return Authenticator::AccountId{std::string("alice")};
        });
        a.onPasswordRequested([this]() -> std::optional<std::string> {
            calls.push_back("password");
            return "secret";
        });
        a.onCertificateRequested([this]() -> std::optional<Authenticator::CertificateChain> {
            calls.push_back("certificate");
            return Authenticator::CertificateChain{"user", "issuer"};
        });
        a.onCertificateResponseRequested(
            [this](const std::array<uint8_t, 32>& challenge) -> std::optional<Authenticator::Signature> {
                // Only the last challenge byte goes into the tag and into r[0]. askEverything sets
                // that byte to 7 and expects both back, which shows the challenge reached the
                // callback.
                calls.push_back("response " + std::to_string(challenge[31]));
                Authenticator::Signature s;
                s.r[0] = challenge[31];
                return s;
            });
        a.onTotpCodeRequested([this](uint64_t challenge) -> std::optional<uint32_t> {
            calls.push_back("totp " + std::to_string(challenge));
            return 123456u;
        });
        // Returns nothing; publishPairingID is what reaches it.
        a.onNewPairingID([this](std::string id) { calls.push_back("new id " + id); });
        a.onPairingCodeRequested([this](std::string id) {
            calls.push_back("pairing " + id);
            return Authenticator::Response<uint64_t>{42u, Authenticator::Response<uint64_t>::Ok};
        });
        a.onStorePairingCode([this](std::string id, uint64_t code) {
            calls.push_back("store " + id + " " + std::to_string(code));
            return Result::success();
        });
        a.onClearPairingCode([this](std::string id) { calls.push_back("clear " + id); });
    }
};

// Asks every question once and checks the registered answers came back.
void askEverything(Authenticator& a)
{
    // All 32 bytes are zero except the last, which is 7.
    std::array<uint8_t, 32> challenge{};
    challenge[31] = 7;
    EXPECT_EQ(std::get<std::string>(*a.requestAccount()), "alice");
    EXPECT_EQ(a.requestPassword(), "secret");
    EXPECT_EQ(a.requestCertificate()->issuer, "issuer");
    EXPECT_EQ(a.requestCertificateResponse(challenge)->r[0], 7);
    EXPECT_EQ(a.requestTotpCode(99), 123456u);
    const auto pairing = a.requestPairingCode("dev");
    EXPECT_EQ(pairing.value, 42u);
    EXPECT_EQ(pairing.status, Authenticator::Response<uint64_t>::Ok);
    EXPECT_TRUE(a.storePairingCode("dev", 42).ok());
    // Asked after storePairingCode, so its tag "new id dev" follows "store dev 42" in everyCall
    // even though the callback was registered earlier.
    a.publishPairingID("dev");
    a.clearPairingCode("dev");
}

const std::vector<std::string> everyCall{"account",  "password",  "certificate",  "response 7",  "totp 99",
                                         "pairing dev", "store dev 42", "new id dev", "clear dev"};

} // namespace

TEST(Authenticator, WithoutCallbacksEveryQuestionHasItsFixedAnswer)
{
    Authenticator a;
    // With no callback registered, every optional answer is empty.
    EXPECT_FALSE(a.requestAccount());
    EXPECT_FALSE(a.requestPassword());
    EXPECT_FALSE(a.requestCertificate());
    EXPECT_FALSE(a.requestCertificateResponse({}));
    EXPECT_FALSE(a.requestTotpCode(1));
    // Unlike the other questions, pairing without a callback still yields a Response: no value and
    // status Pending.
    const auto pairing = a.requestPairingCode("dev");
    EXPECT_FALSE(pairing.value);
    EXPECT_EQ(pairing.status, Authenticator::Response<uint64_t>::Pending);
    // The test pins the default store result to code 1 with no value.
    const Result stored = a.storePairingCode("dev", 1);
    EXPECT_EQ(stored.code, 1);
    EXPECT_FALSE(stored.value.has_value());
    // These two return nothing; the test only requires that they run without a callback.
    a.publishPairingID("dev");
    a.clearPairingCode("dev");
    EXPECT_FALSE(a.lastAccountId());
}

TEST(Authenticator, EveryCallbackIsCalledWithItsArguments)
{
    Authenticator a;
    Recorder recorder;
    recorder.registerAll(a);
    askEverything(a);
    EXPECT_EQ(recorder.calls, everyCall);
}

TEST(Authenticator, ACopyKeepsTheCallbacksAndTheRememberedAccount)
{
    Authenticator original;
    Recorder recorder;
    recorder.registerAll(original);
    // Sets the remembered account to alice before copying. Clearing calls afterwards leaves only
    // the copy's questions in the list.
    original.requestAccount();
    recorder.calls.clear();

    Authenticator copy = original;
    EXPECT_EQ(std::get<std::string>(*copy.lastAccountId()), "alice");
    // The copied callbacks still capture the same Recorder, so the copy's questions land in
    // recorder.calls.
    askEverything(copy);
    EXPECT_EQ(recorder.calls, everyCall);

    // Registering on the copy leaves the original alone.
    copy.onPasswordRequested({});
    EXPECT_FALSE(copy.requestPassword());
    EXPECT_EQ(original.requestPassword(), "secret");
}

TEST(Authenticator, LastAccountIdFollowsEachAnswer)
{
    Authenticator a;
    std::vector<std::optional<Authenticator::AccountId>> answers{Authenticator::AccountId{std::string("a")},
                                                                 std::nullopt,
                                                                 Authenticator::AccountId{Authenticator::Recovery}};
    size_t next = 0;
    // Each call takes the next answer. Three requests use indices 0 to 2, and the callback is
    // removed before a fourth request could read past the end.
    a.onAccountRequested([&] { return answers[next++]; });

    a.requestAccount();
    EXPECT_EQ(std::get<std::string>(*a.lastAccountId()), "a");
    // A nullopt answer also clears the remembered account rather than keeping "a".
    EXPECT_FALSE(a.requestAccount());
    EXPECT_FALSE(a.lastAccountId());
    a.requestAccount();
    EXPECT_EQ(std::get<Authenticator::AccountType>(*a.lastAccountId()), Authenticator::Recovery);

    // Without a callback the remembered account stays.
    a.onAccountRequested({});
    EXPECT_FALSE(a.requestAccount());
    EXPECT_EQ(std::get<Authenticator::AccountType>(*a.lastAccountId()), Authenticator::Recovery);
}

TEST(Authenticator, ACallbacksExceptionReachesTheCaller)
{
    Authenticator a;
    // requestTotpCode does not catch, so the runtime_error reaches the test unchanged.
    a.onTotpCodeRequested([](uint64_t) -> std::optional<uint32_t> { throw std::runtime_error("User Canceled"); });
    EXPECT_THROW(a.requestTotpCode(1), std::runtime_error);
}

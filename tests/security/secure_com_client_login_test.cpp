// The user login of SecureComClient against the simulated device's login server, through the
// real stack: SecureComClient -> PlixClient -> InProcessTransport -> ContainerTransferDevice
// -> SecureSessionServer -> LoginServer. The host's answers come through the Authenticator's
// callbacks: TOTP codes from an RFC 6238 helper, signatures from test-PKI keys. The device's
// rules (which factors an account needs, pairing, lockout) are those written down in
// sim/login_server.h; the tests name the rule they rely on.

#include "security/secure_com_client.h"

#include "sim/secure_session_rig.h"
#include "support/log_capture.h"
#include "support/test_pki.h"
#include "support/totp.h"

#include <botan/auto_rng.h>
#include <botan/hash.h>
#include <botan/pubkey.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

using Sim::Account;
using Vexa::Authenticator;
using Vexa::SecureComClient;
using AuthState = Vexa::SecureComClient::AuthState;
using FactorState = Vexa::SecureComClient::FactorState;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;
namespace Roles = Sim::RoleBits;

namespace {

const Bytes TotpSecret{'t', 'o', 'k', 'e', 'n', '-', 's', 'e', 'c', 'r', 'e', 't', '-', '0', '1'};

Authenticator::Signature signChallenge(const Botan::Private_Key& key, const std::array<uint8_t, 32>& challenge)
{
    Botan::AutoSeeded_RNG rng;
    Botan::PK_Signer signer(key, rng, "EMSA1(SHA-256)", Botan::IEEE_1363);
    const auto signature = signer.sign_message(challenge.data(), challenge.size(), rng);
    Authenticator::Signature halves;
    std::copy_n(signature.begin(), 32, halves.r.begin());
    std::copy_n(signature.begin() + 32, 32, halves.s.begin());
    return halves;
}

// What the host has stored as pairing codes, by device id: the program keeps them in its
// settings.
struct PairingStore {
    std::map<std::string, uint64_t> codes;
    std::vector<std::string> cleared;
    int questions = 0;
};

class LoginTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate());
        sTokenIssuer = std::make_unique<TestPki::Identity>(
            TestPki::issue(sPki->root, {.commonName = "user tokens", .role = TestPki::Role::Authority}));
        sTokenCertificate = std::make_unique<TestPki::Identity>(TestPki::issue(*sTokenIssuer, {.commonName = "token 7"}));
    }
    static void TearDownTestSuite()
    {
        sTokenCertificate.reset();
        sTokenIssuer.reset();
        sPki.reset();
    }

protected:
    static const TestPki::Pki& pki() { return *sPki; }
    static const TestPki::Identity& tokenIssuer() { return *sTokenIssuer; }
    static const TestPki::Identity& tokenCertificate() { return *sTokenCertificate; }

    LoginTest()
        : rig(pki(), 64)
        , client(std::make_shared<SecureComClient>())
    {
    }

    void SetUp() override { ASSERT_TRUE(client->init(rig.plainClient).ok()); }

    // The callbacks the login uses are the secure client's own, registered after init.
    Authenticator& host() { return client->authentication(); }

    void answerAccount(Authenticator::AccountId account)
    {
        host().onAccountRequested([account] { return std::optional<Authenticator::AccountId>(account); });
    }
    void answerPassword(std::string password)
    {
        host().onPasswordRequested([password] { return std::optional<std::string>(password); });
    }
    // Answers each TOTP challenge with the code of `secret` and remembers the challenges.
    void answerTotp(Bytes secret = TotpSecret)
    {
        host().onTotpCodeRequested([this, secret](uint64_t challenge) {
            totpChallenges.push_back(challenge);
            return std::optional<uint32_t>(TestSupport::totpCode(secret, challenge));
        });
    }
    void answerCertificate(const TestPki::Identity& certificate, const TestPki::Identity& issuer)
    {
        host().onCertificateRequested([c = certificate.pem(), i = issuer.pem()] {
            return std::optional<Authenticator::CertificateChain>({c, i});
        });
        host().onCertificateResponseRequested([this, key = certificate.key](const std::array<uint8_t, 32>& challenge) {
            certificateChallenges.push_back(challenge);
            return std::optional<Authenticator::Signature>(signChallenge(*key, challenge));
        });
    }
    // The host's side of pairing: a code when one is stored for the device, else "pending".
    void answerPairing(std::shared_ptr<PairingStore> store)
    {
        host().onPairingCodeRequested([store](std::string deviceId) {
            ++store->questions;
            Authenticator::Response<uint64_t> response;
            if (const auto it = store->codes.find(deviceId); it != store->codes.end())
                response.value = it->second;
            else
                response.status = Authenticator::Response<uint64_t>::Pending;
            return response;
        });
        host().onStorePairingCode([store](std::string deviceId, uint64_t code) {
            store->codes[deviceId] = code;
            return Result::success();
        });
        host().onClearPairingCode([store](std::string deviceId) {
            store->cleared.push_back(deviceId);
            store->codes.erase(deviceId);
        });
    }

    // The ids of the inner payloads the device received after the handshake, in order.
    Bytes loginPayloadIds() const
    {
        Bytes ids;
        const auto received = rig.server->receivedPayloads();
        for (std::size_t i = 1; i < received.size(); ++i)
            ids.push_back(received[i].innerPayload.at(0));
        return ids;
    }
    Bytes lastPayloadWithId(uint8_t id) const
    {
        const auto received = rig.server->receivedPayloads();
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->innerPayload.at(0) == id)
                return it->innerPayload;
        return {};
    }
    uint64_t deviceTime() const
    {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(rig.clock->now().time_since_epoch()).count());
    }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    static inline std::unique_ptr<TestPki::Identity> sTokenIssuer;
    static inline std::unique_ptr<TestPki::Identity> sTokenCertificate;
    Sim::SecureSessionRig rig;
    std::shared_ptr<SecureComClient> client;
    std::vector<uint64_t> totpChallenges;
    std::vector<std::array<uint8_t, 32>> certificateChallenges;
    LogCapture log;
};

} // namespace

// --- Password and TOTP ----------------------------------------------------------------------

// Device rule: a user with a password and a TOTP secret needs both; each accepted factor is
// answered with a factor request until both are proven.
TEST_F(LoginTest, UserNameWithPasswordThenTotp)
{
    const uint32_t roles = Roles::Technician | Roles::SecurityUser;
    rig.loginServer->addAccount(Account::user("tech", roles).withPassword("s3cret").withTotpSecret(TotpSecret));
    answerAccount(std::string("tech"));
    answerPassword("s3cret");
    answerTotp();

    EXPECT_EQ(client->login(), LoginResult::Succeeded);

    EXPECT_EQ(loginPayloadIds(), (Bytes{5, 6, 7, 9}));
    Bytes name = {5, 't', 'e', 'c', 'h'};
    name.resize(83, 0);
    EXPECT_EQ(lastPayloadWithId(5), name);
    Bytes password = {6};
    const auto digest = Sim::passwordDigest("s3cret");
    password.insert(password.end(), digest.begin(), digest.end());
    EXPECT_EQ(lastPayloadWithId(6), password);
    // The challenge is the device's time value; the code answers exactly that.
    EXPECT_EQ(totpChallenges, std::vector<uint64_t>{deviceTime()});
    EXPECT_EQ(client->authState(), AuthState::Succeeded);
    EXPECT_EQ(client->factorState(), FactorState::None);
    EXPECT_EQ(rig.loginServer->sessionRoles(), roles);
    EXPECT_TRUE(log.contains("SecureComClient::receiveUserAuthReply(): Got Factor Request."));
    EXPECT_TRUE(log.contains("SecureComClient::handleAuthResult(): Authentication succeeded."));
}

// The digest covers the password cut or zero-filled to 258 bytes: what differs after byte 258
// does not count, what differs before it does.
TEST_F(LoginTest, PasswordDigestCoversTheFirst258Bytes)
{
    struct Row {
        std::size_t length;
        bool differenceAfterTheField; // the typed password differs from the stored one after byte 258
    };
    for (const Row row : {Row{3, false}, Row{258, false}, Row{259, true}, Row{300, true}}) {
        SCOPED_TRACE(row.length);
        std::string typed(row.length, 'p');
        typed[0] = static_cast<char>('a' + row.length % 20);
        std::string stored = typed.substr(0, std::min<std::size_t>(typed.size(), 258));
        if (row.differenceAfterTheField)
            typed.back() = 'X';
        rig.loginServer->addAccount(Account::user("user" + std::to_string(row.length), 0).withPassword(stored));
        answerAccount("user" + std::to_string(row.length));
        answerPassword(typed);

        EXPECT_EQ(client->login(), LoginResult::Succeeded);

        Bytes field(258, 0);
        std::copy_n(typed.begin(), std::min<std::size_t>(typed.size(), 258), field.begin());
        const auto expected = Botan::HashFunction::create_or_throw("SHA-256")->process(field);
        const Bytes sent = lastPayloadWithId(6);
        ASSERT_EQ(sent.size(), 33u);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sent.begin() + 1));
    }

    // One changed byte inside the field is another password.
    rig.loginServer->addAccount(Account::user("near", 0).withPassword(std::string(258, 'q')));
    answerAccount(std::string("near"));
    answerPassword(std::string(257, 'q') + "Q");
    EXPECT_EQ(client->login(), LoginResult::Failed);
}

// Device rules: an unknown user is asked for a factor like any other, and every refused factor
// is answered 17 00 and counted.
TEST_F(LoginTest, WrongPasswordOrUnknownUserFails)
{
    rig.loginServer->addAccount(Account::user("tech", Roles::Technician).withPassword("right").withTotpSecret(TotpSecret));
    answerTotp();
    struct Row {
        const char* user;
        const char* password;
    };
    unsigned attempts = 0;
    for (const Row row : {Row{"tech", "wrong"}, Row{"ghost", "right"}}) {
        SCOPED_TRACE(row.user);
        const auto before = rig.server->receivedPayloads().size();
        answerAccount(std::string(row.user));
        answerPassword(row.password);

        EXPECT_EQ(client->login(), LoginResult::Failed);

        EXPECT_EQ(rig.server->receivedPayloads().size(), before + 2); // name and password only
        EXPECT_EQ(rig.loginServer->failedAttempts(), ++attempts);
        EXPECT_EQ(client->authState(), AuthState::Failed);
        EXPECT_EQ(rig.loginServer->sessionRoles(), std::nullopt);
        EXPECT_TRUE(log.contains("SecureComClient::handleAuthResult(): Authentication failed."));
    }
    EXPECT_TRUE(totpChallenges.empty());
}

// Device rule: the TOTP response must arrive within 30 s of the challenge on the device's clock.
TEST_F(LoginTest, TotpCodeAnsweredTooLateIsRefused)
{
    rig.loginServer->addAccount(Account::user("tech", 0).withPassword("pw").withTotpSecret(TotpSecret));
    answerAccount(std::string("tech"));
    answerPassword("pw");
    host().onTotpCodeRequested([this](uint64_t challenge) {
        rig.clock->advance(31s); // the user took a while
        return std::optional<uint32_t>(TestSupport::totpCode(TotpSecret, challenge));
    });

    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(loginPayloadIds(), (Bytes{5, 6, 7, 9}));

    answerTotp();
    EXPECT_EQ(client->login(), LoginResult::Succeeded);
}

TEST_F(LoginTest, WrongTotpCodeFailsAndNoCodeEndsTheLogin)
{
    rig.loginServer->addAccount(Account::user("tech", 0).withPassword("pw").withTotpSecret(TotpSecret));
    answerAccount(std::string("tech"));
    answerPassword("pw");
    answerTotp(Bytes{'o', 't', 'h', 'e', 'r'});
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(rig.loginServer->failedAttempts(), 1u);

    host().onTotpCodeRequested([](uint64_t) { return std::optional<uint32_t>(); });
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_TRUE(log.contains("SecureComClient::authenticateUser(): Failed to send auth factor"));
    EXPECT_EQ(lastPayloadWithId(7).size(), 1u);
    EXPECT_EQ(loginPayloadIds().back(), 7); // no response went out
}

// A device may send its TOTP challenge unasked, where an authentication result is expected: it
// is answered in the same step and the next reply awaited.
TEST_F(LoginTest, TotpChallengeInPlaceOfAResultIsAnsweredAtOnce)
{
    rig.loginServer->addAccount(Account::user("tech", 0).withPassword("pw").withTotpSecret(TotpSecret));
    // A device that answers an accepted password with its TOTP challenge straight away.
    rig.server->setLoginHandler([login = rig.loginServer](const Bytes& payload) -> std::optional<Bytes> {
        auto answer = login->handlePayload(payload);
        if (payload[0] == 6 && answer == Bytes{18})
            return login->handlePayload({7});
        return answer;
    });
    answerAccount(std::string("tech"));
    answerPassword("pw");
    answerTotp();

    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_EQ(loginPayloadIds(), (Bytes{5, 6, 9}));
    EXPECT_TRUE(log.contains("SecureComClient::receiveUserAuthReply(): Got TOTP Challenge."));
}

// --- System accounts ------------------------------------------------------------------------

struct SystemAccountRow {
    const char* name;
    Authenticator::AccountType type;
    std::function<Account(uint8_t type)> account;
    bool passwordCallback;
    Bytes payloadIds; // received by the device after the handshake
};

void PrintTo(const SystemAccountRow& row, std::ostream* out)
{
    *out << row.name;
}

class SystemAccountLogin : public LoginTest, public ::testing::WithParamInterface<SystemAccountRow> {};

TEST_P(SystemAccountLogin, OffersTheFactorsOfItsKind)
{
    rig.loginServer->addAccount(GetParam().account(static_cast<uint8_t>(GetParam().type)));
    answerAccount(GetParam().type);
    if (GetParam().passwordCallback)
        answerPassword("recover-me");
    answerTotp();

    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_EQ(loginPayloadIds(), GetParam().payloadIds);
    EXPECT_EQ(lastPayloadWithId(4), (Bytes{4, static_cast<uint8_t>(GetParam().type)}));
    EXPECT_EQ(rig.loginServer->sessionRoles(), Roles::Operator);
}

INSTANTIATE_TEST_SUITE_P(
    Login, SystemAccountLogin,
    ::testing::Values(
        // Device rule: an account that needs nothing is logged in at its identification.
        SystemAccountRow{"AnonymousNeedsNothing", Authenticator::Anonymous,
                         [](uint8_t t) { return Account::system(t, Roles::Operator); }, false, {4}},
        SystemAccountRow{"RecoveryWithPassword", Authenticator::Recovery,
                         [](uint8_t t) { return Account::system(t, Roles::Operator).withPassword("recover-me"); },
                         true, {4, 6}},
        SystemAccountRow{"RecoveryWithPasswordAndTotp", Authenticator::Recovery,
                         [](uint8_t t) {
                             return Account::system(t, Roles::Operator).withPassword("recover-me").withTotpSecret(TotpSecret);
                         },
                         true, {4, 6, 7, 9}},
        // Without a password the Recovery login offers the TOTP factor first.
        SystemAccountRow{"RecoveryWithoutPasswordOffersTotp", Authenticator::Recovery,
                         [](uint8_t t) { return Account::system(t, Roles::Operator).withTotpSecret(TotpSecret); },
                         false, {4, 7, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Certificate ----------------------------------------------------------------------------

// Device rule: the enrolled token certificate stands in for the password; the device checks
// the chain to its anchor and the signature over its random challenge.
TEST_F(LoginTest, CertificateSignedChallenge)
{
    rig.loginServer->addAccount(
        Account::system(Authenticator::TokenAccount1, Roles::Manufacturer).withTokenCertificate(tokenCertificate().der()));
    answerAccount(Authenticator::TokenAccount1);
    answerCertificate(tokenCertificate(), tokenIssuer());

    EXPECT_EQ(client->login(), LoginResult::Succeeded);

    EXPECT_EQ(loginPayloadIds(), (Bytes{4, 10, 12}));
    // 0A, the user certificate and its issuer, each after its 16-bit length.
    const Bytes init = lastPayloadWithId(10);
    const Bytes user = tokenCertificate().der();
    const Bytes issuer = tokenIssuer().der();
    ASSERT_EQ(init.size(), 5 + user.size() + issuer.size());
    EXPECT_EQ(init[1] | (init[2] << 8), static_cast<int>(user.size()));
    EXPECT_TRUE(std::equal(user.begin(), user.end(), init.begin() + 3));
    EXPECT_TRUE(std::equal(issuer.begin(), issuer.end(), init.begin() + 5 + static_cast<std::ptrdiff_t>(user.size())));
    EXPECT_EQ(certificateChallenges.size(), 1u);
    EXPECT_EQ(lastPayloadWithId(12).size(), 65u);
    EXPECT_TRUE(log.contains("SecureComClient::sendAuthFactorCertificateInit()"));
    EXPECT_EQ(rig.loginServer->sessionRoles(), Roles::Manufacturer);
}

TEST_F(LoginTest, SignatureOfAnotherKeyIsRefusedByTheDevice)
{
    rig.loginServer->addAccount(
        Account::system(Authenticator::TokenAccount1, Roles::Manufacturer).withTokenCertificate(tokenCertificate().der()));
    answerAccount(Authenticator::TokenAccount1);
    answerCertificate(tokenCertificate(), tokenIssuer());
    host().onCertificateResponseRequested([](const std::array<uint8_t, 32>& challenge) {
        return std::optional<Authenticator::Signature>(signChallenge(*tokenIssuer().key, challenge));
    });

    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(loginPayloadIds(), (Bytes{4, 10, 12}));
    EXPECT_EQ(rig.loginServer->failedAttempts(), 1u);
}

// A certificate factor that fails in any step is followed at once by the password.
class CertificateFallback;

struct FallbackRow {
    const char* name;
    std::function<void(CertificateFallback&)> arrange;
    Bytes payloadIds;
    std::vector<QString> lines; // logged in this order
};

void PrintTo(const FallbackRow& row, std::ostream* out)
{
    *out << row.name;
}

class CertificateFallback : public LoginTest, public ::testing::WithParamInterface<FallbackRow> {
public:
    // For the table: the token's real chain, and the callbacks to change.
    void answerWithTheTokenChain() { answerCertificate(tokenCertificate(), tokenIssuer()); }
    Authenticator& callbacks() { return host(); }
};

TEST_P(CertificateFallback, SendsThePasswordInstead)
{
    // Device rule: a certificate that is not the account's enrolled one is refused with 17 00;
    // the identification stays, so the password may follow.
    rig.loginServer->addAccount(Account::system(Authenticator::TokenAccount2, Roles::Technician).withPassword("pw"));
    answerAccount(Authenticator::TokenAccount2);
    answerPassword("pw");
    GetParam().arrange(*this);

    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_EQ(loginPayloadIds(), GetParam().payloadIds);
    EXPECT_EQ(log.firstMissingInOrder(GetParam().lines).toStdString(), "");
    EXPECT_EQ(rig.loginServer->sessionRoles(), Roles::Technician);
}

INSTANTIATE_TEST_SUITE_P(
    Login, CertificateFallback,
    ::testing::Values(
        FallbackRow{"DeviceRefusesTheCertificate",
                    [](CertificateFallback& test) { test.answerWithTheTokenChain(); },
                    {4, 10, 6},
                    {"SecureComClient::sendAuthFactorCertificateInit()",
                     "SecureComClient::receiveCertificateChallenge(): Auth result 0",
                     "SecureComClient::handleAuthResult(): Authentication failed.",
                     "SecureComClient::sendAuthFactorCertificate(): Receive challenge failed",
                     "SecureComClient::handleAuthResult(): Authentication succeeded."}},
        FallbackRow{"NoCertificateFromTheHost",
                    [](CertificateFallback&) {},
                    {4, 6},
                    {"SecureComClient::sendAuthFactorCertificate(): Did not get certificates from user",
                     "SecureComClient::handleAuthResult(): Authentication succeeded."}},
        FallbackRow{"CertificateThatDoesNotParse",
                    [](CertificateFallback& test) {
                        test.callbacks().onCertificateRequested([] {
                            return std::optional<Authenticator::CertificateChain>({"not a certificate", "nor this"});
                        });
                    },
                    {4, 6},
                    {"SecureComClient::sendAuthFactorCertificate(): Certificate does not parse",
                     "SecureComClient::handleAuthResult(): Authentication succeeded."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, NoSignatureStillFallsBackWhenTheChallengeCame)
{
    rig.loginServer->addAccount(Account::system(Authenticator::TokenAccount1, Roles::Technician)
                                    .withPassword("pw")
                                    .withTokenCertificate(tokenCertificate().der()));
    answerAccount(Authenticator::TokenAccount1);
    answerPassword("pw");
    answerCertificate(tokenCertificate(), tokenIssuer());
    host().onCertificateResponseRequested([](const std::array<uint8_t, 32>&) { return std::optional<Authenticator::Signature>(); });

    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_EQ(loginPayloadIds(), (Bytes{4, 10, 6}));
    EXPECT_TRUE(log.contains("SecureComClient::sendAuthFactorCertificate(): Sign failed"));
}

// --- Pairing --------------------------------------------------------------------------------

// Device rules: over the Bluetooth link a session presents the device's pairing code before
// its login succeeds; a code is handed out on request while the pairing window is open.
TEST_F(LoginTest, PairingFetchesStoresAndPresentsANewCode)
{
    rig.loginServer->addAccount(Account::system(Authenticator::Anonymous, Roles::Operator));
    rig.loginServer->setPairingRequired(true);
    rig.loginServer->openPairingWindow();
    auto store = std::make_shared<PairingStore>();
    answerAccount(Authenticator::Anonymous);
    answerPairing(store);

    EXPECT_EQ(client->login(), LoginResult::Succeeded);

    EXPECT_EQ(loginPayloadIds(), (Bytes{4, 15, 14}));
    ASSERT_TRUE(rig.loginServer->pairingCode().has_value());
    const uint64_t code = *rig.loginServer->pairingCode();
    EXPECT_EQ(store->codes, (std::map<std::string, uint64_t>{{client->serverId(), code}}));
    Bytes reply{14};
    for (int i = 0; i < 8; ++i)
        reply.push_back(static_cast<uint8_t>(code >> (8 * i)));
    EXPECT_EQ(lastPayloadWithId(14), reply);
    EXPECT_EQ(store->questions, 2); // none stored, then the stored one
    EXPECT_TRUE(log.contains("SecureComClient::receiveUserAuthReply(): Got Pairing Request."));
    EXPECT_TRUE(log.contains("SecureComClient::sendPairingCodeRequest()"));

    // The next session presents the stored code at once.
    client = std::make_shared<SecureComClient>();
    ASSERT_TRUE(client->init(rig.plainClient).ok());
    answerAccount(Authenticator::Anonymous);
    answerPairing(store);
    const auto before = rig.server->receivedPayloads().size(); // the handshake's included
    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    const auto received = rig.server->receivedPayloads();
    ASSERT_EQ(received.size(), before + 2); // 4 and 14
    EXPECT_EQ(received.back().innerPayload, reply);
    EXPECT_EQ(store->questions, 3);
}

// Device rule: a wrong code is answered with a new pairing request.
TEST_F(LoginTest, StaleStoredCodeIsForgottenAndReplaced)
{
    rig.loginServer->addAccount(Account::system(Authenticator::Anonymous, Roles::Operator));
    rig.loginServer->setPairingRequired(true);
    rig.loginServer->setPairingCode(0x1111222233334444ull);
    rig.loginServer->openPairingWindow();
    auto store = std::make_shared<PairingStore>();
    store->codes[client->serverId()] = 0x0BADC0DE;
    answerAccount(Authenticator::Anonymous);
    answerPairing(store);

    EXPECT_EQ(client->login(), LoginResult::Succeeded);

    EXPECT_EQ(loginPayloadIds(), (Bytes{4, 14, 15, 14}));
    EXPECT_EQ(store->cleared, std::vector<std::string>{client->serverId()});
    EXPECT_NE(rig.loginServer->pairingCode(), 0x1111222233334444ull);
    EXPECT_EQ(store->codes.at(client->serverId()), rig.loginServer->pairingCode());
    EXPECT_EQ(client->factorState(), FactorState::Pairing);
}

TEST_F(LoginTest, CanceledPairingSendsNothing)
{
    rig.loginServer->addAccount(Account::system(Authenticator::Anonymous, Roles::Operator));
    rig.loginServer->setPairingRequired(true);
    answerAccount(Authenticator::Anonymous);
    host().onPairingCodeRequested([](std::string) {
        Authenticator::Response<uint64_t> response;
        response.status = Authenticator::Response<uint64_t>::Canceled;
        return response;
    });

    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(loginPayloadIds(), Bytes{4});
    EXPECT_TRUE(log.contains("SecureComClient::sendPairingReply(): User canceled pairing procedure."));
}

// Device rule: while the pairing window is closed a code request is refused with 17 00.
TEST_F(LoginTest, ClosedPairingWindowEndsTheLoginWithoutACode)
{
    rig.loginServer->addAccount(Account::system(Authenticator::Anonymous, Roles::Operator));
    rig.loginServer->setPairingRequired(true);
    auto store = std::make_shared<PairingStore>();
    answerAccount(Authenticator::Anonymous);
    answerPairing(store);

    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(loginPayloadIds(), (Bytes{4, 15}));
    EXPECT_TRUE(store->codes.empty());
    EXPECT_TRUE(log.contains("SecureComClient::receivePairingCodeReply(): Auth result 0"));
    EXPECT_TRUE(log.contains("SecureComClient::sendPairingReply(): Failed to receive pairing code."));
}

// A reply to the code request that is neither a code nor a new pairing request is a failure:
// nothing was stored, so the login must not go on as if it had been.
TEST_F(LoginTest, UnexpectedReplyToACodeRequestFailsThePairing)
{
    rig.loginServer->addAccount(Account::system(Authenticator::Anonymous, Roles::Operator));
    rig.loginServer->setPairingRequired(true);
    int codeRequests = 0;
    rig.server->setLoginHandler([&, login = rig.loginServer](const Bytes& payload) -> std::optional<Bytes> {
        if (payload[0] != 15)
            return login->handlePayload(payload);
        if (++codeRequests > 3)
            return Bytes{17, 0}; // ends a client that would keep asking
        return Bytes{18};
    });
    auto store = std::make_shared<PairingStore>();
    answerAccount(Authenticator::Anonymous);
    answerPairing(store);

    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(codeRequests, 1);
    EXPECT_EQ(loginPayloadIds(), (Bytes{4, 15}));
    EXPECT_TRUE(log.contains("SecureComClient::receivePairingCodeReply(): Unexpected payload id 18"));
    EXPECT_TRUE(log.contains("SecureComClient::sendPairingReply(): Failed to receive pairing code."));
    EXPECT_EQ(store->questions, 1);
}

// --- Lockout, re-login and device answers that make no sense --------------------------------

// Device rule: the third failed attempt in a row locks the login for five minutes on the
// device's clock, and is answered 17 02 like every attempt while the lock lasts.
TEST_F(LoginTest, RepeatedFailuresLockTheInterface)
{
    rig.loginServer->addAccount(Account::user("tech", Roles::Technician).withPassword("right"));
    answerAccount(std::string("tech"));
    answerPassword("wrong");
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(client->login(), LoginResult::InterfaceLocked);
    EXPECT_TRUE(log.contains("SecureComClient::handleAuthResult(): Authentication failed (Interface is locked)."));
    EXPECT_EQ(client->authState(), AuthState::InterfaceLocked);

    // While locked even the right password is not looked at.
    answerPassword("right");
    const auto before = rig.server->receivedPayloads().size();
    rig.clock->advance(4min);
    EXPECT_EQ(client->login(), LoginResult::InterfaceLocked);
    EXPECT_EQ(rig.server->receivedPayloads().size(), before + 1); // the name only

    rig.clock->advance(1min);
    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_EQ(rig.loginServer->sessionRoles(), Roles::Technician);
}

// A login starts from "no result": when the device's reply to a new login cannot be
// received, the earlier success must not answer for it.
TEST_F(LoginTest, ReloginWhoseReplyIsLostDoesNotReportTheEarlierSuccess)
{
    rig.loginServer->addAccount(Account::user("tech", Roles::Technician).withPassword("pw"));
    answerAccount(std::string("tech"));
    answerPassword("pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);

    rig.device->setFaults({.errorOnReplyGet = Sim::ContainerTransferFaults::PacketError{1, 5}});
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(client->authState(), AuthState::None);
    EXPECT_TRUE(log.contains("SecureComClient::receiveUserAuthReply(): Failed to receive reply."));
    EXPECT_TRUE(log.contains("SecureComClient::authenticateUser(): Failed to receive auth reply"));
    // The device took the new identification: the earlier login's rights are gone too.
    EXPECT_EQ(rig.loginServer->sessionRoles(), std::nullopt);

    rig.device->clearFaults();
    EXPECT_EQ(client->login(), LoginResult::Succeeded);
}

struct OddReplyRow {
    const char* name;
    Bytes answer; // to the identification
    QString line;
};

void PrintTo(const OddReplyRow& row, std::ostream* out)
{
    *out << row.name;
}

class OddReply : public LoginTest, public ::testing::WithParamInterface<OddReplyRow> {};

// Also after an earlier success: the odd reply is the login's outcome, not that success.
TEST_P(OddReply, FailsTheLogin)
{
    rig.loginServer->addAccount(Account::user("tech", Roles::Technician).withPassword("pw"));
    answerAccount(std::string("tech"));
    answerPassword("pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);

    rig.server->setLoginHandler([answer = GetParam().answer](const Bytes&) { return std::optional<Bytes>(answer); });
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_TRUE(log.contains(GetParam().line));
    EXPECT_EQ(loginPayloadIds(), (Bytes{5, 6, 5}));
}

INSTANTIATE_TEST_SUITE_P(
    Login, OddReply,
    ::testing::Values(OddReplyRow{"ResultOutOfRange", {17, 3}, "SecureComClient::receiveUserAuthReply(): Failed to auth result"},
                      OddReplyRow{"PayloadId20", {20, 0}, "SecureComClient::receiveUserAuthReply(): Unexpected payload id 20"},
                      OddReplyRow{"TotpChallengeCutShort", {8, 1, 2}, "SecureComClient::receiveUserAuthReply(): failed to extract challenge"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, NoAccountClosesTheSession)
{
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_TRUE(log.contains("SecureComClient::sendUserIdentification(): No account."));
    EXPECT_TRUE(log.contains("SecureComClient::authenticateUser(): Failed to send user identification"));
    EXPECT_EQ(loginPayloadIds(), Bytes{19});
    EXPECT_EQ(rig.server->state(), Sim::SecureSessionServer::State::Closed);
}

TEST_F(LoginTest, AccountTypeTheDeviceCannotCarryIsRefusedBeforeSending)
{
    answerAccount(static_cast<Authenticator::AccountType>(6));
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_TRUE(log.contains("SecureComClient::sendSystemAccount: Failed to create System Account message"));
    EXPECT_TRUE(loginPayloadIds().empty());
}

TEST_F(LoginTest, ExceptionOfACallbackIsAFailedLogin)
{
    rig.loginServer->addAccount(Account::user("tech", 0).withPassword("pw"));
    answerAccount(std::string("tech"));
    host().onPasswordRequested([]() -> std::optional<std::string> { throw std::runtime_error("User Canceled"); });

    LoginResult result = LoginResult::Succeeded;
    EXPECT_NO_THROW(result = client->login());
    EXPECT_EQ(result, LoginResult::Failed);
    EXPECT_TRUE(log.contains("SecureComClient::login(): Caught Exception during SecureComClient::authenticateUser()"));
}

// Passwords, digests, TOTP codes and pairing codes go to the device only: no log line shows
// any of them.
TEST_F(LoginTest, NoSecretIsLogged)
{
    const std::string password = "Pa55-word-42";
    rig.loginServer->addAccount(Account::user("tech", 0).withPassword(password).withTotpSecret(TotpSecret));
    rig.loginServer->setPairingRequired(true);
    rig.loginServer->openPairingWindow();
    auto store = std::make_shared<PairingStore>();
    answerAccount(std::string("tech"));
    answerPassword(password);
    answerTotp();
    answerPairing(store);

    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    // Device rule: the pairing comes after the account's factors.
    ASSERT_EQ(loginPayloadIds(), (Bytes{5, 6, 7, 9, 15, 14}));

    const uint64_t pairingCode = store->codes.at(client->serverId());
    const uint32_t totpCode = TestSupport::totpCode(TotpSecret, totpChallenges.at(0));
    const auto digest = Sim::passwordDigest(password);
    const QString text = log.text();
    EXPECT_FALSE(text.contains(QString::fromStdString(password)));
    EXPECT_FALSE(text.contains(QString::number(totpCode)));
    EXPECT_FALSE(text.contains(QString::number(pairingCode)));
    EXPECT_FALSE(text.contains(QString::number(pairingCode, 16), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QByteArray(reinterpret_cast<const char*>(digest.data()), 8).toHex(), Qt::CaseInsensitive));
}

// The answers of ConnectionWorker to the library's login questions, end to end against the
// simulated flame monitor: TOTP codes from a token (slots, PIN, the clock window), the
// certificate factor with a token's ECDSA key, the account named by a token's certificate,
// and Bluetooth pairing codes (button, stored code, decline, reset).

#include "connection_rig.h"
#include "fake_token_backend.h"

#include "objects/tavo_client.h"
#include "security/token.h"
#include "security/token_yubikey.h"

#include "sim/login_server.h"
#include "sim/object_server.h"
#include "support/totp.h"
#include "support/yubikey_double.h"

#include <botan/auto_rng.h>
#include <botan/ec_group.h>
#include <botan/x509_ca.h>
#include <botan/x509self.h>

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace ConnectionCallbacks {

using ConnectionTest::InstalledToken;
using ConnectionTest::SimulatedMonitor;
using ConnectionTest::WorkerHarness;
using Events = std::vector<std::string>;
namespace Roles = Sim::RoleBits;

const std::vector<uint8_t> kSecret{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};

// A technician who needs password and TOTP code; the token holds the same secret.
void addTotpAccount(SimulatedMonitor& monitor)
{
    monitor.rig->loginServer->addAccount(
        Sim::Account::user("otp", Roles::Technician | Roles::Usb).withPassword("pw").withTotpSecret(kSecret));
}

// Starts the connection handler's worker over a secured link, logging in as "otp".
void startAsTotpUser(WorkerHarness& harness)
{
    harness.answers.account = Vexa::Authenticator::AccountId(std::string("otp"));
    harness.worker->start();
}

bool loggedIn(const WorkerHarness& harness)
{
    const Events events = harness.events();
    return !events.empty() && events.back() == "finished(true)";
}

size_t count(const Events& events, const std::string& what)
{
    return static_cast<size_t>(std::count(events.begin(), events.end(), what));
}

TEST(ConnectionTotp, OneSlotNeverAsksTwoSlotsAskWithBothNames)
{
    struct Row {
        std::vector<std::string> slotList;
        int answer;
        size_t questions;
    };
    for (const Row& row : {Row{{"KIVO:tech"}, 0, 0}, Row{{"other", "KIVO:tech"}, 1, 1}}) {
        InstalledToken token;
        token->slotNames = row.slotList;
        token->secret = kSecret;
        SimulatedMonitor monitor;
        addTotpAccount(monitor);
        WorkerHarness harness(monitor, false, true);
        harness.answers.slot = row.answer;
        startAsTotpUser(harness);
        EXPECT_TRUE(loggedIn(harness));
        EXPECT_EQ(count(harness.events(), "tokenSlotRequested"), row.questions);
        if (row.questions) {
            EXPECT_EQ(harness.slotNamesAsked, (QStringList{"other", "KIVO:tech"}));
        }
        EXPECT_EQ(token->selectedSlot, row.answer);
    }
}

// The PIN is asked first with isFirstTry, again after a wrong one, and reaches the token as
// typed, leading zeros included.
TEST(ConnectionTotp, PinIsAskedAgainAfterAWrongOneAndKeepsItsLeadingZeros)
{
    InstalledToken token;
    token->secret = kSecret;
    token->pinNeeded = true;
    SimulatedMonitor monitor;
    addTotpAccount(monitor);
    WorkerHarness harness(monitor, false, true);
    harness.answers.pins = {"42", "0042"};
    startAsTotpUser(harness);
    EXPECT_TRUE(loggedIn(harness));
    EXPECT_EQ(token->pinsTried, (std::vector<std::string>{"42", "0042"}));
    EXPECT_EQ(harness.pinQuestions, (std::vector<std::pair<bool, int>>{{true, 3}, {false, 2}}));
}

// A blocked token (0 tries) or one reporting a negative count is not tried at all.
TEST(ConnectionTotp, BlockedTokenIsNotTried)
{
    for (const int tries : {0, -1}) {
        InstalledToken token;
        token->secret = kSecret;
        token->pinNeeded = true;
        token->tries = tries;
        SimulatedMonitor monitor;
        addTotpAccount(monitor);
        WorkerHarness harness(monitor, false, true);
        harness.answers.pins = {"0042"};
        startAsTotpUser(harness);
        EXPECT_FALSE(loggedIn(harness)) << tries;
        EXPECT_TRUE(token->pinsTried.empty()) << tries;
        EXPECT_TRUE(harness.pinQuestions.empty()) << tries;
    }
}

TEST(ConnectionTotp, NoTokenAndTheUserGivesUp)
{
    InstalledToken token;
    token->present = false;
    SimulatedMonitor monitor;
    addTotpAccount(monitor);
    WorkerHarness harness(monitor, false, true);
    startAsTotpUser(harness);
    EXPECT_FALSE(loggedIn(harness));
    EXPECT_EQ(count(harness.events(), "tokenRequested"), 1u);
}

// The code answers only a challenge within the window of this computer's clock; the code given
// is the RFC 6238 code of the challenge's time.
TEST(ConnectionTotp, ChallengeOutsideTheClockWindowGetsNoCode)
{
    struct Row {
        std::chrono::seconds skew;
        bool answered;
    };
    for (const Row row : {Row{std::chrono::seconds(0), true}, Row{std::chrono::seconds(290), true},
                          Row{std::chrono::seconds(-310), false}, Row{std::chrono::hours(24), false}}) {
        InstalledToken token;
        token->secret = kSecret;
        SimulatedMonitor monitor;
        addTotpAccount(monitor);
        WorkerHarness harness(monitor, false, true);
        harness.worker->setClock([clock = monitor.rig->clock, skew = row.skew] { return clock->now() + skew; });
        startAsTotpUser(harness);
        EXPECT_EQ(loggedIn(harness), row.answered) << row.skew.count();
        EXPECT_EQ(token->selectedSlot >= 0, row.answered) << "the token is not even opened for a refused challenge";
    }
    const uint64_t time = 1111111109;
    EXPECT_EQ(Vexa::Token::calculateTotpCode(time, kSecret), TestSupport::totpCode(kSecret, time, 10, 6));
}

// ---- certificate factor and the account of a token -----------------------------------------

// A brainpoolP256r1 user certificate issued by the test PKI's root with the organizational unit.
struct UserCertificate {
    std::shared_ptr<Botan::ECDSA_PrivateKey> key;
    std::string pem;
    std::vector<uint8_t> der;
};

UserCertificate issueUserCertificate(const std::string& organizationalUnit)
{
    Botan::AutoSeeded_RNG rng;
    UserCertificate user;
    user.key = std::make_shared<Botan::ECDSA_PrivateKey>(rng, Botan::EC_Group("brainpool256r1"));
    Botan::X509_Cert_Options options("token user/DE/Kivo/Service");
    options.org_unit = organizationalUnit;
    const Botan::PKCS10_Request request = Botan::X509::create_cert_req(options, *user.key, "SHA-256", rng);
    const TestPki::Pki& pki = ConnectionTest::testPki();
    const Botan::X509_CA authority(*pki.root.certificate, *pki.root.key, "SHA-256", rng);
    const auto now = std::chrono::system_clock::now();
    const Botan::X509_Certificate certificate = authority.sign_request(
        request, rng, Botan::X509_Time(now - std::chrono::hours(24)), Botan::X509_Time(now + std::chrono::hours(24 * 365)));
    user.pem = certificate.PEM_encode();
    user.der = certificate.BER_encode();
    return user;
}

std::string tokenAccountCaseName(const ::testing::TestParamInfo<std::tuple<std::string, bool, int>>& info)
{
    const auto& [unit, shortR, account] = info.param;
    return "Unit" + unit + (shortR ? "ShortSignature" : "") + "Account" + std::to_string(account);
}

class TokenAccountTable : public ::testing::TestWithParam<std::tuple<std::string, bool, int>> {};

// Organizational unit 1 logs in as system account 2, unit 2 as system account 3; any other
// unit, a non-numeric one included, names no account and the login fails cleanly.
TEST_P(TokenAccountTable, OrganizationalUnitChoosesTheAccount)
{
    const auto& [unit, shortR, expectedAccount] = GetParam();
    const UserCertificate user = issueUserCertificate(unit);
    InstalledToken token;
    token->certificatePem = user.pem;
    token->signingKey = user.key;
    token->shortR = shortR;
    SimulatedMonitor monitor;
    monitor.rig->loginServer->addAccount(Sim::Account::system(2, Roles::Manufacturer | Roles::Usb).withTokenCertificate(user.der));
    monitor.rig->loginServer->addAccount(Sim::Account::system(3, Roles::Technician | Roles::Usb).withTokenCertificate(user.der));
    WorkerHarness harness(monitor, true);
    harness.worker->loginByToken();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)") || harness.waitFor("taskSucceeded(false)"));
    const uint32_t expectedRoles = expectedAccount == 2 ? (Roles::Manufacturer | Roles::Usb)
                                   : expectedAccount == 3 ? (Roles::Technician | Roles::Usb)
                                                          : 0;
    if (expectedAccount) {
        EXPECT_EQ(harness.events(), (Events{"loginFinished(1)", "taskSucceeded(true)"}));
        EXPECT_EQ(monitor.rig->loginServer->sessionRoles(), expectedRoles);
        EXPECT_EQ(token->signatures, 1);
    } else {
        EXPECT_EQ(harness.events(), (Events{"loginFinished(0)", "taskSucceeded(false)"}));
        EXPECT_FALSE(monitor.rig->loginServer->sessionRoles());
    }
}

INSTANTIATE_TEST_SUITE_P(ConnectionWorker, TokenAccountTable,
                         ::testing::Values(std::make_tuple("1", false, 2), std::make_tuple("2", false, 3),
                                           std::make_tuple("3", false, 0), std::make_tuple("service", false, 0),
                                           std::make_tuple("1", true, 0)),
                         tokenAccountCaseName);

// A manufacturer's YubiKey fresh from the reader has reported no PIN tries yet: it is still asked
// for its PIN, with the count the key holds, and signs. A blocked key is not asked at all.
TEST(ConnectionTokenLogin, AYubiKeyIsAskedForItsPinUnlessItIsBlocked)
{
    struct Row {
        int triesOnTheKey;
        bool loggedIn;
    };
    const UserCertificate user = issueUserCertificate("1");
    for (const Row row : {Row{3, true}, Row{1, true}, Row{0, false}}) {
        auto key = std::make_shared<TestSupport::YubiKeyDouble>();
        key->signatureKey = user.key;
        key->signatureCertificate = user.der;
        key->pinTriesLeft = row.triesOnTheKey;
        Vexa::Token::clearBackendList();
        Vexa::Token::sBackends.push_back(std::make_shared<Vexa::TokenYubiKey>(key->opener()));
        SimulatedMonitor monitor;
        monitor.rig->loginServer->addAccount(Sim::Account::system(2, Roles::Manufacturer | Roles::Usb).withTokenCertificate(user.der));
        WorkerHarness harness(monitor, true);
        harness.answers.pins = {"123456"};
        harness.worker->loginByToken();
        ASSERT_TRUE(harness.waitFor(row.loggedIn ? "taskSucceeded(true)" : "taskSucceeded(false)")) << row.triesOnTheKey;
        Vexa::Token::clearBackendList();
        const std::vector<std::pair<bool, int>> asked =
            row.loggedIn ? std::vector<std::pair<bool, int>>{{true, row.triesOnTheKey}} : std::vector<std::pair<bool, int>>{};
        EXPECT_EQ(harness.pinQuestions, asked) << row.triesOnTheKey;
        EXPECT_EQ(key->verifiedPins, row.loggedIn ? std::vector<std::string>{"123456"} : std::vector<std::string>{})
            << row.triesOnTheKey;
        EXPECT_EQ(count(harness.events(), "loginFinished(1)"), row.loggedIn ? 1u : 0u) << row.triesOnTheKey;
        if (row.loggedIn) {
            EXPECT_EQ(monitor.rig->loginServer->sessionRoles(), Roles::Manufacturer | Roles::Usb) << row.triesOnTheKey;
        } else {
            EXPECT_FALSE(monitor.rig->loginServer->sessionRoles()) << row.triesOnTheKey;
        }
    }
}

// A cancel reaches the login attempts asked for before it, running or waiting, and no later
// one: the cancelled login names no account without asking, and the next login asks and
// succeeds, as does a login asked for after a cancel that found nothing to stop.
TEST(ConnectionCallbacks, ACancelStopsOnlyTheAttemptsItWasMeantFor)
{
    enum class When { NothingRuns, InTheHandshake, BeforeTheJobRuns };
    const struct {
        const char* name;
        When when;
        Events firstLogin;
    } rows[] = {
        {"nothing runs", When::NothingRuns, {"accountIdRequested", "passwordRequested", "loginFinished(1)", "taskSucceeded(true)"}},
        {"in the handshake", When::InTheHandshake, {"loginFinished(0)", "taskSucceeded(false)"}},
        {"before the job runs", When::BeforeTheJobRuns, {"loginFinished(0)", "taskSucceeded(false)"}},
    };
    for (const auto& row : rows) {
        SimulatedMonitor monitor;
        WorkerHarness harness(monitor, true);
        ConnectionWorker* const worker = harness.worker.get();
        std::atomic<bool> cancelInHandshake{row.when == When::InTheHandshake};
        monitor.rig->server->setInitRequestHook([&cancelInHandshake, worker] {
            if (cancelInHandshake.exchange(false))
                worker->requestCancel();
        });
        if (row.when == When::NothingRuns)
            worker->requestCancel();
        worker->loginUser();
        if (row.when == When::BeforeTheJobRuns)
            worker->requestCancel();
        ASSERT_TRUE(harness.waitFor(row.firstLogin.back())) << row.name;
        EXPECT_EQ(harness.events(), row.firstLogin) << row.name;
        EXPECT_FALSE(worker->isCancelRequested()) << row.name;

        harness.clearEvents();
        worker->loginUser();
        ASSERT_TRUE(harness.waitFor("taskSucceeded(true)")) << row.name;
        EXPECT_EQ(count(harness.events(), "accountIdRequested"), 1u) << row.name;
        EXPECT_EQ(monitor.rig->loginServer->sessionRoles(), Roles::Technician | Roles::Usb) << row.name;
        monitor.rig->server->setInitRequestHook({});
    }
}

// After forget, the client that went on keeps no callback that reaches the worker.
TEST(ConnectionCallbacks, ForgottenWorkerAnswersNothing)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, false, true);
    harness.worker->start();
    ASSERT_TRUE(loggedIn(harness));
    const std::shared_ptr<Vexa::TavoClient> handedOn = harness.worker->client();
    harness.worker->forget();
    harness.clearEvents();
    handedOn->logout();
    EXPECT_EQ(handedOn->login(), LoginResult::Failed);
    EXPECT_TRUE(harness.events().empty());
}

// ---- pairing ---------------------------------------------------------------------------------

// The first connection asks for the button and stores the code the device hands out; the next
// one, by a fresh worker, presents the stored code without asking.
TEST(ConnectionPairing, ButtonOnceThenTheStoredCode)
{
    SimulatedMonitor monitor;
    monitor.rig->loginServer->setPairingRequired(true);
    auto store = std::make_shared<MemoryPairingCodeStore>();
    {
        WorkerHarness harness(monitor, false, true);
        harness.worker->setPairingCodeStore(store);
        harness.onPairingButton = [&] { monitor.rig->loginServer->openPairingWindow(); };
        harness.worker->start();
        EXPECT_EQ(harness.events(), (Events{"accountIdRequested", "passwordRequested", "pairingButtonRequested",
                                            "pairingButtonPressed", "loginFinished(1)", "finished(true)"}));
    }
    ASSERT_TRUE(monitor.rig->loginServer->pairingCode());
    WorkerHarness again(monitor, false, true);
    again.worker->setPairingCodeStore(store);
    again.worker->start();
    EXPECT_EQ(again.events(), (Events{"accountIdRequested", "passwordRequested", "loginFinished(1)", "finished(true)"}));
    EXPECT_EQ(store->load(again.client->serverId()), monitor.rig->loginServer->pairingCode());
}

// Declining during the login ends the pairing; the next set-up allows pairing again.
TEST(ConnectionPairing, DeclineEndsThePairingUntilTheNextSetup)
{
    SimulatedMonitor monitor;
    monitor.rig->loginServer->setPairingRequired(true);
    WorkerHarness harness(monitor, false, true);
    QObject::connect(harness.worker.get(), &ConnectionWorker::passwordRequested, harness.worker.get(),
                     [&harness] { harness.worker->declinePairing(); }, Qt::DirectConnection);
    harness.worker->start();
    EXPECT_EQ(harness.events(), (Events{"accountIdRequested", "passwordRequested", "loginFinished(0)", "finished(false)"}));
    EXPECT_FALSE(monitor.rig->loginServer->pairingCode());
}

// A device that answers each code request with "not yet" until its button is pressed is asked
// again and again; the user is told once, and a decline ends the login at the next ask.
TEST(ConnectionPairing, TheButtonIsAskedOnceWhileTheDeviceWaits)
{
    // Counts the looks for a stored code (one per ask of the library) and declines at the fifth.
    struct DecliningStore : MemoryPairingCodeStore {
        std::function<void()> decline;
        int looks = 0;
        std::optional<uint64_t> load(const std::string& deviceId) override
        {
            if (++looks == 5)
                decline();
            return MemoryPairingCodeStore::load(deviceId);
        }
    };
    SimulatedMonitor monitor;
    monitor.rig->loginServer->setPairingRequired(true);
    monitor.rig->loginServer->waitForPairingButton();
    WorkerHarness harness(monitor, false, true);
    auto store = std::make_shared<DecliningStore>();
    store->decline = [&harness] { harness.worker->declinePairing(); };
    harness.worker->setPairingCodeStore(store);
    harness.worker->start();
    EXPECT_EQ(store->looks, 5);
    EXPECT_EQ(harness.events(), (Events{"accountIdRequested", "passwordRequested", "pairingButtonRequested", "loginFinished(0)",
                                        "finished(false)"}));
    EXPECT_FALSE(monitor.rig->loginServer->pairingCode());
}

// A pairing reset over a secured session removes exactly this device's stored code.
TEST(ConnectionPairing, SecuredResetRemovesOnlyThisDevicesCode)
{
    SimulatedMonitor monitor;
    monitor.rig->loginServer->setPairingRequired(true);
    WorkerHarness harness(monitor, true);
    harness.onPairingButton = [&] { monitor.rig->loginServer->openPairingWindow(); };
    harness.pairingCodes->store("another device", 77);
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    const std::string deviceId = harness.client->serverId();
    ASSERT_TRUE(harness.pairingCodes->load(deviceId));

    harness.clearEvents();
    harness.worker->removePairing();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_FALSE(harness.pairingCodes->load(deviceId));
    EXPECT_EQ(harness.pairingCodes->load("another device"), 77u);
    EXPECT_FALSE(monitor.rig->loginServer->pairingCode());
}

// A pairing reset over a plain session learns the device's id from a handshake, removes that
// code, and leaves no remover behind: a later handshake of the same client keeps a new code.
TEST(ConnectionPairing, PlainResetRemovesTheCodeOnceAndDropsItsRemover)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, true);
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    const std::string deviceId = harness.client->serverId();
    ASSERT_FALSE(deviceId.empty());
    harness.worker->logoutUser();
    ASSERT_TRUE(harness.waitFor("logoutFinished"));
    ASSERT_FALSE(harness.client->isSecure());
    harness.pairingCodes->store(deviceId, 99);
    harness.pairingCodes->store("another device", 77);

    harness.clearEvents();
    harness.worker->removePairing();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_EQ(harness.events(), (Events{"userRolesUpdated", "taskSucceeded(true)"}));
    EXPECT_FALSE(harness.pairingCodes->load(deviceId));
    EXPECT_EQ(harness.pairingCodes->load("another device"), 77u);

    harness.pairingCodes->store(deviceId, 100);
    harness.worker->setupAuthenticationAnonymous();
    harness.worker->login();
    EXPECT_EQ(harness.pairingCodes->load(deviceId), 100u);
}

// A pairing reset that the device refuses removes nothing.
TEST(ConnectionPairing, RefusedResetRemovesNothing)
{
    SimulatedMonitor monitor;
    monitor.rig->objectServer->setFunctionAction(6644, [] { return uint8_t{7}; });
    WorkerHarness harness(monitor, true);
    harness.pairingCodes->store("device", 5);
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    harness.clearEvents();
    harness.worker->removePairing();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(false)"));
    EXPECT_EQ(harness.pairingCodes->load("device"), 5u);
}

} // namespace ConnectionCallbacks

// The object-access client's login, logout and first-administrator setup against a complete
// simulated device (secure-session, login and object servers), and the request queue over
// the encrypted link that the login leaves behind:
// TavoClient -> SecureComClient -> PlixClient -> InProcessTransport -> ContainerTransferDevice
// -> SecureSessionServer -> LoginServer / ObjectServer.

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "security/secure_com_client.h"

#include "sim/secure_session_rig.h"
#include "support/test_pki.h"
#include "support/totp.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using Sim::Account;
using Vexa::Authenticator;
using Vexa::NetworkObject;
using Vexa::TavoClient;
using Vexa::TavoService;
using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;
using State = TavoService::ConnectionState;
namespace Roles = Sim::RoleBits;

namespace {

const Bytes TotpSecret{'a', 'd', 'm', 'i', 'n', '-', 't', 'o', 't', 'p'};
// Readable only by the security administrator, whom no interface lets in anonymously.
constexpr uint16_t AdminOnlyObject = 6500;

std::optional<TavoClient::Error> errorOf(const Result& result)
{
    return std::any_cast<std::optional<TavoClient::Error>>(result.value);
}

class TavoLoginTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    static const TestPki::Pki& pki() { return *sPki; }

    TavoLoginTest()
        : rig(pki(), 64)
        , client(std::make_shared<TavoClient>())
    {
        client->onResult([this](std::string text) {
            std::lock_guard lock(m_mutex);
            m_texts.push_back(std::move(text));
        });
        rig.loginServer->addAccount(Account::user("admin", Roles::SecurityAdmin | Roles::Technician)
                                        .withPassword("admin-pw")
                                        .withTotpSecret(TotpSecret));
    }

    // The program's order: open the link, then load the certificate set into its store.
    void SetUp() override
    {
        ASSERT_TRUE(client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim"), rig.transport).ok());
        Sim::loadToolCertificates(client->certStore(), pki());
    }

    void TearDown() override
    {
        if (serviceThread.joinable()) {
            service->stop();
            serviceThread.join();
        }
    }

    // Registered on the plain client before the login, as the connection worker does.
    void registerCallbacks(std::string password)
    {
        const auto callbacks = client->authentication();
        callbacks->onAccountRequested([] { return std::optional<Authenticator::AccountId>(std::string("admin")); });
        callbacks->onPasswordRequested([password] { return std::optional<std::string>(password); });
        callbacks->onTotpCodeRequested([](uint64_t challenge) {
            return std::optional<uint32_t>(TestSupport::totpCode(TotpSecret, challenge));
        });
    }

    void startService()
    {
        service = std::make_shared<TavoService>(client, client->dataMap());
        serviceThread = std::thread([s = service] { s->exec(); });
        while (service->state() == State::NotRunning)
            std::this_thread::yield();
    }

    std::shared_ptr<NetworkObject> object(uint16_t id) const { return NetworkObject::Create(id, client->dataMap()); }

    std::size_t payloadsWithId(uint8_t id) const
    {
        std::size_t count = 0;
        for (const auto& received : rig.server->receivedPayloads())
            count += received.innerPayload.at(0) == id ? 1 : 0;
        return count;
    }

    Texts texts() const
    {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    Sim::SecureSessionRig rig;
    std::shared_ptr<TavoClient> client;
    std::shared_ptr<TavoService> service;
    std::thread serviceThread;

private:
    mutable std::mutex m_mutex;
    Texts m_texts;
};

} // namespace

// The whole road: identify on the plain link, log in, then read, write and execute through
// the request queue on its own thread, every container encrypted.
TEST_F(TavoLoginTest, InitIdentifyLoginThenQueuedRequestsOverTheEncryptedLink)
{
    const auto identity = client->identifyDevice();
    ASSERT_EQ(identity.size(), rig.objectServer->profile().identifyIds.size());
    EXPECT_EQ(identity.get(24)->data(), rig.objectServer->value(24));

    // Before the login the plain link has the anonymous USB roles only.
    EXPECT_FALSE(client->read({object(AdminOnlyObject)}).ok());
    EXPECT_EQ(client->lastError().tavoCode, 11); // AccessDenied
    const auto lastPlainContainer = rig.device->lastContainer(PLIX_CONTAINER_OBJECT_ACCESS);
    ASSERT_TRUE(lastPlainContainer.has_value());

    registerCallbacks("admin-pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_TRUE(client->isSecure());
    EXPECT_NE(std::dynamic_pointer_cast<Vexa::SecureComClient>(client->containerTransferClient()), nullptr);
    EXPECT_FALSE(client->serverId().empty());

    ASSERT_TRUE(rig.objectServer->setValue(AdminOnlyObject, {0x11, 0x22, 0x33, 0x44}));
    startService();
    const auto framesBefore = rig.objectServer->framesHandled();
    const auto containersBefore = payloadsWithId(3);

    const std::vector<std::shared_ptr<NetworkObject>> read{object(AdminOnlyObject), object(20), object(24), object(2052)};
    const Result readResult = service->read(read);
    ASSERT_TRUE(readResult.ok());
    for (const auto& o : read)
        EXPECT_EQ(o->data(), rig.objectServer->value(o->id())) << o->id();

    auto output = object(521);
    output->setData({7, 0});
    ASSERT_TRUE(service->write({output}).ok());
    EXPECT_EQ(rig.objectServer->value(521), (Bytes{7, 0}));

    ASSERT_TRUE(service->execute(1038).ok());
    EXPECT_EQ(rig.objectServer->executions(1038), 1u);
    EXPECT_EQ(service->state(), State::Connected);
    EXPECT_EQ(service->errorCounter(), 0u);

    // Three requests reached the object server, each inside an encrypted frame; no plain
    // container of object access went out after the login.
    EXPECT_EQ(rig.objectServer->framesHandled(), framesBefore + 3);
    EXPECT_EQ(payloadsWithId(3), containersBefore + 3);
    EXPECT_EQ(rig.device->lastContainer(PLIX_CONTAINER_OBJECT_ACCESS), lastPlainContainer);
}

// A queued login runs on the service thread and leaves its result in the request.
TEST_F(TavoLoginTest, QueuedLoginAndLogout)
{
    registerCallbacks("admin-pw");
    startService();

    auto login = Vexa::TavoServiceRequest::Login();
    service->scheduleRequest(login);
    EXPECT_TRUE(login.waitForReady().ok());
    EXPECT_EQ(login.loginResult(), LoginResult::Succeeded);
    EXPECT_TRUE(service->read({object(AdminOnlyObject)}).ok());

    auto logout = Vexa::TavoServiceRequest::Logout();
    service->scheduleRequest(logout);
    EXPECT_TRUE(logout.waitForReady().ok());
    EXPECT_FALSE(client->isSecure());
    const Result refused = service->read({object(AdminOnlyObject)});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(errorOf(refused), (TavoClient::Error{false, 0, 11}));
}

// login and logout replace the client's link on the service thread while other threads ask
// about it (a status screen, a keep-alive): every answer is about one whole link, the plain or
// the secure one, and never touches a link while it is being replaced.
TEST_F(TavoLoginTest, QuestionsAboutTheLinkWhileTheQueueLogsInAndOut)
{
    registerCallbacks("admin-pw");
    startService();

    std::atomic<bool> done{false};
    std::set<std::string> idsSeen;
    std::atomic<int> questions{0};
    std::thread asker([&] {
        while (!done || questions == 0) {
            (void)client->isSecure();
            idsSeen.insert(client->serverId());
            (void)client->timeSinceLastCommunication();
            (void)client->containerTransferClient();
            ++questions;
        }
    });

    std::string deviceId;
    for (int round = 0; round < 3; ++round) {
        auto login = Vexa::TavoServiceRequest::Login();
        service->scheduleRequest(login);
        ASSERT_TRUE(login.waitForReady().ok());
        EXPECT_TRUE(client->isSecure());
        deviceId = client->serverId();
        EXPECT_FALSE(deviceId.empty());

        auto logout = Vexa::TavoServiceRequest::Logout();
        service->scheduleRequest(logout);
        ASSERT_TRUE(logout.waitForReady().ok());
        EXPECT_FALSE(client->isSecure());
    }
    done = true;
    asker.join();

    // Every name is the device's or none (the plain link has none).
    for (const auto& id : idsSeen)
        EXPECT_TRUE(id.empty() || id == deviceId) << id;
}

// The device no longer knows the session (container-transfer error 8 on the secured link):
// the queue reports the session as lost.
TEST_F(TavoLoginTest, ReceiverErrorOnTheSecuredLinkIsALostSession)
{
    registerCallbacks("admin-pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    startService();
    ASSERT_TRUE(service->read({object(20)}).ok());

    rig.device->setFaults({.errorOnReceive = Sim::ContainerTransferFaults::PacketError{1, 8}});
    const Result result = service->read({object(20)});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(errorOf(result), (TavoClient::Error{false, 8, 0}));
    EXPECT_EQ(service->state(), State::SessionLost);
    EXPECT_EQ(service->errorCounter(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<Vexa::SecureComClient>(client->containerTransferClient()), nullptr);
}

// After the device once answered "session unknown", a later failure of another kind (here a
// reply whose MAC does not match) must not be read as a lost session again.
TEST_F(TavoLoginTest, AnOldReceiverErrorDoesNotMakeALaterFailureALostSession)
{
    registerCallbacks("admin-pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    startService();

    rig.device->setFaults({.errorOnReceive = Sim::ContainerTransferFaults::PacketError{1, 8}});
    EXPECT_FALSE(service->read({object(20)}).ok());
    EXPECT_EQ(service->state(), State::SessionLost);
    rig.device->clearFaults();
    ASSERT_TRUE(service->read({object(20)}).ok());
    EXPECT_EQ(service->state(), State::Connected);

    rig.server->setFaults({.badMac = true});
    const Result result = service->read({object(20)});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(errorOf(result), (TavoClient::Error{false, 0, 0}));
    EXPECT_EQ(service->state(), State::Connected);
}

TEST_F(TavoLoginTest, FailedHandshakeKeepsThePlainLink)
{
    rig.server->setIdentity(Sim::DeviceIdentity::foreignRoot());
    registerCallbacks("admin-pw");
    const auto plain = client->containerTransferClient();

    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_EQ(client->containerTransferClient(), plain);
    EXPECT_FALSE(client->isSecure());
    EXPECT_EQ(texts(), Texts{"TavoClient::login: secure session could not be established"});
    EXPECT_EQ(payloadsWithId(5), 0u); // no account name went to that device
}

// A login that fails after a good handshake keeps the secure link; the next login runs in the
// same session, without a new handshake.
TEST_F(TavoLoginTest, FailedLoginKeepsTheSecureLinkForTheNextTry)
{
    registerCallbacks("wrong");
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_TRUE(client->isSecure());
    EXPECT_FALSE(client->read({object(AdminOnlyObject)}).ok());

    registerCallbacks("admin-pw"); // on the secure client's own callbacks now
    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_EQ(payloadsWithId(1), 1u); // one handshake
    EXPECT_TRUE(client->read({object(AdminOnlyObject)}).ok());
}

TEST_F(TavoLoginTest, LogoutClosesTheSessionAndGoesBackToThePlainLink)
{
    const auto plain = client->containerTransferClient();
    registerCallbacks("admin-pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);

    EXPECT_TRUE(client->logout().ok());
    EXPECT_EQ(client->containerTransferClient(), plain);
    EXPECT_FALSE(client->isSecure());
    EXPECT_EQ(payloadsWithId(19), 1u); // once, also after the secure client is gone
    EXPECT_EQ(rig.server->state(), Sim::SecureSessionServer::State::Closed);
    EXPECT_EQ(rig.loginServer->sessionRoles(), std::nullopt);
    EXPECT_FALSE(client->read({object(AdminOnlyObject)}).ok());
    EXPECT_TRUE(client->read({object(20)}).ok());

    // Logging out of the plain link changes nothing.
    EXPECT_FALSE(client->logout().ok());
    EXPECT_EQ(client->containerTransferClient(), plain);

    // A new login makes a new session.
    EXPECT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_EQ(payloadsWithId(1), 2u);
}

// A host holds the callbacks of the logged-in session (to answer a later question) while the
// request thread logs out and the secure session is dropped: what it holds stays usable and
// keeps the callbacks it had; the plain link's own are untouched.
TEST_F(TavoLoginTest, TheSessionsAuthenticatorOutlivesALogoutOnAnotherThread)
{
    registerCallbacks("admin-pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    std::shared_ptr<Authenticator> held = client->authentication();
    std::weak_ptr<Vexa::ContainerTransferClient> secure = client->containerTransferClient();

    std::thread([this] { EXPECT_TRUE(client->logout().ok()); }).join();
    ASSERT_FALSE(client->isSecure());
    ASSERT_FALSE(secure.expired()); // kept by the handle alone
    EXPECT_EQ(held->requestPassword(), "admin-pw");
    held->onPasswordRequested([] { return std::optional<std::string>("changed"); });
    EXPECT_EQ(held->requestPassword(), "changed");
    EXPECT_EQ(client->authentication()->requestPassword(), "admin-pw");

    held.reset();
    EXPECT_TRUE(secure.expired());
}

// A host that still holds the session's callbacks when the client goes keeps the secure
// session object, but not the device's login: the client's end closes it, once.
TEST_F(TavoLoginTest, ReleasingTheClientClosesTheSessionWhoseAuthenticatorIsStillHeld)
{
    registerCallbacks("admin-pw");
    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    ASSERT_TRUE(rig.loginServer->sessionRoles().has_value());
    std::shared_ptr<Authenticator> held = client->authentication();

    client.reset();
    EXPECT_EQ(payloadsWithId(19), 1u);
    EXPECT_EQ(rig.server->state(), Sim::SecureSessionServer::State::Closed);
    EXPECT_EQ(rig.loginServer->sessionRoles(), std::nullopt);

    held.reset();
    EXPECT_EQ(payloadsWithId(19), 1u);
}

struct AdminSetupRow {
    const char* name;
    bool genuineDevice;
    Bytes answer;
    int resultCode;
    TavoClient::AdminSetupError error;
    bool secureAfterwards;
};

void PrintTo(const AdminSetupRow& row, std::ostream* out)
{
    *out << row.name;
}

class TavoAdminSetup : public TavoLoginTest, public ::testing::WithParamInterface<AdminSetupRow> {};

// The secure client becomes the link only when its handshake succeeded.
TEST_P(TavoAdminSetup, InstallsTheSecureLinkOnlyAfterAGoodHandshake)
{
    const AdminSetupRow& row = GetParam();
    if (!row.genuineDevice)
        rig.server->setIdentity(Sim::DeviceIdentity::foreignRoot());
    rig.server->setAdminSetupAnswer(row.answer);
    const auto plain = client->containerTransferClient();
    TavoClient::AdminSetupError error = ZEK_ADMIN_ERRORCODE_0;

    EXPECT_EQ(client->setupAdminAccount("first-admin", "pw", error).code, row.resultCode);
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(client->isSecure(), row.secureAfterwards);
    if (row.secureAfterwards) {
        const auto secure = std::dynamic_pointer_cast<Vexa::SecureComClient>(client->containerTransferClient());
        ASSERT_NE(secure, nullptr);
        EXPECT_EQ(secure->innerClient(), plain);
        EXPECT_EQ(rig.server->adminSetupRequests().size(), 1u);
    } else {
        EXPECT_EQ(client->containerTransferClient(), plain);
        EXPECT_TRUE(rig.server->adminSetupRequests().empty());
        EXPECT_EQ(texts(), Texts{"TavoClient::setupAdminAccount: secure session could not be established"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    TavoLogin, TavoAdminSetup,
    ::testing::Values(AdminSetupRow{"AccountCreated", true, {17, 1}, 0, TavoClient::AdminSetupNotAnswered, true},
                      AdminSetupRow{"DeviceErrorCode", true, {22, 3}, 1, ZEK_ADMIN_ERRORCODE_3, true},
                      AdminSetupRow{"HandshakeFails", false, {17, 1}, 1, TavoClient::AdminSetupNotAnswered, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TavoLoginTest, AdminSetupOnASecureLinkUsesItsSession)
{
    registerCallbacks("wrong");
    ASSERT_EQ(client->login(), LoginResult::Failed);
    const auto secure = client->containerTransferClient();
    ASSERT_TRUE(client->isSecure());

    TavoClient::AdminSetupError error = ZEK_ADMIN_ERRORCODE_0;
    EXPECT_TRUE(client->setupAdminAccount("first-admin", "pw", error).ok());
    EXPECT_EQ(client->containerTransferClient(), secure);
    EXPECT_EQ(payloadsWithId(1), 1u);
    EXPECT_EQ(rig.server->adminSetupRequests().size(), 1u);
}

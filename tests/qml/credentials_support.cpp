#include "credentials_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include "session/users/user_management_handler.h"

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "services/user_manager.h"
#include "sim/secure_session_rig.h"
#include "sim/user_database.h"
#include "support/test_pki.h"

#include <thread>

bool KeyTyping::type(QQuickItem* item, const QString& text) const
{
    if (!item || !item->window())
        return false;
    QQuickWindow* window = item->window();
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(window, &release);
    }
    return true;
}

namespace {

const TestPki::Pki& testPki()
{
    static const TestPki::Pki pki = TestPki::Pki::generate();
    return pki;
}

constexpr uint32_t kSessionRoles = Sim::RoleBits::SecurityAdmin | Sim::RoleBits::SecurityUser;

} // namespace

struct SimulatedUserDevice::Stack {
    Sim::SecureSessionRig rig{testPki(), 251};
    std::shared_ptr<Sim::UserDatabase> users = std::make_shared<Sim::UserDatabase>();
    std::shared_ptr<Vexa::TavoClient> client = std::make_shared<Vexa::TavoClient>();
    std::shared_ptr<Vexa::TavoService> service;
    std::shared_ptr<UserManager> manager;
    std::thread serviceThread;
    bool running = false;
};

SimulatedUserDevice::SimulatedUserDevice()
    : m_stack(std::make_unique<Stack>())
{
    Stack& s = *m_stack;
    s.users->attachTo(s.rig.objectServer);
    s.rig.server->setObjectAccessHandler([objects = s.rig.objectServer](uint8_t, const std::vector<uint8_t>& request) {
        return Sim::ContainerReply{objects->handleFrame(request, Sim::ObjectServer::Channel::Session), 0};
    });
    s.rig.loginServer->addAccount(Sim::Account::user("security", kSessionRoles).withPassword("security-pw"));
    if (!s.client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim"), s.rig.transport).ok())
        return;
    Sim::loadToolCertificates(s.client->certStore(), testPki());
    const auto callbacks = s.client->authentication();
    callbacks->onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>(std::string("security")); });
    callbacks->onPasswordRequested([] { return std::optional<std::string>("security-pw"); });
    if (s.client->login() != LoginResult::Succeeded)
        return;
    s.service = std::make_shared<Vexa::TavoService>(s.client, s.client->dataMap());
    s.serviceThread = std::thread([service = s.service] { service->exec(); });
    while (s.service->state() == Vexa::TavoService::ConnectionState::NotRunning)
        std::this_thread::yield();
    s.manager = std::make_shared<UserManager>(s.service, s.client->dataMap());
    s.running = true;
}

SimulatedUserDevice::~SimulatedUserDevice()
{
    if (m_stack->serviceThread.joinable()) {
        m_stack->service->stop();
        m_stack->serviceThread.join();
    }
}

bool SimulatedUserDevice::running() const { return m_stack->running; }

void SimulatedUserDevice::setToken(int slot, const QString& name)
{
    m_stack->users->setToken(slot, {name.toStdString(), std::vector<uint8_t>(Sim::UserDatabase::TokenSecretSize, 0x11)});
}

void SimulatedUserDevice::setUser(int slot, const QString& name, int roles, int tokens, bool withPassword, bool locked)
{
    uint16_t settings = Sim::UserDatabase::Enabled;
    if (locked)
        settings |= Sim::UserDatabase::Locked;
    auto user = Sim::UserDatabase::User::named(name.toStdString(), static_cast<uint32_t>(roles), settings);
    user.tokens = static_cast<uint32_t>(tokens);
    if (withPassword)
        user = std::move(user).withPassword("Flame7Monitor!");
    m_stack->users->setUser(slot, std::move(user));
}

void SimulatedUserDevice::setSystemAccount(int number, int roles, int tokens)
{
    m_stack->users->setSystemAccount(number, {Sim::UserDatabase::Enabled, static_cast<uint32_t>(tokens), static_cast<uint32_t>(roles)});
}

bool SimulatedUserDevice::attach(QObject* userManagementHandler)
{
    auto* handler = qobject_cast<UserManagementHandler*>(userManagementHandler);
    if (!handler || !m_stack->running)
        return false;
    handler->setWorkerPauses({std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    handler->init(m_stack->manager);
    return true;
}

void registerCredentialsTestTypes()
{
    qmlRegisterType<SimulatedUserDevice>("Kivo.Test", 1, 0, "SimulatedUserDevice");
    qmlRegisterType<KeyTyping>("Kivo.Test", 1, 0, "KeyTyping");
}

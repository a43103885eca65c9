#pragma once

// A user logged in to a complete simulated device, with the request queue running on a thread
// of its own: the setting in which the log readers are used. Every request travels the real
// stack: TavoService -> TavoClient -> SecureComClient -> PlixClient -> InProcessTransport ->
// ContainerTransferDevice -> SecureSessionServer -> ObjectServer (with the log devices'
// hooks).

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/secure_session_rig.h"
#include "support/test_pki.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

class LogSession {
public:
    static constexpr uint32_t SecurityAdmin = Sim::RoleBits::SecurityAdmin;
    static constexpr uint32_t Technician = Sim::RoleBits::Technician;

    // Logs in as an account with these roles and starts the queue.
    explicit LogSession(uint32_t roles = SecurityAdmin | Technician)
        : rig(pki(), 251)
        , client(std::make_shared<Vexa::TavoClient>())
    {
        rig.loginServer->addAccount(Sim::Account::user("reader", roles).withPassword("reader-password"));
        if (!client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim"), rig.transport).ok())
            throw std::runtime_error("LogSession: the link did not come up");
        Sim::loadToolCertificates(client->certStore(), pki());
        const auto callbacks = client->authentication();
        callbacks->onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>(std::string("reader")); });
        callbacks->onPasswordRequested([] { return std::optional<std::string>("reader-password"); });
        if (client->login() != LoginResult::Succeeded)
            throw std::runtime_error("LogSession: the login failed");
        service = std::make_shared<Vexa::TavoService>(client, client->dataMap());
        m_thread = std::thread([s = service] { s->exec(); });
        while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
            std::this_thread::yield();
    }
    ~LogSession()
    {
        service->stop();
        m_thread.join();
    }
    LogSession(const LogSession&) = delete;
    LogSession& operator=(const LogSession&) = delete;

    // One test PKI for the whole process; generating it costs more than a test.
    static const TestPki::Pki& pki()
    {
        static const TestPki::Pki generated = TestPki::Pki::generate();
        return generated;
    }

    Sim::SecureSessionRig rig;
    std::shared_ptr<Vexa::TavoClient> client;
    std::shared_ptr<Vexa::TavoService> service;

private:
    std::thread m_thread;
};

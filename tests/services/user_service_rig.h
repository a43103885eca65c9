#pragma once

// The user services against a complete simulated device, through the whole real stack:
// UserManager / CurrentUser -> TavoService (own thread) -> TavoClient -> SecureComClient ->
// PlixClient -> InProcessTransport -> ContainerTransferDevice -> SecureSessionServer ->
// ObjectServer with the simulated user database.
//
// The session is logged in as a security administrator who is also a security user (the
// login server authenticates the session; the user database serves the objects). Every
// object-access request that reaches the device is recorded as the device parsed it, with the
// simulator's own codec.

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/object_wire.h"
#include "sim/secure_session_rig.h"
#include "sim/user_database.h"
#include "support/test_pki.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One request as the device received it.
struct DeviceRequest {
    uint8_t command; // Sim::ObjectWire::CmdWriteRequest or CmdReadRequest
    std::vector<Sim::ObjectWire::Entry> written;
    std::vector<uint16_t> read;

    std::vector<uint16_t> ids() const
    {
        if (command == Sim::ObjectWire::CmdReadRequest)
            return read;
        std::vector<uint16_t> out;
        for (const auto& entry : written)
            out.push_back(entry.id);
        return out;
    }
    bool isWrite() const { return command == Sim::ObjectWire::CmdWriteRequest; }
};

class UserServiceTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    using Bytes = std::vector<uint8_t>;
    using User = Sim::UserDatabase::User;

    static constexpr uint32_t SessionRoles = Sim::RoleBits::SecurityAdmin | Sim::RoleBits::SecurityUser;

    UserServiceTest()
        : rig(*sPki, 251)
        , users(std::make_shared<Sim::UserDatabase>())
        , client(std::make_shared<Vexa::TavoClient>())
    {
        users->attachTo(rig.objectServer);
        rig.server->setObjectAccessHandler([this, objects = rig.objectServer](uint8_t, const Bytes& request) {
            record(request);
            return Sim::ContainerReply{objects->handleFrame(request, Sim::ObjectServer::Channel::Session), 0};
        });
        rig.loginServer->addAccount(Sim::Account::user("security", SessionRoles).withPassword("security-pw"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim"), rig.transport).ok());
        Sim::loadToolCertificates(client->certStore(), *sPki);
        const auto callbacks = client->authentication();
        callbacks->onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>(std::string("security")); });
        callbacks->onPasswordRequested([] { return std::optional<std::string>("security-pw"); });
        ASSERT_EQ(client->login(), LoginResult::Succeeded);

        service = std::make_shared<Vexa::TavoService>(client, client->dataMap());
        serviceThread = std::thread([s = service] { s->exec(); });
        while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
            std::this_thread::yield();
        clearRequests();
    }

    void TearDown() override
    {
        if (serviceThread.joinable()) {
            service->stop();
            serviceThread.join();
        }
    }

    std::vector<DeviceRequest> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void clearRequests()
    {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }
    // The written value of an object in a request, or nothing.
    static std::optional<Bytes> writtenValue(const DeviceRequest& request, uint16_t id)
    {
        for (const auto& entry : request.written)
            if (entry.id == id)
                return entry.data;
        return std::nullopt;
    }

    static Bytes le16(uint16_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    // Before the rig: the device's handler records into them until the rig is gone.
    mutable std::mutex m_mutex;
    std::vector<DeviceRequest> m_requests;
    Sim::SecureSessionRig rig;
    std::shared_ptr<Sim::UserDatabase> users;
    std::shared_ptr<Vexa::TavoClient> client;
    std::shared_ptr<Vexa::TavoService> service;
    std::thread serviceThread;

private:
    void record(const Bytes& frameBytes)
    {
        const auto frame = Sim::ObjectWire::parseFrame(frameBytes);
        if (!frame)
            return;
        DeviceRequest request{frame->command, {}, {}};
        if (frame->command == Sim::ObjectWire::CmdWriteRequest)
            request.written = Sim::ObjectWire::parseEntries(frame->body).value_or(std::vector<Sim::ObjectWire::Entry>{});
        else if (frame->command == Sim::ObjectWire::CmdReadRequest)
            request.read = Sim::ObjectWire::parseIds(frame->body).value_or(std::vector<uint16_t>{});
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }

};

#pragma once

// The safety path against the simulated flame monitor: its gateway objects and two safety
// controllers (Sim::SafetyGatewayDevice) on the device's object server, and the library's
// SafetyGateway on a link to it. Every wait of the gateway and the master runs on the device's
// manual clock, so a time budget of seconds costs no real time.
//
// DirectSafetyRig: TavoClient -> PlixClient -> InProcessTransport -> ObjectServer, the gateway
// in direct mode.
// SessionSafetyRig: the program's road: SafetyMaster -> SafetyGateway -> TavoService (own
// thread) -> TavoClient -> SecureComClient (logged in) -> ... -> ObjectServer.

#include "objects/safety_gateway.h"
#include "objects/safety_master.h"
#include "objects/tavo_service.h"

#include "sim/safety_gateway_device.h"
#include "sim/secure_session_rig.h"
#include "sim_link.h"
#include "support/test_pki.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline SafetyGateway::Timing timingOf(const std::shared_ptr<Sim::ManualClock>& clock)
{
    return {[clock] { return clock->now(); }, [clock](std::chrono::milliseconds d) { clock->pause(d); }};
}

struct DirectSafetyRig {
    explicit DirectSafetyRig(Sim::SafetyGatewayConfig config = {})
        : clock(std::make_shared<Sim::ManualClock>())
        , device(std::make_shared<Sim::SafetyGatewayDevice>(clock, config))
    {
        device->attachTo(*link.server);
        if (!link.open().ok())
            throw std::runtime_error("DirectSafetyRig: the link did not open");
        gateway = std::make_shared<SafetyGateway>(link.client, link.client->dataMap(), timingOf(clock));
    }

    SimLink link;
    std::shared_ptr<Sim::ManualClock> clock;
    std::shared_ptr<Sim::SafetyGatewayDevice> device;
    std::shared_ptr<SafetyGateway> gateway;
};

// Collects what the safety master reports.
class MasterLog {
public:
    void attach(SafetyMaster& master)
    {
        master.onResult([this](std::string text) {
            std::lock_guard lock(m_mutex);
            m_texts.push_back(std::move(text));
        });
        master.onException([this](int code) {
            std::lock_guard lock(m_mutex);
            m_exceptions.push_back(code);
        });
        master.onProgress([this](float progress) {
            std::lock_guard lock(m_mutex);
            m_progress.push_back(progress);
        });
    }
    std::vector<std::string> texts() const
    {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }
    std::vector<int> exceptions() const
    {
        std::lock_guard lock(m_mutex);
        return m_exceptions;
    }
    std::vector<float> progress() const
    {
        std::lock_guard lock(m_mutex);
        return m_progress;
    }
    bool has(const std::string& text) const
    {
        const auto all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    bool mentions(const std::string& part) const
    {
        for (const auto& text : texts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }
    size_t count(const std::string& text) const
    {
        const auto all = texts();
        return static_cast<size_t>(std::count(all.begin(), all.end(), text));
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_texts.clear();
        m_exceptions.clear();
        m_progress.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::vector<int> m_exceptions;
    std::vector<float> m_progress;
};

class SessionSafetyRig {
public:
    // The session's user holds `roles` (device role bits).
    SessionSafetyRig(const TestPki::Pki& pki, Sim::SafetyGatewayConfig config = {},
                     uint32_t roles = Sim::RoleBits::Technician)
        : rig(pki, 251)
        , device(std::make_shared<Sim::SafetyGatewayDevice>(rig.clock, config))
        , client(std::make_shared<Vexa::TavoClient>())
    {
        device->attachTo(*rig.objectServer);
        // Every exchange takes a little time, as on a real link, so that no loop of polls can
        // run without the clock moving.
        rig.transport->setLatency(std::chrono::milliseconds(1));
        rig.loginServer->addAccount(Sim::Account::user("tech", roles).withPassword("tech-pw"));
        if (!client->init(SimLink::connection(), rig.transport).ok())
            throw std::runtime_error("SessionSafetyRig: the link did not open");
        Sim::loadToolCertificates(client->certStore(), pki);
        const auto callbacks = client->authentication();
        callbacks->onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>(std::string("tech")); });
        callbacks->onPasswordRequested([] { return std::optional<std::string>("tech-pw"); });
        if (client->login() != LoginResult::Succeeded)
            throw std::runtime_error("SessionSafetyRig: the login failed");

        service = std::make_shared<Vexa::TavoService>(client, client->dataMap());
        serviceThread = std::thread([s = service] { s->exec(); });
        while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
            std::this_thread::yield();
        gateway = std::make_shared<SafetyGateway>(service, client->dataMap(), timingOf(rig.clock));
        master = std::make_shared<SafetyMaster>(gateway);
        master->setSafetyTag(device->config().identity.safetyTag);
        log.attach(*master);
    }

    ~SessionSafetyRig()
    {
        service->stop();
        serviceThread.join();
    }

    SessionSafetyRig(const SessionSafetyRig&) = delete;
    SessionSafetyRig& operator=(const SessionSafetyRig&) = delete;

    safecom_id_t id() const { return safecom_id_t{0, device->config().identity.safetyTag}; }

    Sim::SecureSessionRig rig;
    std::shared_ptr<Sim::SafetyGatewayDevice> device;
    std::shared_ptr<Vexa::TavoClient> client;
    std::shared_ptr<Vexa::TavoService> service;
    std::thread serviceThread;
    std::shared_ptr<SafetyGateway> gateway;
    std::shared_ptr<SafetyMaster> master;
    MasterLog log;
};

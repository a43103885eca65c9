#pragma once

// The object-access client on a simulated flame monitor through the whole plain stack:
// TavoClient -> PlixClient -> InProcessTransport -> ContainerTransferDevice -> ObjectServer.

#include "objects/tavo_client.h"

#include "sim/container_transfer_device.h"
#include "sim/in_process_transport.h"
#include "sim/object_server.h"
#include "sim/sim_clock.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class SimLink {
public:
    static constexpr uint64_t PacketSize = 64;

    explicit SimLink(std::shared_ptr<Sim::Clock> transportClock = {})
        : server(std::make_shared<Sim::ObjectServer>())
        , device(std::make_shared<Sim::ContainerTransferDevice>(PacketSize))
        , transport(std::make_shared<Sim::InProcessTransport>(device, std::move(transportClock)))
        , client(std::make_shared<Vexa::TavoClient>())
    {
        server->attachTo(*device);
        client->onResult([this](std::string text) {
            std::lock_guard lock(m_mutex);
            m_texts.push_back(std::move(text));
        });
    }

    Result open() { return client->init(connection(), transport); }

    static std::shared_ptr<Vexa::Connection> connection()
    {
        return std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim");
    }

    // Every text the client reported so far; takeTexts also forgets them.
    std::vector<std::string> texts() const
    {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }
    std::vector<std::string> takeTexts()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_texts, {});
    }

    std::shared_ptr<Vexa::NetworkObject> object(uint16_t id) const
    {
        return Vexa::NetworkObject::Create(id, client->dataMap());
    }

    std::shared_ptr<Sim::ObjectServer> server;
    std::shared_ptr<Sim::ContainerTransferDevice> device;
    std::shared_ptr<Sim::InProcessTransport> transport;
    std::shared_ptr<Vexa::TavoClient> client;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

// A one-way gate between threads: wait() blocks until open() was called (or the limit passes,
// so that a broken test fails instead of hanging).
class Gate {
public:
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_open; });
    }
    bool isOpen() const
    {
        std::lock_guard lock(m_mutex);
        return m_open;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Object reads through the request queue against the simulated device in the same process
// (64-byte packets), over the plain link and over the encrypted link of a logged-in secure
// session: time per request, and the container-transfer bytes that cross the link per
// request next to the object bytes the caller asked for. The encrypted numbers include the
// device's half of the cryptography.
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/container_transfer_device.h"
#include "sim/in_process_transport.h"
#include "sim/object_server.h"
#include "sim/secure_session_rig.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

constexpr uint64_t PacketSize = 64;

std::shared_ptr<Vexa::Connection> benchConnection()
{
    return std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "bench");
}

// The secure client logs its login steps; the measurements' output stays readable.
const bool quietDebugStream = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return true;
}();

// The request queue of a client, with exec on a thread of its own.
class RunningQueue {
public:
    explicit RunningQueue(std::shared_ptr<Vexa::TavoClient> client)
        : service(std::make_shared<Vexa::TavoService>(client, client->dataMap()))
    {
        m_thread = std::thread([s = service] { s->exec(); });
        while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
            std::this_thread::yield();
    }
    ~RunningQueue()
    {
        service->stop();
        m_thread.join();
    }

    std::shared_ptr<Vexa::TavoService> service;

private:
    std::thread m_thread;
};

// The object server straight on container type 0: no session, anonymous USB roles.
class PlainLink {
public:
    PlainLink()
        : m_server(std::make_shared<Sim::ObjectServer>())
        , m_device(std::make_shared<Sim::ContainerTransferDevice>(PacketSize))
        , m_transport(std::make_shared<Sim::InProcessTransport>(m_device))
        , client(std::make_shared<Vexa::TavoClient>())
    {
        m_server->attachTo(*m_device);
        m_opened = client->init(benchConnection(), m_transport).ok();
    }

    bool ready() const { return m_opened; }
    uint64_t wireBytes() const { return m_transport->bytesToDevice() + m_transport->bytesFromDevice(); }

private:
    std::shared_ptr<Sim::ObjectServer> m_server;
    std::shared_ptr<Sim::ContainerTransferDevice> m_device;
    std::shared_ptr<Sim::InProcessTransport> m_transport;
    bool m_opened = false;

public:
    std::shared_ptr<Vexa::TavoClient> client;
};

const TestPki::Pki& pki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

// The complete device behind the secure session; the tool has logged in with a password, so
// every request travels encrypted.
class EncryptedLink {
public:
    EncryptedLink()
        : m_rig(pki(), PacketSize)
        , client(std::make_shared<Vexa::TavoClient>())
    {
        m_rig.loginServer->addAccount(Sim::Account::user("bench", Sim::RoleBits::Operator | Sim::RoleBits::Technician)
                                          .withPassword("bench-password"));
        if (!client->init(benchConnection(), m_rig.transport).ok())
            return;
        Sim::loadToolCertificates(client->certStore(), pki());
        const auto callbacks = client->authentication();
        callbacks->onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>(std::string("bench")); });
        callbacks->onPasswordRequested([] { return std::optional<std::string>("bench-password"); });
        m_loggedIn = client->login() == LoginResult::Succeeded;
    }

    bool ready() const { return m_loggedIn; }
    uint64_t wireBytes() const { return m_rig.transport->bytesToDevice() + m_rig.transport->bytesFromDevice(); }

private:
    Sim::SecureSessionRig m_rig;
    bool m_loggedIn = false;

public:
    std::shared_ptr<Vexa::TavoClient> client;
};

template <typename Link>
void readThroughQueue(benchmark::State& state, std::vector<uint16_t> ids)
{
    Link link;
    if (!link.ready()) {
        state.SkipWithError("the simulated link did not come up");
        return;
    }
    RunningQueue queue(link.client);
    const Vexa::NetworkObjectList objects(ids, link.client->dataMap());
    uint64_t payload = 0;
    for (const auto& object : objects)
        payload += object->size();

    const uint64_t wireBefore = link.wireBytes();
    for (auto _ : state) {
        if (!queue.service->read(objects).ok()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    const auto wire = static_cast<double>(link.wireBytes() - wireBefore);
    state.counters["wire_bytes_per_request"] = benchmark::Counter(wire, benchmark::Counter::kAvgIterations);
    state.counters["payload_bytes_per_request"] = static_cast<double>(payload);
}

// Forty readable objects: identity, communication and the four variable outputs.
const std::vector<uint16_t> kFortyObjects{
    0,   10,  20,  24,  29,  33,  34,  36,  61,  128, 129, 130, 131, 133, 135, 136, 138, 148, 276, 521,
    522, 531, 533, 535, 553, 554, 563, 565, 567, 585, 586, 595, 597, 599, 617, 618, 627, 629, 631, 768,
};

void readPlain(benchmark::State& state, std::vector<uint16_t> ids)
{
    readThroughQueue<PlainLink>(state, std::move(ids));
}

void readEncrypted(benchmark::State& state, std::vector<uint16_t> ids)
{
    readThroughQueue<EncryptedLink>(state, std::move(ids));
}

} // namespace

BENCHMARK_CAPTURE(readPlain, single_object, std::vector<uint16_t>{20})
    ->Iterations(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readPlain, forty_objects, kFortyObjects)
    ->Iterations(100)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readEncrypted, single_object, std::vector<uint16_t>{20})
    ->Iterations(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readEncrypted, forty_objects, kFortyObjects)
    ->Iterations(100)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Object reads through the request queue against the simulated device in the same process
// (plain link, 64-byte packets): time per request, and the container-transfer bytes that
// cross the link per request next to the object bytes the caller asked for.
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/container_transfer_device.h"
#include "sim/in_process_transport.h"
#include "sim/object_server.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

class QueueOnSimulator {
public:
    QueueOnSimulator()
        : m_server(std::make_shared<Sim::ObjectServer>())
        , m_device(std::make_shared<Sim::ContainerTransferDevice>(64))
        , m_transport(std::make_shared<Sim::InProcessTransport>(m_device))
        , m_client(std::make_shared<Vexa::TavoClient>())
    {
        m_server->attachTo(*m_device);
        m_opened = m_client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "bench"), m_transport).ok();
        service = std::make_shared<Vexa::TavoService>(m_client, m_client->dataMap());
        m_thread = std::thread([s = service] { s->exec(); });
        while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
            std::this_thread::yield();
    }
    ~QueueOnSimulator()
    {
        service->stop();
        m_thread.join();
    }

    bool opened() const { return m_opened; }
    uint64_t wireBytes() const { return m_transport->bytesToDevice() + m_transport->bytesFromDevice(); }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return m_client->dataMap(); }

    std::shared_ptr<Vexa::TavoService> service;

private:
    std::shared_ptr<Sim::ObjectServer> m_server;
    std::shared_ptr<Sim::ContainerTransferDevice> m_device;
    std::shared_ptr<Sim::InProcessTransport> m_transport;
    std::shared_ptr<Vexa::TavoClient> m_client;
    bool m_opened = false;
    std::thread m_thread;
};

void readThroughQueue(benchmark::State& state, std::vector<uint16_t> ids)
{
    QueueOnSimulator sim;
    if (!sim.opened()) {
        state.SkipWithError("the simulated link did not open");
        return;
    }
    const Vexa::NetworkObjectList objects(ids, sim.dataMap());
    uint64_t payload = 0;
    for (const auto& object : objects)
        payload += object->size();

    const uint64_t wireBefore = sim.wireBytes();
    for (auto _ : state) {
        if (!sim.service->read(objects).ok()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    const auto wire = static_cast<double>(sim.wireBytes() - wireBefore);
    state.counters["wire_bytes_per_request"] = benchmark::Counter(wire, benchmark::Counter::kAvgIterations);
    state.counters["payload_bytes_per_request"] = static_cast<double>(payload);
}

// Forty readable objects: identity, communication and the four variable outputs.
const std::vector<uint16_t> kFortyObjects{
    0,   10,  20,  24,  29,  33,  34,  36,  61,  128, 129, 130, 131, 133, 135, 136, 138, 148, 276, 521,
    522, 531, 533, 535, 553, 554, 563, 565, 567, 585, 586, 595, 597, 599, 617, 618, 627, 629, 631, 768,
};

} // namespace

BENCHMARK_CAPTURE(readThroughQueue, single_object, std::vector<uint16_t>{20})
    ->Iterations(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readThroughQueue, forty_objects, kFortyObjects)
    ->Iterations(100)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

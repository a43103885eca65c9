// Reading the device's logs through the request queue against the simulated device in the
// same process (64-byte packets, plain link): a whole audit-log list and a whole message
// log of 1000 entries each. "per_entry" is the wall-clock time per entry handed to the
// caller (the work runs on the queue's thread).
#include "services/audit_log_entry_formater.h"
#include "services/audit_log_reader.h"
#include "services/message_log_reader.h"

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/audit_log_device.h"
#include "sim/container_transfer_device.h"
#include "sim/in_process_transport.h"
#include "sim/message_log_device.h"
#include "sim/object_server.h"
#include "sim/operating_time.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr size_t Entries = 1000;

// A device with both logs filled, reached anonymously over USB with the roles that may read
// them, and the request queue running on its own thread.
class LoggedDevice {
public:
    LoggedDevice()
        : m_server(std::make_shared<Sim::ObjectServer>())
        , m_device(std::make_shared<Sim::ContainerTransferDevice>(64))
        , m_transport(std::make_shared<Sim::InProcessTransport>(m_device))
        , m_client(std::make_shared<Vexa::TavoClient>())
        , m_auditLog(m_server)
        , m_messageLog(m_server)
    {
        m_server->attachTo(*m_device);
        m_server->setAnonymousRoles(Sim::Interface::Usb, Sim::RoleBits::SecurityAdmin | Sim::RoleBits::Technician);
        Sim::setOperatingTime(*m_server, 100000);
        for (uint32_t i = 0; i < Entries; ++i) {
            m_auditLog.add({49, 0, 0, 1, i, 1700000000 + i, {0x00, 0x01, 0x00, 0x02, 0x00, 'K', 'e', 'y', 0}});
            m_messageLog.add({static_cast<uint16_t>(0x60 + i % 16), i});
        }
        m_ready = m_client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "bench"), m_transport).ok();
        service = std::make_shared<Vexa::TavoService>(m_client, m_client->dataMap());
        m_thread = std::thread([s = service] { s->exec(); });
        while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
            std::this_thread::yield();
    }
    ~LoggedDevice()
    {
        service->stop();
        m_thread.join();
    }

    bool ready() const { return m_ready; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return m_client->dataMap(); }

private:
    std::shared_ptr<Sim::ObjectServer> m_server;
    std::shared_ptr<Sim::ContainerTransferDevice> m_device;
    std::shared_ptr<Sim::InProcessTransport> m_transport;
    std::shared_ptr<Vexa::TavoClient> m_client;
    Sim::AuditLogDevice m_auditLog;
    Sim::MessageLogDevice m_messageLog;
    std::thread m_thread;
    bool m_ready = false;

public:
    std::shared_ptr<Vexa::TavoService> service;
};

void perEntry(benchmark::State& state)
{
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.iterations() * Entries),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// One list of the audit log, read, formatted and advanced entry by entry.
static void BM_AuditLogList(benchmark::State& state)
{
    LoggedDevice device;
    if (!device.ready()) {
        state.SkipWithError("link did not come up");
        return;
    }
    AuditLog::Reader reader(device.service, device.dataMap());
    const AuditLog::EntryFormater formater;
    for (auto _ : state) {
        size_t read = 0;
        if (reader.begin(AuditLog::EventCategory{0}, AuditLog::EventType::Uncritical).ok()) {
            while (reader.read().ok() && reader.currentEvent() != AuditLog::Event::NoEvent) {
                benchmark::DoNotOptimize(formater.format(reader.currentEvent(), reader.currentEntryData()));
                ++read;
                if (!reader.next().ok())
                    break;
            }
        }
        if (read != Entries) {
            state.SkipWithError("the list was not read to its end");
            break;
        }
    }
    perEntry(state);
}
BENCHMARK(BM_AuditLogList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole message log, page by page.
static void BM_MessageLog(benchmark::State& state)
{
    LoggedDevice device;
    if (!device.ready()) {
        state.SkipWithError("link did not come up");
        return;
    }
    MessageLogReader reader(device.service, device.dataMap());
    for (auto _ : state) {
        size_t read = 0;
        const Result result = reader.readAll({}, [&read](uint16_t, uint32_t, uint32_t) { ++read; });
        if (!result.ok() || read != Entries) {
            state.SkipWithError("the log was not read to its end");
            break;
        }
    }
    perEntry(state);
}
BENCHMARK(BM_MessageLog)->Unit(benchmark::kMillisecond)->UseRealTime();

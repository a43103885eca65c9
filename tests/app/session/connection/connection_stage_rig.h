#pragma once

// The connection stage wired to simulated devices through the real code: ConnectionHandler
// (test thread) -> ScanWorker / ConnectionWorker (shared worker thread) -> scanners and the
// object-access stack -> simulated flame monitors. Scanners come through the library's
// scanner factory, which each test sets for its own duration.

#include "session/connection/connection_handler.h"
#include "session/device_interaction_task.h"

#include "objects/interface_scanner.h"

#include "connection_rig.h"

#include <QObject>
#include <QVariant>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class DeviceInteractionHandler;

namespace Sim {
class InProcessTransport;
}

namespace ConnectionStageTest {

// The library's scanner factory replaced for the life of the object.
class ScannerFactoryScope {
public:
    explicit ScannerFactoryScope(InterfaceScanner::Factory factory);
    ~ScannerFactoryScope();
    ScannerFactoryScope(const ScannerFactoryScope&) = delete;
    ScannerFactoryScope& operator=(const ScannerFactoryScope&) = delete;

private:
    InterfaceScanner::Factory m_previous;
};

// Hands out one connection per simulated device reachable through an in-process transport,
// identified over that transport as the library's scanners identify theirs, and keeps
// scanning until it is stopped.
class SimulatedLinkScanner : public InterfaceScanner {
public:
    struct Link {
        std::string name;
        std::shared_ptr<Sim::InProcessTransport> transport;
    };
    explicit SimulatedLinkScanner(std::vector<Link> links);

protected:
    bool doIsScanning() override { return m_scanning; }
    bool doStart() override;
    std::shared_ptr<Vexa::Connection> doNext() override;
    bool doStop() override;

private:
    std::vector<Link> m_links;
    size_t m_next = 0;
    bool m_scanning = false;
};

// What a test sees of the scanners it made through a StepScanner, from any thread.
struct ScanRecord {
    std::atomic<int64_t> nowMs{0}; // the scan worker's clock
    std::atomic<int> passes{0};
    std::atomic<int> scannersMade{0};
    std::mutex mutex;
    std::set<std::string> dropped;                       // refreshes end for these
    std::vector<std::pair<std::string, int64_t>> updates; // uuid, clock at the refresh
};

// Fronts a real scanner: counts the passes, moves the scan worker's clock on by `stepMs` on
// each, and gives no refresh for the devices the record names as dropped.
class SteppingScanner : public InterfaceScanner {
public:
    SteppingScanner(std::unique_ptr<InterfaceScanner> inner, std::shared_ptr<ScanRecord> record, int64_t stepMs);

protected:
    bool doIsScanning() override { return m_inner->isScanning(); }
    bool doStart() override { return m_inner->scanStart(); }
    std::shared_ptr<Vexa::Connection> doNext() override;
    std::shared_ptr<Vexa::Connection> doUpdate(std::shared_ptr<Vexa::Connection> connection) override;
    bool doStop() override { return m_inner->scanStop(); }

private:
    std::unique_ptr<InterfaceScanner> m_inner;
    std::shared_ptr<ScanRecord> m_record;
    int64_t m_step;
};

// The handler and what it announced, in order (received in the test thread).
struct HandlerProbe {
    HandlerProbe();
    ~HandlerProbe();

    std::vector<TaskEnum::Task> taskTypes() const;
    template <typename T>
    std::vector<T> tasksOf() const
    {
        std::vector<T> out;
        for (const QVariant& task : tasks)
            if (task.metaType() == QMetaType::fromType<T>())
                out.push_back(task.value<T>());
        return out;
    }

    std::unique_ptr<ConnectionHandler> handler;
    QObject context;
    std::vector<QVariant> tasks;
    std::vector<std::string> questions; // the question signals, with their arguments
    int unavailable = 0;
};

// Sets the connection worker up for the simulated devices: transports by connection name
// (none: the library's own), the test PKI, pairing codes in memory, no stored devices, the
// devices' clock.
void prepareConnectionWorker(ConnectionWorker& worker, std::map<std::string, std::shared_ptr<Sim::InProcessTransport>> transports,
                             std::function<std::chrono::system_clock::time_point()> clock);

// Sets a hub up before its init for the simulated devices: its connection worker as above (the
// library's own transports), and a service loop that naps 20 ms between rounds.
void prepareHub(DeviceInteractionHandler& hub, std::function<std::chrono::system_clock::time_point()> clock);

// Lists the one simulated device over USB, connects to it without a login, confirms and starts
// the hub's session with the task the stage hands on (the hub prepared as above). False when a
// step fails, with the step in the log.
bool connectHubToTheOnlyDevice(HandlerProbe& probe, DeviceInteractionHandler& hub);
// Ends the hub's session and waits until it reports no connection.
bool disconnectHub(DeviceInteractionHandler& hub);

// Waits in the test thread for the condition (false after 10 s).
bool eventually(const std::function<bool()>& condition);
// Lets every job posted to the worker thread so far run, then the queued answers arrive.
void settle();

} // namespace ConnectionStageTest

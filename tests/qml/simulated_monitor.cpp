#include "simulated_monitor.h"

#include "session/connection/connection_handler.h"
#include "session/connection/connection_worker.h"
#include "session/hub/device_interaction_handler.h"
#include "session/hub/watch_dog_worker.h"

#include "objects/data_map.h"
#include "objects/network_object.h"

#include "app/session/connection/connection_stage_rig.h"
#include "sim/in_process_transport.h"

#include <chrono>
#include <thread>

namespace {

constexpr const char* kSimulatedLinkName = "qml-sim";

} // namespace

struct SimulatedMonitor::Rig {
    ConnectionTest::SimulatedMonitor monitor;
    ConnectionStageTest::ScannerFactoryScope scanners{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<ConnectionStageTest::SimulatedLinkScanner>(
            std::vector<ConnectionStageTest::SimulatedLinkScanner::Link>{{kSimulatedLinkName, monitor.rig->transport}});
    }};

    std::function<std::chrono::system_clock::time_point()> clock() const
    {
        return [clock = monitor.rig->clock] { return clock->now(); };
    }
};

SimulatedMonitor::SimulatedMonitor()
    : m_rig(std::make_unique<Rig>())
{
    m_rig->monitor.rig->transport->setLatency(std::chrono::milliseconds(0));
}

SimulatedMonitor::~SimulatedMonitor() = default;

bool SimulatedMonitor::serve(QObject* connectionHandler)
{
    auto* handler = qobject_cast<ConnectionHandler*>(connectionHandler);
    if (!handler)
        return false;
    ConnectionStageTest::prepareConnectionWorker(*handler->connectionWorker(),
                                                 {{kSimulatedLinkName, m_rig->monitor.rig->transport}}, m_rig->clock());
    return true;
}

bool SimulatedMonitor::prepareHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub)
        return false;
    hub->setConnectionWorkerSetup(
        [clock = m_rig->clock()](ConnectionWorker& worker) { ConnectionStageTest::prepareConnectionWorker(worker, {}, clock); });
    hub->setServiceTiming({{}, [](std::chrono::milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }});
    return true;
}

bool SimulatedMonitor::readThroughHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub || !hub->requestService())
        return false;
    const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, Vexa::DataMap::create());
    return hub->requestService()->read({range}).ok();
}

bool SimulatedMonitor::hubServiceRunning(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    return hub && hub->isServiceRunning();
}

Sim::ObjectServer& SimulatedMonitor::objectServer() { return *m_rig->monitor.rig->objectServer; }

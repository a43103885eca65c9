/*
 * Wraps one simulated secure-session monitor for QML tests and wires it into the real connection
 * handler and hub. Rig holds the monitor, scripted state objects attached to its object server,
 * and a scanner factory. Whatever connection type is asked, that factory lists a single link named
 * qml-sim over the monitor's transport. serve and prepareHub hand that link and the monitor's own
 * clock to the handler's worker and the hub. The active-range calls script the state objects that
 * the hub's state poll reads.
 */
#include "simulated_monitor.h"

#include "session/connection/connection_handler.h"
#include "session/connection/connection_worker.h"
#include "session/hub/device_interaction_handler.h"
#include "session/hub/watch_dog_worker.h"

#include "objects/data_map.h"
#include "objects/network_object.h"

#include "app/session/connection/connection_stage_rig.h"
#include "sim/device_profile.h"
#include "sim/device_state_objects.h"
#include "sim/in_process_transport.h"

#include <chrono>

namespace {

constexpr const char* kSimulatedLinkName = "qml-sim";
constexpr size_t kCountedStatePolls = 100;

} // namespace

struct SimulatedMonitor::Rig {
    ConnectionTest::SimulatedMonitor monitor;
    std::shared_ptr<Sim::DeviceStateObjects> stateObjects = std::make_shared<Sim::DeviceStateObjects>();
    // Captures this and reads monitor only when called, so the factory is valid only while Rig
    // lives.
    ConnectionStageTest::ScannerFactoryScope scanners{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<ConnectionStageTest::SimulatedLinkScanner>(
            std::vector<ConnectionStageTest::SimulatedLinkScanner::Link>{{kSimulatedLinkName, monitor.rig->transport}});
    }};

    // Captures the monitor's clock rather than the Rig, so the worker and hub get the simulated
    // time, not the system clock.
    std::function<std::chrono::system_clock::time_point()> clock() const
    {
        return [clock = monitor.rig->clock] { return clock->now(); };
    }
};

SimulatedMonitor::SimulatedMonitor()
    : m_rig(std::make_unique<Rig>())
{
    // Latency is set to 0 ms before any handler can use the transport.
    m_rig->monitor.rig->transport->setLatency(std::chrono::milliseconds(0));
    // Attaching to the object server lets reads of the state objects be answered from the script
    // set below.
    m_rig->stateObjects->attachTo(*m_rig->monitor.rig->objectServer);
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
    ConnectionStageTest::prepareHub(*hub, m_rig->clock());
    return true;
}

bool SimulatedMonitor::readThroughHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub || !hub->requestService())
        return false;
    // Requests the active-range object with a fresh data map; the result's ok() is the return
    // value.
    const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, Vexa::DataMap::create());
    return hub->requestService()->read({range}).ok();
}

bool SimulatedMonitor::hubServiceRunning(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    return hub && hub->isServiceRunning();
}

bool SimulatedMonitor::switchActiveRangeAtNextStatePoll(int range)
{
    // Rejects values outside 0 to 0xFFFF before the uint16_t cast, which would otherwise wrap
    // (65536 would become 0).
    if (range < 0 || range > 0xFFFF)
        return false;
    using Objects = Sim::DeviceStateObjects;
    // The steps after the switch change nothing; they only count the polls.
    std::vector<Objects::Step> steps(kCountedStatePolls);
    // Only the first step sets the range, so the first poll after scripting switches it. Each
    // later step counts one more poll, up to 100 in all.
    steps.front()[WatchDogWorker::kActiveRangeObject] = Objects::u16(static_cast<uint16_t>(range));
    m_rig->stateObjects->script(std::move(steps));
    return true;
}

int SimulatedMonitor::statePollsSinceSwitch() const { return static_cast<int>(m_rig->stateObjects->stepsApplied()); }

// Read from the stock flame-monitor profile, not queried from the running monitor.
QString SimulatedMonitor::deviceCustomName() const
{
    return QString::fromStdString(Sim::DeviceProfile::flameMonitor().bluetoothName);
}

quint32 SimulatedMonitor::safetyTag() const { return Sim::DeviceProfile::flameMonitor().safetyTag; }
Sim::ObjectServer& SimulatedMonitor::objectServer() { return *m_rig->monitor.rig->objectServer; }
Sim::SecureSessionRig& SimulatedMonitor::sessionRig() { return *m_rig->monitor.rig; }

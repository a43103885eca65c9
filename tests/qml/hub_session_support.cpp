/*
 * Gives QML tests of the hub's session a rig around a SimulatedMonitor. It adds a safety gateway
 * and a command recorder to the monitor's object server, and counts the commands the device took
 * by parameter. It also switches the simulated link, runs reads on threads of its own and rewraps
 * a DeviceInteractionTask for another connection type. The safety pair is built once by
 * attachSafety; until then the setter does nothing and the counters return zero. Reader threads
 * are kept in m_readers and joined in the destructor, so destroying the rig waits for each
 * background read to return.
 */
#include "hub_session_support.h"

#include "session/device_interaction_task.h"
#include "session/hub/device_interaction_handler.h"
#include "session/hub/watch_dog_worker.h"
#include "simulated_monitor.h"

#include "app/session/hub/task_over_link.h"

#include "link/connection.h"
#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_service.h"
#include "sim/in_process_transport.h"
#include "sim/safety_commands.h"
#include "sim/safety_gateway_device.h"
#include "sim/secure_session_rig.h"

#include <QQmlEngine>

#include <algorithm>

// The gateway and the recorder whose access rule it enforces, held together for as long as the rig
// lives.
struct HubSessionRig::Safety {
    std::shared_ptr<Sim::SafetyGatewayDevice> gateway;
    std::shared_ptr<Sim::SafetyCommands> commands;
};

HubSessionRig::HubSessionRig() = default;
// A joinable std::thread must not be destroyed, or the program terminates, so each reader is
// joined here before m_readers goes.
HubSessionRig::~HubSessionRig()
{
    for (std::thread& reader : m_readers)
        reader.join();
}

bool HubSessionRig::attachSafety(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // Refuses anything but a monitor, and refuses a second attach, so the gateway is attached to
    // the object server at most once.
    if (!monitor || m_safety)
        return false;
    Sim::SecureSessionRig& device = monitor->sessionRig();
    auto safety = std::make_unique<Safety>();
    safety->gateway = std::make_shared<Sim::SafetyGatewayDevice>();
    safety->commands = std::make_shared<Sim::SafetyCommands>(device.clock);
    safety->gateway->attachTo(*device.objectServer);
    safety->gateway->setAccessRule(safety->commands->rule());
    // The pair is stored only after it is fully wired, so m_safety never holds a half-built pair.
    m_safety = std::move(safety);
    return true;
}

void HubSessionRig::setDisposalPending(bool pending)
{
    if (m_safety)
        m_safety->commands->setDisposalPending(pending);
}

int HubSessionRig::disposalCommands() const
{
    if (!m_safety)
        return 0;
    // Copies the recorded commands into a local and counts those with the kErrorDisposal
    // parameter.
    const auto commands = m_safety->commands->commands();
    return static_cast<int>(std::count_if(commands.begin(), commands.end(), [](const Sim::SafetyCommands::Command& c) {
        return c.parameter == Sim::SafetyCommands::kErrorDisposal;
    }));
}

int HubSessionRig::switchCounterResets() const
{
    if (!m_safety)
        return 0;
    // Same count as disposalCommands, but for the kResetSwitchCounter parameter.
    const auto commands = m_safety->commands->commands();
    return static_cast<int>(std::count_if(commands.begin(), commands.end(), [](const Sim::SafetyCommands::Command& c) {
        return c.parameter == Sim::SafetyCommands::kResetSwitchCounter;
    }));
}

bool HubSessionRig::setLinkUp(QObject* simulatedMonitor, bool up)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor)
        return false;
    // Works on the monitor's transport directly, so it needs no attachSafety.
    monitor->sessionRig().transport->setLinkUp(up);
    return true;
}

bool HubSessionRig::readInBackground(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    // A hub that has no request service yet gives false and starts no thread.
    if (!hub || !hub->requestService())
        return false;
    // Captures the service rather than the hub and reads one active-range object built with an
    // empty data map; the thread is kept for the destructor to join.
    m_readers.emplace_back([service = hub->requestService()] {
        const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, Vexa::DataMap::create());
        service->read({range});
    });
    return true;
}

QVariant HubSessionRig::overLink(const QVariant& deviceInteractionTask, int type) const
{
    // The type must be 0 to 3 before the cast to Vexa::Connection::Type; any other type, a value
    // that is not a DeviceInteractionTask, or a task without a connection gives an invalid
    // QVariant.
    if (!deviceInteractionTask.canConvert<DeviceInteractionTask>() || type < 0 || type > 3)
        return {};
    const DeviceInteractionTask task = deviceInteractionTask.value<DeviceInteractionTask>();
    if (!task.connection)
        return {};
    return QVariant::fromValue(HubSessionTest::overLink(task, static_cast<Vexa::Connection::Type>(type)));
}

void registerHubSessionTestTypes() { qmlRegisterType<HubSessionRig>("Kivo.Test", 1, 0, "HubSessionRig"); }

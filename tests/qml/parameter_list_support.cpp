/*
 * Backs the QML element ParameterListMonitor with a simulated monitor and a safety gateway device,
 * reached by a connection handler of its own inside a HandlerProbe. A model row is turned into a
 * device address the same way the parameter worker reads it. That address is then used to count
 * the gateway's reads or to write a value into both safety controllers.
 */
#include "parameter_list_support.h"

#include "data/parameters/parameter_list_model.h"
#include "session/connection/connection_handler.h"
#include "session/connection/connection_task.h"
#include "session/connection/connection_worker.h"
#include "session/device_interaction_task.h"
#include "session/hub/device_interaction_handler.h"

#include "objects/safety_data_map.h"

#include "app/session/connection/connection_rig.h"
#include "app/session/connection/connection_stage_rig.h"
#include "sim/in_process_transport.h"
#include "sim/safety_controller.h"
#include "sim/safety_gateway_device.h"

#include <QDebug>
#include <QQmlEngine>

#include <chrono>
#include <optional>

namespace {

// Shared by the scanner factory and the connection worker, so the link a scan lists is the link
// the worker opens.
constexpr const char* kParameterListLinkName = "qml-parameter-list";

// The address the parameter worker reads for the row: section 1 at the model's range.
std::optional<SafetyParameter::Id> parameterDeviceAddress(const ParameterListModel& model, int row)
{
    // A fresh map gets the model's currently selected range and section 1. The address therefore
    // follows the range the model shows at the moment of the call.
    SafetyDataMap map;
    map.setRange(model.selectedRange());
    map.setSection(SafetyDataMap::Section::Section1);
    const ParameterKey key = model.parameterKey(row);
    // Only common and safety keys have a device address; every other kind of key gives nullopt.
    if (const auto* common = std::get_if<CommonParamId>(&key))
        return map.id(*common);
    if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key))
        return map.id(safety->id);
    return std::nullopt;
}

} // namespace

struct ParameterListMonitor::Rig {
    // The constructor body runs after every member is built, so the probe's handler and the
    // monitor's transport both exist when the worker is prepared.
    Rig()
    {
        // Zero latency makes the transport deliver replies without a simulated delay.
        monitor.rig->transport->setLatency(std::chrono::milliseconds(0));
        safety->attachTo(*monitor.rig->objectServer);
        ConnectionStageTest::prepareConnectionWorker(*probe.handler->connectionWorker(),
                                                     {{kParameterListLinkName, monitor.rig->transport}}, clock());
    }

    std::function<std::chrono::system_clock::time_point()> clock() const
    {
        // The lambda holds its own copy of the clock's shared pointer and reads the simulated time
        // on each call.
        return [clock = monitor.rig->clock] { return clock->now(); };
    }

    ConnectionTest::SimulatedMonitor monitor;
    std::shared_ptr<Sim::SafetyGatewayDevice> safety = std::make_shared<Sim::SafetyGatewayDevice>();
    ConnectionStageTest::ScannerFactoryScope scanners{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<ConnectionStageTest::SimulatedLinkScanner>(
            std::vector<ConnectionStageTest::SimulatedLinkScanner::Link>{{kParameterListLinkName, monitor.rig->transport}});
    }};
    ConnectionStageTest::HandlerProbe probe;
};

ParameterListMonitor::ParameterListMonitor()
    : m_rig(std::make_unique<Rig>())
{
}

ParameterListMonitor::~ParameterListMonitor() = default;

// Returns false when the object is not a hub. Otherwise the hub gets the monitor's clock before it
// is connected through the probe's handler.
bool ParameterListMonitor::connectHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub)
        return false;
    ConnectionStageTest::prepareHub(*hub, m_rig->clock());
    return ConnectionStageTest::connectHubToTheOnlyDevice(m_rig->probe, *hub);
}

bool ParameterListMonitor::disconnectHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    return hub && ConnectionStageTest::disconnectHub(*hub);
}

// Returns -1 when the object is not a ParameterListModel, as well as for rows without a safety
// address.
int ParameterListMonitor::readsOfRow(QObject* parameterListModel, int row) const
{
    const auto* model = qobject_cast<const ParameterListModel*>(parameterListModel);
    const auto address = model ? parameterDeviceAddress(*model, row) : std::nullopt;
    if (!address)
        return -1;
    // Counts the reads whose span covers the parameter's start address.
    return static_cast<int>(m_rig->safety->readsCovering(address->address));
}

bool ParameterListMonitor::setDeviceValue(QObject* parameterListModel, int row, quint32 value)
{
    const auto* model = qobject_cast<const ParameterListModel*>(parameterListModel);
    const auto address = model ? parameterDeviceAddress(*model, row) : std::nullopt;
    if (!address)
        return false;
    // Both controllers get the same value at the same address and size.
    for (int controller : {1, 2})
        m_rig->safety->withController(controller, [&](Sim::SafetyController& c) {
            c.memory().pokeValue(address->address, value, address->size);
        });
    return true;
}

void registerParameterListTestTypes()
{
    qmlRegisterType<ParameterListMonitor>("Kivo.Test", 1, 0, "ParameterListMonitor");
}

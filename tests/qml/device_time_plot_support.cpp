/*
 * Runs a simulated monitor whose live values follow a manual clock that moves only while the hub's
 * plot poll waits, and wires it into the connection handler and the hub. The Rig owns the monitor,
 * the live clock, the segments published on it and a scanner scope that offers a single link to
 * the monitor's transport. serve() sends the connection worker to that same link, and prepareHub()
 * gives the hub a clock and a poll scheduler built on the live clock. The remaining methods read
 * the hub's plot buffer, switch the shared transport's link or stop the hub's request service.
 */
#include "device_time_plot_support.h"

#include "live_plot_support.h"

#include "session/connection/connection_handler.h"
#include "session/hub/device_interaction_handler.h"
#include "data/live/data_poll_worker.h"

#include "app/session/connection/connection_rig.h"
#include "app/session/connection/connection_stage_rig.h"
#include "sim/in_process_transport.h"
#include "sim/live_segments.h"
#include "sim/sim_clock.h"

#include "objects/tavo_service.h"

#include <QTimer>
#include <QVariantMap>
#include <QtQml>

#include <algorithm>
#include <chrono>

namespace {

// The scanner and serve() both use this name, so the link a scan lists and the link the connection
// worker opens lead to one transport.
constexpr const char* kDeviceTimeLinkName = "qml-device-time-plot";
// Device time runs this many times as fast as the wall clock while the hub waits.
constexpr int kDeviceTimeSpeedUp = 20;

} // namespace

// Members are built in declaration order. liveClock must come before segments, which publishes on
// it, and monitor must come before everything that reaches into monitor.rig.
struct DeviceTimePlotMonitor::Rig {
    // The returned function reads the monitor's session clock, not liveClock. Session timing and
    // live values therefore run on separate clocks.
    std::function<std::chrono::system_clock::time_point()> sessionClock() const
    {
        return [clock = monitor.rig->clock] { return clock->now(); };
    }

    ConnectionTest::SimulatedMonitor monitor;
    // The live values' clock, starting at the time of day.
    std::shared_ptr<Sim::ManualClock> liveClock = std::make_shared<Sim::ManualClock>(std::chrono::system_clock::now());
    std::shared_ptr<Sim::LiveSegments> segments = LivePlotMonitor::publishIntensities(monitor, liveClock);
    // The factory ignores the connection type, so every scan yields exactly one link.
    ConnectionStageTest::ScannerFactoryScope scanners{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<ConnectionStageTest::SimulatedLinkScanner>(
            std::vector<ConnectionStageTest::SimulatedLinkScanner::Link>{{kDeviceTimeLinkName, monitor.rig->transport}});
    }};
};

DeviceTimePlotMonitor::DeviceTimePlotMonitor()
    : m_rig(std::make_unique<Rig>())
{
}

DeviceTimePlotMonitor::~DeviceTimePlotMonitor() = default;

bool DeviceTimePlotMonitor::serve(QObject* connectionHandler)
{
    auto* handler = qobject_cast<ConnectionHandler*>(connectionHandler);
    // Returns false for anything that is not a ConnectionHandler, and nothing is set up.
    if (!handler)
        return false;
    ConnectionStageTest::prepareConnectionWorker(*handler->connectionWorker(), {{kDeviceTimeLinkName, m_rig->monitor.rig->transport}},
                                                 m_rig->sessionClock());
    return true;
}

bool DeviceTimePlotMonitor::prepareHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub)
        return false;
    ConnectionStageTest::prepareHub(*hub, m_rig->sessionClock());
    const std::shared_ptr<Sim::ManualClock> clock = m_rig->liveClock;
    // The first function stamps samples with the live clock cut to milliseconds. The second
    // schedules the worker's next poll.
    hub->setDataPollClock(
        [clock] { return std::chrono::time_point_cast<std::chrono::milliseconds>(clock->now()); },
        // Called in the worker thread, whose event loop then runs the poll.
        [clock](std::chrono::milliseconds delay, std::function<void()> poll) {
            // The state poll's longer waits keep to the wall clock.
            if (delay > DataPollWorker::kPollPeriod) {
                QTimer::singleShot(static_cast<int>(delay.count()), std::move(poll));
                return;
            }
            // Device time moves by the full wait first, and the poll then runs after a twentieth
            // of it in wall time. A 100 ms wait becomes 5 ms, a 10 ms wait would be 0 and is
            // raised to 1 ms, and a 0 ms wait runs at once without moving the clock.
            clock->advance(delay);
            const auto wall = delay.count() > 0 ? std::max<int>(1, static_cast<int>(delay.count()) / kDeviceTimeSpeedUp) : 0;
            QTimer::singleShot(wall, std::move(poll));
        });
    return true;
}

double DeviceTimePlotMonitor::deviceTimeMs() const
{
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(m_rig->liveClock->now().time_since_epoch()).count());
}

double DeviceTimePlotMonitor::plottedSpanMs(QObject* deviceInteractionHandler) const
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    // Returns 0 when the object is not a hub or its buffer holds no samples.
    if (!hub || hub->plotBuffer().isEmpty())
        return 0;
    const auto& times = hub->plotBuffer().time().values;
    // This is the difference between the last and the first stored time entry.
    return static_cast<double>((times.back() - times.front()).count());
}

QString DeviceTimePlotMonitor::deviceId(QObject* deviceInteractionHandler) const
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    return hub ? QString::fromStdString(hub->deviceRecord().deviceId) : QString();
}

QVariantList DeviceTimePlotMonitor::plottedIntensities(QObject* deviceInteractionHandler) const
{
    QVariantList out;
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    // Returns an empty list when there is no hub, no sample or no series.
    if (!hub || hub->plotBuffer().isEmpty() || hub->plotBuffer().series().empty())
        return out;
    const auto& times = hub->plotBuffer().time().values;
    const auto& values = hub->plotBuffer().series().front().values;
    // Times are paired with the first series only. The loop stops at the shorter of the two
    // vectors.
    for (size_t i = 0; i < times.size() && i < values.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("time"), static_cast<double>(times[i].time_since_epoch().count())},
                               {QStringLiteral("value"), values[i]}});
    return out;
}

// The transport is the one the scanner and the connection worker share, so this affects the live
// connection.
void DeviceTimePlotMonitor::setLinkUp(bool up) { m_rig->monitor.rig->transport->setLinkUp(up); }

bool DeviceTimePlotMonitor::stopRequestService(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    // Returns false when the hub has no request service.
    if (!hub || !hub->requestService())
        return false;
    hub->requestService()->stop();
    return true;
}

void registerDeviceTimePlotTestTypes()
{
    qmlRegisterType<DeviceTimePlotMonitor>("Kivo.Test", 1, 0, "DeviceTimePlotMonitor");
}

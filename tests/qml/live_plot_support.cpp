/*
 * Runs a simulated flame monitor that publishes live intensity segments, and lets a test connect a
 * real hub to it through a connection handler of its own. It then checks the hub's plot buffer
 * against what the monitor served. The Rig builds the monitor, its live segments, a scanner
 * factory that finds only the monitor's link, and a handler probe; its constructor wires the
 * connection worker to that link. samples works back from the hub's first plotted value to a
 * sample number, then keeps only those segments whose first sample the hub holds at the expected
 * time and value. The plot-variable calls read and set the hub's list model through its role
 * names.
 */
#include "live_plot_support.h"

#include "session/connection/connection_handler.h"
#include "session/connection/connection_worker.h"
#include "session/hub/device_interaction_handler.h"
#include "session/connection/connection_task.h"
#include "session/device_interaction_task.h"

#include "app/session/connection/connection_rig.h"
#include "app/session/connection/connection_stage_rig.h"
#include "sim/in_process_transport.h"
#include "sim/live_segments.h"
#include "sim/sim_clock.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QVariantMap>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

namespace {

// The worker and the scanner are both given the monitor's transport under this one name.
constexpr const char* kLinkName = "qml-live-plot";
// A sample number maps to a segment and a time: sample 23 lies in segment 2, and with first = 20
// it is dated firstTime + 30 ms.
constexpr quint64 kSamplesPerSegment = 10;
constexpr qint64 kSamplePeriodMs = 10;

// A role of the list by the name the interface knows it by.
int roleOf(const QAbstractItemModel& model, const QByteArray& name)
{
    // key returns -1 for a role name the model does not have, so data and setData are then asked
    // for an unknown role.
    return model.roleNames().key(name, -1);
}

} // namespace

struct LivePlotMonitor::Rig {
    Rig()
    {
        // Done in the constructor, so the worker already knows the monitor's transport, under
        // kLinkName and on the monitor's clock, before connectHub runs.
        ConnectionStageTest::prepareConnectionWorker(*probe.handler->connectionWorker(),
                                                     {{kLinkName, monitor.rig->transport}}, clock());
    }

    std::function<std::chrono::system_clock::time_point()> clock() const
    {
        // Captures the monitor's clock rather than this Rig.
        return [clock = monitor.rig->clock] { return clock->now(); };
    }

    ConnectionTest::SimulatedMonitor monitor;
    // Members are built in declaration order, and segments and scanners use monitor, so monitor
    // must stay declared first; the segments are dated by a system clock, not by the monitor's
    // simulated one.
    std::shared_ptr<Sim::LiveSegments> segments = publishIntensities(monitor, std::make_shared<Sim::SystemClock>());
    ConnectionStageTest::ScannerFactoryScope scanners{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<ConnectionStageTest::SimulatedLinkScanner>(
            std::vector<ConnectionStageTest::SimulatedLinkScanner::Link>{{kLinkName, monitor.rig->transport}});
    }};
    ConnectionStageTest::HandlerProbe probe;
};

LivePlotMonitor::LivePlotMonitor()
    : m_rig(std::make_unique<Rig>())
{
}

LivePlotMonitor::~LivePlotMonitor() = default;

double LivePlotMonitor::intensityOf(quint64 sampleNumber)
{
    // For example, sample 2 gives 2 × 7919 = 15838, which mod 10007 is 5831, so the intensity is
    // 6831; values run from 1000 to 11006.
    return 1000.0 + static_cast<double>((sampleNumber * 7919u) % 10007u);
}

std::shared_ptr<Sim::LiveSegments> LivePlotMonitor::publishIntensities(ConnectionTest::SimulatedMonitor& monitor,
                                                                      std::shared_ptr<Sim::Clock> clock)
{
    // Zero latency, so a served segment reaches the hub without the transport's simulated delay.
    monitor.rig->transport->setLatency(std::chrono::milliseconds(0));
    auto segments = std::make_shared<Sim::LiveSegments>(std::move(clock));
    segments->setGenerator([](uint64_t n) {
        // Every intensity is a whole number up to 11006, so the cast to uint32_t loses nothing;
        // both entries of Values get the same number.
        const auto value = static_cast<uint32_t>(intensityOf(n));
        return Sim::LiveSegments::Values{value, value};
    });
    segments->attachTo(*monitor.rig->objectServer);
    return segments;
}

bool LivePlotMonitor::connectHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub)
        return false;
    ConnectionStageTest::prepareHub(*hub, m_rig->clock());
    return ConnectionStageTest::connectHubToTheOnlyDevice(m_rig->probe, *hub);
}

QVariantList LivePlotMonitor::samples(QObject* deviceInteractionHandler) const
{
    QVariantList out;
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    // Returns an empty list for a non-hub, an empty buffer or a buffer without a series, before
    // any front() below is taken.
    if (!hub || hub->plotBuffer().isEmpty() || hub->plotBuffer().series().empty())
        return out;
    const PlotBuffer& buffer = hub->plotBuffer();
    const double firstValue = buffer.series().front().values.front();
    const qint64 firstTime = buffer.time().values.front().time_since_epoch().count();
    // One past the last sample of the monitor's current segment: segment 4 gives end = 50.
    const quint64 end = (m_rig->segments->currentSegment() + 1) * kSamplesPerSegment;
    // The monitor's sample that the hub plotted first: the latest one with that value.
    quint64 first = end;
    // Searches down through at most 10007 samples, within which values are distinct, so the first
    // match is the only one; the check n-- > 0 stops at sample 0 without wrapping the unsigned
    // counter.
    for (quint64 n = end; n-- > 0 && end - n <= 10007u;) {
        if (intensityOf(n) == firstValue) {
            first = n;
            break;
        }
    }
    // No match means the hub's first value is not among the monitor's recent samples.
    if (first == end)
        return out;
    // Only the segments that reached the hub. The monitor cannot tell: under load a poll's read
    // is served but its reply comes too late for the reader, which then counts the segment as
    // lost. A segment counts as received when the hub holds its first sample at its time with
    // its value; the times and values listed are still the monitor's own.
    std::map<qint64, double> received;
    const auto& times = buffer.time().values;
    const auto& values = buffer.series().front().values;
    // Indexes the hub's samples by time; emplace keeps the first value seen for a repeated time.
    for (size_t i = 0; i < times.size(); ++i)
        received.emplace(times[i].time_since_epoch().count(), values[i]);
    // Samples are 10 ms apart from the first plotted one: with first = 20, sample 25 is dated
    // firstTime + 50.
    const auto timeOf = [&](quint64 n) { return firstTime + static_cast<qint64>(n - first) * kSamplePeriodMs; };
    for (quint64 segment = first / kSamplesPerSegment; segment * kSamplesPerSegment < end; ++segment) {
        // The first segment may start partway: with first = 23, segment 2 starts at 23, and each
        // later segment starts at its own beginning.
        const quint64 segmentStart = std::max(first, segment * kSamplesPerSegment);
        const auto found = received.find(timeOf(segmentStart));
        // A segment whose start time is missing, or holds another value, counts as lost and is
        // skipped whole.
        if (found == received.end() || found->second != intensityOf(segmentStart))
            continue;
        // Lists the segment up to its last sample; end is a multiple of 10, so no listed sample
        // lies past the current segment.
        for (quint64 n = segmentStart; n < (segment + 1) * kSamplesPerSegment; ++n)
            out.append(QVariantMap{{QStringLiteral("time"), timeOf(n)}, {QStringLiteral("value"), intensityOf(n)}});
    }
    return out;
}

bool LivePlotMonitor::selectPlotVariables(QObject* deviceInteractionHandler, const QVariantList& ids)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub)
        return false;
    QAbstractItemModel& model = *hub->plotVariableListModel();
    const int idRole = roleOf(model, "internalId");
    const int selectedRole = roleOf(model, "isSelected");
    int found = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // A row is wanted when its internalId is in ids; each other row is set to deselected.
        const bool wanted = ids.contains(model.data(index, idRole));
        found += wanted ? 1 : 0;
        // A refused setData fails the call only when the row is not already in the wanted state,
        // so refusing an unchanged value still passes.
        if (!model.setData(index, wanted, selectedRole) && model.data(index, selectedRole).toBool() != wanted)
            return false;
    }
    // found counts matching rows, so an id that is missing from the list, or one listed twice in
    // ids, makes the counts differ and gives false.
    return found == ids.size();
}

QVariantList LivePlotMonitor::selectedPlotVariables(QObject* deviceInteractionHandler) const
{
    QVariantList out;
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub)
        return out;
    const QAbstractItemModel& model = *hub->plotVariableListModel();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // Unselected rows are skipped, and the rest keep their list order.
        if (!model.data(index, roleOf(model, "isSelected")).toBool())
            continue;
        out.append(QVariantMap{{QStringLiteral("displayName"), model.data(index, roleOf(model, "displayName"))},
                               {QStringLiteral("internalId"), model.data(index, roleOf(model, "internalId"))},
                               {QStringLiteral("axis"), model.data(index, roleOf(model, "axis"))}});
    }
    return out;
}

bool LivePlotMonitor::disconnectHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    return hub && ConnectionStageTest::disconnectHub(*hub);
}

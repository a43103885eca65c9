#pragma once

#include <QObject>
#include <QVariantList>

#include <memory>

namespace ConnectionTest {
struct SimulatedMonitor;
}
namespace Sim {
class Clock;
class LiveSegments;
}

// A simulated flame monitor that publishes live segments in real time, for the live plot
// journey through the real hub (QML element LivePlotMonitor of Kivo.Test):
//
//   LivePlotMonitor { id: monitor }
//   verify(monitor.connectHub(hub))            // the hub's init took a session to the monitor
//   monitor.samples(hub)                       // [{ time, value }]: the intensities it served
//
// Sample n carries the intensity 1000 + (7919 n mod 10007): distinct over any 10007 samples
// and far from monotonic, so a wrong bucket changes mean, minimum and maximum.
class LivePlotMonitor : public QObject {
    Q_OBJECT

public:
    LivePlotMonitor();
    ~LivePlotMonitor() override;

    static double intensityOf(quint64 sampleNumber);
    // Live segments of these intensities on the monitor, dated by that clock, served without
    // link latency.
    static std::shared_ptr<Sim::LiveSegments> publishIntensities(ConnectionTest::SimulatedMonitor& monitor,
                                                                 std::shared_ptr<Sim::Clock> clock);

    // Connects a connection handler of its own to the monitor (scan, select, connect as
    // anonymous USB user, confirm) and initialises the hub with the task it hands on.
    Q_INVOKABLE bool connectHub(QObject* deviceInteractionHandler);
    // The intensities the monitor published from the hub's first plotted sample on, in the
    // segments that reached the hub: each with the time the hub's reader gives it (sample
    // numbers 10 ms apart from the first plotted sample's time, with its value to find that
    // sample's number). A segment reached the hub when the hub holds the segment's first
    // sample at that time with that value (a read served too late for the reader is lost).
    // Empty when the hub has no sample or its first value is not one of the monitor's.
    Q_INVOKABLE QVariantList samples(QObject* deviceInteractionHandler) const;
    // Selects exactly the plot variables with these ids in the hub's list, as the selection
    // screen's check boxes do; false when one of them is not in the list.
    Q_INVOKABLE bool selectPlotVariables(QObject* deviceInteractionHandler, const QVariantList& ids);
    // The hub's selected plot variables as the plot screen reads them from the list's roles:
    // [{ displayName, internalId, axis }] in list order.
    Q_INVOKABLE QVariantList selectedPlotVariables(QObject* deviceInteractionHandler) const;
    // Ends the hub's session.
    Q_INVOKABLE bool disconnectHub(QObject* deviceInteractionHandler);

private:
    struct Rig;
    std::unique_ptr<Rig> m_rig;
};

#pragma once

#include <QObject>
#include <QVariantList>

#include <memory>

// A simulated flame monitor whose live values run on device time, for the plot journey through
// the interface (QML element DeviceTimePlotMonitor of Kivo.Test; a monitor for StageJourney):
//
//   DeviceTimePlotMonitor { id: monitor }
//   StageJourney { monitor: monitor }        // serve() and prepareHub() as SimulatedMonitor's
//   page.chart.currentTimeMs = function() { return monitor.deviceTimeMs() }
//   tryVerify(function() { return monitor.plottedSpanMs(hub.handler) >= 10000 })
//
// The device's clock stands still until the hub polls live values: each wait of the hub's
// plot poll (up to its 100 ms period) moves it on by its length and ends after a twentieth of
// it in wall time, so the device publishes exactly one new segment per poll and ten seconds of
// device time pass in about half a second of polling. The state poll's waits keep to the wall
// clock and move nothing. The hub's samples and recordings are dated on this clock. Intensities
// are LivePlotMonitor's (1000 + (7919 n mod 10007) for sample n).
class DeviceTimePlotMonitor : public QObject {
    Q_OBJECT

public:
    DeviceTimePlotMonitor();
    ~DeviceTimePlotMonitor() override;

    // Makes the connection handler's scans list this monitor and its connections reach it.
    Q_INVOKABLE bool serve(QObject* connectionHandler);
    // Sets up a hub before its init: the test certificates and the device's clocks.
    Q_INVOKABLE bool prepareHub(QObject* deviceInteractionHandler);
    // The device's time now, in ms since 1970.
    Q_INVOKABLE double deviceTimeMs() const;
    // Time from the first to the last sample the hub holds, in ms; 0 without samples.
    Q_INVOKABLE double plottedSpanMs(QObject* deviceInteractionHandler) const;
    // The id under which the hub keeps the device's history.
    Q_INVOKABLE QString deviceId(QObject* deviceInteractionHandler) const;
    // The intensities the hub holds: [{ time, value }] in time order.
    Q_INVOKABLE QVariantList plottedIntensities(QObject* deviceInteractionHandler) const;
    // The link to the monitor works, or fails every exchange (the device went silent).
    Q_INVOKABLE void setLinkUp(bool up);
    // Stops the hub's request service, as when the session's service ends on its own.
    Q_INVOKABLE bool stopRequestService(QObject* deviceInteractionHandler);

private:
    struct Rig;
    std::unique_ptr<Rig> m_rig;
};

void registerDeviceTimePlotTestTypes();

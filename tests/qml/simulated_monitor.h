#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace Sim {
class ObjectServer;
struct SecureSessionRig;
}

// A simulated flame monitor on a USB link for the interface's journeys through the real
// handlers (QML element SimulatedMonitor of Kivo.Test):
//
//   SimulatedMonitor { id: monitor }
//   monitor.serve(stageConnection.handler)   // its scans find the monitor, connects reach it
//   monitor.prepareHub(hub.handler)          // before init: the hub's worker trusts it too
//   verify(monitor.readThroughHub(hub.handler))
//   monitor.switchActiveRangeAtNextStatePoll(2)   // range C from the hub's next state poll
//
// The monitor carries the state objects the hub's state poll reads (device state, flame,
// operating mode, times, active range, messages).
class SimulatedMonitor : public QObject {
    Q_OBJECT

public:
    SimulatedMonitor();
    ~SimulatedMonitor() override;

    // Makes the connection handler's scans list this monitor and its connections reach it.
    Q_INVOKABLE bool serve(QObject* connectionHandler);
    // Sets up a hub before its init: the test certificates and the monitor's clock.
    Q_INVOKABLE bool prepareHub(QObject* deviceInteractionHandler);
    // Reads the active range through the hub's request service (its service thread).
    Q_INVOKABLE bool readThroughHub(QObject* deviceInteractionHandler);
    // Whether the hub's service thread runs.
    Q_INVOKABLE bool hubServiceRunning(QObject* deviceInteractionHandler);
    // Switches the device's active range (0 to 3 for A to D; the device stores any 16-bit
    // value) at the next state poll of a hub, inside the poll's own read, and counts the state
    // polls from then on: statePollsSinceSwitch() is 1 once the poll that switched has run.
    Q_INVOKABLE bool switchActiveRangeAtNextStatePoll(int range);
    Q_INVOKABLE int statePollsSinceSwitch() const;
    // The device's own facts, as it reports them: its Bluetooth name (the hub's custom name)
    // and its safety tag.
    Q_INVOKABLE QString deviceCustomName() const;
    Q_INVOKABLE quint32 safetyTag() const;

    // The monitor's object store, for test types that script its objects.
    Sim::ObjectServer& objectServer();
    // The whole simulated device (login server, transport, clock), for test types that seed it.
    Sim::SecureSessionRig& sessionRig();

private:
    struct Rig;
    std::unique_ptr<Rig> m_rig;
};

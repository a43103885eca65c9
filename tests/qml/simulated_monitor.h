#pragma once

#include <QObject>

#include <memory>

namespace Sim {
class ObjectServer;
}

// A simulated flame monitor on a USB link for the interface's journeys through the real
// handlers (QML element SimulatedMonitor of Kivo.Test):
//
//   SimulatedMonitor { id: monitor }
//   monitor.serve(stageConnection.handler)   // its scans find the monitor, connects reach it
//   monitor.prepareHub(hub.handler)          // before init: the hub's worker trusts it too
//   verify(monitor.readThroughHub(hub.handler))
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

    // The monitor's object store, for test types that script its objects.
    Sim::ObjectServer& objectServer();

private:
    struct Rig;
    std::unique_ptr<Rig> m_rig;
};

#pragma once

#include <QObject>
#include <QVariant>

#include <memory>
#include <thread>
#include <vector>

// What the hub's session journeys need of a SimulatedMonitor beyond its login (QML element
// HubSessionRig of Kivo.Test):
//
//   HubSessionRig { id: rig }
//   rig.attachSafety(monitor)           // before connecting: the two safety controllers
//   rig.setDisposalPending(true)        // the device waits for a repair confirmation
//   rig.disposalCommands()              // error disposals the device took
//   rig.switchCounterResets()           // switch-counter resets the device took
//   rig.setLinkUp(monitor, false)       // the link drops (true: it is back)
//   rig.readInBackground(hub)           // one read through the hub's queue, off this thread
//   hub.init(rig.overLink(task, 0))     // the same session, reported as over Bluetooth LE
class HubSessionRig : public QObject {
    Q_OBJECT

public:
    HubSessionRig();
    ~HubSessionRig() override;

    Q_INVOKABLE bool attachSafety(QObject* simulatedMonitor);
    Q_INVOKABLE void setDisposalPending(bool pending);
    Q_INVOKABLE int disposalCommands() const;
    // Resets of the relay switch counter the device took (one per section).
    Q_INVOKABLE int switchCounterResets() const;
    Q_INVOKABLE bool setLinkUp(QObject* simulatedMonitor, bool up);
    // Reads the device's active range through the hub's request service on a thread of the
    // rig's own: a read during a link drop stays queued and runs again until the link is back
    // or the service stops, so the hub reports the loss and the return. Joined by the rig.
    Q_INVOKABLE bool readInBackground(QObject* deviceInteractionHandler);
    // A DeviceInteractionTask whose connection is of that type (0 Bluetooth LE, 1 USB,
    // 2 Modbus RTU, 3 Modbus TCP) with the same scan facts; an invalid value for anything else.
    Q_INVOKABLE QVariant overLink(const QVariant& deviceInteractionTask, int type) const;

private:
    struct Safety;
    std::unique_ptr<Safety> m_safety;
    std::vector<std::thread> m_readers;
};

void registerHubSessionTestTypes();

#pragma once

#include <QObject>
#include <QVariantList>

#include <memory>

// A device-interaction hub in session with a simulated flame monitor whose ordinary settings
// objects (bus, variable and current outputs) answer as the device's do (QML element
// SimulatedSettingsHub of Kivo.Test). The test drives the real hub; the monitor's store shows
// what reached the device.
//
//   SimulatedSettingsHub { id: device }
//   verify(device.start())                 // connected, initialised, technician role
//   device.handler.openDeviceSettings()    // nextTask carries the DeviceSettingsTask
//   device.deviceSingle(533)               // the stored float of output 0's range end
//   device.writtenObjects()                // the settings objects written, in order
class SimulatedSettingsHub : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* handler READ handler CONSTANT)

public:
    SimulatedSettingsHub();
    ~SimulatedSettingsHub() override;

    Q_INVOKABLE bool start();
    QObject* handler() const;

    // The device's stored value of a float or 16-bit settings object (NaN / -1 when absent).
    Q_INVOKABLE double deviceSingle(int id) const;
    Q_INVOKABLE int deviceWord(int id) const;
    // Whether the hub's edited settings differ from those it last read or saved: what its
    // next save has to change on the device.
    Q_INVOKABLE bool hasUnsavedEdits() const;
    // The settings objects written so far, in order.
    Q_INVOKABLE QVariantList writtenObjects() const;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

void registerOutputSettingsTestTypes();

#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

// The ordinary settings of a SimulatedMonitor as the device settings journeys need them (QML
// element DeviceSettingsDevice of Kivo.Test): the bus and output objects answer as the
// device's do, and the test sees what reached the device and in which order.
//
//   DeviceSettingsDevice { id: device }
//   verify(device.attach(monitor))     // before connecting
//   device.deviceWord(128)             // the stored Modbus address
//   device.writtenObjects()            // ids written so far, the name (148) included, in order
//   device.refuseNameWrites(true)      // the device refuses the next name writes
//   device.addUser(monitor, "keeper", "pw", 4 | 8 | 512)   // an account that may write the address
class DeviceSettingsDevice : public QObject {
    Q_OBJECT

public:
    DeviceSettingsDevice();
    ~DeviceSettingsDevice() override;

    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    // A further account of the monitor's login (role bits as the device counts them).
    Q_INVOKABLE bool addUser(QObject* simulatedMonitor, const QString& name, const QString& password, quint32 roles);
    Q_INVOKABLE int deviceWord(int id) const;
    Q_INVOKABLE double deviceSingle(int id) const;
    Q_INVOKABLE bool setDeviceWord(int id, int value);
    Q_INVOKABLE bool setDeviceSingle(int id, double value);
    // The name the device holds in its name object, up to its first zero byte.
    Q_INVOKABLE QString deviceName() const;
    Q_INVOKABLE void refuseNameWrites(bool refuse);
    Q_INVOKABLE QVariantList writtenObjects() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

void registerDeviceSettingsTestTypes();

#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Simulated flame monitors on every interface the connection stage scans, for the interface's
// journeys through the real connection handler (QML element SimulatedInterfaces of Kivo.Test):
//
//   SimulatedInterfaces { id: devices }
//   verify(devices.serve(handler))            // the handler's scans find the devices below
//   devices.watchModel(handler.connectionListModel)
//   compare(devices.modelFindings(), "")
//
// What is there (the library's own scanners over the simulator's hardware doubles):
// - USB fake bus: "KIVO USB 1" (flame on, a warning) and "KIVO USB 2" (another product
//   line, so no flame monitor; an error and an information message);
// - Bluetooth LE: "KIVO BLE 25", "KIVO BLE 50", "KIVO BLE 68" and "KIVO BLE 80" advertising
//   at -25, -50, -68 and -80 dBm, each with a warning, flame on;
// - Modbus RTU: slaves 28 ("KIVO RTU 28", a critical error) and 247 ("KIVO RTU 247", no
//   message, flame off) on one pseudo-terminal line, port "ttyKIVO3".
class SimulatedInterfaces : public QObject {
    Q_OBJECT

public:
    SimulatedInterfaces();
    ~SimulatedInterfaces() override;

    // Makes the connection handler's scans find the devices above; false when the serial line
    // cannot be set up (socat missing) or the object is no connection handler.
    Q_INVOKABLE bool serve(QObject* connectionHandler);
    // Qt's model checker on the model for as long as this object lives.
    Q_INVOKABLE bool watchModel(QObject* model);
    // What the checker found so far, one line each; empty while the model behaves.
    Q_INVOKABLE QString modelFindings() const;
    // The Bluetooth LE device at this position (0 to 3) advertises that its warning is gone.
    Q_INVOKABLE bool clearBluetoothWarning(int index);

private:
    struct Devices;
    std::unique_ptr<Devices> m_devices;
};

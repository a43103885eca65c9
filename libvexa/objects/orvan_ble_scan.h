#pragma once

#include "link/ble_stack.h"
#include "link/connection_ble.h"

#include <QBluetoothDeviceInfo>
#include <QObject>

#include <chrono>
#include <memory>

// Drives Bluetooth LE discovery and turns every advertisement of a flame monitor into a fresh
// ConnectionBLE whose information comes from the advertisement alone (BleAdvertisement):
// connectionAdded for a device discovered, connectionUpdated for an advertisement that changed.
// While it scans, discovery is stopped and started again at every restart interval, so that
// devices keep being reported. It lives in the thread that made it.
class OrvanBLEScan : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds RestartInterval{2000};

    explicit OrvanBLEScan(std::shared_ptr<Vexa::BleStack> stack = Vexa::BleStack::system(),
                          std::chrono::milliseconds restartInterval = RestartInterval);
    ~OrvanBLEScan() override;

    // Discovery with the Bluetooth LE method only, and the restart timer.
    void start();
    void stop();
    // Discovery runs, or the restart timer does (it outlives a discovery stopped by an error).
    bool isScanning() const;

    // Null when the device is not a Bluetooth LE device or carries no usable record.
    std::shared_ptr<Vexa::ConnectionBLE> connectionFromDevice(const QBluetoothDeviceInfo& device) const;

signals:
    void connectionAdded(Vexa::ConnectionPtr connection);
    void connectionUpdated(Vexa::ConnectionPtr connection);

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void addDevice(const QBluetoothDeviceInfo& device);
    void deviceUpdated(const QBluetoothDeviceInfo& device, QBluetoothDeviceInfo::Fields updatedFields);
    void scanError(QBluetoothDeviceDiscoveryAgent::Error error);

private:
    const std::shared_ptr<Vexa::BleStack> m_stack;
    const std::chrono::milliseconds m_restartInterval;
    Vexa::BleDiscovery* m_agent; // child
    int m_restartTimer = -1;
};

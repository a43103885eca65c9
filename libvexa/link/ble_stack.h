#pragma once

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyConnectionParameters>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>

#include <memory>
#include <vector>

namespace Vexa {

// One GATT link in the central role: the calls of Qt's low-energy controller and service
// that the Bluetooth LE transport makes, and their signals. The link lives in the thread that
// created it and signals there. Characteristics are named by UUID and belong to the service
// opened last.
class GattLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GattLink() override;

    virtual QLowEnergyController::ControllerState state() const = 0;
    virtual void connectToDevice() = 0;
    virtual void disconnectFromDevice() = 0;
    virtual void requestConnectionUpdate(const QLowEnergyConnectionParameters& parameters) = 0;
    virtual void discoverServices() = 0;
    // Makes the object of a discovered service; it replaces the one opened before. False when
    // the device did not offer the service.
    virtual bool openService(const QBluetoothUuid& service) = 0;
    virtual void discoverServiceDetails(QLowEnergyService::DiscoveryMode mode) = 0;
    // Writes the client characteristic configuration descriptor of a characteristic; false
    // (nothing written) when the characteristic or its descriptor is missing.
    virtual bool writeClientConfiguration(const QBluetoothUuid& characteristic, const QByteArray& value) = 0;
    // Write without response; false (nothing written) when the characteristic is missing.
    virtual bool writeWithoutResponse(const QBluetoothUuid& characteristic, const QByteArray& value) = 0;

signals:
    void connected();
    void stateChanged(QLowEnergyController::ControllerState state);
    void serviceDiscovered(const QBluetoothUuid& service);
    void controllerError(QLowEnergyController::Error error);
    void serviceStateChanged(QLowEnergyService::ServiceState state);
    void characteristicChanged(const QBluetoothUuid& characteristic, const QByteArray& value);
    void descriptorWritten();
    void serviceError(QLowEnergyService::ServiceError error);
};

// Device discovery: the calls of Qt's discovery agent that the Bluetooth LE scanner makes,
// and its signals, in the thread that created it.
class BleDiscovery : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BleDiscovery() override;

    // 0: discover until stopped.
    virtual void setLowEnergyDiscoveryTimeout(int milliseconds) = 0;
    virtual void start(QBluetoothDeviceDiscoveryAgent::DiscoveryMethods methods) = 0;
    // With the agent's default discovery methods.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void deviceDiscovered(const QBluetoothDeviceInfo& device);
    void deviceUpdated(const QBluetoothDeviceInfo& device, QBluetoothDeviceInfo::Fields updatedFields);
    void errorOccurred(QBluetoothDeviceDiscoveryAgent::Error error);
    void canceled();
};

// A local Bluetooth adapter as the availability check sees it.
struct BleAdapterState {
    bool valid = false;
    bool poweredOff = true;
};

// The machine's Bluetooth LE stack as the library reaches it: GATT links, discovery and the
// local adapters. system() is Qt Bluetooth; tests put simulated devices in its place.
class BleStack {
public:
    virtual ~BleStack();

    // A link to the device, not connecting yet, owned by parent and living in its thread.
    virtual GattLink* createLink(const QBluetoothDeviceInfo& device, QObject* parent) = 0;
    // Discovery, idle, owned by parent.
    virtual BleDiscovery* createDiscovery(QObject* parent) = 0;
    virtual std::vector<BleAdapterState> localAdapters() = 0;

    static std::shared_ptr<BleStack> system();

protected:
    BleStack() = default;
};

using BleStackPtr = std::shared_ptr<BleStack>;

} // namespace Vexa

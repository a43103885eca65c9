// Qt Bluetooth behind the library's Bluetooth LE stack interface. Nothing here decides
// anything: each call and signal is passed on as it is.

#include "ble_stack.h"

#include <QBluetoothLocalDevice>
#include <QPointer>

namespace Vexa {

namespace {

// Adapts one QLowEnergyController in the central role. The controller and the service object are
// both created with the link as their QObject parent, so they are destroyed with it.
class QtGattLink : public GattLink {
public:
    // The controller is made in the initializer list, so it exists before these connections. Its
    // signals are re-emitted as the link's own with the same arguments.
    QtGattLink(const QBluetoothDeviceInfo& device, QObject* parent)
        : GattLink(parent)
        , m_controller(QLowEnergyController::createCentral(device, this))
    {
        connect(m_controller, &QLowEnergyController::connected, this, &GattLink::connected);
        connect(m_controller, &QLowEnergyController::stateChanged, this, &GattLink::stateChanged);
        connect(m_controller, &QLowEnergyController::serviceDiscovered, this, &GattLink::serviceDiscovered);
        connect(m_controller, &QLowEnergyController::errorOccurred, this, &GattLink::controllerError);
    }

    QLowEnergyController::ControllerState state() const override { return m_controller->state(); }
    void connectToDevice() override { m_controller->connectToDevice(); }
    void disconnectFromDevice() override { m_controller->disconnectFromDevice(); }
    void requestConnectionUpdate(const QLowEnergyConnectionParameters& parameters) override
    {
        m_controller->requestConnectionUpdate(parameters);
    }
    void discoverServices() override { m_controller->discoverServices(); }

    // createServiceObject gives null for a service the controller has not discovered. In that case
    // the previously opened service stays in use.
    bool openService(const QBluetoothUuid& uuid) override
    {
        QLowEnergyService* service = m_controller->createServiceObject(uuid, this);
        if (service == nullptr)
            return false;
        // deleteLater defers destruction to the event loop, so the old service is not freed while
        // one of its signals may still be running. m_service is a QPointer, so it reads null once
        // the object is gone, and the methods below then return false.
        if (m_service)
            m_service->deleteLater();
        m_service = service;
        // The lambda reduces the QLowEnergyCharacteristic to its UUID, because the link's signal
        // names characteristics by UUID.
        connect(service, &QLowEnergyService::characteristicChanged, this,
                [this](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
                    emit characteristicChanged(characteristic.uuid(), value);
                });
        connect(service, &QLowEnergyService::stateChanged, this, &GattLink::serviceStateChanged);
        connect(service, &QLowEnergyService::errorOccurred, this, &GattLink::serviceError);
        connect(service, &QLowEnergyService::descriptorWritten, this, &GattLink::descriptorWritten);
        return true;
    }

    // Without an opened service this does nothing, and no serviceStateChanged follows.
    void discoverServiceDetails(QLowEnergyService::DiscoveryMode mode) override
    {
        if (m_service)
            m_service->discoverDetails(mode);
    }

    bool writeClientConfiguration(const QBluetoothUuid& uuid, const QByteArray& value) override
    {
        if (!m_service)
            return false;
        // A missing characteristic yields an invalid one, whose descriptor is invalid as well. So
        // the single isValid check covers both a missing characteristic and a missing descriptor.
        const QLowEnergyDescriptor descriptor = m_service->characteristic(uuid).descriptor(
            QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
        if (!descriptor.isValid())
            return false;
        // True only means the write was handed to Qt. Completion arrives as descriptorWritten, and
        // a failure as serviceError.
        m_service->writeDescriptor(descriptor, value);
        return true;
    }

    bool writeWithoutResponse(const QBluetoothUuid& uuid, const QByteArray& value) override
    {
        if (!m_service)
            return false;
        const QLowEnergyCharacteristic characteristic = m_service->characteristic(uuid);
        if (!characteristic.isValid())
            return false;
        // A write without response is never confirmed, so true only means the request was passed
        // to Qt.
        m_service->writeCharacteristic(characteristic, value, QLowEnergyService::WriteWithoutResponse);
        return true;
    }

private:
    QLowEnergyController* const m_controller;
    QPointer<QLowEnergyService> m_service;
};

// Wraps one discovery agent, a child of this object, and forwards its four signals unchanged.
class QtBleDiscovery : public BleDiscovery {
public:
    explicit QtBleDiscovery(QObject* parent)
        : BleDiscovery(parent)
        , m_agent(new QBluetoothDeviceDiscoveryAgent(this))
    {
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &BleDiscovery::deviceDiscovered);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this, &BleDiscovery::deviceUpdated);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, &BleDiscovery::errorOccurred);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, &BleDiscovery::canceled);
    }

    void setLowEnergyDiscoveryTimeout(int milliseconds) override
    {
        m_agent->setLowEnergyDiscoveryTimeout(milliseconds);
    }
    void start(QBluetoothDeviceDiscoveryAgent::DiscoveryMethods methods) override { m_agent->start(methods); }
    void start() override { m_agent->start(); }
    void stop() override { m_agent->stop(); }
    bool isActive() const override { return m_agent->isActive(); }

private:
    QBluetoothDeviceDiscoveryAgent* const m_agent;
};

// Keeps no state. Each link or discovery is a new object owned by the parent given.
class QtBleStack : public BleStack {
public:
    GattLink* createLink(const QBluetoothDeviceInfo& device, QObject* parent) override
    {
        return new QtGattLink(device, parent);
    }
    BleDiscovery* createDiscovery(QObject* parent) override { return new QtBleDiscovery(parent); }
    std::vector<BleAdapterState> localAdapters() override
    {
        std::vector<BleAdapterState> adapters;
        // One entry per adapter that Qt lists, in its order. With no adapter the vector is empty.
        for (const QBluetoothHostInfo& host : QBluetoothLocalDevice::allDevices()) {
            const QBluetoothLocalDevice adapter(host.address());
            // poweredOff is true only for HostPoweredOff, so connectable and discoverable modes
            // count as switched on.
            adapters.push_back({adapter.isValid(), adapter.hostMode() == QBluetoothLocalDevice::HostPoweredOff});
        }
        return adapters;
    }
};

} // namespace

std::shared_ptr<BleStack> BleStack::system()
{
    // A function-local static, made on the first call with initialization the language makes
    // thread-safe. Every caller gets the same instance, and it lives until program exit.
    static const auto stack = std::make_shared<QtBleStack>();
    return stack;
}

} // namespace Vexa

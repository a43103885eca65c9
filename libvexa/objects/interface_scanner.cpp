/*
 * Chooses, creates and drives the scanners that find devices on each kind of link, and reads a
 * found device's identity. The public scan calls check doIsScanning before forwarding to the
 * subclass's do-operations, so a scanner that has not started answers scanNext and
 * updateConnection with null and scanStop with true. create uses the process-wide factory
 * installed by setFactory, and falls back to the built-in types only when none is set.
 * readDeviceInfo opens a TavoClient over the connection, gets the identity objects and fills the
 * connection's Information from them.
 */
#include "interface_scanner.h"

#include "objects/data_map.h"
#include "objects/device_type.h"
#include "objects/interface_scanner_ble.h"
#include "objects/interface_scanner_dummy.h"
#include "objects/interface_scanner_modbus_rtu.h"
#include "objects/interface_scanner_usb.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"

#include "link/protocol_base.h"

#include <mutex>
#include <utility>

namespace {

// The identity objects: device type code, protocol revisions, Bluetooth name, serial number,
// silicon serial, device status, flame status, and the setup progress an identify reply may
// add.
constexpr uint16_t DeviceTypeObject = 20;
constexpr uint16_t SerialNumberObject = 24;
constexpr uint16_t SiliconSerialObject = 29;
constexpr uint16_t ProtocolCommonObject = 129;
constexpr uint16_t ProtocolSpecificObject = 130;
constexpr uint16_t DisplayNameObject = 148;
constexpr uint16_t DeviceStatusObject = 276;
constexpr uint16_t FlameStatusObject = 2052;
constexpr uint16_t SetupProgressObject = 2062;

// Function-local statics, built on first use and shared by the whole process; both setFactory and
// create touch the factory only while holding this mutex.
std::mutex& scannerFactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

InterfaceScanner::Factory& scannerFactory()
{
    static InterfaceScanner::Factory factory;
    return factory;
}

bool bit(uint64_t value, int n)
{
    return ((value >> n) & 1u) != 0;
}

} // namespace

InterfaceScanner::~InterfaceScanner() = default;

bool InterfaceScanner::scanStart()
{
    // Starting again while a scan is running returns true without calling doStart a second time.
    return doIsScanning() ? true : doStart();
}

std::shared_ptr<Vexa::Connection> InterfaceScanner::scanNext()
{
    return doIsScanning() ? doNext() : nullptr;
}

bool InterfaceScanner::scanStop()
{
    return doIsScanning() ? doStop() : true;
}

bool InterfaceScanner::isScanning()
{
    return doIsScanning();
}

std::shared_ptr<Vexa::Connection> InterfaceScanner::updateConnection(std::shared_ptr<Vexa::Connection> connection)
{
    return doIsScanning() ? doUpdate(std::move(connection)) : nullptr;
}

std::shared_ptr<Vexa::Connection> InterfaceScanner::doUpdate(std::shared_ptr<Vexa::Connection> connection)
{
    // The base version hands the connection back unchanged.
    return connection;
}

InterfaceScanner::Factory InterfaceScanner::setFactory(Factory factory)
{
    std::lock_guard lock(scannerFactoryMutex());
    // Returns the factory it replaces, so the caller can put it back later; installing an empty
    // factory restores the built-in choice in create.
    return std::exchange(scannerFactory(), std::move(factory));
}

std::unique_ptr<InterfaceScanner> InterfaceScanner::create(Vexa::Connection::Type type)
{
    Factory factory;
    {
        std::lock_guard lock(scannerFactoryMutex());
        // The factory is copied under the lock and called after the lock is released. A factory
        // that itself calls setFactory or create therefore does not block on this non-recursive
        // mutex, and a concurrent setFactory does not change the factory already in use.
        factory = scannerFactory();
    }
    if (factory)
        return factory(type);
    switch (type) {
    case Vexa::Connection::Type::BLE:
        return createBLE();
    case Vexa::Connection::Type::USB:
        return createUSB();
    case Vexa::Connection::Type::ModbusRTU:
        return createModbusRTU();
    case Vexa::Connection::Type::ModbusTCP:
        return createModbusTCP();
    default:
        return nullptr;
    }
}

std::unique_ptr<InterfaceScanner> InterfaceScanner::createBLE()
{
    return std::make_unique<InterfaceScannerBLE>();
}

std::unique_ptr<InterfaceScanner> InterfaceScanner::createUSB()
{
    return std::make_unique<InterfaceScannerUSB>();
}

std::unique_ptr<InterfaceScanner> InterfaceScanner::createModbusRTU()
{
    return std::make_unique<InterfaceScannerModbusRTU>();
}

std::unique_ptr<InterfaceScanner> InterfaceScanner::createModbusTCP()
{
    // Modbus TCP gets an InterfaceScannerDummy of that type rather than a scanner of its own.
    return std::make_unique<InterfaceScannerDummy>(Vexa::Connection::Type::ModbusTCP);
}

Vexa::Connection::DeviceType InterfaceScanner::deviceIdToDeviceType(uint64_t id)
{
    // Only the product line is compared, so the division plays no part here, unlike the flame
    // monitor check in readDeviceInfo.
    return Vexa::DeviceType(id).productLine() == Vexa::DeviceType::kFlameMonitorProductLine
               ? Vexa::Connection::DeviceType::FlameMonitor
               : Vexa::Connection::DeviceType::OtherDevice;
}

std::optional<Vexa::Connection::Information>
InterfaceScanner::readDeviceInfo(std::shared_ptr<Vexa::Connection> connection)
{
    if (!connection)
        return std::nullopt;
    // ProtocolBase::create picks the transport protocol for this connection, which is then handed
    // to the overload below.
    auto transport = Vexa::ProtocolBase::create(connection);
    return readDeviceInfo(std::move(connection), std::move(transport));
}

std::optional<Vexa::Connection::Information>
InterfaceScanner::readDeviceInfo(std::shared_ptr<Vexa::Connection> connection, std::shared_ptr<Vexa::ProtocolBase> transport)
{
    if (!connection)
        return std::nullopt;
    Vexa::TavoClient client;
    if (!client.init(connection, std::move(transport)).ok())
        return std::nullopt;

    // A device that answers identify gives its objects in one reply. An empty reply makes the
    // client read the fixed list instead, and that list lacks the setup progress object.
    Vexa::NetworkObjectList objects = client.identifyDevice();
    if (objects.empty()) {
        objects = Vexa::NetworkObjectList({DeviceTypeObject, ProtocolCommonObject, ProtocolSpecificObject,
                                           DisplayNameObject, SerialNumberObject, SiliconSerialObject,
                                           DeviceStatusObject, FlameStatusObject},
                                          Vexa::DataMap::create());
        if (!client.read(objects).ok())
            return std::nullopt;
    }

    // Starts from what the connection already knows and overwrites the identity fields.
    Vexa::Connection::Information info = connection->info();
    const uint64_t id = objects.get(DeviceTypeObject)->to<uint64_t>();
    info.displayName = objects.get(DisplayNameObject)->to<std::string>();
    info.deviceType = deviceIdToDeviceType(id);
    info.deviceSN = objects.get(SerialNumberObject)->to<std::string>();
    info.protocolRevisionCommon = objects.get(ProtocolCommonObject)->to<uint16_t>();
    info.protocolRevisionSpecific = objects.get(ProtocolSpecificObject)->to<uint16_t>();
    const uint32_t status = objects.get(DeviceStatusObject)->to<uint32_t>();
    // Status bits 3 to 0 are critical error, error, warning and information, the same bit values
    // as the flags word of the advertisement.
    info.hasCriticalError = bit(status, 3);
    info.hasError = bit(status, 2);
    info.hasWarning = bit(status, 1);
    info.hasInformation = bit(status, 0);

    const Vexa::DeviceType type(id);
    // Only a code with both the flame monitors' division and their product line gets a model name
    // and a flame state; other devices keep whatever the connection's info already held.
    if (type.division() == Vexa::DeviceType::kFlameMonitorDivision &&
        type.productLine() == Vexa::DeviceType::kFlameMonitorProductLine) {
        const FlameMonitor::DeviceType flameMonitor(id);
        info.deviceName = flameMonitor.deviceName();
        Vexa::Connection::Information::FlameMonitorState state;
        state.flameOn = bit(objects.get(FlameStatusObject)->to<uint32_t>(), 0);
        state.securityCertified = flameMonitor.isValid() && flameMonitor.isSecurityCertified();
        // A device that does not report its setup progress counts as set up.
        state.setupFlag = objects.has(SetupProgressObject)
                              ? bit(objects.get(SetupProgressObject)->to<uint16_t>(), 2)
                              : true;
        info.flameMonitor = state;
    }
    return info;
}

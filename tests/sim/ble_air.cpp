/*
 * Keeps the simulated peripherals, adapters and last discovery under one mutex and hands the
 * library link and discovery doubles built from them. Discovery fetches the advertisements through
 * a callback at each start, so peripherals added later or put out of range show from the next
 * start on.
 */
#include "ble_air.h"

#include "sim/ble_advertiser.h"
#include "sim/ble_gatt_link_double.h"

namespace Sim {

void BleAir::add(std::shared_ptr<BlePeripheral> peripheral)
{
    std::lock_guard lock(m_mutex);
    m_peripherals.push_back(std::move(peripheral));
}

void BleAir::setAdapters(std::vector<Vexa::BleAdapterState> adapters)
{
    std::lock_guard lock(m_mutex);
    m_adapters = std::move(adapters);
}

BleDiscoveryDouble* BleAir::discovery() const
{
    std::lock_guard lock(m_mutex);
    return m_discovery.data();
}

uint64_t BleAir::linksMade() const
{
    std::lock_guard lock(m_mutex);
    return m_linksMade;
}

std::vector<QBluetoothDeviceInfo> BleAir::advertisements() const
{
    std::lock_guard lock(m_mutex);
    std::vector<QBluetoothDeviceInfo> devices;
    for (const auto& peripheral : m_peripherals) {
        // Peripherals with the outOfRange fault are hidden from discovery, but createLink still
        // finds them by address.
        if (!peripheral->linkFaults().outOfRange)
            devices.push_back(peripheral->advertisement());
    }
    return devices;
}

Vexa::GattLink* BleAir::createLink(const QBluetoothDeviceInfo& device, QObject* parent)
{
    std::shared_ptr<BlePeripheral> target;
    {
        std::lock_guard lock(m_mutex);
        ++m_linksMade;
        // If several peripherals share the address the last added wins; with none, target stays
        // null and the link has nothing to reach.
        for (const auto& peripheral : m_peripherals) {
            if (peripheral->advertisement().address() == device.address())
                target = peripheral;
        }
    }
    // Built outside the lock; the Qt parent owns the link.
    return new GattLinkDouble(std::move(target), parent);
}

Vexa::BleDiscovery* BleAir::createDiscovery(QObject* parent)
{
    // The callback captures this, so the air must outlive every discovery it creates.
    auto* discovery = new BleDiscoveryDouble([this] { return advertisements(); }, parent);
    std::lock_guard lock(m_mutex);
    // QPointer clears itself when the discovery is destroyed, so discovery() then returns null.
    m_discovery = discovery;
    return discovery;
}

std::vector<Vexa::BleAdapterState> BleAir::localAdapters()
{
    std::lock_guard lock(m_mutex);
    return m_adapters;
}

BleFlameMonitor::BleFlameMonitor(QBluetoothAddress address, DeviceProfile profile, int16_t rssi)
    : objects(std::make_shared<ObjectServer>(profile))
    , device(std::make_shared<ContainerTransferDevice>(BlePacketAdapter::MaxContainerPacketSize))
    , adapter(std::make_shared<BlePacketAdapter>(device))
    , peripheral(std::make_shared<BlePeripheral>(
          BleAdvertiser::device(address, QString::fromStdString(profile.bluetoothName), rssi,
                                {BleAdvertiser::fullRecord(profile)}),
          adapter))
{
    // attachTo connects the object server to the container transfer that the packet adapter and
    // peripheral carry.
    objects->setInterface(Interface::BluetoothPaired);
    objects->attachTo(*device);
}

} // namespace Sim

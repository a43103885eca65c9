#pragma once

// The library's Bluetooth LE stack without a radio: simulated flame monitors in range
// (BlePeripheral), local adapters as a test sets them, GATT links that reach the peripheral
// of their address (GattLinkDouble; an address nobody has never connects) and discovery that
// reports the peripherals' advertisements (BleDiscoveryDouble). Links are made in the
// transport's Bluetooth thread, discovery in the scanner's thread; the air itself may be used
// from any thread.

#include "sim/ble_discovery_double.h"
#include "sim/ble_peripheral.h"
#include "sim/device_profile.h"
#include "sim/object_server.h"

#include "link/ble_stack.h"

#include <QBluetoothAddress>
#include <QPointer>

#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

class BleAir : public Vexa::BleStack {
public:
    void add(std::shared_ptr<BlePeripheral> peripheral);
    void setAdapters(std::vector<Vexa::BleAdapterState> adapters);

    // The discovery made last, while it exists; for tests in the scanner's thread.
    BleDiscoveryDouble* discovery() const;
    uint64_t linksMade() const;

    Vexa::GattLink* createLink(const QBluetoothDeviceInfo& device, QObject* parent) override;
    Vexa::BleDiscovery* createDiscovery(QObject* parent) override;
    std::vector<Vexa::BleAdapterState> localAdapters() override;

private:
    std::vector<QBluetoothDeviceInfo> advertisements() const;

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<BlePeripheral>> m_peripherals;
    std::vector<Vexa::BleAdapterState> m_adapters;
    QPointer<BleDiscoveryDouble> m_discovery;
    uint64_t m_linksMade = 0;
};

// One simulated flame monitor as it sits on Bluetooth LE: object server (serving the paired
// Bluetooth interface), container transfer with the link's 494-byte packets, the packet
// adapter and the peripheral advertising the profile's facts.
struct BleFlameMonitor {
    explicit BleFlameMonitor(QBluetoothAddress address, DeviceProfile profile = DeviceProfile::flameMonitor(),
                             int16_t rssi = -50);

    std::shared_ptr<ObjectServer> objects;
    std::shared_ptr<ContainerTransferDevice> device;
    std::shared_ptr<BlePacketAdapter> adapter;
    std::shared_ptr<BlePeripheral> peripheral;
};

} // namespace Sim

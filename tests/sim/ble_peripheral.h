#pragma once

// One simulated flame monitor within Bluetooth LE range: what it advertises, its GATT service
// (write and notify characteristics, the notify characteristic's configuration descriptor)
// and the packet adapter behind the write characteristic. The tool's GATT links to it
// (GattLinkDouble) call in from their own threads; tests read what happened and switch faults
// from any thread.
//
// Behaviour that Bluetooth leaves to the device and the stack, as simulated here:
// - A connection attempt succeeds while the device is in range. Discovery finds the generic
//   access service (0x1800) and the device's service.
// - Notifications flow once the tool has written 01 00 to the configuration descriptor; a
//   lost link forgets that, and the service must be discovered again after a reconnect.
// - Each answer of the packet adapter is notified after the write that caused it.
//
// Link fault switches (each stays on until replaced):
// | switch                 | error class          | what the tool must do                     |
// |------------------------|----------------------|-------------------------------------------|
// | outOfRange             | loss (device gone)   | connection attempts fail; reconnect with  |
// |                        |                      | growing pauses, give up after a bound     |
// | withoutNotifyDescriptor| device refuses       | init fails at its time-out                |
// | withoutService         | wrong address        | init fails at its time-out                |
// | dropLinks()            | loss (link drops)    | the waiting exchange fails at once; the   |
// |                        |                      | link comes back after a pause             |

#include "sim/ble_packet_adapter.h"

#include <QBluetoothDeviceInfo>
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace Sim {

class GattLinkDouble;

struct BleLinkFaults {
    bool outOfRange = false;
    bool withoutNotifyDescriptor = false;
    bool withoutService = false;
};

class BlePeripheral {
public:
    struct ConnectionRequest {
        double minimumInterval;
        double maximumInterval;
        int latency;
    };

    // advertisement: the device record that discovery reports (address, name, RSSI,
    // manufacturer data, Bluetooth LE core configuration).
    BlePeripheral(QBluetoothDeviceInfo advertisement, std::shared_ptr<BlePacketAdapter> adapter);
    ~BlePeripheral();
    BlePeripheral(const BlePeripheral&) = delete;
    BlePeripheral& operator=(const BlePeripheral&) = delete;

    QBluetoothDeviceInfo advertisement() const;
    void setAdvertisement(QBluetoothDeviceInfo advertisement);
    const std::shared_ptr<BlePacketAdapter>& adapter() const { return m_adapter; }

    void setLinkFaults(BleLinkFaults faults);
    // Every link connected now is lost (the device went out of range for a moment).
    void dropLinks();

    // What the tool did.
    uint64_t connectAttempts() const;
    uint64_t connections() const;        // attempts that succeeded
    size_t connectedLinks() const;       // links connected now
    size_t links() const;                // links that exist now, connected or not
    std::vector<ConnectionRequest> connectionRequests() const;
    std::vector<QByteArray> descriptorWrites() const;
    std::vector<QByteArray> packetWrites() const; // written to the write characteristic

    // Link side, from the link's thread.
    void attach(GattLinkDouble* link);
    void detach(GattLinkDouble* link);
    bool connect(GattLinkDouble* link);
    void disconnect(GattLinkDouble* link);
    BleLinkFaults linkFaults() const;
    void recordConnectionRequest(ConnectionRequest request);
    void recordDescriptorWrite(const QByteArray& value);
    std::optional<QByteArray> write(const QByteArray& packet);

private:
    const std::shared_ptr<BlePacketAdapter> m_adapter;
    mutable std::mutex m_mutex;
    QBluetoothDeviceInfo m_advertisement;
    BleLinkFaults m_faults;
    std::set<GattLinkDouble*> m_links;
    std::set<GattLinkDouble*> m_connected;
    uint64_t m_connectAttempts = 0;
    uint64_t m_connections = 0;
    std::vector<ConnectionRequest> m_connectionRequests;
    std::vector<QByteArray> m_descriptorWrites;
    std::vector<QByteArray> m_packetWrites;
};

} // namespace Sim

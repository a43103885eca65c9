/*
 * Stands for one simulated device that is shared by its GattLinkDoubles and by the test. It holds
 * the advertisement and link faults, keeps the sets of attached and connected links, counts
 * connection attempts and successes, and logs connection requests, descriptor writes and packet
 * writes. Written packets go on to its BlePacketAdapter. One mutex guards all of this, the test's
 * getters return copies, and write releases the lock before calling the adapter.
 */
#include "ble_peripheral.h"

#include "sim/ble_gatt_link_double.h"

#include "link/event_loop_thread.h"

namespace Sim {

BlePeripheral::BlePeripheral(QBluetoothDeviceInfo advertisement, std::shared_ptr<BlePacketAdapter> adapter)
    : m_adapter(std::move(adapter))
    , m_advertisement(std::move(advertisement))
{
}

BlePeripheral::~BlePeripheral() = default;

QBluetoothDeviceInfo BlePeripheral::advertisement() const
{
    std::lock_guard lock(m_mutex);
    return m_advertisement;
}

void BlePeripheral::setAdvertisement(QBluetoothDeviceInfo advertisement)
{
    std::lock_guard lock(m_mutex);
    m_advertisement = std::move(advertisement);
}

void BlePeripheral::setLinkFaults(BleLinkFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = faults;
}

BleLinkFaults BlePeripheral::linkFaults() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void BlePeripheral::dropLinks()
{
    std::lock_guard lock(m_mutex);
    // A link is only reached in its own thread; one deleted before the call arrives drops it.
    for (GattLinkDouble* link : m_connected)
        Vexa::EventLoopThread::post(link, [link] { link->loseLink(); });
}

uint64_t BlePeripheral::connectAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_connectAttempts;
}

uint64_t BlePeripheral::connections() const
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

// Counts connected links only, while links counts every attached one.
size_t BlePeripheral::connectedLinks() const
{
    std::lock_guard lock(m_mutex);
    return m_connected.size();
}

size_t BlePeripheral::links() const
{
    std::lock_guard lock(m_mutex);
    return m_links.size();
}

std::vector<BlePeripheral::ConnectionRequest> BlePeripheral::connectionRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_connectionRequests;
}

std::vector<QByteArray> BlePeripheral::descriptorWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_descriptorWrites;
}

std::vector<QByteArray> BlePeripheral::packetWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_packetWrites;
}

void BlePeripheral::attach(GattLinkDouble* link)
{
    std::lock_guard lock(m_mutex);
    m_links.insert(link);
}

void BlePeripheral::detach(GattLinkDouble* link)
{
    std::lock_guard lock(m_mutex);
    m_links.erase(link);
    // Also removes the link from the connected set, so dropLinks never posts to a link that has
    // been destroyed.
    m_connected.erase(link);
}

bool BlePeripheral::connect(GattLinkDouble* link)
{
    std::lock_guard lock(m_mutex);
    // Counted even when the outOfRange fault refuses the connection.
    ++m_connectAttempts;
    if (m_faults.outOfRange)
        return false;
    ++m_connections;
    m_connected.insert(link);
    return true;
}

void BlePeripheral::disconnect(GattLinkDouble* link)
{
    std::lock_guard lock(m_mutex);
    m_connected.erase(link);
}

void BlePeripheral::recordConnectionRequest(ConnectionRequest request)
{
    std::lock_guard lock(m_mutex);
    m_connectionRequests.push_back(request);
}

void BlePeripheral::recordDescriptorWrite(const QByteArray& value)
{
    std::lock_guard lock(m_mutex);
    m_descriptorWrites.push_back(value);
}

std::optional<QByteArray> BlePeripheral::write(const QByteArray& packet)
{
    {
        std::lock_guard lock(m_mutex);
        // Logged before the adapter sees the packet; the lock is released so that the adapter runs
        // with only its own mutex held.
        m_packetWrites.push_back(packet);
    }
    const auto answer = m_adapter->handleWrite(std::vector<uint8_t>(packet.begin(), packet.end()));
    // Nothing is notified when the adapter is silent, or for the first packet under answerLate.
    if (!answer)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(answer->data()), static_cast<qsizetype>(answer->size()));
}

} // namespace Sim

/*
 * Replays device discovery for tests. Each start records its methods, marks the scan active and
 * queues the in-range devices. discover, update and fail post their signals through zero-delay
 * timers, so the signals arrive only once the event loop runs, and discoveries and updates are
 * dropped if stop came first.
 */
#include "ble_discovery_double.h"

#include <QTimer>

namespace Sim {

BleDiscoveryDouble::BleDiscoveryDouble(InRange inRange, QObject* parent)
    : Vexa::BleDiscovery(parent)
    , m_inRange(std::move(inRange))
{
}

void BleDiscoveryDouble::start(QBluetoothDeviceDiscoveryAgent::DiscoveryMethods methods)
{
    begin(methods);
}

void BleDiscoveryDouble::start()
{
    begin(std::nullopt);
}

void BleDiscoveryDouble::begin(Start methods)
{
    // A start without methods is recorded as std::nullopt.
    m_starts.push_back(methods);
    m_active = true;
    if (m_inRange) {
        for (const QBluetoothDeviceInfo& device : m_inRange())
            discover(device);
    }
}

void BleDiscoveryDouble::stop()
{
    // Every stop is counted, but only a stop of an active scan emits canceled.
    ++m_stops;
    if (!m_active)
        return;
    m_active = false;
    QTimer::singleShot(0, this, [this] { emit canceled(); });
}

void BleDiscoveryDouble::discover(const QBluetoothDeviceInfo& device)
{
    QTimer::singleShot(0, this, [this, device] {
        if (m_active)
            emit deviceDiscovered(device);
    });
}

void BleDiscoveryDouble::update(const QBluetoothDeviceInfo& device, QBluetoothDeviceInfo::Fields fields)
{
    QTimer::singleShot(0, this, [this, device, fields] {
        if (m_active)
            emit deviceUpdated(device, fields);
    });
}

void BleDiscoveryDouble::fail(QBluetoothDeviceDiscoveryAgent::Error error)
{
    QTimer::singleShot(0, this, [this, error] {
        // Unlike discover and update, fail emits even when inactive, and it ends the scan.
        m_active = false;
        emit errorOccurred(error);
    });
}

} // namespace Sim

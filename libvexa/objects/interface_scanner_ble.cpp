/*
 * Collects the devices that the Bluetooth LE scan object reports and hands them out one per
 * scanNext, each address once per scan. The scan object's added and updated signals run
 * onConnectionAdded and onConnectionUpdated in the emitting thread. Both handlers share one
 * mutex-guarded queue, a list of names already queued and a map of newest connections. doStart
 * clears all three before the scan object starts, so a device seen in an earlier scan is queued
 * again. doNext first pumps the Qt event queue when this scanner owns the application object, so
 * reports can arrive during that call.
 */
#include "interface_scanner_ble.h"

#include <QCoreApplication>

#include <algorithm>

InterfaceScannerBLE::InterfaceScannerBLE(std::shared_ptr<Vexa::BleStack> stack, std::chrono::milliseconds restartInterval)
    : m_application(Vexa::OwnedApplication::createIfMissing())
    , m_scan(std::make_unique<OrvanBLEScan>(std::move(stack), restartInterval))
{
    // DirectConnection runs the handler in the emitting thread rather than queuing it, which is
    // why each handler takes the mutex itself.
    QObject::connect(
        m_scan.get(), &OrvanBLEScan::connectionAdded, m_scan.get(),
        [this](Vexa::ConnectionPtr connection) { onConnectionAdded(std::move(connection)); }, Qt::DirectConnection);
    QObject::connect(
        m_scan.get(), &OrvanBLEScan::connectionUpdated, m_scan.get(),
        [this](Vexa::ConnectionPtr connection) { onConnectionUpdated(std::move(connection)); }, Qt::DirectConnection);
}

InterfaceScannerBLE::~InterfaceScannerBLE()
{
    // Resetting the scan object first stops any signal from reaching handlers that use this object
    // while the mutex and queues are torn down. The application object, declared first, is
    // destroyed last.
    m_scan.reset();
}

bool InterfaceScannerBLE::doIsScanning()
{
    return m_scan->isScanning();
}

bool InterfaceScannerBLE::doStart()
{
    {
        // Devices seen in an earlier scan must be listed again when they are still in range.
        std::lock_guard lock(m_mutex);
        m_newConnections.clear();
        m_knownNames.clear();
        m_newestConnections.clear();
    }
    m_scan->start();
    return true;
}

std::shared_ptr<Vexa::Connection> InterfaceScannerBLE::doNext()
{
    if (m_application)
        QCoreApplication::processEvents();
    std::lock_guard lock(m_mutex);
    if (m_newConnections.empty())
        return nullptr;
    Vexa::ConnectionPtr next = std::move(m_newConnections.front());
    m_newConnections.pop_front();
    return next;
}

std::shared_ptr<Vexa::Connection> InterfaceScannerBLE::doUpdate(std::shared_ptr<Vexa::Connection> connection)
{
    if (!connection)
        return connection;
    std::lock_guard lock(m_mutex);
    // Keyed by uuid, so a device updated twice keeps only the connection from its second update;
    // an unknown uuid gives back the caller's connection.
    const auto newest = m_newestConnections.find(std::string(connection->uuid()));
    return newest != m_newestConnections.end() ? newest->second : connection;
}

bool InterfaceScannerBLE::doStop()
{
    m_scan->stop();
    return true;
}

bool InterfaceScannerBLE::queueIfNew(const Vexa::ConnectionPtr& connection)
{
    std::string name(connection->uuid());
    if (std::find(m_knownNames.begin(), m_knownNames.end(), name) != m_knownNames.end())
        return false;
    m_newConnections.push_back(connection);
    m_knownNames.push_back(std::move(name));
    return true;
}

void InterfaceScannerBLE::onConnectionAdded(Vexa::ConnectionPtr connection)
{
    std::lock_guard lock(m_mutex);
    queueIfNew(connection);
}

void InterfaceScannerBLE::onConnectionUpdated(Vexa::ConnectionPtr connection)
{
    std::lock_guard lock(m_mutex);
    // An update for a device not yet queued is queued like a new device and is not stored as
    // newest. Only updates of a device queued before replace the stored newest connection.
    if (!queueIfNew(connection))
        m_newestConnections[std::string(connection->uuid())] = std::move(connection);
}

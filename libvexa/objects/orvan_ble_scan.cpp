/*
 * Turns Bluetooth LE discovery results into ConnectionBLE objects and keeps discovery cycling. The
 * constructor wires the agent's discovered, updated and error signals to private slots. start
 * launches LE discovery and arms one coarse restart timer; stop kills that timer and then stops
 * the agent. Both discovery slots go through connectionFromDevice, which decodes the
 * advertisement's maker records and builds a new connection on every call. On each restart tick an
 * active discovery is stopped and started again once its cancellation is signalled.
 */
#include "orvan_ble_scan.h"

#include "objects/ble_advertisement.h"
#include "objects/device_type.h"
#include "objects/interface_scanner.h"

#include <QDebug>
#include <QTimerEvent>

namespace {

// Prefers the records filed under the maker's company id and falls back to the unassigned id only
// when there are none, so a device advertising both is decoded from the maker's records alone.
QList<QByteArray> recordsOf(const QBluetoothDeviceInfo& device)
{
    const QMultiHash<quint16, QByteArray> data = device.manufacturerData();
    if (data.contains(BleAdvertisement::MakerCompanyId))
        return data.values(BleAdvertisement::MakerCompanyId);
    return data.values(BleAdvertisement::UnassignedCompanyId);
}

bool has(uint16_t flags, uint16_t flag)
{
    return (flags & flag) != 0;
}

} // namespace

OrvanBLEScan::OrvanBLEScan(std::shared_ptr<Vexa::BleStack> stack, std::chrono::milliseconds restartInterval)
    : m_stack(std::move(stack))
    , m_restartInterval(restartInterval)
    , m_agent(m_stack->createDiscovery(this))
{
    connect(m_agent, &Vexa::BleDiscovery::deviceDiscovered, this, &OrvanBLEScan::addDevice);
    connect(m_agent, &Vexa::BleDiscovery::deviceUpdated, this, &OrvanBLEScan::deviceUpdated);
    connect(m_agent, &Vexa::BleDiscovery::errorOccurred, this, &OrvanBLEScan::scanError);
    m_agent->setLowEnergyDiscoveryTimeout(0);
}

OrvanBLEScan::~OrvanBLEScan() = default;

void OrvanBLEScan::start()
{
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // The guard stops a second start from arming another timer; starting again while running only
    // restarts the agent.
    if (m_restartTimer < 0)
        m_restartTimer = startTimer(m_restartInterval, Qt::CoarseTimer);
}

void OrvanBLEScan::stop()
{
    // The timer is killed before the agent stops, so no tick can restart discovery after stop.
    if (m_restartTimer >= 0) {
        killTimer(m_restartTimer);
        m_restartTimer = -1;
    }
    m_agent->stop();
}

bool OrvanBLEScan::isScanning() const
{
    return m_agent->isActive() || m_restartTimer >= 0;
}

std::shared_ptr<Vexa::ConnectionBLE> OrvanBLEScan::connectionFromDevice(const QBluetoothDeviceInfo& device) const
{
    // Devices without the LE core configuration are rejected before any decoding.
    if (!device.coreConfigurations().testFlag(QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return nullptr;
    const std::optional<BleAdvertisement::Record> record = BleAdvertisement::decode(recordsOf(device));
    if (!record)
        return nullptr;

    const uint64_t id = record->deviceId();
    // The validity of this type decides whether flame monitor state is attached; other decoded ids
    // still yield a connection carrying only the generic fields.
    const FlameMonitor::DeviceType flameMonitor(id);
    Vexa::Connection::Information info;
    info.transport = Vexa::Connection::Information::Ble{BleAdvertisement::signalQuality(device.rssi())};
    info.deviceType = InterfaceScanner::deviceIdToDeviceType(id);
    info.protocolRevisionCommon = record->protocolRevisionCommon;
    info.protocolRevisionSpecific = record->protocolRevisionSpecific;
    info.displayName = device.name().toStdString();
    info.deviceSN = record->serialNumber;
    info.hasCriticalError = has(record->flags, BleAdvertisement::CriticalErrorFlag);
    info.hasError = has(record->flags, BleAdvertisement::ErrorFlag);
    info.hasWarning = has(record->flags, BleAdvertisement::WarningFlag);
    info.hasInformation = has(record->flags, BleAdvertisement::InformationFlag);
    if (flameMonitor.isValid()) {
        info.deviceName = flameMonitor.deviceName();
        Vexa::Connection::Information::FlameMonitorState state;
        state.flameOn = has(record->flags, BleAdvertisement::FlameOnFlag);
        state.securityCertified = flameMonitor.isSecurityCertified();
        state.setupFlag = true; // not advertised
        info.flameMonitor = state;
    }

    // A new object is made on every call, so an added report and a later updated report of the
    // same device carry distinct connections.
    auto connection = std::make_shared<Vexa::ConnectionBLE>(device, m_stack);
    connection->setInfo(std::move(info));
    return connection;
}

void OrvanBLEScan::addDevice(const QBluetoothDeviceInfo& device)
{
    if (auto connection = connectionFromDevice(device))
        emit connectionAdded(std::move(connection));
}

void OrvanBLEScan::deviceUpdated(const QBluetoothDeviceInfo& device, QBluetoothDeviceInfo::Fields)
{
    if (auto connection = connectionFromDevice(device))
        emit connectionUpdated(std::move(connection));
}

void OrvanBLEScan::scanError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    qDebug() << "OrvanBLEScan::scanError(): An error happened:" << error;
}

void OrvanBLEScan::timerEvent(QTimerEvent* event)
{
    // Timer ids other than the restart timer go to the base class.
    if (event->timerId() != m_restartTimer) {
        QObject::timerEvent(event);
        return;
    }
    // A discovery that an error stopped stays stopped until the next start.
    if (!m_agent->isActive())
        return;
    // The restart waits for the agent's canceled signal rather than following stop directly; the
    // single-shot connection removes itself after firing, so repeated ticks do not pile up
    // handlers.
    connect(m_agent, &Vexa::BleDiscovery::canceled, this, [this] { m_agent->start(); }, Qt::SingleShotConnection);
    m_agent->stop();
}

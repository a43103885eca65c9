/*
 * Holds the shared link objects of one scan in a vector kept in display order and exposes their
 * information to views by role. addConnection looks for an existing row by uuid and replaces that
 * link in place; otherwise it walks the vector with sortsBefore and inserts before the first
 * listed link the new one sorts ahead of. updateConnection only replaces. The order uses
 * m_connectionType at insertion time, so changing the type does not reorder rows already listed.
 * data reads the link's info on each request.
 */
#include "shell/models/connection_list_model.h"

#include <QDebug>

#include <string_view>

namespace {

using Information = Vexa::Connection::Information;

// Values count up from Qt::UserRole; roleNames maps each one to the name views bind.
enum Role {
    ConnectionTypeRole = Qt::UserRole,
    DeviceTypeRole,
    SignalQualityRole,
    ModbusRtuComPortRole,
    SlaveAddressRole,
    IpAddressRole,
    RtuOverTcpRole,
    DisplayNameRole,
    DeviceNameRole,
    DeviceSnRole,
    FlameOnRole,
    HasCriticalErrorRole,
    HasErrorRole,
    HasWarningRole,
    HasInformationRole,
};

// Link texts are held as UTF-8 in std::string.
QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Byte order of the UTF-8 texts (std::string compares its characters as unsigned), a proper
// prefix first: "COM10" sorts before "COM3".
bool nameOrder(const Information& a, const Information& b) { return a.displayName < b.displayName; }

// Null unless the link's transport variant holds that alternative.
template <typename Transport>
const Transport* transportOf(const Information& info)
{
    return std::get_if<Transport>(&info.transport);
}

} // namespace

ConnectionListModel::ConnectionListModel(QObject* parent)
    : BaseListModel(parent)
{
}

ConnectionListModel::~ConnectionListModel() = default;

void ConnectionListModel::setConnectionType(int type)
{
    // An equal type emits no change signal.
    if (type == m_connectionType)
        return;
    m_connectionType = type;
    emit connectionTypeChanged();
}

Vexa::ConnectionPtr ConnectionListModel::connectionAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_connections.size())
        return {};
    return m_connections[static_cast<size_t>(row)];
}

void ConnectionListModel::clear()
{
    // An empty list returns early, since beginRemoveRows would otherwise get a last row of -1.
    if (m_connections.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_connections.size()) - 1);
    m_connections.clear();
    endRemoveRows();
}

void ConnectionListModel::addConnection(Vexa::ConnectionPtr connection)
{
    if (!connection) {
        qDebug() << "ConnectionListModel::addConnection(): empty link ignored";
        return;
    }
    // A known uuid keeps its row even if its new information would now sort elsewhere.
    if (const int row = rowOf(*connection); row >= 0) {
        replace(row, std::move(connection));
        return;
    }
    // at stops at the first listed link the new one sorts before, so equal keys go after the
    // existing ones. For example, Bluetooth qualities 80 and 50 plus a new 50 put the new link at
    // row 2.
    size_t at = 0;
    while (at < m_connections.size() && !sortsBefore(*connection, *m_connections[at]))
        ++at;
    beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at));
    m_connections.insert(m_connections.begin() + static_cast<std::ptrdiff_t>(at), std::move(connection));
    endInsertRows();
}

void ConnectionListModel::updateConnection(Vexa::ConnectionPtr connection)
{
    if (!connection) {
        qDebug() << "ConnectionListModel::updateConnection(): empty link ignored";
        return;
    }
    if (const int row = rowOf(*connection); row >= 0)
        replace(row, std::move(connection));
}

int ConnectionListModel::rowOf(const Vexa::Connection& connection) const
{
    // Linear search by uuid; stored pointers are non-empty because both add and update reject
    // empty links.
    for (size_t i = 0; i < m_connections.size(); ++i)
        if (m_connections[i]->uuid() == connection.uuid())
            return static_cast<int>(i);
    return -1;
}

void ConnectionListModel::replace(int row, Vexa::ConnectionPtr connection)
{
    m_connections[static_cast<size_t>(row)] = std::move(connection);
    // An empty role list tells views that every role of the row may have changed.
    emit dataChanged(index(row), index(row), {});
}

bool ConnectionListModel::sortsBefore(const Vexa::Connection& first, const Vexa::Connection& second) const
{
    const Information& a = first.info();
    const Information& b = second.info();
    // True when both variants hold the same alternative.
    const bool sameTransport = a.transport.index() == b.transport.index();
    switch (static_cast<Vexa::Connection::Type>(m_connectionType)) {
    case Vexa::Connection::Type::BLE: {
        const auto* ba = transportOf<Information::Ble>(a);
        // If a lacks this interface's transport, or b's differs, the display name decides.
        if (!ba || !sameTransport)
            return nameOrder(a, b);
        const auto* bb = transportOf<Information::Ble>(b);
        // A higher signal quality sorts first.
        if (ba->signalQuality != bb->signalQuality)
            return ba->signalQuality > bb->signalQuality;
        return nameOrder(a, b);
    }
    case Vexa::Connection::Type::ModbusRTU: {
        const auto* ra = transportOf<Information::ModbusRtu>(a);
        if (!ra || !sameTransport)
            return nameOrder(a, b);
        const auto* rb = transportOf<Information::ModbusRtu>(b);
        // COM ports compare as text, then the slave address; two links with equal port and address
        // sort before neither.
        if (ra->comPort != rb->comPort)
            return ra->comPort < rb->comPort;
        return ra->slaveAddress < rb->slaveAddress;
    }
    case Vexa::Connection::Type::ModbusTCP: {
        const auto* ta = transportOf<Information::ModbusTcp>(a);
        if (!ta || !sameTransport)
            return nameOrder(a, b);
        return ta->ipAddress < transportOf<Information::ModbusTcp>(b)->ipAddress;
    }
    // Also covers -1 (no interface) and any other type value.
    default:
        return nameOrder(a, b);
    }
}

int ConnectionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_connections.size());
}

QVariant ConnectionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0
        || static_cast<size_t>(index.row()) >= m_connections.size())
        return {};
    const Information& info = m_connections[static_cast<size_t>(index.row())]->info();
    const auto* ble = transportOf<Information::Ble>(info);
    const auto* rtu = transportOf<Information::ModbusRtu>(info);
    const auto* tcp = transportOf<Information::ModbusTcp>(info);
    switch (role) {
    case ConnectionTypeRole:
        // The variant's alternative index, not a Vexa::Connection::Type value.
        return static_cast<qulonglong>(info.transport.index());
    case DeviceTypeRole:
        // 1 for a flame monitor, 0 for any other device type.
        return static_cast<qulonglong>(info.deviceType == Vexa::Connection::DeviceType::FlameMonitor ? 1 : 0);
    case SignalQualityRole:
        return ble ? static_cast<int>(ble->signalQuality) : 0;
    case ModbusRtuComPortRole:
        return rtu ? text(rtu->comPort) : QString();
    case SlaveAddressRole:
        return rtu ? static_cast<int>(rtu->slaveAddress) : 0;
    case IpAddressRole:
        return tcp ? text(tcp->ipAddress) : QString();
    case RtuOverTcpRole:
        // True whenever the transport is Modbus TCP.
        return tcp != nullptr;
    case DisplayNameRole:
        return text(info.displayName);
    case DeviceNameRole:
        return text(info.deviceName);
    case DeviceSnRole:
        return text(info.deviceSN);
    case FlameOnRole:
        // False when the link carries no flame-monitor information.
        return info.flameMonitor ? info.flameMonitor->flameOn : false;
    case HasCriticalErrorRole:
        return info.hasCriticalError;
    case HasErrorRole:
        return info.hasError;
    case HasWarningRole:
        return info.hasWarning;
    case HasInformationRole:
        return info.hasInformation;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectionListModel::roleNames() const
{
    return {
        {ConnectionTypeRole, "connectionType"},
        {DeviceTypeRole, "deviceType"},
        {SignalQualityRole, "signalQuality"},
        {ModbusRtuComPortRole, "modbusRTUComport"},
        {SlaveAddressRole, "slaveAddress"},
        {IpAddressRole, "ipAdress"},
        {RtuOverTcpRole, "rtuOverTCP"},
        {DisplayNameRole, "displayName"},
        {DeviceNameRole, "deviceName"},
        {DeviceSnRole, "deviceSN"},
        {FlameOnRole, "flameOn"},
        {HasCriticalErrorRole, "hasCriticalError"},
        {HasErrorRole, "hasError"},
        {HasInformationRole, "hasInformation"},
        {HasWarningRole, "hasWarning"},
    };
}

/*
 * Shows device-history rows to QML as a flat list model. A row is either one device record, or one
 * recording, auto-learn set or parameter set, and it answers the roles that roleNames publishes.
 * addEntry replaces the row that has the same uuid and appends otherwise, while the three set
 * adders always append. Only displayName can be changed through setData, and clear empties the
 * model with a reset.
 */
#include "data/device_history_list_model.h"

namespace {

// The three flags only tell whether a device's id lists are non-empty; the ids themselves are not
// kept in the row.
DeviceHistoryListModel::Entry deviceRow(const DeviceFile& device)
{
    return DeviceHistoryListModel::Entry{
        QString::fromStdString(device.id),
        QString::fromStdString(device.displayName),
        QString::fromStdString(device.deviceName),
        QString::fromStdString(device.deviceType),
        QString::fromStdString(device.serialNumber),
        QDateTime::fromMSecsSinceEpoch(device.dateOfUsage.time_since_epoch().count()),
        device.safetyTag,
        !device.recordings.empty(),
        !device.autoLearnDataSets.empty(),
        !device.parameters.empty(),
    };
}

// A set row fills only uuid, date and displayName, which carries the comment; its other members
// keep Entry's defaults.
DeviceHistoryListModel::Entry setRow(QString uuid, QString comment, QDateTime date)
{
    DeviceHistoryListModel::Entry entry;
    entry.uuid = std::move(uuid);
    entry.displayName = std::move(comment);
    entry.dateOfUsage = std::move(date);
    return entry;
}

} // namespace

DeviceHistoryListModel::DeviceHistoryListModel(QObject* parent)
    : BaseListModel(parent)
{
}

DeviceHistoryListModel::~DeviceHistoryListModel() = default;

int DeviceHistoryListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: an index with a parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant DeviceHistoryListModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes and indexes with a parent, so a stale row index from QML gives an
    // empty variant instead of reading past m_entries.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case DisplayName:
        return entry.displayName;
    case DeviceName:
        return entry.deviceName;
    case DeviceType:
        return entry.deviceType;
    case SerialNumber:
        return entry.serialNumber;
    case DateOfUsage:
        return entry.dateOfUsage;
    case SafetyTag:
        // Unsigned: the interface shows the tag as a decimal number, and a tag with its top
        // bit set would show as a negative one.
        return QVariant::fromValue(entry.safetyTag);
    case UUID:
        return entry.uuid;
    case HasRecording:
        return entry.hasRecording;
    case HasAutoLearn:
        return entry.hasAutoLearn;
    case HasParameter:
        return entry.hasParameter;
    default:
        return {};
    }
}

bool DeviceHistoryListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != DisplayName || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Changes only the model's row; nothing here writes the device file.
    m_entries[static_cast<size_t>(index.row())].displayName = value.toString();
    // Naming the role lets views refresh only the displayName bindings.
    emit dataChanged(index, index, {DisplayName});
    return true;
}

QHash<int, QByteArray> DeviceHistoryListModel::roleNames() const
{
    // The HasAutoLearn role is published as "hasAutoLearnData", so QML must use that name.
    return {
        {DisplayName, "displayName"},   {DeviceName, "deviceName"},     {DeviceType, "deviceType"},
        {SerialNumber, "serialNumber"}, {DateOfUsage, "dateOfUsage"},   {SafetyTag, "safetyTag"},
        {UUID, "uuid"},                 {HasRecording, "hasRecording"}, {HasAutoLearn, "hasAutoLearnData"},
        {HasParameter, "hasParameter"},
    };
}

void DeviceHistoryListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void DeviceHistoryListModel::addEntry(DeviceFilePtr device)
{
    if (!device)
        return;
    Entry entry = deviceRow(*device);
    // Linear search by uuid; a device added again updates its row instead of adding another.
    for (size_t row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].uuid == entry.uuid) {
            m_entries[row] = std::move(entry);
            const QModelIndex changed = index(static_cast<int>(row), 0);
            // An empty role list tells views that every role of the row changed.
            emit dataChanged(changed, changed, {});
            return;
        }
    }
    append(std::move(entry));
}

void DeviceHistoryListModel::addRecording(QString uuid, QString comment, QDateTime date)
{
    Entry entry = setRow(std::move(uuid), std::move(comment), std::move(date));
    entry.hasRecording = true;
    append(std::move(entry));
}

void DeviceHistoryListModel::addAutoLearnSet(QString uuid, QString comment, QDateTime date)
{
    Entry entry = setRow(std::move(uuid), std::move(comment), std::move(date));
    entry.hasAutoLearn = true;
    append(std::move(entry));
}

void DeviceHistoryListModel::addParameterSet(QString uuid, QString comment, QDateTime date)
{
    Entry entry = setRow(std::move(uuid), std::move(comment), std::move(date));
    entry.hasParameter = true;
    append(std::move(entry));
}

void DeviceHistoryListModel::append(Entry entry)
{
    const int row = static_cast<int>(m_entries.size());
    // Inserting between beginInsertRows and endInsertRows lets attached views add exactly the one
    // new last row.
    beginInsertRows(QModelIndex(), row, row);
    m_entries.push_back(std::move(entry));
    endInsertRows();
}

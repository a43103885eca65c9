/*
 * A flat list model over the entries it was given. addRecording copies fields of a RecordingFile
 * into an Entry and appends it as a new row, clear drops every row in one reset, and data serves
 * each Entry field under its own role, which roleNames exposes by name. Only the comment role can
 * be written, through setData, which changes the row in memory and signals dataChanged for that
 * one role.
 */
#include "data/recording_list_model.h"

#include "data/recording_file.h"

RecordingListModel::RecordingListModel(QObject* parent)
    : BaseListModel(parent)
{
}

RecordingListModel::~RecordingListModel() = default;

int RecordingListModel::rowCount(const QModelIndex& parent) const
{
    // The list has no children: any valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant RecordingListModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects an index that is invalid, out of range or has a parent, so the row used
    // below always lies within m_entries.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case UserComment:
        return entry.userComment;
    case DateOfRecording:
        return entry.dateOfRecording;
    case HasFlameOn:
        return entry.hasFlameOn;
    case HasFlameOff:
        return entry.hasFlameOff;
    case HasStartup:
        return entry.hasStartup;
    case UUID:
        return entry.uuid;
    case DeviceName:
        return entry.deviceName;
    default:
        return {};
    }
}

bool RecordingListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Any other role, or an index that fails the same check as data(), is refused and nothing
    // changes.
    if (role != UserComment || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    m_entries[static_cast<size_t>(index.row())].userComment = value.toString();
    emit dataChanged(index, index, {UserComment});
    return true;
}

QHash<int, QByteArray> RecordingListModel::roleNames() const
{
    return {
        {UserComment, "userComment"}, {DateOfRecording, "dateOfRecording"},
        {HasFlameOn, "hasFlameOn"},   {HasFlameOff, "hasFlameOff"},
        {HasStartup, "hasStartup"},   {UUID, "uuid"},
        {DeviceName, "deviceName"},
    };
}

void RecordingListModel::addRecording(const RecordingFile& recording, const QString& deviceName)
{
    // The new row is appended at the end, so the insertion is announced for exactly the index the
    // entry will take.
    const int row = static_cast<int>(m_entries.size());
    beginInsertRows(QModelIndex(), row, row);
    // The date's count is read as milliseconds since the epoch. The three range flags record only
    // whether each range is present, not its times.
    m_entries.push_back(Entry{
        QString::fromStdString(recording.id),
        deviceName,
        QString::fromStdString(recording.userComment),
        QDateTime::fromMSecsSinceEpoch(recording.date.time_since_epoch().count()),
        recording.rangeFlameOn.has_value(),
        recording.rangeFlameOff.has_value(),
        recording.rangeStartup.has_value(),
    });
    endInsertRows();
}

void RecordingListModel::clear()
{
    // A model reset, rather than row removals, tells views to drop every row at once.
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

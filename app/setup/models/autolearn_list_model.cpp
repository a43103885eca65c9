/*
 * Keeps auto-learn measurements as list rows, each tagged with a fresh braced UUID, and hands them
 * to views through the roles below. Records come in through addData, which drops records with no
 * valid set, or through addDummyEntry, whose placeholder rows report both sets present and always
 * count as active. timeDescription turns each set's time into a clock time in UTC when the set was
 * stored with the device clock and the clock reference can convert it, and otherwise into
 * operating-time text. setActiveRange changes no stored data; it only makes views read
 * IsActiveRange again.
 */
#include "setup/models/autolearn_list_model.h"

#include "link/string_from.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

namespace {

// The time kind of a set whose time came from the device clock.
constexpr uint32_t kClockTimeKind = 2;

// Each row gets a new random id, so rows holding identical data stay distinct for findData and
// removeEntry.
QString newRowId() { return QUuid::createUuid().toString(QUuid::WithBraces); }

} // namespace

AutoLearnListModel::AutoLearnListModel(QObject* parent)
    : BaseListModel(parent)
{
}

AutoLearnListModel::~AutoLearnListModel() = default;

void AutoLearnListModel::append(const AutoLearn::Data& data, bool isDummy)
{
    // The new row goes at the end, so its index is the current size, and the begin/end pair around
    // the push lets attached views follow the insertion.
    const int row = static_cast<int>(m_entries.size());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.push_back(Entry{newRowId(), isDummy, data});
    endInsertRows();
}

void AutoLearnListModel::addData(const AutoLearn::Data& data)
{
    // One valid set, flame or background, is enough to keep the record.
    if (!data.flame.valid && !data.backlight.valid)
        return;
    append(data, false);
}

void AutoLearnListModel::addDummyEntry(const QString& text)
{
    // A default record with only the flame comment set; because the row is flagged dummy,
    // HasFlameData, HasBacklightData and IsActiveRange all report true for it.
    AutoLearn::Data data;
    data.setComment(text.toStdString(), AutoLearn::Flame);
    append(data, true);
}

void AutoLearnListModel::clear()
{
    // Every row goes at once, so a model reset is signalled instead of a row removal.
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

AutoLearn::Data AutoLearnListModel::mergedData() const
{
    AutoLearn::Data merged;
    // An empty list yields a default-constructed record.
    if (m_entries.empty())
        return merged;
    merged = m_entries.front().data;
    for (size_t i = 1; i < m_entries.size(); ++i)
        (void)merged.merge(m_entries[i].data); // a set of another range is skipped
    return merged;
}

std::optional<AutoLearn::Data> AutoLearnListModel::findData(const QString& uuid) const
{
    for (const Entry& entry : m_entries)
        if (entry.uuid == uuid)
            return entry.data;
    return std::nullopt;
}

void AutoLearnListModel::removeEntry(const QString& uuid)
{
    // Only the first row with a matching id is removed; an unknown id leaves the model and its
    // views untouched.
    for (size_t r = 0; r < m_entries.size(); ++r) {
        if (m_entries[r].uuid != uuid)
            continue;
        beginRemoveRows(QModelIndex(), static_cast<int>(r), static_cast<int>(r));
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(r));
        endRemoveRows();
        return;
    }
}

void AutoLearnListModel::setActiveRange(FlameMonitor::Range range)
{
    // An unchanged range sends nothing; a new one changes no rows but can change every
    // IsActiveRange result, so all rows are announced with an empty role list, meaning all roles.
    if (range == m_activeRange)
        return;
    m_activeRange = range;
    if (!m_entries.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {});
}

QVariantMap AutoLearnListModel::timeDescription(const AutoLearn::DataSet& set) const
{
    // All four keys are always present and start empty, with "numeric" holding the raw stored
    // value.
    QVariantMap map{{QStringLiteral("numeric"), static_cast<uint>(set.date)},
                    {QStringLiteral("utc"), QString()},
                    {QStringLiteral("opTime"), QString()},
                    {QStringLiteral("absolute"), QString()}};
    const auto operatingTime = [&] {
        const QString text = QString::fromStdString(String::From::OperatingTime(set.date));
        map[QStringLiteral("opTime")] = text;
        map[QStringLiteral("absolute")] = text;
    };
    // A set not stored with the device clock gets only operating-time text, and "utc" stays empty.
    if (set.storageKind != kClockTimeKind) {
        operatingTime();
        return map;
    }
    // When the reference converts the value, only "utc" is filled, for example 0 seconds gives
    // "1970-01-01 00:00", and "opTime" stays empty; when it cannot convert, the set falls back to
    // operating-time text.
    if (const auto utc = m_timeReference.toUtc(set.date)) {
        map[QStringLiteral("utc")] =
            QDateTime::fromSecsSinceEpoch(*utc, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        return map;
    }
    operatingTime();
    return map;
}

bool AutoLearnListModel::isActive(const Entry& entry) const
{
    if (entry.isDummy)
        return true;
    // A set counts only if it is valid; for example, a valid flame set in range A with an invalid
    // background set in range B makes the row active only while A is active.
    const auto active = static_cast<uint16_t>(m_activeRange);
    return (entry.data.flame.valid && entry.data.flame.range == active)
        || (entry.data.backlight.valid && entry.data.backlight.range == active);
}

int AutoLearnListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant AutoLearnListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Entry& e = m_entries[static_cast<size_t>(index.row())];
    const AutoLearn::DataSet& flame = e.data.flame;
    const AutoLearn::DataSet& backlight = e.data.backlight;
    switch (role) {
    case Qt::DisplayRole:
        // Shows both comments joined without a separator.
        return QString::fromStdString(flame.comment + backlight.comment);
    case UUID:
        return e.uuid;
    case CommentFlame:
        return QString::fromStdString(flame.comment);
    case CommentBacklight:
        return QString::fromStdString(backlight.comment);
    case DateFlame:
        return timeDescription(flame);
    case DateBacklight:
        return timeDescription(backlight);
    case HasFlameData:
        return e.isDummy || flame.valid;
    case HasBacklightData:
        return e.isDummy || backlight.valid;
    case IsDummyEntry:
        return e.isDummy;
    case RangeFlame:
        return static_cast<int>(flame.range);
    case RangeBacklight:
        return static_cast<int>(backlight.range);
    case IsActiveRange:
        return isActive(e);
    default:
        return {};
    }
}

QHash<int, QByteArray> AutoLearnListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {UUID, "uuid"},
        {CommentFlame, "commentFlame"},
        {CommentBacklight, "commentBacklight"},
        {DateFlame, "dateFlame"},
        {DateBacklight, "dateBacklight"},
        {HasFlameData, "hasFlameData"},
        {HasBacklightData, "hasBacklightData"},
        {IsDummyEntry, "isDummy"},
        {RangeFlame, "rangeFlame"},
        {RangeBacklight, "rangeBacklight"},
        {IsActiveRange, "isActiveRange"},
    };
    return names;
}

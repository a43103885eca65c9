/*
 * Keeps the audit-log rows and turns each entry's operating-time stamp into display text.
 * addEvent, clear and setCurrentTime only post closures onto m_changes, and those closures change
 * m_rows and m_currentTime in the model's thread, inside the matching insert or reset
 * notifications. m_lock guards m_rows against concurrent reads by rowCount and data. data derives
 * the type flags and the formatted time anew on each request, so FormatedTime uses whatever
 * current time is set when a view asks.
 */
#include "shell/models/audit_log_list_model.h"

#include "shell/values/time.h"

#include "link/string_from.h"

AuditLogListModel::AuditLogListModel(QObject* parent)
    : BaseListModel(parent)
{
}

AuditLogListModel::~AuditLogListModel() = default;

void AuditLogListModel::addEvent(int32_t category, uint32_t type, uint32_t state, QString name, uint32_t timeStamp,
                                 uint32_t utcTime, QString text)
{
    // The row is built in the caller's thread and moved into the closure, which later runs in the
    // model's thread.
    Row row{category, type, state, std::move(name), timeStamp, utcTime, std::move(text)};
    m_changes.post([this, row = std::move(row)]() mutable {
        // rowCount takes the read lock itself, so it is read before the write lock is taken. The
        // new row goes past the last one: with 3 rows, at is 3.
        const int at = rowCount();
        beginInsertRows(QModelIndex(), at, at);
        {
            // The lock covers only the vector change, so views that call rowCount or data from the
            // insert notifications do not block on it.
            QWriteLocker lock(&m_lock);
            m_rows.push_back(std::move(row));
        }
        endInsertRows();
    });
}

void AuditLogListModel::clear()
{
    m_changes.post([this] {
        beginResetModel();
        {
            QWriteLocker lock(&m_lock);
            m_rows.clear();
        }
        endResetModel();
    });
}

void AuditLogListModel::setCurrentTime(std::optional<uint32_t> seconds)
{
    // Set in the model's thread, so data reads it there without m_lock.
    m_changes.post([this, seconds] { m_currentTime = seconds; });
}

QString AuditLogListModel::timeText(std::optional<uint32_t> now, uint32_t time)
{
    if (now)
        return ageText(*now, time);
    // Without the device's present operating time an age would be a guess ("In the future"
    // against an unknown 0): the entry's own operating time is what is known.
    return qtTrId("label_operating_time") + QLatin1Char(' ') + QString::fromStdString(String::From::OperatingTime(time));
}

QString AuditLogListModel::ageText(uint32_t now, uint32_t time)
{
    // Time::ageOf chooses a unit and a count; only the counted units show the number, e.g. count 3
    // in Unit::Hours gives "3 hours ago".
    const Time::Age age = Time::ageOf(now, time);
    const auto counted = [&age](const char* unit) { return QString::number(age.count) + QLatin1String(unit); };
    switch (age.unit) {
    case Time::Age::Unit::Future:
        return QStringLiteral("In the future");
    case Time::Age::Unit::Moments:
        return QStringLiteral("A few moments ago");
    case Time::Age::Unit::FewMinutes:
        return QStringLiteral("A few minutes ago");
    case Time::Age::Unit::Minutes:
        return counted(" minutes ago");
    case Time::Age::Unit::Hours:
        return counted(" hours ago");
    case Time::Age::Unit::Days:
        return counted(" days ago");
    case Time::Age::Unit::Weeks:
        return counted(" weeks ago");
    case Time::Age::Unit::Months:
        return counted(" months ago");
    case Time::Age::Unit::Years:
        return counted(" years ago");
    }
    // Reached only for a unit value outside the listed cases.
    return {};
}

int AuditLogListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    QReadLocker lock(&m_lock);
    return static_cast<int>(m_rows.size());
}

QVariant AuditLogListModel::data(const QModelIndex& index, int role) const
{
    QReadLocker lock(&m_lock);
    // The bounds check and the element access happen under the same read lock, so both see the
    // same vector.
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case EventName:
        return row.name;
    case TimeStamp:
        return static_cast<unsigned int>(row.timeStamp);
    case EventText:
        return row.text;
    case IsNonCritical:
        // A type outside 0 to 2 sets none of the three flags.
        return row.type == 0;
    case IsRelevant:
        return row.type == 1;
    case IsCritical:
        return row.type == 2;
    case EventCategory:
        return static_cast<int>(row.category);
    case UTCTime:
        return static_cast<unsigned int>(row.utcTime);
    case IsNew:
        return row.state == 1;
    case FormatedTime:
        // Uses the model-thread current time, or the entry's own operating time while none is
        // known.
        return timeText(m_currentTime, row.timeStamp);
    default:
        return {};
    }
}

QHash<int, QByteArray> AuditLogListModel::roleNames() const
{
    return {
        {EventName, "name"},         {TimeStamp, "timeStamp"}, {EventText, "text"},
        {IsNonCritical, "isNonCritical"}, {IsRelevant, "isRelevant"}, {IsCritical, "isCritical"},
        {EventCategory, "category"}, {UTCTime, "utcTime"},     {IsNew, "isNew"},
        {FormatedTime, "formatedTime"},
    };
}

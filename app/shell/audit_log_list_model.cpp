/*
 * Keeps an in-memory list of audit events for QML views, one row per event, with its age shown as
 * text relative to a stored current time. Every change (adding an event, clearing, setting the
 * time) is wrapped in a closure posted through m_changes, and the model's insert and reset
 * notifications are sent inside that closure. m_rows is written under m_lock's write lock and read
 * under its read lock by rowCount and data. Each role of data derives one value from the row, and
 * roleNames gives the names QML reads them by.
 */
#include "shell/audit_log_list_model.h"

AuditLogListModel::AuditLogListModel(QObject* parent)
    : BaseListModel(parent)
{
}

AuditLogListModel::~AuditLogListModel() = default;

void AuditLogListModel::addEvent(int32_t category, uint32_t type, uint32_t state, QString name, uint32_t timeStamp,
                                 uint32_t utcTime, QString text)
{
    // The row is built on the caller's side and moved into the closure, so nothing but the closure
    // touches it afterwards.
    Row row{category, type, state, std::move(name), timeStamp, utcTime, std::move(text)};
    m_changes.post([this, row = std::move(row)]() mutable {
        // rowCount takes m_lock for reading itself, so it runs before the write lock is taken;
        // with 3 rows the new one goes in at index 3.
        const int at = rowCount();
        // Views must hear of the insertion before the row exists and of its end after, so the
        // write lock sits between the two calls.
        beginInsertRows(QModelIndex(), at, at);
        {
            QWriteLocker lock(&m_lock);
            m_rows.push_back(std::move(row));
        }
        endInsertRows();
    });
}

void AuditLogListModel::clear()
{
    m_changes.post([this] {
        // A reset, not a removal of each row, tells views to drop everything at once.
        beginResetModel();
        {
            QWriteLocker lock(&m_lock);
            m_rows.clear();
        }
        endResetModel();
    });
}

void AuditLogListModel::setCurrentTime(uint32_t seconds)
{
    // The time goes through m_changes as well, so it is ordered with the row changes; no signal is
    // sent, so the age texts change only when a view reads them again.
    m_changes.post([this, seconds] { m_currentTime = seconds; });
}

QString AuditLogListModel::ageText(uint32_t now, uint32_t time)
{
    constexpr uint32_t kMinute = 60;
    constexpr uint32_t kHour = 3600;
    constexpr uint32_t kDay = 86400;
    constexpr uint32_t kWeek = 604800;
    constexpr uint32_t kMonth = 2592000; // 30 days
    constexpr uint32_t kYear = 31536000; // 365 days

    // Compared before subtracting: a later time would wrap into an age of decades.
    if (time > now)
        return QStringLiteral("In the future");
    // d is the age in seconds; for example 7200 is below a day, so it reads 7200 / 3600 = "2 hours
    // ago", and 20 days (1728000) gives 1728000 / 604800 = "2 weeks ago".
    const uint32_t d = now - time;
    if (d < kMinute)
        return QStringLiteral("A few moments ago");
    if (d < 5 * kMinute)
        return QStringLiteral("A few minutes ago");
    if (d < kHour)
        return QString::number(d / kMinute) + QStringLiteral(" minutes ago");
    if (d < kDay)
        return QString::number(d / kHour) + QStringLiteral(" hours ago");
    if (d < kWeek)
        return QString::number(d / kDay) + QStringLiteral(" days ago");
    // Below 30 days the months would read "0 months ago": count weeks there.
    if (d < kMonth)
        return QString::number(d / kWeek) + QStringLiteral(" weeks ago");
    if (d < kYear)
        return QString::number(d / kMonth) + QStringLiteral(" months ago");
    return QString::number(d / kYear) + QStringLiteral(" years ago");
}

int AuditLogListModel::rowCount(const QModelIndex& parent) const
{
    // A list model has no children, so any valid parent has none.
    if (parent.isValid())
        return 0;
    QReadLocker lock(&m_lock);
    return static_cast<int>(m_rows.size());
}

QVariant AuditLogListModel::data(const QModelIndex& index, int role) const
{
    QReadLocker lock(&m_lock);
    // An index outside the rows (for example after a clear) gives an invalid value instead of
    // reading past m_rows.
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
        // The three flags test the type for 0, 1 and 2; any other type sets none of them.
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
        // The age is measured against the time last set with setCurrentTime, not the clock.
        return ageText(m_currentTime, row.timeStamp);
    default:
        return {};
    }
}

QHash<int, QByteArray> AuditLogListModel::roleNames() const
{
    // These names are the property names QML reads and the keys of BaseListModel::get.
    return {
        {EventName, "name"},         {TimeStamp, "timeStamp"}, {EventText, "text"},
        {IsNonCritical, "isNonCritical"}, {IsRelevant, "isRelevant"}, {IsCritical, "isCritical"},
        {EventCategory, "category"}, {UTCTime, "utcTime"},     {IsNew, "isNew"},
        {FormatedTime, "formatedTime"},
    };
}

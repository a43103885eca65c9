#include "shell/models/message_log_list_model.h"

#include "shell/text/device_message_text.h"

#include "link/string_from.h"
#include "services/message_log.h"

#include <algorithm>

namespace {

// Information bits 1 to 4: power-on, external, watchdog and brown-out start of the device.
constexpr uint64_t kStartBits = 0x2 | 0x4 | 0x8 | 0x10;

bool isDeviceStart(const MessageLog::LogEntry& entry)
{
    return entry.level == MessageLog::Information && (entry.bit & kStartBits) != 0;
}

MessageLogListModel::EntryType typeOf(const MessageLog::LogEntry& entry)
{
    if (!entry.state)
        return MessageLogListModel::Event;
    return *entry.state ? MessageLogListModel::StateSet : MessageLogListModel::StateCleared;
}

} // namespace

MessageLogListModel::MessageLogListModel(QObject* parent)
    : BaseListModel(parent)
    , m_clock(&Time::now)
{
}

MessageLogListModel::~MessageLogListModel() = default;

void MessageLogListModel::setClock(Clock clock) { m_clock = std::move(clock); }

void MessageLogListModel::clear()
{
    m_changes.post([this] { applyClear(); });
}

void MessageLogListModel::setCurrentTime(uint32_t seconds)
{
    m_changes.post([this, seconds, takenAt = m_clock()] { applyCurrentTime(seconds, takenAt); });
}

void MessageLogListModel::addEntry(uint16_t code, uint32_t time)
{
    m_changes.post([this, code, time] { applyEntry(code, time); });
}

uint32_t MessageLogListModel::rebootCount() const
{
    QReadLocker lock(&m_lock);
    return m_rebootCount;
}

void MessageLogListModel::applyClear()
{
    beginResetModel();
    {
        QWriteLocker lock(&m_lock);
        m_entries.clear();
        m_startupSeen = false;
        m_rebootCount = 0;
    }
    endResetModel();
}

void MessageLogListModel::applyCurrentTime(uint32_t seconds, Time::Point takenAt)
{
    if (seconds == m_currentTime)
        return;
    m_currentTime = seconds;
    m_currentTimeTakenAt = takenAt;
    emit currentTimeChanged();
    // The relative and wall-clock times of the current run follow the new reference.
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0), index(rows - 1), {TimeStampRelative, UtcTime});
}

void MessageLogListModel::applyEntry(uint16_t code, uint32_t time)
{
    // Every code gets a row; one the texts do not name shows its bit in hexadecimal.
    const MessageLog::LogEntry decoded = MessageLog::messageDecode(code);
    Entry row{typeOf(decoded), decoded.level, decoded.code, DeviceMessageText::name(decoded), time, true, 0};
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    {
        QWriteLocker lock(&m_lock);
        row.inCurrentRun = !m_startupSeen;
        row.rebootCount = m_rebootCount;
        m_entries.push_back(std::move(row));
        // The start message itself still belongs to the current run; the entries after it
        // are older and one start further away.
        if (isDeviceStart(decoded)) {
            m_startupSeen = true;
            ++m_rebootCount;
        }
    }
    endInsertRows();
}

QString MessageLogListModel::wallClockText(uint32_t time) const
{
    // An entry stamped after the current time was read (logged while the log was read) is
    // "now", not a wrap-around into the past.
    const uint32_t age = m_currentTime >= time ? m_currentTime - time : 0;
    const int64_t milliseconds = m_currentTimeTakenAt.time_since_epoch().count() - int64_t{age} * 1000;
    const int64_t seconds = Time::toSeconds(Time::fromMSecsSinceEpoch(milliseconds));
    return Time::toString(Time::SecondsPoint{std::chrono::seconds{seconds}});
}

int MessageLogListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    QReadLocker lock(&m_lock);
    return static_cast<int>(m_entries.size());
}

QVariant MessageLogListModel::data(const QModelIndex& index, int role) const
{
    QReadLocker lock(&m_lock);
    if (!index.isValid() || index.parent().isValid() || index.row() < 0
        || static_cast<size_t>(index.row()) >= m_entries.size())
        return {};
    const Entry& row = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case TypeOfEntry:
        return static_cast<int>(row.type);
    case LevelOfEntry:
        return row.level;
    case MessageNumber:
        return static_cast<int>(row.code);
    case MessageName:
        return row.name;
    case TimeStamp:
        return QString::fromStdString(String::From::OperatingTime(row.time));
    case TimeStampRaw:
        return static_cast<unsigned int>(row.time);
    case TimeStampRelative:
        // A time after the current one counts as now, as for the wall-clock time.
        return row.inCurrentRun ? Time::relativeText(m_currentTime, std::min(row.time, m_currentTime)) : QString();
    case UtcTime:
        return row.inCurrentRun ? wallClockText(row.time) : QString();
    case Explanation:
        return DeviceMessageText::explanation(MessageLog::messageDecode(row.code));
    case CourseOfAction:
        return DeviceMessageText::courseOfAction(MessageLog::messageDecode(row.code));
    case RebootCounter:
        return static_cast<int>(row.rebootCount);
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageLogListModel::roleNames() const
{
    return {
        {TypeOfEntry, "type"},
        {LevelOfEntry, "level"},
        {MessageNumber, "number"},
        {MessageName, "message"},
        {TimeStamp, "timeStamp"},
        {TimeStampRaw, "timeStampRaw"},
        {TimeStampRelative, "timeStampRelative"},
        {UtcTime, "utcTime"},
        {Explanation, "explanation"},
        {CourseOfAction, "courseOfAction"},
        {RebootCounter, "rebootCount"},
    };
}

/*
 * Holds per-code message counts for a view. addMessage and clear post closures onto m_changes, and
 * applyAdd and applyClear run in the model's thread inside the insert or reset notifications. Rows
 * are appended in call order without merging, so the same code added twice gives two rows. The
 * name is stored with each row, while explanation and course of action are decoded again on every
 * data call.
 */
#include "shell/models/message_count_list_model.h"

#include "shell/text/device_message_text.h"

#include "services/message_log.h"

MessageCountListModel::MessageCountListModel(QObject* parent)
    : BaseListModel(parent)
{
}

MessageCountListModel::~MessageCountListModel() = default;

void MessageCountListModel::addMessage(uint16_t code, uint32_t count)
{
    m_changes.post([this, code, count] { applyAdd(code, count); });
}

void MessageCountListModel::clear()
{
    m_changes.post([this] { applyClear(); });
}

void MessageCountListModel::applyAdd(uint16_t code, uint32_t count)
{
    const MessageLog::LogEntry entry = MessageLog::messageDecode(code);
    // An unknown code adds no row and no notification.
    if (!entry.known)
        return;
    Entry row{entry.level, entry.code, DeviceMessageText::name(entry), count};
    // rowCount takes the read lock itself, so it runs before the write lock.
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    {
        QWriteLocker lock(&m_lock);
        m_entries.push_back(std::move(row));
    }
    endInsertRows();
}

void MessageCountListModel::applyClear()
{
    beginResetModel();
    {
        QWriteLocker lock(&m_lock);
        m_entries.clear();
    }
    endResetModel();
}

int MessageCountListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    QReadLocker lock(&m_lock);
    return static_cast<int>(m_entries.size());
}

QVariant MessageCountListModel::data(const QModelIndex& index, int role) const
{
    QReadLocker lock(&m_lock);
    if (!index.isValid() || index.parent().isValid() || index.row() < 0
        || static_cast<size_t>(index.row()) >= m_entries.size())
        return {};
    const Entry& row = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case LevelOfEntry:
        return row.level;
    case MessageNumber:
        return static_cast<int>(row.code);
    case MessageName:
        return row.name;
    case Count:
        return static_cast<unsigned int>(row.count);
    case Explanation:
        // Decoded again from the stored code; only known codes are ever stored.
        return DeviceMessageText::explanation(MessageLog::messageDecode(row.code));
    case CourseOfAction:
        return DeviceMessageText::courseOfAction(MessageLog::messageDecode(row.code));
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageCountListModel::roleNames() const
{
    return {
        {LevelOfEntry, "level"},     {MessageNumber, "number"},   {MessageName, "message"},
        {Count, "count"},            {Explanation, "explanation"}, {CourseOfAction, "courseOfAction"},
    };
}

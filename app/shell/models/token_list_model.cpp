/*
 * A Qt list model of device tokens, each row holding a name and a token slot. Every change of the
 * row vector takes place inside a closure posted to m_changes, and that closure sends the model
 * notifications around the change. The read-write lock guards m_rows, so readers such as names,
 * rowCount and data take it for reading. Writers hold it only around the vector change itself.
 * removeToken and renameToken find their row through rowOfSlot, which returns the first row with a
 * matching slot.
 */
#include "shell/models/token_list_model.h"

TokenListModel::TokenListModel(QObject* parent)
    : BaseListModel(parent)
{
}

TokenListModel::~TokenListModel() = default;

void TokenListModel::addToken(QString name, uint32_t tokenSlot)
{
    // The closure owns the moved name and is mutable so the name can be moved again into the row.
    // Rows are appended in the order the closures run, not sorted by slot.
    m_changes.post([this, name = std::move(name), tokenSlot]() mutable {
        const int at = rowCount();
        beginInsertRows(QModelIndex(), at, at);
        {
            // The write lock covers only the push. QReadWriteLock is not recursive by default, so
            // holding it while endInsertRows makes views call rowCount or data would deadlock on
            // the read lock.
            QWriteLocker lock(&m_lock);
            m_rows.push_back({std::move(name), tokenSlot});
        }
        endInsertRows();
    });
}

void TokenListModel::clear()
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

void TokenListModel::removeToken(int tokenSlot)
{
    m_changes.post([this, tokenSlot] {
        // The slot is looked up when the closure runs, so it sees additions that were queued
        // before it.
        const int row = rowOfSlot(tokenSlot);
        if (row < 0)
            return;
        beginRemoveRows(QModelIndex(), row, row);
        {
            QWriteLocker lock(&m_lock);
            m_rows.erase(m_rows.begin() + row);
        }
        endRemoveRows();
    });
}

void TokenListModel::renameToken(QString name, int tokenSlot)
{
    m_changes.post([this, name = std::move(name), tokenSlot]() mutable {
        const int row = rowOfSlot(tokenSlot);
        if (row < 0)
            return;
        {
            QWriteLocker lock(&m_lock);
            m_rows[static_cast<size_t>(row)].name = std::move(name);
        }
        // An empty role list tells views that every role of the row may have changed.
        emit dataChanged(index(row), index(row), {});
    });
}

QStringList TokenListModel::names(uint32_t tokens) const
{
    // Bit n names token slot n, not row n: rows skip empty slots.
    QReadLocker lock(&m_lock);
    QStringList result;
    // Slots of 32 and above are skipped because shifting a 32-bit value by 32 or more is
    // undefined. For example, a mask of 5 (binary 101) gives the names of the rows for slots 0 and
    // 2.
    for (const Row& row : m_rows)
        if (row.tokenSlot < 32 && (tokens & (uint32_t{1} << row.tokenSlot)) != 0)
            result.append(row.name);
    return result;
}

int TokenListModel::rowOfSlot(int tokenSlot) const
{
    QReadLocker lock(&m_lock);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (static_cast<int64_t>(m_rows[i].tokenSlot) == tokenSlot)
            return static_cast<int>(i);
    return -1;
}

int TokenListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    QReadLocker lock(&m_lock);
    return static_cast<int>(m_rows.size());
}

QVariant TokenListModel::data(const QModelIndex& index, int role) const
{
    // The lock is taken before the bounds check, so the check and the read see the same vector.
    QReadLocker lock(&m_lock);
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case DisplayName:
        return row.name;
    case TokenIndex:
        return static_cast<int>(row.tokenSlot);
    default:
        return {};
    }
}

bool TokenListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    {
        // The write lock spans both the check and the write, and it is released before dataChanged
        // so that connected views can read.
        QWriteLocker lock(&m_lock);
        if (!index.isValid() || index.parent().isValid() || index.row() < 0
            || static_cast<size_t>(index.row()) >= m_rows.size())
            return false;
        Row& row = m_rows[static_cast<size_t>(index.row())];
        switch (role) {
        case DisplayName:
            row.name = value.toString();
            break;
        case TokenIndex:
            row.tokenSlot = static_cast<uint32_t>(value.toInt());
            break;
        default:
            return false;
        }
    }
    emit dataChanged(index, index, {});
    return true;
}

Qt::ItemFlags TokenListModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = BaseListModel::flags(index);
    // Every valid row is editable, and the invalid root keeps the base flags.
    return index.isValid() ? base | Qt::ItemIsEditable : base;
}

QHash<int, QByteArray> TokenListModel::roleNames() const
{
    return {{DisplayName, "name"}, {TokenIndex, "tokenSlot"}};
}

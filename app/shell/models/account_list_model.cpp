/*
 * Keeps a list of account rows for a Qt view, each built from a system or user account. Adding,
 * clearing and removing are not applied at once: each is posted to m_changes as a closure, which
 * then wraps its edit in the model's insert or reset notifications. A read-write lock guards
 * m_rows. Readers take it shared, edits take it exclusively, and every notification is sent
 * outside the lock.
 */
#include "shell/models/account_list_model.h"

#include <algorithm>

AccountListModel::AccountListModel(QObject* parent)
    : BaseListModel(parent)
{
}

AccountListModel::~AccountListModel() = default;

void AccountListModel::addSystemAccount(const UserManagement::SystemAccount& account)
{
    // System rows carry isUserAccount false. The account's roles are stored as their int value.
    Row row{QString::fromStdString(account.name), account.slot, false, account.roles.toInt(), account.tokens,
            account.isEnabled(), account.requiresTwoFactor()};
    // The row is moved into the closure, so the queued append owns it. m_rows does not change
    // until the posted closure runs.
    m_changes.post([this, row = std::move(row)]() mutable { append(std::move(row)); });
}

void AccountListModel::addUserAccount(const UserManagement::UserAccount& account)
{
    Row row{QString::fromStdString(account.name), account.slot, true, account.roles.toInt(), account.tokens,
            account.isEnabled(), account.requiresTwoFactor()};
    m_changes.post([this, row = std::move(row)]() mutable { append(std::move(row)); });
}

void AccountListModel::clear()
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

void AccountListModel::removeAccount(int slot)
{
    m_changes.post([this, slot] {
        beginResetModel();
        {
            QWriteLocker lock(&m_lock);
            // Only user rows with this slot are removed, so a system row sharing the slot number
            // stays. Every matching row goes, and the view gets a full reset rather than
            // single-row removals.
            std::erase_if(m_rows, [slot](const Row& row) { return row.isUserAccount && row.slot == slot; });
        }
        endResetModel();
    });
}

void AccountListModel::append(Row row)
{
    // rowCount takes m_lock itself, so the count is read before the write lock below is taken.
    const int at = rowCount();
    // The new row is announced at the end: with 3 rows, at is 3 and row 3 is inserted.
    beginInsertRows(QModelIndex(), at, at);
    {
        QWriteLocker lock(&m_lock);
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

int AccountListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    QReadLocker lock(&m_lock);
    return static_cast<int>(m_rows.size());
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const
{
    QReadLocker lock(&m_lock);
    // The index is checked under the lock, so a row removed in the meantime gives an empty
    // QVariant instead of a read past the end.
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case DisplayName:
        return row.name;
    case AccountIndex:
        return row.slot;
    case IsUserAccount:
        return row.isUserAccount;
    case IsSystemAccount:
        // IsSystemAccount is not stored; it is always the negation of isUserAccount.
        return !row.isUserAccount;
    case UserRoles:
        return static_cast<unsigned int>(row.roles);
    case Token:
        return static_cast<unsigned int>(row.tokens);
    case IsEnabled:
        return row.isEnabled;
    case Requires2FA:
        return row.requires2FA;
    default:
        return {};
    }
}

bool AccountListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    {
        QWriteLocker lock(&m_lock);
        if (!index.isValid() || index.parent().isValid() || index.row() < 0
            || static_cast<size_t>(index.row()) >= m_rows.size())
            return false;
        Row& row = m_rows[static_cast<size_t>(index.row())];
        switch (role) {
        case DisplayName:
            row.name = value.toString();
            break;
        case AccountIndex:
            row.slot = value.toInt();
            break;
        case IsUserAccount:
            row.isUserAccount = value.toBool();
            break;
        case IsSystemAccount:
            // Setting IsSystemAccount to true stores isUserAccount as false.
            row.isUserAccount = !value.toBool();
            break;
        case UserRoles:
            row.roles = value.toUInt();
            break;
        case Token:
            row.tokens = value.toUInt();
            break;
        case IsEnabled:
            row.isEnabled = value.toBool();
            break;
        case Requires2FA:
            row.requires2FA = value.toBool();
            break;
        default:
            // An unknown role changes nothing and sends no dataChanged.
            return false;
        }
    }
    // Views read the model from inside the notification: the lock is released first.
    emit dataChanged(index, index, {});
    return true;
}

Qt::ItemFlags AccountListModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = BaseListModel::flags(index);
    // Every valid index is marked editable on top of the base flags.
    return index.isValid() ? base | Qt::ItemIsEditable : base;
}

QHash<int, QByteArray> AccountListModel::roleNames() const
{
    return {
        {DisplayName, "name"}, {AccountIndex, "accountSlot"}, {IsUserAccount, "isUserAccount"},
        {IsSystemAccount, "isSystemAccount"}, {UserRoles, "userRoles"}, {Token, "token"},
        {IsEnabled, "isEnabled"}, {Requires2FA, "requires2FA"},
    };
}

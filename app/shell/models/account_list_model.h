#pragma once

#include "shell/framework/base_list_model.h"
#include "shell/framework/model_change_queue.h"

#include "services/user_management.h"

#include <QReadWriteLock>
#include <QString>

#include <cstdint>
#include <vector>

// The device's user accounts and listed system accounts for the user-management screens.
//
// The user-management worker fills the model from the worker thread: the add functions and
// clear may be called from any thread and take effect in the model's own (GUI) thread, in
// the order they were called. removeAccount and setData belong to the GUI thread.
class AccountListModel : public BaseListModel {
    Q_OBJECT

public:
    enum DataRoles {
        DisplayName = Qt::UserRole,
        AccountIndex,
        IsUserAccount,
        IsSystemAccount,
        UserRoles,
        Token,
        IsEnabled,
        Requires2FA,
    };
    Q_ENUM(DataRoles)

    struct Row {
        QString name;
        int slot = 0;
        bool isUserAccount = false;
        uint32_t roles = 0;
        uint32_t tokens = 0;
        bool isEnabled = false;
        bool requires2FA = false;
    };

    explicit AccountListModel(QObject* parent = nullptr);
    ~AccountListModel() override;

    void addSystemAccount(const UserManagement::SystemAccount& account);
    void addUserAccount(const UserManagement::UserAccount& account);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Removes the user account of that slot inside a model reset (also when there is none);
    // a system account of the same number stays.
    void removeAccount(int slot);

private:
    void append(Row row);

    mutable QReadWriteLock m_lock;
    std::vector<Row> m_rows;
    ModelChangeQueue m_changes;
};

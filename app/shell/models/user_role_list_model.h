#pragma once

#include "shell/framework/base_list_model.h"

#include <QStringList>

// The device's user-role bits 1 to 1024, one row each (row r is bit 1 << r), with their
// translated names and descriptions and whether a chosen role mask holds them; also names the
// roles of a mask. The names follow a language switch. No lock: each instance belongs to the
// thread that uses it.
class UserRoleListModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(int accessMask READ accessMask CONSTANT)
    Q_PROPERTY(int accessMaskUser READ accessMaskUser CONSTANT)
    Q_PROPERTY(int accessMaskAnonymous READ accessMaskAnonymous CONSTANT)
    Q_PROPERTY(int accessMaskAnonymousBLE READ accessMaskAnonymousBLE CONSTANT)
    Q_PROPERTY(int interfaceMask READ interfaceMask CONSTANT)

public:
    enum DataRoles { Name = Qt::UserRole, Bit, IsInterface, Description, IsSet };
    Q_ENUM(DataRoles)

    // The role bits with a row; the update-specialist bit 2048 has none.
    static constexpr int kRowCount = 11;

    explicit UserRoleListModel(QObject* parent = nullptr);
    ~UserRoleListModel() override;

    // Role masks an editor may offer: every function role but manufacturer and developer;
    // the same without security user; for anonymous accounts without the security roles;
    // for anonymous Bluetooth only control system and operator; the interface roles.
    static int accessMask() { return 119; }
    static int accessMaskUser() { return 103; }
    static int accessMaskAnonymous() { return 71; }
    static int accessMaskAnonymousBLE() { return 3; }
    static int interfaceMask() { return 896; }

    // The mask whose bits answer "isSet"; every row is read anew.
    Q_INVOKABLE void setRoles(int roles);
    // The names of the mask's roles, lowest bit first.
    Q_INVOKABLE QStringList roleNames(int roles) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    int m_roles = 0;
};

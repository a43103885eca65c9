/*
 * Presents eleven fixed user-role rows, where row r stands for bit 1 << r and takes its texts from
 * kRoles. setRoles stores the mask that the IsSet role tests against and resets the model. Names
 * and descriptions go through qtTrId on every read, so they follow the current translation. The
 * roleNames(int) overload turns a mask into translated names, and the Qt roleNames override maps
 * roles to QML names.
 */
#include "shell/models/user_role_list_model.h"

#include <QCoreApplication>

namespace {

struct RoleTexts {
    const char* name;
    const char* description;
};

// Position decides the bit: the texts at row r belong to bit 1 << r, so inserting an entry shifts
// every later bit. The array size is kRowCount, so a surplus entry fails to compile.
constexpr RoleTexts kRoles[UserRoleListModel::kRowCount] = {
    {QT_TRID_NOOP("user_role_control_system"), QT_TRID_NOOP("user_role_description_control_system")},
    {QT_TRID_NOOP("user_role_operator"), QT_TRID_NOOP("user_role_description_operator")},
    {QT_TRID_NOOP("user_role_technician"), QT_TRID_NOOP("user_role_description_technician")},
    {QT_TRID_NOOP("user_role_manufacturer"), QT_TRID_NOOP("user_role_description_manufacturer")},
    {QT_TRID_NOOP("user_role_security_user"), QT_TRID_NOOP("user_role_description_security_user")},
    {QT_TRID_NOOP("user_role_security_admin"), QT_TRID_NOOP("user_role_description_security_admin")},
    {QT_TRID_NOOP("user_role_safety_expert"), QT_TRID_NOOP("user_role_description_safety_expert")},
    {QT_TRID_NOOP("user_role_modbus_access_authorized"), QT_TRID_NOOP("user_role_description_modbus_access_authorized")},
    {QT_TRID_NOOP("user_role_ble_access_authorized"), QT_TRID_NOOP("user_role_description_ble_access_authorized")},
    {QT_TRID_NOOP("user_role_usb_access_authorized"), QT_TRID_NOOP("user_role_description_usb_access_authorized")},
    {QT_TRID_NOOP("user_role_developer"), QT_TRID_NOOP("user_role_description_developer")},
};

// For example, row 7 gives 128.
int bitOf(int row) { return 1 << row; }

} // namespace

UserRoleListModel::UserRoleListModel(QObject* parent)
    : BaseListModel(parent)
{
}

UserRoleListModel::~UserRoleListModel() = default;

void UserRoleListModel::setRoles(int roles)
{
    // A reset because any row's IsSet may change.
    beginResetModel();
    m_roles = roles;
    endResetModel();
}

QStringList UserRoleListModel::roleNames(int roles) const
{
    QStringList names;
    // Bits at or above kRowCount have no row and are ignored. For example, a mask of 5 gives the
    // names of rows 0 and 2.
    for (int row = 0; row < kRowCount; ++row)
        if ((roles & bitOf(row)) != 0)
            names.append(qtTrId(kRoles[row].name));
    return names;
}

int UserRoleListModel::rowCount(const QModelIndex& parent) const
{
    // A list: the rows have no children of their own.
    return parent.isValid() ? 0 : kRowCount;
}

QVariant UserRoleListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || index.row() >= kRowCount)
        return {};
    const int row = index.row();
    const int bit = bitOf(row);
    switch (role) {
    case Name:
        return qtTrId(kRoles[row].name);
    case Bit:
        return bit;
    case IsInterface:
        // True for rows whose bit is in interfaceMask.
        return (bit & interfaceMask()) != 0;
    case Description:
        return qtTrId(kRoles[row].description);
    case IsSet:
        return (m_roles & bit) != 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> UserRoleListModel::roleNames() const
{
    // IsInterface is exposed to QML as "interfaceControl".
    return {{Name, "name"}, {Bit, "bit"}, {IsInterface, "interfaceControl"}, {Description, "description"}, {IsSet, "isSet"}};
}

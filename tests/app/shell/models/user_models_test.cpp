// The account, token and user-role models in the GUI thread, under Qt's model checker.

#include "shell/models/account_list_model.h"
#include "shell/models/token_list_model.h"
#include "shell/models/user_role_list_model.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using UserManagement::Role;
using UserManagement::Roles;

// Builds a user account for one slot, with roles taken as a raw bit mask. Tokens default to none
// and settings to 1, which the table below expects to read as not requiring 2FA.
UserManagement::UserAccount user(int slot, std::string name, uint32_t roles, uint32_t tokens = 0, uint32_t settings = 1)
{
    UserManagement::UserAccount account;
    account.slot = slot;
    account.name = std::move(name);
    account.roles = Roles(roles);
    account.tokens = tokens;
    account.settings = settings;
    return account;
}

// A system account's display name comes from SystemAccount::slotName, so the tests compare against
// that call rather than a literal. Settings default to 0.
UserManagement::SystemAccount system(int slot, uint32_t roles, uint32_t settings = 0)
{
    UserManagement::SystemAccount account;
    account.slot = slot;
    account.name = UserManagement::SystemAccount::slotName(slot);
    account.roles = Roles(roles);
    account.settings = settings;
    return account;
}

// Collects the DisplayName of every row in row order, so one comparison checks both which accounts
// remain and their order.
QStringList namesOf(const AccountListModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << value(model, row, AccountListModel::DisplayName).toString();
    return names;
}

// Four rows in insertion order: user accounts for slots 0 and 3 in rows 0 and 1, then system
// accounts for slots 3 and 4 in rows 2 and 3. Slot 3 is present once of each kind, which the
// removal test depends on.
class AccountListModelTest : public ::testing::Test {
protected:
    AccountListModelTest()
    {
        model.addUserAccount(user(0, "Admin", 32, 0b101, 0b11));
        model.addUserAccount(user(3, "Jörg", 4 | 2));
        model.addSystemAccount(system(3, 0, 1));
        model.addSystemAccount(system(4, 129, 2));
    }
    AccountListModel model;
    // Declared after model, so the checker is built on a finished model and destroyed before it.
    // An empty findings() string at the end of a test means it reported nothing.
    ModelCheck check{&model};
};

TEST_F(AccountListModelTest, RowsOfUserAndSystemAccounts)
{
    ASSERT_EQ(model.rowCount(), 4);
    using M = AccountListModel;
    struct Case {
        int row;
        int role;
        QVariant expected;
    };
    // The cases pin the settings bits: Admin's 0b11 gives enabled and 2FA, Jörg's default 1 gives
    // no 2FA, slot 3's 1 gives enabled, and slot 4's 2 gives 2FA but not enabled. Token 0b101
    // comes back as 5u, and roles come back as unsigned values.
    const Case table[] = {
        {0, M::DisplayName, "Admin"},   {0, M::AccountIndex, 0},      {0, M::IsUserAccount, true},
        {0, M::IsSystemAccount, false}, {0, M::UserRoles, 32u},       {0, M::Token, 5u},
        {0, M::IsEnabled, true},        {0, M::Requires2FA, true},    {1, M::DisplayName, "Jörg"},
        {1, M::Requires2FA, false},     {2, M::IsSystemAccount, true}, {2, M::AccountIndex, 3},
        {2, M::IsEnabled, true},        {3, M::IsEnabled, false},     {3, M::Requires2FA, true},
        {3, M::UserRoles, 129u},
    };
    for (const Case& c : table)
        EXPECT_EQ(value(model, c.row, c.role), c.expected) << c.row << " role " << c.role;
    EXPECT_EQ(value(model, 2, M::DisplayName), QString::fromStdString(UserManagement::SystemAccount::slotName(3)));
    // Rows -1 and 4 lie outside the four rows (role 256 is Qt::UserRole), while roles 255 and 264
    // are probed at a valid row. Each must yield an invalid QVariant.
    for (const auto& [row, role] : {std::pair{-1, 256}, std::pair{4, 256}, std::pair{0, 264}, std::pair{0, 255}})
        EXPECT_FALSE(value(model, row, role).isValid()) << row << " role " << role;
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    // The name QML sees for AccountIndex is accountSlot, not the enum's name.
    EXPECT_EQ(model.roleNames().value(M::AccountIndex), "accountSlot");
    EXPECT_EQ(check.findings(), QString());
}

// Removing an account removes the user account of that slot only, inside a reset that also
// happens when nothing matches.
TEST_F(AccountListModelTest, RemoveAccountKeepsSystemAccounts)
{
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Slot 3 has both a user and a system account. Only the user row, Jörg, goes; the system
    // account of slot 3 keeps its place between Admin and slot 4.
    model.removeAccount(3);
    EXPECT_EQ(namesOf(model), (QStringList{"Admin", QString::fromStdString(UserManagement::SystemAccount::slotName(3)),
                                           QString::fromStdString(UserManagement::SystemAccount::slotName(4))}));
    EXPECT_EQ(reset.count(), 1);
    // Slot 5 matches nothing and slot 4 holds only a system account, so neither call removes a
    // row. Each still emits modelReset, which takes the count from 1 to 3.
    model.removeAccount(5);
    model.removeAccount(4);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(reset.count(), 3);
    // Admin is the last user account; after it only the two system rows remain.
    model.removeAccount(0);
    EXPECT_EQ(model.rowCount(), 2);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(check.findings(), QString());
}

TEST_F(AccountListModelTest, SetDataChangesOneField)
{
    using M = AccountListModel;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Row 1 (Jörg) had token mask 0; the new value 8 is stored while its roles, 4 | 2 = 6, and its
    // name are left as they were.
    EXPECT_TRUE(model.setData(model.index(1, 0), 0b1000, M::Token));
    EXPECT_EQ(value(model, 1, M::Token), 8u);
    EXPECT_EQ(value(model, 1, M::UserRoles), 6u);
    EXPECT_EQ(value(model, 1, M::DisplayName), "Jörg");
    // The two kind roles are not independent: setting IsSystemAccount true reads IsUserAccount
    // back as false.
    EXPECT_TRUE(model.setData(model.index(1, 0), true, M::IsSystemAccount));
    EXPECT_EQ(value(model, 1, M::IsUserAccount), false);
    EXPECT_TRUE(model.setData(model.index(1, 0), "Jörg B.", M::DisplayName));
    // 2048 | 4 = 2052 shows the role mask is replaced whole, not OR-ed with Jörg's previous 6,
    // which would give 2054.
    EXPECT_TRUE(model.setData(model.index(1, 0), 2048 | 4, M::UserRoles));
    EXPECT_EQ(value(model, 1, M::UserRoles), 2052u);
    // Each successful setData emits one dataChanged, four in all. The first carries an empty roles
    // list, which in Qt means any role of the index may have changed.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(changed.at(0).at(2).value<QList<int>>().isEmpty());

    // An unknown role, a row past the end and an invalid index each return false without emitting,
    // so the count stays at 4.
    EXPECT_FALSE(model.setData(model.index(1, 0), 1, M::Requires2FA + 1));
    EXPECT_FALSE(model.setData(model.index(9, 0), 1, M::Token));
    EXPECT_FALSE(model.setData(QModelIndex(), 1, M::Token));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(check.findings(), QString());
}

class TokenListModelTest : public ::testing::Test {
protected:
    TokenListModel model;
    ModelCheck check{&model};
};

// Bit n of a mask names the token in slot n; rows skip empty slots, so the row number is
// not the slot.
TEST_F(TokenListModelTest, NamesOfAMaskBySlot)
{
    struct Case {
        std::vector<uint32_t> tokenSlots;
        uint32_t mask;
        QStringList names;
    };
    // Each case lists the slots holding a token, the mask asked for and the expected names. With
    // slots {0, 2}, mask 5 (bits 0 and 2) names both tokens although slot 2 is row 1, while mask 2
    // asks for the empty slot 1 and names nothing. 0x80000002 reaches bit 31.
    const std::vector<Case> table{
        {{0, 1, 2}, 5, {"token 0", "token 2"}},
        {{0, 1, 2}, 0, {}},
        {{0, 2}, 5, {"token 0", "token 2"}},
        {{0, 2}, 2, {}},
        {{3, 6}, 0b1000000, {"token 6"}},
        {{1, 31}, 0x80000002u, {"token 1", "token 31"}},
        {{}, 0xFFFFFFFFu, {}},
    };
    for (const Case& c : table) {
        // Cleared between cases so the previous case's slots cannot answer the next mask.
        model.clear();
        for (uint32_t slot : c.tokenSlots)
            model.addToken(QStringLiteral("token %1").arg(slot), slot);
        EXPECT_EQ(model.names(c.mask), c.names) << c.mask;
    }
    EXPECT_EQ(check.findings(), QString());
}

TEST_F(TokenListModelTest, RemoveRenameAndEdit)
{
    model.addToken("A", 0);
    model.addToken("C", 2);
    model.addToken("D", 3);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Slot 1 holds no token, so removing or renaming it changes nothing and emits no signal.
    model.removeToken(1);
    model.renameToken("X", 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    // Slot 2 sits in row 1 because slot 1 is empty, and the dataChanged index reports that row,
    // not the slot.
    model.renameToken("C2", 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(value(model, 1, TokenListModel::DisplayName), "C2");
    // Removing slot 0 removes row 0, which rowsRemoved gives as its second argument. Afterwards
    // mask 0b1100 (slots 2 and 3) still names C2 and D, so the remaining slots are not renumbered.
    model.removeToken(0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1), 0);
    EXPECT_EQ(model.names(0b1100), (QStringList{"C2", "D"}));

    EXPECT_TRUE(model.setData(model.index(0, 0), 5, TokenListModel::TokenIndex));
    EXPECT_EQ(value(model, 0, TokenListModel::TokenIndex), 5);
    EXPECT_TRUE(model.setData(model.index(0, 0), "E", TokenListModel::DisplayName));
    // Qt::UserRole + 2 is neither readable nor writable. After the removal only rows 0 and 1
    // exist, so row 2 fails too.
    EXPECT_FALSE(model.setData(model.index(0, 0), "E", Qt::UserRole + 2));
    EXPECT_FALSE(model.setData(model.index(2, 0), "E", TokenListModel::DisplayName));
    EXPECT_FALSE(value(model, 2, TokenListModel::DisplayName).isValid());
    EXPECT_FALSE(value(model, 0, Qt::UserRole + 2).isValid());
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(check.findings(), QString());
}

TEST(UserRoleListModelTest, RowsMasksAndNames)
{
    // Names and descriptions come from translations; this scope fixes English for the checks, and
    // the German scope below nests inside it.
    TranslationScope english("en_US");
    UserRoleListModel model;
    ModelCheck check(&model);
    using M = UserRoleListModel;
    ASSERT_EQ(model.rowCount(), 11);
    const QStringList names{"Control System", "Operator", "Technician", "Manufacturer", "Security User", "Security Admin",
                            "Safety Expert", "Modbus", "Bluetooth", "USB", "Developer"};
    // One row per role bit, 11 rows. 2047 sets bits 0 to 10 and names every row in order. 2048 is
    // bit 11, which has no row, so it names none. In 32 | 2 | 4096 only bits 1 and 5 have rows, so
    // bit 12 is ignored.
    EXPECT_EQ(model.roleNames(2047), names);
    EXPECT_EQ(model.roleNames(2048), QStringList());
    EXPECT_EQ(model.roleNames(32 | 2 | 4096), (QStringList{"Operator", "Security Admin"}));
    for (int row = 0; row < 11; ++row) {
        EXPECT_EQ(value(model, row, M::Name), names.at(row));
        EXPECT_EQ(value(model, row, M::Bit), 1 << row);
        // Row n stands for bit 1 << n, and only rows 7 to 9 are interface roles. A freshly built
        // model has no role set.
        EXPECT_EQ(value(model, row, M::IsInterface), row >= 7 && row <= 9) << row;
        EXPECT_FALSE(value(model, row, M::Description).toString().isEmpty()) << row;
        EXPECT_NE(value(model, row, M::Description).toString().left(10), "user_role_") << row;
        EXPECT_EQ(value(model, row, M::IsSet), false);
    }
    EXPECT_FALSE(value(model, 11, M::Name).isValid());
    EXPECT_FALSE(value(model, 0, M::IsSet + 1).isValid());

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // setRoles replaces the set under one reset. 16 is bit 4, so row 4 (Security User) reads as
    // set and row 5 does not.
    model.setRoles(16);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(value(model, 4, M::IsSet), true);
    EXPECT_EQ(value(model, 5, M::IsSet), false);

    // The masks an editor may offer.
    EXPECT_EQ(M::accessMask(), 1 | 2 | 4 | 16 | 32 | 64);
    // By the row names, accessMaskUser is accessMask without 16 (Security User), and the anonymous
    // mask also drops 32 (Security Admin). The BLE mask keeps only Control System and Operator.
    EXPECT_EQ(M::accessMaskUser(), 1 | 2 | 4 | 32 | 64);
    EXPECT_EQ(M::accessMaskAnonymous(), 1 | 2 | 4 | 64);
    EXPECT_EQ(M::accessMaskAnonymousBLE(), 1 | 2);
    EXPECT_EQ(M::interfaceMask(), 128 | 256 | 512);
    // The interface mask, 128 | 256 | 512 = 896, is also readable as a Qt property.
    EXPECT_EQ(model.property("interfaceMask"), 896);

    // Names follow a language switch without a rebuild.
    {
        // While this scope lives, existing rows already read German names. When it ends, English
        // applies again with no rebuild.
        TranslationScope german("de_DE");
        EXPECT_EQ(value(model, 1, M::Name), "Bediener");
        EXPECT_EQ(model.roleNames(1024), QStringList{"Entwickler"});
    }
    EXPECT_EQ(value(model, 1, M::Name), "Operator");
    EXPECT_EQ(check.findings(), QString());
}

} // namespace

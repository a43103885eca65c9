/*
 * Checks the fixed tables and small value types of the user-management model without any device
 * traffic. It covers the names of the system accounts, the three default accounts and their slots,
 * and how an account's settings word answers the enabled, locked and two-factor queries. It also
 * covers write-error flags, and the object ids and sizes the data map must know for every record
 * field, including the stride that places each slot's objects.
 */
#include "objects/data_map.h"
#include "services/user_management.h"

#include <gtest/gtest.h>

using namespace UserManagement;

// Slot numbers -1 and 8 fall outside the system accounts and give an empty name rather than a
// neighbour's.
TEST(UserManagement, SystemAccountsHaveFixedNames)
{
    const std::vector<std::pair<int32_t, std::string>> table{
        {SystemAccount::Manufacturer, "Manufacturer"},
        {SystemAccount::Service, "Service"},
        {SystemAccount::RecoveryTotp, "Recovery (TOTP)"},
        {SystemAccount::RecoveryPuk, "Recovery (PUK)"},
        {SystemAccount::AnonymousModbus, "Anonymous Modbus"},
        {SystemAccount::AnonymousUsb, "Anonymous USB"},
        {SystemAccount::AnonymousBluetooth, "Anonymous Bluetooth"},
        {SystemAccount::AnonymousBluetoothPaired, "Anonymous Bluetooth Paired"},
        {-1, ""},
        {8, ""},
    };
    for (const auto& [slot, name] : table)
        EXPECT_EQ(SystemAccount::slotName(slot), name) << slot;
}

TEST(UserManagement, DefaultAccounts)
{
    // Each default account has a fixed name and slot: 0, 1 and 2.
    EXPECT_EQ(kAdminAccount.name, "Admin");
    EXPECT_EQ(kAdminAccount.slot, 0);
    EXPECT_EQ(kTechnicianAccount.name, "Technician");
    EXPECT_EQ(kTechnicianAccount.slot, 1);
    EXPECT_EQ(kSafetyExpertAccount.name, "Safety Expert");
    EXPECT_EQ(kSafetyExpertAccount.slot, 2);
}

TEST(UserManagement, AccountSettingsBits)
{
    // A default-constructed account is free, with zero settings, zero auth status and no roles.
    UserAccount account;
    EXPECT_TRUE(account.isFree());
    EXPECT_EQ(account.settings, 0u);
    EXPECT_EQ(account.authStatus, 0u);
    EXPECT_TRUE(account.roles.isEmpty());

    // Device value 5: enabled and locked, no second factor; other bits belong to the device.
    account.name = "Technician";
    // 0x8000 is none of the three bits the queries read; it must not change their answers.
    account.settings = 5 | 0x8000;
    account.authStatus = 1;
    EXPECT_FALSE(account.isFree());
    EXPECT_TRUE(account.isEnabled());
    EXPECT_TRUE(account.isLocked());
    EXPECT_FALSE(account.requiresTwoFactor());
    // authStatus 1 counts as having a password.
    EXPECT_TRUE(account.hasPassword());

    SystemAccount system;
    // Settings 2 alone means two-factor is required while the account is not enabled, so each
    // query tests its own bit.
    system.settings = 2;
    EXPECT_FALSE(system.isEnabled());
    EXPECT_TRUE(system.requiresTwoFactor());
}

TEST(UserManagement, WriteErrorsCombineAsFlags)
{
    const auto errors = NonSecureSettingsWriteErrors::AdminPasswordFailed | NonSecureSettingsWriteErrors::BluetoothWriteFailed;
    // The combined value is the bitwise OR of both flag values, and testFlag finds only those two.
    EXPECT_EQ(errors.toInt(), 33u);
    EXPECT_TRUE(errors.testFlag(NonSecureSettingsWriteErrors::BluetoothWriteFailed));
    EXPECT_FALSE(errors.testFlag(NonSecureSettingsWriteErrors::TechnicianAccountFailed));
    EXPECT_TRUE(Flags<NonSecureSettingsWriteErrors>().isEmpty());
}

// Every field lives in a device object that the data map must know with the size given here.
TEST(UserManagement, TheMapKnowsEveryObjectOfTheRecords)
{
    const auto map = Vexa::DataMap::create();
    // Sizes in bytes: names 82, token names 42, passwords 258, token secrets 40, backup keys 16,
    // backup data 512. The user-manager tests rely on these limits when they send operands one
    // byte too long.
    std::vector<std::pair<uint16_t, uint16_t>> objects{
        {ObjectId::kTokenNameArgument, 42}, {ObjectId::kUserNameArgument, 82},  {ObjectId::kTokenSecretArgument, 40},
        {ObjectId::kPasswordArgument, 258}, {ObjectId::kTokenMaskArgument, 4}, {ObjectId::kRoleMaskArgument, 4},
        {ObjectId::kTargetSlot, 2},         {ObjectId::kBackupKey, 16},        {ObjectId::kFunctionCode, 2},
        {ObjectId::kExecuteFunction, 2},    {ObjectId::kPasswordRequestStatus, 2}, {ObjectId::kRequestStatus, 2},
        {ObjectId::kBackupData, 512},       {ObjectId::kEnableBLE, 2},         {ObjectId::kLockControlElements, 2},
        {ObjectId::kAuthRetryTimeFrame, 4}, {ObjectId::kAuthRetryCount, 2},    {ObjectId::kMinimumPasswordLength, 2},
        {ObjectId::kSessionInactivityTimeout, 4}, {ObjectId::kPairingTimeout, 4},
        {ObjectId::kAuditWarningLevelUncritical, 2}, {ObjectId::kAuditWarningLevelRelevant, 2},
        {ObjectId::kAuditWarningLevelCritical, 2},   {ObjectId::kOwnRoles, 4},
        {ObjectId::kOwnAuthStatus, 2},      {ObjectId::kOwnPasswordExpiry, 4}, {ObjectId::kOwnNewPassword, 258},
        {ObjectId::kSetOwnPassword, 2},     {ObjectId::kOwnPasswordSetStatus, 2},
    };
    // Each user slot has five objects: name, settings, auth status, tokens and roles.
    for (int32_t slot = 0; slot < kUserSlotCount; ++slot) {
        objects.insert(objects.end(), {{ObjectId::userAccountName(slot), 82},
                                       {ObjectId::userAccountSettings(slot), 2},
                                       {ObjectId::userAccountAuthStatus(slot), 2},
                                       {ObjectId::userAccountTokens(slot), 4},
                                       {ObjectId::userAccountRoles(slot), 4}});
    }
    // System accounts have no name object; their names come from slotName.
    for (int32_t number = 0; number < SystemAccount::kCount; ++number) {
        objects.insert(objects.end(), {{ObjectId::systemAccountSettings(number), 2},
                                       {ObjectId::systemAccountTokens(number), 4},
                                       {ObjectId::systemAccountRoles(number), 4}});
    }
    for (int32_t slot = 0; slot < kTokenSlotCount; ++slot)
        objects.push_back({ObjectId::tokenName(slot), 42});

    // An id unknown to the map reads as type Invalid, so both the type and the size are checked
    // for each id.
    for (const auto& [id, size] : objects) {
        EXPECT_NE(map->type(id), Vexa::NetworkObject::DisplayType::Invalid) << id;
        EXPECT_EQ(map->size(id), size) << id;
    }
}

TEST(UserManagement, SlotIdsFollowTheStrides)
{
    // User slots are 49 ids apart: (8143 - 7800) / 7 = 49, and slot 0's roles sit 47 ids after its
    // name.
    EXPECT_EQ(ObjectId::userAccountName(0), 7800);
    EXPECT_EQ(ObjectId::userAccountRoles(0), 7847);
    EXPECT_EQ(ObjectId::userAccountName(7), 8143);
    EXPECT_EQ(ObjectId::systemAccountSettings(6), 7530);
    EXPECT_EQ(ObjectId::systemAccountRoles(7), 7538);
    EXPECT_EQ(ObjectId::tokenName(7), 6847);
    // One slot beyond the device's: the map does not know it, so requests refuse it.
    EXPECT_EQ(Vexa::DataMap::create()->type(ObjectId::userAccountName(8)), Vexa::NetworkObject::DisplayType::Invalid);
}

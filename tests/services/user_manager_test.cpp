// UserManager against the simulated user database through the request queue and the secure
// session: change requests, password changes, scans, reads, backup and restore.

#include "services/user_manager.h"

#include "user_service_rig.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace UserManagement;
using Sim::ObjectWire::CmdReadRequest;
using Sim::ObjectWire::CmdWriteRequest;
using Db = Sim::UserDatabase;

namespace {

// Secrets fill the whole token-secret object; OtherSecret uses a different byte so a replacement
// is visible in the database.
const std::vector<uint8_t> Secret(Db::TokenSecretSize, 0x5A);
const std::vector<uint8_t> OtherSecret(Db::TokenSecretSize, 0xC3);
// Sixteen bytes, the full size of the backup-key object; OtherKey differs from it so a wrong-key
// restore can be shown.
const std::vector<uint8_t> Key{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const std::vector<uint8_t> OtherKey(16, 0x77);

class UserManagerTest : public UserServiceTest {
protected:
    void SetUp() override
    {
        UserServiceTest::SetUp();
        // The manager goes through the request queue (service) but uses the object-access client's
        // map for ids and sizes.
        manager = std::make_shared<UserManager>(service, client->dataMap());
        // A small database: Admin, Technician, Safety Expert and one more user, two tokens.
        users->setUser(0, User::named("Admin", SessionRoles).withPassword("admin-password"));
        users->setUser(1, User::named("Technician", 918).withPassword("technician-pw"));
        // Safety Expert gets no password and only the two-factor bit, so it is not enabled; the
        // enable and 2FA rows below rely on that.
        users->setUser(2, User::named("Safety Expert", 982, Db::TwoFactor));
        auto operatorUser = User::named("Operator", 2, Db::Enabled | Db::Locked).withPassword("operator-pw");
        // Operator holds tokens 0 and 1, so removing token 1 leaves 0b01.
        operatorUser.tokens = 0b11;
        // The password is still set, so hasPassword works, but its auth status is off.
        operatorUser.authStatus = 0; // a password that is switched off
        users->setUser(3, std::move(operatorUser));
        users->setToken(0, {"Token A", Secret});
        users->setToken(1, {"Token B", Secret});
        // Fields are settings, tokens, roles, in that order: system account 2 is enabled with 2FA,
        // and account 3 is enabled and locked with roles 8.
        users->setSystemAccount(2, {Db::Enabled | Db::TwoFactor, 0, 0});
        users->setSystemAccount(3, {Db::Enabled | Db::Locked, 0, 8});
        // Forgets the setup's traffic so each test sees only its own requests.
        clearRequests();
    }

    std::shared_ptr<UserManager> manager;
};

// A change request: name, the function code expected on the wire, the slot, the call to make, and
// the database check afterwards.
struct ChangeRow {
    const char* name;
    uint16_t code;
    uint16_t slot;
    std::function<Result(UserManager&)> run;
    std::function<void(const Db&)> check;
};

// gtest prints the row by name in failure messages.
void PrintTo(const ChangeRow& row, std::ostream* out) { *out << row.name; }

class UserManagerChange : public UserManagerTest, public ::testing::WithParamInterface<ChangeRow> {};

} // namespace

// Each function code runs the device function it names on the slot given, and the database
// changes as intended.
TEST_P(UserManagerChange, ChangesTheDatabase)
{
    const ChangeRow& row = GetParam();
    const Result result = row.run(*manager);
    EXPECT_EQ(result.code, 0);
    EXPECT_FALSE(result.value.has_value());
    // Exactly one function reached the device, with the expected code and slot, and ended with
    // status Done.
    ASSERT_EQ(users->requests(), (std::vector<Db::Request>{{row.code, row.slot, Db::Done}}));
    row.check(*users);

    // One write with the trigger last, then the status read.
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // The trigger object is written last, after slot, code and operands, so the device runs the
    // function only once its arguments are in place.
    EXPECT_EQ(sent[0].ids().back(), ObjectId::kExecuteFunction);
    EXPECT_EQ(writtenValue(sent[0], ObjectId::kFunctionCode), le16(row.code));
    EXPECT_EQ(sent[1].command, CmdReadRequest);
    EXPECT_EQ(sent[1].read, std::vector<uint16_t>{ObjectId::kRequestStatus});
}

// Codes 1 to 21 and 23 to 24 are covered here; 22, the password change, has its own table. Each
// check shows only its own bit changing: unlocking system account 3 or user 3 leaves Enabled,
// disabling user 3 leaves Locked, and enabling user 2 keeps TwoFactor.
INSTANTIATE_TEST_SUITE_P(
    UserManager, UserManagerChange,
    ::testing::Values(
        ChangeRow{"TokenAdd", 1, 2, [](UserManager& m) { return m.tokenAdd(2, "Token C", Secret); },
                  [](const Db& db) { EXPECT_EQ(db.token(2), (Db::Token{"Token C", Secret})); }},
        ChangeRow{"TokenRemove", 2, 1, [](UserManager& m) { return m.tokenRemove(1); },
                  [](const Db& db) {
                      EXPECT_FALSE(db.token(1).has_value());
                      // The token count of another account changes too, through the device and not
                      // the client.
                      EXPECT_EQ(db.user(3)->tokens, 0b01u); // the device drops the token from accounts
                  }},
        ChangeRow{"TokenRename", 3, 1, [](UserManager& m) { return m.tokenRename(1, "Spare key"); },
                  [](const Db& db) { EXPECT_EQ(db.token(1), (Db::Token{"Spare key", Secret})); }},
        ChangeRow{"TokenReplace", 4, 0, [](UserManager& m) { return m.tokenReplace(0, OtherSecret); },
                  [](const Db& db) { EXPECT_EQ(db.token(0), (Db::Token{"Token A", OtherSecret})); }},
        ChangeRow{"SystemAccountEnable", 5, 1, [](UserManager& m) { return m.systemAccountSetEnabled(1, true); },
                  [](const Db& db) { EXPECT_EQ(db.systemAccount(1).settings, Db::Enabled); }},
        ChangeRow{"SystemAccountDisable", 6, 5, [](UserManager& m) { return m.systemAccountSetEnabled(5, false); },
                  [](const Db& db) { EXPECT_EQ(db.systemAccount(5).settings, 0); }},
        ChangeRow{"SystemAccountUnlock", 7, 3, [](UserManager& m) { return m.systemAccountUnlock(3); },
                  [](const Db& db) { EXPECT_EQ(db.systemAccount(3).settings, Db::Enabled); }},
        ChangeRow{"SystemAccountEnable2FA", 8, 1, [](UserManager& m) { return m.systemAccountSet2FAEnabled(1, true); },
                  [](const Db& db) { EXPECT_EQ(db.systemAccount(1).settings, Db::TwoFactor); }},
        ChangeRow{"SystemAccountDisable2FA", 9, 2, [](UserManager& m) { return m.systemAccountSet2FAEnabled(2, false); },
                  [](const Db& db) { EXPECT_EQ(db.systemAccount(2).settings, Db::Enabled); }},
        // Bits that no role names pass through unchanged.
        ChangeRow{"SystemAccountChangeRoles", 10, 0,
                  [](UserManager& m) { return m.systemAccountChangeRoles(0, Roles(0x80001234u)); },
                  [](const Db& db) { EXPECT_EQ(db.systemAccount(0).roles, 0x80001234u); }},
        ChangeRow{"SystemAccountChangeTokens", 11, 3, [](UserManager& m) { return m.systemAccountChangeTokens(3, 5); },
                  [](const Db& db) { EXPECT_EQ(db.systemAccount(3).tokens, 5u); }},
        ChangeRow{"UserAccountCreate", 12, 4, [](UserManager& m) { return m.userAccountCreate(4, "Service tech"); },
                  [](const Db& db) {
                      ASSERT_TRUE(db.user(4).has_value());
                      EXPECT_EQ(db.user(4)->name, "Service tech");
                  }},
        ChangeRow{"UserAccountDelete", 13, 3, [](UserManager& m) { return m.userAccountDelete(3); },
                  [](const Db& db) { EXPECT_FALSE(db.user(3).has_value()); }},
        ChangeRow{"UserAccountRename", 14, 3, [](UserManager& m) { return m.userAccountRename(3, "Night shift"); },
                  [](const Db& db) { EXPECT_EQ(db.user(3)->name, "Night shift"); }},
        ChangeRow{"UserAccountEnable", 15, 2, [](UserManager& m) { return m.userAccountSetEnabled(2, true); },
                  [](const Db& db) { EXPECT_EQ(db.user(2)->settings, Db::Enabled | Db::TwoFactor); }},
        ChangeRow{"UserAccountDisable", 16, 3, [](UserManager& m) { return m.userAccountSetEnabled(3, false); },
                  [](const Db& db) { EXPECT_EQ(db.user(3)->settings, Db::Locked); }},
        ChangeRow{"UserAccountUnlock", 17, 3, [](UserManager& m) { return m.userAccountUnlock(3); },
                  [](const Db& db) { EXPECT_EQ(db.user(3)->settings, Db::Enabled); }},
        ChangeRow{"UserAccountEnable2FA", 18, 1, [](UserManager& m) { return m.userAccountSet2FAEnabled(1, true); },
                  [](const Db& db) { EXPECT_EQ(db.user(1)->settings, Db::Enabled | Db::TwoFactor); }},
        ChangeRow{"UserAccountDisable2FA", 19, 2, [](UserManager& m) { return m.userAccountSet2FAEnabled(2, false); },
                  [](const Db& db) { EXPECT_EQ(db.user(2)->settings, 0); }},
        ChangeRow{"UserAccountChangeRoles", 20, 3,
                  [](UserManager& m) { return m.userAccountChangeRoles(3, kSafetyExpertAccountRoles); },
                  [](const Db& db) { EXPECT_EQ(db.user(3)->roles, 982u); }},
        ChangeRow{"UserAccountChangeTokens", 21, 3, [](UserManager& m) { return m.userAccountChangeTokens(3, 0b10); },
                  [](const Db& db) { EXPECT_EQ(db.user(3)->tokens, 0b10u); }},
        ChangeRow{"UserAccountPasswordEnable", 23, 3,
                  [](UserManager& m) { return m.userAccountPasswordSetEnabled(3, true); },
                  [](const Db& db) { EXPECT_EQ(db.user(3)->authStatus, Db::PasswordActive); }},
        ChangeRow{"UserAccountPasswordDisable", 24, 1,
                  [](UserManager& m) { return m.userAccountPasswordSetEnabled(1, false); },
                  [](const Db& db) { EXPECT_EQ(db.user(1)->authStatus, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact conversation of one change request: one write of slot, code and trigger in this
// order, then one read of the status.
TEST_F(UserManagerTest, UserAccountDeleteWritesSlotCodeAndTriggerThenReadsTheStatus)
{
    // A plain change: the written slot is 3 and the code is 13.
    ASSERT_TRUE(manager->userAccountDelete(3).ok());
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, CmdWriteRequest);
    // Each value is written little-endian in two bytes; the trigger's value is 1.
    EXPECT_EQ(sent[0].written, (std::vector<Sim::ObjectWire::Entry>{
                                   {ObjectId::kTargetSlot, {3, 0}},
                                   {ObjectId::kFunctionCode, {13, 0}},
                                   {ObjectId::kExecuteFunction, {1, 0}},
                               }));
    EXPECT_EQ(sent[1].command, CmdReadRequest);
    EXPECT_EQ(sent[1].read, std::vector<uint16_t>{ObjectId::kRequestStatus});
}

// Only status 1 is success; every other status, and a status that cannot be read, is failure.
TEST_F(UserManagerTest, OnlyStatusDoneIsSuccess)
{
    struct Row {
        Db::Faults faults;
        int code;
    };
    // Refusals with status 0, 2 and 9, and an unreadable status, all fail; only the fault-free row
    // succeeds.
    const std::vector<Row> rows{
        {{}, 0},
        {{.refusedFunctions = {{13, 0}}}, 1},
        {{.refusedFunctions = {{13, 2}}}, 1},
        {{.refusedFunctions = {{13, 9}}}, 1},
        {{.statusReadException = Sim::ObjectWire::AccessDenied}, 1},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Slot 5 is recreated each round, because a successful delete in an earlier row would
        // leave nothing to delete.
        users->setUser(5, User::named("Temp", 2));
        users->setFaults(rows[i].faults);
        const Result result = manager->userAccountDelete(5);
        EXPECT_EQ(result.code, rows[i].code) << "row " << i;
        // No failure here is marked noRetry.
        EXPECT_FALSE(result.noRetry) << "row " << i;
    }
}

TEST_F(UserManagerTest, RoleMaskGoesOutLittleEndian)
{
    ASSERT_TRUE(manager->userAccountChangeRoles(3, kTechnicianAccountRoles).ok());
    const auto sent = requests();
    ASSERT_FALSE(sent.empty());
    // An operand object is written before slot, code and trigger.
    EXPECT_EQ(sent[0].ids(), (std::vector<uint16_t>{ObjectId::kRoleMaskArgument, ObjectId::kTargetSlot,
                                                    ObjectId::kFunctionCode, ObjectId::kExecuteFunction}));
    // 918 is 0x0396, sent as 96 03 00 00.
    EXPECT_EQ(writtenValue(sent[0], ObjectId::kRoleMaskArgument), (Bytes{0x96, 0x03, 0x00, 0x00}));
    EXPECT_EQ(users->user(3)->roles, 918u);
}

TEST_F(UserManagerTest, DeviceRefusalLeavesTheDatabase)
{
    // Slot 3 is taken: the device answers "invalid argument" and keeps the account.
    EXPECT_EQ(manager->userAccountCreate(3, "Intruder").code, 1);
    // A create on a taken slot is refused by the device with InvalidArgument, and the manager
    // reports code 1.
    EXPECT_EQ(users->requests().back().status, Db::InvalidArgument);
    EXPECT_EQ(users->user(3)->name, "Operator");
}

struct PasswordRow {
    const char* name;
    int slot;
    std::string password;
    Db::Faults faults;
    int code;
    uint16_t status;
    bool passwordChanged;
};

void PrintTo(const PasswordRow& row, std::ostream* out) { *out << row.name; }

class UserManagerPassword : public UserManagerTest, public ::testing::WithParamInterface<PasswordRow> {};

// Each status the device gives has its result; the status is kept, also the device's own ones.
TEST_P(UserManagerPassword, StatusDecidesTheResult)
{
    const PasswordRow& row = GetParam();
    users->setFaults(row.faults);
    const Result result = manager->userAccountPasswordChange(row.slot, row.password);
    EXPECT_EQ(result.code, row.code);
    // The last status is kept as the device gave it, even when it is not a value the enum names.
    EXPECT_EQ(static_cast<uint16_t>(manager->userLastPasswordRequestStatus()), row.status);
    // Slot 6 holds no account, so its password cannot be checked.
    if (users->user(row.slot)) {
        EXPECT_EQ(users->user(row.slot)->hasPassword(row.password), row.passwordChanged);
    }

    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].ids(), (std::vector<uint16_t>{ObjectId::kPasswordArgument, ObjectId::kTargetSlot,
                                                    ObjectId::kFunctionCode, ObjectId::kExecuteFunction}));
    // Password changes use code 22 and read their own status object, kPasswordRequestStatus, not
    // kRequestStatus.
    EXPECT_EQ(writtenValue(sent[0], ObjectId::kFunctionCode), le16(22));
    EXPECT_EQ(sent[1].read, std::vector<uint16_t>{ObjectId::kPasswordRequestStatus});
}

// "Reused" leaves the old password, so hasPassword(row.password) is true. An unreadable status is
// failure with status 0 even though the device did change the password. A device status of 0 means
// nothing changed and is failure.
INSTANTIATE_TEST_SUITE_P(
    UserManager, UserManagerPassword,
    ::testing::Values(PasswordRow{"Changed", 1, "a-new-secret", {}, 0, 1, true},
                      PasswordRow{"InvalidTooShort", 1, "short", {}, 1, 2, false},
                      PasswordRow{"Reused", 1, "technician-pw", {}, 1, 3, true},
                      // The device's own status for a slot without an account.
                      PasswordRow{"DeviceSpecificNoAccount", 6, "a-new-secret", {}, 1, Db::NoAccount, false},
                      PasswordRow{"DeviceSpecificHigh", 1, "a-new-secret", {.passwordStatus = 9}, 1, 9, false},
                      PasswordRow{"DeviceChangedNothing", 1, "a-new-secret", {.passwordStatus = 0}, 1, 0, false},
                      PasswordRow{"StatusUnreadable", 1, "a-new-secret",
                                  {.statusReadException = Sim::ObjectWire::AccessDenied}, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserManagerTest, NextPasswordChangeStartsFromNoRequest)
{
    // Sets the last status to ReusedPassword, so the next call can show that it is not carried
    // over.
    EXPECT_FALSE(manager->userAccountPasswordChange(1, "technician-pw").ok());
    EXPECT_EQ(manager->userLastPasswordRequestStatus(), PasswordSetStatus::ReusedPassword);
    users->setFaults({.statusReadException = Sim::ObjectWire::AccessDenied});
    EXPECT_FALSE(manager->userAccountPasswordChange(1, "another-secret").ok());
    // When the status cannot be read, the last status is reset to NoRequest instead of keeping the
    // earlier ReusedPassword.
    EXPECT_EQ(manager->userLastPasswordRequestStatus(), PasswordSetStatus::NoRequest);
}

// Slot 7 exists on the device like every other: scans find it.
TEST_F(UserManagerTest, ScansCoverEverySlotUpToSeven)
{
    // With users 0 to 6 and tokens 0 to 6 taken, slot 7 is the only free one of either kind.
    for (int slot = 4; slot < 7; ++slot)
        users->setUser(slot, User::named("User " + std::to_string(slot), 2));
    for (int slot = 2; slot < 7; ++slot)
        users->setToken(slot, {"Key " + std::to_string(slot), Secret});

    EXPECT_EQ(manager->findEmptyUserSlot(), 7);
    EXPECT_EQ(manager->findEmptyTokenSlot(), 7);
    const auto sent = requests();
    // Each scan is a single read of all eight names.
    ASSERT_EQ(sent.size(), 2u); // one read of all names each
    EXPECT_EQ(sent[0].read.size(), 8u);
    EXPECT_EQ(sent[0].read.back(), ObjectId::userAccountName(7));
    EXPECT_EQ(sent[1].read.back(), ObjectId::tokenName(7));

    users->setUser(7, User::named("Last", 2));
    users->setToken(7, {"Last key", Secret});
    EXPECT_EQ(manager->findUserName("Last"), 7);
    EXPECT_EQ(manager->findTokenName("Last key"), 7);
    // With slot 7 taken too, both scans find no free slot.
    EXPECT_EQ(manager->findEmptyUserSlot(), std::nullopt);
    EXPECT_EQ(manager->findEmptyTokenSlot(), std::nullopt);
}

TEST_F(UserManagerTest, NameSearchIsExact)
{
    // Matching is exact: case and trailing spaces count.
    EXPECT_EQ(manager->findUserName("Operator"), 3);
    EXPECT_EQ(manager->findUserName("admin"), std::nullopt);
    EXPECT_EQ(manager->findUserName("Operator "), std::nullopt);
    EXPECT_EQ(manager->findTokenName("Token B"), 1);
    EXPECT_EQ(manager->findTokenName("Token"), std::nullopt);
    // A free slot's name is empty: an empty name finds none and asks the device nothing.
    const size_t sent = requests().size();
    EXPECT_EQ(manager->findUserName(""), std::nullopt);
    EXPECT_EQ(manager->findTokenName(""), std::nullopt);
    // An empty name would match every free slot, so the search answers without a request.
    EXPECT_EQ(requests().size(), sent);
}

// An operand that does not fit its object is refused before anything goes out; it would
// otherwise arrive as an all-zero object (empty name or password, zero secret or key).
TEST_F(UserManagerTest, OverLongOperandsAreRefusedBeforeAnythingIsSent)
{
    // Each operand is one byte longer than its object: 82, 42, 258, 40, 16 and 512 bytes.
    const std::string name83(83, 'n');
    const std::string name43(43, 't');
    const std::string password259(259, 'p');
    const std::vector<uint8_t> secret41(41, 1);
    const std::vector<uint8_t> key17(17, 1);
    const std::vector<uint8_t> data513(513, 1);
    const std::vector<std::pair<const char*, std::function<bool()>>> rows{
        {"tokenAdd name", [&] { return manager->tokenAdd(2, name43, Secret).ok(); }},
        {"tokenAdd secret", [&] { return manager->tokenAdd(2, "Token C", secret41).ok(); }},
        {"tokenRename", [&] { return manager->tokenRename(1, name43).ok(); }},
        {"tokenReplace", [&] { return manager->tokenReplace(1, secret41).ok(); }},
        {"userAccountCreate", [&] { return manager->userAccountCreate(4, name83).ok(); }},
        {"userAccountRename", [&] { return manager->userAccountRename(3, name83).ok(); }},
        {"userAccountPasswordChange", [&] { return manager->userAccountPasswordChange(1, password259).ok(); }},
        {"changeOwnPassword", [&] { return manager->changeOwnPassword(password259).ok(); }},
        {"backupUserAccount", [&] { return manager->backupUserAccount(3, key17).has_value(); }},
        {"backupSecuritySettings", [&] { return manager->backupSecuritySettings(key17).has_value(); }},
        {"restoreUserAccount key", [&] { return manager->restoreUserAccount(4, key17, Bytes(512, 0)).ok(); }},
        {"restoreToken data", [&] { return manager->restoreToken(4, Key, data513).ok(); }},
    };
    LogCapture log;
    for (const auto& [name, run] : rows) {
        // Each refusal logs exactly one line and sends nothing, not even part of the request.
        const auto linesBefore = log.lines().size();
        EXPECT_FALSE(run()) << name;
        EXPECT_TRUE(requests().empty()) << name;
        EXPECT_EQ(log.lines().size(), linesBefore + 1) << name;
        EXPECT_TRUE(log.lines().back().endsWith("; nothing sent")) << name;
    }
    // Names are logged with their length; of credentials not even that.
    EXPECT_TRUE(log.contains("UserManager::userAccountCreate(): the operand for object 9621 (83 bytes) does not fit "
                             "its 82 bytes; nothing sent"));
    EXPECT_TRUE(log.contains("UserManager::userAccountPasswordChange(): the operand for object 9682 does not fit its "
                             "258 bytes; nothing sent"));
    // For passwords, secrets and keys, neither the length nor the text appears in the log.
    for (const char* length : {"(259 bytes)", "(41 bytes)", "(17 bytes)"})
        EXPECT_FALSE(log.containsText(length)) << length;
    EXPECT_FALSE(log.containsText(QString::fromStdString(password259)));
    EXPECT_TRUE(users->requests().empty());
    EXPECT_EQ(users->ownPasswordRequests(), 0u);
    // The device is untouched: passwords, names and tokens are as set up.
    EXPECT_TRUE(users->user(1)->hasPassword("technician-pw"));
    EXPECT_EQ(users->user(3)->name, "Operator");
    EXPECT_EQ(users->token(1), (Db::Token{"Token B", Secret}));
}

// A backup key must fill its 16 bytes and a token secret must not be empty: the device would
// pad either with zeros, so an empty or short key, or an empty secret, would reach it as a
// (partly) all-zero credential. Nothing is sent for them.
TEST_F(UserManagerTest, ShortKeysAndEmptySecretsAreRefusedBeforeAnythingIsSent)
{
    const std::vector<uint8_t> noKey;
    // Fifteen bytes: one short of the 16-byte key object.
    const std::vector<uint8_t> key15(Key.begin(), Key.end() - 1);
    const std::vector<uint8_t> noSecret;
    const Bytes data(512, 1);
    const std::vector<std::pair<const char*, std::function<bool()>>> rows{
        {"backupUserAccount, empty key", [&] { return manager->backupUserAccount(3, noKey).has_value(); }},
        {"backupUserAccount, 15 bytes", [&] { return manager->backupUserAccount(3, key15).has_value(); }},
        {"backupSystemAccount, empty key", [&] { return manager->backupSystemAccount(5, noKey).has_value(); }},
        {"backupToken, 15 bytes", [&] { return manager->backupToken(1, key15).has_value(); }},
        {"backupSecuritySettings, empty key", [&] { return manager->backupSecuritySettings(noKey).has_value(); }},
        {"restoreUserAccount, empty key", [&] { return manager->restoreUserAccount(4, noKey, data).ok(); }},
        {"restoreSystemAccount, 15 bytes", [&] { return manager->restoreSystemAccount(5, key15, data).ok(); }},
        {"restoreToken, empty key", [&] { return manager->restoreToken(4, noKey, data).ok(); }},
        {"restoreSecuritySettings, 15 bytes", [&] { return manager->restoreSecuritySettings(key15, data).ok(); }},
        {"tokenAdd, empty secret", [&] { return manager->tokenAdd(2, "Token C", noSecret).ok(); }},
        {"tokenReplace, empty secret", [&] { return manager->tokenReplace(1, noSecret).ok(); }},
    };
    LogCapture log;
    for (const auto& [name, run] : rows) {
        // Cleared per row so each row's empty-request check covers only itself.
        clearRequests();
        const auto linesBefore = log.lines().size();
        EXPECT_FALSE(run()) << name;
        EXPECT_TRUE(requests().empty()) << name;
        ASSERT_EQ(log.lines().size(), linesBefore + 1) << name;
        EXPECT_TRUE(log.lines().back().endsWith("; nothing sent")) << name;
    }
    EXPECT_TRUE(users->requests().empty());
    EXPECT_EQ(users->token(1), (Db::Token{"Token B", Secret}));
    EXPECT_EQ(users->token(2), std::nullopt);
    EXPECT_EQ(users->user(4), std::nullopt);

    // A secret shorter than its object is what a TOTP secret usually is: it goes out.
    const std::vector<uint8_t> secret20(20, 0x3C);
    ASSERT_TRUE(manager->tokenReplace(1, secret20).ok());
    ASSERT_TRUE(users->token(1).has_value());
    // Only the first 20 bytes are compared; the stored secret is longer than what was sent.
    EXPECT_TRUE(std::equal(secret20.begin(), secret20.end(), users->token(1)->secret.begin()));
}

// Operands that fill their object exactly go out whole and come back whole.
TEST_F(UserManagerTest, OperandsThatFillTheirObjectAreKept)
{
    const std::string name82(82, 'x');
    const std::string tokenName42(42, 'k');
    // Exactly 82 and 42 bytes are at the limit and are accepted, not cut.
    ASSERT_TRUE(manager->userAccountCreate(4, name82).ok());
    ASSERT_TRUE(manager->tokenAdd(2, tokenName42, Secret).ok());
    EXPECT_EQ(manager->userAccount(4)->name, name82);
    EXPECT_EQ(manager->tokenName(2), tokenName42);
    EXPECT_EQ(users->token(2)->secret, Secret);
}

TEST_F(UserManagerTest, UserAccountReadsEveryField)
{
    // Roles include a high bit no default role uses, and settings 7 sets enabled, two-factor and
    // locked together.
    auto user = User::named("Maintainer", 0x8000'0206u, 7).withPassword("maint-pw");
    user.tokens = 0b101;
    users->setUser(5, user);

    const auto account = manager->userAccount(5);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->slot, 5);
    EXPECT_EQ(account->name, "Maintainer");
    EXPECT_EQ(account->settings, 7u); // enabled, two factors, locked
    EXPECT_TRUE(account->isLocked());
    EXPECT_TRUE(account->requiresTwoFactor());
    EXPECT_EQ(account->authStatus, 1u);
    EXPECT_EQ(account->roles.toInt(), 0x8000'0206u);
    EXPECT_EQ(account->tokens, 0b101u);
    EXPECT_EQ(account->passwordExpiry, UserAccount::kPasswordNeverExpires);
    // All fields of the account come from one read request.
    EXPECT_EQ(requests().size(), 1u);

    // A free slot or a free token slot gives nullopt.
    EXPECT_EQ(manager->userAccount(6), std::nullopt); // free
    EXPECT_EQ(manager->tokenName(5), std::nullopt);
    EXPECT_EQ(manager->tokenName(1), "Token B");
}

// A free slot and a slot that cannot be read look alike through userAccount; readUserSlot
// tells them apart.
TEST_F(UserManagerTest, ReadUserSlotTellsAFreeSlotFromAFailedRead)
{
    users->setUser(5, User::named("Maintainer", 2));
    const auto taken = manager->readUserSlot(5);
    EXPECT_TRUE(taken.read);
    ASSERT_TRUE(taken.account.has_value());
    EXPECT_EQ(taken.account->name, "Maintainer");

    const auto empty = manager->readUserSlot(6);
    EXPECT_TRUE(empty.read);
    EXPECT_EQ(empty.account, std::nullopt);

    // The hook makes the device refuse one field, the token mask; that one failure fails the whole
    // slot read.
    rig.objectServer->setReadHook(ObjectId::userAccountTokens(5), [](uint16_t) -> uint8_t { return Sim::ObjectWire::AccessDenied; });
    const auto refused = manager->readUserSlot(5);
    EXPECT_FALSE(refused.read);
    EXPECT_EQ(refused.account, std::nullopt);
    // userAccount gives the same nullopt as for a free slot, which is why readUserSlot exists.
    EXPECT_EQ(manager->userAccount(5), std::nullopt);
    // Removes the hook so it cannot affect later reads.
    rig.objectServer->setReadHook(ObjectId::userAccountTokens(5), {});
}

TEST_F(UserManagerTest, SystemAccountsHaveTheirNamesAndOnlyEightExist)
{
    // Fields are settings 0, tokens 0b10, roles 256.
    users->setSystemAccount(6, {0, 0b10, 256});
    const auto account = manager->systemAccount(6);
    ASSERT_TRUE(account.has_value());
    // System accounts carry their fixed names from slotName.
    EXPECT_EQ(account->name, "Anonymous Bluetooth");
    EXPECT_FALSE(account->isEnabled());
    EXPECT_EQ(account->roles.toInt(), 256u);
    EXPECT_EQ(account->tokens, 0b10u);

    clearRequests();
    // Numbers outside 0 to 7 are refused without asking the device.
    EXPECT_EQ(manager->systemAccount(8), std::nullopt);
    EXPECT_EQ(manager->systemAccount(-1), std::nullopt);
    EXPECT_TRUE(requests().empty());
}

TEST_F(UserManagerTest, FindAccountByNameLooksInTheDefaultSlotFirst)
{
    const auto technician = manager->findAccountByName("Technician");
    ASSERT_TRUE(technician.has_value());
    EXPECT_EQ(technician->slot, 1);
    // Technician is found in its default slot 1 with one read and no scan.
    EXPECT_EQ(requests().size(), 1u); // slot 1 only, no scan

    // Moved away from its default slot: slot 1, then the scan, then the found slot.
    users->setUser(1, User::named("Somebody", 2));
    users->setUser(5, User::named("Technician", 918));
    clearRequests();
    const auto moved = manager->findAccountByName("Technician");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->slot, 5);
    const auto sent = requests();
    // Three requests: slot 1, the eight-name scan, then the full read of the slot found.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].read.front(), ObjectId::userAccountName(1));
    EXPECT_EQ(sent[1].read.size(), 8u);
    EXPECT_EQ(sent[2].read.front(), ObjectId::userAccountName(5));

    EXPECT_EQ(manager->findAccountByName("Nobody"), std::nullopt);
    // Operator is not in a default slot and is found by the scan.
    EXPECT_EQ(manager->findAccountByName("Operator")->slot, 3);
}

// Another client changes the database between the scan and the read of the slot it found:
// the slot then holds another account (or none), which is not handed out as the one asked for.
TEST_F(UserManagerTest, FindAccountByNameChecksTheNameOfTheSlotItReads)
{
    users->setUser(1, User::named("Somebody", 2));
    users->setUser(5, User::named("Technician", 918));
    const std::vector<std::pair<const char*, std::optional<User>>> rows{
        {"replaced by another account", User::named("Intruder", 0x20)},
        {"deleted", std::nullopt},
    };
    for (const auto& row : rows) {
        const char* what = row.first;
        const std::optional<User> replacement = row.second;
        users->setUser(5, User::named("Technician", 918));
        int reads = 0;
        // The second read of slot 5's name is the read of the slot that the scan found.
        rig.objectServer->setReadHook(ObjectId::userAccountName(5), [&, users = users](uint16_t) {
            if (++reads == 2)
                users->setUser(5, replacement.value_or(User{}));
            return uint8_t{0};
        });
        clearRequests();
        EXPECT_EQ(manager->findAccountByName("Technician"), std::nullopt) << what;
        // The manager reads the name again and compares it; it does not trust the scan's result
        // alone.
        EXPECT_EQ(reads, 2) << what;
        EXPECT_EQ(requests().size(), 3u) << what; // slot 1, the scan, slot 5
    }
    rig.objectServer->setReadHook(ObjectId::userAccountName(5), {});
}

// Backup, loss, restore: the account comes back whole, password included.
TEST_F(UserManagerTest, BackupThenRestoreBringsAnAccountBack)
{
    const auto backup = manager->backupUserAccount(3, Key);
    ASSERT_TRUE(backup.has_value());
    // A backup fills the 512-byte backup-data object.
    EXPECT_EQ(backup->size(), 512u);
    const auto before = users->user(3);
    ASSERT_TRUE(manager->userAccountDelete(3).ok());
    ASSERT_FALSE(manager->userAccount(3).has_value());

    // Another key does not open it; the slot stays free.
    EXPECT_EQ(manager->restoreUserAccount(3, OtherKey, *backup).code, 1);
    EXPECT_EQ(users->requests().back().status, Db::Refused);
    EXPECT_FALSE(users->user(3).has_value());

    ASSERT_TRUE(manager->restoreUserAccount(3, Key, *backup).ok());
    const auto after = users->user(3);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->name, "Operator");
    EXPECT_EQ(after->roles, before->roles);
    EXPECT_EQ(after->settings, before->settings);
    EXPECT_EQ(after->tokens, before->tokens);
    // The password comes back too, not only the fields the client can read.
    EXPECT_TRUE(after->hasPassword("operator-pw"));
}

TEST_F(UserManagerTest, BackupAndRestoreOfTokensSystemAccountsAndSettings)
{
    const auto token = manager->backupToken(1, Key);
    const auto system = manager->backupSystemAccount(5, Key);
    const auto settings = manager->backupSecuritySettings(Key);
    ASSERT_TRUE(token && system && settings);

    // The backups are encrypted: the token's secret is nowhere in its block.
    EXPECT_EQ(std::search(token->begin(), token->end(), Secret.begin(), Secret.begin() + 8), token->end());

    ASSERT_TRUE(manager->tokenRemove(1).ok());
    ASSERT_TRUE(manager->systemAccountChangeRoles(5, Roles(2)).ok());
    // Raises the minimum password length to 20 so the restore must bring back the earlier value.
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kMinimumPasswordLength, {20, 0}));

    // A token block can go into a slot other than its own.
    ASSERT_TRUE(manager->restoreToken(4, Key, *token).ok()); // into another slot
    EXPECT_EQ(users->token(4), (Db::Token{"Token B", Secret}));
    ASSERT_TRUE(manager->restoreSystemAccount(5, Key, *system).ok());
    // 518 is the value the roles had at backup time, before the change to 2.
    EXPECT_EQ(users->systemAccount(5).roles, 518u);
    ASSERT_TRUE(manager->restoreSecuritySettings(Key, *settings).ok());
    // The settings restore brings back 8, the value at backup time.
    EXPECT_EQ(rig.objectServer->value(ObjectId::kMinimumPasswordLength), (Bytes{8, 0}));

    // A block of one kind does not restore another.
    EXPECT_EQ(manager->restoreUserAccount(4, Key, *token).code, 1);
    EXPECT_EQ(users->requests().back().status, Db::Refused);
}

// Backups succeed on status 1 and restores on status 2, and on nothing else.
TEST_F(UserManagerTest, BackupAndRestoreStatuses)
{
    const auto backup = manager->backupUserAccount(3, Key);
    ASSERT_TRUE(backup.has_value());
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // Backup writes the slot, then the key, then code and trigger; status and data come back in
    // one read.
    EXPECT_EQ(sent[0].ids(), (std::vector<uint16_t>{ObjectId::kTargetSlot, ObjectId::kBackupKey,
                                                    ObjectId::kFunctionCode, ObjectId::kExecuteFunction}));
    EXPECT_EQ(sent[1].read, (std::vector<uint16_t>{ObjectId::kRequestStatus, ObjectId::kBackupData}));

    // Code 25 is the user backup: status 2 from it is failure.
    users->setFaults({.refusedFunctions = {{25, 2}}});
    EXPECT_EQ(manager->backupUserAccount(3, Key), std::nullopt);
    // Code 29 is the user restore: status 1 from it is failure, since restores need 2.
    users->setFaults({.refusedFunctions = {{29, 1}}});
    EXPECT_EQ(manager->restoreUserAccount(3, Key, *backup).code, 1);
    users->setFaults({});
    // Backing up a free slot fails.
    EXPECT_EQ(manager->backupUserAccount(6, Key), std::nullopt); // a free slot
}

TEST_F(UserManagerTest, ChangeOwnPasswordOfTheLoggedInUser)
{
    users->setLoggedInSlot(3);
    // A minimum of 4 lets "fresh-pw" through and still refuses "abc".
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kMinimumPasswordLength, {4, 0}));
    EXPECT_TRUE(manager->changeOwnPassword("fresh-pw").ok());
    EXPECT_TRUE(users->user(3)->hasPassword("fresh-pw"));
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // The own-password function needs neither slot nor function code, only the new password and
    // its trigger.
    EXPECT_EQ(sent[0].ids(), (std::vector<uint16_t>{ObjectId::kOwnNewPassword, ObjectId::kSetOwnPassword}));
    EXPECT_EQ(sent[1].read, std::vector<uint16_t>{ObjectId::kOwnPasswordSetStatus});

    EXPECT_EQ(manager->changeOwnPassword("fresh-pw").code, 1); // reused
    EXPECT_EQ(manager->changeOwnPassword("abc").code, 1);      // too short
    users->setLoggedInSlot(std::nullopt);
    // With nobody logged in the device refuses the change.
    EXPECT_EQ(manager->changeOwnPassword("other-pw").code, 1); // nobody logged in
}

// The same operations straight through the object-access client, without the queue.
TEST_F(UserManagerTest, WorksStraightOnTheClient)
{
    // Built on the client itself instead of the request queue.
    UserManager direct(client, client->dataMap());
    ASSERT_TRUE(direct.userAccountCreate(6, "Direct").ok());
    ASSERT_TRUE(direct.userAccountPasswordChange(6, "direct-password").ok());
    EXPECT_EQ(direct.userLastPasswordRequestStatus(), PasswordSetStatus::Changed);
    EXPECT_EQ(direct.findUserName("Direct"), 6);
    // After a password is set the account's auth status reads 1.
    EXPECT_EQ(direct.userAccount(6)->authStatus, 1u);
    EXPECT_TRUE(users->user(6)->hasPassword("direct-password"));
}

namespace {

// The compiled-in map without some ids.
class MapWithout : public Vexa::DataMap {
public:
    // Wraps the real map and makes the listed ids look unknown: type Invalid, size 0, no name and
    // no roles. All other ids are passed through to the wrapped map.
    MapWithout(std::shared_ptr<Vexa::DataMap> map, std::vector<uint16_t> hidden)
        : m_map(std::move(map))
        , m_hidden(std::move(hidden))
    {
    }
    bool supports(uint64_t code) const override { return m_map->supports(code); }
    std::string name(uint16_t id) const override { return hidden(id) ? std::string() : m_map->name(id); }
    uint16_t size(uint16_t id) const override { return hidden(id) ? 0 : m_map->size(id); }
    Vexa::NetworkObject::DisplayType type(uint16_t id) const override
    {
        return hidden(id) ? Vexa::NetworkObject::DisplayType::Invalid : m_map->type(id);
    }
    Roles readRoles(uint16_t id) const override { return hidden(id) ? Roles() : m_map->readRoles(id); }
    Roles writeRoles(uint16_t id) const override { return hidden(id) ? Roles() : m_map->writeRoles(id); }

private:
    // A linear search; the hidden lists here have one entry.
    bool hidden(uint16_t id) const { return std::find(m_hidden.begin(), m_hidden.end(), id) != m_hidden.end(); }
    std::shared_ptr<Vexa::DataMap> m_map;
    std::vector<uint16_t> m_hidden;
};

} // namespace

TEST_F(UserManagerTest, AMapWithoutTheStatusObjectSendsTheChangeAndFails)
{
    // Only the request-status object is hidden, so change requests can be written but their status
    // cannot be read.
    UserManager blind(service, std::make_shared<MapWithout>(client->dataMap(), std::vector<uint16_t>{ObjectId::kRequestStatus}));
    EXPECT_EQ(blind.userAccountDelete(3).code, 1);
    // The write went out alone: the device deleted the account although the manager reports
    // failure.
    EXPECT_FALSE(users->user(3).has_value()); // the device did it all the same
    EXPECT_EQ(requests().size(), 1u);

    // Operations that read the status with their result build it first and send nothing.
    clearRequests();
    // These read the status together with their result, so the request fails to build and nothing
    // is sent.
    EXPECT_EQ(blind.backupUserAccount(1, Key), std::nullopt);
    EXPECT_EQ(blind.resetSecuritySettings().code, 1);
    EXPECT_TRUE(requests().empty());

    UserManager noScan(service, std::make_shared<MapWithout>(client->dataMap(), std::vector<uint16_t>{ObjectId::tokenName(7)}));
    // Hiding one of the eight token names makes the whole scan fail: nullopt, although slots 2 to
    // 7 are free.
    EXPECT_EQ(noScan.findEmptyTokenSlot(), std::nullopt);
    // The password change reads kPasswordRequestStatus, which is not hidden, so it still succeeds.
    EXPECT_EQ(noScan.userAccountPasswordChange(1, "whatever-pw").code, 0);
}

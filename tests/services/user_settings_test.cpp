// UserManager's security settings and access settings against the simulated user database,
// through the request queue and the secure session.

#include "services/user_manager.h"

#include "user_service_rig.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <any>

using namespace UserManagement;
using Db = Sim::UserDatabase;
using Errors = NonSecureSettingsWriteErrors;
using ErrorMask = Flags<NonSecureSettingsWriteErrors>;

namespace {

constexpr uint32_t Technician = Sim::RoleBits::Technician;
constexpr uint32_t SafetyExpert = Sim::RoleBits::SafetyExpert;

class UserSettingsTest : public UserServiceTest {
protected:
    void SetUp() override
    {
        UserServiceTest::SetUp();
        // The manager is built after the base SetUp, so it uses the service and client that SetUp
        // created.
        manager = std::make_shared<UserManager>(service, client->dataMap());
        // Slot 0 holds an account named "Admin" with SessionRoles and a password, so every test
        // starts with an administrator account to find.
        users->setUser(0, User::named("Admin", SessionRoles).withPassword("admin-password"));
        // Clearing here means later request counts only see what the test itself and the manager
        // send, not this seeding.
        clearRequests();
    }

    // Default accounts as a device without secure user management keeps them, and anonymous
    // roles that agree with them.
    void seedAccessModel(bool technicianProtected, bool safetyExpertProtected)
    {
        // A protected account is enabled and gets the password name + "-pw". An unprotected one is
        // neither enabled nor given a password.
        auto account = [](const char* name, uint32_t roles, bool isProtected) {
            auto user = User::named(name, roles, isProtected ? Db::Enabled : 0);
            return isProtected ? std::move(user).withPassword(std::string(name) + "-pw") : user;
        };
        users->setUser(1, account("Technician", 918, technicianProtected));
        users->setUser(2, account("Safety Expert", 982, safetyExpertProtected));
        // The anonymous base roles are 2, plus the Technician bit when the technician is
        // unprotected, plus the SafetyExpert bit when the safety expert is unprotected. For
        // example, seedAccessModel(true, false) gives 2 + SafetyExpert.
        const uint32_t base = 2 + (technicianProtected ? 0 : Technician) + (safetyExpertProtected ? 0 : SafetyExpert);
        // Account 4 gets 129 whatever the flags are, so it never carries the Technician bit.
        users->setSystemAccount(4, {Db::Enabled, 0, 129});
        // Accounts 5 and 7 differ from each other only in the extra 512 or 256 added to the same
        // base.
        users->setSystemAccount(5, {Db::Enabled, 0, base + 512});
        users->setSystemAccount(7, {Db::Enabled, 0, base + 256});
        // The seeding's own requests are dropped, so writes() and requests() only count what the
        // manager sends afterwards.
        clearRequests();
    }

    // Counts the write requests among those recorded since the last clearRequests(). Read requests
    // are not counted.
    size_t writes() const
    {
        size_t count = 0;
        for (const auto& request : requests())
            count += request.isWrite() ? 1 : 0;
        return count;
    }

    // std::any_cast throws std::bad_any_cast if the result's value holds anything other than an
    // ErrorMask.
    static ErrorMask errorsOf(const Result& result) { return std::any_cast<ErrorMask>(result.value); }

    std::shared_ptr<UserManager> manager;
};

} // namespace

TEST_F(UserSettingsTest, ReadSecuritySettings)
{
    // Account 6 is stored disabled with no roles, which is why anonEnableBLE reads back as false
    // below.
    users->setSystemAccount(6, {0, 0, 0});
    const auto settings = manager->readSecuritySettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->enableBLE);
    EXPECT_FALSE(settings->lockControlElements);
    EXPECT_EQ(settings->authRetryTimeFrame, 300u);
    EXPECT_EQ(settings->authRetryCount, 5u);
    EXPECT_EQ(settings->minimumPasswordLength, 8u);
    EXPECT_EQ(settings->sessionInactivityTimeout, 900u);
    EXPECT_EQ(settings->pairingTimeout, 120u);
    EXPECT_EQ(settings->auditWarningLevelUncritical, 50u);
    EXPECT_EQ(settings->auditWarningLevelRelevant, 75u);
    EXPECT_EQ(settings->auditWarningLevelCritical, 90u);
    EXPECT_FALSE(settings->anonEnableBLE);
    EXPECT_TRUE(settings->anonEnableBLEPaired);
    EXPECT_TRUE(settings->anonEnableModbus);
    EXPECT_TRUE(settings->anonEnableUSB);
    EXPECT_EQ(settings->anonRolesBLEPaired, 262u);
    EXPECT_EQ(settings->anonRolesModbus, 129u);
    EXPECT_EQ(settings->anonRolesUSB, 518u);

    // One read of the ten settings, then accounts 6, 7, 4 and 5 one by one.
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].read.size(), 10u);
    EXPECT_EQ(sent[1].read.front(), ObjectId::systemAccountRoles(6));
    EXPECT_EQ(sent[2].read.front(), ObjectId::systemAccountRoles(7));
    EXPECT_EQ(sent[3].read.front(), ObjectId::systemAccountRoles(4));
    EXPECT_EQ(sent[4].read.front(), ObjectId::systemAccountRoles(5));
}

TEST_F(UserSettingsTest, ReadSecuritySettingsFailsWhenAnAnonymousAccountCannotBeRead)
{
    // Only account 5's roles read fails, with DeviceBusy. One anonymous account that cannot be
    // read makes the whole read return nullopt rather than partial settings.
    rig.objectServer->setReadHook(ObjectId::systemAccountRoles(5), [](uint16_t) { return uint8_t{Sim::ObjectWire::DeviceBusy}; });
    EXPECT_EQ(manager->readSecuritySettings(), std::nullopt);
}

TEST_F(UserSettingsTest, WriteSecuritySettingsThenReadThemBack)
{
    SecuritySettings wanted;
    wanted.enableBLE = false;
    wanted.lockControlElements = true;
    // 70000 does not fit in 16 bits. Together with 100000 below, this checks that the 4-byte
    // objects keep the full value.
    wanted.authRetryTimeFrame = 70000;
    wanted.authRetryCount = 3;
    wanted.minimumPasswordLength = 12;
    wanted.sessionInactivityTimeout = 100000;
    wanted.pairingTimeout = 45;
    wanted.auditWarningLevelUncritical = 10;
    wanted.auditWarningLevelRelevant = 20;
    wanted.auditWarningLevelCritical = 30;
    wanted.anonEnableBLE = true;
    wanted.anonRolesBLE = 2 + 256;
    wanted.anonEnableBLEPaired = false;
    wanted.anonRolesBLEPaired = 6 + 256;
    wanted.anonEnableModbus = true;
    wanted.anonRolesModbus = 129;
    wanted.anonEnableUSB = true;
    wanted.anonRolesUSB = 2 + 512;

    ASSERT_TRUE(manager->writeSecuritySettings(wanted).ok());
    // Eight management functions (enable, roles per account) and ten single writes.
    EXPECT_EQ(users->requests().size(), 8u);
    EXPECT_EQ(writes(), 18u);
    // Account 7 ends up disabled with roles 6 + 256, taken from anonEnableBLEPaired and
    // anonRolesBLEPaired.
    EXPECT_EQ(users->systemAccount(7), (Db::SystemAccount{0, 0, 6 + 256}));
    // 70000 is 0x00011170, stored little-endian as 0x70, 0x11, 0x01, 0x00.
    EXPECT_EQ(rig.objectServer->value(ObjectId::kAuthRetryTimeFrame), (Bytes{0x70, 0x11, 0x01, 0x00}));

    const auto read = manager->readSecuritySettings();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->enableBLE, wanted.enableBLE);
    EXPECT_EQ(read->lockControlElements, wanted.lockControlElements);
    EXPECT_EQ(read->authRetryTimeFrame, wanted.authRetryTimeFrame);
    EXPECT_EQ(read->minimumPasswordLength, wanted.minimumPasswordLength);
    EXPECT_EQ(read->sessionInactivityTimeout, wanted.sessionInactivityTimeout);
    EXPECT_EQ(read->auditWarningLevelCritical, wanted.auditWarningLevelCritical);
    EXPECT_EQ(read->anonEnableBLE, true);
    EXPECT_EQ(read->anonRolesBLE, wanted.anonRolesBLE);
    EXPECT_EQ(read->anonEnableBLEPaired, false);
    EXPECT_EQ(read->anonRolesUSB, wanted.anonRolesUSB);
}

// The write stops at the first part the device refuses: what follows keeps what the device
// holds, and the report names the parts written and the one refused.
TEST_F(UserSettingsTest, WriteSecuritySettingsStopsAtTheFirstRefusal)
{
    using Part = SecuritySetting;
    // The report lists these eight anonymous-account parts first, because the write sends the
    // accounts before the settings objects.
    const std::vector<Part> anonymousParts{Part::AnonEnableBLE,    Part::AnonRolesBLE,    Part::AnonEnableBLEPaired,
                                           Part::AnonRolesBLEPaired, Part::AnonEnableModbus, Part::AnonRolesModbus,
                                           Part::AnonEnableUSB,    Part::AnonRolesUSB};
    // Known starting values let the checks below tell a written object from one left untouched.
    // For example, {0x84, 0x03, 0, 0} is 900, and {120, 0, 0, 0} is 120.
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kMinimumPasswordLength, {8, 0}));
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kSessionInactivityTimeout, {0x84, 0x03, 0, 0}));
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kPairingTimeout, {120, 0, 0, 0}));
    // Account 5 starts with roles 518, so the wanted 2 + 512 = 514 is visible once it is written.
    users->setSystemAccount(5, {Db::Enabled, 0, 518});
    SecuritySettings wanted;
    wanted.minimumPasswordLength = 12;
    wanted.sessionInactivityTimeout = 300;
    wanted.pairingTimeout = 45;
    wanted.anonEnableUSB = true;
    wanted.anonRolesUSB = 2 + 512;
    auto reportOf = [](const Result& result) { return std::any_cast<SecuritySettingsWriteReport>(result.value); };

    // A settings object refused: the objects before it are on the device, those after it not.
    rig.objectServer->setWriteCheck(ObjectId::kSessionInactivityTimeout, [](uint16_t, const Bytes&) -> uint8_t {
        return Sim::ObjectWire::AccessDenied;
    });
    // The device refuses only SessionInactivityTimeout. The accounts and the first five settings
    // objects are already written by then.
    const Result refusedObject = manager->writeSecuritySettings(wanted);
    EXPECT_EQ(refusedObject.code, 1);
    std::vector<Part> written = anonymousParts;
    written.insert(written.end(), {Part::EnableBLE, Part::LockControlElements, Part::AuthRetryTimeFrame,
                                   Part::AuthRetryCount, Part::MinimumPasswordLength});
    EXPECT_EQ(reportOf(refusedObject).written, written);
    EXPECT_EQ(reportOf(refusedObject).refused, Part::SessionInactivityTimeout);
    // MinimumPasswordLength is written as 12, while SessionInactivityTimeout keeps 900 and
    // PairingTimeout keeps 120.
    EXPECT_EQ(rig.objectServer->value(ObjectId::kMinimumPasswordLength), (Bytes{12, 0}));
    EXPECT_EQ(rig.objectServer->value(ObjectId::kSessionInactivityTimeout), (Bytes{0x84, 0x03, 0, 0}));
    EXPECT_EQ(rig.objectServer->value(ObjectId::kPairingTimeout), (Bytes{120, 0, 0, 0}));
    // Account 5 already holds 514, because the accounts are written before the refused object.
    EXPECT_EQ(users->systemAccount(5), (Db::SystemAccount{Db::Enabled, 0, 2 + 512}));

    // The first anonymous account refused: nothing after it is sent.
    rig.objectServer->setWriteCheck(ObjectId::kSessionInactivityTimeout, nullptr);
    // This restores the values the first run changed, so the second run starts from the same
    // state.
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kMinimumPasswordLength, {8, 0}));
    users->setSystemAccount(5, {Db::Enabled, 0, 518});
    // The only refusal is SystemAccountDisable for account 4.
    users->setFaults({.refusedFunctions = {{static_cast<uint16_t>(UserManager::Function::SystemAccountDisable), 4}}});
    clearRequests();
    const Result refusedAccount = manager->writeSecuritySettings(wanted);
    EXPECT_EQ(refusedAccount.code, 1);
    EXPECT_TRUE(reportOf(refusedAccount).written.empty());
    EXPECT_EQ(reportOf(refusedAccount).refused, Part::AnonEnableBLE);
    // A single write request went out, the refused one.
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(rig.objectServer->value(ObjectId::kMinimumPasswordLength), (Bytes{8, 0}));
    EXPECT_EQ(users->systemAccount(5), (Db::SystemAccount{Db::Enabled, 0, 518}));

    // All taken: every part is named as written.
    users->setFaults({});
    // With the faults cleared, the same wanted settings are written in full.
    const Result taken = manager->writeSecuritySettings(wanted);
    EXPECT_TRUE(taken.ok());
    // 18 parts are named: the eight anonymous parts plus the ten settings objects.
    EXPECT_EQ(reportOf(taken).written.size(), 18u);
    EXPECT_EQ(reportOf(taken).refused, std::nullopt);
}

TEST_F(UserSettingsTest, ResetSecuritySettings)
{
    // The length is set to 20 and account 5 to a disabled state, so the reset is visible in both.
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kMinimumPasswordLength, {20, 0}));
    users->setSystemAccount(5, {0, 0, 2});
    ASSERT_TRUE(manager->resetSecuritySettings().ok());
    EXPECT_EQ(rig.objectServer->value(ObjectId::kMinimumPasswordLength), (Bytes{8, 0}));
    EXPECT_EQ(users->systemAccount(5), (Db::SystemAccount{Db::Enabled, 0, 518}));
    // The last database request is function 33 on account 0 with status Done.
    EXPECT_EQ(users->requests().back(), (Db::Request{33, 0, Db::Done}));
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // The reset is started by writing the function code and the execute object in one request.
    EXPECT_EQ(sent[0].ids(), (std::vector<uint16_t>{ObjectId::kFunctionCode, ObjectId::kExecuteFunction}));

    // Refusing function 33 on account 0 makes the reset report code 1.
    users->setFaults({.refusedFunctions = {{33, 0}}});
    EXPECT_EQ(manager->resetSecuritySettings().code, 1);
    // The outcome is unknown when the status cannot be read: not a success.
    users->setFaults({.statusReadException = Sim::ObjectWire::AccessDenied});
    EXPECT_EQ(manager->resetSecuritySettings().code, 1);
}

TEST_F(UserSettingsTest, ReadNonSecureSettingsOfAConsistentDevice)
{
    // The technician is protected and the safety expert is open, and the anonymous roles agree
    // with that, so nothing needs repair.
    seedAccessModel(true, false);
    // Bluetooth is switched off on the device, so bluetoothIsEnabled must read false.
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kEnableBLE, {0, 0}));
    const auto settings = manager->readNonSecureSettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->technicianIsProtected);
    EXPECT_TRUE(settings->technicianHasPassword);
    EXPECT_FALSE(settings->safetyExpertIsProtected);
    EXPECT_FALSE(settings->safetyExpertHasPassword);
    EXPECT_FALSE(settings->bluetoothIsEnabled);
    // Reading never fills in any of the new-password fields.
    EXPECT_FALSE(settings->newTechnicianPassword || settings->newSafetyExpertPassword || settings->newAdminPassword);
}

// Reading repairs what disagrees, and says so: an open technician (anonymous access must then
// include Technician, which the Modbus account never does) makes every read write the
// anonymous roles again.
TEST_F(UserSettingsTest, ReadNonSecureSettingsRepairsAndLogsIt)
{
    // Seeding already gives accounts 5 and 7 the Technician bit. The expected roles therefore
    // equal the seeded ones, and the three writes come from the disagreement check rather than
    // from changed values.
    seedAccessModel(false, true);
    LogCapture log;
    const auto settings = manager->readNonSecureSettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_FALSE(settings->technicianIsProtected);
    EXPECT_TRUE(settings->safetyExpertIsProtected);
    EXPECT_EQ(users->systemAccount(5).roles, 2u + Technician + 512);
    EXPECT_EQ(users->systemAccount(7).roles, 2u + Technician + 256);
    // Account 4 keeps 129.
    EXPECT_EQ(users->systemAccount(4).roles, 129u);
    EXPECT_TRUE(log.containsText("UserManager::readNonSecureSettings(): the device's access settings disagree"));
    EXPECT_EQ(writes(), 3u);
}

TEST_F(UserSettingsTest, ReadNonSecureSettingsDisablesATechnicianWithoutPassword)
{
    seedAccessModel(true, true);
    // The technician is enabled but has no password, which is not a consistent protected state.
    users->setUser(1, User::named("Technician", 918, Db::Enabled)); // enabled, no password
    LogCapture log;
    const auto settings = manager->readNonSecureSettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_FALSE(settings->technicianIsProtected);
    EXPECT_FALSE(settings->technicianHasPassword);
    EXPECT_EQ(users->user(1)->settings & Db::Enabled, 0);
    // The first read only disables the account. Account 5 still lacks Technician here, because the
    // seeding with both accounts protected gave base 2.
    EXPECT_EQ(users->systemAccount(5).roles & Technician, 0u);
    EXPECT_TRUE(log.containsText("disabling the account Technician"));

    // The next read finds a disabled technician whom anonymous access does not stand in for,
    // and opens the technician's functions to everybody.
    ASSERT_TRUE(manager->readNonSecureSettings().has_value());
    EXPECT_EQ(users->systemAccount(5).roles & Technician, Technician);
    EXPECT_EQ(users->systemAccount(7).roles & Technician, Technician);
}

// On a device without the default accounts, reading creates them with their fixed roles in
// the first free slots, the last slot included.
TEST_F(UserSettingsTest, ReadNonSecureSettingsCreatesMissingDefaultAccounts)
{
    // Slots 1 to 6 hold ordinary accounts with roles 2, and slot 3 is then emptied. The only free
    // slots are 3 and 7, so Technician lands in 3 and Safety Expert in 7.
    for (int slot = 1; slot < 7; ++slot)
        users->setUser(slot, User::named("User " + std::to_string(slot), 2));
    users->setUser(3, User{}); // free
    LogCapture log;
    ASSERT_TRUE(manager->readNonSecureSettings().has_value());
    ASSERT_TRUE(users->user(3).has_value());
    EXPECT_EQ(users->user(3)->name, "Technician");
    EXPECT_EQ(users->user(3)->roles, 918u);
    ASSERT_TRUE(users->user(7).has_value());
    EXPECT_EQ(users->user(7)->name, "Safety Expert");
    EXPECT_EQ(users->user(7)->roles, 982u);
    EXPECT_TRUE(log.contains("UserManager::ensureDefaultAccount(): creating the account Technician in slot 3 with roles 918"));

    // Found on the next read, in slot 7 too: nothing is created twice.
    const auto before = users->requests().size();
    ASSERT_TRUE(manager->readNonSecureSettings().has_value());
    // Function code 12 is the one this test treats as creating an account. None may appear in the
    // requests of the second read.
    for (size_t i = before; i < users->requests().size(); ++i)
        EXPECT_NE(users->requests()[i].code, 12) << "created again";
}

TEST_F(UserSettingsTest, ReadNonSecureSettingsGivesDefaultAccountsTheirRoles)
{
    seedAccessModel(true, true);
    // The technician has the wrong roles, 6 instead of 918. Reading restores 918 and logs the old
    // and new values.
    users->setUser(1, User::named("Technician", 6, Db::Enabled).withPassword("Technician-pw"));
    LogCapture log;
    ASSERT_TRUE(manager->readNonSecureSettings().has_value());
    EXPECT_EQ(users->user(1)->roles, 918u);
    EXPECT_TRUE(log.contains("UserManager::ensureDefaultAccount(): Technician roles 6 918"));
}

TEST_F(UserSettingsTest, WriteNonSecureSettingsWithNothingChangedSendsNothing)
{
    seedAccessModel(true, false);
    NonSecureSettings settings;
    settings.technicianIsProtected = true;
    // With before equal to after, the manager sends no request at all and still returns code 0
    // with an empty mask.
    const Result result = manager->writeNonSecureSettings(settings, settings);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(errorsOf(result), ErrorMask());
    EXPECT_TRUE(requests().empty());
}

TEST_F(UserSettingsTest, WriteNonSecureSettingsBluetoothOnly)
{
    seedAccessModel(true, true);
    NonSecureSettings before;
    // Only bluetoothIsEnabled differs, so exactly one write, to EnableBLE, is expected.
    before.bluetoothIsEnabled = true;
    NonSecureSettings after = before;
    after.bluetoothIsEnabled = false;
    const Result result = manager->writeNonSecureSettings(before, after);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(errorsOf(result), ErrorMask());
    EXPECT_EQ(rig.objectServer->value(ObjectId::kEnableBLE), (Bytes{0, 0}));
    EXPECT_EQ(writes(), 1u);
}

// Protecting the technician: password set, account enabled, anonymous access without
// Technician; the admin password changes too.
TEST_F(UserSettingsTest, WriteNonSecureSettingsProtectsTheTechnician)
{
    // Both accounts start open, so the anonymous base is 2 + Technician + SafetyExpert.
    seedAccessModel(false, false);
    NonSecureSettings before;
    NonSecureSettings after;
    after.technicianIsProtected = true;
    after.newTechnicianPassword = "tech-secret-1";
    after.newAdminPassword = "admin-secret-1";
    const Result result = manager->writeNonSecureSettings(before, after);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(errorsOf(result), ErrorMask());
    EXPECT_TRUE(users->user(1)->hasPassword("tech-secret-1"));
    EXPECT_EQ(users->user(1)->settings & Db::Enabled, Db::Enabled);
    // Protecting the technician removes only the Technician bit: 2 + SafetyExpert + 512 on account
    // 5, and + 256 on account 7.
    EXPECT_EQ(users->systemAccount(5).roles, 2u + SafetyExpert + 512);
    EXPECT_EQ(users->systemAccount(7).roles, 2u + SafetyExpert + 256);
    EXPECT_TRUE(users->user(0)->hasPassword("admin-secret-1"));

    // Reading back afterwards confirms the device now agrees with the written state.
    const auto read = manager->readNonSecureSettings();
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->technicianIsProtected);
    EXPECT_FALSE(read->safetyExpertIsProtected);
}

// The device refuses a password it has seen: the account is deleted, re-created with its name
// and roles, and the password set on the fresh account.
TEST_F(UserSettingsTest, ReusedPasswordRecreatesTheAccount)
{
    seedAccessModel(true, true);
    auto technician = *users->user(1);
    // Giving the account a token means re-creation can be seen: a fresh account comes back with
    // tokens 0.
    technician.tokens = 0b1;
    users->setUser(1, technician);
    NonSecureSettings before;
    before.technicianIsProtected = before.safetyExpertIsProtected = true;
    NonSecureSettings after = before;
    // This is the password seeding already gave the technician, so the device refuses it as
    // reused.
    after.newTechnicianPassword = "Technician-pw"; // the current one

    LogCapture log;
    const Result result = manager->writeNonSecureSettings(before, after);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(errorsOf(result), ErrorMask());
    const auto recreated = users->user(1);
    ASSERT_TRUE(recreated.has_value());
    EXPECT_EQ(recreated->name, "Technician");
    EXPECT_EQ(recreated->roles, 918u);
    EXPECT_TRUE(recreated->hasPassword("Technician-pw"));
    EXPECT_EQ(recreated->tokens, 0u); // what the device gives a new account
    EXPECT_EQ(recreated->settings & Db::Enabled, Db::Enabled);

    std::vector<uint16_t> codes;
    for (const auto& request : users->requests())
        codes.push_back(request.code);
    // These are the function codes of the whole sequence, in the order the database received them.
    EXPECT_EQ(codes, (std::vector<uint16_t>{22, 13, 12, 20, 22, 15, 10, 10, 10}));
    EXPECT_TRUE(log.containsText("UserManager::applyDefaultAccount(): recreating user account... Technician in slot 1"));
    EXPECT_TRUE(log.contains("UserManager::applyDefaultAccount(): Technician password change status 1"));
    // The password itself must never appear in the log, even though status and slot are logged.
    EXPECT_FALSE(log.containsText("Technician-pw"));
}

// A new administrator password on a device without an "Admin" account has nowhere to go:
// reported as not done, and no password of any account changes.
TEST_F(UserSettingsTest, AnAdminPasswordWithoutAnAdminAccountIsNotDone)
{
    seedAccessModel(true, true);
    // Slot 0 is emptied and no other account is named "Admin". Slot 3's account has a password
    // that must survive unchanged.
    users->setUser(0, User{});
    users->setUser(3, User::named("Operator", 2).withPassword("operator-pw"));
    clearRequests();
    NonSecureSettings before;
    before.technicianIsProtected = before.safetyExpertIsProtected = true;
    NonSecureSettings after = before;
    after.newAdminPassword = "admin-secret-1";

    const Result result = manager->writeNonSecureSettings(before, after);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(errorsOf(result), ErrorMask(Errors::AdminPasswordFailed));
    // No database request is sent at all, so no account's password can change.
    EXPECT_TRUE(users->requests().empty());
    EXPECT_EQ(users->user(0), std::nullopt);
    EXPECT_TRUE(users->user(3)->hasPassword("operator-pw"));
}

// "Admin" is found outside its default slot, and another client puts another account into
// that slot before it is read again: the new password must not go to that account.
TEST_F(UserSettingsTest, AnAdminPasswordNeverGoesToTheAccountThatTookTheAdminsSlot)
{
    seedAccessModel(true, true);
    users->setUser(0, User::named("Somebody", 2).withPassword("somebody-pw"));
    users->setUser(4, User::named("Admin", SessionRoles).withPassword("admin-password"));
    // The hook counts reads of account 4's name. On the second read it replaces the account with
    // "Operator", as another client would.
    int reads = 0;
    rig.objectServer->setReadHook(ObjectId::userAccountName(4), [&, users = users](uint16_t) {
        if (++reads == 2)
            users->setUser(4, User::named("Operator", 2).withPassword("operator-pw"));
        return uint8_t{0};
    });
    NonSecureSettings before;
    before.technicianIsProtected = before.safetyExpertIsProtected = true;
    NonSecureSettings after = before;
    after.newAdminPassword = "admin-secret-1";

    const Result result = manager->writeNonSecureSettings(before, after);
    // The hook is removed before the checks, so it cannot run after reads goes out of scope.
    rig.objectServer->setReadHook(ObjectId::userAccountName(4), {});
    // Exactly two reads are expected: the one that found "Admin" and the one just before the
    // password change, which now sees "Operator".
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(errorsOf(result), ErrorMask(Errors::AdminPasswordFailed));
    EXPECT_TRUE(users->requests().empty());
    // Neither the account now in slot 4 nor the one in slot 0 gets the new password.
    EXPECT_TRUE(users->user(4)->hasPassword("operator-pw"));
    EXPECT_TRUE(users->user(0)->hasPassword("somebody-pw"));
}

// One case of the parameterised test: faults for the simulated database, whether the device
// refuses the Bluetooth write, and the error bits expected in return.
struct WriteFailureRow {
    const char* name;
    Db::Faults faults;
    bool bluetoothRefused;
    ErrorMask errors;
};

// Google Test uses this to print a parameter, so failure messages show the row's name.
void PrintTo(const WriteFailureRow& row, std::ostream* out) { *out << row.name; }

class UserSettingsWriteFailure : public UserSettingsTest, public ::testing::WithParamInterface<WriteFailureRow> {};

// Each part that fails sets its bit; the others are done all the same.
TEST_P(UserSettingsWriteFailure, ReportsWhichWritesFailed)
{
    const WriteFailureRow& row = GetParam();
    // The technician starts open and the safety expert protected. The write below reverses both,
    // so every part of the write has work to do.
    seedAccessModel(false, true);
    // Bluetooth starts off, so a successful write shows up as 1 and a failed one leaves 0.
    ASSERT_TRUE(rig.objectServer->setValue(ObjectId::kEnableBLE, {0, 0}));
    users->setFaults(row.faults);
    if (row.bluetoothRefused)
        rig.objectServer->setWriteCheck(ObjectId::kEnableBLE,
                                        [](uint16_t, const Bytes&) { return uint8_t{Sim::ObjectWire::AccessDenied}; });
    NonSecureSettings before;
    before.safetyExpertIsProtected = true;
    NonSecureSettings after = before;
    after.technicianIsProtected = true;
    after.newTechnicianPassword = "tech-secret-1";
    after.safetyExpertIsProtected = false;
    after.newAdminPassword = "admin-secret-1";
    after.bluetoothIsEnabled = true;

    const Result result = manager->writeNonSecureSettings(before, after);
    // The code is 1 exactly when at least one error bit is expected, and 0 otherwise.
    EXPECT_EQ(result.code, row.errors.isEmpty() ? 0 : 1);
    EXPECT_EQ(errorsOf(result).toInt(), row.errors.toInt());
    // When the technician's protection fails, the account must be left disabled rather than
    // enabled without its new password.
    if (row.errors.testFlag(Errors::TechnicianAccountFailed)) {
        EXPECT_EQ(users->user(1)->settings & Db::Enabled, 0) << "a failed protection disables the account";
    }
    const bool bluetoothFailed = row.errors.testFlag(Errors::BluetoothWriteFailed);
    EXPECT_EQ(rig.objectServer->value(ObjectId::kEnableBLE), (Bytes{uint8_t(bluetoothFailed ? 0 : 1), 0}));
}

// The last argument names each instantiated test after its row, for example
// ReportsWhichWritesFailed/BluetoothRefused.
INSTANTIATE_TEST_SUITE_P(
    UserManager, UserSettingsWriteFailure,
    ::testing::Values(
        WriteFailureRow{"NothingFails", {}, false, ErrorMask()},
        // Every password change refused: technician and admin fail.
        WriteFailureRow{"PasswordsRefused", {.refusedFunctions = {{22, 2}}}, false,
                        Errors::TechnicianAccountFailed | Errors::AdminPasswordFailed},
        WriteFailureRow{"AnonymousRolesRefused", {.refusedFunctions = {{10, 4}}}, false,
                        Errors::TechnicianAnonymousRolesFailed | Errors::SafetyExpertAnonymousRolesFailed},
        WriteFailureRow{"DisableRefused", {.refusedFunctions = {{16, 4}}}, false,
                        ErrorMask(Errors::SafetyExpertAnonymousRolesFailed)},
        WriteFailureRow{"BluetoothRefused", {}, true, ErrorMask(Errors::BluetoothWriteFailed)}),
    [](const auto& info) { return std::string(info.param.name); });

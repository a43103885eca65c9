// CurrentUser against the simulated device's own-user objects, through the request queue and
// the secure session.

#include "services/current_user.h"

#include "user_service_rig.h"

#include <gtest/gtest.h>

using namespace UserManagement;
using Db = Sim::UserDatabase;

namespace {

// Fixture that puts an operator account into slot 3 of the simulated user database and marks that
// slot as the logged-in one. It then builds the CurrentUser under test on the shared service and
// the client's data map.
class CurrentUserTest : public UserServiceTest {
protected:
    void SetUp() override
    {
        UserServiceTest::SetUp();
        // The account holds the session roles plus the Operator bit, so the mask that readInfos
        // reports can be checked exactly. Its known password is both the current password and the
        // first entry of the password history.
        auto me = User::named("Operator", SessionRoles | Sim::RoleBits::Operator).withPassword("operator-pw");
        // A fixed expiry that differs from kPasswordNeverExpires, so a real read can be told apart
        // from the default record.
        me.passwordExpiry = 1'900'000'000;
        users->setUser(3, me);
        // The device's own-user objects report the logged-in slot, so every kOwn* object in these
        // tests reads or changes this account.
        users->setLoggedInSlot(3);
        current = std::make_unique<CurrentUser>(service, client->dataMap());
        // Drops the requests made while the fixture was built, so each test counts only its own
        // traffic.
        clearRequests();
    }

    // Before its first readInfos this holds the default record: no roles, no active password, and
    // a password that never expires.
    std::unique_ptr<CurrentUser> current;
};

} // namespace

TEST_F(CurrentUserTest, ReadInfosFillsRolesPasswordStateAndExpiry)
{
    // Nothing has been read yet, so all three values are still the defaults.
    EXPECT_TRUE(current->roles().isEmpty());
    EXPECT_FALSE(current->passwordIsActive());
    EXPECT_EQ(current->passwordExpiry(), UserAccount::kPasswordNeverExpires);

    ASSERT_TRUE(current->readInfos().ok());
    EXPECT_EQ(current->roles().toInt(), SessionRoles | Sim::RoleBits::Operator);
    EXPECT_TRUE(current->passwordIsActive());
    EXPECT_EQ(current->passwordExpiry(), 1'900'000'000u);
    const auto sent = requests();
    // A single read request carries all three own-user objects in this order. Splitting or
    // reordering the reads fails here.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].read, (std::vector<uint16_t>{ObjectId::kOwnRoles, ObjectId::kOwnAuthStatus,
                                                   ObjectId::kOwnPasswordExpiry}));
}

// Only bit 0 of the authentication status says that a password is active.
TEST_F(CurrentUserTest, PasswordIsActiveIsBitZero)
{
    // Each pair is a status value and the flag expected for it. Values 3 and 1 have bit 0 set; 2
    // has only bit 1, which must not count.
    for (const auto& [authStatus, active] : std::vector<std::pair<uint16_t, bool>>{{3, true}, {2, false}, {1, true}, {0, false}}) {
        // Copies the stored account and changes only its status, so roles and password stay as the
        // fixture set them.
        auto me = *users->user(3);
        me.authStatus = authStatus;
        users->setUser(3, me);
        ASSERT_TRUE(current->readInfos().ok());
        EXPECT_EQ(current->passwordIsActive(), active) << authStatus;
    }
}

TEST_F(CurrentUserTest, FailedReadKeepsThePreviousRecord)
{
    ASSERT_TRUE(current->readInfos().ok());
    // Every read of kOwnRoles now answers DeviceBusy, which fails the whole combined read.
    rig.objectServer->setReadHook(ObjectId::kOwnRoles, [](uint16_t) { return uint8_t{Sim::ObjectWire::DeviceBusy}; });
    // The device's account changes as well. If the failed read overwrote anything, the roles would
    // show 2 instead of the earlier mask.
    users->setUser(3, User::named("Operator", 2));
    // A failed read returns code 1 and leaves the values from the earlier successful read in
    // place.
    EXPECT_EQ(current->readInfos().code, 1);
    EXPECT_EQ(current->roles().toInt(), SessionRoles | Sim::RoleBits::Operator);
    EXPECT_TRUE(current->passwordIsActive());
}

// One setPassword case: the password sent, the faults put into the database, the status
// setPassword must return, and whether slot 3 afterwards holds that password.
struct SetPasswordRow {
    const char* name;
    std::string password;
    Db::Faults faults;
    uint16_t status;
    bool changed;
};

// Lets gtest name a failing row by its name instead of dumping its bytes.
void PrintTo(const SetPasswordRow& row, std::ostream* out) { *out << row.name; }

class CurrentUserSetPassword : public CurrentUserTest, public ::testing::WithParamInterface<SetPasswordRow> {};

// Write the new password, run the function, read its status: the device's status comes back
// as it is, its own values included.
TEST_P(CurrentUserSetPassword, ReturnsTheDevicesStatus)
{
    const SetPasswordRow& row = GetParam();
    users->setFaults(row.faults);
    // Compared as the raw uint16_t, so a device-specific value such as 7 still compares even where
    // no enumerator names it.
    EXPECT_EQ(static_cast<uint16_t>(current->setPassword(row.password)), row.status);
    // For "Reused" this is true because the account keeps the password it already had. For
    // "StatusUnreadable" it is true because the change went through even though its status could
    // not be read.
    EXPECT_EQ(users->user(3)->hasPassword(row.password), row.changed);
    const auto sent = requests();
    // In order: write the new password, write the function object that applies it, then read the
    // resulting status.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].ids(), std::vector<uint16_t>{ObjectId::kOwnNewPassword});
    EXPECT_EQ(sent[1].ids(), std::vector<uint16_t>{ObjectId::kSetOwnPassword});
    EXPECT_EQ(sent[2].read, std::vector<uint16_t>{ObjectId::kOwnPasswordSetStatus});
    // The device does not keep the new password where it could be read back.
    EXPECT_EQ(rig.objectServer->value(ObjectId::kOwnNewPassword), Bytes(258, 0));
}

// StatusUnreadable: the change succeeds, but the status read is refused with AccessDenied, so
// setPassword returns 0 while the password is set.
INSTANTIATE_TEST_SUITE_P(
    CurrentUser, CurrentUserSetPassword,
    ::testing::Values(SetPasswordRow{"Changed", "a-fresh-secret", {}, 1, true},
                      SetPasswordRow{"Invalid", "short", {}, 2, false},
                      SetPasswordRow{"Reused", "operator-pw", {}, 3, true},
                      SetPasswordRow{"DeviceSpecific", "a-fresh-secret", {.passwordStatus = 7}, 7, false},
                      SetPasswordRow{"StatusUnreadable", "a-fresh-secret",
                                     {.statusReadException = Sim::ObjectWire::AccessDenied}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A password reused from the history, not only the current one, is refused.
TEST_F(CurrentUserTest, PasswordsOfTheHistoryAreReused)
{
    EXPECT_EQ(current->setPassword("second-password"), PasswordSetStatus::Changed);
    EXPECT_EQ(current->setPassword("third-password"), PasswordSetStatus::Changed);
    // operator-pw is two changes back, so only the device's history still holds it.
    EXPECT_EQ(current->setPassword("operator-pw"), PasswordSetStatus::ReusedPassword);
    EXPECT_TRUE(users->user(3)->hasPassword("third-password"));
}

TEST_F(CurrentUserTest, TooLongPasswordSendsNothing)
{
    // 259 bytes is one more than the 258-byte kOwnNewPassword object, so setPassword refuses
    // before any request is made and the account is untouched.
    EXPECT_EQ(current->setPassword(std::string(259, 'p')), PasswordSetStatus::NoRequest);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(users->ownPasswordRequests(), 0u);
    EXPECT_TRUE(users->user(3)->hasPassword("operator-pw"));

    // Exactly 258 bytes fits the object and is accepted.
    EXPECT_EQ(current->setPassword(std::string(258, 'p')), PasswordSetStatus::Changed);
}

TEST_F(CurrentUserTest, FailedExecuteIsNoRequestAfterThePasswordWasWritten)
{
    // The function object refuses with FunctionBusy, so the new password is written but never
    // applied.
    rig.objectServer->setWriteCheck(ObjectId::kSetOwnPassword,
                                    [](uint16_t, const Bytes&) { return uint8_t{Sim::ObjectWire::FunctionBusy}; });
    EXPECT_EQ(current->setPassword("a-fresh-secret"), PasswordSetStatus::NoRequest);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u); // the password went out; the status was never read
    EXPECT_EQ(sent[0].ids(), std::vector<uint16_t>{ObjectId::kOwnNewPassword});
    // The database saw no own-password request, so the account keeps its old password.
    EXPECT_EQ(users->ownPasswordRequests(), 0u);
    EXPECT_TRUE(users->user(3)->hasPassword("operator-pw"));
}

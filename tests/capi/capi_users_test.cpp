// Users, tokens and system accounts through the flat interface, against the simulated user
// database of a monitor on the USB stand-in, logged in as its administrator.

#include "capi_rig.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace CapiUsersTest {

using CapiRig::Rig;
using User = Sim::UserDatabase::User;

// The interface slot that plugServicedAndLogIn connects and logs in as "admin". It is not a user
// slot of the device's database.
constexpr uint32_t Slot = 0;
// The answer every finder gives when no slot matches.
constexpr uint16_t NoSlot = VEXA_NO_SLOT;

std::string nameOf(uint16_t userSlot)
{
    // The exact size is enough: the longest name fills it, and no zero is added.
    std::array<char, VEXA_USER_NAME_MAX> name{};
    size_t length = 0;
    if (vexa_getUserName(Slot, userSlot, name.data(), &length) != 1)
        return "<none>";
    return std::string(name.data(), length);
}

} // namespace CapiUsersTest

TEST(CapiUsers, AccountStatusBitsAndEdgesAsOneTable)
{
    using namespace CapiUsersTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    // Slot 1 has both Enabled and TwoFactor, slot 2 only Locked, and slot 3 no bits.
    device.users->setUser(1, User::named("Both", 4, Sim::UserDatabase::Enabled | Sim::UserDatabase::TwoFactor));
    device.users->setUser(2, User::named("Locked", 4, Sim::UserDatabase::Locked));
    device.users->setUser(3, User::named("Off", 4, 0));

    struct Row {
        uint16_t userSlot;
        uint8_t enabled, twoFactor, locked;
    };
    // Status bits answer 0 or 1, never the bit's value; a free slot answers 0.
    for (const Row& row : {Row{1, 1, 1, 0}, Row{2, 0, 0, 1}, Row{3, 0, 0, 0}, Row{5, 0, 0, 0}, Row{9, 0, 0, 0}}) {
        // Tags each failure with the user slot it came from.
        SCOPED_TRACE(row.userSlot);
        EXPECT_EQ(vexa_getUserEnabled(Slot, row.userSlot), row.enabled);
        EXPECT_EQ(vexa_getUser2FA(Slot, row.userSlot), row.twoFactor);
        EXPECT_EQ(vexa_getUserLocked(Slot, row.userSlot), row.locked);
    }

    // A free slot has no name: nothing written, the length as it was.
    std::array<char, 100> name{};
    name.fill('#');
    // The length and the first byte are preset, so an untouched result can be told from a written
    // one.
    size_t length = 1234;
    EXPECT_EQ(vexa_getUserName(Slot, 5, name.data(), &length), 0);
    EXPECT_EQ(length, 1234u);
    EXPECT_EQ(name[0], '#');
    // A name: exactly its bytes, nothing behind them.
    EXPECT_EQ(vexa_getUserName(Slot, 2, name.data(), &length), 1);
    // "Locked" is 6 bytes, and the rest of the buffer stays '#'.
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(std::string(name.data(), 6), "Locked");
    EXPECT_EQ(std::string(name.data() + 6, name.size() - 6), std::string(name.size() - 6, '#'));
    // The longest name fills the 82 bytes the header names.
    const std::string longest(VEXA_USER_NAME_MAX, 'n');
    device.users->setUser(4, User::named(longest, 4));
    name.fill('#');
    EXPECT_EQ(vexa_getUserName(Slot, 4, name.data(), &length), 1);
    EXPECT_EQ(length, size_t{VEXA_USER_NAME_MAX});
    EXPECT_EQ(std::string(name.data(), VEXA_USER_NAME_MAX), longest);
    // Even though the 100-byte buffer has room, no zero follows the name. This differs from
    // vexa_serialNumber, which adds one when there is room.
    EXPECT_EQ(name[VEXA_USER_NAME_MAX], '#');

    // Nothing is cached: two getters read the device twice.
    const uint64_t before = device.objects().framesHandled();
    EXPECT_EQ(vexa_getUserRoles(Slot, 1), 4u);
    const uint64_t one = device.objects().framesHandled() - before;
    EXPECT_GT(one, 0u);
    EXPECT_EQ(vexa_getUserRoles(Slot, 1), 4u);
    EXPECT_EQ(device.objects().framesHandled() - before, 2 * one);

    // Unlock after a lock-out that the device forced.
    EXPECT_EQ(vexa_userUnlock(Slot, 2), 1);
    // The cleared Locked bit shows both through the interface and in the database itself.
    EXPECT_EQ(vexa_getUserLocked(Slot, 2), 0);
    EXPECT_EQ(device.users->user(2)->settings & Sim::UserDatabase::Locked, 0);
}

TEST(CapiUsers, AnAccountFromCreationToDeletion)
{
    using namespace CapiUsersTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    // Slot 0 is taken, so the first free slot is 1.
    device.users->setUser(0, User::named("Admin", Sim::RoleBits::SecurityAdmin));

    const uint16_t free = vexa_findEmpyUserSlot(Slot);
    ASSERT_EQ(free, 1);
    const std::string name = "Operator 1";
    ASSERT_EQ(vexa_createUser(Slot, free, name.data(), static_cast<uint16_t>(name.size())), 1);
    EXPECT_EQ(nameOf(free), name);
    EXPECT_EQ(vexa_findUserSlot(Slot, name.data(), static_cast<uint16_t>(name.size())), free);
    // A prefix of a stored name does not match. Names are compared over their given length.
    EXPECT_EQ(vexa_findUserSlot(Slot, "Operator", 8), NoSlot);
    // A second account of that name, or in an occupied slot, is refused.
    EXPECT_EQ(vexa_createUser(Slot, free, "Other", 5), 0);

    const std::string renamed = "Operator Nord";
    // Renaming keeps the account in the same slot.
    EXPECT_EQ(vexa_renameUser(Slot, free, renamed.data(), static_cast<uint16_t>(renamed.size())), 1);
    EXPECT_EQ(nameOf(free), renamed);

    EXPECT_EQ(vexa_setUserRoles(Slot, free, VEXA_ROLE_OPERATOR | VEXA_ROLE_TECHNICIAN), 1);
    EXPECT_EQ(vexa_getUserRoles(Slot, free), VEXA_ROLE_OPERATOR | VEXA_ROLE_TECHNICIAN);
    // The token value is read back exactly as it was written.
    EXPECT_EQ(vexa_changeUserToken(Slot, free, 0x5), 1);
    EXPECT_EQ(vexa_getUserTokens(Slot, free), 0x5u);

    // Passwords: changed, the same again (reused), too short for the device's rules.
    const std::string password = "first-pass-1";
    // 0xEE is not one of the status codes checked here, so the check after the call shows whether
    // the status was written.
    uint8_t status = 0xEE;
    EXPECT_EQ(vexa_setUserPassword(Slot, free, password.data(), static_cast<uint16_t>(password.size()), &status), 1);
    EXPECT_EQ(status, VEXA_PASSWORD_CHANGED);
    EXPECT_TRUE(device.users->user(free)->hasPassword(password));
    // The same password again returns 0 with REUSED. The five-byte "short" then returns 0 with
    // INVALID.
    EXPECT_EQ(vexa_setUserPassword(Slot, free, password.data(), static_cast<uint16_t>(password.size()), &status), 0);
    EXPECT_EQ(status, VEXA_PASSWORD_REUSED);
    EXPECT_EQ(vexa_setUserPassword(Slot, free, "short", 5, &status), 0);
    EXPECT_EQ(status, VEXA_PASSWORD_INVALID);
    // Without a place for the status the password still changes.
    EXPECT_EQ(vexa_setUserPassword(Slot, free, "second-pass-2", 13, nullptr), 1);
    EXPECT_TRUE(device.users->user(free)->hasPassword("second-pass-2"));

    // Nothing here reads back enableUserPassword's effect. Only its return value is checked.
    EXPECT_EQ(vexa_enableUserPassword(Slot, free, true), 1);
    EXPECT_EQ(vexa_setUserEnabled(Slot, free, true), 1);
    EXPECT_EQ(vexa_getUserEnabled(Slot, free), 1);
    EXPECT_EQ(vexa_enableUser2FA(Slot, free, true), 1);
    EXPECT_EQ(vexa_getUser2FA(Slot, free), 1);
    EXPECT_EQ(vexa_enableUser2FA(Slot, free, false), 1);
    EXPECT_EQ(vexa_getUser2FA(Slot, free), 0);
    EXPECT_EQ(vexa_setUserEnabled(Slot, free, false), 1);
    EXPECT_EQ(vexa_getUserEnabled(Slot, free), 0);

    // Deleting empties the slot in the database and makes the name unfindable. A second delete of
    // the now-free slot answers 0.
    EXPECT_EQ(vexa_deleteUser(Slot, free), 1);
    EXPECT_FALSE(device.users->user(free));
    EXPECT_EQ(vexa_findUserSlot(Slot, renamed.data(), static_cast<uint16_t>(renamed.size())), NoSlot);
    EXPECT_EQ(vexa_deleteUser(Slot, free), 0);
}

TEST(CapiUsers, SlotFindersSearchAllEightSlots)
{
    using namespace CapiUsersTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    // Fills user and token slots 0 to 6, each token with a 40-byte secret.
    for (int slot = 0; slot < 7; ++slot) {
        device.users->setUser(slot, User::named("user " + std::to_string(slot), 4));
        device.users->setToken(slot, {"token " + std::to_string(slot), std::vector<uint8_t>(40, 1)});
    }
    // Only slot 7, the last one, is free. Once it is filled too, both finders answer NoSlot, so
    // they search up to and including the eighth slot.
    EXPECT_EQ(vexa_findEmpyUserSlot(Slot), 7);
    EXPECT_EQ(vexa_findEmptyTokenSlot(Slot), 7);
    device.users->setUser(7, User::named("user 7", 4));
    device.users->setToken(7, {"token 7", std::vector<uint8_t>(40, 1)});
    EXPECT_EQ(vexa_findEmpyUserSlot(Slot), NoSlot);
    EXPECT_EQ(vexa_findEmptyTokenSlot(Slot), NoSlot);
    EXPECT_EQ(vexa_findUserSlot(Slot, "user 7", 6), 7);
    EXPECT_EQ(vexa_findTokenSlot(Slot, "token 7", 7), 7);
}

// A free slot's name is empty; a finder given no name answers no slot, never a free one.
TEST(CapiUsers, NameFindersGivenNoNameFindNoSlot)
{
    using namespace CapiUsersTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    device.users->setUser(0, User::named("Admin", Sim::RoleBits::SecurityAdmin));
    device.users->setToken(0, {"plant key", std::vector<uint8_t>(20, 1)});
    ASSERT_EQ(vexa_findEmpyUserSlot(Slot), 1);
    ASSERT_EQ(vexa_findEmptyTokenSlot(Slot), 1);

    struct Row {
        const char* what;
        const char* name;
        uint16_t nameLen;
    };
    // Three ways of giving no name: a null pointer, an empty text, and a real text with length 0.
    // Slot 1 is free and its name is empty, yet none of them finds it.
    for (const Row& row : {Row{"null and no length", nullptr, 0}, Row{"empty text", "", 0},
                           Row{"a text, but no length", "Admin", 0}}) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(vexa_findUserSlot(Slot, row.name, row.nameLen), NoSlot);
        EXPECT_EQ(vexa_findTokenSlot(Slot, row.name, row.nameLen), NoSlot);
    }
    // The named ones are still found.
    EXPECT_EQ(vexa_findUserSlot(Slot, "Admin", 5), 0);
    EXPECT_EQ(vexa_findTokenSlot(Slot, "plant key", 9), 0);
}

TEST(CapiUsers, TokensAndSystemAccounts)
{
    using namespace CapiUsersTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);

    // With an empty token table the first free slot is 0.
    const uint16_t free = vexa_findEmptyTokenSlot(Slot);
    ASSERT_EQ(free, 0);
    const std::string name = "plant key";
    std::vector<uint8_t> secret(20);
    // Distinct bytes from 0xA0 to 0xB3, so a reordered or shifted copy fails the comparison.
    for (size_t i = 0; i < secret.size(); ++i)
        secret[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_EQ(vexa_addToken(Slot, free, name.data(), static_cast<uint16_t>(name.size()), secret.data(),
                            static_cast<uint8_t>(secret.size())),
              1);
    const auto stored = device.users->token(free);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, name);
    // Only the first 20 bytes of the stored secret are compared.
    EXPECT_TRUE(std::equal(secret.begin(), secret.end(), stored->secret.begin()));
    EXPECT_EQ(vexa_findTokenSlot(Slot, name.data(), static_cast<uint16_t>(name.size())), free);
    // An empty secret is refused.
    EXPECT_EQ(vexa_addToken(Slot, 1, "empty", 5, secret.data(), 0), 0);
    EXPECT_FALSE(device.users->token(1));
    EXPECT_EQ(vexa_removeToken(Slot, free), 1);
    EXPECT_FALSE(device.users->token(free));
    EXPECT_EQ(vexa_findTokenSlot(Slot, name.data(), static_cast<uint16_t>(name.size())), NoSlot);

    // System account 1 (Service).
    constexpr uint16_t service = 1;
    EXPECT_EQ(vexa_sysAccountSetEnabled(Slot, service, true), 1);
    // Masked with Enabled and compared to 1, the setting shows that the bit is set.
    EXPECT_EQ(device.users->systemAccount(service).settings & Sim::UserDatabase::Enabled, 1);
    EXPECT_EQ(vexa_sysAccountSet2FAEnabled(Slot, service, true), 1);
    EXPECT_EQ(vexa_sysAccountGet2FAEnabled(Slot, service), 1);
    EXPECT_EQ(vexa_sysAccountSetRoles(Slot, service, VEXA_ROLE_MANUFACTURER), 1);
    EXPECT_EQ(vexa_sysAccountGetRoles(Slot, service), VEXA_ROLE_MANUFACTURER);
    EXPECT_EQ(vexa_sysAccountSetTokens(Slot, service, 0x3), 1);
    EXPECT_EQ(vexa_sysAccountGetTokens(Slot, service), 0x3u);
    EXPECT_EQ(vexa_sysAccountSet2FAEnabled(Slot, service, false), 1);
    EXPECT_EQ(vexa_sysAccountGet2FAEnabled(Slot, service), 0);
    // The anonymous USB account holds the profile's roles.
    EXPECT_EQ(vexa_sysAccountGetRoles(Slot, 5), Sim::RoleBits::Operator | Sim::RoleBits::Technician | Sim::RoleBits::Usb);
    // No system account 8.
    EXPECT_EQ(vexa_sysAccountGetRoles(Slot, 8), 0u);
    // Reads of account 8 answer 0, and writes to it are refused.
    EXPECT_EQ(vexa_sysAccountSetRoles(Slot, 8, 4), 0);
}

TEST(CapiUsers, PasswordsAndSecretsReachNoLogLine)
{
    using namespace CapiUsersTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    device.users->setUser(1, User::named("Operator", 4, 0));

    const std::string password = "Pw-Never-Logged-93";
    const std::string secret = "SecretNeverLogged-0123456789";
    const std::string puk = "PukNeverLogged-4711";
    // Both captures must start before the calls under test, because only output written after that
    // point is collected.
    LogCapture log;
    testing::internal::CaptureStdout();
    uint8_t status = 0;
    EXPECT_EQ(vexa_setUserPassword(Slot, 1, password.data(), static_cast<uint16_t>(password.size()), &status), 1);
    // Refused as reused: the failure paths log too.
    EXPECT_EQ(vexa_setUserPassword(Slot, 1, password.data(), static_cast<uint16_t>(password.size()), &status), 0);
    // The first token in slot 2 is added. The identical second call is refused, so both the
    // success and the refusal paths get the chance to log.
    EXPECT_EQ(vexa_addToken(Slot, 2, "t", 1, reinterpret_cast<const uint8_t*>(secret.data()),
                            static_cast<uint8_t>(secret.size())),
              1);
    EXPECT_EQ(vexa_addToken(Slot, 2, "t", 1, reinterpret_cast<const uint8_t*>(secret.data()),
                            static_cast<uint8_t>(secret.size())),
              0);
    EXPECT_EQ(vexa_setInitialPassword(Slot, puk.data(), static_cast<uint16_t>(puk.size())), 1);
    std::array<char, 300> back{};
    // The length goes in as the buffer's capacity, 300 bytes.
    uint16_t length = static_cast<uint16_t>(back.size());
    EXPECT_EQ(vexa_getInitialPassword(Slot, back.data(), &length), 1);
    // Ends the stdout capture before searching it. Each secret text is then looked for in stdout
    // and in the captured log.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string debug = log.text().toStdString();
    for (const std::string& hidden : {password, secret, puk}) {
        EXPECT_EQ(out.find(hidden), std::string::npos) << hidden;
        EXPECT_EQ(debug.find(hidden), std::string::npos) << hidden;
    }
}

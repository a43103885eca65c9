/*
 * Checks how a Roles bit mask turns into the named roles it holds, how two masks are compared, and
 * how each role maps to its text name. The mask tables list device values with the roles expected
 * in each. A local helper rebuilds a role set by testing every named role against a mask, so the
 * tests compare whole sets rather than single bits. Bits that no role names must stay in the mask
 * when it is read back or edited.
 */
#include "objects/user_roles.h"

#include <gtest/gtest.h>

#include <set>

using UserManagement::Role;
using UserManagement::Roles;

namespace {

// Only roles listed in kAllRoles can show up in the result, so a mask's unnamed bits are dropped
// here and only its named roles are compared.
std::set<Role> rolesIn(Roles mask)
{
    std::set<Role> roles;
    for (const Role role : UserManagement::kAllRoles) {
        if (mask.testFlag(role))
            roles.insert(role);
    }
    return roles;
}

} // namespace

TEST(UserRoles, MasksDecodeToTheirRoles)
{
    // Each row pairs a mask with the full set of roles it must hold. For example, 14 holds
    // Operator, Technician and Manufacturer, and 78 holds those three plus SafetyExpert.
    const std::vector<std::pair<uint32_t, std::set<Role>>> table{
        {0, {}},
        {5, {Role::ControlSystem, Role::Technician}},
        {14, {Role::Operator, Role::Technician, Role::Manufacturer}},
        {48, {Role::SecurityUser, Role::SecurityAdmin}},
        {78, {Role::Operator, Role::Technician, Role::Manufacturer, Role::SafetyExpert}},
        {110, {Role::Operator, Role::Technician, Role::Manufacturer, Role::SecurityAdmin, Role::SafetyExpert}},
        {129, {Role::ControlSystem, Role::Modbus}},
        {918, {Role::Operator, Role::Technician, Role::SecurityUser, Role::Modbus, Role::BLE, Role::USB}},
        {982,
         {Role::Operator, Role::Technician, Role::SecurityUser, Role::SafetyExpert, Role::Modbus, Role::BLE, Role::USB}},
        {1024, {Role::Developer}},
        {2048, {Role::UpdateSpecialist}},
    };
    // The mask is streamed into the failure message, so a failing row can be identified.
    for (const auto& [mask, roles] : table)
        EXPECT_EQ(rolesIn(Roles(mask)), roles) << mask;
}

TEST(UserRoles, FixedAccountMasksAreTheDeviceValues)
{
    // The fixed accounts must equal the masks in the table above: 918 for the technician, 982 for
    // the safety expert and 129 for anonymous Modbus.
    EXPECT_EQ(UserManagement::kTechnicianAccountRoles.toInt(), 918u);
    EXPECT_EQ(UserManagement::kSafetyExpertAccountRoles.toInt(), 982u);
    EXPECT_EQ(UserManagement::kAnonymousModbusRoles.toInt(), 129u);
}

TEST(UserRoles, AMaskAllowsAnotherWhenTheyShareABit)
{
    // Going by the first table, 64 is the SafetyExpert bit. So 918, which lacks it, shares nothing
    // with 64, while 982, which holds it, does. A zero mask shares no bit even with an all-ones
    // mask.
    const std::vector<std::tuple<uint32_t, uint32_t, bool>> table{
        {14, 78, true},   // Operator, Technician, Manufacturer against the gateway's mask
        {16, 32, false},  // SecurityUser may not do what only SecurityAdmin may
        {0, 0xFFFFFFFF, false},
        {1024, 1024, true},
        {918, 64, false},
        {982, 64, true},
    };
    for (const auto& [a, b, allowed] : table) {
        EXPECT_EQ(Roles(a).testAnyFlag(Roles(b)), allowed) << a << " " << b;
        // The check is run in both directions because testAnyFlag must be symmetric for each row.
        EXPECT_EQ(Roles(b).testAnyFlag(Roles(a)), allowed) << b << " " << a;
    }
}

TEST(UserRoles, UnnamedBitsPassThroughUnchanged)
{
    const uint32_t fromDevice = 0x80001000u | 918u;
    Roles roles(fromDevice);
    EXPECT_EQ(roles.toInt(), fromDevice);
    // 918 does not hold SafetyExpert, so setting and then clearing it must give back the exact
    // value, unnamed high bits included.
    roles.setFlag(Role::SafetyExpert);
    roles.setFlag(Role::SafetyExpert, false);
    EXPECT_EQ(roles.toInt(), fromDevice);
    EXPECT_TRUE(Roles().isEmpty());
    EXPECT_EQ((Role::Operator | Role::Technician).toInt(), 6u);
}

TEST(UserRoles, EveryRoleHasItsName)
{
    EXPECT_EQ(UserManagement::roleName(Role::ControlSystem), "ControlSystem");
    EXPECT_EQ(UserManagement::roleName(Role::SafetyExpert), "SafetyExpert");
    EXPECT_EQ(UserManagement::roleName(Role::UpdateSpecialist), "UpdateSpecialist");
    EXPECT_EQ(UserManagement::roleName(static_cast<Role>(6)), "");
    for (const Role role : UserManagement::kAllRoles)
        EXPECT_FALSE(UserManagement::roleName(role).empty()) << static_cast<uint32_t>(role);
}

/*
 * Maps a single role to its enumerator name by finding its index in kAllRoles and taking the name
 * at that same index.
 */
#include "objects/user_roles.h"

namespace UserManagement {

std::string_view roleName(Role role)
{
    // The names must stay in kAllRoles order, because the lookup pairs the two arrays by index.
    static constexpr std::array<std::string_view, kAllRoles.size()> names{
        "ControlSystem", "Operator",     "Technician", "Manufacturer", "SecurityUser", "SecurityAdmin",
        "SafetyExpert",  "Modbus",       "BLE",        "USB",          "Developer",    "UpdateSpecialist",
    };
    for (size_t i = 0; i < kAllRoles.size(); ++i) {
        if (kAllRoles[i] == role)
            return names[i];
    }
    // A combined mask or an unlisted value matches no entry.
    return {};
}

} // namespace UserManagement

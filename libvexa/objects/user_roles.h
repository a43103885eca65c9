#pragma once

#include "objects/flags.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace UserManagement {

// The device's roles, one bit each. Modbus, BLE and USB grant an interface; the others
// grant functions.
enum class Role : uint32_t {
    ControlSystem = 1,
    Operator = 2,
    Technician = 4,
    Manufacturer = 8,
    SecurityUser = 16,
    SecurityAdmin = 32,
    SafetyExpert = 64,
    Modbus = 128,
    BLE = 256,
    USB = 512,
    Developer = 1024,
    UpdateSpecialist = 2048,
};

using Roles = Flags<Role>;

constexpr Roles operator|(Role a, Role b) { return Roles(a) | Roles(b); }

// Every named role, lowest bit first.
inline constexpr std::array<Role, 12> kAllRoles{
    Role::ControlSystem, Role::Operator,      Role::Technician, Role::Manufacturer,
    Role::SecurityUser,  Role::SecurityAdmin, Role::SafetyExpert, Role::Modbus,
    Role::BLE,           Role::USB,           Role::Developer,  Role::UpdateSpecialist,
};

// Enumerator name of a role ("SafetyExpert"); empty for a value that names no single role.
std::string_view roleName(Role role);

// Fixed masks that the library writes to the device.
inline constexpr Roles kTechnicianAccountRoles =
    Role::Operator | Role::Technician | Role::SecurityUser | Role::Modbus | Role::BLE | Role::USB;
inline constexpr Roles kSafetyExpertAccountRoles = kTechnicianAccountRoles | Role::SafetyExpert;
inline constexpr Roles kAnonymousModbusRoles = Role::ControlSystem | Role::Modbus;

} // namespace UserManagement

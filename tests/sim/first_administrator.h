#pragma once

// A simulated flame monitor that has no security administrator yet, and the device side of
// creating the first one.
//
// Behaviour that the protocol tables leave open, as this simulated device shows it:
// - "Setup Progress" (2062) holds bit 2 (value 4) once the device has a security
//   administrator; withoutAdministrator clears it, and a successful setup sets it again.
// - An admin setup request while bit 2 is clear creates a user account of the name (the bytes
//   before the first zero of its 82-byte field) and the password (likewise, of its 258-byte
//   field) with kFirstAdministratorRoles, logs the session in as it and answers 17 01. No
//   pairing is asked for, on any link.
// - Refusals are admin setup replies (22) with a code of this device's own:
//   kAdministratorExists while bit 2 is set, kNameMissing for an empty name, kNameTaken when
//   an account of that name exists. Nothing changes then.

#include "sim/device_profile.h"

#include <cstdint>

namespace Sim {

struct SecureFlameMonitor;

namespace FirstAdministrator {
constexpr uint16_t SetupProgressId = 2062;
constexpr uint16_t AdministratorConfigured = 4; // bit 2 of the setup progress
constexpr uint32_t kFirstAdministratorRoles =
    RoleBits::SecurityAdmin | RoleBits::SecurityUser | RoleBits::Modbus | RoleBits::Ble | RoleBits::Usb;
constexpr uint8_t kAdministratorExists = 1;
constexpr uint8_t kNameMissing = 2;
constexpr uint8_t kNameTaken = 3;
} // namespace FirstAdministrator

// Clears the administrator bit of the monitor's setup progress and answers its admin setup
// requests as described above (replacing a fixed answer set before).
void withoutAdministrator(SecureFlameMonitor& monitor);

// Whether the monitor's setup progress says it has a security administrator.
bool hasAdministrator(const SecureFlameMonitor& monitor);

} // namespace Sim

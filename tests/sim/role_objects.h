#pragma once

// The device's role objects, as the simulated device serves them:
// - 6040 "Active Roles" reads as the roles the reading request is served with: the session's
//   roles after a login, else the anonymous roles of the interface;
// - 6042, 6044, 6046 and 6048, the anonymous roles of Modbus, USB, Bluetooth and paired
//   Bluetooth, read as the server's anonymous roles of that interface at the time of the read.
// Every object server installs them; a profile without these objects simply never reads them.

#include <cstdint>

namespace Sim {

class ObjectServer;

namespace RoleObjectIds {
constexpr uint16_t ActiveRoles = 6040;
constexpr uint16_t AnonymousModbusRoles = 6042;
constexpr uint16_t AnonymousUsbRoles = 6044;
constexpr uint16_t AnonymousBleRoles = 6046;
constexpr uint16_t AnonymousPairedBleRoles = 6048;
} // namespace RoleObjectIds

void serveRoleObjects(ObjectServer& server);

} // namespace Sim

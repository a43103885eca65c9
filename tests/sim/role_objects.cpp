/*
 * Installs read hooks that, on each read, store the roles that apply at that moment into the role
 * object as four little-endian bytes. The reply then carries current values rather than defined
 * ones. ActiveRoles takes the server's serving roles, and each anonymous object takes the
 * anonymous roles of its interface.
 */
#include "role_objects.h"

#include "little_endian.h"
#include "object_server.h"

#include <utility>
#include <vector>

namespace Sim {

void serveRoleObjects(ObjectServer& server)
{
    using namespace RoleObjectIds;
    // The hooks belong to the server and run inside it, so the plain pointer never outlives it.
    ObjectServer* const self = &server;
    server.setReadHook(ActiveRoles, [self](uint16_t id) {
        self->setValue(id, toLittleEndian(self->servingRoles(), 4));
        return uint8_t{0};
    });
    const std::pair<uint16_t, Interface> anonymous[] = {
        {AnonymousModbusRoles, Interface::Modbus},
        {AnonymousUsbRoles, Interface::Usb},
        {AnonymousBleRoles, Interface::Bluetooth},
        {AnonymousPairedBleRoles, Interface::BluetoothPaired},
    };
    for (const auto& [objectId, interface] : anonymous) {
        // The init-capture copies the interface, since a structured binding cannot be captured by
        // name before C++20.
        server.setReadHook(objectId, [self, interface = interface](uint16_t id) {
            self->setValue(id, toLittleEndian(self->anonymousRoles(interface), 4));
            return uint8_t{0};
        });
    }
}

} // namespace Sim

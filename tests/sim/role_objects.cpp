#include "role_objects.h"

#include "object_server.h"

#include <utility>
#include <vector>

namespace Sim {

namespace {

std::vector<uint8_t> littleEndian32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

} // namespace

void serveRoleObjects(ObjectServer& server)
{
    using namespace RoleObjectIds;
    // The hooks belong to the server and run inside it, so the plain pointer never outlives it.
    ObjectServer* const self = &server;
    server.setReadHook(ActiveRoles, [self](uint16_t id) {
        self->setValue(id, littleEndian32(self->servingRoles()));
        return uint8_t{0};
    });
    const std::pair<uint16_t, Interface> anonymous[] = {
        {AnonymousModbusRoles, Interface::Modbus},
        {AnonymousUsbRoles, Interface::Usb},
        {AnonymousBleRoles, Interface::Bluetooth},
        {AnonymousPairedBleRoles, Interface::BluetoothPaired},
    };
    for (const auto& [objectId, interface] : anonymous) {
        server.setReadHook(objectId, [self, interface = interface](uint16_t id) {
            self->setValue(id, littleEndian32(self->anonymousRoles(interface)));
            return uint8_t{0};
        });
    }
}

} // namespace Sim

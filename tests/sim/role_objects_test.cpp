// The simulated device's role objects, read with frames of the simulator's own codec.

#include "sim/little_endian.h"
#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/role_objects.h"

#include <gtest/gtest.h>

#include <map>

using namespace Sim;
using Bytes = std::vector<uint8_t>;

namespace {

// The values of a read reply by id; empty when the reply is no read reply.
std::map<uint16_t, uint32_t> readRoles(ObjectServer& server, std::vector<uint16_t> ids,
                                       ObjectServer::Channel channel = ObjectServer::Channel::Session)
{
    const auto reply = ObjectWire::parseFrame(
        server.handleFrame(ObjectWire::encodeFrame(ObjectWire::CmdReadRequest, ObjectWire::encodeIds(ids)), channel));
    std::map<uint16_t, uint32_t> values;
    if (!reply || reply->command != ObjectWire::CmdReadReply)
        return values;
    for (const auto& entry : ObjectWire::parseEntries(reply->body).value_or(std::vector<ObjectWire::Entry>{})) {
        values[entry.id] = fromLittleEndian32(entry.data);
    }
    return values;
}

} // namespace

TEST(RoleObjects, ActiveRolesAreTheRolesTheReadIsServedWith)
{
    using namespace RoleObjectIds;
    ObjectServer server;
    const uint32_t usb = RoleBits::Operator | RoleBits::Technician | RoleBits::Usb;
    EXPECT_EQ(readRoles(server, {ActiveRoles})[ActiveRoles], usb);

    server.setSessionRoles(RoleBits::SecurityAdmin | RoleBits::Technician);
    EXPECT_EQ(readRoles(server, {ActiveRoles})[ActiveRoles], RoleBits::SecurityAdmin | RoleBits::Technician);
    // A plain container never carries the session's roles.
    EXPECT_EQ(readRoles(server, {ActiveRoles}, ObjectServer::Channel::Plain)[ActiveRoles], usb);
    // The stored value follows the last read.
    EXPECT_EQ(server.value(ActiveRoles), (Bytes{0x06, 0x02, 0x00, 0x00}));
}

TEST(RoleObjects, AnonymousRolesFollowTheInterfaceSettings)
{
    using namespace RoleObjectIds;
    ObjectServer server;
    server.setAnonymousRoles(Interface::Bluetooth, RoleBits::Ble);
    const auto values =
        readRoles(server, {AnonymousModbusRoles, AnonymousUsbRoles, AnonymousBleRoles, AnonymousPairedBleRoles});
    const std::map<uint16_t, uint32_t> expected{
        {AnonymousModbusRoles, RoleBits::ControlSystem | RoleBits::Modbus},
        {AnonymousUsbRoles, RoleBits::Operator | RoleBits::Technician | RoleBits::Usb},
        {AnonymousBleRoles, RoleBits::Ble},
        {AnonymousPairedBleRoles, RoleBits::Operator | RoleBits::Technician | RoleBits::Ble},
    };
    EXPECT_EQ(values, expected);
}

/*
 * Puts the operating-time object on a server and sets its four-byte little-endian value.
 */
#include "operating_time.h"

namespace Sim {

namespace {
constexpr uint16_t OperatingTimeId = 2640;
} // namespace

void defineOperatingTime(ObjectServer& server)
{
    // Checked first because define would reset a counter already set to zero bytes.
    if (!server.value(OperatingTimeId))
        server.define({OperatingTimeId, 4, RoleBits::Operator | RoleBits::Technician | RoleBits::Manufacturer, 0});
}

void setOperatingTime(ObjectServer& server, uint32_t seconds)
{
    defineOperatingTime(server);
    // 70000 seconds, 0x00011170, store {0x70, 0x11, 0x01, 0x00}.
    server.setValue(OperatingTimeId, {static_cast<uint8_t>(seconds), static_cast<uint8_t>(seconds >> 8),
                                      static_cast<uint8_t>(seconds >> 16), static_cast<uint8_t>(seconds >> 24)});
}

} // namespace Sim

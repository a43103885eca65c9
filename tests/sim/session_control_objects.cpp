/*
 * Declares two device objects in a profile and gives them behaviour on an ObjectServer: object
 * 6050 shows whether the session is busy, and function 6644 clears the login server's pairing
 * code. Call addSessionControlObjects before the server is built from the profile, then wire the
 * reset and set the busy flag on that server.
 */
#include "sim/session_control_objects.h"

#include "sim/login_server.h"
#include "sim/object_server.h"

namespace Sim {

void addSessionControlObjects(DeviceProfile& profile)
{
    constexpr uint32_t everyone = 0xFFFFFFFFu;
    constexpr uint32_t resetters = RoleBits::Technician | RoleBits::Manufacturer | RoleBits::SecurityAdmin;
    profile.objects.push_back({SessionStatusObject, 2, everyone, 0});
    profile.objects.push_back({ResetPairingFunction, 2, resetters, resetters, true});
    profile.identifyIds.push_back(SessionStatusObject);
}

void wirePairingReset(ObjectServer& objects, std::shared_ptr<LoginServer> login)
{
    // Weakly: the login server's roles handler already holds the object server.
    objects.setFunctionAction(ResetPairingFunction, [weak = std::weak_ptr<LoginServer>(login)] {
        // If the login server is already gone, the lock yields null and nothing is cleared, but
        // the function still reports 0.
        if (const auto server = weak.lock())
            server->setPairingCode(std::nullopt);
        return uint8_t{0};
    });
}

void setSessionBusy(ObjectServer& objects, bool busy)
{
    // The value is two bytes: 1 then 0 while busy, two zeros otherwise.
    objects.setValue(SessionStatusObject, {static_cast<uint8_t>(busy ? 1 : 0), 0});
}

} // namespace Sim

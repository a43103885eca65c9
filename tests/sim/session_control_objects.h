#pragma once

// The device objects around the login that a connecting tool meets: object 6050 "Session
// Status" in the identify reply (1 while another login holds the device's session) and the
// function 6644 "Reset Pairing", which makes the device forget its Bluetooth pairing code.
//
// Behaviour left open by the object tables, as this simulated device shows it:
// - 6050 is two bytes, readable by everyone, written only by the test (setSessionBusy);
// - 6644 may be started by a technician, manufacturer or security administrator; it clears
//   the login server's pairing code at once, so the next pairing needs the button again.

#include "sim/device_profile.h"

#include <memory>

namespace Sim {

class ObjectServer;
class LoginServer;

constexpr uint16_t SessionStatusObject = 6050;
constexpr uint16_t ResetPairingFunction = 6644;

// Adds both objects to the profile; 6050 joins the identify reply.
void addSessionControlObjects(DeviceProfile& profile);
// 6644 clears the login server's pairing code.
void wirePairingReset(ObjectServer& objects, std::shared_ptr<LoginServer> login);
void setSessionBusy(ObjectServer& objects, bool busy);

} // namespace Sim

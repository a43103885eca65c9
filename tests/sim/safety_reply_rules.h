#pragma once

// Answers the simulated safety controllers give in place of their own, for the fault tables of
// the settings tests (SafetyGatewayDevice::setAccessRule):
//
//   wrongWidthReads   corruption of a reply's length: a read that touches the address range
//                     gets a read reply with one data byte more than asked for (one less when
//                     the request already asked for the most a frame carries); the address,
//                     counter and CRC are right
//   refuseReads       refusal: a read that touches the address range gets the exception code
//
// Writes, and reads outside the range, get the controller's own answer.

#include "sim/safety_controller.h"

#include <cstdint>

namespace Sim::SafetyReplyRules {

SafetyController::AccessRule wrongWidthReads(uint16_t first, uint16_t end);
SafetyController::AccessRule refuseReads(uint16_t first, uint16_t end, uint8_t code);

} // namespace Sim::SafetyReplyRules

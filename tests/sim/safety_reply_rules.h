#pragma once

// Answers the simulated safety controllers give in place of their own, for the fault tables of
// the settings tests (SafetyGatewayDevice::setAccessRule):
//
//   wrongWidthReads   corruption of a reply's length: a read that touches the address range
//                     gets a read reply with one data byte more than asked for (one less when
//                     the request already asked for the most a frame carries); the address,
//                     counter and CRC are right
//   refuseReads       refusal: a read that touches the address range gets the exception code
//   refuseWrites      refusal: a write that touches the address range (one section of the
//                     safety memory, say) gets the exception code and changes nothing
//
// Every other request gets the controller's own answer.

#include "sim/safety_controller.h"

#include <cstdint>

namespace Sim::SafetyReplyRules {

SafetyController::AccessRule wrongWidthReads(uint16_t first, uint16_t end);
SafetyController::AccessRule refuseReads(uint16_t first, uint16_t end, uint8_t code);
SafetyController::AccessRule refuseWrites(uint16_t first, uint16_t end, uint8_t code);

} // namespace Sim::SafetyReplyRules

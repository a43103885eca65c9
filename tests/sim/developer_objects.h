#pragma once
// The developer objects of a simulated flame monitor: the selector of the safety
// microcontroller they address (3565), its error counters (3626-3644), their warning
// information (3645-3683, odd ids) and the internal-communication counters (3753-3767, odd
// ids). Each controller has values of its own, so that a test sees which one the selector
// names:
//
//   counter of check c      (1 + controller) << 8 | c   ("Successful" or "Canceled", counter c)
//   information word n      (n % 19) << 24 | (controller + 1)
//   ICom counter i          100 * controller + i
//
// A write of anything but 0 or 1 to the selector is refused with IllegalValue (4). Read by
// Technician and Manufacturer (counters and information) or by the developer role (selector
// and ICom counters), which alone may write the selector.
#include "sim/object_server.h"

#include <cstdint>
#include <vector>

namespace Sim::DeveloperObjects {

constexpr uint16_t SelectorId = 3565;
constexpr uint32_t DeveloperRole = 1024;
constexpr uint16_t FirstCounterId = 3626;
constexpr uint16_t LastCounterId = 3644;
constexpr uint16_t FirstInfoId = 3645;
constexpr uint16_t LastInfoId = 3683;
constexpr uint16_t FirstIComId = 3753;
constexpr uint16_t LastIComId = 3767;

// Defines the objects (keeping definitions already on the server) and shows controller 0.
void attachTo(ObjectServer& server);
// The values of a controller, as the objects show them after selecting it.
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> valuesOf(uint16_t controller);

} // namespace Sim::DeveloperObjects

#pragma once

// Object 3213 "All parameters CRC" of a simulated flame monitor: the CRC-32 of the safety
// settings that safety controller 1 holds in section 1, computed afresh for every read. The
// image it covers is 328 bytes, every value little-endian as the memory holds it:
//
//   per range A..D (27 bytes each): UV filter, IR filter, UV weight, maximum UV and IR gain
//     (1 byte each), FFDT (2), switch-on time (2), switch-on stability (1), intensity
//     threshold (4), hysteresis (1), block threshold (2), block hysteresis (2), pulse rate
//     start and end (4 each)
//   single-channel time (4), error disposal, non-volatile lockout, update enable, harmonic
//     test (1 each)
//   the filter table (160), the gain control (40)
//   safety tag (4) and device id (8) of the common block
//
// A range the device does not have enters as 27 zero bytes. What a device with fewer than
// four ranges puts there is not laid down anywhere this simulator follows; zero bytes are the
// simplest a real device would plausibly do, since it keeps no settings for those ranges (and
// the expert setup reads only the ranges a device has, so no record the program holds has
// values of the device's own for them). The program computes the checksum it writes by the
// same rule, and the tests that rely on it say so (SafetyChecksumTest.OnlyTheRangesTheDeviceHasCount,
// the two-range transfers of the setup workers). The CRC is SafetyWire::crc32.
// Read by the roles of the data map's row (Operator, Technician, Manufacturer, Safety Expert),
// written by nobody.

#include "sim/object_server.h"
#include "sim/safety_gateway_device.h"
#include "sim/safety_memory.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Sim::SafetyChecksumObject {

constexpr uint16_t Id = 3213;
constexpr size_t ImageSize = 328;

std::vector<uint8_t> image(const SafetyMemory& memory);
uint32_t checksum(const SafetyMemory& memory);

// Fault switch (one row in the setup's fault table):
//   mismatch   the device reports a checksum other than that of its settings (every bit
//              inverted), as a device whose memory does not hold what was written
struct Faults {
    std::atomic<bool> mismatch{false};
};

// Defines the object on the server; its reads take the device's controller 1.
void attachTo(ObjectServer& server, const std::shared_ptr<SafetyGatewayDevice>& device,
              std::shared_ptr<Faults> faults = nullptr);

} // namespace Sim::SafetyChecksumObject

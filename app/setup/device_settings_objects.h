#pragma once

// The ordinary device settings of a settings record (bus settings, variable outputs, current
// outputs): plain device objects, read and written through the request service, not through
// the safety path. Both functions are synchronous and run in the caller's worker thread.

#include "setup/safety_parameters.h"

#include "link/result.h"
#include "objects/network_object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

namespace SetupUtils {

// The objects readDeviceSettings reads, in request order. 148 (the Bluetooth name) is read
// along but not stored; the integration times are not read.
constexpr std::array<uint16_t, 25> DeviceSettingsIds{128, 133, 138, 135, 136, 148, 521, 553, 585, 617, 531, 563, 595,
                                                     627, 533, 565, 597, 629, 768, 832, 778, 837, 780, 839, 2080};

// Reads the device settings into the record with one request. Nothing is stored unless that
// request succeeded; an id the data map does not know fails it before anything is sent.
Result readDeviceSettings(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap,
                          SafetyParameters::All& settings);

// The objects to write, one request, to take the device from old (its current values) to
// updated, in an order the device accepts: a valued-intensity output gets its 0..100 range
// before its type code, an unvalued one its type code before its free range; a range that
// moves up gets its end before its start; failure information is switched off before the
// current output changes to 0..20 mA and written only after it changed to 4..20 mA. Objects
// the data map does not know, or of another size or type, are left out.
std::vector<std::shared_ptr<Vexa::NetworkObject>> createDeviceSettingsObjects(std::shared_ptr<Vexa::DataMap> dataMap,
                                                                              const SafetyParameters::All& old,
                                                                              const SafetyParameters::All& updated);

} // namespace SetupUtils

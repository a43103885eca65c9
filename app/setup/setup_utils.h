#pragma once

// Moving the safety part of a settings record between the program and the device through the
// safety master, comparing and merging records, per-device-type defaults, the safety
// checksum and the outcome of a settings transfer. Every function is synchronous, keeps no
// state and runs in its caller's worker thread; each device access blocks until the request
// service has executed it. Two callers must not use one SafetyMaster at the same time: its
// progress and exception callbacks are one slot each.
//
// Reads address section 1 of the safety memory and go through SafetyMaster::readWithRetry
// with SafetyAttempts attempts; write lists are built for the section the caller names.

#include "setup/safety_parameters.h"
#include "setup/transfer_result.h"

#include "link/result.h"
#include "objects/device_type.h"
#include "objects/safety_data_map.h"
#include "objects/safety_parameter.h"
#include "objects/tavo_client.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SafetyMaster;

namespace SetupUtils {

constexpr int SafetyAttempts = 3;

using FilterCoefficients = std::array<uint8_t, SafetyParameters::FilterCoefficientCount>;

// Reads the record's safety part: ranges A to D, the range-independent values, the ten
// filters, the gain control and the identification, in this order. With onlyMissing only the
// parts whose loadedParts bit is clear. Each part read sets its bit; the first part that fails
// ends the read with its Result, the bits of the parts before it stay set. progress gets the
// percentage (0..100) as the parts go by.
//
// Ranges C and D that the device refuses as illegal addresses (a device with two ranges) stay
// not loaded, and the read goes on.
//
// Always leaves do-nothing progress and exception callbacks on the master.
Result readAllSafety(SafetyMaster* master, SafetyParameters::All& settings, bool onlyMissing,
                     std::function<void(float)> progress);

// The part readers. A failed read returns its Result; a value of the wrong width fails with
// status 1 and keeps the values stored before it.
Result readRangeSettings(SafetyMaster* master, FlameMonitor::Range range, SafetyParameters::RangeSettings& settings);
Result readRangeIndependentSettings(SafetyMaster* master, SafetyParameters::All& settings);
Result readGainControl(SafetyMaster* master, SafetyParameters::All& settings);
Result readIdentification(SafetyMaster* master, SafetyParameters::All& settings);
// The sixteen coefficients of filter 0..9; out is written only when all of them were read.
// Failures are also reported on standard output.
Result readFilterData(SafetyMaster* master, int filter, FilterCoefficients& out);

// The parameters of a range in the order readRangeSettings reads them, and how it stores
// them: FilterUV, FilterIR, WeightUV, FFDT, the maximum gains, switch-on time and stability,
// the thresholds, the pulse rates; the first value of the wrong width ends it (status 1).
std::vector<SafetyParameter> rangeSettingsParameters(FlameMonitor::Range range);
Result storeRangeSettings(const std::vector<SafetyParameter>& parameters, SafetyParameters::RangeSettings& settings);

// One parameter holding the new value for every writable safety setting that differs, per
// range A to D and then the range-independent ones, addressed in the given section.
std::vector<SafetyParameter> changedSafetyParameters(SafetyDataMap::Section section, const SafetyParameters::All& old,
                                                     const SafetyParameters::All& updated);

// Copies into target every editable setting (safety and device settings) that differs
// between base and changed. Identification, updateEnable, harmonicTestMode, maximum gains,
// pulse rates, filters, gain control and loadedParts are not carried.
void copyChangedSettings(const SafetyParameters::All& base, const SafetyParameters::All& changed,
                         SafetyParameters::All& target);

// The defaults of the device type; filters, gain control, identification, loadedParts,
// errorDisposalConf, updateEnable and the pulse rates are left alone.
void setDefaultSettings(SafetyParameters::All& settings, uint64_t deviceTypeCode);

// Size of the safety image the checksum covers.
constexpr size_t ChecksumImageSize = 328;
// The 328-byte little-endian image of the record's safety part, as the device lays it out for
// its checksum; nothing when it cannot be built.
std::optional<std::vector<uint8_t>> safetyParameterImage(const SafetyParameters::All& settings);
// CRC-32 of that image (polynomial 0xD419CC15, MSB first, initial 0xFFFFFFFF, no final XOR),
// the value the device reports in object 3213; 0 when the image cannot be built.
uint32_t safetyParameterChecksum(const SafetyParameters::All& settings);
// The same as a device of the given type computes it: the ranges the type does not have enter
// as zero bytes.
uint32_t safetyParameterChecksum(const SafetyParameters::All& settings, uint64_t deviceTypeCode);
// The same for a record read from the connected device (readAllSafety): the ranges the read
// left out, which the device does not have, enter as zero bytes.
uint32_t safetyParameterChecksumAsRead(const SafetyParameters::All& settings);
// "AB-CD-EF-01": eight upper-case hexadecimal digits in pairs; "??-??-??-??" when unknown.
QString checksumText(std::optional<uint32_t> checksum);

// Leaves do-nothing progress and exception callbacks on the master, when there is one.
void clearSafetyMasterCallbacks(const std::shared_ptr<SafetyMaster>& master);

// How long a setup waits for a lost link, and in which steps.
struct ConnectionWait {
    std::chrono::milliseconds poll{500};
    std::chrono::milliseconds limit{60000};
};
// Waits, through sleep, until the master's request service reports the connection again: true
// then. A service that is gone or stopped ends the wait at once, and so does a lost session:
// only a new login cures that, and the hub's login is a job of the same worker thread. False
// after wait.limit; caller names the worker in the log.
bool waitForConnection(const std::shared_ptr<SafetyMaster>& master,
                       const std::function<void(std::chrono::milliseconds)>& sleep, ConnectionWait wait,
                       const char* caller);

// The transfer outcome of a Result: Success for status 0; for a failure the object-access
// exception (IllegalValue, AccessDenied) or else the safety exception (IllegalValue,
// NoPermission) it stands for; nothing for any other failure.
std::optional<TransferResult> toTransferResult(Result result, const Vexa::TavoClient::Error& error,
                                               int safetyErrorCode);
// The same for callers that must show something: a failure that toTransferResult cannot map
// is a GenericError, never a success.
TransferResult transferResultOf(Result result, const Vexa::TavoClient::Error& error, int safetyErrorCode);

} // namespace SetupUtils

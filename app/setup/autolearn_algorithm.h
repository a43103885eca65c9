#pragma once

// The auto-learn evaluation: from the learned flame and background data of one run, a
// proposal for the settings of one measuring range (UV and IR filter, UV/IR weight, intensity
// threshold with hysteresis, block threshold with hysteresis); a rating of given settings
// against the data; the thresholds again for other filters or another weight.
//
// The evaluation keeps one working state for the whole program: process() fills it (under one
// mutex, so evaluations from the worker thread and the GUI thread never interleave) and
// updateThresholds() reuses it without the lock, which callers run only while no evaluation
// is in progress. The rating functions use no state.
//
// All intensities in the device's intensity units, percentages whole, temperatures °C.

#include "setup/autolearn_data.h"

#include <cstdint>
#include <utility>

namespace AutoLearn::Algorithm {

// A data set counts only when it lasted longer than this many whole seconds; a shorter one
// counts as absent.
constexpr uint32_t LongRunSeconds = 60;
// The shortest recording, in whole seconds, that counts: what a recording must reach before
// the user is told that its data is sufficient.
constexpr uint32_t ShortestCountingRunSeconds = LongRunSeconds + 1;

enum ProcessError : uint32_t {
    Success = 0,
    FfdtChanged = 1,            // not produced here; the measurement reports it
    RangeChanged = 2,           // not produced here; the measurement reports it
    TooShort = 3,               // neither data set lasted longer than 60 s
    TooLong = 4,                // not produced here
    LowIntensity = 5,           // flame too weak
    LowIntensityDifference = 6, // flame and background too close, or no usable reference
    Unknown = 7,
};

struct Suggestion {
    uint8_t filterIndexUV = 0; // 0..9
    uint8_t filterIndexIR = 0; // 0..9
    uint8_t uiWeight = 0;      // UV weight in %, 0 or 100 from process()
    uint32_t intensityThreshold = 0;
    uint8_t intensityHysteresis = 0; // %, always 10
    uint16_t blockThreshold = 0;     // % of intensityThreshold, at least 110
    uint16_t blockHysteresis = 0;    // %, always 0

    bool operator==(const Suggestion&) const = default;
};

// quality: 0 good, 1 acceptable with a warning, 2 poor. reason: 0 none, 1 no usable data,
// 2 flame too weak, 3 flame/background ratio too small, 4 threshold not below the flame
// minimum, 5 threshold not above the background maximum, 6 threshold below the proposal.
struct Rating {
    uint32_t quality = 0;
    uint32_t reason = 0;

    bool operator==(const Rating&) const = default;
};

// The evaluation. The sensor type comes from the device type code. `out` is written only on
// Success.
ProcessError process(Suggestion& out, const Data& data, uint64_t deviceType);

// The thresholds of the last evaluation's data for other filters or another weight; on
// Success the four threshold fields of s are overwritten, its filters and weight stay. Before
// any evaluation: TooShort. A filter index above 9: Unknown.
ProcessError updateThresholds(Suggestion& s, uint8_t filterIndexUV, uint8_t filterIndexIR, uint8_t uiWeight);

// Rates settings against data alone (valid flags decide which sets exist). A filter index
// above 9 rates as no usable data.
Rating rateSettings(const Data& data, uint32_t suggestedThreshold, uint8_t filterIndexIR, uint8_t filterIndexUV,
                    uint8_t uiWeight, uint32_t threshold, uint32_t sensorType);
Rating rateFilterUV(const Data& data, uint8_t filter, uint32_t sensorType);
Rating rateFilterIR(const Data& data, uint8_t filter, uint32_t sensorType);

// The rating's intensity limits {uv, ir} of a sensor type.
std::pair<uint32_t, uint32_t> intensityLimits(uint32_t sensorType);

} // namespace AutoLearn::Algorithm

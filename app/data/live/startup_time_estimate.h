#pragma once

// How long a burner start took in a stretch of live samples: the time until the flame is
// steadily off both thresholds, judged over a window of the range's switch-on time.

#include "shell/live/intensity_reader.h"

#include <cstdint>
#include <span>

class IntensityThresholds;

namespace SetupUtils {

// The window holds switchOnTimeMs / 10 samples and needs trunc(window * stability / 100) of
// them above the block switch-on threshold. Walks the samples in order, 10 ms each, and stops
// at the first sample below both switch-on thresholds while the window holds enough samples
// above the block threshold. Returns the time walked: 0 without samples or with a window of
// no sample (switch-on time below 10 ms).
uint32_t estimateStartupTime(const IntensityThresholds& thresholds, uint32_t switchOnTimeMs, uint32_t stabilityPercent,
                             std::span<const IntensityReader::Sample> samples);

} // namespace SetupUtils

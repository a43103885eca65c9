/*
 * Estimates a burner's start-up time by feeding the samples, one per 10 ms, into a ring of the
 * last window block intensities and stopping at the first sample that meets the leave condition.
 */
#include "data/live/startup_time_estimate.h"

#include "setup/safety_parameters.h"

#include <vector>

namespace SetupUtils {

uint32_t estimateStartupTime(const IntensityThresholds& thresholds, uint32_t switchOnTimeMs, uint32_t stabilityPercent,
                             std::span<const IntensityReader::Sample> samples)
{
    const uint32_t window = switchOnTimeMs / 10;
    if (window == 0)
        return 0;
    // E.g. 1000 ms and 80 % give a window of 100 samples, of which 80 must be above.
    const auto required = static_cast<uint32_t>(window * stabilityPercent / 100.0);
    const uint32_t onThreshold = thresholds.onThreshold();
    const uint32_t blockOnThreshold = thresholds.blockOnThreshold();

    // Zero slots count as not above, so a stop needs at least required real samples above the
    // block threshold.
    std::vector<uint32_t> ring(window, 0);
    size_t position = 0;
    uint32_t elapsed = 0;
    for (const auto& sample : samples) {
        ring[position] = sample.blockIntensity;
        uint32_t above = 0;
        for (const uint32_t value : ring)
            above += value > blockOnThreshold ? 1 : 0;
        if (sample.intensity < onThreshold && sample.blockIntensity < blockOnThreshold && above >= required)
            break;
        elapsed += 10;
        position = (position + 1) % window;
    }
    return elapsed;
}

} // namespace SetupUtils

/*
 * Computes the auto-learn proposal from one flame and one background data set. process() converts
 * both sets into flat per-filter Input tables, takes the sensor type from the device type code,
 * sets that sensor's UV and IR floors and the long-run flags, and hands the shared State to
 * evaluate(). evaluate() picks a UV and an IR filter first, then the UV weight, and then lets
 * computeThresholds() derive the intensity and block thresholds; the result is kept in
 * g_state.suggestion. updateThresholds() reruns only computeThresholds() on the kept state, while
 * the rating functions read the passed Data alone and take their floors from intensityLimits().
 */
#include "setup/autolearn_algorithm.h"

#include "objects/device_type.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

namespace AutoLearn::Algorithm {

namespace {

// Index 5 of the filter tables; both channels start on it and keep it unless a pick finds a better
// filter.
constexpr uint8_t DefaultFilter = 5; // filter 6
// The intensity hysteresis of every suggestion, from process() and from updateThresholds() alike.
constexpr uint8_t Hysteresis = 10;
// Used whenever the computed block threshold would not exceed it, and as the Thresholds default.
constexpr uint16_t MinimumBlockThreshold = 110;

using Table = std::array<uint32_t, FilterCount>;

// One data set as the evaluation sees it.
struct Input {
    // Indexed 0..FilterCount-1; the block tables come from DataSet::blockIntensity, the others
    // from DataSet::intensity.
    Table blockUvMin{}, blockUvMax{}, blockUvAvg{};
    Table blockIrMin{}, blockIrMax{}, blockIrAvg{};
    Table uvMin{}, uvMax{}, uvAvg{};
    Table irMin{}, irMax{}, irAvg{};
    uint32_t duration = 0;
    uint32_t date = 0;
    int16_t temperature = 0;
    uint16_t range = 0;
};

// The float truncated toward zero and held to the int16 range (NaN gives 0), so that a
// temperature from a file or a device can never make the conversion undefined.
int16_t wholeDegrees(float temperature)
{
    // NaN compares false with everything, so clamp alone would let it through to an undefined
    // cast.
    if (std::isnan(temperature))
        return 0;
    // Holding the value inside the int16 range keeps the cast defined: 40000.7 becomes 32767, and
    // -3.9 becomes -3 by truncation.
    const float limited = std::clamp(temperature, static_cast<float>(std::numeric_limits<int16_t>::min()),
                                     static_cast<float>(std::numeric_limits<int16_t>::max()));
    return static_cast<int16_t>(limited);
}

Input convert(const DataSet& set)
{
    Input in;
    for (size_t i = 0; i < FilterCount; ++i) {
        const auto& block = set.blockIntensity[i];
        const auto& plain = set.intensity[i];
        in.blockUvMin[i] = block.uvMin;
        in.blockUvMax[i] = block.uvMax;
        in.blockUvAvg[i] = block.uvAvg;
        in.blockIrMin[i] = block.irMin;
        in.blockIrMax[i] = block.irMax;
        in.blockIrAvg[i] = block.irAvg;
        in.uvMin[i] = plain.uvMin;
        in.uvMax[i] = plain.uvMax;
        in.uvAvg[i] = plain.uvAvg;
        in.irMin[i] = plain.irMin;
        in.irMax[i] = plain.irMax;
        in.irAvg[i] = plain.irAvg;
    }
    in.duration = static_cast<uint32_t>(set.duration);
    in.date = set.date;
    in.temperature = wholeDegrees(set.temperature);
    in.range = set.range;
    return in;
}

// The working state of the program's one evaluation.
struct State {
    uint32_t sensorType = 0;
    uint32_t uvFloor = 0;
    uint32_t irFloor = 0;
    Input flame;
    Input background;
    bool flameLong = false;
    bool backgroundLong = false;
    Suggestion suggestion;
};

// Rewritten by process() under g_mutex and read by updateThresholds() without the lock; before any
// process() both durations are 0.
State g_state;
std::mutex g_mutex;

struct Floors {
    uint32_t uv;
    uint32_t ir;
};

// The evaluation's floors per sensor type; a type above 6 gets no floor on either channel, so
// every reference check then rests on the measured background alone.
Floors floorsOf(uint32_t sensorType)
{
    switch (sensorType) {
    case 0:
    case 1:
        return {42, 0};
    case 2:
        return {1400, 0};
    case 3:
        return {12000, 0};
    case 4:
    case 5:
        return {0, 800};
    case 6:
        return {1400, 800};
    default:
        return {0, 0};
    }
}

// The factors of the temperature classes a (< 0), b (0..30), c (31..60), d (> 60) for sensor
// types 0 and 1; every other type takes the last entry.
struct Factors {
    std::array<uint32_t, 5> values;

    // For sensor type 0 at 45 °C this gives values[2]; 30 °C still falls in class b and 31 °C in
    // class c; sensor type 3 takes values[4] at any temperature.
    uint32_t at(uint32_t sensorType, int16_t temperature) const
    {
        if (sensorType > 1)
            return values[4];
        if (temperature < 0)
            return values[0];
        if (temperature <= 30)
            return values[1];
        if (temperature <= 60)
            return values[2];
        return values[3];
    }
};

constexpr Factors kFlame{{20, 30, 40, 50, 50}};
constexpr Factors kBackground{{150, 180, 190, 240, 150}};
constexpr Factors kRatioLimit{{210, 240, 250, 300, 200}};
constexpr Factors kBlock{{130, 160, 170, 220, 125}};

// (u × w + v × (100 − w)) / 100 in unsigned 64-bit arithmetic.
uint64_t weighted(uint64_t uv, uint64_t ir, uint64_t weight)
{
    // With uv 1000 and ir 400: weight 100 gives 1000, weight 0 gives 400, weight 50 gives 700; the
    // division truncates.
    return (uv * weight + ir * (100 - weight)) / 100;
}

uint32_t flameThreshold(const State& s, uint64_t flameMinimum)
{
    // The flame factor is chosen by the flame's own temperature: a minimum of 5000 at 20 °C on
    // sensor type 0 gives 5000 × 30 / 100 = 1500.
    return static_cast<uint32_t>(flameMinimum * kFlame.at(s.sensorType, s.flame.temperature) / 100);
}

struct Thresholds {
    uint32_t threshold = 0;
    uint16_t block = MinimumBlockThreshold;
};

// The thresholds for a choice of filters and weight, on the state's inputs.
ProcessError computeThresholds(const State& s, uint8_t uvFilter, uint8_t irFilter, uint8_t weight, Thresholds& out)
{
    const auto& f = s.flame;
    const auto& g = s.background;
    // Weighted like the intensities, so weight 100 yields the UV floor and weight 0 the IR floor.
    const uint64_t floor = weighted(s.uvFloor, s.irFloor, weight);

    if (s.backgroundLong) {
        const uint64_t bg = weighted(g.uvMax[uvFilter], g.irMax[irFilter], weight);
        const uint64_t bb = weighted(g.blockUvMax[uvFilter], g.blockIrMax[irFilter], weight);
        // With a background maximum of 1000 on sensor type 0 at 20 °C: 1000 × 180 / 100 = 1800,
        // which is then raised to the floor if it falls below it.
        uint32_t t = static_cast<uint32_t>(bg * kBackground.at(s.sensorType, g.temperature) / 100);
        if (t < floor)
            t = static_cast<uint32_t>(floor);
        if (s.flameLong) {
            const uint64_t fm = weighted(f.uvMin[uvFilter], f.irMin[irFilter], weight);
            const uint64_t reference = std::max(bg, floor);
            // Without a floor and without background there is nothing to compare the flame with.
            if (reference == 0)
                return LowIntensityDifference;
            // Measured against the unscaled background maximum: a flame minimum of 5000 over 1000
            // gives 500, which passes the limit of 240 at 20 °C.
            const auto ratio = static_cast<uint32_t>(fm * 100 / reference);
            if (ratio <= kRatioLimit.at(s.sensorType, g.temperature))
                return LowIntensityDifference;
            const uint32_t flameT = flameThreshold(s, fm);
            // The flame threshold replaces the background one only when the background is weak
            // (below twice the floor) and the flame threshold itself reaches the floor; max keeps
            // whichever is larger.
            if (bg < 2 * floor && flameT >= floor)
                t = std::max(t, flameT);
        }
        // x is the block background maximum times the block factor, and x / t that value in
        // percent of t. For example bb 2000 × 160 = 320000 with t = 1800 gives 177; with t = 3000,
        // t is not below 320000 / 110 = 2909, so the minimum of 110 applies.
        const uint64_t x = bb * kBlock.at(s.sensorType, g.temperature);
        out.threshold = t;
        out.block = (t != 0 && t < x / 110) ? static_cast<uint16_t>(std::min<uint64_t>(x / t, 65535))
                                            : MinimumBlockThreshold;
        return Success;
    }
    // With the flame alone the threshold comes from the flame minimum, must reach the floor, and
    // the block threshold stays at its minimum.
    if (s.flameLong) {
        const uint64_t fm = weighted(f.uvMin[uvFilter], f.irMin[irFilter], weight);
        const uint32_t t = flameThreshold(s, fm);
        if (t < floor)
            return LowIntensity;
        out.threshold = t;
        out.block = MinimumBlockThreshold;
        return Success;
    }
    // Neither set is long enough, which is also the answer for the initial, never-filled state.
    return TooShort;
}

// Best filter by flame/background ratio in percent, above 100 only; the lowest index among
// equal ratios. False when a ratio has no reference (no floor, no background).
bool pickByRatio(const Table& flameMin, const Table& backgroundMax, uint32_t floor, bool& use, uint8_t& filter)
{
    // Starting at 100 lets only ratios above 100 win; the strict comparison keeps the lowest index
    // among equal ratios.
    uint64_t best = 100;
    for (uint8_t i = 0; i < FilterCount; ++i) {
        // Filters whose flame minimum stays below twice the floor are never candidates.
        if (!use || flameMin[i] < 2 * uint64_t{floor})
            continue;
        const uint64_t reference = std::max(backgroundMax[i], floor);
        // Returns before the channel flag is updated; filter may already hold an earlier
        // candidate.
        if (reference == 0)
            return false;
        const uint64_t r = uint64_t{flameMin[i]} * 100 / reference;
        if (r > best) {
            best = r;
            filter = i;
        }
    }
    // A channel whose best ratio stayed at 100 is dropped.
    use = use && best > 100;
    return true;
}

// With the flame alone: when the default filter is too weak, the filter with the largest
// flame maximum among those whose minimum and maximum reach twice the floor.
void pickByFlame(const Table& flameMin, const Table& flameMax, uint32_t floor, bool& use, uint8_t& filter)
{
    const uint64_t twice = 2 * uint64_t{floor};
    // Nothing changes when the channel is unused or the default filter's minimum already reaches
    // twice the floor.
    if (!use || flameMin[DefaultFilter] >= twice)
        return;
    uint32_t best = 0;
    for (uint8_t i = 0; i < FilterCount; ++i) {
        // Strict comparison keeps the lowest index among equal maxima; with a floor of 0, any
        // filter whose maximum is above 0 qualifies.
        if (flameMin[i] >= twice && flameMax[i] >= twice && flameMax[i] > best) {
            best = flameMax[i];
            filter = i;
        }
    }
    // The default filter failed the minimum test above, so it can never be picked in the loop;
    // keeping it means no filter qualified, and the channel is dropped.
    use = filter != DefaultFilter;
}

ProcessError evaluate(State& s, Suggestion& out)
{
    const auto& f = s.flame;
    const auto& g = s.background;
    // Sensor type 5 uses IR only, type 6 both channels, and every other type UV only.
    bool useUV = s.sensorType != 5;
    bool useIR = s.sensorType == 5 || s.sensorType == 6;
    uint8_t uvFilter = DefaultFilter;
    uint8_t irFilter = DefaultFilter;

    // Filters.
    if (s.flameLong && s.backgroundLong) {
        // Both sets are long: each channel picks by ratio, and a channel without any reference
        // ends the evaluation.
        if (!pickByRatio(f.uvMin, g.uvMax, s.uvFloor, useUV, uvFilter)
            || !pickByRatio(f.irMin, g.irMax, s.irFloor, useIR, irFilter))
            return LowIntensityDifference;
        if (!useUV && !useIR)
            return LowIntensityDifference;
    } else if (s.flameLong) {
        pickByFlame(f.uvMin, f.uvMax, s.uvFloor, useUV, uvFilter);
        pickByFlame(f.irMin, f.irMax, s.irFloor, useIR, irFilter);
        if (!useUV && !useIR)
            return LowIntensity;
    } else if (!s.backgroundLong) {
        return TooShort;
    }

    // UV weight.
    uint8_t weight = 0;
    if (useUV && useIR) {
        // Background only, with both channels in use: weight 100, so only UV counts.
        if (!s.flameLong) {
            weight = 100;
        } else if (s.backgroundLong) {
            const uint64_t uvReference = std::max(g.uvMax[uvFilter], s.uvFloor);
            const uint64_t irReference = std::max(g.irMax[irFilter], s.irFloor);
            if (uvReference == 0 || irReference == 0)
                return LowIntensityDifference;
            const uint64_t rUV = uint64_t{f.uvMin[uvFilter]} * 100 / uvReference;
            const uint64_t rIR = uint64_t{f.irMin[irFilter]} * 100 / irReference;
            // Equal ratios go to UV.
            weight = rUV >= rIR ? 100 : 0;
        } else if (f.uvMin[uvFilter] >= 2 * uint64_t{s.uvFloor}) {
            weight = 100;
        } else if (f.irMin[irFilter] < 2 * uint64_t{s.irFloor}) {
            return LowIntensity;
        } else {
            weight = 0;
        }
    } else if (useUV) {
        weight = 100;
    } else if (useIR) {
        weight = 0;
    } else {
        return Unknown;
    }

    Thresholds thresholds;
    const ProcessError outcome = computeThresholds(s, uvFilter, irFilter, weight, thresholds);
    if (outcome != Success)
        return outcome;
    // Block hysteresis is always 0.
    s.suggestion = Suggestion{uvFilter, irFilter, weight, thresholds.threshold, Hysteresis, thresholds.block, 0};
    out = s.suggestion;
    return Success;
}

} // namespace

ProcessError process(Suggestion& out, const Data& data, uint64_t deviceType)
{
    // Held for the whole evaluation, so that one call's inputs never mix with another's.
    std::lock_guard lock(g_mutex);
    State& s = g_state;
    s.flame = convert(data.dataSet(Flame));
    s.background = convert(data.dataSet(Backlight));
    s.sensorType = static_cast<uint32_t>(FlameMonitor::DeviceType(deviceType).sensorType());
    const Floors floors = floorsOf(s.sensorType);
    s.uvFloor = floors.uv;
    s.irFloor = floors.ir;
    // Strictly longer: a 60 s set counts as absent, a 61 s set counts.
    s.flameLong = s.flame.duration > LongRunSeconds;
    s.backgroundLong = s.background.duration > LongRunSeconds;
    return evaluate(s, out);
}

ProcessError updateThresholds(Suggestion& s, uint8_t filterIndexUV, uint8_t filterIndexIR, uint8_t uiWeight)
{
    // Checked before the indices are used into the tables.
    if (filterIndexUV >= FilterCount || filterIndexIR >= FilterCount)
        return Unknown;
    Thresholds thresholds;
    // Reuses the inputs, floors, sensor type and long flags of the last process(); before any
    // process() this returns TooShort.
    const ProcessError outcome = computeThresholds(g_state, filterIndexUV, filterIndexIR, uiWeight, thresholds);
    if (outcome != Success)
        return outcome;
    // Only the four threshold fields change; the caller's filters and weight in s stay as they
    // were.
    s.intensityThreshold = thresholds.threshold;
    s.intensityHysteresis = Hysteresis;
    s.blockThreshold = thresholds.block;
    s.blockHysteresis = 0;
    return Success;
}

Rating rateSettings(const Data& data, uint32_t suggestedThreshold, uint8_t filterIndexIR, uint8_t filterIndexUV,
                    uint8_t uiWeight, uint32_t threshold, uint32_t sensorType)
{
    if (filterIndexIR >= FilterCount || filterIndexUV >= FilterCount)
        return {2, 1};
    const auto& f = data.flame;
    const auto& g = data.backlight;
    // fm and bm come from the plain intensity tables at the given filters and are weighted like
    // the threshold.
    const uint64_t fm = weighted(f.intensity[filterIndexUV].uvMin, f.intensity[filterIndexIR].irMin, uiWeight);
    const uint64_t bm = weighted(g.intensity[filterIndexUV].uvMax, g.intensity[filterIndexIR].irMax, uiWeight);
    const auto [uvLimit, irLimit] = intensityLimits(sensorType);
    const uint64_t floor = weighted(uvLimit, irLimit, uiWeight);

    if (f.valid && g.valid) {
        // The floor bounds both sides: fm 5000, bm 1000 and floor 42 give a ratio of 500.
        const uint64_t numerator = std::max(floor, fm);
        const uint64_t denominator = std::max(floor, bm);
        // 0 / 0 is no ratio at all; n / 0 an unbounded one.
        float ratio = std::numeric_limits<float>::infinity();
        if (denominator != 0)
            ratio = static_cast<float>(numerator) * 100.0f / static_cast<float>(denominator);
        else if (numerator == 0)
            ratio = std::numeric_limits<float>::quiet_NaN();
        // For a large ratio, a threshold that is not below fm gives reason 4; one at or above the
        // suggestion is good; one still above bm warns with 6; otherwise it is poor with 5. A NaN
        // ratio fails both tests and rates {2, 3}.
        if (ratio >= 200.0f) {
            if (threshold >= fm)
                return {1, 4};
            if (threshold >= suggestedThreshold)
                return {0, 0};
            if (threshold >= bm)
                return {1, 6};
            return {2, 5};
        }
        if (ratio > 100.0f)
            return {1, 3};
        return {2, 3};
    }
    // Flame only: the threshold must lie below fm and not under the suggestion, and fm must reach
    // twice the floor.
    if (f.valid) {
        if (threshold >= fm)
            return {2, 4};
        if (threshold < suggestedThreshold)
            return {1, 6};
        if (fm >= 2 * floor)
            return {0, 0};
        return {2, 2};
    }
    // Background only: only the threshold's position against the suggestion and bm decides.
    if (g.valid) {
        if (threshold >= suggestedThreshold)
            return {0, 0};
        if (threshold >= bm)
            return {1, 6};
        return {2, 5};
    }
    return {2, 1};
}

Rating rateFilterUV(const Data& data, uint8_t filter, uint32_t sensorType)
{
    // Rates a UV filter alone: weight 100 and zero thresholds, so the result turns on the ratio
    // and the valid flags.
    return rateSettings(data, 0, 0, filter, 100, 0, sensorType);
}

Rating rateFilterIR(const Data& data, uint8_t filter, uint32_t sensorType)
{
    return rateSettings(data, 0, filter, 0, 0, 0, sensorType);
}

// These limits differ from floorsOf() for sensor type 3 and for types above 6.
std::pair<uint32_t, uint32_t> intensityLimits(uint32_t sensorType)
{
    switch (sensorType) {
    case 0:
    case 1:
        return {42, 0};
    case 2:
    case 3:
        return {1400, 0};
    case 4:
    case 5:
        return {0, 800};
    default:
        return {1400, 800};
    }
}

} // namespace AutoLearn::Algorithm

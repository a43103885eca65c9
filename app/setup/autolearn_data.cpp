/*
 * Combines learned data sets and derives the mixed UV/IR values the settings are judged by.
 * DataSet::merge joins two runs of the same range into one set with the lowest minima, highest
 * maxima, midpoints of the averages, the shorter duration, the higher temperature and the current
 * date; Data::merge does this for the flame set first and then the background set. The weighted
 * accessors mix the IR value of one filter with the UV value of another in float and truncate into
 * uint32, returning 0 for an index outside the filter tables. fillRandom fills flame minima and
 * background maxima with random values from 50 to 200 and marks both sets valid.
 */
#include "setup/autolearn_data.h"

#include "shell/values/time.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <random>

namespace AutoLearn {

namespace {

// Floor of the midpoint of two values, without overflow.
uint32_t meanOfMeans(uint32_t a, uint32_t b)
{
    // The term a & b & 1 restores the half each odd value loses: 7 and 9 give 3 + 4 + 1 = 8, while
    // 6 and 9 give 3 + 4 + 0 = 7, the floor of 7.5.
    return a / 2 + b / 2 + (a & b & 1u);
}

void mergeTable(FilterTable& into, const FilterTable& other)
{
    for (size_t i = 0; i < into.size(); ++i) {
        auto& a = into[i];
        const auto& b = other[i];
        a.uvMin = std::min(a.uvMin, b.uvMin);
        a.irMin = std::min(a.irMin, b.irMin);
        a.uvMax = std::max(a.uvMax, b.uvMax);
        a.irMax = std::max(a.irMax, b.irMax);
        a.uvAvg = meanOfMeans(a.uvAvg, b.uvAvg);
        a.irAvg = meanOfMeans(a.irAvg, b.irAvg);
    }
}

// A float truncated toward zero, held to the uint32 range (a negative or undefined value
// gives 0): a weight above 100 makes the IR share negative.
uint32_t truncatedToUint32(float value)
{
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(value > 0.0f))
        return 0;
    // 4294967296 is 2^32 and exact in float; casting at or above it would be undefined.
    if (value >= 4294967296.0f)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

bool isFilterIndex(uint8_t index) { return index < FilterCount; }

// ir × (100 − w) / 100 + uv × w / 100, in 32-bit float, in this order of operations.
uint32_t weighted(float ir, float uv, uint8_t weight)
{
    // The subtraction runs in int so that 100 − weight can go negative instead of wrapping; ir
    // 400, uv 1000 and weight 50 give 200 + 500 = 700.
    const float irPart = ir * static_cast<float>(100 - static_cast<int>(weight)) / 100.0f;
    const float uvPart = uv * static_cast<float>(weight) / 100.0f;
    return truncatedToUint32(irPart + uvPart);
}

} // namespace

Result DataSet::merge(const DataSet& other)
{
    // An invalid set takes the whole other set, comment included; when both are invalid nothing
    // changes, and either way the merge succeeds.
    if (!valid) {
        if (other.valid)
            *this = other;
        return Result::success();
    }
    if (!other.valid)
        return Result::success();
    // Checked before any field changes, so a refused merge leaves this set as it was.
    if (range != other.range)
        return Result::failure();

    date = static_cast<uint32_t>(Time::toSeconds(Time::now()));
    duration = std::min(duration, other.duration);
    if (other.temperature > temperature)
        temperature = other.temperature;
    mergeTable(intensity, other.intensity);
    mergeTable(blockIntensity, other.blockIntensity);
    return Result::success();
}

DataSet& Data::dataSet(int index)
{
    if (index == Flame)
        return flame;
    if (index == Backlight)
        return backlight;
    // One shared static set for any other index: writes through the returned reference stay in it
    // and are seen by later calls with an unknown index.
    static DataSet none;
    return none;
}

const DataSet& Data::dataSet(int index) const
{
    if (index == Flame)
        return flame;
    if (index == Backlight)
        return backlight;
    static const DataSet none;
    return none;
}

void Data::setDataSet(int index, const DataSet& set)
{
    // Any other index is ignored.
    if (index == Flame)
        flame = set;
    else if (index == Backlight)
        backlight = set;
}

void Data::setComment(std::string comment, int index)
{
    if (index == Flame)
        flame.comment = std::move(comment);
    else if (index == Backlight)
        backlight.comment = std::move(comment);
}

Result Data::merge(const Data& other)
{
    // The background set is merged only after the flame set succeeded; a flame range mismatch
    // leaves both sets untouched.
    Result result = flame.merge(other.flame);
    if (!result.ok())
        return result;
    return backlight.merge(other.backlight);
}

uint32_t Data::maxBacklight(uint8_t irFilter, uint8_t uvFilter, uint8_t uiWeight) const
{
    if (!isFilterIndex(irFilter) || !isFilterIndex(uvFilter))
        return 0;
    // irFilter picks the IR column and uvFilter the UV column, each from its own filter entry.
    return weighted(static_cast<float>(backlight.intensity[irFilter].irMax),
                    static_cast<float>(backlight.intensity[uvFilter].uvMax), uiWeight);
}

uint32_t Data::minFlame(uint8_t irFilter, uint8_t uvFilter, uint8_t uiWeight) const
{
    if (!isFilterIndex(irFilter) || !isFilterIndex(uvFilter))
        return 0;
    return weighted(static_cast<float>(flame.intensity[irFilter].irMin),
                    static_cast<float>(flame.intensity[uvFilter].uvMin), uiWeight);
}

uint32_t Data::flameBacklightRatio(uint8_t irFilter, uint8_t uvFilter, uint8_t uiWeight) const
{
    if (!isFilterIndex(irFilter) || !isFilterIndex(uvFilter))
        return 0;
    const auto ratio = [](uint32_t flameMin, uint32_t backgroundMax) {
        // A background maximum of 0 counts as 1, so the quotient stays defined; the ratio is a
        // plain quotient, not a percentage, and the weighted result truncates it, so 2.7 at weight
        // 100 becomes 2.
        return static_cast<float>(flameMin) / static_cast<float>(std::max<uint32_t>(backgroundMax, 1));
    };
    return weighted(ratio(flame.intensity[irFilter].irMin, backlight.intensity[irFilter].irMax),
                    ratio(flame.intensity[uvFilter].uvMin, backlight.intensity[uvFilter].uvMax), uiWeight);
}

void Data::fillRandom()
{
    // One generator for all calls, seeded once; the mutex serializes its use across threads.
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<uint32_t> draw(50, 200);

    std::lock_guard lock(mutex);
    for (auto& entry : flame.intensity) {
        entry.irMin = draw(generator);
        entry.uvMin = draw(generator);
    }
    for (auto& entry : backlight.intensity) {
        entry.irMax = draw(generator);
        entry.uvMax = draw(generator);
    }
    // Only the flame minima and background maxima were drawn; every other field keeps its value.
    flame.valid = true;
    backlight.valid = true;
}

} // namespace AutoLearn

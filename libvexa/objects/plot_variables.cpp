/*
 * Converts plot variables between bit values and text names. variableToString indexes a name table
 * by the position of the highest set bit. variableFromString tries a fixed list of anchored
 * patterns in order and returns the first match.
 */
#include "plot_variables.h"

#include <array>
#include <bit>
#include <regex>
#include <utility>

namespace Parameter::Plot {

std::string variableToString(Variables v)
{
    static const std::array<std::string, 10> names{
        "Intensity",       "BlockIntensity",    "StateFlameOnOff",  "ActiveRange",       "IntensityThreshold",
        "StabilitySignal", "IntensityValued",   "IntensityUnvalued", "DeviceTemperature", "AllIntensities",
    };
    const unsigned int bits = static_cast<unsigned int>(v);
    // Example: mask 6 (BlockIntensity|StateFlameOnOff) has bit width 3, so index 2 and
    // "StateFlameOnOff"; a zero mask maps to index 0 and returns "Intensity".
    const size_t highest = bits == 0 ? 0 : static_cast<size_t>(std::bit_width(bits) - 1);
    // Bits above AllIntensities give an index of 10 or more, e.g. 1024 gives 10, which returns an
    // empty string.
    return highest < names.size() ? names[highest] : std::string();
}

// Both "DiagnosisData" and "DeviceTemperature" map to DeviceTemperature, so converting
// "DiagnosisData" back to text yields "DeviceTemperature"; filter names accept UV or IR with one
// or two digits.
std::optional<Variables> variableFromString(std::string_view text)
{
    // Compiled once: a recording's columns are named on every load, and compiling a pattern
    // costs far more than matching it.
    static const std::array<std::pair<std::regex, Variables>, 11> patterns{{
        {std::regex("^Intensity$"), Intensity},
        {std::regex("^BlockIntensity$"), BlockIntensity},
        {std::regex("^StateFlameOnOff$"), StateFlameOnOff},
        {std::regex("^ActiveRange$"), ActiveRange},
        {std::regex("^IntensityThreshold$"), IntensityThreshold},
        {std::regex("^StabilitySignal$"), StabilitySignal},
        {std::regex("^IntensityValued$"), IntensityValued},
        {std::regex("^IntensityUnvalued$"), IntensityUnvalued},
        {std::regex("^DiagnosisData$"), DeviceTemperature},
        {std::regex("^DeviceTemperature$"), DeviceTemperature},
        {std::regex(R"(^Intensity ((UV)|(IR)) Filter \d{1,2}$)"), AllIntensities},
    }};
    // The view is copied into a std::string once and reused for every pattern.
    const std::string subject(text);
    for (const auto& [pattern, value] : patterns) {
        if (std::regex_match(subject, pattern))
            return value;
    }
    return std::nullopt;
}

} // namespace Parameter::Plot

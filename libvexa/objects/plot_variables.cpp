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
    const size_t highest = bits == 0 ? 0 : static_cast<size_t>(std::bit_width(bits) - 1);
    return highest < names.size() ? names[highest] : std::string();
}

std::optional<Variables> variableFromString(std::string_view text)
{
    static const std::array<std::pair<const char*, Variables>, 11> patterns{{
        {"^Intensity$", Intensity},
        {"^BlockIntensity$", BlockIntensity},
        {"^StateFlameOnOff$", StateFlameOnOff},
        {"^ActiveRange$", ActiveRange},
        {"^IntensityThreshold$", IntensityThreshold},
        {"^StabilitySignal$", StabilitySignal},
        {"^IntensityValued$", IntensityValued},
        {"^IntensityUnvalued$", IntensityUnvalued},
        {"^DiagnosisData$", DeviceTemperature},
        {"^DeviceTemperature$", DeviceTemperature},
        {R"(^Intensity ((UV)|(IR)) Filter \d{1,2}$)", AllIntensities},
    }};
    const std::string subject(text);
    for (const auto& [pattern, value] : patterns) {
        if (std::regex_match(subject, std::regex(pattern, std::regex::ECMAScript)))
            return value;
    }
    return std::nullopt;
}

} // namespace Parameter::Plot

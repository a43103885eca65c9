#pragma once

#include <optional>
#include <string>
#include <string_view>

// Live values that the program can plot and record; a selection of them is a bit mask.
namespace Parameter::Plot {

enum Variables : unsigned int {
    Intensity = 1,
    BlockIntensity = 2,
    StateFlameOnOff = 4,
    ActiveRange = 8,
    IntensityThreshold = 16,
    StabilitySignal = 32,
    IntensityValued = 64,
    IntensityUnvalued = 128,
    DeviceTemperature = 256,
    AllIntensities = 512,
};

// Name of the highest set bit; empty above AllIntensities.
std::string variableToString(Variables v);
// Whole-text match against each variable's accepted names; "AllIntensities" itself is not
// accepted, only the names of single filters such as "Intensity UV Filter 3".
std::optional<Variables> variableFromString(std::string_view text);

} // namespace Parameter::Plot

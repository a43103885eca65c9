/*
 * Checks both conversions between plot variable flags and their names: a value is named by its
 * highest set bit, parsing takes only a whole known name, and each single-bit value from bit 0 to
 * bit 8 survives a round trip through its name.
 */
#include "objects/plot_variables.h"

#include <gtest/gtest.h>

using namespace Parameter::Plot;

TEST(PlotVariables, ToStringUsesTheHighestBit)
{
    // Zero and 1 both give Intensity, and 1023 is named by its top bit, 512. 1024 lies past the
    // named bits, so its text is empty.
    const std::vector<std::pair<unsigned int, const char*>> table{
        {0, "Intensity"},          {1, "Intensity"},         {2, "BlockIntensity"},   {24, "IntensityThreshold"},
        {256, "DeviceTemperature"}, {512, "AllIntensities"}, {1023, "AllIntensities"}, {1024, ""},
    };
    for (const auto& [value, text] : table)
        EXPECT_EQ(variableToString(static_cast<Variables>(value)), text) << value;
}

TEST(PlotVariables, FromStringMatchesWholeTexts)
{
    // Two names may parse to one value: DiagnosisData and DeviceTemperature both give 256. Filter
    // names match only in upper case, filter number 100 is refused, and AllIntensities, the name
    // of 512, is not parsed.
    const std::vector<std::pair<const char*, std::optional<unsigned int>>> table{
        {"Intensity", 1u},
        {"IntensityValued", 64u},
        {"DiagnosisData", 256u},
        {"DeviceTemperature", 256u},
        {"Intensity UV Filter 7", 512u},
        {"Intensity IR Filter 12", 512u},
        {"Intensity UV Filter 100", std::nullopt},
        {"Intensity uv Filter 7", std::nullopt},
        {"Intensity ", std::nullopt},
        {"AllIntensities", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, value] : table) {
        const auto parsed = variableFromString(text);
        ASSERT_EQ(parsed.has_value(), value.has_value()) << text;
        if (value) {
            EXPECT_EQ(static_cast<unsigned int>(*parsed), *value) << text;
        }
    }
}

TEST(PlotVariables, EveryNameButAllIntensitiesReadsBack)
{
    // Stops before bit 9 because AllIntensities, the name of 512, does not parse back.
    for (unsigned int bit = 0; bit < 9; ++bit) {
        const auto v = static_cast<Variables>(1u << bit);
        EXPECT_EQ(variableFromString(variableToString(v)), v) << bit;
    }
}

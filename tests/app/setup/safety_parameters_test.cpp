// The settings record: defaults, derived thresholds, copies and the record inequality.

#include "setup/safety_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>

using SafetyParameters::All;

// Pins the defaults of a record built with no arguments; every range carries the same values.
TEST(SafetyParametersTest, DefaultRecord)
{
    const All record;
    for (const auto& range : record.ranges) {
        EXPECT_EQ(range.ffdt, 100);
        EXPECT_EQ(range.thresholds.intensityThreshold(), 8500u);
        EXPECT_EQ(range.thresholds.intensityHysteresis(), 10);
        EXPECT_EQ(range.thresholds.blockThreshold(), 110);
        EXPECT_EQ(range.thresholds.blockHysteresis(), 0);
        EXPECT_EQ(range.switchOnTime, 800);
        EXPECT_EQ(range.switchOnStability, 75);
    }
    EXPECT_EQ(record.errorDisposalConf, 0xCC);
    EXPECT_EQ(record.updateEnable, 0xCC);
    EXPECT_EQ(record.modbusAddress, 31);
    EXPECT_EQ(record.outputVariable[0], 0x120C);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(record.outputVariable[static_cast<size_t>(i)], 0);
    for (const auto& range : record.outputRange) {
        EXPECT_EQ(range.min, 0.0f);
        EXPECT_EQ(range.max, 100.0f);
    }
    EXPECT_EQ(record.currentOutputChannel[0], 1);
    EXPECT_EQ(record.currentOutputChannel[1], 2);
    EXPECT_EQ(record.outputErrorCurrent[0], 2.0f);
    EXPECT_EQ(record.outputErrorCurrent[1], 2.0f);
    EXPECT_EQ(record.loadedParts, 0u);
}

// The gain control was left to chance before: a record built in memory that held other bytes
// must still have it zeroed, so that equal records compare equal.
TEST(SafetyParametersTest, GainControlStartsZeroWhateverTheMemoryHeld)
{
    // Filling the storage with 0xA5 before placement new means any gain value the constructor left
    // unset would read back as 0xA5A5 and fail the check.
    alignas(All) unsigned char storage[sizeof(All)];
    std::memset(storage, 0xA5, sizeof storage);
    auto* record = new (storage) All;
    for (const uint16_t value : record->gainControl)
        EXPECT_EQ(value, 0);
    // Only a zeroed gain control lets this record pass as equal to a default one under !=.
    EXPECT_FALSE(*record != All());
    // Placement new leaves destruction to the caller; the storage itself lives on the stack and is
    // not freed.
    record->~All();
}

// One row of the derived-threshold table: four stored inputs and the three values expected from
// them.
struct DerivedCase {
    const char* name;
    uint32_t threshold;
    uint32_t hysteresis;
    uint32_t block;
    int32_t blockHysteresis;
    uint32_t on;
    uint32_t blockValue;
    uint32_t blockOn;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const DerivedCase& c, std::ostream* os) { *os << c.name; }

class DerivedThresholdsTest : public ::testing::TestWithParam<DerivedCase> {};

// Double arithmetic, each step truncated: 1.15 * 100 is 114.999..., 1.57 * 100 is 156.999...
TEST_P(DerivedThresholdsTest, FollowTheStoredValues)
{
    const auto& c = GetParam();
    IntensityThresholds thresholds;
    thresholds.setIntensityThreshold(c.threshold);
    thresholds.setIntensityHysteresis(c.hysteresis);
    thresholds.setBlockThreshold(c.block);
    thresholds.setBlockHysteresis(c.blockHysteresis);
    EXPECT_EQ(thresholds.onThreshold(), c.on);
    EXPECT_EQ(thresholds.blockThresholdValue(), c.blockValue);
    EXPECT_EQ(thresholds.blockOnThreshold(), c.blockOn);
}

// The rows fit on = threshold * (100 + hysteresis) / 100, block value = threshold * block / 100
// and block on = block value * (100 + block hysteresis) / 100. halvedBlock: 1000 * 1.10 = 1100,
// 1000 * 2.00 = 2000, 2000 * 0.50 = 1000; with -100 the last becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, DerivedThresholdsTest,
                         ::testing::Values(DerivedCase{"defaults", 8500, 10, 110, 0, 9350, 9350, 9350},
                                           DerivedCase{"halvedBlock", 1000, 10, 200, -50, 1100, 2000, 1000},
                                           DerivedCase{"blockHysteresisMinus100", 1000, 10, 200, -100, 1100, 2000, 0},
                                           DerivedCase{"hysteresis15", 100, 15, 100, 0, 114, 100, 100},
                                           DerivedCase{"hysteresis57", 100, 57, 100, 0, 156, 100, 100},
                                           DerivedCase{"zeroThreshold", 0, 10, 110, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The setters keep full-width values and the accessors cut them to the device widths: 0x1234 keeps
// its low byte 0x34, 0x12345 its low 16 bits 0x2345, and -2 reads as the 16-bit pattern 0xFFFE.
TEST(IntensityThresholdsTest, AccessorsGiveTheDeviceWidths)
{
    IntensityThresholds thresholds;
    thresholds.setIntensityHysteresis(0x1234);
    thresholds.setBlockThreshold(0x12345);
    thresholds.setBlockHysteresis(-2);
    EXPECT_EQ(thresholds.intensityHysteresis(), 0x34);
    EXPECT_EQ(thresholds.blockThreshold(), 0x2345);
    EXPECT_EQ(thresholds.blockHysteresis(), 0xFFFE);
    EXPECT_EQ(thresholds.storedBlockHysteresis(), -2);
}

// A hysteresis below -100 % makes the product negative; it wraps as an unsigned number
// instead of being undefined.
TEST(IntensityThresholdsTest, NegativeProductWrapsAsUnsigned)
{
    IntensityThresholds thresholds;
    thresholds.setIntensityThreshold(100);
    // A hysteresis of -200: 100 * (1 - 2) is -100, which comes back as 2^32 - 100.
    thresholds.setIntensityHysteresis(static_cast<uint32_t>(-200));
    EXPECT_EQ(thresholds.onThreshold(), static_cast<uint32_t>(-100));
}

// Each copy derives its thresholds from its own stored threshold, so changing a copy leaves the
// source's derived values as they were.
TEST(SafetyParametersTest, CopiesAndAssignmentsFollowTheirOwnValues)
{
    All source;
    source.ranges[1].thresholds.setIntensityThreshold(1000);

    All copy(source);
    copy.ranges[1].thresholds.setIntensityThreshold(2000);
    EXPECT_EQ(copy.ranges[1].thresholds.onThreshold(), 2200u);
    EXPECT_EQ(source.ranges[1].thresholds.onThreshold(), 1100u);

    All assigned;
    assigned = source;
    assigned.ranges[1].thresholds.setIntensityThreshold(3000);
    EXPECT_EQ(assigned.ranges[1].thresholds.blockOnThreshold(), 3300u);
    EXPECT_EQ(source.ranges[1].thresholds.blockOnThreshold(), 1100u);

    All& self = assigned;
    // Self-assignment keeps both the stored threshold and the value derived from it.
    assigned = self;
    EXPECT_EQ(assigned.ranges[1].thresholds.intensityThreshold(), 3000u);
    EXPECT_EQ(assigned.ranges[1].thresholds.onThreshold(), 3300u);
}

struct InequalityCase {
    const char* name;
    std::function<void(All&)> change;
    bool differs;
};

void PrintTo(const InequalityCase& c, std::ostream* os) { *os << c.name; }

class RecordInequalityTest : public ::testing::TestWithParam<InequalityCase> {};

// Changes one value of a default record and checks != both ways round, so the operator must give
// the same answer in either order.
TEST_P(RecordInequalityTest, ComparesTheListedValues)
{
    const auto& c = GetParam();
    const All base;
    All changed;
    c.change(changed);
    EXPECT_EQ(base != changed, c.differs);
    EXPECT_EQ(changed != base, c.differs);
}

// The last three are left out of the comparison: updateEnable, loadedParts and a range's
// loadedGroups can differ while the records count as equal. hysteresisAboveLowByte differs
// although the device width of the hysteresis is unchanged, since the stored full-width value is
// compared.
INSTANTIATE_TEST_SUITE_P(
    Fields, RecordInequalityTest,
    ::testing::Values(
        InequalityCase{"safetyTag", [](All& a) { a.safetyTag = 1; }, true},
        InequalityCase{"firmwareVersion", [](All& a) { a.firmwareVersion = 1; }, true},
        InequalityCase{"rangeDffdt", [](All& a) { a.ranges[3].ffdt = 1; }, true},
        InequalityCase{"rangeCblockHysteresis", [](All& a) { a.ranges[2].thresholds.setBlockHysteresis(-1); }, true},
        InequalityCase{"hysteresisAboveLowByte",
                       [](All& a) { a.ranges[0].thresholds.setIntensityHysteresis(10 + 256); }, true},
        InequalityCase{"pulseRateEnd", [](All& a) { a.ranges[1].pulseRateEndValue = 7; }, true},
        InequalityCase{"maxGainIR", [](All& a) { a.ranges[1].maxGainIR = 7; }, true},
        InequalityCase{"harmonicTestMode", [](All& a) { a.harmonicTestMode = 3; }, true},
        InequalityCase{"filterByte", [](All& a) { a.filters[9][15] = 1; }, true},
        InequalityCase{"gainControl", [](All& a) { a.gainControl[19] = 1; }, true},
        InequalityCase{"usbOnlineTimeout", [](All& a) { a.usbOnlineTimeout = 1; }, true},
        InequalityCase{"outputIntegrationTime", [](All& a) { a.outputIntegrationTime[3] = 1; }, true},
        InequalityCase{"outputRangeMax", [](All& a) { a.outputRange[3].max = 99.5f; }, true},
        InequalityCase{"currentOutputChannel", [](All& a) { a.currentOutputChannel[1] = 3; }, true},
        InequalityCase{"failureInfoSetup", [](All& a) { a.failureInfoSetup[0] = 3; }, true},
        InequalityCase{"currentRange", [](All& a) { a.currentRange = 1; }, true},
        InequalityCase{"updateEnable", [](All& a) { a.updateEnable = 0x33; }, false},
        InequalityCase{"loadedParts", [](All& a) { a.loadedParts = 255; }, false},
        InequalityCase{"loadedGroups", [](All& a) { a.ranges[0].loadedGroups = 12; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Floats compare as floats: a record holding a NaN differs even from its own copy.
TEST(SafetyParametersTest, NaNAlwaysDiffers)
{
    // A quiet NaN compares unequal to every value, itself included, so != reports a difference.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    All withNaNRange;
    withNaNRange.outputRange[0].min = nan;
    EXPECT_TRUE(withNaNRange != All(withNaNRange));
    All withNaNCurrent;
    withNaNCurrent.outputErrorCurrent[1] = nan;
    EXPECT_TRUE(withNaNCurrent != All(withNaNCurrent));
}

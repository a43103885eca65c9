// What a restore writes, worked out from a stored set before anything is sent.

#include "data/parameters/restore_plan.h"
#include "setup/setup_utils.h"

#include <gtest/gtest.h>

namespace RestorePlanTest {

using Key = ParameterFile::Key;
using SafetyKey = ParameterFile::SafetyKey;

Key rangeKey(SafetyParamId id, std::optional<int> range)
{
    if (!range)
        return SafetyKey{id, std::nullopt};
    return SafetyKey{id, static_cast<FlameMonitor::Range>(*range)};
}

TEST(RestorePlan, ASavedSetGivesBothSectionsSortedAndItsDeviceSettings)
{
    SafetyParameters::All saved;
    saved.ranges[2].ffdt = 170;
    saved.modbusAddress = 12;
    saved.outputErrorCurrent[1] = 3.5f;
    saved.filters[4].fill(77);
    saved.gainControl[3] = 4321;
    saved.ranges[1].thresholds.setBlockHysteresis(-7);
    saved.harmonicTestMode = 3;
    ParameterFile set;
    set.setGroups(0xFFFF);
    set.setParameters(saved, saved);

    SafetyParameters::All current;
    const RestorePlan plan = RestorePlan::build(set, current);
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    EXPECT_EQ(plan.section0.size(), plan.section1.size());
    EXPECT_FALSE(plan.section0.empty());
    const auto sorted = [](const std::vector<SafetyParameter>& list) {
        return std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.address() < b.address(); });
    };
    EXPECT_TRUE(sorted(plan.section0));
    EXPECT_TRUE(sorted(plan.section1));
    EXPECT_LT(plan.section0.back().address(), plan.section1.front().address());
    EXPECT_EQ(plan.target.modbusAddress, 12);
    EXPECT_EQ(plan.target.outputErrorCurrent[1], 3.5f);

    // Applying the plan to any record gives the saved safety values.
    SafetyParameters::All applied;
    plan.applySafetyValues(applied);
    EXPECT_EQ(applied.ranges[2].ffdt, 170);
    EXPECT_EQ(applied.filters[4][15], 77);
    EXPECT_EQ(SetupUtils::safetyParameterImage(applied), SetupUtils::safetyParameterImage(saved));
}

// A set holding only object 839 changes only that field of the target: 780 keeps the device's.
TEST(RestorePlan, EachDeviceSettingChangesOnlyItsOwnField)
{
    ParameterFile set;
    set.addEntry(Key{uint16_t{839}}, "3");
    SafetyParameters::All current;
    current.failureInfoSetup = {3, 0};
    const RestorePlan plan = RestorePlan::build(set, current);
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    EXPECT_EQ(plan.target.failureInfoSetup[0], 3);
    EXPECT_EQ(plan.target.failureInfoSetup[1], 3);
    SafetyParameters::All expected = current;
    expected.failureInfoSetup[1] = 3;
    EXPECT_EQ(plan.target, expected);
    EXPECT_TRUE(plan.section0.empty());
}

TEST(RestorePlan, EntriesASaveNeverWritesOrValuesOutOfRangeRefuseTheWholeRestore)
{
    struct Case {
        const char* what;
        Key key;
        const char* value;
    };
    const std::vector<Case> cases{
        {"an object a save never writes", Key{uint16_t{6000}}, "1"},
        {"text where a number belongs", Key{uint16_t{128}}, "abc"},
        {"Modbus address 0", Key{uint16_t{128}}, "0"},
        {"a word beyond 16 bits", Key{uint16_t{135}}, "70000"},
        {"a number with trailing text", Key{uint16_t{136}}, "60 s"},
        {"an error current that is no number", Key{uint16_t{778}}, "x"},
        {"an error current that is not finite", Key{uint16_t{837}}, "inf"},
        {"channel 5", Key{uint16_t{768}}, "5"},
        {"a range parameter without range", rangeKey(SafetyParamId::FFDT, std::nullopt), "100"},
        {"range 4", rangeKey(SafetyParamId::FFDT, 4), "100"},
        {"a parameter a save never writes", rangeKey(SafetyParamId::ResetSwitchCounter, std::nullopt), "1"},
        {"gain blocking time", rangeKey(SafetyParamId::GainBlockingTime, std::nullopt), "1"},
        {"a value beyond the parameter's width", rangeKey(SafetyParamId::FilterUV, 0), "300"},
        {"an entry without key", Key{}, "1"},
    };
    for (const auto& c : cases) {
        ParameterFile set;
        set.addEntry(rangeKey(SafetyParamId::FFDT, 0), "150");
        set.addEntry(c.key, c.value);
        const RestorePlan plan = RestorePlan::build(set, {});
        EXPECT_FALSE(plan.ok()) << c.what;
        EXPECT_TRUE(plan.section0.empty() && plan.section1.empty()) << c.what;
    }
}

TEST(RestorePlan, CommonSafetyValuesAreNeverWrittenBack)
{
    ParameterFile set;
    set.addEntry(Key{CommonParamId::SafetyTag}, "12345678");
    const RestorePlan plan = RestorePlan::build(set, {});
    EXPECT_TRUE(plan.ok()) << plan.error.toStdString();
    EXPECT_TRUE(plan.section0.empty());
}

} // namespace RestorePlanTest

// What a restore writes, worked out from a stored set before anything is sent.

#include "data/parameters/restore_plan.h"
#include "setup/setup_utils.h"

#include "app/shell/model_test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace RestorePlanTest {

using Key = ParameterFile::Key;
using SafetyKey = ParameterFile::SafetyKey;

// std::nullopt gives a safety key without a range, which the faults below need for range
// parameters saved without one.
Key rangeKey(SafetyParamId id, std::optional<int> range)
{
    if (!range)
        return SafetyKey{id, std::nullopt};
    return SafetyKey{id, static_cast<FlameMonitor::Range>(*range)};
}

TEST(RestorePlan, ASavedSetGivesBothSectionsSortedAndItsDeviceSettings)
{
    // Changes fields of several kinds: a range value, device settings, a whole filter table, a
    // gain value and a signed hysteresis.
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
    // The current record is all defaults. The plan is built from the set alone.
    const RestorePlan plan = RestorePlan::build(set, current);
    ASSERT_TRUE(plan.ok()) << plan.faultText().toStdString();
    // Each safety parameter appears once per section, so both lists have the same length.
    EXPECT_EQ(plan.section0.size(), plan.section1.size());
    EXPECT_FALSE(plan.section0.empty());
    const auto sorted = [](const std::vector<SafetyParameter>& list) {
        return std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.address() < b.address(); });
    };
    EXPECT_TRUE(sorted(plan.section0));
    EXPECT_TRUE(sorted(plan.section1));
    // The last section 0 address lies below the first section 1 address, so the sorted lists keep
    // section 0 wholly ahead of section 1.
    EXPECT_LT(plan.section0.back().address(), plan.section1.front().address());
    // Device settings land in plan.target, not in the section lists.
    EXPECT_EQ(plan.target.modbusAddress, 12);
    EXPECT_EQ(plan.target.outputErrorCurrent[1], 3.5f);

    // Applying the plan to any record gives the saved safety values.
    SafetyParameters::All applied;
    plan.applySafetyValues(applied);
    EXPECT_EQ(applied.ranges[2].ffdt, 170);
    EXPECT_EQ(applied.filters[4][15], 77);
    // Comparing the whole parameter image catches any saved safety value the plan dropped or
    // changed.
    EXPECT_EQ(SetupUtils::safetyParameterImage(applied), SetupUtils::safetyParameterImage(saved));
}

// A set holding only object 839 changes only that field of the target: 780 keeps the device's.
TEST(RestorePlan, EachDeviceSettingChangesOnlyItsOwnField)
{
    ParameterFile set;
    // The set holds only object 839.
    set.addEntry(Key{uint16_t{839}}, "3");
    SafetyParameters::All current;
    // Element 0 is already 3 on the device, so the check below also shows that element 0 is left
    // as the device has it.
    current.failureInfoSetup = {3, 0};
    const RestorePlan plan = RestorePlan::build(set, current);
    ASSERT_TRUE(plan.ok()) << plan.faultText().toStdString();
    EXPECT_EQ(plan.target.failureInfoSetup[0], 3);
    EXPECT_EQ(plan.target.failureInfoSetup[1], 3);
    SafetyParameters::All expected = current;
    expected.failureInfoSetup[1] = 3;
    // Equality with the current record plus one changed element shows that no other field of the
    // target moved.
    EXPECT_EQ(plan.target, expected);
    // A set without safety parameters plans no safety writes.
    EXPECT_TRUE(plan.section0.empty());
}

// Each fault names the parameter, the value and why, in the user's language.
TEST(RestorePlan, EntriesASaveNeverWritesOrValuesOutOfRangeRefuseTheWholeRestore)
{
    // Fault texts are translated. English must load for the expected strings to match, hence the
    // assert.
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    struct Case {
        const char* what;
        Key key;
        const char* value;
        const char* fault;
    };
    const std::vector<Case> cases{
        {"an object a save never writes", Key{uint16_t{6000}}, "1", "Object 6000 = \"1\": a restore never writes it back"},
        {"text where a number belongs", Key{uint16_t{128}}, "abc", "Modbus address = \"abc\": not a whole number"},
        {"Modbus address 0", Key{uint16_t{128}}, "0", "Modbus address = \"0\": outside 1 to 247"},
        {"a word beyond 16 bits", Key{uint16_t{135}}, "70000", "Modbus time out = \"70000\": outside 0 to 65535"},
        {"a number with trailing text", Key{uint16_t{136}}, "60 s", "USB time out = \"60 s\": not a whole number"},
        {"an error current that is no number", Key{uint16_t{778}}, "x", "Error current value 1 = \"x\": not a number"},
        {"an error current that is not finite", Key{uint16_t{837}}, "inf",
         "Error current value 2 = \"inf\": not a number"},
        {"channel 5", Key{uint16_t{768}}, "5", "Channel of current output 1 = \"5\": outside 0 to 4"},
        {"a range parameter without range", rangeKey(SafetyParamId::FFDT, std::nullopt), "100",
         "Flame failure detection time = \"100\": it belongs to no measuring range A to D"},
        {"range 4", rangeKey(SafetyParamId::FFDT, 4), "100",
         "Flame failure detection time = \"100\": it belongs to no measuring range A to D"},
        {"a parameter a save never writes", rangeKey(SafetyParamId::ResetSwitchCounter, std::nullopt), "1",
         "Reset switching counter = \"1\": a restore never writes it back"},
        {"gain blocking time", rangeKey(SafetyParamId::GainBlockingTime, std::nullopt), "1",
         "GainBlockingTime = \"1\": a restore never writes it back"},
        {"a value beyond the parameter's width", rangeKey(SafetyParamId::FilterUV, 1), "300",
         "UV channel filter in Range B = \"300\": outside 0 to 255"},
        {"a negative hysteresis beyond 16 bits", rangeKey(SafetyParamId::BlockIntensityHysteresis, 3), "-40000",
         "Hysteresis of block intensity switching threshold in Range D = \"-40000\": outside -32768 to 32767"},
        {"no yes/no value", rangeKey(SafetyParamId::NonVolatileLockOut, std::nullopt), "invalid",
         "Non volatile lock out = \"invalid\": neither true nor false"},
        {"an entry without key", Key{}, "1", "Entry 2 = \"1\": it names no parameter"},
    };
    // Every case puts a valid FFDT entry first, so the bad entry is entry 2, as the keyless case
    // reports. The valid entry is then planned in neither section.
    for (const auto& c : cases) {
        ParameterFile set;
        set.addEntry(rangeKey(SafetyParamId::FFDT, 0), "150");
        set.addEntry(c.key, c.value);
        const RestorePlan plan = RestorePlan::build(set, {});
        EXPECT_FALSE(plan.ok()) << c.what;
        EXPECT_TRUE(plan.section0.empty() && plan.section1.empty()) << c.what;
        // Only the bad entry's fault is reported. The valid FFDT entry adds nothing.
        EXPECT_EQ(plan.faultText(), QString::fromUtf8(c.fault)) << c.what;
    }

    // Every fault of a set is named, in set order.
    ParameterFile set;
    set.addEntry(Key{uint16_t{128}}, "0");
    set.addEntry(rangeKey(SafetyParamId::FFDT, 0), "150");
    set.addEntry(Key{uint16_t{138}}, "2");
    EXPECT_EQ(RestorePlan::build(set, {}).faultText(),
              "Modbus address = \"0\": outside 1 to 247\nModbus termination = \"2\": outside 0 to 1");
}

// What a save takes from a device restores onto it: a current output no variable output is
// assigned to (channel 0) included. A value that is no value of its parameter (a lock-out byte
// other than 0 and 1, which the set can only hold as "invalid") cannot, and says so.
TEST(RestorePlan, ASetSavedFromADeviceRestoresUnlessItHoldsNoValueOfAParameter)
{
    TranslationScope english("en_US");
    SafetyParameters::All device;
    // Channel 0 restores, although the case above refused channel 5 as outside 0 to 4.
    device.currentOutputChannel = {0, 0};
    ParameterFile set;
    set.setGroups(0x3FF);
    set.setParameters(device, device);
    const RestorePlan plan = RestorePlan::build(set, {});
    ASSERT_TRUE(plan.ok()) << plan.faultText().toStdString();
    EXPECT_EQ(plan.target.currentOutputChannel, (std::array<uint16_t, 2>{0, 0}));

    // A lock-out byte other than 0 and 1. The set holds it as "invalid", per the comment above.
    device.nonVolatileLockout = 2;
    ParameterFile locked;
    locked.setGroups(0x3FF);
    locked.setParameters(device, device);
    // Passing the device record as the current record does not help: the set's own entry is
    // refused.
    const RestorePlan refused = RestorePlan::build(locked, device);
    EXPECT_FALSE(refused.ok());
    // A refused plan carries no section writes, even though every other saved value is valid.
    EXPECT_TRUE(refused.section0.empty());
    EXPECT_EQ(refused.faultText(), "Non volatile lock out = \"invalid\": neither true nor false");
}

// A filter table the file did not hold as sixteen bytes refuses the whole restore, naming the
// amplitude, the file's element and why; the tables it cut or filled in are never written.
TEST(RestorePlan, ADamagedFilterTableRefusesTheRestore)
{
    TranslationScope english("en_US");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        QJsonArray amplitudes;
        const char* fault;
    };
    QJsonArray sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.append(i);
    // Copies the valid 0..15 table and replaces one element. The fault numbers amplitudes from 1,
    // so index 3 is reported as amplitude 4.
    const auto with = [&sixteen](qsizetype index, const QJsonValue& value) {
        QJsonArray array = sixteen;
        array.replace(index, value);
        return array;
    };
    // Slot 2 is reported as "Filter 3". A short table is reported at the first missing amplitude:
    // {1, 2} misses amplitude 3, and {} misses amplitude 1.
    const std::vector<Case> cases{
        {with(3, 300), "Filter 3, amplitude 4 = \"300\": outside 0 to 255"},
        {with(0, -1), "Filter 3, amplitude 1 = \"-1\": outside 0 to 255"},
        {with(7, 256), "Filter 3, amplitude 8 = \"256\": outside 0 to 255"},
        {with(2, 65536), "Filter 3, amplitude 3 = \"65536\": outside 0 to 255"},
        {with(15, "x"), "Filter 3, amplitude 16 = \"x\": not a whole number"},
        {QJsonArray{1, 2}, "Filter 3, amplitude 3: missing: the table holds fewer than 16 amplitudes"},
        {QJsonArray{}, "Filter 3, amplitude 1: missing: the table holds fewer than 16 amplitudes"},
    };
    for (const auto& c : cases) {
        // The damaged table sits in slot 2, after a valid table in slot 0.
        const QJsonObject filter{{"Slot", 2}, {"Value", c.amplitudes}};
        const QJsonObject file{{"Parameters", QJsonArray{}},
                               {"Safety-Parameters",
                                QJsonObject{{"RangeA", QJsonArray{QJsonObject{{"ID", 7}, {"Value", "150"}}}},
                                            {"Filter", QJsonArray{QJsonObject{{"Slot", 0}, {"Value", sixteen}}, filter}}}}};
        // Every case reuses one path. Truncate drops the previous case's file before writing.
        const QString path = folder.filePath(QStringLiteral("par.json"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(file).toJson());
        out.close();
        ParameterFile set;
        // The damaged file still reads: the refusal comes from the plan, not from reading.
        ASSERT_TRUE(set.read(path.toStdString()));
        const RestorePlan plan = RestorePlan::build(set, {});
        EXPECT_FALSE(plan.ok()) << c.fault;
        // Neither the valid slot 0 table nor the range value is planned.
        EXPECT_TRUE(plan.section0.empty() && plan.section1.empty() && plan.filters.empty()) << c.fault;
        EXPECT_EQ(plan.faultText(), QString::fromUtf8(c.fault));
    }
}

// The names a failed write reports: grouped by range and filter, a whole filter by its name;
// each parameter's value as the set gives it.
TEST(RestorePlan, NamesOfWrittenParametersAreGrouped)
{
    TranslationScope english("en_US");
    ParameterFile set;
    set.addEntry(rangeKey(SafetyParamId::FFDT, 0), "150");
    set.addEntry(rangeKey(SafetyParamId::WeightUV, 0), "100");
    set.addEntry(rangeKey(SafetyParamId::FFDT, 1), "150");
    // Slot 4, reported as "Filter 5".
    set.setFilter(4, {});
    const RestorePlan plan = RestorePlan::build(set, {});
    ASSERT_TRUE(plan.ok()) << plan.faultText().toStdString();
    std::vector<SafetyParameter::Id> ids;
    // Section 0 is sorted by address, so the ids come out in address order, not in set order.
    for (const auto& p : plan.section0)
        ids.push_back(p.id());
    // Range A lists the UV share before FFDT, following that address order. A filter whose
    // amplitudes are all listed is named by the filter alone.
    EXPECT_EQ(plan.namesOf(ids), "Range A: UV photodiode measuring signal share, Flame failure detection time; "
                                 "Range B: Flame failure detection time; Filter 5");
    // With only one amplitude of the filter passed, that amplitude is named, as amplitude 16 of
    // Filter 5.
    EXPECT_EQ(plan.namesOf({ids.front(), ids.back()}), "Range A: UV photodiode measuring signal share; Filter 5: amplitude 16");
    EXPECT_EQ(plan.nameAt(plan.section1.front().address()), "UV photodiode measuring signal share in Range A");
    EXPECT_EQ(plan.valueAt(plan.section1.front().address()), "100");
    // The last id is a filter amplitude. The filter was set from {}, and its value reads "0".
    EXPECT_EQ(plan.valueAt(ids.back().address), "0");
}

TEST(RestorePlan, CommonSafetyValuesAreNeverWrittenBack)
{
    ParameterFile set;
    // A common safety value is accepted (ok() stays true) but planned for no section.
    set.addEntry(Key{CommonParamId::SafetyTag}, "12345678");
    const RestorePlan plan = RestorePlan::build(set, {});
    EXPECT_TRUE(plan.ok()) << plan.faultText().toStdString();
    EXPECT_TRUE(plan.section0.empty());
}

} // namespace RestorePlanTest

// The settings functions that work on records alone: merging, device-type defaults, decoding
// of a range's parameters, and the outcome of a transfer.

#include "setup/setup_utils.h"

#include "setup/transfer_result.h"
#include "shell/framework/base_handler.h"

#include "objects/safety_data_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using SafetyParameters::All;

namespace {

// Device type codes: function class in the first digit of the sub id, sensor type in the
// first digit of the OEM variant.
constexpr uint64_t kClass6UvIr = 0x0011723061116000ull; // sensor TG: UV and IR
constexpr uint64_t kClass6Ir = 0x0011723061114000ull;   // sensor TE: IR only
constexpr uint64_t kClass5Uv = 0x0011723051110000ull;   // sensor TA: UV only
constexpr uint64_t kClass6TC = 0x0011723061112000ull;   // sensor TC
constexpr uint64_t kUnknownSensor = 0x0011723061119000ull;

} // namespace

// Only fields that differ between base and changed reach target, and only those in the carried
// set: the eight edits above the second group arrive, while the eight below stay at target's own
// values even though changed differs there.
TEST(CopyChangedSettingsTest, CarriesTheEditsOnly)
{
    const All base;
    // changed starts as a copy of base, so the assignments below are the only differences
    // copyChangedSettings can see.
    All changed = base;
    changed.ranges[2].ffdt = 250;
    changed.ranges[2].thresholds.setBlockHysteresis(-20);
    changed.ranges[0].thresholds.setIntensityHysteresis(30);
    changed.maxSingleChannelTime = 600;
    changed.modbusAddress = 44;
    changed.outputRange[3].max = 2500.0f;
    changed.outputErrorCurrent[1] = 3.5f;
    changed.currentRange = 1;
    // Not carried:
    changed.harmonicTestMode = 3;
    changed.updateEnable = 0x33;
    changed.ranges[1].maxGainUV = 9;
    changed.ranges[1].pulseRateEndValue = 9;
    changed.filters[4][4] = 9;
    changed.gainControl[4] = 9;
    changed.safetyTag = 9;
    changed.loadedParts = 255;

    All target;
    // harmonicTestMode is set here so that the later check tells an uncarried field from one that
    // happens to match changed's default.
    target.ranges[1].ffdt = 120; // the target's own value, unchanged between base and changed
    target.harmonicTestMode = 0;
    SetupUtils::copyChangedSettings(base, changed, target);

    EXPECT_EQ(target.ranges[2].ffdt, 250);
    EXPECT_EQ(target.ranges[2].thresholds.storedBlockHysteresis(), -20); // sign-extended
    EXPECT_EQ(target.ranges[0].thresholds.intensityHysteresis(), 30);
    EXPECT_EQ(target.maxSingleChannelTime, 600u);
    EXPECT_EQ(target.modbusAddress, 44);
    EXPECT_EQ(target.outputRange[3].max, 2500.0f);
    EXPECT_EQ(target.outputErrorCurrent[1], 3.5f);
    EXPECT_EQ(target.currentRange, 1);
    // ranges[1].ffdt is equal in base and changed, so target keeps its own 120 rather than taking
    // the default back from changed.
    EXPECT_EQ(target.ranges[1].ffdt, 120);

    EXPECT_EQ(target.harmonicTestMode, 0);
    // target never sets updateEnable, so this is the value a fresh All holds, not changed's 0x33.
    EXPECT_EQ(target.updateEnable, 0xCC);
    EXPECT_EQ(target.ranges[1].maxGainUV, 0);
    EXPECT_EQ(target.ranges[1].pulseRateEndValue, 0u);
    EXPECT_EQ(target.filters[4][4], 0);
    EXPECT_EQ(target.gainControl[4], 0);
    EXPECT_EQ(target.safetyTag, 0u);
    EXPECT_EQ(target.loadedParts, 0u);
}

// Expected per-device-type results of setDefaultSettings: the intensity threshold and uiWeight of
// every range, and the type and end value of output 1.
struct DefaultsCase {
    const char* name;
    uint64_t deviceType;
    uint32_t threshold;
    uint8_t uvWeight;
    uint16_t output1Type;
    float output1End;
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << c.name; }

class DefaultSettingsTest : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(DefaultSettingsTest, FollowTheDeviceType)
{
    const auto& c = GetParam();
    All record;
    // record is prefilled with non-default values: outputRange[2] and failureInfoSetup[0] must be
    // overwritten by the defaults, the rest must come through untouched.
    record.errorDisposalConf = 0x33;
    record.filters[1][1] = 7;
    record.gainControl[1] = 7;
    record.loadedParts = 5;
    record.ranges[0].pulseRateStartValue = 7;
    record.outputRange[2] = {5.0f, 6.0f};
    record.failureInfoSetup[0] = 3;
    SetupUtils::setDefaultSettings(record, c.deviceType);

    // Every range gets the same defaults, whatever its index.
    for (const auto& range : record.ranges) {
        EXPECT_EQ(range.thresholds.intensityThreshold(), c.threshold);
        EXPECT_EQ(range.uiWeight, c.uvWeight);
        EXPECT_EQ(range.filterIndexUV, 6);
        EXPECT_EQ(range.filterIndexIR, 6);
        EXPECT_EQ(range.switchOnTime, 80);
        EXPECT_EQ(range.maxGainUV, 6);
    }
    // From here to failureInfoSetup, the values are the same for every case except output 1's type
    // and end.
    EXPECT_EQ(record.maxSingleChannelTime, 82200u);
    EXPECT_EQ(record.harmonicTestMode, 3);
    EXPECT_EQ(record.outputVariable[0], 0x1209);
    EXPECT_EQ(record.outputVariable[1], c.output1Type);
    EXPECT_EQ(record.outputRange[1].max, c.output1End);
    EXPECT_EQ(record.outputRange[2].min, 0.0f);
    EXPECT_EQ(record.outputRange[2].max, 100.0f);
    EXPECT_EQ(record.failureInfoSetup[0], 0);

    // Left alone.
    EXPECT_EQ(record.errorDisposalConf, 0x33);
    EXPECT_EQ(record.filters[1][1], 7);
    EXPECT_EQ(record.gainControl[1], 7);
    EXPECT_EQ(record.loadedParts, 5u);
    EXPECT_EQ(record.ranges[0].pulseRateStartValue, 7u);
}

// The naming lambda turns each case's name into the test name suffix. Class 5 UV-only gets output
// 1 type 0 with end 2500, and IR-only gets threshold 15000 and weight 0. The unknown sensor digit
// gets the IR-only threshold and weight but its own end value, 100.
INSTANTIATE_TEST_SUITE_P(Devices, DefaultSettingsTest,
                         ::testing::Values(DefaultsCase{"uvAndIr", kClass6UvIr, 100, 100, 0x120C, 500000.0f},
                                           DefaultsCase{"irOnly", kClass6Ir, 15000, 0, 0x120C, 1000000.0f},
                                           DefaultsCase{"class5UvOnly", kClass5Uv, 100, 100, 0, 2500.0f},
                                           DefaultsCase{"sensorTC", kClass6TC, 100, 100, 0x120C, 500000.0f},
                                           DefaultsCase{"unknownSensor", kUnknownSensor, 15000, 0, 0x120C, 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The read values of one range in list order: threshold, UV filter, IR filter, UV weight,
// FFDT, maximum gains, switch-on time and stability, hysteresis, block threshold and
// hysteresis, pulse rates.
std::vector<SafetyParameter> readRange(std::optional<size_t> widened = std::nullopt)
{
    // Raw bytes in list order, little-endian: {0x10,0x27,0,0} is 10000, {0x78,0} is 120, {0x64,0}
    // is 100, {0x73,0} is 115, {0xFE,0xFF} is -2 as a signed 16-bit value, and {0xE8,3,0,0} and
    // {0xD0,7,0,0} are 1000 and 2000. The filter bytes 3 and 5 decode to indexes 2 and 4.
    const std::vector<std::vector<uint8_t>> values{
        {0x10, 0x27, 0, 0}, {3}, {5}, {40}, {0x78, 0}, {6}, {5}, {0x64, 0}, {77}, {12}, {0x73, 0}, {0xFE, 0xFF},
        {0xE8, 3, 0, 0},     {0xD0, 7, 0, 0}};
    // values is indexed by the same position as this list, so the list may not hold more than the
    // 14 entries given.
    auto list = SetupUtils::rangeSettingsParameters(FlameMonitor::Range::B);
    std::vector<SafetyParameter> out;
    for (size_t i = 0; i < list.size(); ++i) {
        auto id = list[i].id();
        auto bytes = values[i];
        // A nullopt widened never equals an index, so by default no parameter changes. Otherwise
        // the id's size grows by one and a zero byte keeps the data matching that size, though no
        // longer the width the decoder expects.
        if (widened == i) {
            ++id.size;
            bytes.push_back(0);
        }
        SafetyParameter parameter(id);
        parameter.setData(bytes);
        out.push_back(parameter);
    }
    return out;
}

} // namespace

TEST(StoreRangeSettingsTest, DecodesEveryValue)
{
    SafetyParameters::RangeSettings range;
    ASSERT_TRUE(SetupUtils::storeRangeSettings(readRange(), range).ok());
    EXPECT_EQ(range.thresholds.intensityThreshold(), 10000u);
    EXPECT_EQ(range.filterIndexUV, 2);
    EXPECT_EQ(range.filterIndexIR, 4);
    EXPECT_EQ(range.uiWeight, 40);
    EXPECT_EQ(range.ffdt, 120);
    EXPECT_EQ(range.maxGainUV, 6);
    EXPECT_EQ(range.maxGainIR, 5);
    EXPECT_EQ(range.switchOnTime, 100);
    EXPECT_EQ(range.switchOnStability, 77);
    EXPECT_EQ(range.thresholds.intensityHysteresis(), 12);
    EXPECT_EQ(range.thresholds.blockThreshold(), 115);
    EXPECT_EQ(range.thresholds.storedBlockHysteresis(), -2);
    EXPECT_EQ(range.pulseRateStartValue, 1000u);
    EXPECT_EQ(range.pulseRateEndValue, 2000u);
}

// A value of the wrong width ends the decoding with status 1: the values stored before it
// (in storing order: filters, weight, FFDT, gains, switch-on, thresholds, pulse rates) are
// new, the others as they were.
TEST(StoreRangeSettingsTest, WrongWidthKeepsTheLaterValues)
{
    // Storing order differs from list order. A failure at TurnOnStability (index 8) leaves the
    // weight stored but not the threshold, so thresholds come after switch-on. Failing at index 11
    // has the threshold but not the pulse start, and failing at index 13 has the pulse start but
    // not the end.
    struct Case {
        size_t widened; // list index
        bool weightStored;
        bool thresholdStored;
        bool pulseStartStored;
    };
    const Case cases[] = {
        {1, false, false, false},  // FilterUV: nothing
        {8, true, false, false},   // TurnOnStability
        {11, true, true, false},   // BlockIntensityHysteresis
        {13, true, true, true},    // PulseRateEndValue
    };
    for (const auto& c : cases) {
        SafetyParameters::RangeSettings range;
        const Result result = SetupUtils::storeRangeSettings(readRange(c.widened), range);
        EXPECT_EQ(result.code, 1) << c.widened;
        EXPECT_FALSE(result.noRetry);
        EXPECT_FALSE(result.value.has_value());
        EXPECT_EQ(range.uiWeight, c.weightStored ? 40 : 0) << c.widened;
        // 8500 is the intensity threshold of a fresh RangeSettings, the value left when decoding
        // stops before thresholds.
        EXPECT_EQ(range.thresholds.intensityThreshold(), c.thresholdStored ? 10000u : 8500u) << c.widened;
        EXPECT_EQ(range.pulseRateStartValue, c.pulseStartStored ? 1000u : 0u) << c.widened;
        // Every case fails at or before PulseRateEndValue, so it is never stored.
        EXPECT_EQ(range.pulseRateEndValue, 0u) << c.widened;
    }
}

namespace {

// status becomes the Result code, tavoCode the client error. mapped is toTransferResult's optional
// answer, and shown is transferResultOf's answer, which is never empty.
struct OutcomeCase {
    const char* name;
    int32_t status;
    int32_t tavoCode;
    int safetyCode;
    std::optional<TransferResult> mapped;
    TransferResult shown;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class TransferOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

} // namespace

TEST_P(TransferOutcomeTest, MapsTheErrorCodes)
{
    const auto& c = GetParam();
    Result result;
    result.code = c.status;
    Vexa::TavoClient::Error error;
    error.tavoCode = c.tavoCode;
    EXPECT_EQ(SetupUtils::toTransferResult(result, error, c.safetyCode), c.mapped);
    EXPECT_EQ(SetupUtils::transferResultOf(result, error, c.safetyCode), c.shown);
}

// Status 0 is a success whatever the codes. Otherwise a nonzero tavo code is looked at first: 11
// gives access denied even where safety code 0 alone would give an illegal value. With tavo code
// 0, safety code 0 means an illegal value and 2 means no permission, while 255, 1 and tavo code 10
// map to nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, TransferOutcomeTest,
    ::testing::Values(
        OutcomeCase{"success", 0, 11, 2, TransferResult::Success, TransferResult::Success},
        OutcomeCase{"tavoIllegalValue", 1, 4, 255, TransferResult::WriteIllegalValue, TransferResult::WriteIllegalValue},
        OutcomeCase{"tavoAccessDenied", 1, 11, 255, TransferResult::WriteAccessDenied, TransferResult::WriteAccessDenied},
        OutcomeCase{"tavoBeforeSafety", 1, 11, 0, TransferResult::WriteAccessDenied, TransferResult::WriteAccessDenied},
        OutcomeCase{"safetyIllegalValue", 1, 0, 0, TransferResult::WriteIllegalValue, TransferResult::WriteIllegalValue},
        OutcomeCase{"safetyNoPermission", 1, 0, 2, TransferResult::WriteAccessDenied, TransferResult::WriteAccessDenied},
        // Failures without a mapping: no value, and never shown as a success.
        OutcomeCase{"noSafetyError", 1, 0, 255, std::nullopt, TransferResult::GenericError},
        OutcomeCase{"safetyIllegalAddress", 1, 0, 1, std::nullopt, TransferResult::GenericError},
        OutcomeCase{"tavoDeviceBusy", 1, 10, 255, std::nullopt, TransferResult::GenericError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransferResultTest, TextsAndWorkerError)
{
    // setTransferError replaces the earlier worker error with each text, including the empty one
    // for Success.
    const std::pair<TransferResult, const char*> texts[] = {
        {TransferResult::Success, ""},
        {TransferResult::ReadAccessDenied, "Read failure: Access denied."},
        {TransferResult::WriteAccessDenied, "Write failure: Access denied."},
        {TransferResult::WriteIllegalValue, "Write failure: Illegal value."},
        {TransferResult::ReadBackError, "Read back error."},
        {TransferResult::GenericError, "Generic error."},
    };
    BaseHandler handler;
    for (const auto& [value, text] : texts) {
        EXPECT_EQ(transferResultText(value), QString::fromLatin1(text));
        handler.setWorkerError(QStringLiteral("earlier"));
        setTransferError(handler, value);
        EXPECT_EQ(handler.workerError(), QString::fromLatin1(text));
    }
    handler.setWorkerError(QStringLiteral("earlier"));
    // Values outside the listed results leave the earlier worker error in place.
    setTransferError(handler, static_cast<TransferResult>(6));
    setTransferError(handler, static_cast<TransferResult>(-1));
    EXPECT_EQ(handler.workerError(), QStringLiteral("earlier"));
}

// The settings record against the simulated flame monitor through the program's road:
// SetupUtils -> SafetyMaster -> SafetyGateway -> TavoService (own thread) -> TavoClient ->
// secure session -> ... -> the simulated safety controllers. Expected values are decoded here
// from the simulator's memory on their own.

#include "setup/filter_data.h"
#include "setup/setup_utils.h"

#include "settings_rig.h"

#include "sim/safety_reply_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using SafetyParameters::All;
using Sim::SafetyMemory;

namespace {

// The device section whose memory the expected records are taken from.
constexpr int kSection = 1;

// Reads `size` bytes of a controller's memory around the transfer path and joins them least
// significant first: bytes 34 21 00 00 give 0x2134, which is 8500.
uint64_t peekValue(const SettingsRig& rig, uint16_t address, size_t size, int controller = 1)
{
    const auto bytes = rig.device().peek(controller, address, size);
    uint64_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// The record as the device's section 1 holds it, for a device with `ranges` ranges; the
// ranges it does not have keep their defaults.
All expectedFromDevice(const SettingsRig& rig, int ranges)
{
    // Starts from defaults, so values not peeked, and ranges at or above `ranges`, keep their
    // default values.
    All record;
    for (int r = 0; r < ranges; ++r) {
        auto& range = record.ranges[static_cast<size_t>(r)];
        const auto at = [&](uint16_t offset, size_t size) {
            return peekValue(rig, SafetyMemory::rangeAddress(kSection, r, offset), size);
        };
        range.thresholds.setIntensityThreshold(static_cast<uint32_t>(at(SafetyMemory::IntensityThreshold, 4)));
        // The device counts filters from one and the record from zero: a stored 5 becomes index 4,
        // just as the write test sends index 4 as 5.
        range.filterIndexUV = static_cast<uint8_t>(at(SafetyMemory::FilterUV, 1) - 1);
        range.filterIndexIR = static_cast<uint8_t>(at(SafetyMemory::FilterIR, 1) - 1);
        range.uiWeight = static_cast<uint8_t>(at(SafetyMemory::WeightUV, 1));
        range.ffdt = static_cast<uint16_t>(at(SafetyMemory::FFDT, 2));
        range.maxGainUV = static_cast<uint8_t>(at(SafetyMemory::MaxGainUV, 1));
        range.maxGainIR = static_cast<uint8_t>(at(SafetyMemory::MaxGainIR, 1));
        range.switchOnTime = static_cast<uint16_t>(at(SafetyMemory::TurnOnTime, 2));
        range.switchOnStability = static_cast<uint8_t>(at(SafetyMemory::TurnOnStability, 1));
        range.thresholds.setIntensityHysteresis(static_cast<uint32_t>(at(SafetyMemory::ThresholdHysteresis, 1)));
        range.thresholds.setBlockThreshold(static_cast<uint32_t>(at(SafetyMemory::BlockThreshold, 2)));
        // Read as int16_t so the 16-bit value is sign-extended: 0xFFFB becomes -5.
        range.thresholds.setBlockHysteresis(static_cast<int16_t>(at(SafetyMemory::BlockHysteresis, 2)));
        range.pulseRateStartValue = static_cast<uint32_t>(at(SafetyMemory::PulseRateStart, 4));
        range.pulseRateEndValue = static_cast<uint32_t>(at(SafetyMemory::PulseRateEnd, 4));
    }
    const auto independent = [&](uint16_t offset, size_t size) {
        return peekValue(rig, SafetyMemory::independentAddress(kSection, offset), size);
    };
    record.maxSingleChannelTime = static_cast<uint32_t>(independent(SafetyMemory::SingleChannelTime, 4));
    record.errorDisposalConf = static_cast<uint8_t>(independent(SafetyMemory::ErrorDisposal, 1));
    record.nonVolatileLockout = static_cast<uint8_t>(independent(SafetyMemory::NonVolatileLockOut, 1));
    record.updateEnable = static_cast<uint8_t>(independent(SafetyMemory::UpdateEnable, 1));
    record.harmonicTestMode = static_cast<uint8_t>(independent(SafetyMemory::HarmonicTest, 1));
    for (int f = 0; f < 10; ++f)
        for (int k = 0; k < 16; ++k)
            record.filters[static_cast<size_t>(f)][static_cast<size_t>(k)] =
                static_cast<uint8_t>(peekValue(rig, SafetyMemory::filterAddress(kSection, f, k), 1));
    for (int g = 0; g < 20; ++g)
        record.gainControl[static_cast<size_t>(g)] =
            static_cast<uint16_t>(peekValue(rig, SafetyMemory::gainControlAddress(kSection, g), 2));
    // The common block holds, at offsets 0, 4, 6, 8 and 16, the safety tag, data revision,
    // protocol revision, the 8-byte device id and the firmware version.
    record.safetyTag = static_cast<uint32_t>(peekValue(rig, SafetyMemory::commonAddress(kSection, 0), 4));
    record.dataRevision = static_cast<uint16_t>(peekValue(rig, SafetyMemory::commonAddress(kSection, 4), 2));
    record.protocolRevision = static_cast<uint16_t>(peekValue(rig, SafetyMemory::commonAddress(kSection, 6), 2));
    record.deviceId = peekValue(rig, SafetyMemory::commonAddress(kSection, 8), 8);
    record.firmwareVersion = static_cast<uint32_t>(peekValue(rig, SafetyMemory::commonAddress(kSection, 16), 4));
    return record;
}

// Runs readAllSafety on the rig's master and returns every progress percentage it reported, in
// order; the result is stored through `result` when one is given.
std::vector<float> readAll(SettingsRig& rig, All& record, bool onlyMissing, Result* result = nullptr)
{
    std::vector<float> progress;
    const Result r = SetupUtils::readAllSafety(rig.master(), record, onlyMissing,
                                               [&](float percent) { progress.push_back(percent); });
    if (result)
        *result = r;
    return progress;
}

// Each test gets a fresh rig, so device memory and access rules set by one test do not reach the
// next.
class SafetyTransferTest : public ::testing::Test {
protected:
    SettingsRig rig;
};

} // namespace

TEST_F(SafetyTransferTest, ReadAllSafetyGivesTheDeviceValues)
{
    All record;
    Result result;
    const auto progress = readAll(rig, record, false, &result);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.value.has_value());
    // 255 sets all eight part bits, so every part was read.
    EXPECT_EQ(record.loadedParts, 255u);

    const All expected = expectedFromDevice(rig, 4);
    // The record's != skips some values; the lines below check updateEnable, the thresholds and
    // the end pulse rate directly.
    EXPECT_FALSE(record != expected);
    EXPECT_EQ(record.updateEnable, expected.updateEnable); // not part of the comparison
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(record.ranges[r].thresholds, expected.ranges[r].thresholds) << r;
        EXPECT_EQ(record.ranges[r].pulseRateEndValue, expected.ranges[r].pulseRateEndValue) << r;
    }
    EXPECT_EQ(record.deviceId, rig.device().config().identity.deviceId);
    // The program's checksum of what it read is the device's own.
    EXPECT_EQ(rig.deviceChecksum(), SetupUtils::safetyParameterChecksum(record));

    ASSERT_FALSE(progress.empty());
    // Progress starts at 0, ends at 100 and never goes backwards.
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 100.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// With every part marked loaded an only-missing read sends nothing; with only bit 1 cleared it
// reads the common block alone.
TEST_F(SafetyTransferTest, OnlyMissingReadsWhatIsMissing)
{
    All record;
    record.loadedParts = 255;
    const size_t framesBefore = rig.device().inputFrames();
    Result result;
    auto progress = readAll(rig, record, true, &result);
    EXPECT_TRUE(result.ok());
    // The device's input frame count is unchanged, so not a single request went out.
    EXPECT_EQ(rig.device().inputFrames(), framesBefore);
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(record != All{}); // nothing was read into it

    // 254 clears just bit 1; the read must fill the safety tag and firmware version and set that
    // bit again.
    record.loadedParts = 254;
    const size_t requestsBefore = rig.device().requests().size();
    progress = readAll(rig, record, true, &result);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(record.loadedParts, 255u);
    EXPECT_EQ(record.safetyTag, rig.device().config().identity.safetyTag);
    EXPECT_EQ(record.firmwareVersion, rig.device().config().identity.firmwareVersion);
    // Every read went to the common block; nothing else was asked for.
    const auto requests = rig.device().requests();
    size_t reads = 0;
    for (size_t i = requestsBefore; i < requests.size(); ++i) {
        // Every request the device saw since the second read is decoded; only reads are counted
        // and checked against the block's bounds.
        const auto request = Sim::SafetyWire::parseRequest(requests[i]);
        ASSERT_TRUE(request.has_value());
        if (request->type != Sim::SafetyWire::ReadRequest)
            continue;
        ++reads;
        EXPECT_GE(request->address, SafetyMemory::commonAddress(kSection, 0));
        // Each read lies within the common block's first 20 bytes, which hold the five values.
        EXPECT_LE(request->address + request->length, SafetyMemory::commonAddress(kSection, 20));
    }
    EXPECT_EQ(reads, 1u); // the five values travel as one block
    ASSERT_FALSE(progress.empty());
    // A read of the common block alone reports progress from 90 onward, not from 0.
    EXPECT_EQ(progress.front(), 90.0f);
    EXPECT_EQ(progress.back(), 100.0f);
    for (const float p : progress)
        EXPECT_GE(p, 90.0f);
}

// What the device's faults make of a full read: which parts arrive, and that the values of
// the part that failed stay as they were.
TEST_F(SafetyTransferTest, FaultsEndTheReadAndKeepTheValues)
{
    // A fault rule for the device and the part bits the disturbed read must end with.
    struct Case {
        const char* name; // error class
        Sim::SafetyController::AccessRule rule;
        uint32_t loadedParts;
    };
    const uint16_t filterUVOfB = SafetyMemory::rangeAddress(kSection, 1, SafetyMemory::FilterUV);
    const uint16_t filter3 = SafetyMemory::filterAddress(kSection, 3, 0);
    const uint16_t rangeA = SafetyMemory::rangeAddress(kSection, 0, 0);
    // 2 after a failure in range B, 62 after one in the filters and 0 after one in range A: the
    // parts before the failing one keep their bits, the rest stay clear.
    const Case cases[] = {
        // corruption of a reply's length: fail, store nothing of range B
        {"wrongWidthAtFilterUV", Sim::SafetyReplyRules::wrongWidthReads(filterUVOfB, filterUVOfB + 1), 2},
        // refusal part-way through the filters: fail, filters 0..2 read, the rest untouched
        {"refusalAtFilter3",
         Sim::SafetyReplyRules::refuseReads(filter3, filter3 + 16, Sim::SafetyWire::ApplicationError), 62},
        // refusal of range A as an illegal address: only C and D may be missing
        {"rangeARefused",
         Sim::SafetyReplyRules::refuseReads(rangeA, rangeA + 155, Sim::SafetyWire::IllegalAddress), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule applies to this read only; it is cleared before the memory is peeked for
        // comparison and before the next case.
        rig.device().setAccessRule(c.rule);
        All record;
        Result result;
        readAll(rig, record, false, &result);
        rig.device().setAccessRule({});
        // Every case ends in failure code 1.
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(record.loadedParts, c.loadedParts);

        const All device = expectedFromDevice(rig, 4);
        const All untouched;
        // A range whose part bit is set must hold the device's values and any other must still
        // hold the defaults, so a failed part leaves nothing half-stored.
        for (size_t r = 0; r < 4; ++r) {
            const bool read = (c.loadedParts & SafetyParameters::rangePart(static_cast<int>(r))) != 0;
            const auto& want = read ? device.ranges[r] : untouched.ranges[r];
            EXPECT_EQ(record.ranges[r].filterIndexUV, want.filterIndexUV) << r;
            EXPECT_EQ(record.ranges[r].uiWeight, want.uiWeight) << r;
            EXPECT_EQ(record.ranges[r].thresholds, want.thresholds) << r;
            EXPECT_EQ(record.ranges[r].pulseRateEndValue, want.pulseRateEndValue) << r;
        }
        for (size_t f = 0; f < 10; ++f) {
            // Only the filter refusal case reads any filters, and then only filters 0 to 2, the
            // ones before the refused filter 3.
            const bool read = c.loadedParts == 62 && f < 3;
            EXPECT_EQ(record.filters[f], read ? device.filters[f] : untouched.filters[f]) << f;
        }
    }
}

// A reply of the wrong width for range B's FilterUV makes the single-range read fail with code 1
// as a retriable failure (noRetry false) with no value, and leaves every checked value of the
// range at its default.
TEST_F(SafetyTransferTest, RangeReaderFailsOnAReplyOfTheWrongWidth)
{
    const uint16_t filterUV = SafetyMemory::rangeAddress(kSection, 1, SafetyMemory::FilterUV);
    rig.device().setAccessRule(Sim::SafetyReplyRules::wrongWidthReads(filterUV, filterUV + 1));
    SafetyParameters::RangeSettings range;
    const Result result = SetupUtils::readRangeSettings(rig.master(), FlameMonitor::Range::B, range);
    EXPECT_EQ(result.code, 1);
    EXPECT_FALSE(result.noRetry);
    EXPECT_FALSE(result.value.has_value());
    const SafetyParameters::RangeSettings untouched;
    EXPECT_EQ(range.filterIndexUV, untouched.filterIndexUV);
    EXPECT_EQ(range.uiWeight, untouched.uiWeight);
    EXPECT_EQ(range.ffdt, untouched.ffdt);
    EXPECT_EQ(range.thresholds, untouched.thresholds);
    EXPECT_EQ(range.pulseRateEndValue, untouched.pulseRateEndValue);
}

// A device with two ranges refuses the addresses of C and D. Whether it refuses them or
// answers them, the full read succeeds; refused ranges stay not loaded.
TEST(SafetyTransferRangesTest, TwoRangeDevices)
{
    // A device's range count and the part bits its full read must end with.
    struct Case {
        int rangeCount;
        uint32_t loadedParts;
    };
    // For two ranges the part bits of C and D (8 and 16) stay clear while the read still succeeds:
    // 255 & ~24 is 231.
    for (const Case c : {Case{2, 255u & ~(8u | 16u)}, Case{4, 255u}}) {
        SCOPED_TRACE(c.rangeCount);
        // A rig whose simulated device has this many ranges.
        SettingsRig rig(c.rangeCount);
        All record;
        Result result;
        readAll(rig, record, false, &result);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(record.loadedParts, c.loadedParts);
        const All expected = expectedFromDevice(rig, c.rangeCount);
        EXPECT_FALSE(record != expected);
    }
}

namespace {

// One expected write: the parameter, the range it belongs to and the bytes as the device stores
// them, least significant first.
struct Entry {
    SafetyParamId param;
    int range; // -1: range-independent
    std::vector<uint8_t> bytes;
};

SafetyParameter::Id idOf(SafetyDataMap::Section section, const Entry& e)
{
    SafetyDataMap map;
    map.setSection(section);
    // A range of -1 is clamped to 0, so range-independent parameters are looked up with range A
    // set.
    map.setRange(static_cast<FlameMonitor::Range>(std::max(e.range, 0)));
    return map.id(e.param);
}

// One write scenario: the change made to a record read from the device, the write list expected
// for it in order, and what the read back and copyChangedSettings must show.
struct WriteCase {
    const char* name;
    std::function<void(All&)> change;
    std::vector<Entry> expected;
    bool allWritten;   // every change reaches the device
    bool copyCarries;  // copyChangedSettings carries every change
};

} // namespace

// The write lists, each written to section 0 and then section 1 of the device and read back.
// The device starts with range C's threshold at 8500.
TEST_F(SafetyTransferTest, WriteListsReachTheDevice)
{
    // 8500 as four little-endian bytes of 0x2134.
    const std::vector<uint8_t> threshold8500{0x34, 0x21, 0x00, 0x00};
    for (int section = 0; section < 2; ++section)
        ASSERT_TRUE(rig.device().seed(SafetyMemory::rangeAddress(section, 2, SafetyMemory::IntensityThreshold),
                                      threshold8500));

    // All cases run against the same device and each starts from a fresh read, so it sees what
    // earlier cases wrote; 9000 is 0x2328, hence 28 23 00 00.
    const WriteCase cases[] = {
        {"equalRecords", [](All&) {}, {}, true, true},
        {"rangeCThreshold8500To9000",
         [](All& a) { a.ranges[2].thresholds.setIntensityThreshold(9000); },
         {{SafetyParamId::IntensityThreshold, 2, {0x28, 0x23, 0x00, 0x00}}},
         true,
         true},
        {"harmonicTestMode", [](All& a) { a.harmonicTestMode = 0; }, {{SafetyParamId::HarmonicTestDisable, -1, {0}}}, true,
         false},
        // Only what the device takes, at its widths: a hysteresis that differs above its low
        // byte, a block threshold above its low 16 bits, maximum gains, pulse rates, filters,
        // gain control and update enable never enter a list.
        {"nothingTheDeviceTakes",
         [](All& a) {
             // Adding 256 to the hysteresis and 65536 to the block threshold changes only bits
             // above the device widths, so the device values stay the same and no entry is made.
             a.ranges[0].thresholds.setIntensityHysteresis(a.ranges[0].thresholds.intensityHysteresis() + 256u);
             a.ranges[0].thresholds.setBlockThreshold(a.ranges[0].thresholds.blockThreshold() + 65536u);
             a.ranges[1].maxGainUV = 9;
             a.ranges[1].pulseRateStartValue = 9;
             a.filters[0][0] = 9;
             a.gainControl[0] = 9;
             a.updateEnable = 0x33;
         },
         {},
         false,
         false},
        {"everyKindInOrder",
         [](All& a) {
             // The values are set in an order unlike the expected list's, so the list order comes
             // from changedSafetyParameters: range B by kind, then range D, then the independent
             // values. Filter index 4 goes out as 5, -5 as FB FF, 300 as 2C 01 and 3600 as 10 0E
             // 00 00.
             auto& b = a.ranges[1];
             b.switchOnStability = 80;
             b.switchOnTime = 300;
             b.thresholds.setBlockHysteresis(-5);
             b.thresholds.setBlockThreshold(150);
             b.thresholds.setIntensityHysteresis(20);
             b.thresholds.setIntensityThreshold(0x01020304);
             b.uiWeight = 30;
             b.filterIndexIR = 2;
             b.filterIndexUV = 4;
             b.ffdt = 0x0123;
             a.ranges[3].ffdt = 300;
             a.nonVolatileLockout = 1;
             a.maxSingleChannelTime = 3600;
             a.errorDisposalConf = 0xCC;
         },
         {{SafetyParamId::FFDT, 1, {0x23, 0x01}},
          {SafetyParamId::FilterUV, 1, {5}},
          {SafetyParamId::FilterIR, 1, {3}},
          {SafetyParamId::WeightUV, 1, {30}},
          {SafetyParamId::IntensityThreshold, 1, {0x04, 0x03, 0x02, 0x01}},
          {SafetyParamId::IntensityThresholdHysteresis, 1, {20}},
          {SafetyParamId::BlockIntensityThreshold, 1, {150, 0}},
          {SafetyParamId::BlockIntensityHysteresis, 1, {0xFB, 0xFF}},
          {SafetyParamId::TurnOnTime, 1, {0x2C, 0x01}},
          {SafetyParamId::TurnOnStability, 1, {80}},
          {SafetyParamId::FFDT, 3, {0x2C, 0x01}},
          {SafetyParamId::ErrorDisposalConf, -1, {0xCC}},
          {SafetyParamId::KivoTime, -1, {0x10, 0x0E, 0x00, 0x00}},
          {SafetyParamId::NonVolatileLockOut, -1, {1}}},
         true,
         true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        All base;
        // base is what the device holds now, earlier cases' writes included.
        ASSERT_TRUE(SetupUtils::readAllSafety(rig.master(), base, false, [](float) {}).ok());
        All updated = base;
        c.change(updated);

        const auto list0 = SetupUtils::changedSafetyParameters(SafetyDataMap::Section::Section0, base, updated);
        const auto list1 = SetupUtils::changedSafetyParameters(SafetyDataMap::Section::Section1, base, updated);
        // Both sections get lists of the same length with the same bytes; only the ids come from
        // each section's own map.
        ASSERT_EQ(list1.size(), c.expected.size());
        ASSERT_EQ(list0.size(), c.expected.size());
        for (size_t i = 0; i < list1.size(); ++i) {
            EXPECT_EQ(list1[i].id(), idOf(SafetyDataMap::Section::Section1, c.expected[i])) << i;
            EXPECT_EQ(list0[i].id(), idOf(SafetyDataMap::Section::Section0, c.expected[i])) << i;
            EXPECT_EQ(list1[i].data(), c.expected[i].bytes) << i;
            EXPECT_EQ(list0[i].data(), c.expected[i].bytes) << i;
        }

        All merged = base;
        // merged starts as base and takes over the differences between base and updated;
        // copyCarries says whether it then equals updated, which fails for harmonicTestMode.
        SetupUtils::copyChangedSettings(base, updated, merged);
        EXPECT_EQ(!(merged != updated), c.copyCarries);

        // Section 0 is written first, then section 1, each with the master's retry count for
        // safety writes.
        ASSERT_TRUE(rig.master()->writeWithRetry(SetupUtils::SafetyAttempts, list0).ok());
        ASSERT_TRUE(rig.master()->writeWithRetry(SetupUtils::SafetyAttempts, list1).ok());
        // The peek goes to controller 1 at each entry's section 0 address.
        for (const auto& parameter : list0) // section 0 holds them too
            EXPECT_EQ(rig.device().peek(1, parameter.address(), parameter.size()), parameter.data());

        All readBack;
        ASSERT_TRUE(SetupUtils::readAllSafety(rig.master(), readBack, false, [](float) {}).ok());
        // When not every change can reach the device, the read back must equal the record from
        // before the change.
        EXPECT_FALSE(readBack != (c.allWritten ? updated : base));
        // After every case's writes the device's own checksum still matches the program's over
        // what it read back.
        EXPECT_EQ(rig.deviceChecksum(), SetupUtils::safetyParameterChecksum(readBack));
    }
}

TEST_F(SafetyTransferTest, FilterReaderReadsTheTable)
{
    // The reader works on the rig's master pointer; readAll fills its filter data from the device.
    FilterReader reader(rig.masterPtr());
    ASSERT_TRUE(reader.readAll().ok());
    const auto data = reader.filterData();
    for (int f = 0; f < 10; ++f) {
        int32_t sum = 0;
        for (int k = 0; k < 16; ++k) {
            const auto expected = static_cast<uint16_t>(peekValue(rig, SafetyMemory::filterAddress(kSection, f, k), 1));
            EXPECT_EQ(data->coefficient(f, k), expected);
            sum += expected;
        }
        // Robustness is nine times the sum of the filter's 16 coefficients plus 600, divided by
        // 1500 in integer arithmetic: a sum of 1000 gives 9600 / 1500 = 6.
        EXPECT_EQ(data->robustness(f), (9 * sum + 600) / 1500);
    }
}

// Refusing filter 3's 16 bytes ends the read there: it fails as retriable, prints its failure line
// to standard output, keeps filters 0 to 2 and leaves the rest at 0.
TEST_F(SafetyTransferTest, FilterReaderStopsAtTheFirstFailure)
{
    const uint16_t filter3 = SafetyMemory::filterAddress(kSection, 3, 0);
    rig.device().setAccessRule(
        Sim::SafetyReplyRules::refuseReads(filter3, filter3 + 16, Sim::SafetyWire::ApplicationError));
    FilterReader reader(rig.masterPtr());
    // Standard output is captured around readAll so the printed failure line can be looked for.
    testing::internal::CaptureStdout();
    const Result result = reader.readAll();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.code, 1);
    EXPECT_FALSE(result.noRetry);
    EXPECT_NE(output.find("SetupUtils::readFilterData: read failure\n"), std::string::npos);
    const auto data = reader.filterData();
    for (int f = 0; f < 10; ++f)
        for (int k = 0; k < 16; ++k) {
            const auto onDevice = static_cast<uint16_t>(peekValue(rig, SafetyMemory::filterAddress(kSection, f, k), 1));
            EXPECT_EQ(data->coefficient(f, k), f < 3 ? onDevice : 0) << f << " " << k;
        }
}

// The callbacks a read installs never outlive it, and the reset leaves none of the caller's.
TEST_F(SafetyTransferTest, CallbacksAreReset)
{
    // progressCalls counts both the read's own progress callback and the one installed later;
    // after the reset it must stay at afterRead.
    int progressCalls = 0;
    All record;
    ASSERT_TRUE(SetupUtils::readAllSafety(rig.master(), record, false, [&](float) { ++progressCalls; }).ok());
    const int afterRead = progressCalls;
    EXPECT_GT(afterRead, 0);

    int exceptions = 0;
    rig.master()->onException([&](int) { ++exceptions; });
    rig.master()->onProgress([&](float) { ++progressCalls; });
    // The reset takes the master pointer; a null pointer must be accepted too, with no effect the
    // test can see.
    SetupUtils::clearSafetyMasterCallbacks(rig.masterPtr());
    SetupUtils::clearSafetyMasterCallbacks(nullptr);

    // A read that makes the device raise an exception calls neither.
    const uint16_t rangeA = SafetyMemory::rangeAddress(kSection, 0, 0);
    // The device refuses range A's first four bytes, so the read below fails with an exception
    // reply; neither callback may run.
    rig.device().setAccessRule(Sim::SafetyReplyRules::refuseReads(rangeA, rangeA + 4, Sim::SafetyWire::IllegalAddress));
    SafetyParameters::RangeSettings range;
    EXPECT_FALSE(SetupUtils::readRangeSettings(rig.master(), FlameMonitor::Range::A, range).ok());
    EXPECT_EQ(progressCalls, afterRead);
    EXPECT_EQ(exceptions, 0);
}

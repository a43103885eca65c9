// The live intensity reader against the simulated flame monitor's segments: indices and times
// of the samples across the wrap of the data-set number, reads without a new segment, lost
// segments and long pauses, the diagnosis record and the objects a role may not read.

#include "app/data/live_rig.h"

#include "shell/live/intensity_reader.h"

#include "objects/plot_variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Reader = IntensityReader;
namespace Plot = Parameter::Plot;
using std::chrono::milliseconds;

class IntensityReaderTest : public ::testing::Test {
protected:
    IntensityReaderTest()
        : reader(rig.service(), rig.dataMap())
    {
        reader.setClock([this] { return rig.now(); });
    }

    int64_t nowMs() const { return rig.now().time_since_epoch().count(); }

    // Reads one segment; the clock first moves on by `after`.
    Result readAfter(milliseconds after)
    {
        rig.clock().advance(after);
        return reader.readValues(samples, diagnosis);
    }

    LiveRig rig;
    Reader reader;
    std::vector<Reader::Sample> samples;
    Reader::DiagnosisRecord diagnosis;
};

TEST_F(IntensityReaderTest, FirstReadAfterStartDatesTenSamplesFromNow)
{
    ASSERT_TRUE(reader.selectValues(Plot::Intensity | Plot::BlockIntensity));
    ASSERT_TRUE(reader.start());
    EXPECT_EQ(rig.segments->starts(), 1u);
    EXPECT_EQ(rig.server().value(2372), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(rig.server().value(2373), (std::vector<uint8_t>{1, 0}));

    rig.segments->setDataSet(7);
    const int64_t start = nowMs();
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());
    ASSERT_EQ(samples.size(), 10u);
    const auto values = rig.segments->segmentValues(7);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(samples[k].index, 70 + k);
        EXPECT_EQ(samples[k].time, start + 10 * static_cast<int64_t>(k));
        EXPECT_EQ(samples[k].intensity, values[k].intensity) << k;
        EXPECT_EQ(samples[k].blockIntensity, values[k].blockIntensity) << k;
    }
    EXPECT_FALSE(diagnosis.valid);

    // The same data set again: no new segment, nothing changed.
    const auto before = samples;
    const Result again = readAfter(milliseconds(50));
    EXPECT_FALSE(again.ok());
    EXPECT_TRUE(reader.noNewData());
    EXPECT_EQ(samples, before);
    EXPECT_EQ(reader.lostSegments(), 0u);
}

TEST_F(IntensityReaderTest, TimesContinueAcrossTheWrapOfTheDataSetNumber)
{
    ASSERT_TRUE(reader.selectValues(Plot::Intensity));
    ASSERT_TRUE(reader.start());
    rig.segments->setDataSet(254);
    const int64_t start = nowMs();
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());
    ASSERT_TRUE(readAfter(milliseconds(100)).ok());
    ASSERT_EQ(samples.size(), 10u);
    EXPECT_EQ(samples.front().index, 2550u);
    EXPECT_EQ(samples.back().index, 2559u);
    const int64_t lastBeforeWrap = samples.back().time;
    EXPECT_EQ(lastBeforeWrap, start + 190);

    ASSERT_TRUE(readAfter(milliseconds(100)).ok());
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(samples[k].index, k);
        EXPECT_EQ(samples[k].time, lastBeforeWrap + 10 * static_cast<int64_t>(k + 1));
    }
    // And on after the wrap.
    ASSERT_TRUE(readAfter(milliseconds(100)).ok());
    EXPECT_EQ(samples.front().index, 10u);
    EXPECT_EQ(samples.front().time, lastBeforeWrap + 110);
    EXPECT_EQ(reader.lostSegments(), 0u);
}

TEST_F(IntensityReaderTest, CountsLostSegmentsAndRestartsTheTimeBaseAfterALongPause)
{
    ASSERT_TRUE(reader.selectValues(Plot::Intensity));
    ASSERT_TRUE(reader.start());
    rig.segments->setDataSet(250);
    const int64_t start = nowMs();
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());

    // Three segments later across the wrap: two went by unread, the times still follow them.
    ASSERT_TRUE(readAfter(milliseconds(300)).ok());
    EXPECT_EQ(reader.lostSegments(), 2u);
    EXPECT_EQ(samples.front().index, 2530u);
    EXPECT_EQ(samples.front().time, start + 300);
    ASSERT_TRUE(readAfter(milliseconds(600)).ok()); // 253 -> 3 (259 mod 256)
    EXPECT_EQ(reader.lostSegments(), 7u);
    EXPECT_EQ(samples.front().index, 30u);
    EXPECT_EQ(samples.front().time, start + 900);

    // A pause of a full counter wrap and a bit (a link loss): the data-set number alone would
    // date these samples 25.6 s too early; the time base starts again at the clock.
    ASSERT_TRUE(readAfter(milliseconds(25'700)).ok());
    EXPECT_EQ(samples.front().index, 40u);
    EXPECT_EQ(samples.front().time, nowMs());
    EXPECT_EQ(samples.back().time, nowMs() + 90);
    EXPECT_EQ(reader.lostSegments(), 7u + 256u);
    ASSERT_TRUE(readAfter(milliseconds(100)).ok());
    EXPECT_EQ(samples.front().index, 50u);
    EXPECT_EQ(samples.front().time, nowMs());
}

// The data-set number object holds 16 bits, the device's count runs modulo 256: a number past
// 255 is taken modulo 256, so that its indices stay inside one wrap (0..2559) and its times
// follow the segments before it as across a wrap.
TEST_F(IntensityReaderTest, ADataSetNumberPast255CountsModulo256)
{
    // Only the number is read, and it shows what the test sets.
    ASSERT_TRUE(reader.selectValues(Plot::ActiveRange));
    rig.server().setReadHook(2374, {});
    const auto show = [this](uint16_t number) {
        return rig.server().setValue(2374, {static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8)});
    };
    ASSERT_TRUE(reader.start());
    ASSERT_TRUE(show(255));
    const int64_t start = nowMs();
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());
    ASSERT_EQ(samples.size(), 10u);
    EXPECT_EQ(samples.front().index, 2550u);

    ASSERT_TRUE(show(256)); // 0
    ASSERT_TRUE(readAfter(milliseconds(100)).ok());
    ASSERT_EQ(samples.size(), 10u);
    EXPECT_EQ(samples.front().index, 0u);
    EXPECT_EQ(samples.back().index, 9u);
    EXPECT_EQ(samples.front().time, start + 100);

    ASSERT_TRUE(show(300)); // 44: 43 segments went by unread
    ASSERT_TRUE(readAfter(milliseconds(4400)).ok());
    EXPECT_EQ(samples.front().index, 440u);
    EXPECT_EQ(samples.front().time, start + 4500);
    EXPECT_EQ(reader.lostSegments(), 43u);

    ASSERT_TRUE(show(556)); // 44 again: no new segment
    EXPECT_FALSE(readAfter(milliseconds(100)).ok());
    EXPECT_TRUE(reader.noNewData());
    ASSERT_TRUE(show(0xFFFF)); // 255: 211 segments after 44, 21.2 s after the read of 44
    ASSERT_TRUE(readAfter(milliseconds(21'100)).ok());
    EXPECT_EQ(samples.front().index, 2550u);
    EXPECT_EQ(samples.front().time, start + 100 + 25'500);
    EXPECT_EQ(reader.lostSegments(), 43u + 210u);
}

TEST_F(IntensityReaderTest, LiveValuesOfTheSelection)
{
    ASSERT_TRUE(reader.selectValues(Plot::StateFlameOnOff | Plot::ActiveRange | Plot::IntensityThreshold
                                    | Plot::AllIntensities));
    EXPECT_EQ(reader.readCount(), 1u + 3u + 20u);
    ASSERT_TRUE(reader.start());
    rig.server().setValue(2056, {3, 0});
    rig.server().setValue(2052, {0x05, 0, 0, 0});
    rig.server().setValue(2063, {0x10, 0x27, 0, 0});
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());
    EXPECT_EQ(reader.activeRange(), 3);
    EXPECT_EQ(reader.flameStatus(), 5u);
    EXPECT_EQ(reader.activeThreshold(), 10000u);
    const uint64_t segment = rig.segments->currentSegment();
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(reader.filterIntensityUV(f), rig.segments->filterValue(segment, f));
        EXPECT_EQ(reader.filterIntensityIR(f), rig.segments->filterValue(segment, f + 10));
    }
    EXPECT_EQ(reader.filterIntensityUV(10), 0u);
    EXPECT_EQ(reader.filterIntensityIR(-1), 0u);
    // Unselected segments leave the values at 0.
    for (const auto& sample : samples)
        EXPECT_EQ(sample.intensity, 0u);

    // The current intensity is the newest value of the segment.
    rig.clock().advance(milliseconds(100));
    const auto current = reader.readCurrentIntensity();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(*current, rig.segments->segmentValues(rig.segments->currentSegment())[9].intensity);
}

TEST_F(IntensityReaderTest, DiagnosisRecordFromTheDiagnosisBlock)
{
    ASSERT_TRUE(reader.selectValues(Plot::Intensity | Plot::DeviceTemperature | Plot::ActiveRange));
    EXPECT_EQ(reader.readCount(), 1u + 10u + 1u + 1u + 57u);
    ASSERT_TRUE(reader.start());
    rig.segments->setCheck(0, 0x0105, 0x00000003);
    rig.segments->setCheck(1, 0x00FF, 0x01000001);
    rig.segments->setCheck(2, 0x0203, 0x02000000);
    rig.segments->setCheck(3, 0x0307, 0x03000000);
    const int64_t start = nowMs();
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());
    ASSERT_TRUE(diagnosis.valid);
    EXPECT_EQ(diagnosis.time, start);
    EXPECT_EQ(diagnosis.deviceStatus, 2);
    EXPECT_EQ(diagnosis.flameMonitorStatus, 1);
    EXPECT_FLOAT_EQ(diagnosis.deviceTemperature, 23.5f);
    EXPECT_EQ(diagnosis.systemMode, 2);
    EXPECT_EQ(diagnosis.analogGainU, 7);
    EXPECT_EQ(diagnosis.analogGainI, 9);
    EXPECT_EQ(diagnosis.activeRange, 1);
    EXPECT_EQ(diagnosis.messages, (std::array<uint64_t, 4>{4, 0, 0, 0}));
    EXPECT_EQ(diagnosis.adSums, (std::array<uint32_t, 4>{1000, 2000, 3000, 4000}));
    EXPECT_EQ(diagnosis.photodiodeTestPeriod, (std::array<uint16_t, 2>{50, 60}));
    EXPECT_EQ(diagnosis.photodiodeTestValues, (std::array<uint32_t, 4>{111, 222, 333, 444}));

    struct Row {
        size_t check;
        uint32_t kind, raw, info;
    };
    // 0x0307: a high byte of 3 leaves the kind the record held (0 here).
    for (const Row& row : {Row{0, 1, 261, 3}, Row{1, 0, 255, 0x01000001}, Row{2, 2, 0x0203, 0x02000000},
                           Row{3, 0, 0x0307, 0x03000000}, Row{18, 1, 0x0112, (18u << 24) | 1u}}) {
        const auto& check = diagnosis.channelChecks[row.check];
        EXPECT_EQ(check.kind, row.kind) << "check " << row.check;
        EXPECT_EQ(check.raw, row.raw) << "check " << row.check;
        EXPECT_EQ(check.info, row.info) << "check " << row.check;
    }

    // Without bit 256 there is no record any more.
    ASSERT_TRUE(reader.selectValues(Plot::Intensity));
    ASSERT_TRUE(readAfter(milliseconds(100)).ok());
    EXPECT_FALSE(diagnosis.valid);
}

TEST(IntensityReaderRoles, ObjectsTheRoleMayNotReadLeaveTheDiagnosisRead)
{
    // An operator may read the segments and the device-wide diagnosis objects, not the
    // gains, sums and checks of the safety microcontrollers.
    LiveRig rig(Sim::RoleBits::Operator);
    IntensityReader reader(rig.service(), rig.dataMap());
    ASSERT_TRUE(reader.selectValues(Plot::Intensity | Plot::DeviceTemperature));
    EXPECT_EQ(reader.readCount(), 1u + 10u + 1u + 7u);
    ASSERT_TRUE(reader.start());
    std::vector<IntensityReader::Sample> samples;
    IntensityReader::DiagnosisRecord diagnosis;
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());
    EXPECT_EQ(samples.size(), 10u);
    ASSERT_TRUE(diagnosis.valid);
    EXPECT_FLOAT_EQ(diagnosis.deviceTemperature, 23.5f);
    EXPECT_EQ(diagnosis.messages[0], 4u);
    EXPECT_EQ(diagnosis.analogGainU, 0);
    EXPECT_EQ(diagnosis.adSums[0], 0u);
    EXPECT_EQ(diagnosis.channelChecks[0].raw, 0u);
}

TEST(IntensityReaderFailures, AFailedReadLeavesTheTimeBase)
{
    LiveRig rig;
    IntensityReader reader(rig.service(), rig.dataMap());
    reader.setClock([&rig] { return rig.now(); });
    ASSERT_TRUE(reader.selectValues(Plot::Intensity));
    ASSERT_TRUE(reader.start());
    rig.segments->setDataSet(20);
    const int64_t start = rig.now().time_since_epoch().count();
    std::vector<IntensityReader::Sample> samples;
    IntensityReader::DiagnosisRecord diagnosis;
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());

    rig.clock().advance(std::chrono::milliseconds(100));
    Sim::ObjectServerFaults refuse;
    refuse.exception = uint8_t{11};
    rig.server().setFaults(refuse);
    const auto before = samples;
    EXPECT_FALSE(reader.readValues(samples, diagnosis).ok());
    EXPECT_FALSE(reader.noNewData());
    EXPECT_EQ(samples, before);
    rig.server().clearFaults();
    rig.clock().advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(reader.readValues(samples, diagnosis).ok());
    EXPECT_EQ(samples.front().index, 220u);
    EXPECT_EQ(samples.front().time, start + 200);
    EXPECT_EQ(reader.lostSegments(), 1u);
}

// The times of every sample a reader gives out must rise, whatever the device's counter and
// clock do: the samples of one polling run go into one recording, which must load again.
struct ReaderRun {
    // The device's segments run on `device` when given, else on the program's clock.
    explicit ReaderRun(std::shared_ptr<Sim::ManualClock> device = {})
        : deviceClock(std::move(device))
        , rig(Sim::RoleBits::Technician, deviceClock)
        , reader(rig.service(), rig.dataMap())
    {
        reader.setClock([this] { return rig.now(); });
        EXPECT_TRUE(reader.selectValues(Plot::Intensity));
        EXPECT_TRUE(reader.start());
    }

    int64_t nowMs() const { return rig.now().time_since_epoch().count(); }

    // Reads after `after` on the program's clock (and `onDevice` on the device's own); the
    // times of a new segment are kept.
    bool readAfter(milliseconds after, milliseconds onDevice = milliseconds(0))
    {
        rig.clock().advance(after);
        if (deviceClock)
            deviceClock->advance(onDevice);
        if (!reader.readValues(samples, diagnosis).ok())
            return false;
        for (const auto& sample : samples)
            times.push_back(sample.time);
        return true;
    }

    bool rising() const { return std::adjacent_find(times.begin(), times.end(), std::greater_equal<>()) == times.end(); }

    std::shared_ptr<Sim::ManualClock> deviceClock;
    LiveRig rig;
    IntensityReader reader;
    std::vector<IntensityReader::Sample> samples;
    IntensityReader::DiagnosisRecord diagnosis;
    std::vector<int64_t> times;
};

TEST(IntensityReaderTimes, AFastDeviceClockThenARestartNeverDatesASampleBeforeTheLastOne)
{
    // The device's sample clock runs 5 % fast for 20 s: its segments, dated by their count,
    // run 1 s ahead of the program's clock.
    ReaderRun run(std::make_shared<Sim::ManualClock>());
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(run.readAfter(milliseconds(100), milliseconds(105)));
    const int64_t last = run.times.back();
    ASSERT_GE(last - run.nowMs(), 900);

    // A link hiccup: the reader starts again, its time base from the program's clock.
    ASSERT_TRUE(run.reader.start());
    ASSERT_TRUE(run.readAfter(milliseconds(300), milliseconds(315)));
    EXPECT_EQ(run.samples.front().time, last + 10);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(run.readAfter(milliseconds(100), milliseconds(100)));
    EXPECT_TRUE(run.rising());
}

// A restart whose clock would date its first sample exactly at the last one given out: an
// equal time is no rise either, the samples go on 10 ms after it.
TEST(IntensityReaderTimes, ARestartWhoseFirstSampleFallsOnTheLastOneGoesOnAfterIt)
{
    ReaderRun run;
    ASSERT_TRUE(run.readAfter(milliseconds(0)));
    const int64_t last = run.times.back();
    // Started again 90 ms later: the clock dates the first sample at the time of the last one.
    ASSERT_TRUE(run.reader.start());
    ASSERT_TRUE(run.readAfter(milliseconds(90)));
    ASSERT_EQ(run.samples.size(), 10u);
    EXPECT_EQ(run.samples.front().time, last + 10);
    ASSERT_TRUE(run.readAfter(milliseconds(100)));
    EXPECT_TRUE(run.rising());
}

TEST(IntensityReaderTimes, ADataSetNumberThatStepsBackIsNoWrapAndALongPauseAfterItNoStepBack)
{
    ReaderRun run;
    run.rig.segments->setDataSet(10);
    const int64_t start = run.nowMs();
    ASSERT_TRUE(run.readAfter(milliseconds(0)));
    ASSERT_TRUE(run.readAfter(milliseconds(100)));
    // 100 ms later the device shows the number before again (10 after 11): no wrap of 25.5 s.
    run.rig.segments->setDataSet(9);
    ASSERT_TRUE(run.readAfter(milliseconds(100)));
    ASSERT_EQ(run.samples.front().index, 100u);
    EXPECT_EQ(run.samples.front().time, start + 200);
    // A pause too long to count the wraps in: the clock dates the samples, after the others.
    ASSERT_TRUE(run.readAfter(milliseconds(25'500)));
    EXPECT_EQ(run.samples.front().time, run.nowMs());
    ASSERT_TRUE(run.readAfter(milliseconds(100)));
    EXPECT_TRUE(run.rising());
}

TEST(ObjectValueUInt64, LittleEndianOfEightBytes)
{
    auto object = Vexa::NetworkObject::Create(1280, 8);
    ASSERT_TRUE(object->setData({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(objectValueUInt64(*object), 0x0807060504030201ull);
    auto shorter = Vexa::NetworkObject::Create(276, 4);
    ASSERT_TRUE(shorter->setData({1, 2, 3, 4}));
    EXPECT_EQ(objectValueUInt64(*shorter), 0u);
}

} // namespace

// The auto-learn transfer against the simulated flame monitor, through the request queue on
// its own thread and the secure session: stored sets read and written, positions found and
// reset, the live measurement started and read, and what the reader does when the device
// misbehaves.

#include "autolearn_rig.h"

#include "setup/autolearn_reader.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace AutoLearn;
using AutoLearnSets::expectTablesOf;
using AutoLearnSets::stored;
using Block = Sim::AutoLearnStorage::Block;

namespace {

class AutoLearnReaderTest : public ::testing::Test {
protected:
    // rig is declared before reader because reader is built from its service and data map. The
    // clock lambda captures this, so each call reads the current member, and tests move time by
    // changing clock.
    AutoLearnReaderTest()
        : reader(rig.service(), rig.dataMap())
    {
        reader.setClock([this] { return clock; });
    }

    AutoLearnRig rig;
    Reader reader;
    Time::Point clock = Time::fromMSecsSinceEpoch(1700000000000);
};

// A valid set with the given comment and recognisable tables.
DataSet validSet(std::string comment, uint32_t base)
{
    // Every table field gets its own value derived from base, so a field read into the wrong place
    // shows up as a mismatch.
    DataSet s;
    s.valid = true;
    s.date = 4000000000u; // after 2038
    s.duration = 95;
    s.range = 2;
    s.temperature = 21.5f;
    s.comment = std::move(comment);
    for (uint32_t i = 0; i < 10; ++i) {
        // Within one filter the six fields lie 10 apart, and the filter index is added to each.
        // With base 100, filter 3 reads 103, 113, 123, 133, 143, 153.
        s.intensity[i] = {base + i, base + 10 + i, base + 20 + i, base + 30 + i, base + 40 + i, base + 50 + i};
        s.blockIntensity[i] = {base + 60 + i, base + 70 + i, base + 80 + i, base + 90 + i, base + 4000, 4095};
    }
    return s;
}

TEST_F(AutoLearnReaderTest, CountsStoredSetsAndBasisData)
{
    // The fixed counters override what is stored: internal 3 and 1 plus external 2 and 0 give 5
    // flame and 1 background. Position 1002 is the flame basis of range 2, so hasBasisFlame is set
    // for range 2.
    rig.storage->fixCounts(Block::Internal, std::make_pair<uint16_t, uint16_t>(3, 1));
    rig.storage->fixCounts(Block::External, std::make_pair<uint16_t, uint16_t>(2, 0));
    rig.storage->setSet(Block::External, 1002, stored(1));
    const auto info = reader.getDataSetInfo(2);
    EXPECT_EQ(info.flameCount, 5u);
    EXPECT_EQ(info.backlightCount, 1u);
    EXPECT_TRUE(info.hasBasisFlame);
    EXPECT_FALSE(info.hasBasisBacklight);
}

TEST_F(AutoLearnReaderTest, CountsFollowTheStoredSets)
{
    // Without fixed counters the counts follow the stored sets. Internal 1 and external 4 are two
    // flame sets, and 104 is one background set. 1000 sets only hasBasisFlame for range 0.
    rig.storage->setSet(Block::Internal, 1, stored(1));
    rig.storage->setSet(Block::External, 4, stored(2));
    rig.storage->setSet(Block::External, 104, stored(3));
    rig.storage->setSet(Block::External, 1000, stored(4)); // basis data are not counted
    const auto info = reader.getDataSetInfo(0);
    EXPECT_EQ(info.flameCount, 2u);
    EXPECT_EQ(info.backlightCount, 1u);
    EXPECT_TRUE(info.hasBasisFlame);
}

TEST_F(AutoLearnReaderTest, FindsTheFirstFreePosition)
{
    rig.storage->setSet(Block::External, 100, stored(1));
    rig.storage->setSet(Block::External, 101, stored(2));
    // With true the search starts at the background positions from 100: 100 and 101 are taken, so
    // 102 is found. With false the search starts at 0, which is free.
    EXPECT_EQ(reader.findFreeSlot(true), 102u);
    EXPECT_EQ(reader.findFreeSlot(false), 0u);

    for (uint16_t p = 0; p < 10; ++p)
        rig.storage->setSet(Block::External, p, stored(p));
    const uint64_t before = rig.frames();
    EXPECT_EQ(reader.findFreeSlot(false), std::nullopt);
    EXPECT_EQ(rig.frames() - before, 20u); // ten pointer writes and ten reads
}

// Each of the twelve segment and statistic combinations lands in its own field, in both blocks
// and for flame, background and basis positions.
TEST_F(AutoLearnReaderTest, ReadsWholeStoredSets)
{
    struct Case {
        Block block;
        uint32_t kind;
        uint32_t position;
        int set;
    };
    // The cases cover flame and background positions plus basis positions of both kinds, on both
    // blocks. External positions run 0–9 and 100–109, basis positions 1000 and 1100 plus the
    // range, and internal slots are 0, 1, 100 and 101.
    const Case cases[] = {
        {Block::External, External, 3, Flame},      {Block::External, External, 107, Backlight},
        {Block::External, External, 1002, Flame},   {Block::External, External, 1103, Backlight},
        {Block::Internal, Internal, 1, Flame},      {Block::Internal, Internal, 100, Backlight},
    };
    uint32_t base = 1;
    for (const auto& c : cases) {
        const auto set = stored(base++ * 7);
        rig.storage->setSet(c.block, static_cast<uint16_t>(c.position), set);
        // The data are reset before every case, so the set not being read is left empty and the
        // check on the other index means something.
        reader.resetData();
        ASSERT_TRUE(reader.historyReceive(c.position, c.kind).ok()) << c.position;
        const DataSet& read = reader.data()->dataSet(c.set);
        EXPECT_TRUE(read.valid);
        EXPECT_TRUE(read.intensitiesLoaded);
        EXPECT_EQ(read.storageKind, c.kind);
        EXPECT_EQ(read.storagePosition, c.position);
        EXPECT_EQ(read.duration, set.duration);
        EXPECT_EQ(read.date, set.date);
        EXPECT_EQ(read.range, set.range);
        EXPECT_EQ(read.temperature, 21.5f);
        // Only external sets carry their stored comment, because internal sets are named by their
        // slot.
        if (c.kind == External) {
            EXPECT_EQ(read.comment, set.commentText());
        }
        expectTablesOf(read, set);
        EXPECT_FALSE(reader.data()->dataSet(1 - c.set).valid) << "the other set stays empty";
    }
}

TEST_F(AutoLearnReaderTest, DescriptiveFieldsAloneLeaveTheTablesUnread)
{
    rig.storage->setSet(Block::External, 5, stored(3));
    const uint64_t before = rig.frames();
    // Reading only the descriptive fields takes two frames, so the set is valid but its tables
    // stay zero and intensitiesLoaded stays false.
    ASSERT_TRUE(reader.receiveDataSetInfo(5, Flame, External).ok());
    EXPECT_EQ(rig.frames() - before, 2u); // the pointer and one read
    const DataSet& read = reader.data()->flame;
    EXPECT_TRUE(read.valid);
    EXPECT_FALSE(read.intensitiesLoaded);
    EXPECT_EQ(read.comment, "stored 3");
    EXPECT_EQ(read.intensity[0], FilterStatistics{});
}

TEST_F(AutoLearnReaderTest, InternalSetsAreNamedByTheirSlot)
{
    // Loading the English translation makes the slot names checkable as text. The names are built
    // while the translator is installed, and it is removed before the comparisons so that it
    // affects nothing else.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("translation_en_US"), QStringLiteral(KIVO_TRANSLATION_DIR)));
    QCoreApplication::installTranslator(&english);
    rig.storage->setSet(Block::Internal, 101, stored(5));
    rig.storage->setSet(Block::Internal, 0, stored(6));
    EXPECT_TRUE(reader.historyReceiveInfo(101, Internal).ok());
    EXPECT_TRUE(reader.historyReceiveInfo(0, Internal).ok());
    QCoreApplication::removeTranslator(&english);
    // Internal position 101 is named slot 2 and position 0 slot 1, so the slot number is the index
    // within its block plus one.
    EXPECT_EQ(reader.data()->backlight.comment, "From Auto Learn at device (slot 2)");
    EXPECT_EQ(reader.data()->flame.comment, "From Auto Learn at device (slot 1)");
    EXPECT_TRUE(reader.data()->backlight.valid);
}

TEST_F(AutoLearnReaderTest, EmptyPositionsAndEmptySets)
{
    // An empty internal slot: success, the set invalid, no statistics read.
    DataSet before = validSet("old", 10);
    // An earlier external position is set first, so the test shows the empty slot clearing the
    // storage kind to NoStorage and the position to nullopt.
    before.storageKind = External;
    before.storagePosition = 4;
    reader.setDataSet(Flame, before);
    uint64_t frames = rig.frames();
    EXPECT_TRUE(reader.historyReceive(1, Internal).ok());
    EXPECT_EQ(rig.frames() - frames, 2u);
    EXPECT_FALSE(reader.data()->flame.valid);
    EXPECT_EQ(reader.data()->flame.storageKind, NoStorage);
    EXPECT_EQ(reader.data()->flame.storagePosition, std::nullopt);
    EXPECT_EQ(reader.data()->flame.comment, "old"); // the other fields keep their values

    // A stored set of duration 0 is no valid set either.
    auto zero = stored(8);
    // A stored duration of 0 makes the set invalid. Unlike the empty slot, it keeps its position
    // 2, and it is read with the same two frames.
    zero.duration = 0;
    rig.storage->setSet(Block::External, 2, zero);
    reader.resetData();
    frames = rig.frames();
    EXPECT_TRUE(reader.historyReceive(2, External).ok());
    EXPECT_EQ(rig.frames() - frames, 2u);
    EXPECT_FALSE(reader.data()->flame.valid);
    EXPECT_EQ(reader.data()->flame.storagePosition, 2u);
}

TEST_F(AutoLearnReaderTest, RefusesPositionsKindsAndSetsItDoesNotHave)
{
    struct Case {
        const char* name;
        std::function<Result(Reader&)> call;
    };
    // Each call names something the device lacks: internal slot 2 or 102, external 10, basis range
    // 4, storage kinds Measurement and NoStorage, set indexes 2 and -1, and store or reset
    // positions outside 0–9, 100–109, 1000–1003 and 1100–1103.
    const Case cases[] = {
        {"internal slot 2", [](Reader& r) { return r.historyReceive(2, Internal); }},
        {"internal background slot 102", [](Reader& r) { return r.historyReceiveInfo(102, Internal); }},
        {"external slot 10", [](Reader& r) { return r.historyReceive(10, External); }},
        {"basis range 4", [](Reader& r) { return r.historyReceive(1004, External); }},
        {"kind 4", [](Reader& r) { return r.historyReceive(0, Measurement); }},
        {"kind 0", [](Reader& r) { return r.historyReceiveInfo(0, NoStorage); }},
        {"set 2", [](Reader& r) { return r.receiveDataSet(0, 2, External); }},
        {"basis set -1", [](Reader& r) { return r.receiveBasisData(0, -1); }},
        {"store 50", [](Reader& r) { return r.storeDataSet(50); }},
        {"store 110", [](Reader& r) { return r.storeDataSet(110); }},
        {"store 1004", [](Reader& r) { return r.storeDataSet(1004); }},
        {"reset 10", [](Reader& r) { return r.resetDataSet(10); }},
        {"reset 1104", [](Reader& r) { return r.resetDataSet(1104); }},
    };
    // Both sets are made valid first, so every refusal comes from the position, kind or index. No
    // frame may be sent for any of them.
    reader.setDataSet(Flame, validSet("x", 1));
    reader.setDataSet(Backlight, validSet("y", 2));
    for (const auto& c : cases) {
        const uint64_t before = rig.frames();
        EXPECT_EQ(c.call(reader).code, 1) << c.name;
        EXPECT_EQ(rig.frames(), before) << c.name << ": no request";
    }
}

TEST_F(AutoLearnReaderTest, StoredSetReadsBackTheSame)
{
    // The comment holds non-ASCII characters within the 40-byte limit, so the whole text must
    // survive the round trip.
    const DataSet original = validSet("Brenner 2 – Zündflamme", 100);
    reader.setDataSet(Backlight, original);
    ASSERT_TRUE(reader.storeDataSet(104).ok());
    const auto saved = rig.storage->savedSet(104);
    ASSERT_TRUE(saved.has_value()) << "the set was saved on the device";
    EXPECT_EQ(saved->learningKind, 2);

    // A second reader starts with nothing in its record, so everything it holds came from the
    // device.
    Reader fresh(rig.service(), rig.dataMap());
    ASSERT_TRUE(fresh.historyReceive(104, External).ok());
    DataSet read = fresh.data()->backlight;
    EXPECT_EQ(read.storageKind, External);
    EXPECT_EQ(read.storagePosition, 104u);
    EXPECT_TRUE(read.intensitiesLoaded);
    // The storage kind, position and loaded flag are copied over from the original before
    // comparing, because the read fills them in. Every other field must match.
    read.storageKind = original.storageKind;
    read.storagePosition = original.storagePosition;
    read.intensitiesLoaded = original.intensitiesLoaded;
    EXPECT_EQ(read, original);
}

TEST_F(AutoLearnReaderTest, InvalidSetIsNotStored)
{
    // Only the background is valid, so storing the flame position 5 sends no frame and still
    // reports success. The device slot stays at learningKind 0.
    reader.setDataSet(Backlight, validSet("b", 1));
    const uint64_t before = rig.frames();
    EXPECT_TRUE(reader.storeDataSet(5).ok());
    EXPECT_TRUE(reader.sendDataSet(5, Flame).ok());
    EXPECT_EQ(rig.frames(), before);
    EXPECT_EQ(rig.storage->set(Block::External, 5)->learningKind, 0);
}

TEST_F(AutoLearnReaderTest, SendsSetsIntoSlots)
{
    reader.setDataSet(Flame, validSet("flame", 1));
    reader.setDataSet(Backlight, validSet("background", 2));
    ASSERT_TRUE(reader.sendDataSet(7, Flame).ok());
    ASSERT_TRUE(reader.sendDataSet(7, Backlight).ok());
    // The same slot number 7 puts the flame set at position 7 and the background set at 107.
    EXPECT_EQ(rig.storage->savedSet(7)->commentText(), "flame");
    EXPECT_EQ(rig.storage->savedSet(107)->commentText(), "background");
}

// The device holds 40 bytes of comment: a longer one keeps its leading whole characters.
TEST_F(AutoLearnReaderTest, LongCommentsAreCutToWholeCharacters)
{
    const std::string forty(40, 'a');
    struct Case {
        std::string comment;
        std::string stored;
    };
    // The byte counts run as follows. Forty a's fit exactly. 39 + 2 and 38 + 3 bytes would reach
    // 41, so the last character goes. 37 + 3 bytes fits in 40 and only the b is cut. Twenty-one
    // two-byte characters, 42 bytes, keep twenty, which is 40 bytes.
    const Case cases[] = {
        {forty, forty},
        {forty + "b", forty},
        {std::string(39, 'a') + "\xC3\xA4", std::string(39, 'a')},          // ä would end at byte 41
        {std::string(38, 'a') + "\xE2\x82\xAC", std::string(38, 'a')},      // € would end at byte 41
        {std::string(37, 'a') + "\xE2\x82\xAC" + "b", std::string(37, 'a') + "\xE2\x82\xAC"},
        {std::string(37, 'a') + "\xF0\x9F\x94\xA5", std::string(37, 'a')},  // a 4-byte character
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reader::deviceComment(c.comment), c.stored) << c.comment.size() << " bytes";

    // Through the device.
    reader.setDataSet(Flame, validSet(std::string(38, 'x') + "\xE2\x82\xAC", 1));
    // The stored comment is cut to 38 bytes on the device, but the reader's record keeps the full
    // 41-byte text.
    ASSERT_TRUE(reader.storeDataSet(0).ok());
    EXPECT_EQ(rig.storage->savedSet(0)->commentText(), std::string(38, 'x'));
    EXPECT_EQ(reader.data()->flame.comment.size(), 41u) << "the record keeps its own comment";
}

TEST_F(AutoLearnReaderTest, LearnDataGoToTheRangesBasisPositions)
{
    rig.storage->setSet(Block::External, 1102, stored(9)); // the old background, to be reset
    DataSet flame = validSet("flame", 5);
    flame.range = 0;
    reader.setDataSet(Flame, flame);
    // sendLearnData gives the flame set the range it is sent for (0 becomes 2) and saves it at
    // 1002. It also resets the old background basis at 1102.
    ASSERT_TRUE(reader.sendLearnData(2).ok());
    EXPECT_EQ(reader.data()->flame.range, 2);
    const auto saved = rig.storage->savedSet(1002);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->range, 2);
    EXPECT_EQ(saved->commentText(), "flame");
    EXPECT_EQ(rig.storage->savedSet(1102)->learningKind, 0) << "reset and saved";
    EXPECT_EQ(rig.server().executions(2938), 1u);
}

TEST_F(AutoLearnReaderTest, BasisLearnDataOfARange)
{
    rig.storage->setSet(Block::External, 1001, stored(1));
    auto unnamed = stored(2);
    // The background basis has an empty stored comment, so it gets the default name while its
    // tables are still read. The flame basis keeps its own comment.
    unnamed.setComment("");
    rig.storage->setSet(Block::External, 1101, unnamed);
    ASSERT_TRUE(reader.receiveBasisLearnData(1).ok());
    EXPECT_EQ(reader.data()->flame.comment, "stored 1");
    EXPECT_EQ(reader.data()->backlight.comment, "Basis learn data");
    expectTablesOf(reader.data()->backlight, unnamed);

    reader.resetData();
    // An empty basis position leaves the set invalid, yet the default name is still written.
    ASSERT_TRUE(reader.receiveBasisData(3, Flame).ok()); // an empty position is named too
    EXPECT_FALSE(reader.data()->flame.valid);
    EXPECT_EQ(reader.data()->flame.comment, "Basis learn data");
}

// The four tables use different multiples of base, so a value from the wrong channel or table is
// noticed.
Sim::LiveMeasurement::Sample sample(uint32_t base)
{
    Sim::LiveMeasurement::Sample s;
    for (uint32_t i = 0; i < 10; ++i) {
        s.uv[i] = base + i;
        s.ir[i] = 2 * base + i;
        s.blockUv[i] = 3 * base + i;
        s.blockIr[i] = 4 * base + i;
    }
    return s;
}

TEST_F(AutoLearnReaderTest, MeasuresTheRunningStatistics)
{
    std::vector<int> progress;
    reader.setProgress([&](int p) { progress.push_back(p); });
    // This sample comes before startMeasurement, which resets the device's statistics, so 999 must
    // show up nowhere in the result.
    rig.measurement->addSample(sample(999)); // before the reset: not counted
    ASSERT_TRUE(reader.startMeasurement().ok());
    EXPECT_EQ(reader.measurementStart(), 1700000000000);
    for (const uint32_t base : {100u, 300u, 201u})
        rig.measurement->addSample(sample(base));
    rig.measurement->setActiveRange(3);
    rig.measurement->setTemperature(48.25f);
    // 125.9 s later, the duration is cut to 125 s. The date is 1700000000 s plus 125.9 s, cut to
    // 1700000125.
    clock += std::chrono::milliseconds(125900);

    ASSERT_TRUE(reader.readMeasurement(Backlight).ok());
    const DataSet& set = reader.data()->backlight;
    EXPECT_TRUE(set.valid);
    EXPECT_TRUE(set.intensitiesLoaded);
    EXPECT_EQ(set.storageKind, Measurement);
    EXPECT_EQ(set.duration, 125);
    EXPECT_EQ(set.date, 1700000125u);
    EXPECT_EQ(set.range, 3);
    EXPECT_EQ(set.temperature, 48.25f);
    EXPECT_EQ(reader.statusFlags(), 0);
    for (uint32_t i = 0; i < 10; ++i) {
        // The UV samples 100, 300 and 201 give minimum 100, maximum 300 and mean 601/3 = 200, cut.
        // The IR samples 200, 600 and 402 give mean 400. The block means are 1803/3 = 601 and
        // 2404/3 = 801. Each filter index is added on top.
        EXPECT_EQ(set.intensity[i], (FilterStatistics{100 + i, 300 + i, 200 + i, 200 + i, 600 + i, 400 + i}));
        EXPECT_EQ(set.blockIntensity[i], (FilterStatistics{300 + i, 900 + i, 601 + i, 400 + i, 1200 + i, 801 + i}));
    }
    EXPECT_FALSE(reader.data()->flame.valid);
    // After the two zeros come twelve steps of k·100/12, cut down: 8.33 gives 8, 91.7 gives 91,
    // and 12 steps give 100.
    EXPECT_EQ(progress, (std::vector<int>{0, 0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100}));
}

TEST_F(AutoLearnReaderTest, ResetMustBeConfirmedWithinThreeReads)
{
    struct Case {
        int pendingReads;
        bool started;
    };
    // Up to two pending reads the reset is confirmed and the start is noted. With three the start
    // fails, and the earlier start time stays.
    for (const auto& c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
        rig.measurement->setResetReadsPending(c.pendingReads);
        // The clock moves one second per case, so a new start is told apart from the previous one.
        clock += std::chrono::seconds(1);
        const int64_t before = reader.measurementStart();
        EXPECT_EQ(reader.startMeasurement().ok(), c.started) << c.pendingReads;
        EXPECT_EQ(reader.measurementStart(), c.started ? clock.time_since_epoch().count() : before);
    }
}

TEST_F(AutoLearnReaderTest, CalculationStatusFailsTheMeasurement)
{
    // Status values 1, 2 and 4 fail the run, and so does their combination 6. The flags are handed
    // back as read, and the set is invalid with its tables unloaded. Its kind, duration and date
    // are still filled in.
    for (const uint16_t status : {1, 2, 4, 6}) {
        reader.resetData();
        ASSERT_TRUE(reader.startMeasurement().ok());
        rig.measurement->addSample(sample(10));
        rig.measurement->setStatus(status);
        clock += std::chrono::seconds(70);
        EXPECT_EQ(reader.readMeasurement(Flame).code, 1) << status;
        const DataSet& set = reader.data()->flame;
        EXPECT_EQ(reader.statusFlags(), status);
        EXPECT_FALSE(set.valid);
        EXPECT_FALSE(set.intensitiesLoaded);
        EXPECT_EQ(set.storageKind, Measurement);
        EXPECT_EQ(set.duration, 70);
        EXPECT_EQ(set.date, static_cast<uint32_t>(Time::toSeconds(clock)));
    }
}

// A measurement that fails after a good one has overwritten the set's tables with the failed
// run's values: the set must no longer count as learned data.
TEST_F(AutoLearnReaderTest, AFailedMeasurementTakesBackAnEarlierValidSet)
{
    struct Case {
        const char* name;
        std::function<void(AutoLearnRig&)> spoil;
    };
    const Case cases[] = {
        {"calculation status", [](AutoLearnRig& r) { r.measurement->setStatus(2); }},
        {"connection lost", [](AutoLearnRig& r) { r.loseConnection(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own device and reader, so a lost connection cannot carry over into the
        // next case.
        AutoLearnRig device;
        Reader measuring(device.service(), device.dataMap());
        ASSERT_TRUE(measuring.startMeasurement().ok());
        device.measurement->addSample(sample(100));
        ASSERT_TRUE(measuring.readMeasurement(Flame).ok());
        ASSERT_TRUE(measuring.data()->flame.valid);
        ASSERT_TRUE(measuring.data()->flame.intensitiesLoaded);

        // The second run overwrites the tables of the first, good run. After it fails, the set
        // must turn invalid and unloaded rather than keep the earlier flags.
        ASSERT_TRUE(measuring.startMeasurement().ok());
        device.measurement->addSample(sample(500));
        c.spoil(device);
        EXPECT_EQ(measuring.readMeasurement(Flame).code, 1);
        EXPECT_FALSE(measuring.data()->flame.valid);
        EXPECT_FALSE(measuring.data()->flame.intensitiesLoaded);
        EXPECT_EQ(measuring.data()->flame.storageKind, Measurement);
    }
}

// A wrong set index is refused, and the shared empty set of other indexes stays empty: every
// later lookup of an index without a set must still find no data.
TEST_F(AutoLearnReaderTest, MeasurementIntoAWrongSetIsRefused)
{
    ASSERT_TRUE(reader.startMeasurement().ok());
    rig.measurement->addSample(sample(10));
    for (const int index : {2, -1}) {
        const uint64_t before = rig.frames();
        EXPECT_EQ(reader.readMeasurement(index).code, 1);
        EXPECT_EQ(rig.frames(), before);
        EXPECT_EQ(reader.data()->dataSet(index), DataSet{});
        // A fresh Data is asked for index 2 too, to show the empty set handed out for a wrong
        // index was not written through.
        EXPECT_EQ(Data().dataSet(2), DataSet{});
    }
}

// Every fault switch of the simulated storage and measurement, with the class of error it
// stands for and what the reader must do.
TEST_F(AutoLearnReaderTest, DeviceFaults)
{
    struct Case {
        const char* fault;
        const char* errorClass;
        std::function<void(AutoLearnRig&)> arm;
        std::function<void(AutoLearnRig&, Reader&)> check;
    };
    // Each fault gets its own simulated device and reader, so no fault switch stays on for the
    // next case.
    const Case cases[] = {
        {"counter read fails", "loss of an answer (device busy)",
         [](AutoLearnRig& r) {
             r.storage->setFailCounterRead(true);
             r.storage->setSet(Block::External, 1000, stored(1));
         },
         [](AutoLearnRig&, Reader& reader) {
             // No counts, but the basis flags are still asked for.
             const auto info = reader.getDataSetInfo(0);
             // Without readable counters both counts fall back to 0. The basis position 1000 is
             // still queried and found.
             EXPECT_EQ(info.flameCount, 0u);
             EXPECT_EQ(info.backlightCount, 0u);
             EXPECT_TRUE(info.hasBasisFlame);
         }},
        {"reset stuck at 1", "delay without end",
         [](AutoLearnRig& r) { r.measurement->setResetStuck(true); },
         [](AutoLearnRig&, Reader& reader) {
             EXPECT_EQ(reader.startMeasurement().code, 1);
             // A reset that never completes fails the start and leaves the start time at 0.
             EXPECT_EQ(reader.measurementStart(), 0) << "no start is noted";
         }},
        {"status 2 (FFDT changed)", "fault the device reports",
         [](AutoLearnRig&) {},
         [](AutoLearnRig& r, Reader& reader) {
             ASSERT_TRUE(reader.startMeasurement().ok());
             r.measurement->setStatus(2);
             EXPECT_EQ(reader.readMeasurement(Flame).code, 1);
             EXPECT_EQ(reader.statusFlags(), 2);
             EXPECT_FALSE(reader.data()->flame.valid);
         }},
        {"connection lost", "loss of the link",
         [](AutoLearnRig& r) {
             r.storage->setSet(Block::External, 1000, stored(1));
             r.loseConnection();
         },
         [](AutoLearnRig&, Reader& reader) {
             // With the link gone, every transfer fails and leaves the flame set invalid. The
             // free-slot search yields no position at all, rather than 0.
             EXPECT_EQ(reader.receiveBasisData(0, Flame).code, 1);
             EXPECT_FALSE(reader.data()->flame.valid);
             EXPECT_EQ(reader.readMeasurement(Flame).code, 1);
             EXPECT_FALSE(reader.data()->flame.valid);
             EXPECT_FALSE(reader.findFreeSlot(false).has_value());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " / " + c.errorClass);
        AutoLearnRig faulty;
        Reader faultyReader(faulty.service(), faulty.dataMap());
        c.arm(faulty);
        c.check(faulty, faultyReader);
    }
}

} // namespace

/*
 * Tests ParameterFile, the JSON record of one parameter set. The tests build sets from history
 * settings by group mask, write them to "par_<id>.json" in a fresh folder, and read them back. The
 * fixture's helpers read and write that file directly, so a test can check the JSON that save()
 * wrote or hand load() JSON made by hand. The cases cover entry order and grouping, old and new
 * value pairs, filter amplitude tables kept by slot, the value text of integers and floats, and
 * the ID checks. They also check that save() refuses a file holding another set, and that a failed
 * save or read leaves both the file and the set as they were.
 */
#include "data/history_file_writer.h"
#include "data/parameter_file.h"

#include "objects/data_map.h"
#include "objects/network_object.h"

#include "history_folders.h"
#include "history_records.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using HistoryRecords::kAllGroups;
using HistoryRecords::kParameterId;
using HistoryRecords::keyText;
using Key = ParameterFile::Key;
using SafetyKey = ParameterFile::SafetyKey;
using FlameMonitor::Range;

// Each test gets its own empty parameter folder, and every file helper resolves names inside
// m_folder, so no test sees another test's files.
class ParameterFileTest : public ::testing::Test {
protected:
    // m_folder comes from TestFolders::freshFolder for the parameter data path; path() appends the
    // file name to it without adding a separator.
    void SetUp() override { m_folder = TestFolders::freshFolder(&StandardPath::parameterDataPath); }

    // The default id is kParameterId, the id the sets under test save and load with, so path()
    // with no argument is their file; other ids name copies placed next to it.
    QString path(const char* id = kParameterId) const { return m_folder + QStringLiteral("par_%1.json").arg(id); }

    // A file that cannot be opened reads as the text "<missing>", so it shows up in a failed byte
    // comparison instead of as an empty array.
    QByteArray read() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Text that does not parse to a JSON object gives an empty object, so the lookups that follow
    // yield undefined values instead of failing here.
    QJsonObject json() const { return QJsonDocument::fromJson(read()).object(); }

    void writeJson(const QJsonObject& object) const
    {
        QFile f(path());
        // An ASSERT inside a void helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(object).toJson());
    }

    // A set read from a file whose "Safety-Parameters" has these members.
    ParameterFile readSafety(const QJsonObject& safety, const QJsonArray& parameters = {}) const
    {
        // The file carries the set's own ID, so load(kParameterId) accepts it. EXPECT rather than
        // ASSERT lets the caller still inspect whatever was read.
        writeJson({{"ID", kParameterId}, {"Parameters", parameters}, {"Safety-Parameters", safety}});
        ParameterFile set;
        EXPECT_TRUE(set.load(kParameterId));
        return set;
    }

    // groups is a bit mask; the cases of OnlyTheSelectedGroupsAreTaken show single bits such as 16
    // (range C), 64 (filters), 128 (gain control) and 256 (bus settings).
    static ParameterFile newSet(uint32_t groups)
    {
        ParameterFile set;
        set.setId(kParameterId);
        set.setGroups(groups);
        return set;
    }

    QString m_folder;
};

// Every entry object of the written file, with the name of its array.
std::vector<std::pair<QString, QJsonObject>> entryObjects(const QJsonObject& file)
{
    std::vector<std::pair<QString, QJsonObject>> entries;
    // Entries are gathered in the order a loaded set holds them: "Parameters" first, then the
    // safety arrays in this fixed order. The "Filter" array holds no entries, so it is left out
    // and the count can be compared with set.size().
    for (const QJsonValue& entry : file.value("Parameters").toArray())
        entries.emplace_back("Parameters", entry.toObject());
    const QJsonObject safety = file.value("Safety-Parameters").toObject();
    for (const char* array : {"Common", "RangeIndependent", "RangeA", "RangeB", "RangeC", "RangeD"})
        for (const QJsonValue& entry : safety.value(array).toArray())
            entries.emplace_back(array, entry.toObject());
    return entries;
}

// A default set has empty texts, a zero date, no entries and no filter in any of the ten slots;
// its group mask 255 has the low eight bits set.
TEST_F(ParameterFileTest, ANewSetIsEmptyWithTheFirstEightGroups)
{
    const ParameterFile set;
    EXPECT_TRUE(set.id().empty() && set.deviceId().empty() && set.displayName().empty());
    EXPECT_EQ(set.date().time_since_epoch().count(), 0);
    EXPECT_EQ(set.groups(), 255u);
    EXPECT_EQ(set.size(), 0u);
    for (size_t slot = 0; slot < 10; ++slot)
        EXPECT_FALSE(set.hasFilter(slot));
}

TEST_F(ParameterFileTest, OneRecordTwiceGivesOnlySingleValues)
{
    ParameterFile set = newSet(kAllGroups);
    // The same record as both before and after means nothing changed, so every entry must be
    // written with a single "Value".
    set.setParameters(HistoryRecords::settingsBefore(), HistoryRecords::settingsBefore());
    // The per-group counts add up to 4 + 3 + 56 + 19 + 5 + 7 + 16 = 110, the same total as the set
    // from HistoryRecords::parameters().
    ASSERT_EQ(set.size(), 4u + 3u + 4u * 14u + 19u + 5u + 7u + 16u);
    ASSERT_TRUE(set.save());

    const QJsonObject file = json();
    const auto entries = entryObjects(file);
    ASSERT_EQ(entries.size(), set.size());
    for (const auto& [array, entry] : entries) {
        SCOPED_TRACE(array.toStdString() + " " + std::to_string(entry.value("ID").toInt()));
        EXPECT_TRUE(entry.value("Value").isString());
        EXPECT_FALSE(entry.contains("OldValue") || entry.contains("NewValue"));
        // Named for a reader of the file, not by the generic number of an unnamed object.
        const QString name = entry.value("DisplayName").toString();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.startsWith("Parameter #")) << name.toStdString();
    }
    // All ten filter slots are written, each as a full sixteen-element "Value" table, because no
    // amplitude changed.
    const QJsonArray filters = file.value("Safety-Parameters").toObject().value("Filter").toArray();
    ASSERT_EQ(filters.size(), 10);
    for (const QJsonValue& filter : filters) {
        EXPECT_EQ(filter.toObject().value("Value").toArray().size(), 16);
        EXPECT_FALSE(filter.toObject().contains("OldValue"));
    }
}

TEST_F(ParameterFileTest, EntriesFollowTheGroupOrderWithTheirTexts)
{
    // The shared history set, in which some entries and one filter slot differ between the before
    // and after records.
    const ParameterFile set = HistoryRecords::parameters();
    ASSERT_EQ(set.size(), 110u);

    struct Row {
        size_t index;
        Key key;
        const char* value;
        const char* newValue; // null: one value
    };
    // A SafetyKey without a range stands for a range-independent parameter; with a range, it names
    // one of the ranges A to D.
    const auto safety = [](SafetyParamId id, std::optional<Range> range = std::nullopt) { return Key{SafetyKey{id, range}}; };
    const std::vector<Row> rows{
        {0, Key{CommonParamId::SafetyTag}, "4294967295", nullptr},
        {1, Key{CommonParamId::DeviceId}, "0011723061116000", nullptr},
        {2, Key{CommonParamId::DataRevision}, "0102", nullptr},
        {3, Key{CommonParamId::ProtocolRevision}, "0304", nullptr},
        {4, safety(SafetyParamId::KivoTime), "82200", nullptr},
        {5, safety(SafetyParamId::HarmonicTestDisable), "0", nullptr},
        {6, safety(SafetyParamId::NonVolatileLockOut), "true", nullptr},
        {7, safety(SafetyParamId::TurnOnStability, Range::A), "75", nullptr},
        {8, safety(SafetyParamId::TurnOnTime, Range::A), "800", nullptr},
        {9, safety(SafetyParamId::FFDT, Range::A), "100", "250"},
        // Filter indexes are stored from 0 and go to the device from 1.
        {10, safety(SafetyParamId::FilterIR, Range::A), "1", "8"},
        {11, safety(SafetyParamId::FilterUV, Range::A), "10", nullptr},
        {12, safety(SafetyParamId::MaxGainUV, Range::A), "0", nullptr},
        {15, safety(SafetyParamId::PulseRateEndValue, Range::A), "4294967293", nullptr},
        {16, safety(SafetyParamId::WeightUV, Range::A), "0", nullptr},
        {17, safety(SafetyParamId::IntensityThreshold, Range::A), "8500", nullptr},
        {18, safety(SafetyParamId::IntensityThresholdHysteresis, Range::A), "10", nullptr},
        {19, safety(SafetyParamId::BlockIntensityThreshold, Range::A), "110", nullptr},
        {20, safety(SafetyParamId::BlockIntensityHysteresis, Range::A), "-5", nullptr},
        {21, safety(SafetyParamId::TurnOnStability, Range::B), "75", nullptr},
        {52, safety(SafetyParamId::FilterIR, Range::D), "4", nullptr},
        {53, safety(SafetyParamId::FilterUV, Range::D), "7", nullptr},
        {63, safety(SafetyParamId::GainOversteerCheckADLevel1), "104", "4242"},
        {64, safety(SafetyParamId::GainOversteerCheckADLevel2), "105", nullptr},
        {81, safety(SafetyParamId::GainUndersteerRecheckCount2), "116", nullptr},
        {82, Key{uint16_t{128}}, "31", nullptr},
        {83, Key{uint16_t{133}}, "1", nullptr},
        {84, Key{uint16_t{138}}, "1", nullptr},
        {86, Key{uint16_t{136}}, "60", nullptr},
        {87, Key{uint16_t{768}}, "1", nullptr},
        {88, Key{uint16_t{778}}, "21.5", nullptr},
        {91, Key{uint16_t{837}}, "3.6", nullptr},
        {93, Key{uint16_t{2080}}, "0", nullptr},
        {94, Key{uint16_t{521}}, "4620", nullptr},
        {95, Key{uint16_t{522}}, "30", nullptr},
        {96, Key{uint16_t{531}}, "0.5", nullptr},
        {97, Key{uint16_t{533}}, "4294967296", "100"},
        {109, Key{uint16_t{533 + 96}}, "100", nullptr},
    };
    // Only the listed indexes are checked. currentValue() is the new text where an entry has one,
    // and otherwise the single value, which is what the ternary below encodes.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(keyText(set.parameterKey(row.index)), keyText(row.key));
        EXPECT_EQ(set.value(row.index), row.value);
        EXPECT_EQ(set.currentValue(row.index), row.newValue ? row.newValue : row.value);
        EXPECT_EQ(set.entries()[row.index].newValue.has_value(), row.newValue != nullptr);
    }
    // Filter accessors take a slot and an element index; element 15 of slot 3 changed, while slot
    // 2 reports its new value only.
    EXPECT_EQ(set.filterOldValue(3, 15), 63);
    EXPECT_EQ(set.filterNewValue(3, 15), 255);
    EXPECT_EQ(set.filterNewValue(2, 15), 47);
}

TEST_F(ParameterFileTest, OnlyTheSelectedGroupsAreTaken)
{
    struct Case {
        const char* name;
        uint32_t groups;
        size_t entries;
        bool filters;
        std::string firstKey;
    };
    // Where a case has no entries, parameterKey(0) is past the end and gives a default Key. The
    // filter group adds no entries but fills all ten slots, which is checked through slots 0 and
    // 9.
    const std::vector<Case> cases{
        {"none", 0, 0, false, keyText(Key{})},
        {"measurementsHaveNoEntries", 1024, 0, false, keyText(Key{})},
        {"rangeC", 16, 14, false, keyText(Key{SafetyKey{SafetyParamId::TurnOnStability, Range::C}})},
        {"filtersOnly", 64, 0, true, keyText(Key{})},
        {"gainControl", 128, 19, false, keyText(Key{SafetyKey{SafetyParamId::GainOversteerCheckADLevel1, std::nullopt}})},
        {"busSettings", 256, 5, false, keyText(Key{uint16_t{128}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterFile set = newSet(c.groups);
        set.setParameters(HistoryRecords::settingsBefore(), HistoryRecords::settingsAfter());
        EXPECT_EQ(set.size(), c.entries);
        EXPECT_EQ(set.hasFilter(0), c.filters);
        EXPECT_EQ(set.hasFilter(9), c.filters);
        EXPECT_EQ(keyText(set.parameterKey(0)), c.firstKey);
    }
}

TEST_F(ParameterFileTest, AChangedEntryIsWrittenWithBothValuesAndReadsBack)
{
    // original is saved and loaded without change, so the file holds its id, date and entries.
    const ParameterFile original = HistoryRecords::parameters();
    ASSERT_TRUE(original.save());

    const QJsonObject file = json();
    EXPECT_EQ(file.value("Version"), "00.01");
    EXPECT_EQ(file.value("Date"), "2024-03-01 07:59:59.251");
    // FFDT is the third RangeA object; a changed entry carries "OldValue" and "NewValue" in place
    // of "Value".
    const QJsonObject ffdt = file.value("Safety-Parameters").toObject().value("RangeA").toArray().at(2).toObject();
    EXPECT_EQ(ffdt, (QJsonObject{{"ID", 7}, {"DisplayName", "FFDT"}, {"OldValue", "100"}, {"NewValue", "250"}}));
    const QJsonObject modbus = file.value("Parameters").toArray().at(0).toObject();
    EXPECT_EQ(modbus.value("ID"), 128);
    EXPECT_EQ(modbus.value("Value"), "31");

    // Read back in the order of the file's arrays.
    ParameterFile loaded;
    ASSERT_TRUE(loaded.load(kParameterId));
    // load() gives entries in the order of the file's arrays, which can differ from the order the
    // set was built in, so the comparison uses inFileOrder(original).
    EXPECT_EQ(HistoryRecords::dump(loaded), HistoryRecords::dump(HistoryRecords::inFileOrder(original)));
}

TEST_F(ParameterFileTest, FiltersKeepTheirSlots)
{
    // A set holding only slot 5 reads back into slot 5.
    ParameterFile set = newSet(0);
    ParameterFile::FilterPair pair;
    // Old and new tables are all 5 except new element 0, which is 6, so the slot counts as changed
    // and both tables must survive the round trip.
    pair.oldValue.fill(5);
    pair.newValue.fill(5);
    pair.newValue[0] = 6;
    set.setFilter(5, pair);
    set.setFilter(10, pair); // no such slot
    ASSERT_TRUE(set.save());
    const QJsonArray written = json().value("Safety-Parameters").toObject().value("Filter").toArray();
    // Only the filled slot is written, and it carries its own "Slot" number, so position in the
    // array no longer decides the slot.
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.at(0).toObject().value("Slot"), 5);

    ParameterFile loaded;
    ASSERT_TRUE(loaded.load(kParameterId));
    for (size_t slot = 0; slot < 10; ++slot)
        EXPECT_EQ(loaded.hasFilter(slot), slot == 5) << slot;
    EXPECT_EQ(loaded.filterOldValue(5, 0), 5);
    EXPECT_EQ(loaded.filterNewValue(5, 0), 6);
    EXPECT_EQ(loaded.filterNewValue(5, 15), 5);
}

TEST_F(ParameterFileTest, FilterObjectsReadByTheirSlotOrElseByPosition)
{
    // A full sixteen-element table, so that only the placement of each object is under test.
    const QJsonArray sixteen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct Case {
        const char* name;
        QJsonArray filters;
        std::vector<size_t> present;
    };
    // Objects without "Slot" fill slots by position. Slots outside 0..9, a slot given as text and
    // a second object for an already filled slot are all dropped. An eleventh positional object
    // finds no slot.
    const std::vector<Case> cases{
        {"olderFileByPosition",
         {QJsonObject{{"Value", sixteen}}, QJsonObject{{"Value", sixteen}}, QJsonObject{{"Value", sixteen}}},
         {0, 1, 2}},
        {"slotsGiven", {QJsonObject{{"Slot", 7}, {"Value", sixteen}}, QJsonObject{{"Slot", 2}, {"Value", sixteen}}}, {2, 7}},
        {"slotOutsideOrTwice",
         {QJsonObject{{"Slot", 10}, {"Value", sixteen}}, QJsonObject{{"Slot", -1}, {"Value", sixteen}},
          QJsonObject{{"Slot", 4}, {"Value", sixteen}}, QJsonObject{{"Slot", 4}, {"Value", QJsonArray{9}}},
          QJsonObject{{"Slot", "3"}, {"Value", sixteen}}},
         {4}},
        {"onlyTenPositions",
         {QJsonObject{}, QJsonObject{}, QJsonObject{}, QJsonObject{}, QJsonObject{}, QJsonObject{}, QJsonObject{},
          QJsonObject{}, QJsonObject{}, QJsonObject{}, QJsonObject{}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParameterFile set = readSafety({{"Filter", c.filters}});
        std::vector<size_t> present;
        // Scanning up to 12 shows that nothing lands beyond slot 9.
        for (size_t slot = 0; slot < 12; ++slot)
            if (set.hasFilter(slot))
                present.push_back(slot);
        EXPECT_EQ(present, c.present);
    }
    // Slot 4 appears twice in this case: first with a table starting at 1, then with [9]. Reading
    // 1 shows the first object is the one kept.
    const ParameterFile twice = readSafety({{"Filter", cases[2].filters}});
    EXPECT_EQ(twice.filterOldValue(4, 0), 1) << "the first object of a slot counts";
}

TEST_F(ParameterFileTest, AmplitudesAreBytesOfTheFirstSixteenElements)
{
    QJsonArray twenty;
    // Element 0 is 300 and the others equal their index, so elements past 15 would show up if they
    // were read.
    for (int i = 0; i < 20; ++i)
        twenty.append(i == 0 ? 300 : i);
    const ParameterFile set = readSafety({{"Filter",
                                           QJsonArray{QJsonObject{{"Value", twenty}},
                                                      QJsonObject{{"OldValue", QJsonArray{1, "x", 2.5}},
                                                                  {"NewValue", QJsonArray{-1}}}}}});
    // 300 cast to a byte is 300 - 256 = 44; with only "Value" given, the old and new tables are
    // the same.
    EXPECT_EQ(set.filterOldValue(0, 0), 44) << "300 in 8 bits";
    EXPECT_EQ(set.filterNewValue(0, 0), 44);
    EXPECT_EQ(set.filterOldValue(0, 15), 15);
    // Here old and new tables are given apart. Non-numbers, fractions and missing elements read as
    // 0; the new value -1 reads as 255.
    EXPECT_EQ(set.filterOldValue(1, 0), 1);
    EXPECT_EQ(set.filterOldValue(1, 1), 0) << "not a number";
    EXPECT_EQ(set.filterOldValue(1, 2), 0) << "not an integer";
    EXPECT_EQ(set.filterOldValue(1, 3), 0) << "missing";
    EXPECT_EQ(set.filterNewValue(1, 0), 255);
}

// A table that is no sixteen bytes still reads (as above), but says what is wrong with it: the
// first element that is missing, no whole number, or outside 0..255, of the amplitudes a
// restore would write.
TEST_F(ParameterFileTest, ADamagedAmplitudeTableSaysWhatIsWrongWithIt)
{
    using Fault = ParameterFile::AmplitudeFault;
    using Kind = Fault::Kind;
    // Builds an amplitude table whose leading elements are given and whose rest is padded with 7
    // up to the length.
    const auto table = [](std::initializer_list<QJsonValue> head, int length = 16) {
        QJsonArray array;
        for (const QJsonValue& value : head)
            array.append(value);
        while (array.size() < length)
            array.append(7);
        return array;
    };
    struct Case {
        const char* what;
        QJsonObject filter;
        std::optional<Fault> fault;
    };
    // A fault names its kind, the index of the first bad element and that element's text (empty
    // when missing). Damage in an old table is not reported, while a damaged new table or single
    // "Value" table is. Elements past sixteen are not checked.
    const std::vector<Case> cases{
        {"sixteen bytes", {{"Value", table({0, 255})}}, std::nullopt},
        {"twenty elements, the first sixteen sound", {{"Value", table({}, 20)}}, std::nullopt},
        {"300", {{"Value", table({1, 2, 300})}}, Fault{Kind::OutOfRange, 2, "300"}},
        {"-1", {{"Value", table({-1})}}, Fault{Kind::OutOfRange, 0, "-1"}},
        // Numbers that a cast would make an amplitude: 256 and -256 are 0 in 8 bits, 511 is 255,
        // 65536 is 0 in 16 bits and 4294967296 in 32 bits.
        {"256", {{"Value", table({1, 2, 3, 256})}}, Fault{Kind::OutOfRange, 3, "256"}},
        {"511", {{"Value", table({511})}}, Fault{Kind::OutOfRange, 0, "511"}},
        {"65536", {{"Value", table({65536})}}, Fault{Kind::OutOfRange, 0, "65536"}},
        {"4294967296", {{"Value", table({4294967296.0})}}, Fault{Kind::OutOfRange, 0, "4294967296"}},
        {"-256", {{"Value", table({-256})}}, Fault{Kind::OutOfRange, 0, "-256"}},
        {"text", {{"Value", table({1, "abc"})}}, Fault{Kind::NotANumber, 1, "abc"}},
        {"a fraction", {{"Value", table({2.5})}}, Fault{Kind::NotANumber, 0, "2.5"}},
        {"null", {{"Value", table({QJsonValue()})}}, Fault{Kind::NotANumber, 0, "null"}},
        {"fifteen elements", {{"Value", table({}, 15)}}, Fault{Kind::Missing, 15, ""}},
        {"an empty table", {{"Value", QJsonArray{}}}, Fault{Kind::Missing, 0, ""}},
        {"no table", {{"Slot", 0}}, Fault{Kind::Missing, 0, ""}},
        {"a damaged old table", {{"OldValue", table({300})}, {"NewValue", table({})}}, std::nullopt},
        {"a damaged new table", {{"OldValue", table({})}, {"NewValue", table({}, 3)}}, Fault{Kind::Missing, 3, ""}},
    };
    for (const auto& c : cases) {
        const ParameterFile set = readSafety({{"Filter", QJsonArray{c.filter}}});
        ASSERT_TRUE(set.hasFilter(0)) << c.what;
        EXPECT_EQ(set.filterFault(0), c.fault) << c.what;
        // Slot 1 was never filled, so it has no fault to report.
        EXPECT_FALSE(set.filterFault(1)) << c.what;
    }

    // Amplitudes set in the program are sound, also where a damaged table stood.
    ParameterFile set = readSafety({{"Filter", QJsonArray{QJsonObject{{"Value", table({300})}}}}});
    ASSERT_TRUE(set.filterFault(0));
    // Setting a default pair replaces the damaged table, and the fault goes with it.
    set.setFilter(0, {});
    EXPECT_FALSE(set.filterFault(0));
}

TEST_F(ParameterFileTest, EntriesOfTheWrongFormAreSkippedOrReadAsEmptyTexts)
{
    LogCapture log;
    // Each safety array holds one object of an odd form. "Parameters" holds seven items, of which
    // only the one with a whole-number ID inside 0..65535 is kept: an ID given as text, a
    // fraction, 70000, -3, a missing ID and a non-object are all skipped.
    const ParameterFile set = readSafety(
        {{"Common", QJsonArray{QJsonObject{{"ID", 0}, {"Value", 17}}}},
         {"RangeC", QJsonArray{QJsonObject{{"ID", 7}, {"OldValue", "100"}}}},
         {"RangeIndependent", QJsonArray{QJsonObject{{"ID", 731}, {"Value", "9"}, {"OldValue", "1"}, {"NewValue", "2"}}}}},
        QJsonArray{QJsonObject{{"Value", "no id"}}, QJsonObject{{"ID", "128"}, {"Value", "id as text"}},
                   QJsonObject{{"ID", 1.5}, {"Value", "fraction"}}, QJsonObject{{"ID", 70000}, {"Value", "too large"}},
                   QJsonObject{{"ID", -3}, {"Value", "negative"}}, QJsonObject{{"ID", 65535}, {"Value", "largest"}},
                   QJsonValue("not an object")});

    // One entry comes from "Parameters" and one from each of the three safety arrays, read in that
    // order.
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(keyText(set.parameterKey(0)), keyText(Key{uint16_t{65535}}));
    EXPECT_EQ(set.value(0), "largest");
    // A number is no value text.
    EXPECT_EQ(keyText(set.parameterKey(1)), keyText(Key{CommonParamId::SafetyTag}));
    EXPECT_EQ(set.value(1), "");
    EXPECT_FALSE(set.entries()[1].newValue.has_value());
    // "Value" wins over old and new.
    EXPECT_EQ(keyText(set.parameterKey(2)), keyText(Key{SafetyKey{SafetyParamId::KivoTime, std::nullopt}}));
    EXPECT_EQ(set.currentValue(2), "9");
    // An old value without a new one: the new value is there and empty.
    EXPECT_EQ(keyText(set.parameterKey(3)), keyText(Key{SafetyKey{SafetyParamId::FFDT, Range::C}}));
    EXPECT_EQ(set.value(3), "100");
    EXPECT_EQ(set.currentValue(3), "");
    EXPECT_TRUE(set.entries()[3].newValue.has_value());

    // Only the two whole-number IDs outside 0..65535 are checked in the log.
    EXPECT_TRUE(log.containsText("skips the parameter with the object ID 70000")) << log.text().toStdString();
    EXPECT_TRUE(log.containsText("skips the parameter with the object ID -3")) << log.text().toStdString();
}

TEST_F(ParameterFileTest, EveryArrayIsWrittenAndKeylessEntriesAreNot)
{
    ParameterFile set = newSet(0);
    // Of these three entries only the RangeD one can be placed: the first has no key, and range 4
    // lies past Range::D.
    set.addEntry(Key{}, "no key");
    set.addEntry(Key{SafetyKey{SafetyParamId::FFDT, static_cast<Range>(4)}}, "range E");
    set.addEntry(Key{SafetyKey{SafetyParamId::FFDT, Range::D}}, "120", "130");
    ASSERT_TRUE(set.save());

    const QJsonObject safety = json().value("Safety-Parameters").toObject();
    // QJsonObject keeps its keys sorted, so this list is alphabetical. Every safety array is
    // present even when empty.
    EXPECT_EQ(safety.keys(), (QStringList{"Common", "Filter", "RangeA", "RangeB", "RangeC", "RangeD", "RangeIndependent"}));
    for (const char* array : {"Common", "Filter", "RangeA", "RangeB", "RangeC", "RangeIndependent"}) {
        EXPECT_TRUE(safety.value(array).isArray()) << array;
        EXPECT_TRUE(safety.value(array).toArray().isEmpty()) << array;
    }
    EXPECT_EQ(safety.value("RangeD").toArray().size(), 1);
    EXPECT_TRUE(json().value("Parameters").toArray().isEmpty());
}

TEST_F(ParameterFileTest, ValueTextsByKindAndWidth)
{
    // The cases pair each kind of key with value types. Device-object keys take any integer width
    // or float. Safety and common keys take only their own type, and other types give "". A yes/no
    // safety value reads as "true", and a missing key or an unknown safety id gives "".
    const Key none{};
    const Key object{uint16_t{533}};
    const Key ffdt{SafetyKey{SafetyParamId::FFDT, Range::B}};
    const Key lockout{SafetyKey{SafetyParamId::NonVolatileLockOut, std::nullopt}};
    const Key hysteresis{SafetyKey{SafetyParamId::BlockIntensityHysteresis, Range::A}};
    const Key unknown{SafetyKey{static_cast<SafetyParamId>(9999), std::nullopt}};
    const Key tag{CommonParamId::SafetyTag};
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"noKey", ParameterFile::valueText(none, uint32_t{5}), ""},
        {"objectByte", ParameterFile::valueText(object, uint8_t{200}), "200"},
        {"objectSigned", ParameterFile::valueText(object, int16_t{-5}), "-5"},
        {"objectWord", ParameterFile::valueText(object, uint32_t{4294967295u}), "4294967295"},
        {"objectWide", ParameterFile::valueText(object, uint64_t{18446744073709551615ull}), "18446744073709551615"},
        {"objectWholeFloat", ParameterFile::valueText(object, 100.0f), "100"},
        {"objectHalf", ParameterFile::valueText(object, 0.5f), "0.5"},
        {"objectNearTwoToThe32", ParameterFile::valueText(object, HistoryRecords::kLargeRangeEnd), "4294967296"},
        {"objectSmall", ParameterFile::valueText(object, 1.0e-7f), "1e-07"},
        {"safetyOfItsWidth", ParameterFile::valueText(ffdt, uint16_t{250}), "250"},
        {"safetyOfAnotherWidth", ParameterFile::valueText(ffdt, uint32_t{250}), ""},
        {"safetyFloat", ParameterFile::valueText(ffdt, 250.0f), ""},
        {"safetyYesNo", ParameterFile::valueText(lockout, uint8_t{1}), "true"},
        {"safetySigned", ParameterFile::valueText(hysteresis, int16_t{-32768}), "-32768"},
        {"safetyUnknown", ParameterFile::valueText(unknown, uint16_t{1}), ""},
        {"commonTag", ParameterFile::valueText(tag, uint32_t{0xFFFFFFFFu}), "4294967295"},
        {"commonOfAnotherWidth", ParameterFile::valueText(tag, uint16_t{1}), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST_F(ParameterFileTest, EveryFloatTextReadsBackToTheSameFloat)
{
    // A fixed seed makes the 5000 values the same on every run. Random bit patterns reach
    // subnormals and extreme exponents, and NaN and infinities are skipped.
    std::mt19937 random(20240301);
    std::vector<float> values{0.0f, -0.0f, 100.0f, 0.1f, 3.6f, 21.5f, 4294967040.0f, HistoryRecords::kLargeRangeEnd,
                              16777217.0f, 1.17549435e-38f, 3.40282347e+38f, -4294967293.0f};
    std::uniform_int_distribution<uint32_t> bits;
    while (values.size() < 5000) {
        const uint32_t pattern = bits(random);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (const float value : values) {
        const std::string text = ParameterFile::valueText(Key{uint16_t{531}}, value);
        const float back = std::strtof(text.c_str(), nullptr);
        // Comparing bits rather than values tells 0.0 from -0.0, which == would treat as equal.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
        // Never longer than the nine significant digits that always suffice.
        std::ostringstream nineDigits;
        nineDigits.precision(9);
        nineDigits << value;
        // Each text must be no longer than what nine significant digits give, so the shortest
        // round-trip form is expected.
        EXPECT_LE(text.size(), nineDigits.str().size()) << text << " " << nineDigits.str();
    }
    // Changed when either is NaN, even NaN against NaN.
    ParameterFile set = newSet(0);
    // NaN never equals itself, so a NaN pair counts as changed and the entry keeps a new value;
    // 1.0 against 1.0 does not.
    set.addValue(Key{uint16_t{531}}, NAN, NAN);
    set.addValue(Key{uint16_t{531}}, 1.0f, 1.0f);
    EXPECT_TRUE(set.entries()[0].newValue.has_value());
    EXPECT_FALSE(set.entries()[1].newValue.has_value());
}

// What restore does with a device-object entry: the object from the compiled-in table takes
// the entry's current text back. Float objects (output ranges, error currents) included.
TEST_F(ParameterFileTest, FloatObjectsOfASavedSetReadBackIntoTheirObjects)
{
    ASSERT_TRUE(HistoryRecords::parameters().save());
    ParameterFile loaded;
    ASSERT_TRUE(loaded.load(kParameterId));
    // Each object is built from its id with this map, the same way restore gets a device object.
    const auto map = Vexa::DataMap::create();
    const std::map<uint16_t, float> expected{
        {531, 0.5f}, {533, 100.0f}, {778, 21.5f}, {837, 3.6f}, {563, 0.0f},
    };
    size_t floats = 0;
    for (size_t i = 0; i < loaded.size(); ++i) {
        // Only device-object entries hold a uint16_t key; safety and common entries are skipped
        // here.
        const auto* id = std::get_if<uint16_t>(&loaded.entries()[i].key);
        if (!id)
            continue;
        const auto object = Vexa::NetworkObject::Create(*id, map);
        if (object->type() != Vexa::NetworkObject::DisplayType::Float)
            continue;
        ++floats;
        const std::string text(loaded.currentValue(i));
        // The text must be accepted, give the expected float where one is listed, and print back
        // to exactly the same text.
        ASSERT_TRUE(object->fromString(text)) << *id << " '" << text << "'";
        if (const auto it = expected.find(*id); it != expected.end()) {
            EXPECT_EQ(object->to<float>(), it->second) << *id;
        }
        EXPECT_EQ(object->toString(), text) << *id;
    }
    EXPECT_EQ(floats, 10u); // two error currents, four output ranges of two ends
}

// A file under this set's name that holds another set is not this set's to replace.
TEST_F(ParameterFileTest, SaveNeverReplacesTheFileOfAnotherSet)
{
    // A second, valid id whose file is then copied over this set's file name.
    const char* otherId = "0d9e8f7a-6b5c-4d3e-9f2a-1b0c9d8e7f6a";
    ParameterFile other = HistoryRecords::parameters();
    other.setId(otherId);
    ASSERT_TRUE(other.save());
    ASSERT_TRUE(QFile::copy(path(otherId), path()));
    const QByteArray foreign = read();

    ParameterFile set = HistoryRecords::parameters();
    set.setDisplayName("mine");
    {
        LogCapture log;
        // Saving over a file whose content holds another ID fails, logs the clash and leaves the
        // file's bytes as they were.
        EXPECT_FALSE(set.save());
        EXPECT_TRUE(log.text().contains("holds the ID")) << log.text().toStdString();
    }
    EXPECT_EQ(read(), foreign);

    // Its own file is replaced.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(set.save());
    ASSERT_TRUE(set.save());
    EXPECT_EQ(json().value("DisplayName").toString(), "mine");
}

TEST_F(ParameterFileTest, AccessorsPastTheEndGiveNothing)
{
    const ParameterFile set = HistoryRecords::parameters();
    // Past-the-end reads give a default key (variant index 0) and empty texts. Slot 10 and element
    // 16 lie outside, so they read as no filter and 0, while element 15 still reads its real
    // value.
    EXPECT_EQ(set.parameterKey(set.size()).index(), 0u);
    EXPECT_TRUE(set.value(set.size()).empty());
    EXPECT_TRUE(set.currentValue(set.size()).empty());
    EXPECT_FALSE(set.hasFilter(10));
    EXPECT_EQ(set.filterOldValue(10, 0), 0);
    EXPECT_EQ(set.filterNewValue(0, 16), 0);
    EXPECT_EQ(set.filterNewValue(0, 15), 15);
}

TEST_F(ParameterFileTest, SaveAndLoadRefuseIdsThatAreNoUuidAndKeepTheOldFileOnFailure)
{
    ParameterFile set = HistoryRecords::parameters();
    // An id with path parts is refused by save() and load() alike; nothing is written, so the
    // folder stays empty.
    set.setId("../DeviceData/dev_x");
    EXPECT_FALSE(set.save());
    EXPECT_FALSE(ParameterFile().load("../ParameterData/par_" + std::string(kParameterId)));
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files).isEmpty());

    set.setId(kParameterId);
    ASSERT_TRUE(set.save());
    const QByteArray before = read();
    set.setDisplayName("geändert");
    {
        // Makes writes fail for any file whose name contains "par_", so save() must fail and log
        // the target path.
        const ScopedHistoryWriteFailure diskFull([](const QString& file) { return file.contains("par_"); });
        LogCapture log;
        EXPECT_FALSE(set.save());
        EXPECT_TRUE(log.contains("ParameterFile::save(): Could not write to " + path())) << log.text().toStdString();
    }
    EXPECT_EQ(read(), before);
    // Hidden files are counted too, so a temporary file left by the failed write would show up
    // here.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A name that stays inside the folder but is no UUID is refused as well: a file of such a
// name (put there by hand, say) is neither read nor written.
TEST_F(ParameterFileTest, IdsInsideTheFolderThatAreNoUuidAreRefusedToo)
{
    ParameterFile set = HistoryRecords::parameters();
    set.setId(kParameterId);
    ASSERT_TRUE(set.save());
    const QByteArray content = read();
    // A copy of a valid file under a name that is no UUID, inside the same folder.
    const QString handMade = path("notauuid");
    ASSERT_TRUE(QFile::copy(path(), handMade));

    ParameterFile loaded;
    EXPECT_FALSE(loaded.load("notauuid"));
    // The failed load() leaves the set as it was, so its id stays empty.
    EXPECT_TRUE(loaded.id().empty());
    set.setId("notauuid");
    set.setDisplayName("overwritten");
    EXPECT_FALSE(set.save());
    QFile file(handMade);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    // Both files remain, and the hand-made one still holds the same bytes.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(ParameterFileTest, UnreadableFilesAreReportedAndChangeNothing)
{
    ParameterFile set = HistoryRecords::parameters();
    const std::string before = HistoryRecords::dump(set);
    {
        LogCapture log;
        // A missing file gives false and exactly one log line naming it.
        EXPECT_FALSE(set.read(path().toStdString()));
        EXPECT_EQ(log.lines(), QStringList{"ParameterFile: Could not open: " + path()});
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Truncated JSON. The log shows the path, the parse error and the text "After:" the error
    // point, here the whole content.
    f.write("{\"ID\": \"x\", ");
    f.close();
    {
        LogCapture log;
        EXPECT_FALSE(set.read(path().toStdString()));
        ASSERT_EQ(log.lines().size(), 3);
        EXPECT_EQ(log.lines()[0], "ParameterFile: " + path());
        EXPECT_TRUE(log.lines()[1].startsWith("Parse error: "));
        EXPECT_EQ(log.lines()[2], "After: {\"ID\": \"x\", ");
    }
    // Neither failed read changed the set.
    EXPECT_EQ(HistoryRecords::dump(set), before);
}

} // namespace

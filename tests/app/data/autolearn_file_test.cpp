// Auto-learn files: written, then read back by a second process and checked from outside by
// Python's JSON parser; hand-written files for the edge cases of reading; the id check before
// any path is built; a failing write that leaves the old file.

#include "autolearn_file_dump.h"
#include "history_folders.h"

#include "data/autolearn_file.h"
#include "data/history_file_writer.h"

#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using AutoLearn::Data;
using AutoLearn::DataSet;
using AutoLearn::File;

namespace {

// A canonical lower-case id that File::fileName accepts; the probe process and every test use it
// as the record's name.
const std::string kId = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b";
const std::string kDeviceId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Checks that the auto-learn folder lies under the test application-data folder, then wipes it and
// creates it again, so each test starts with no files.
QString freshAutoLearnFolder()
{
    TestFolders::applicationData();
    const QString folder = QString::fromStdString(std::string(StandardPath::autoLearnDataPath()));
    EXPECT_TRUE(folder.startsWith(TestFolders::applicationData()));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// Dereferences the optional without checking, so it is only for ids that fileName accepts.
QString pathOf(const std::string& id) { return QString::fromStdString(*File::fileName(id)); }

// Odd bases give a date past the signed 32-bit range and 21.5 degrees; even bases give an earlier
// date and -3.25. For example, base 2 gives duration 97, range 2 and temperature -3.25. The last
// block statistic, 3000000000, also needs all 32 unsigned bits.
DataSet learnedSet(const std::string& comment, uint32_t base)
{
    DataSet s;
    s.valid = true;
    s.comment = comment;
    s.date = base % 2 ? 4000000000u : 1709647629u; // one after 2038
    s.duration = 95 + base;
    s.range = static_cast<uint16_t>(base % 4);
    s.temperature = base % 2 ? 21.5f : -3.25f;
    for (uint32_t i = 0; i < 10; ++i) {
        s.intensity[i] = {base + i, 4095, base * 3 + i, i, 4000 + i, 2048};
        s.blockIntensity[i] = {base + 100 + i, 4095 - i, 7, 0, 4095, 3000000000u};
    }
    return s;
}

// A missing set stays default-constructed, which the tests treat as not valid.
std::shared_ptr<Data> entry(std::optional<DataSet> flame, std::optional<DataSet> backlight)
{
    auto data = std::make_shared<Data>();
    if (flame)
        data->flame = *flame;
    if (backlight)
        data->backlight = *backlight;
    return data;
}

// A record with list entries (one without any valid set) and basis data of ranges A and C.
File sampleRecord()
{
    File f;
    f.setId(kId);
    f.setDeviceId(kDeviceId);
    f.setDisplayName("Kessel 3 – Brenner Süd");
    f.setDate(Time::fromMSecsSinceEpoch(1709647629250));
    f.autoLearn.push_back(entry(learnedSet("Zündflamme", 1), learnedSet("Hintergrund", 2)));
    f.autoLearn.push_back(entry(std::nullopt, std::nullopt)); // nothing to keep
    f.autoLearn.push_back(entry(std::nullopt, learnedSet("nur Hintergrund", 3)));
    f.setBasisLearnData(0, entry(learnedSet("Basis A", 4), learnedSet("Basis A bg", 5)));
    f.setBasisLearnData(2, entry(std::nullopt, learnedSet("Basis C bg", 6)));
    // Index 7 is not one of the four ranges; the form check below expects only ranges A and C in
    // the file.
    f.setBasisLearnData(7, entry(learnedSet("no such range", 7), std::nullopt));
    return f;
}

// What a reader finds in the file of a record: entries without a valid set are left out, and
// of each set only what the file keeps.
File asStored(File f)
{
    // Drops the entries that the writer leaves out: those whose flame and backlight sets are both
    // invalid.
    std::vector<std::shared_ptr<Data>> kept;
    for (const auto& d : f.autoLearn)
        if (d->flame.valid || d->backlight.valid)
            kept.push_back(d);
    f.autoLearn = kept;
    const auto strip = [](std::shared_ptr<Data>& d) {
        if (!d)
            return;
        // The record passed in by value still shares its Data objects with the caller, so each one
        // is copied before it is changed; stripping in place would alter the original record too.
        d = std::make_shared<Data>(*d);
        for (DataSet* s : {&d->flame, &d->backlight}) {
            if (!s->valid) {
                *s = DataSet{};
                continue;
            }
            // These storage fields are not kept in the file and come back from a load at their
            // defaults.
            s->storageKind = AutoLearn::NoStorage;
            s->storagePosition.reset();
            s->intensitiesLoaded = false;
        }
    };
    for (auto& d : f.autoLearn)
        strip(d);
    for (auto& d : f.basisLearn)
        strip(d);
    return f;
}

QString runProcess(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    // On a timeout the exit code becomes -1 and the output is empty, so the caller's exit-code
    // assertion fails.
    if (!process.waitForStarted(30000) || !process.waitForFinished(60000)) {
        *exitCode = -1;
        return {};
    }
    *exitCode = process.exitCode();
    // Standard error follows standard output, so an exact comparison with the probe's output also
    // requires that nothing was written to standard error.
    return QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
}

void writeJson(const std::string& id, const QJsonObject& object)
{
    QFile file(pathOf(id));
    // A failed ASSERT in this void helper ends only the helper; the calling test goes on and loads
    // whatever is on disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
}

class AutoLearnFileTest : public ::testing::Test {
protected:
    void SetUp() override { freshAutoLearnFolder(); }
};

TEST_F(AutoLearnFileTest, SavedRecordReadsBackTheSameInAnotherProcess)
{
    File record = sampleRecord();
    // Fields the file does not keep.
    record.autoLearn[0]->flame.storageKind = AutoLearn::External;
    record.autoLearn[0]->flame.storagePosition = 4;
    record.autoLearn[0]->flame.intensitiesLoaded = true;
    ASSERT_TRUE(record.save());

    int exitCode = 0;
    // The probe gets the same data home, so it resolves the same auto-learn folder from a separate
    // process.
    const QString output = runProcess(QStringLiteral(KIVO_AUTOLEARN_FILE_PROBE),
                                      {TestFolders::applicationData(), QString::fromStdString(kId)}, &exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_EQ(output.toStdString(), AutoLearnFileDump::file(asStored(record)));

    // The same in this process.
    File loaded;
    ASSERT_TRUE(loaded.load(kId));
    EXPECT_EQ(AutoLearnFileDump::file(loaded), AutoLearnFileDump::file(asStored(record)));
    // A date above 2^31 and a millisecond fraction in the record date both survive the round trip.
    EXPECT_EQ(loaded.autoLearn[0]->flame.date, 4000000000u);
    EXPECT_EQ(loaded.autoLearn[0]->flame.temperature, 21.5f);
    EXPECT_EQ(loaded.date.time_since_epoch().count(), 1709647629250);
}

TEST_F(AutoLearnFileTest, FileHasTheFormOthersRead)
{
    ASSERT_TRUE(sampleRecord().save());
    int exitCode = 0;
    // The checker gets the path, the expected list length (2, because sampleRecord's second entry
    // has no valid set) and the ranges expected to hold data ("AC").
    const QString output = runProcess(QStringLiteral(KIVO_PYTHON),
                                      {QStringLiteral(KIVO_AUTOLEARN_FILE_CHECK), pathOf(kId), "2", "AC"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_EQ(output.trimmed(), "ok");

    File empty;
    empty.setId(kId);
    empty.setDeviceId(kDeviceId);
    ASSERT_TRUE(empty.save());
    // For an empty record the checker expects no list entries, and "-" means no range with data.
    const QString emptyOutput = runProcess(
        QStringLiteral(KIVO_PYTHON), {QStringLiteral(KIVO_AUTOLEARN_FILE_CHECK), pathOf(kId), "0", "-"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << emptyOutput.toStdString();
}

TEST_F(AutoLearnFileTest, EmptyRecordWritesEmptyListAndFourEmptyRanges)
{
    File record;
    record.setId(kId);
    ASSERT_TRUE(record.save());
    QFile file(pathOf(kId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    // Even an empty record gets a version, an empty list, and all four range keys with empty Flame
    // and Backlight objects.
    EXPECT_EQ(object.value("Version").toString(), "00.01");
    EXPECT_EQ(object.value("AutoLearn").toArray(), QJsonArray());
    const QJsonObject emptyEntry{{"Flame", QJsonObject()}, {"Backlight", QJsonObject()}};
    const QJsonObject basis = object.value("BasisLearn").toObject();
    EXPECT_EQ(basis.keys(), (QStringList{"RangeA", "RangeB", "RangeC", "RangeD"}));
    for (const QString& key : basis.keys())
        EXPECT_EQ(basis.value(key).toObject(), emptyEntry) << key.toStdString();

    File loaded;
    ASSERT_TRUE(loaded.load(kId));
    EXPECT_TRUE(loaded.autoLearn.empty());
    // Ranges written as empty objects load as null, not as empty Data.
    for (const auto& range : loaded.basisLearn)
        EXPECT_EQ(range, nullptr);
    EXPECT_EQ(loaded.autoLearnData(0), nullptr);
}

// The values run from 4086 to 4095, so index 9 reads 4095 in all six statistics.
QJsonObject fullSet(const QJsonValue& date = 1709647629)
{
    QJsonArray ten;
    for (int i = 0; i < 10; ++i)
        ten.append(4086 + i);
    const QJsonObject channel{{"Min", ten}, {"Max", ten}, {"Avg", ten}};
    const QJsonObject table{{"IR", channel}, {"UV", channel}};
    return QJsonObject{{"Comment", "c"},    {"Date", date}, {"Duration", 120},        {"Temperature", 21.5},
                       {"Range", 1},        {"Intensity", table}, {"BlockIntensity", table}};
}

QJsonObject withSets(const QJsonValue& flame, const QJsonValue& backlight)
{
    return QJsonObject{{"Flame", flame}, {"Backlight", backlight}};
}

// Writes no Version, DisplayName or Date, so reading must work without them.
QJsonObject fileWith(const QJsonArray& list, const QJsonObject& basis = {})
{
    return QJsonObject{{"ID", QString::fromStdString(kId)}, {"AutoLearn", list}, {"BasisLearn", basis}};
}

TEST_F(AutoLearnFileTest, ListEntriesKeepWhatHoldsData)
{
    // Four entries: backlight only, both sets empty, the number 42, and a flame with a string as
    // backlight. The empty entry and the non-object are dropped, and the string reads as an
    // invalid set, so two entries remain.
    writeJson(kId, fileWith({withSets(QJsonObject(), fullSet()), withSets(QJsonObject(), QJsonObject()),
                             QJsonValue(42), withSets(fullSet(), QJsonValue("text"))}));
    File loaded;
    ASSERT_TRUE(loaded.load(kId));
    ASSERT_EQ(loaded.autoLearn.size(), 2u);
    EXPECT_FALSE(loaded.autoLearn[0]->flame.valid);
    EXPECT_TRUE(loaded.autoLearn[0]->backlight.valid);
    EXPECT_TRUE(loaded.autoLearn[1]->flame.valid);
    EXPECT_FALSE(loaded.autoLearn[1]->backlight.valid);
    const DataSet& set = loaded.autoLearn[0]->backlight;
    EXPECT_EQ(set.temperature, 21.5f);
    EXPECT_EQ(set.duration, 120);
    EXPECT_EQ(set.range, 1);
    EXPECT_EQ(set.intensity[9], (AutoLearn::FilterStatistics{4095, 4095, 4095, 4095, 4095, 4095}));
    EXPECT_FALSE(set.intensitiesLoaded);

    // autoLearnData hands out a copy; an index past the end (2 of 2) gives null.
    const auto copy = loaded.autoLearnData(0);
    ASSERT_NE(copy, nullptr);
    copy->backlight.comment = "changed";
    EXPECT_EQ(loaded.autoLearn[0]->backlight.comment, "c") << "a copy, not the file's record";
    EXPECT_EQ(loaded.autoLearnData(2), nullptr);
}

// "Date" is written as an unsigned 32-bit number and read back as one, so dates after
// 2038-01-19 survive; what is no such number reads as 0.
TEST_F(AutoLearnFileTest, DatesAndNumbersOfDataSets)
{
    struct Case {
        QJsonValue value;
        uint32_t date;
    };
    // Values up to 4294967295 are kept. 2^32, negative, fractional, string and null values all
    // read as 0.
    const Case cases[] = {
        {1709647629, 1709647629u}, {2147483647, 2147483647u}, {2147483648.0, 2147483648u},
        {4000000000.0, 4000000000u}, {4294967295.0, 4294967295u}, {4294967296.0, 0},
        {-1, 0},                   {1.5, 0},                  {"1709647629", 0},
        {QJsonValue(), 0},
    };
    for (const auto& c : cases) {
        writeJson(kId, fileWith({withSets(fullSet(c.value), QJsonObject())}));
        File loaded;
        ASSERT_TRUE(loaded.load(kId));
        ASSERT_EQ(loaded.autoLearn.size(), 1u);
        EXPECT_EQ(loaded.autoLearn[0]->flame.date, c.date) << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
    }

    // Other members: missing or out of range gives 0, a short table 0 for the rest.
    QJsonObject odd{{"Duration", -5}, {"Range", 65537}, {"Temperature", "warm"}};
    // In the table, 1 is kept, -2 and 5000000000 (beyond 32 bits) read as 0, and rows 3 to 9 are
    // missing and read as 0.
    QJsonArray three{1, -2, 5000000000.0};
    odd.insert("Intensity", QJsonObject{{"UV", QJsonObject{{"Min", three}}}});
    writeJson(kId, fileWith({withSets(odd, QJsonObject())}));
    File loaded;
    ASSERT_TRUE(loaded.load(kId));
    const DataSet& set = loaded.autoLearn.at(0)->flame;
    EXPECT_TRUE(set.valid);
    EXPECT_EQ(set.duration, -5);
    EXPECT_EQ(set.range, 1); // 65537 cut to 16 bits
    EXPECT_EQ(set.temperature, 0.0f);
    EXPECT_EQ(set.comment, "");
    EXPECT_EQ(set.intensity[0].uvMin, 1u);
    EXPECT_EQ(set.intensity[1].uvMin, 0u);
    EXPECT_EQ(set.intensity[2].uvMin, 0u);
    EXPECT_EQ(set.intensity[3].uvMin, 0u);
    EXPECT_EQ(set.intensity[0].uvMax, 0u);
}

// A temperature no float holds would be read as infinity, saved as null and read back as 0:
// such a file is refused whole, wherever the set stands, and the record keeps what it held.
TEST_F(AutoLearnFileTest, TemperaturesBeyondTheFloatRangeRefuseTheFile)
{
    const auto withTemperature = [](const QJsonValue& temperature) {
        QJsonObject set = fullSet();
        set.insert("Temperature", temperature);
        return set;
    };
    struct Case {
        const char* name;
        QJsonObject file;
        bool read;
        float temperature; // of the flame set of list entry 0, when read
    };
    // 3.4028234663852886e38 is the largest float written as a double, so it reads back exactly.
    // 1e39 and 1e300 are beyond it, whichever set or basis range holds them.
    const Case cases[] = {
        {"largestFloat", fileWith({withSets(withTemperature(3.4028234663852886e38), QJsonObject())}), true,
         3.40282347e38f},
        {"lowestFloat", fileWith({withSets(withTemperature(-3.4028234663852886e38), QJsonObject())}), true,
         -3.40282347e38f},
        {"aboveTheRange", fileWith({withSets(withTemperature(1e39), QJsonObject())}), false, 0},
        {"belowTheRange", fileWith({withSets(withTemperature(-1e39), QJsonObject())}), false, 0},
        {"inTheBackgroundSet", fileWith({withSets(fullSet(), withTemperature(1e300))}), false, 0},
        {"inBasisData", fileWith({withSets(fullSet(), QJsonObject())},
                                 {{"RangeD", withSets(QJsonObject(), withTemperature(-1e39))}}),
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeJson(kId, c.file);
        File record;
        // Set before the load so the test can show that a refused file leaves the record as it
        // was.
        record.setDisplayName("before");
        LogCapture log;
        EXPECT_EQ(record.load(kId), c.read);
        File direct;
        // Reading by path refuses the file just as load by id does.
        EXPECT_EQ(direct.read(pathOf(kId).toStdString()), c.read);
        if (!c.read) {
            EXPECT_EQ(record.displayName, "before");
            EXPECT_TRUE(record.autoLearn.empty());
            EXPECT_TRUE(direct.id.empty());
            EXPECT_TRUE(direct.autoLearn.empty());
            EXPECT_TRUE(log.text().contains("beyond the float range")) << log.text().toStdString();
            continue;
        }
        ASSERT_EQ(record.autoLearn.size(), 1u);
        EXPECT_EQ(record.autoLearn[0]->flame.temperature, c.temperature);
        // And it survives the next save.
        ASSERT_TRUE(record.save());
        File again;
        ASSERT_TRUE(again.load(kId));
        EXPECT_EQ(again.autoLearn.at(0)->flame.temperature, c.temperature);
    }
}

// JSON has no number for infinity or not-a-number: a record holding one is not written,
// rather than written with a temperature that reads back as 0.
TEST_F(AutoLearnFileTest, TemperaturesThatAreNoNumberAreNotSaved)
{
    // A first good save gives the file that the failing saves below must leave untouched.
    ASSERT_TRUE(sampleRecord().save());
    QFile before(pathOf(kId));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    for (const float temperature : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN()}) {
        File list = sampleRecord();
        list.autoLearn[0]->backlight.temperature = temperature;
        File basis = sampleRecord();
        // basisLearn[2] is range C, which sampleRecord fills with a background set.
        basis.basisLearn[2]->backlight.temperature = temperature;
        for (const File* record : {&list, &basis}) {
            LogCapture log;
            EXPECT_FALSE(record->save());
            EXPECT_TRUE(log.text().contains("not a finite number")) << log.text().toStdString();
        }
    }
    QFile after(pathOf(kId));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);

    // An invalid set is not written, whatever it holds.
    File invalid = sampleRecord();
    // Entry 1 has no valid set; its infinite temperature is never written, so the save succeeds.
    invalid.autoLearn[1]->flame.temperature = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(invalid.save());
}

TEST_F(AutoLearnFileTest, BasisRangesWithoutDataKeepTheirRecord)
{
    // RangeB carries flame data and RangeC has only empty sets. A and D are absent and stay null,
    // while C, having no data, does not replace the Data set before the load.
    writeJson(kId, fileWith({}, QJsonObject{{"RangeB", withSets(fullSet(), QJsonObject())},
                                            {"RangeC", withSets(QJsonObject(), QJsonObject())}}));
    File loaded;
    const auto earlier = std::make_shared<Data>();
    loaded.setBasisLearnData(2, earlier);
    ASSERT_TRUE(loaded.load(kId));
    EXPECT_EQ(loaded.basisLearn[0], nullptr);
    ASSERT_NE(loaded.basisLearn[1], nullptr);
    EXPECT_TRUE(loaded.basisLearn[1]->flame.valid);
    EXPECT_EQ(loaded.basisLearn[2], earlier);
    EXPECT_EQ(loaded.basisLearn[3], nullptr);
}

TEST_F(AutoLearnFileTest, FileWithoutVersionReadsNormally)
{
    QJsonObject object = fileWith({withSets(fullSet(), fullSet())});
    object.insert("DisplayName", "ohne Version");
    // Text with milliseconds, read as the same millisecond count as sampleRecord's date, which
    // means it is taken as UTC.
    object.insert("Date", "2024-03-05 14:07:09.250");
    writeJson(kId, object);
    File loaded;
    ASSERT_TRUE(loaded.load(kId));
    EXPECT_EQ(loaded.displayName, "ohne Version");
    EXPECT_EQ(loaded.date.time_since_epoch().count(), 1709647629250);
    EXPECT_EQ(loaded.autoLearn.size(), 1u);
}

TEST_F(AutoLearnFileTest, UnreadableFilesAreReportedAndChangeNothing)
{
    LogCapture log;
    File record;
    record.setDisplayName("before");
    EXPECT_FALSE(record.load(kId));
    EXPECT_TRUE(log.contains("AutoLearn::File: Could not open: " + pathOf(kId))) << log.text().toStdString();

    QFile file(pathOf(kId));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Truncated JSON: the load fails and logs a parse error, and the display name set before stays
    // as it was.
    file.write("{\"ID\": \"" + QByteArray::fromStdString(kId) + "\", \"AutoLearn\": [ }");
    file.close();
    EXPECT_FALSE(record.load(kId));
    EXPECT_TRUE(log.text().contains("Parse error:"));
    EXPECT_TRUE(log.text().contains("After: {\"ID\""));
    EXPECT_EQ(record.displayName, "before");
}

// Ids reach file names only in the canonical form, and a file answers only to its own id.
TEST_F(AutoLearnFileTest, IdsAreCheckedBeforeAnyPath)
{
    // Neither a relative path nor an empty id gives a file name; the canonical id maps to the
    // folder plus "autolearn_<id>.json".
    EXPECT_FALSE(File::fileName("../../secret").has_value());
    EXPECT_FALSE(File::fileName("").has_value());
    EXPECT_EQ(File::fileName(kId), std::string(StandardPath::autoLearnDataPath()) + "autolearn_" + kId + ".json");

    File record = sampleRecord();
    // With a non-canonical id the save fails before any path is built, so the folder stays empty.
    record.setId("../" + kId);
    EXPECT_FALSE(record.save());
    EXPECT_TRUE(QDir(QString::fromStdString(std::string(StandardPath::autoLearnDataPath()))).isEmpty());

    File loaded;
    EXPECT_FALSE(loaded.load("../" + kId));

    // A file that names another id than its own.
    const std::string other = "11111111-2222-4333-8444-555555555555";
    QJsonObject object = fileWith({withSets(fullSet(), QJsonObject())});
    object.insert("ID", QString::fromStdString(other));
    writeJson(kId, object);
    EXPECT_FALSE(loaded.load(kId));
    EXPECT_TRUE(loaded.autoLearn.empty());
}

// A file under this record's name that holds another record is not replaced.
TEST_F(AutoLearnFileTest, SaveNeverReplacesTheFileOfAnotherRecord)
{
    const std::string other = "11111111-2222-4333-8444-555555555555";
    QJsonObject foreignObject = fileWith({withSets(fullSet(), QJsonObject())});
    foreignObject.insert("ID", QString::fromStdString(other));
    writeJson(kId, foreignObject);
    QFile file(pathOf(kId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray foreign = file.readAll();
    file.close();

    File record = sampleRecord();
    {
        LogCapture log;
        EXPECT_FALSE(record.save());
        EXPECT_TRUE(log.text().contains("holds the ID")) << log.text().toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), foreign);
    file.close();

    // Once the foreign file is gone, the first save creates the file and the second replaces its
    // own earlier output.
    ASSERT_TRUE(file.remove());
    ASSERT_TRUE(record.save());
    ASSERT_TRUE(record.save()) << "its own file is replaced";
}

TEST_F(AutoLearnFileTest, FailedWriteKeepsTheOldFile)
{
    File record = sampleRecord();
    ASSERT_TRUE(record.save());
    QFile before(pathOf(kId));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    record.setDisplayName("new name");
    {
        // The predicate answers true for every path, so the write fails; the old file must remain
        // and no temporary file may be left in the folder.
        ScopedHistoryWriteFailure full([](const QString&) { return true; });
        LogCapture log;
        EXPECT_FALSE(record.save());
        EXPECT_TRUE(log.text().contains("AutoLearn::File::save(): Could not write to")) << log.text().toStdString();
    }
    QFile after(pathOf(kId));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    const QDir folder(QString::fromStdString(std::string(StandardPath::autoLearnDataPath())));
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 1) << "no temporary file is left";
}

TEST_F(AutoLearnFileTest, DataSetObjects)
{
    auto data = std::make_shared<Data>();
    data->backlight = learnedSet("b", 2);
    // Set 0 (flame) is invalid, index 2 names no set, and null data has nothing to write; index 1
    // is the backlight from base 2, with temperature -3.25.
    EXPECT_FALSE(File::writeDataSet(0, data).has_value()) << "an invalid set";
    EXPECT_FALSE(File::writeDataSet(2, data).has_value());
    EXPECT_FALSE(File::writeDataSet(1, nullptr).has_value());
    const auto object = File::writeDataSet(1, data);
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->value("Temperature").toDouble(), -3.25);

    // Only sets 0 and 1 are read into; the shared set of other indexes stays empty.
    auto target = std::make_shared<Data>();
    // Indexes outside 0 and 1, an empty object and a null target are all refused. Reading index 0
    // puts the backlight object into the flame set.
    EXPECT_FALSE(File::readDataSet(2, *object, target));
    EXPECT_FALSE(File::readDataSet(-1, *object, target));
    EXPECT_EQ(target->dataSet(2), DataSet{});
    EXPECT_FALSE(File::readDataSet(0, QJsonObject(), target));
    std::shared_ptr<Data> none;
    EXPECT_FALSE(File::readDataSet(0, *object, none));
    ASSERT_TRUE(File::readDataSet(0, *object, target));
    DataSet expected = data->backlight;
    EXPECT_EQ(target->flame, expected);
}

} // namespace

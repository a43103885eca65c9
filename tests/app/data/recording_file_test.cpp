/*
 * Checks RecordingFile end to end in a fresh recording folder: part files are written the way plot
 * polling leaves them, save() joins them into one rec_<id>.csv behind a single header and writes
 * rec_<id>.json, and load() reads both back. Every helper works on m_folder, which SetUp replaces
 * for each test, so file listings hold only what that test created. The tests fix the CSV dialect
 * by reading the result with Python, the JSON field formats, the id check before any path is
 * built, and the refusal of descriptions that name another id. They also cover every failing save,
 * and the rule that sample times must never decrease on save or on load.
 */
#include "data/export_utils.h"
#include "data/history_file_writer.h"
#include "data/recording_file.h"

#include "history_folders.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Parameter::Plot::Variables;

// Two well-formed UUIDs: kId is the recording under test, and kOtherId is the foreign recording
// whose description gets copied under kId's name to test the id check.
constexpr const char* kId = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
constexpr const char* kOtherId = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
// It has leading zero nibbles on purpose: the description is expected to hold it as lowercase hex
// without them, "11723061116000".
constexpr uint64_t kDeviceType = 0x0011723061116000ull;
constexpr int64_t kStart = 1'709'279'999'250; // 2024-03-01 07:59:59.250 UTC

// Shorthand for a time point in milliseconds since the epoch; at(0) is also what loading gives for
// a time that does not parse.
Time::Point at(int64_t ms) { return Time::fromMSecsSinceEpoch(ms); }

class RecordingFileTest : public ::testing::Test {
protected:
    // A new folder for each test, so leftovers from one test never reach the listings of the next.
    void SetUp() override { m_folder = TestFolders::freshRecordingFolder(); }

    // Joins without a separator, so m_folder is expected to end in one.
    QString path(const QString& name) const { return m_folder + name; }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // Gives "<missing>" instead of an empty array when the file cannot be opened, so an absent
        // file never compares equal to an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        // An ASSERT inside a void helper returns only from this helper; the calling test goes on
        // and then fails on its own checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A part file as plot polling writes it: header without line end, "\n" before each row.
    void writePart(const QString& name, const std::vector<std::string>& header,
                   const std::vector<std::pair<int64_t, std::vector<std::string>>>& rows) const
    {
        // Binary mode keeps "\n" from being translated, so the part holds exactly the bytes the
        // CSV helpers produce.
        std::ofstream out(path(name).toStdString(), std::ios::binary);
        ExportUtils::writeCsvLine(out, header);
        for (const auto& [time, cells] : rows)
            ExportUtils::appendCsvRow(out, at(time), cells);
    }

    // Fills every description field so round trips can compare them. The date is kStart plus
    // 60'000 ms, which is "2024-03-01 08:00:59.250" in the description, and the comment has
    // non-ASCII letters to check UTF-8 both ways.
    RecordingFile newRecording(const char* id = kId) const
    {
        RecordingFile recording;
        recording.setId(id);
        recording.setDeviceId("a1b2c3d4-0000-4000-8000-000000000001");
        recording.setDeviceType(kDeviceType);
        recording.setDate(at(kStart + 60'000));
        recording.setUserComment("Brenner 2 – Zündung");
        return recording;
    }

    // Hidden files are listed too, so a temporary file left by a failed save would show up;
    // sorting by name makes the lists compare in a fixed order.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString m_folder;
};

// Two parts of two rows each plus temporary.csv give five rows after one header. The headers of
// the later parts are dropped, and the "\r\n" line ends of temporary.csv come out as "\n".
TEST_F(RecordingFileTest, SaveAssemblesThePartsBehindOneHeader)
{
    const std::vector<std::string> header{"Time", "Intensity", "BlockIntensity"};
    writePart("temp_part0001.csv", header, {{kStart, {"123", "45"}}, {kStart + 100, {"124", "46"}}});
    writePart("temp_part0002.csv", header, {{kStart + 200, {"125", "47"}}, {kStart + 300, {"126", "48"}}});
    // Taken: any ".csv" whose stem begins with "temp". Not taken: other case, other extension,
    // folders, the recording files themselves.
    write("temporary.csv", "Time;Intensity;BlockIntensity\r\n2024-03-01 07:59:59.650;127;49\r\n");
    write("Temp_part0003.csv", "Time;Intensity;BlockIntensity\n2024-03-01 08:00:00.000;900;900");
    write("temp_part0004.CSV", "Time;Intensity;BlockIntensity\n2024-03-01 08:00:00.000;901;901");
    write("temp_part0005.csv.bak", "Time;Intensity;BlockIntensity\n2024-03-01 08:00:00.000;902;902");
    ASSERT_TRUE(QDir(m_folder).mkdir("temp_folder.csv"));

    RecordingFile recording = newRecording();
    ASSERT_TRUE(recording.save());

    // The rows come out as part0001, part0002, then temporary.csv, ending at .650, and the file
    // ends with a line end. None of the 900, 901 or 902 rows from the refused files appear.
    EXPECT_EQ(read(QStringLiteral("rec_%1.csv").arg(kId)),
              "Time;Intensity;BlockIntensity\n"
              "2024-03-01 07:59:59.250;123;45\n"
              "2024-03-01 07:59:59.350;124;46\n"
              "2024-03-01 07:59:59.450;125;47\n"
              "2024-03-01 07:59:59.550;126;48\n"
              "2024-03-01 07:59:59.650;127;49\n");
    // The parts stay for the poller to delete.
    EXPECT_TRUE(files().contains("temp_part0001.csv"));
    EXPECT_TRUE(files().contains("temp_part0002.csv"));

    // The description is JSON with fixed key names; its date uses the same "yyyy-MM-dd
    // HH:mm:ss.zzz" form as the sample times.
    const QJsonObject description = QJsonDocument::fromJson(read(QStringLiteral("rec_%1.json").arg(kId))).object();
    EXPECT_EQ(description.value("Version").toString(), "01.00");
    EXPECT_EQ(description.value("ID").toString(), kId);
    EXPECT_EQ(description.value("DeviceID").toString(), "a1b2c3d4-0000-4000-8000-000000000001");
    // 0x0011723061116000 as lowercase hex text, without its leading zeros.
    EXPECT_EQ(description.value("DeviceType").toString(), "11723061116000");
    EXPECT_EQ(description.value("UserComment").toString(), QStringLiteral("Brenner 2 – Zündung"));
    EXPECT_EQ(description.value("DateOfRecording").toString(), "2024-03-01 08:00:59.250");
    // A range that was never set is left out of the description rather than written empty.
    EXPECT_FALSE(description.contains("RangeFlameOn"));
}

// Cells that hold the separator, a quote and a line end must come back intact through Python's csv
// module, read with ';' as the delimiter.
TEST_F(RecordingFileTest, TheAssembledFileIsCsvToPython)
{
    const std::vector<std::string> header{"Time", "Intensity", "BlockIntensity", "Note"};
    writePart("temp_part0001.csv", header, {{kStart, {"1", "2", "plain"}}, {kStart + 100, {"3", "4", "a;b"}}});
    writePart("temp_part0002.csv", header, {{kStart + 200, {"5", "6", "say \"x\""}}, {kStart + 300, {"7", "8", "two\nlines"}}});
    ASSERT_TRUE(newRecording().save());

    const QString script = QStringLiteral(
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],newline=''),delimiter=';'))\n"
        "print(len(rows), sorted(set(len(r) for r in rows)), rows[2][3], rows[4][3].replace('\\n','|'))\n");
    QProcess python;
    // The interpreter path comes from the KIVO_PYTHON macro, and the sample file path reaches the
    // script as sys.argv[1].
    python.start(QStringLiteral(KIVO_PYTHON), {"-c", script, path(QStringLiteral("rec_%1.csv").arg(kId))});
    ASSERT_TRUE(python.waitForFinished(30000));
    // Expected: 5 rows (the header plus four), every row with 4 fields, "a;b" as the note of row
    // 2, and the line end inside row 4's note shown as '|'. Standard error is printed on failure.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), "5 [4] a;b two|lines")
        << python.readAllStandardError().toStdString();
}

TEST_F(RecordingFileTest, ARecordingLoadsBackWithAllItsSamples)
{
    // Two hours at one sample per minute: stored recordings are not cut to the live hour.
    std::vector<std::pair<int64_t, std::vector<std::string>>> rows;
    // 121 samples, minute 0 through minute 120, so the last one is 7'200'000 ms after kStart and
    // sample i holds i and 2 * i.
    for (int i = 0; i <= 120; ++i)
        rows.push_back({kStart + i * 60'000LL, {std::to_string(i), std::to_string(2 * i)}});
    writePart("temp_part0001.csv", {"Time", "Intensity", "BlockIntensity"}, rows);
    RecordingFile saved = newRecording();
    // Only two of the three ranges are set, so the round trip also checks that the unset flame-off
    // range comes back empty.
    saved.rangeFlameOn = RecordingFile::Range{at(kStart + 1000), at(kStart + 2000)};
    saved.rangeStartup = RecordingFile::Range{at(kStart), at(kStart + 500)};
    ASSERT_TRUE(saved.save());

    RecordingFile loaded;
    ASSERT_TRUE(loaded.load(kId, RecordingFile::kWithSamples));
    EXPECT_EQ(loaded.id, kId);
    EXPECT_EQ(loaded.deviceId, saved.deviceId);
    EXPECT_EQ(loaded.userComment, saved.userComment);
    EXPECT_EQ(loaded.date, saved.date);
    EXPECT_EQ(loaded.deviceType, kDeviceType);
    EXPECT_EQ(loaded.rangeFlameOn, saved.rangeFlameOn);
    EXPECT_FALSE(loaded.rangeFlameOff.has_value());
    EXPECT_EQ(loaded.rangeStartup, saved.rangeStartup);

    EXPECT_EQ(loaded.data.columnNames(), (std::vector<std::string>{"Time", "Intensity", "BlockIntensity"}));
    ASSERT_EQ(loaded.data.sampleCount(), 121u);
    EXPECT_EQ(loaded.data.time().values.front(), at(kStart));
    EXPECT_EQ(loaded.data.time().values.back(), at(kStart + 120 * 60'000LL));
    // Sample 7 was written with Intensity 7, and sample 120 with BlockIntensity 2 * 120 = 240.
    EXPECT_EQ(loaded.data.series()[0].values[7], 7.0);
    EXPECT_EQ(loaded.data.series()[1].values[120], 240.0);
    // The recorded variables follow from the column names after Time, in column order.
    EXPECT_EQ(loaded.recordedVariables(), (std::vector<Variables>{Parameter::Plot::Intensity, Parameter::Plot::BlockIntensity}));

    // Mode 0 reads the description only.
    RecordingFile described;
    // Columns set beforehand must survive a description-only load, which shows that
    // kDescriptionOnly leaves data untouched.
    described.data.setColumns({"Mine"});
    ASSERT_TRUE(described.load(kId, RecordingFile::kDescriptionOnly));
    EXPECT_EQ(described.userComment, saved.userComment);
    EXPECT_EQ(described.data.columnNames(), std::vector<std::string>{"Mine"});
}

// Columns are taken by position from the header. A time that does not parse gives at(0), empty or
// non-numeric cells give 0, and a row with the wrong field count is dropped.
TEST_F(RecordingFileTest, SamplesAreReadByPositionWithZeroForWhatIsNoNumber)
{
    RecordingFile recording = newRecording();
    // Writes only the description; the sample file is then written by hand below.
    ASSERT_TRUE(recording.writeJson());
    // Filter columns and the diagnosis column in the recording order, then a service column.
    std::string csv = "Time;Intensity";
    for (int k = 1; k <= 10; ++k)
        csv += ";Intensity UV Filter " + std::to_string(k);
    for (int k = 1; k <= 10; ++k)
        csv += ";Intensity IR Filter " + std::to_string(k);
    // 24 header fields in all: Time, Intensity, 20 filter columns, DeviceTemperature and
    // ServiceColumn.
    csv += ";DeviceTemperature;ServiceColumn\n";
    const auto row = [](const std::string& time, const std::string& intensity, const std::string& temperature) {
        std::string line = time + ";" + intensity;
        for (int k = 1; k <= 20; ++k) {
            line += ';'; // appended apart: ";" + std::to_string trips GCC 12's -Wrestrict at -O3
            line += std::to_string(k);
        }
        return line + ";" + temperature + ";-\n";
    };
    csv += row("yesterday", "12", "42");             // a time that does not parse: 0
    csv += row("2024-03-01 07:59:59.250", "10", "41.5");
    csv += row("2024-03-01 07:59:59.350", "", "x");  // empty and non-numeric fields: 0.0
    csv += "2024-03-01 07:59:59.450;13\n";           // field count differs from the header: skipped
    write(QStringLiteral("rec_%1.csv").arg(kId), QByteArray::fromStdString(csv));

    RecordingFile loaded;
    ASSERT_TRUE(loaded.load(kId, RecordingFile::kWithSamples));
    // 22 series: Time is held apart from the series and ServiceColumn is left out, so index 21 is
    // DeviceTemperature.
    ASSERT_EQ(loaded.data.series().size(), 22u);
    EXPECT_EQ(loaded.data.series()[1].name, "Intensity UV Filter 1");
    EXPECT_EQ(loaded.data.series()[21].name, "DeviceTemperature");
    // Three of the four data rows; the short row is skipped.
    ASSERT_EQ(loaded.data.sampleCount(), 3u);
    // The row timed "yesterday" is kept, with time 0.
    EXPECT_EQ(loaded.data.time().values[0], at(0));
    EXPECT_EQ(loaded.data.time().values[1], at(kStart));
    EXPECT_EQ(loaded.data.series()[0].values, (std::deque<double>{12, 10, 0}));
    // Series 20 is IR Filter 10, which the row lambda fills with 20 in every row.
    EXPECT_EQ(loaded.data.series()[20].values, (std::deque<double>{20, 20, 20}));
    EXPECT_EQ(loaded.data.series()[21].values, (std::deque<double>{42, 41.5, 0}));
    // The twenty filter columns together count as a single variable, AllIntensities.
    EXPECT_EQ(loaded.recordedVariables(),
              (std::vector<Variables>{Parameter::Plot::Intensity, Parameter::Plot::AllIntensities,
                                      Parameter::Plot::DeviceTemperature}));
}

TEST_F(RecordingFileTest, DeviceTypesAndRangesSurviveTheDescription)
{
    // Leading zeros, one, all bits set and zero: each must be written as hex text and come back
    // unchanged.
    for (const uint64_t type : {0x0011723061116000ull, 0x0000000000000001ull, 0xFFFFFFFFFFFFFFFFull, 0ull}) {
        RecordingFile recording = newRecording();
        recording.setDeviceType(type);
        ASSERT_TRUE(recording.writeJson());
        const QJsonObject description = QJsonDocument::fromJson(read(QStringLiteral("rec_%1.json").arg(kId))).object();
        EXPECT_EQ(description.value("DeviceType").toString(), QString::number(type, 16));
        RecordingFile loaded;
        ASSERT_TRUE(loaded.load(kId, RecordingFile::kDescriptionOnly));
        EXPECT_EQ(loaded.deviceType, type);
    }

    // Three range shapes: a bare string, an object without Stop, and a full object.
    const QJsonDocument document = QJsonDocument::fromJson(R"({
        "RangeFlameOn": "2024-03-01 08:00:00.000",
        "RangeFlameOff": {"Start": "2024-03-01 08:00:00.000"},
        "RangeStartup": {"Start": "2024-03-01 08:00:00.000", "Stop": "2024-03-01 08:00:01.500"}
    })");
    // A range that is not an object is treated as no range.
    EXPECT_FALSE(RecordingFile::readRange(document, "RangeFlameOn").has_value());
    // A missing Stop reads as time 0 while the Start is kept; "2024-03-01 08:00:00.000" is
    // 1'709'280'000'000 ms.
    EXPECT_EQ(RecordingFile::readRange(document, "RangeFlameOff"),
              (RecordingFile::Range{at(1'709'280'000'000), at(0)}));
    EXPECT_EQ(RecordingFile::readRange(document, "RangeStartup"),
              (RecordingFile::Range{at(1'709'280'000'000), at(1'709'280'001'500)}));
    EXPECT_FALSE(RecordingFile::readRange(document, "Missing").has_value());
    // writeRange produces the object shape that readRange accepts, in the same time format.
    const QJsonObject written = RecordingFile::writeRange({at(1'709'280'000'000), at(1'709'280'001'500)});
    EXPECT_EQ(written.value("Start").toString(), "2024-03-01 08:00:00.000");
    EXPECT_EQ(written.value("Stop").toString(), "2024-03-01 08:00:01.500");
}

TEST_F(RecordingFileTest, ADescriptionIsTakenOnlyForItsOwnId)
{
    RecordingFile other = newRecording(kOtherId);
    ASSERT_TRUE(other.writeJson());
    // A description under this id's name that claims another id (or none) is refused, and
    // no file of the claimed id is opened.
    const QByteArray foreign = read(QStringLiteral("rec_%1.json").arg(kOtherId));
    write(QStringLiteral("rec_%1.json").arg(kId), foreign);
    // Samples for the claimed id: if load followed that id it would find them, so data must stay
    // empty.
    write(QStringLiteral("rec_%1.csv").arg(kOtherId), "Time;Intensity\n2024-03-01 07:59:59.250;1\n");

    LogCapture log;
    RecordingFile loaded;
    EXPECT_FALSE(loaded.load(kId, RecordingFile::kWithSamples));
    // On refusal the requested id is kept and the other fields stay empty.
    EXPECT_EQ(loaded.id, kId);
    EXPECT_TRUE(loaded.userComment.empty());
    EXPECT_TRUE(loaded.data.isEmpty());
    EXPECT_TRUE(log.containsText(QStringLiteral("holds the ID %1 instead of %2").arg(kOtherId, kId)));

    // A description without an ID is refused the same way, even in a description-only load.
    write(QStringLiteral("rec_%1.json").arg(kId), R"({"Version": "01.00", "UserComment": "no id"})");
    EXPECT_FALSE(loaded.load(kId, RecordingFile::kDescriptionOnly));
    EXPECT_TRUE(loaded.userComment.empty());
}

TEST_F(RecordingFileTest, UnreadableDescriptionsAreLogged)
{
    // The log names the full path of the description, so the messages are matched against it.
    const QString jsonPath = path(QStringLiteral("rec_%1.json").arg(kId));
    {
        LogCapture log;
        RecordingFile recording;
        EXPECT_FALSE(recording.load(kId, RecordingFile::kDescriptionOnly));
        EXPECT_TRUE(log.contains("RecordingFile: Could not open: " + jsonPath)) << log.text().toStdString();
    }
    {
        write(QStringLiteral("rec_%1.json").arg(kId), R"({"ID": "x", oops})");
        LogCapture log;
        RecordingFile recording;
        EXPECT_FALSE(recording.load(kId, RecordingFile::kDescriptionOnly));
        const QStringList lines = log.lines();
        // A parse error is logged over three lines: the path, the parser's message, and the text
        // read so far, here ending in the 'o' of oops.
        const qsizetype at = lines.indexOf("RecordingFile: " + jsonPath);
        ASSERT_GE(at, 0) << log.text().toStdString();
        ASSERT_GT(lines.size(), at + 2);
        EXPECT_TRUE(lines[at + 1].startsWith("Parse error: ")) << lines[at + 1].toStdString();
        EXPECT_EQ(lines[at + 2], R"(After: {"ID": "x", o)");
    }
    {
        // A description whose samples are missing: the fields stay loaded, the load fails.
        ASSERT_TRUE(newRecording().writeJson());
        RecordingFile recording;
        EXPECT_FALSE(recording.load(kId, RecordingFile::kWithSamples));
        EXPECT_EQ(recording.userComment, newRecording().userComment);
    }
}

// Ids that are not UUIDs (empty, a relative path, a near-UUID ending in '/', a wildcard) must be
// refused by load, fileName, remove, save and writeJson before any file is touched.
TEST_F(RecordingFileTest, IdsThatAreNoUuidNeverReachAPath)
{
    // A file under the name the empty id would give, which must not be read.
    write("rec_.json", R"({"ID": ""})");
    for (const char* id : {"", "../DeviceData/dev_x", "3f2504e0-4f89-41d3-9a0c-0305e82c330/", "*"}) {
        RecordingFile recording;
        EXPECT_FALSE(recording.load(id, RecordingFile::kWithSamples)) << id;
        EXPECT_FALSE(RecordingFile::fileName(id).has_value()) << id;
        EXPECT_FALSE(RecordingFile::remove(id)) << id;
        RecordingFile saving = newRecording(id);
        writePart("temp_part0001.csv", {"Time", "Intensity"}, {{kStart, {"1"}}});
        EXPECT_FALSE(saving.save()) << id;
        EXPECT_FALSE(saving.writeJson()) << id;
    }
    // Only the two files the test created remain: nothing was written, joined or deleted for any
    // of the ids.
    EXPECT_EQ(files(), (QStringList{"rec_.json", "temp_part0001.csv"}));
    // A valid id gives the recording folder, then "rec_" and the id, with no extension.
    EXPECT_EQ(RecordingFile::fileName(kId), std::string(StandardPath::recordingDataPath()) + "rec_" + kId);
}

// Every way a save can fail reports false and leaves no sample file (and no temporary file).
TEST_F(RecordingFileTest, SaveReportsEveryFailure)
{
    const QString csvName = QStringLiteral("rec_%1.csv").arg(kId);
    const QString jsonName = QStringLiteral("rec_%1.json").arg(kId);
    const auto addPart = [&] { writePart("temp_part0001.csv", {"Time", "Intensity"}, {{kStart, {"1"}}}); };

    // No part file at all: nothing is written.
    EXPECT_FALSE(newRecording().save());
    // Not even a temporary file or a description is left.
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();

    // The sample file cannot be written: no sample file; the description is in place.
    addPart();
    {
        // Only inside this block do writes to the paths matched by the predicate fail; here that
        // is the sample file alone.
        ScopedHistoryWriteFailure diskFull([&](const QString& p) { return p.endsWith(csvName); });
        EXPECT_FALSE(newRecording().save());
    }
    // The description is written before the sample file, so it stays in place when the samples
    // fail.
    EXPECT_EQ(files(), (QStringList{jsonName, "temp_part0001.csv"}));

    // The description cannot be written: the sample file is not attempted.
    QFile::remove(path(jsonName));
    {
        // Now the description write fails, so the save must stop before the sample file.
        ScopedHistoryWriteFailure diskFull([&](const QString& p) { return p.endsWith(jsonName); });
        EXPECT_FALSE(newRecording().save());
    }
    // Neither recording file exists; the part stays for the poller.
    EXPECT_EQ(files(), QStringList{"temp_part0001.csv"});

    // The folder cannot be listed (it is gone).
    ASSERT_TRUE(QDir(m_folder).removeRecursively());
    // With the folder gone, the save fails and does not create the folder again.
    EXPECT_FALSE(newRecording().save());
    EXPECT_FALSE(QDir(m_folder).exists());
}

// A save never reports a recording that loading would refuse: sample times that go back,
// within a part or from one part to the next, fail the save and leave no sample file.
TEST_F(RecordingFileTest, SampleTimesThatGoBackFailTheSave)
{
    const QString csvName = QStringLiteral("rec_%1.csv").arg(kId);
    const std::vector<std::string> header{"Time", "Intensity", "Note"};
    using Rows = std::vector<std::pair<int64_t, std::vector<std::string>>>;
    struct Case {
        const char* name;
        Rows first;
        Rows second;
        bool saved;
    };
    // Equal times count as in order. A step back fails the save whether it is inside one part or
    // across the boundary between two parts.
    const Case cases[] = {
        {"inOrder", {{kStart, {"1", "a"}}, {kStart + 10, {"2", "two\nlines"}}}, {{kStart + 20, {"3", "b"}}}, true},
        {"equalTimes", {{kStart, {"1", "a"}}, {kStart, {"2", "b"}}}, {{kStart, {"3", "c"}}}, true},
        {"backWithinAPart", {{kStart, {"1", "a"}}, {kStart - 700, {"2", "b"}}}, {}, false},
        {"backIntoTheNextPart", {{kStart, {"1", "a"}}, {kStart + 10, {"2", "b"}}}, {{kStart + 5, {"3", "c"}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, because an earlier case may have left a sample
        // file.
        for (const QString& name : files())
            QFile::remove(path(name));
        writePart("temp_part0001.csv", header, c.first);
        if (!c.second.empty())
            writePart("temp_part0002.csv", header, c.second);
        LogCapture log;
        EXPECT_EQ(newRecording().save(), c.saved);
        EXPECT_EQ(files().contains(csvName), c.saved);
        RecordingFile loaded;
        // The load result matches the save result: a recording that saved always loads.
        EXPECT_EQ(loaded.load(kId, RecordingFile::kWithSamples), c.saved);
        if (c.saved)
            EXPECT_EQ(loaded.data.sampleCount(), c.first.size() + c.second.size());
        else
            EXPECT_TRUE(log.text().contains("goes back")) << log.text().toStdString();
    }
}

TEST_F(RecordingFileTest, RemoveDeletesBothFilesAndSaysWhenOneWasMissing)
{
    ASSERT_TRUE(newRecording(kId).writeJson());
    write(QStringLiteral("rec_%1.csv").arg(kId), "Time");
    ASSERT_TRUE(newRecording(kOtherId).writeJson());
    EXPECT_TRUE(RecordingFile::remove(kId));
    // Both files of kOtherId are still removed; false only reports that its sample file was
    // missing.
    EXPECT_FALSE(RecordingFile::remove(kOtherId)); // its sample file was missing
    EXPECT_TRUE(files().isEmpty());
}

// The description names the recording: files under this id's name whose description holds
// another recording (or none that can be read) are neither deleted nor overwritten.
TEST_F(RecordingFileTest, RemoveAndSaveLeaveTheFilesOfAnotherRecording)
{
    const QString jsonName = QStringLiteral("rec_%1.json").arg(kId);
    const QString csvName = QStringLiteral("rec_%1.csv").arg(kId);
    ASSERT_TRUE(newRecording(kOtherId).writeJson());
    const QByteArray foreign = read(QStringLiteral("rec_%1.json").arg(kOtherId));

    struct Case {
        const char* name;
        // A default QByteArray is null, unlike an empty literal, so that case writes no
        // description file.
        QByteArray description; // null: no description file
    };
    const Case cases[] = {
        {"anotherRecording", foreign},
        {"noId", R"({"Version": "01.00"})"},
        {"notJson", "{"},
        {"noDescription", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The description is reset for each case, and the sample file is rewritten below.
        QFile::remove(path(jsonName));
        if (!c.description.isNull())
            write(jsonName, c.description);
        write(csvName, "Time;Intensity\n2024-03-01 07:59:59.250;1\n");
        const QStringList before = files();
        LogCapture log;
        EXPECT_FALSE(RecordingFile::remove(kId));
        // Nothing is deleted in any case, and the description keeps its exact bytes.
        EXPECT_EQ(files(), before);
        EXPECT_EQ(read(jsonName), c.description.isNull() ? QByteArray("<missing>") : c.description);
        EXPECT_TRUE(log.text().contains("not deleted")) << log.text().toStdString();
    }

    // Saving over another recording's description is refused; its samples stay as they were.
    write(jsonName, foreign);
    writePart("temp_part0001.csv", {"Time", "Intensity"}, {{kStart, {"7"}}});
    {
        LogCapture log;
        EXPECT_FALSE(newRecording().save());
        EXPECT_FALSE(newRecording().writeJson());
        EXPECT_TRUE(log.text().contains("holds the ID")) << log.text().toStdString();
    }
    EXPECT_EQ(read(jsonName), foreign);
    EXPECT_EQ(read(csvName), "Time;Intensity\n2024-03-01 07:59:59.250;1\n");
}

// The plot buffer and playback search the sample times, so they must never decrease: a file
// whose times go back is refused and the record's samples stay as they were. Equal times are
// no step back.
TEST_F(RecordingFileTest, SampleTimesThatGoBackRefuseTheFile)
{
    // The description is valid in every case; only the sample file changes.
    ASSERT_TRUE(newRecording().writeJson());
    const QString csvName = QStringLiteral("rec_%1.csv").arg(kId);
    struct Case {
        const char* name;
        const char* rows;
        bool loaded;
    };
    // In backToNoTime the unparseable time reads as at(0), which is earlier than the sample before
    // it, so it counts as going back.
    const Case cases[] = {
        {"ascending", "2024-03-01 07:59:59.250;1\n2024-03-01 07:59:59.350;2\n2024-03-01 08:00:00.000;3\n", true},
        {"equalTimes", "2024-03-01 07:59:59.250;1\n2024-03-01 07:59:59.250;2\n2024-03-01 07:59:59.350;3\n", true},
        {"oneStepBack", "2024-03-01 07:59:59.250;1\n2024-03-01 07:59:59.350;2\n2024-03-01 07:59:59.349;3\n", false},
        {"backADay", "2024-03-01 07:59:59.250;1\n2024-02-29 07:59:59.250;2\n", false},
        {"backToNoTime", "2024-03-01 07:59:59.250;1\nnever;2\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(csvName, QByteArray("Time;Intensity\n") + c.rows);
        RecordingFile recording;
        // Data the test can recognise, with a known column name and one sample, to show that a
        // refused load leaves it as it was.
        recording.data.setColumns({"Time", "Earlier"});
        recording.data.appendKeepingAll(at(5), {9.0});
        LogCapture log;
        EXPECT_EQ(recording.load(kId, RecordingFile::kWithSamples), c.loaded);
        if (c.loaded) {
            EXPECT_EQ(recording.data.sampleCount(), 3u);
            // A successful load replaces the earlier sample: three samples, not four.
            EXPECT_TRUE(std::is_sorted(recording.data.time().values.begin(), recording.data.time().values.end()));
            continue;
        }
        EXPECT_EQ(recording.data.columnNames(), (std::vector<std::string>{"Time", "Earlier"}));
        EXPECT_EQ(recording.data.sampleCount(), 1u);
        EXPECT_TRUE(log.text().contains("goes back")) << log.text().toStdString();
    }
}

} // namespace

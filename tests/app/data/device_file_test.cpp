/*
 * Tests DeviceFile's JSON records in a fresh device-data folder. It covers the defaults of a new
 * record, a save and load that keep every field, and the stored text forms of the device type,
 * safety tag and date. It checks how members of the wrong form read, and that a failed read or
 * write leaves earlier state untouched. It also checks findDeviceId's matching across the folder,
 * and that remove and save only touch a file whose name and content carry the same well-formed id.
 * The fixture's helpers plant raw JSON beside saved records, so hand-made files can be loaded and
 * compared.
 */
#include "data/device_file.h"
#include "data/history_file_writer.h"

#include "history_folders.h"
#include "history_records.h"
#include "support/german_locale.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

#include "objects/device_type.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

namespace {

using HistoryRecords::kDeviceId;
using HistoryRecords::kDeviceType;
using HistoryRecords::listId;

class DeviceFileTest : public ::testing::Test {
protected:
    // Each test starts with an empty folder for deviceDataPath, so files() sees only what that
    // test wrote.
    void SetUp() override { m_folder = TestFolders::freshFolder(&StandardPath::deviceDataPath); }

    // The name a record with this id is saved under; tests build it themselves to read or plant
    // files without going through DeviceFile.
    QString path(const std::string& id) const { return m_folder + QStringLiteral("dev_%1.json").arg(QString::fromStdString(id)); }

    QByteArray read(const QString& file) const
    {
        QFile f(file);
        // A missing file yields a marker instead of empty bytes, so a comparison with expected
        // content fails visibly rather than matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void write(const QString& file, const QByteArray& content) const
    {
        QFile f(file);
        // A fatal assertion in a helper returns only from the helper, so a failed open skips the
        // write but the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // A device file as JSON text with these members over the valid version.
    void writeMembers(const std::string& id, const QJsonObject& members) const
    {
        // Version 00.02 is the form load accepts (the oldVersion case below shows 00.01 is
        // refused). The given members are inserted afterwards, so they can replace ID or Version,
        // as the record with a path as its ID does.
        QJsonObject object{{"Version", "00.02"}, {"ID", QString::fromStdString(id)}};
        for (auto it = members.begin(); it != members.end(); ++it)
            object.insert(it.key(), it.value());
        write(path(id), QJsonDocument(object).toJson());
    }

    // Saves through the class itself; passing the name "N-MB" keeps setDeviceType from deriving a
    // name from the code. The save is only an EXPECT, so a failure is reported and the test
    // continues with the returned copy.
    DeviceFile stored(const std::string& id, std::string serial, uint64_t type) const
    {
        DeviceFile record;
        record.setId(id);
        record.setSerialNumber(std::move(serial));
        record.setDeviceType(type, "N-MB");
        EXPECT_TRUE(record.save());
        return record;
    }

    // Hidden files are listed too, so a temporary file left by a save would show. Sorting by name
    // makes the list comparable across file systems.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString m_folder;
};

TEST_F(DeviceFileTest, ANewRecordIsEmptyWithAllEightFirstGroupsSelected)
{
    // A default record must dump the same as a value-initialized one. A selectedGroups of 255 sets
    // bits 0 to 7, the first eight of the eleven group keys listed in
    // SelectedGroupsTakeTheKeysThatAreTrue.
    const DeviceFile record;
    EXPECT_EQ(HistoryRecords::dump(record), HistoryRecords::dump(DeviceFile{}));
    EXPECT_TRUE(record.id.empty());
    EXPECT_EQ(record.dateOfUsage.time_since_epoch().count(), 0);
    EXPECT_EQ(record.deviceTypeNumber, 0u);
    EXPECT_EQ(record.safetyTag, 0u);
    EXPECT_TRUE(record.recordings.empty() && record.parameters.empty() && record.autoLearnDataSets.empty());
    EXPECT_EQ(record.selectedGroups, 255u);
}

TEST_F(DeviceFileTest, ASavedRecordReadsBackWithEveryField)
{
    const DeviceFile original = HistoryRecords::device();
    ASSERT_TRUE(original.save());
    // One save writes exactly one file, named after the id.
    EXPECT_EQ(files(), QStringList{QStringLiteral("dev_%1.json").arg(kDeviceId)});

    const QJsonObject json = QJsonDocument::fromJson(read(path(kDeviceId))).object();
    EXPECT_EQ(json.value("Version"), "00.02");
    // The tag read back at the end is 0xFFFFFFFF while the JSON holds -1, so the 32 bits are
    // stored as a signed number.
    EXPECT_EQ(json.value("SafetyTag").toVariant(), QVariant(qlonglong(-1))) << "the tag's bits as a signed number";
    // The expected count in the dateWithoutMilliseconds case, 1'709'279'999'000 ms, is this text
    // read as UTC: 19'783 days plus 28'799 s after the epoch.
    EXPECT_EQ(json.value("DateOfUsage"), "2024-03-01 07:59:59.250");
    // Four dotted groups of four digits, one digit per nibble of the 64-bit code.
    EXPECT_EQ(json.value("DeviceTypeNumber"), "0011.7230.6111.6000");
    EXPECT_EQ(json.value("DeviceType").toString().toStdString(), FlameMonitor::DeviceType(kDeviceType).deviceName());

    DeviceFile loaded;
    ASSERT_TRUE(loaded.load(kDeviceId));
    // A fresh record loaded from the file must reproduce the saved record's dump exactly.
    EXPECT_EQ(HistoryRecords::dump(loaded), HistoryRecords::dump(original));
    EXPECT_EQ(loaded.safetyTag, 0xFFFFFFFFu);
    EXPECT_EQ(loaded.dateOfUsage.time_since_epoch().count(), HistoryRecords::kDateOfUsage);
}

// A device reports any 64-bit code; one with nibbles above 9 must still find its history by
// serial number and type after a save and a load.
TEST_F(DeviceFileTest, EveryDeviceTypeCodeSurvivesASaveAndALoad)
{
    // The codes put nibbles above 9 in different groups, and add all bits set and zero. Every
    // iteration saves under kDeviceId, so each save replaces the previous file, which is allowed
    // because that file holds the same id.
    const uint64_t codes[] = {kDeviceType, 0x00117230611A6000ull, 0x00A0723061116000ull, 0xFFFFFFFFFFFFFFFFull,
                              0xABCDEF0123456789ull, 0};
    for (const uint64_t code : codes) {
        SCOPED_TRACE(Vexa::DeviceType(code).toStoredString());
        stored(kDeviceId, "SN-7", code);
        DeviceFile loaded;
        ASSERT_TRUE(loaded.load(kDeviceId));
        EXPECT_EQ(loaded.deviceTypeNumber, code);
        // findDeviceId compares with the code read back from text, so a lossy text form would miss
        // here.
        EXPECT_EQ(DeviceFile::findDeviceId("SN-7", code), kDeviceId);
        // Whatever the nibbles, the text keeps 19 characters: 16 digits and three points.
        EXPECT_EQ(QJsonDocument::fromJson(read(path(kDeviceId))).object().value("DeviceTypeNumber").toString().size(), 19);
    }
    // Files written before keep reading: the text form of decimal codes is unchanged, and a
    // nibble above 9 that an earlier save wrote as two digits reads back where unambiguous.
    writeMembers(kDeviceId, {{"DeviceTypeNumber", "00100.7230.6111.6000"}});
    DeviceFile earlier;
    ASSERT_TRUE(earlier.load(kDeviceId));
    // The first group "00100" has five characters; reading its "10" as one nibble gives 0, 0, A,
    // 0, the leading nibbles of the expected code.
    EXPECT_EQ(earlier.deviceTypeNumber, 0x00A0723061116000ull);
}

// A user whose program runs under a German locale: the date keeps its decimal point and reads
// back to the millisecond.
TEST_F(DeviceFileTest, DatesAreWrittenInTheCFormUnderAGermanLocale)
{
    // A German locale writes a comma as decimal separator. The stored text must still put a point
    // before the milliseconds, and load must parse it back to the same count.
    GermanGlobalLocale german;
    ASSERT_TRUE(HistoryRecords::device().save());
    EXPECT_EQ(QJsonDocument::fromJson(read(path(kDeviceId))).object().value("DateOfUsage"), "2024-03-01 07:59:59.250");
    DeviceFile loaded;
    ASSERT_TRUE(loaded.load(kDeviceId));
    EXPECT_EQ(loaded.dateOfUsage.time_since_epoch().count(), HistoryRecords::kDateOfUsage);
}

// One hand-written file per case: the members added to ID and Version, and the field values load
// must produce from them.
struct MemberCase {
    const char* name;
    QJsonObject members;
    uint64_t deviceTypeNumber;
    uint32_t safetyTag;
    int64_t dateOfUsage;
    std::vector<std::string> recordings;
};

class DeviceFileMemberTest : public DeviceFileTest, public ::testing::WithParamInterface<MemberCase> {};

// Whatever the wrong form, load still succeeds and keeps the ID; only the affected field falls
// back to zero or empty.
TEST_P(DeviceFileMemberTest, MembersOfTheWrongFormReadAsNeutralValues)
{
    const MemberCase& c = GetParam();
    writeMembers(kDeviceId, c.members);
    DeviceFile record;
    ASSERT_TRUE(record.load(kDeviceId));
    EXPECT_EQ(record.deviceTypeNumber, c.deviceTypeNumber);
    EXPECT_EQ(record.safetyTag, c.safetyTag);
    EXPECT_EQ(record.dateOfUsage.time_since_epoch().count(), c.dateOfUsage);
    EXPECT_EQ(record.recordings, c.recordings);
    EXPECT_EQ(record.id, kDeviceId);
}

// Case names become test names, so they must stay plain identifiers. The tag reads as a signed
// 32-bit number: -2147483648 gives 0x80000000, while 4294967295 (above that range), 1.5 and text
// give 0. The type needs exactly four dotted groups of four digits. An unparsable date gives 0. A
// list keeps non-string entries as empty strings in their positions, and a string where a list
// belongs reads as no list.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceFileMemberTest,
    ::testing::Values(
        MemberCase{"nothingButIdAndVersion", {}, 0, 0, 0, {}},
        MemberCase{"typeDigitsInOrder", {{"DeviceTypeNumber", "1234.5678.9012.3456"}}, 0x1234567890123456ull, 0, 0, {}},
        MemberCase{"typeOneDigitShort", {{"DeviceTypeNumber", "0011.7230.6111.600"}}, 0, 0, 0, {}},
        MemberCase{"typeOneDigitLong", {{"DeviceTypeNumber", "0011.7230.6111.60000"}}, 0, 0, 0, {}},
        MemberCase{"typeWithoutPoints", {{"DeviceTypeNumber", "0011723061116000"}}, 0, 0, 0, {}},
        MemberCase{"typeAsNumber", {{"DeviceTypeNumber", 11723061116000.0}}, 0, 0, 0, {}},
        MemberCase{"smallestTag", {{"SafetyTag", -2147483648.0}}, 0, 0x80000000u, 0, {}},
        MemberCase{"tagAboveInt32", {{"SafetyTag", 4294967295.0}}, 0, 0, 0, {}},
        MemberCase{"tagNotWhole", {{"SafetyTag", 1.5}}, 0, 0, 0, {}},
        MemberCase{"tagAsText", {{"SafetyTag", "5"}}, 0, 0, 0, {}},
        MemberCase{"dateWithoutMilliseconds", {{"DateOfUsage", "2024-03-01 07:59:59"}}, 0, 0, 1'709'279'999'000, {}},
        MemberCase{"dateUnparsable", {{"DateOfUsage", "gestern"}}, 0, 0, 0, {}},
        MemberCase{"listWithANumber", {{"RecordingList", QJsonArray{"a", 5, "b"}}}, 0, 0, 0, {"a", "", "b"}},
        MemberCase{"listAsText", {{"RecordingList", "a"}}, 0, 0, 0, {}}),
    [](const ::testing::TestParamInfo<MemberCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceFileTest, AFailedReadLeavesTheRecordAsItWas)
{
    const DeviceFile original = HistoryRecords::device();
    // A path read directly through read() rather than through load(id).
    const QString other = path(listId(9, 1));

    struct Case {
        const char* name;
        QByteArray content; // null: no file
        QStringList log;
    };
    // oldVersion and noVersion fail without a log. missing and notJson log what went wrong; the
    // parse error comes with the text up to where parsing stopped.
    const std::vector<Case> cases{
        {"oldVersion", R"({"Version": "00.01", "ID": "x", "SerialNumber": "y"})", {}},
        {"noVersion", R"({"ID": "x", "SerialNumber": "y"})", {}},
        {"missing", QByteArray(), {"DeviceFile: Could not open: " + other}},
        {"notJson",
         "{\"Version\": \"00.02\", \"ID\": tru",
         {"DeviceFile: " + other, "Parse error: illegal value", "After: {\"Version\": \"00.02\", \"ID\": t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file; a null content then leaves it absent.
        QFile::remove(other);
        if (!c.content.isNull())
            write(other, c.content);
        // A full copy per case, so nothing filled in by an earlier case carries over.
        DeviceFile record = original;
        LogCapture log;
        EXPECT_FALSE(record.read(other.toStdString()));
        // The failed read must leave every field, the id included, as it was before the call.
        EXPECT_EQ(HistoryRecords::dump(record), HistoryRecords::dump(original));
        EXPECT_EQ(log.lines(), c.log);
    }
}

TEST_F(DeviceFileTest, FindDeviceIdPrefersTheMatchingTypeWhereverItIsListed)
{
    // The folder lists files in the file system's order: pairs of new names are tried until
    // one lists the record of the other type first.
    constexpr uint64_t kOtherType = 0x0011723061117000ull;
    // At most 64 tries with new ids; each try empties the folder, so readAll lists exactly the
    // pair.
    bool otherTypeListedFirst = false;
    for (int attempt = 0; attempt < 64 && !otherTypeListedFirst; ++attempt) {
        TestFolders::freshFolder(&StandardPath::deviceDataPath);
        stored(listId(20, attempt), "SN-1", kDeviceType);
        stored(listId(21, attempt), "SN-1", kOtherType);
        const auto listed = DeviceFile::readAll();
        ASSERT_EQ(listed.size(), 2u);
        // The check only means something when the other type is listed first: taking the first
        // listed record for SN-1 would then give the wrong id.
        otherTypeListedFirst = listed[0]->deviceTypeNumber == kOtherType;
        if (otherTypeListedFirst) {
            EXPECT_EQ(DeviceFile::findDeviceId("SN-1", kDeviceType), listId(20, attempt));
        }
    }
    // If no try produced that order, the test fails instead of passing without checking anything.
    ASSERT_TRUE(otherTypeListedFirst) << "the file system never listed the other record first";
}

TEST_F(DeviceFileTest, FindDeviceIdMatchesSerialNumbersExactlyAndSkipsWhatIsNoRecord)
{
    // Two records share SN-1 with different types, and two have an empty serial. The rest of the
    // folder holds things findDeviceId must skip: a broken file, a non-JSON name, an old-version
    // record, a directory named like a record, and a record whose ID is a path.
    stored(listId(30, 1), "SN-1", 0x0011723061117000ull);
    stored(listId(30, 2), "SN-1", 0x0011723061118000ull);
    stored(listId(30, 3), "", kDeviceType);
    stored(listId(30, 4), "", kDeviceType);
    write(m_folder + "dev_broken.json", "{ not json");
    write(m_folder + "notes.txt", "Kessel 3");
    write(path(listId(30, 5)), R"({"Version": "00.01", "ID": ")" + QByteArray(listId(30, 5).c_str()) + R"(", "SerialNumber": "SN-5"})");
    QDir(m_folder).mkdir(QStringLiteral("dev_folder.json"));
    // A record whose id could not name its file is no device of this program.
    writeMembers(listId(30, 6), {{"ID", "../../outside"}, {"SerialNumber", "SN-6"}});

    // Without a full match the first listed record of the serial number is taken.
    std::string firstListed;
    // The fallback follows the folder's listing order, so the expected id is taken from readAll
    // rather than fixed.
    for (const auto& record : DeviceFile::readAll())
        if (record->serialNumber == "SN-1" && firstListed.empty())
            firstListed = record->id;

    struct Case {
        const char* name;
        std::string serial;
        uint64_t type;
        std::optional<std::string> expected;
    };
    // Serial numbers match byte for byte: another case, a trailing blank or a prefix is no match.
    // An empty serial matches nothing, although two records were stored with one.
    const std::vector<Case> cases{
        {"fullMatch", "SN-1", 0x0011723061118000ull, listId(30, 2)},
        {"serialOnly", "SN-1", kDeviceType, firstListed},
        {"otherCase", "sn-1", 0x0011723061118000ull, std::nullopt},
        {"trailingBlank", "SN-1 ", 0x0011723061118000ull, std::nullopt},
        {"prefix", "SN-", 0x0011723061118000ull, std::nullopt},
        {"emptySerialNeverMatches", "", kDeviceType, std::nullopt},
        {"oldVersionSkipped", "SN-5", 0, std::nullopt},
        {"idThatIsNoUuid", "SN-6", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceFile::findDeviceId(c.serial, c.type), c.expected);
    }
}

TEST_F(DeviceFileTest, RemoveDeletesOnlyAFileThatHoldsItsOwnId)
{
    stored(listId(40, 1), "SN-1", kDeviceType);
    // A copy of device 2's record under device 3's name.
    stored(listId(40, 2), "SN-2", kDeviceType);
    // This file's name says (40, 3) while its content holds the id of (40, 2).
    QFile::copy(path(listId(40, 2)), path(listId(40, 3)));
    const QStringList before = files();

    struct Case {
        const char* name;
        std::string id;
        bool removed;
        QStringList remaining;
    };
    // Cases run in order and only the last one removes anything, so every earlier case expects the
    // folder as it was. The ownFile expectation assumes the file of (40, 1) sorts first by name.
    const std::vector<Case> cases{
        {"notAUuid", "../DeviceData/dev_" + listId(40, 1), false, before},
        {"braces", "{" + listId(40, 1) + "}", false, before},
        {"nameAndContentDiffer", listId(40, 3), false, before},
        {"missing", listId(40, 4), false, before},
        {"ownFile", listId(40, 1), true, {before[1], before[2]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceFile::remove(c.id), c.removed);
        EXPECT_EQ(files(), c.remaining);
    }
}

TEST_F(DeviceFileTest, SaveWritesOnlyACanonicalIdAndNeverOverAnotherRecord)
{
    DeviceFile record = HistoryRecords::device();
    // Rejected ids: empty, a path, an id whose last group has 11 digits instead of 12, and a valid
    // id behind a dev_ prefix. None may create a file.
    for (const std::string& id : std::vector<std::string>{"", "../dev_x", "5A0C3F3E-9B1D-4C7A-8E2F-6D4B1A9C0E1",
                                                          "dev_" + std::string(kDeviceId)}) {
        SCOPED_TRACE(id);
        record.setId(id);
        EXPECT_FALSE(record.save());
        EXPECT_TRUE(files().isEmpty());
    }

    // dev_<A>.json holding the record of B is not A's to replace.
    const DeviceFile other = stored(listId(50, 2), "SN-2", kDeviceType);
    // The file named for (50, 1) now holds the record of (50, 2). Saving as (50, 1) must fail and
    // leave its bytes as they were.
    QFile::copy(path(listId(50, 2)), path(listId(50, 1)));
    const QByteArray foreign = read(path(listId(50, 1)));
    record.setId(listId(50, 1));
    EXPECT_FALSE(record.save());
    EXPECT_EQ(read(path(listId(50, 1))), foreign);

    // Its own file is replaced.
    record.setId(listId(50, 2));
    ASSERT_TRUE(record.save());
    DeviceFile loaded;
    ASSERT_TRUE(loaded.load(listId(50, 2)));
    EXPECT_EQ(HistoryRecords::dump(loaded), HistoryRecords::dump(record));
}

TEST_F(DeviceFileTest, AFailedWriteKeepsThePreviousFile)
{
    DeviceFile record = HistoryRecords::device();
    ASSERT_TRUE(record.save());
    const QByteArray before = read(path(kDeviceId));

    // This change must not reach disk while writes fail, and must be stored by the next save.
    record.addRecording(listId(1, 3));
    {
        // While this object lives, history writes to files whose names contain dev_ fail.
        const ScopedHistoryWriteFailure diskFull([](const QString& file) { return file.contains("dev_"); });
        LogCapture log;
        EXPECT_FALSE(record.save());
        EXPECT_TRUE(log.contains("DeviceFile::save(): Could not write to " + path(kDeviceId))) << log.text().toStdString();
    }
    // The old file is intact, so a failing save may not truncate it before the new content is
    // complete.
    EXPECT_EQ(read(path(kDeviceId)), before);
    EXPECT_EQ(files(), QStringList{QStringLiteral("dev_%1.json").arg(kDeviceId)}) << "no temporary file stays behind";

    ASSERT_TRUE(record.save());
    DeviceFile loaded;
    ASSERT_TRUE(loaded.load(kDeviceId));
    // Two recordings from HistoryRecords::device() plus the one added above.
    EXPECT_EQ(loaded.recordings.size(), 3u);
}

TEST_F(DeviceFileTest, SetDeviceTypeNamesTheModelOnlyWithoutAName)
{
    DeviceFile record;
    // An empty name takes the model name for the code; a given name is kept as it is.
    record.setDeviceType(kDeviceType, "");
    EXPECT_EQ(record.deviceTypeNumber, kDeviceType);
    EXPECT_EQ(record.deviceType, FlameMonitor::DeviceType(kDeviceType).deviceName());
    EXPECT_FALSE(record.deviceType.empty());
    record.setDeviceType(kDeviceType, "Sonderbau 7");
    EXPECT_EQ(record.deviceType, "Sonderbau 7");
}

TEST_F(DeviceFileTest, ListEntriesPastTheEndAreEmpty)
{
    const DeviceFile record = HistoryRecords::device();
    // Indices past each list's end return an empty string rather than failing.
    EXPECT_EQ(record.recording(1), listId(1, 2));
    EXPECT_TRUE(record.recording(2).empty());
    EXPECT_TRUE(record.recording(5).empty());
    EXPECT_EQ(record.parameterSet(0), HistoryRecords::kParameterId);
    EXPECT_TRUE(record.parameterSet(1).empty());
    EXPECT_EQ(record.autoLearnDataSet(0), listId(3, 1));
    EXPECT_TRUE(record.autoLearnDataSet(1).empty());
}

TEST_F(DeviceFileTest, SelectedGroupsTakeTheKeysThatAreTrue)
{
    struct Case {
        const char* name;
        QVariantMap selection;
        uint32_t groups;
    };
    // Keys map to bits in the order listed under all: safetyCommon is bit 0 and safetyRangeB is
    // bit 3, so convertedValues gives 1 | 8. Values count after conversion to bool, so "true" and
    // 1 set a bit while "false" and 0 do not, and unknown keys are ignored. Eleven keys give 2047,
    // bits 0 to 10.
    const std::vector<Case> cases{
        {"none", {}, 0},
        {"all",
         {{"safetyCommon", true}, {"safetyRangeIndependent", true}, {"safetyRangeA", true}, {"safetyRangeB", true},
          {"safetyRangeC", true}, {"safetyRangeD", true}, {"safetyFilter", true}, {"safetyGainControl", true},
          {"busSettings", true}, {"currentOutputSettings", true}, {"measurements", true}},
         2047},
        {"convertedValues",
         {{"safetyCommon", "true"}, {"safetyRangeB", 1}, {"safetyRangeC", false}, {"busSettings", "false"},
          {"measurements", 0}, {"unknownKey", true}},
         1 | 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFile record;
        record.setSelectedGroups(c.selection);
        EXPECT_EQ(record.selectedGroups, c.groups);
    }
}

} // namespace

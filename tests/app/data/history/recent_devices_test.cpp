// The device-history handler on a fixture folder of history files: the device list and its
// folder watch, one device's history, a recording loaded in the worker thread and played back,
// the two exports read back by sha256sum and pdftotext, and the deletes.

#include "data/autolearn_file.h"
#include "data/device_file.h"
#include "data/export_utils.h"
#include "data/history/recent_devices_handler.h"
#include "data/history/recent_devices_task.h"
#include "data/history_file_writer.h"
#include "data/parameter_file.h"
#include "data/recording_file.h"
#include "data/recording_task.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include "app/data/history_folders.h"
#include "app/setup/autolearn_cases.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RecentDevicesTestFiles {

constexpr const char* kDevice = "1a2b3c4d-0000-4000-8000-00000000000a";
constexpr const char* kOtherDevice = "1a2b3c4d-0000-4000-8000-00000000000b";
constexpr const char* kRecording = "2a2b3c4d-0000-4000-8000-000000000001";
constexpr const char* kMissingRecording = "2a2b3c4d-0000-4000-8000-000000000002";
constexpr const char* kForeignRecording = "2a2b3c4d-0000-4000-8000-000000000003";
constexpr const char* kParameters = "3a2b3c4d-0000-4000-8000-000000000001";
constexpr const char* kAutoLearn = "4a2b3c4d-0000-4000-8000-000000000001";
constexpr uint64_t kDeviceType = 0x0011723061116000ull;
constexpr int64_t kStart = 1'709'279'999'000;

QString folderOf(std::string_view (*path)())
{
    return QString::fromStdString(std::string(path()));
}

// Builds an unsaved device file with the shared type and date. Its serial is "SN-" plus the name,
// which the parameter report test looks for in the PDF text.
DeviceFile device(const char* id, const char* name)
{
    DeviceFile record;
    record.setId(id);
    record.setDeviceName(name);
    record.setDeviceType(kDeviceType, "");
    record.setSerialNumber(std::string("SN-") + name);
    record.setDateOfUsage(Time::fromMSecsSinceEpoch(kStart));
    return record;
}

// A recording of three samples (intensity, block intensity) of `deviceId`.
void saveRecording(const char* id, const char* deviceId, const char* comment)
{
    {
        // The block around the stream ends it before the recording is saved, so the part file is
        // complete on disk first. It holds three rows at kStart, kStart + 100 and kStart + 200 ms,
        // with intensity 0, 10 and 20 and block intensity 7. The path is built by appending a file
        // name straight to the folder text, and later tests build paths to the same folder the
        // same way.
        std::ofstream out((folderOf(&StandardPath::recordingDataPath) + "temp_part0001.csv").toStdString(), std::ios::binary);
        ExportUtils::writeCsvLine(out, {"Time", "Intensity", "BlockIntensity"});
        for (int i = 0; i < 3; ++i)
            ExportUtils::appendCsvRow(out, Time::fromMSecsSinceEpoch(kStart + 100 * i), {std::to_string(10 * i), "7"});
    }
    RecordingFile recording;
    recording.setId(id);
    recording.setDeviceId(deviceId);
    recording.setUserComment(comment);
    recording.setDeviceType(kDeviceType);
    recording.setDate(Time::fromMSecsSinceEpoch(kStart));
    // In this void helper, ASSERT_TRUE returns only from the helper; the calling test keeps
    // running.
    ASSERT_TRUE(recording.save());
    // The temporary part is removed once the recording is saved, so the recording folder holds
    // only the files that save() produced. The export test hashes one of these, rec_<id>.csv.
    QFile::remove(folderOf(&StandardPath::recordingDataPath) + "temp_part0001.csv");
}

void saveParameters(const char* id, const char* deviceId)
{
    ParameterFile set;
    set.setId(id);
    set.setDeviceId(deviceId);
    set.setDisplayName("Werkseinstellung Kessel");
    set.setDate(Time::fromMSecsSinceEpoch(kStart));
    set.addEntry(uint16_t{0x1209}, "42");
    ASSERT_TRUE(set.save());
}

void saveAutoLearn(const char* id, const char* deviceId)
{
    AutoLearn::File file;
    file.setId(id);
    file.setDeviceId(deviceId);
    file.setDisplayName("Lernlauf 1");
    file.setDate(Time::fromMSecsSinceEpoch(kStart));
    // Holds exactly one auto-learn set. The auto-learn test expects one row, with both flame and
    // backlight data after selecting it.
    file.autoLearn.push_back(std::make_shared<AutoLearn::Data>(AutoLearnCases::example()));
    ASSERT_TRUE(file.save());
}

// Starts the program and waits up to 20 s. It expects exit code 0, with stderr in the failure
// text. Failures are EXPECTs, so whatever stdout was read is still returned.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QByteArray sha256Of(const QString& path)
{
    // sha256sum prints the 64-character hex digest followed by the file name. Keeping only the
    // digest lets two files at different paths compare equal.
    return run(QStringLiteral("sha256sum"), {path}).left(64);
}

class RecentDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The worker thread must exist before any handler loads a recording in it. Each test
        // starts with emptied device, recording, parameter and auto-learn folders.
        WorkerThread::create();
        devices = TestFolders::freshFolder(&StandardPath::deviceDataPath);
        TestFolders::freshRecordingFolder();
        TestFolders::freshFolder(&StandardPath::parameterDataPath);
        TestFolders::freshFolder(&StandardPath::autoLearnDataPath);
    }

    // The device with a recording, a recording without files, an auto-learn file and a
    // parameter set.
    void fillHistory()
    {
        // The device is saved first and lists kMissingRecording, which never gets files. The
        // history tests expect that entry to be skipped.
        DeviceFile record = device(kDevice, "Kessel Süd");
        record.addRecording(kRecording);
        record.addRecording(kMissingRecording);
        record.addAutoLearnDataSet(kAutoLearn);
        record.addParameterSet(kParameters);
        ASSERT_TRUE(record.save());
        saveRecording(kRecording, kDevice, "Zündung");
        saveAutoLearn(kAutoLearn, kDevice);
        saveParameters(kParameters, kDevice);
    }

    std::unique_ptr<RecentDevicesHandler> newHandler()
    {
        auto created = std::make_unique<RecentDevicesHandler>();
        // A new spy comes with each handler, so it counts only that handler's nextTask signals.
        // The failed-export loop relies on this, as it makes a fresh handler per case.
        spy = std::make_unique<QSignalSpy>(created.get(), &BaseHandler::nextTask);
        return created;
    }

    // The tasks emitted so far, each as its type.
    std::vector<TaskEnum::Task> taskTypes() const
    {
        std::vector<TaskEnum::Task> types;
        // Each emitted task is read back under its concrete type. Anything that is neither a
        // RecordingTask nor a RecentDevicesTask is read as a BaseTask.
        for (const auto& arguments : *spy) {
            const QVariant task = arguments.at(0);
            if (task.metaType() == QMetaType::fromType<RecordingTask>())
                types.push_back(task.value<RecordingTask>().type());
            else if (task.metaType() == QMetaType::fromType<RecentDevicesTask>())
                types.push_back(task.value<RecentDevicesTask>().type());
            else
                types.push_back(task.value<BaseTask>().type());
        }
        return types;
    }

    // Waits until the export reported its outcome: the worker ends the task after it.
    static void waitForOutcome(RecentDevicesHandler& handler)
    {
        // The spy exists only from this call on. The export must still be running when
        // exportRecording returns, so both changes (in progress, then done) are counted. A
        // synchronous finish would leave the count at 0 and fail after 10 s.
        QSignalSpy progress(&handler, &BaseHandler::taskInProgressChanged);
        ASSERT_TRUE(QTest::qWaitFor([&] { return progress.size() == 2; }, 10000));
        EXPECT_FALSE(handler.taskInProgress());
    }

    QString devices;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace RecentDevicesTestFiles

namespace RecentDevicesTestCases {
using namespace RecentDevicesTestFiles;

TEST_F(RecentDevicesTest, ListsEveryReadableDeviceFileUnderAnyNameAndFollowsTheFolder)
{
    ASSERT_TRUE(device(kDevice, "Kessel Süd").save());
    // A device file under another name counts; other files and a subfolder do not.
    ASSERT_TRUE(QFile::copy(devices + "dev_" + kDevice + ".json", devices + "copy.txt"));
    // copy.txt and kessel.json now hold the same device, so the list must merge them into one row.
    ASSERT_TRUE(QFile::rename(devices + "dev_" + kDevice + ".json", devices + "kessel.json"));
    // This is truncated JSON under a non-device name, and the next file is not JSON at all;
    // neither may add a row.
    ASSERT_TRUE(HistoryFileWriter::writeFile(devices + "notes.json", "{\"ID\": 1"));
    ASSERT_TRUE(HistoryFileWriter::writeFile(devices + "dev_broken.json", "not json"));
    ASSERT_TRUE(QDir(devices).mkdir("sub"));
    {
        DeviceFile inSub = device(kOtherDevice, "Unterordner");
        ASSERT_TRUE(inSub.save());
        // The other device's file is moved into the subfolder. kOtherDevice is therefore absent
        // from the top folder until it is saved again below.
        ASSERT_TRUE(QFile::rename(devices + "dev_" + kOtherDevice + ".json", devices + "sub/dev.json"));
    }

    auto handler = newHandler();
    auto* rows = handler->deviceListModel();
    // Both readable files hold the same device: one row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() == 1; }, 10000));

    // A device file written while the handler exists appears through the folder watch.
    ASSERT_TRUE(device(kOtherDevice, "Kessel Nord").save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() == 2; }, 10000));
    // The new device is appended after the existing row, so it sits at row 1.
    EXPECT_EQ(rows->data(rows->index(1), DeviceHistoryListModel::DeviceName).toString(), "Kessel Nord");

    // A vanished file keeps its row.
    ASSERT_TRUE(QFile::remove(devices + "dev_" + kOtherDevice + ".json"));
    // Real time is given for the folder watch to react to the removal. Listing devices must not
    // emit any task.
    QTest::qWait(300);
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_TRUE(spy->isEmpty());
}

TEST_F(RecentDevicesTest, ListsOneDevicesHistoryAndSkipsEntriesWithoutFiles)
{
    fillHistory();
    auto handler = newHandler();
    auto* history = handler->deviceHistoryListModel();
    // The history is filled synchronously, with no wait. Rows come as recording, auto-learn,
    // parameter set, and the listed recording without files is dropped (3 rows, not 4).
    handler->listHistoryOfDevice(kDevice);
    ASSERT_EQ(history->rowCount(), 3);
    const std::vector<QString> expected{kRecording, kAutoLearn, kParameters};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(history->data(history->index(row), DeviceHistoryListModel::UUID).toString(), expected[size_t(row)]);
    EXPECT_TRUE(history->data(history->index(0), DeviceHistoryListModel::HasRecording).toBool());
    // A recording's display name is its user comment.
    EXPECT_EQ(history->data(history->index(0), DeviceHistoryListModel::DisplayName).toString(), "Zündung");
    ASSERT_EQ(spy->size(), 1);
    const auto task = spy->at(0).at(0).value<RecentDevicesTask>();
    EXPECT_EQ(task.type(), TaskEnum::HISTORY_LIST_DEVICE_DATA);
    EXPECT_EQ(task.subtitle(), "Kessel Süd");

    // An id without device file, or not an id at all: the list is emptied, no screen opens.
    for (const QString& id : {QString(kOtherDevice), QStringLiteral("../DeviceData/x"), QString()}) {
        handler->listHistoryOfDevice(kDevice);
        handler->listHistoryOfDevice(id);
        EXPECT_EQ(history->rowCount(), 0) << id.toStdString();
    }
    // This is 1 task from above plus 3 from the loop's valid calls. The unknown, path-like and
    // empty ids emitted nothing.
    EXPECT_EQ(spy->size(), 4);
}

TEST_F(RecentDevicesTest, ShowsARecordingLoadedInTheWorker)
{
    fillHistory();
    auto handler = newHandler();
    // Loading is asynchronous, so currentRecording stays empty until the worker's nextTask
    // arrives.
    handler->showRecording(kRecording);
    EXPECT_FALSE(handler->currentRecording()) << "the recording is read in the worker thread";
    ASSERT_TRUE(spy->wait(10000));
    ASSERT_EQ(taskTypes(), std::vector{TaskEnum::HISTORY_VIEW_PLOT});
    auto task = spy->at(0).at(0).value<RecordingTask>();
    EXPECT_EQ(task.recordingId(), kRecording);
    EXPECT_TRUE(task.selectAll(100.0f));
    ASSERT_TRUE(handler->currentRecording());
    // These are the three rows written by saveRecording.
    EXPECT_EQ(handler->currentRecording()->data.sampleCount(), 3u);

    // Intensity and block intensity are selected, in the fixed order of the list.
    auto* variables = handler->plotVariableListModel();
    // Roles are looked up by their names through roleNames(), not by enum values.
    std::vector<std::pair<int, bool>> rows;
    for (int row = 0; row < variables->rowCount(); ++row) {
        const QModelIndex index = variables->index(row);
        const auto roles = variables->roleNames();
        rows.emplace_back(variables->data(index, roles.key("internalId")).toInt(),
                          variables->data(index, roles.key("isSelected")).toBool());
    }
    ASSERT_GE(rows.size(), 6u);
    // The first two rows, internal ids 1 and 2, are selected. Every later row must be unselected.
    EXPECT_EQ(rows[0], std::make_pair(1, true));
    EXPECT_EQ(rows[1], std::make_pair(2, true));
    for (size_t i = 2; i < rows.size(); ++i)
        EXPECT_FALSE(rows[i].second) << rows[i].first;

    // The view's next step plays the same recording back.
    handler->selectRecordedVariables();
    ASSERT_EQ(spy->size(), 2);
    EXPECT_EQ(spy->at(1).at(0).value<RecordingTask>().type(), TaskEnum::PLOT_DATA);
    EXPECT_EQ(spy->at(1).at(0).value<RecordingTask>().recordingId(), kRecording);
}

TEST_F(RecentDevicesTest, AMissingRecordingStillOpensAnEmptyPlot)
{
    fillHistory();
    auto handler = newHandler();
    // Both a listed recording without files and a path-like id must still yield one view task.
    for (const QString& id : {QString(kMissingRecording), QStringLiteral("../RecordingData/rec_x")}) {
        spy->clear();
        handler->showRecording(kRecording);
        handler->showRecording(id); // only the last request counts
        ASSERT_TRUE(spy->wait(10000)) << id.toStdString();
        // The short extra wait lets a late task from the first request show up. Exactly one task
        // must remain.
        QTest::qWait(50);
        ASSERT_EQ(taskTypes(), std::vector{TaskEnum::HISTORY_VIEW_PLOT}) << id.toStdString();
        auto task = spy->at(0).at(0).value<RecordingTask>();
        // An unloadable recording gives an empty variable list, and selectAll returns false.
        EXPECT_FALSE(task.selectAll(100.0f));
        EXPECT_EQ(handler->plotVariableListModel()->rowCount(), 0);
    }
}

TEST_F(RecentDevicesTest, ExportsTheStoredSamplesByteForByte)
{
    fillHistory();
    auto handler = newHandler();
    handler->showRecording(kRecording);
    ASSERT_TRUE(spy->wait(10000));
    QTemporaryDir target;
    // The name has no extension. The hash check at the same path shows it is written as given,
    // byte for byte.
    const QString file = target.filePath("export without extension");
    handler->exportRecording(QUrl::fromLocalFile(file));
    waitForOutcome(*handler);
    EXPECT_TRUE(handler->taskSucceeded());
    EXPECT_EQ(handler->taskMessage(), "");
    const QString stored = folderOf(&StandardPath::recordingDataPath) + "rec_" + kRecording + ".csv";
    EXPECT_EQ(sha256Of(file), sha256Of(stored));
}

// Every failed export reports the same message and leaves an existing target as it was.
TEST_F(RecentDevicesTest, AFailedExportReportsAndKeepsTheTarget)
{
    fillHistory();
    QTemporaryDir target;
    const QString existing = target.filePath("existing.csv");
    ASSERT_TRUE(HistoryFileWriter::writeFile(existing, "keep me\n"));
    ASSERT_TRUE(QDir(target.path()).mkdir("readonly"));
    // The owner gets read and execute but no write on this folder, so creating x.csv inside it
    // fails for everyone except root.
    QFile::setPermissions(target.filePath("readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool root = ::geteuid() == 0;

    struct Case {
        const char* name;
        const char* recording;
        QUrl url;
        // Only the disk-full case sets this. Its ScopedHistoryWriteFailure makes every history
        // write fail until the optional is destroyed at the end of the loop body.
        bool diskFull = false;
    };
    const Case cases[] = {
        {"source missing", kMissingRecording, QUrl::fromLocalFile(existing)},
        {"not a local file", kRecording, QUrl(QStringLiteral("http://example.org/existing.csv"))},
        {"relative url", kRecording, QUrl(QStringLiteral("existing.csv"))},
        {"folder missing", kRecording, QUrl::fromLocalFile(target.filePath("no/such/folder.csv"))},
        {"target is a folder", kRecording, QUrl::fromLocalFile(target.path())},
        {"read-only folder", kRecording, QUrl::fromLocalFile(target.filePath("readonly/x.csv"))},
        {"disk full", kRecording, QUrl::fromLocalFile(existing), true},
    };
    for (const auto& c : cases) {
        if (root && std::string(c.name) == "read-only folder")
            continue; // permissions do not stop root
        auto handler = newHandler();
        // Each case first loads its recording. The source-missing case loads kMissingRecording,
        // which still emits a view task, as the empty-plot test shows.
        handler->showRecording(c.recording);
        ASSERT_TRUE(spy->wait(10000)) << c.name;
        std::optional<ScopedHistoryWriteFailure> failure;
        if (c.diskFull)
            failure.emplace([](const QString&) { return true; });
        handler->exportRecording(c.url);
        waitForOutcome(*handler);
        EXPECT_FALSE(handler->taskSucceeded()) << c.name;
        EXPECT_EQ(handler->taskMessage(), "File could not be written.") << c.name;
        // existing.csv is checked after every case, including the two cases that export onto it.
        QFile kept(existing);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "keep me\n") << c.name;
    }
    EXPECT_FALSE(QFile::exists(target.filePath("readonly/x.csv")));
    // Only top-level files are listed, so the readonly folder does not count. No case may leave a
    // new file next to existing.csv.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"existing.csv"});
}

TEST_F(RecentDevicesTest, ExportBeforeAnyRecordingReportsFailure)
{
    // No recording was shown, so the export fails at once. Its outcome is checked without
    // waitForOutcome.
    auto handler = newHandler();
    QTemporaryDir target;
    handler->exportRecording(QUrl::fromLocalFile(target.filePath("x.csv")));
    EXPECT_FALSE(handler->taskSucceeded());
    EXPECT_EQ(handler->taskMessage(), "File could not be written.");
    EXPECT_FALSE(QFile::exists(target.filePath("x.csv")));
}

TEST_F(RecentDevicesTest, ShowsAParameterSetAndPrintsItsReport)
{
    fillHistory();
    auto handler = newHandler();
    // The parameter view is opened synchronously. The task's subtitle is the set's display name.
    handler->showParameter(kParameters);
    ASSERT_EQ(spy->size(), 1);
    const auto task = spy->at(0).at(0).value<RecentDevicesTask>();
    EXPECT_EQ(task.type(), TaskEnum::HISTORY_VIEW_PARAMETERS);
    EXPECT_EQ(task.subtitle(), "Werkseinstellung Kessel");
    EXPECT_EQ(handler->parameterListModel()->sourceUUID(), kParameters);

    QTemporaryDir target;
    const QString report = target.filePath("report.pdf");
    handler->exportParameter(QUrl::fromLocalFile(report));
    EXPECT_TRUE(handler->taskSucceeded());
    // pdftotext writes the text to stdout when given "-". The report carries the owning device's
    // name and serial, which are taken from the device file, not from the parameter set.
    const QString text = QString::fromUtf8(run(QStringLiteral(KIVO_PDFTOTEXT), {report, QStringLiteral("-")}));
    EXPECT_TRUE(text.contains("Kessel Süd")) << text.toStdString();
    EXPECT_TRUE(text.contains("SN-Kessel Süd")) << text.toStdString();

    // A target that is no local file is refused and reported.
    handler->exportParameter(QUrl(QStringLiteral("http://example.org/report.pdf")));
    EXPECT_FALSE(handler->taskSucceeded());
    EXPECT_EQ(handler->taskMessage(), "File could not be written.");

    // Unknown or malformed ids open nothing.
    handler->showParameter(kOtherDevice);
    handler->showParameter(QStringLiteral("../ParameterData/par_x"));
    EXPECT_EQ(spy->size(), 1);
}

TEST_F(RecentDevicesTest, ShowsAutoLearnDataAndSelectsOneSet)
{
    fillHistory();
    auto handler = newHandler();
    handler->showAutoLearnDataList(kAutoLearn);
    ASSERT_EQ(spy->size(), 1);
    EXPECT_EQ(spy->at(0).at(0).value<RecentDevicesTask>().type(), TaskEnum::HISTORY_VIEW_AUTOLEARN_DATA);
    EXPECT_EQ(spy->at(0).at(0).value<RecentDevicesTask>().subtitle(), "Lernlauf 1");
    EXPECT_EQ(handler->autoLearnDeviceType(), kDeviceType);
    auto* sets = handler->autoLearnListModel();
    ASSERT_EQ(sets->rowCount(), 1);

    auto* filters = handler->filterListModel();
    // An id that no set carries selects nothing, so the filter list has no flame data.
    handler->selectAutoLearnData(QStringLiteral("{00000000-0000-4000-8000-000000000000}"));
    EXPECT_FALSE(filters->hasFlameData());
    handler->selectAutoLearnData(sets->entries().front().uuid);
    EXPECT_TRUE(filters->hasFlameData());
    EXPECT_TRUE(filters->hasBacklightData());
}

TEST_F(RecentDevicesTest, DeletingARecordingRemovesItFromItsDevice)
{
    fillHistory();
    auto handler = newHandler();
    // Both the .json and the .csv of the recording go away. The id also leaves the device's
    // recording list, while its parameter list is unchanged.
    handler->deleteRecordingEntry(kRecording);
    const QString recordings = folderOf(&StandardPath::recordingDataPath);
    EXPECT_FALSE(QFile::exists(recordings + "rec_" + kRecording + ".json"));
    EXPECT_FALSE(QFile::exists(recordings + "rec_" + kRecording + ".csv"));
    DeviceFile reloaded;
    ASSERT_TRUE(reloaded.load(kDevice));
    EXPECT_EQ(reloaded.recordings, std::vector<std::string>{kMissingRecording});
    EXPECT_EQ(reloaded.parameters, std::vector<std::string>{kParameters});
}

TEST_F(RecentDevicesTest, DeletingADeviceTakesItsOwnFilesAlong)
{
    fillHistory();
    // A recording the device lists but another device owns stays.
    saveRecording(kForeignRecording, kOtherDevice, "fremd");
    DeviceFile record;
    ASSERT_TRUE(record.load(kDevice));
    record.addRecording(kForeignRecording);
    ASSERT_TRUE(record.save());

    auto handler = newHandler();
    // A path-like id is refused, and the device file stays.
    handler->deleteDeviceEntry(QStringLiteral("../DeviceData/dev_") + kDevice); // refused
    EXPECT_TRUE(QFile::exists(devices + "dev_" + kDevice + ".json"));

    handler->deleteDeviceEntry(kDevice);
    EXPECT_FALSE(QFile::exists(devices + "dev_" + kDevice + ".json"));
    const QString recordings = folderOf(&StandardPath::recordingDataPath);
    EXPECT_FALSE(QFile::exists(recordings + "rec_" + kRecording + ".json"));
    EXPECT_FALSE(QFile::exists(recordings + "rec_" + kRecording + ".csv"));
    // The foreign recording survives because its own device id is not the deleted device.
    EXPECT_TRUE(QFile::exists(recordings + "rec_" + kForeignRecording + ".json"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(*ParameterFile::fileName(kParameters))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(*AutoLearn::File::fileName(kAutoLearn))));
}

TEST_F(RecentDevicesTest, RecordingManagerAndTransferAlwaysOpenTheirScreen)
{
    fillHistory();
    auto handler = newHandler();
    // kDevice yields one row. A second call with kOtherDevice leaves one row too, and both calls
    // still open the manager screen.
    handler->showRecordings(kDevice);
    EXPECT_EQ(handler->recordingListModel()->rowCount(), 1);
    handler->showRecordings(kOtherDevice);
    EXPECT_EQ(handler->recordingListModel()->rowCount(), 1);
    handler->transferParameters(kParameters);
    EXPECT_EQ(handler->parameterListModel()->sourceUUID(), kParameters);
    // Even an id that matches no set opens the transmission screen.
    handler->transferParameters(QStringLiteral("x"));
    const std::vector<TaskEnum::Task> expected{TaskEnum::RECORDED_MEASUREMENT_DATA_MANAGER, TaskEnum::RECORDED_MEASUREMENT_DATA_MANAGER,
                                               TaskEnum::SAVED_DATA_TRANSMISSION, TaskEnum::SAVED_DATA_TRANSMISSION};
    // The four tasks are expected in call order: two manager screens, then two transmission
    // screens.
    EXPECT_EQ(taskTypes(), expected);
}

} // namespace RecentDevicesTestCases

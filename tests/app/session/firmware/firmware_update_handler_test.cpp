// The firmware-update stage's handler: its step values fed by the worker's reports, the
// upload progress and version texts, the order of the two update screens and the finish, and
// the session carried by the task to the stage's init.

#include "firmware_rig.h"

#include "session/firmware/firmware_update_handler.h"
#include "shell/framework/worker_thread.h"

#include "app/shell/queued_wait.h"
#include "link/version.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace FirmwareHandlerTest {

constexpr uint32_t kNewDS = 0x0201;

QList<FirmwareUpdate::BootloaderPort> dsPort()
{
    return {{QStringLiteral("/dev/bootloader_DS"), QStringLiteral("DS")}};
}

// update, success and active step of one update.
struct Steps {
    int update;
    int success;
    int active;
    bool operator==(const Steps&) const = default;
};

class FirmwareHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        handler = std::make_unique<FirmwareUpdateHandler>();
        handler->setWorkerEnvironment(outside.environment());
        QObject::connect(handler.get(), &BaseHandler::nextTask, handler.get(),
                         [this](const QVariant& task) { tasks.push_back(task.value<BaseTask>().type()); });
    }

    void TearDown() override
    {
        handler.reset();
        WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    }

    static void settle()
    {
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(WorkerThread::finishPostedWork(QueuedWait::kWaitMs));
            QCoreApplication::processEvents();
        }
    }

    void init(const QString& ds, const QString& fm, std::shared_ptr<SafetyMaster> master = nullptr)
    {
        FirmwareUpdateTask task(master);
        task.fileDS = ds;
        task.fileFM = fm;
        task.setDeviceInfo("Burner 1", "SN42", false);
        handler->init(task);
        ASSERT_TRUE(handler->isInitialized());
    }

    Steps stepsDS() const { return {handler->updateStepDS(), handler->successStepDS(), handler->activeStepDS()}; }
    Steps stepsFM() const { return {handler->updateStepFM(), handler->successStepFM(), handler->activeStepFM()}; }

    QTemporaryDir folder;
    FirmwareRig::Outside outside;
    std::unique_ptr<FirmwareUpdateHandler> handler;
    std::vector<TaskEnum::Task> tasks;
};

TEST_F(FirmwareHandlerTest, StepValuesFollowTheReports)
{
    init("ds.zip", "fm.zip");
    EXPECT_TRUE((stepsDS() == Steps{-1, -1, -1}));
    EXPECT_TRUE((stepsFM() == Steps{-1, -1, -1}));
    EXPECT_EQ(handler->deviceName(), "Burner 1");
    EXPECT_EQ(handler->serialNumber(), "SN42");

    struct Row {
        int step;
        bool ok;
        Steps after;
    };
    const std::vector<Row> rows = {
        {0, true, {0, -1, 0}},
        {1, true, {1, 0, 1}},
        {1, false, {1, 0, -1}},
    };
    for (const bool fm : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << (fm ? "FM " : "DS ") << row.step << " " << row.ok);
            QSignalSpy changed(handler.get(), &FirmwareUpdateHandler::updateStepChanged);
            if (fm)
                emit handler->worker()->updateStepFMChanged(row.step, row.ok);
            else
                emit handler->worker()->updateStepDSChanged(row.step, row.ok);
            settle();
            EXPECT_TRUE(((fm ? stepsFM() : stepsDS()) == row.after));
            EXPECT_EQ(changed.count(), 1);
        }
    }

    emit handler->worker()->wrongFMConncted(true);
    settle();
    EXPECT_TRUE(handler->wrongFMConnected());
}

TEST_F(FirmwareHandlerTest, ProgressAndVersions)
{
    init("", "fm.zip");
    const std::vector<std::tuple<int, int, float>> progress = {{0, 100, 0.0f}, {512, 512, 50.0f}, {3, 1, 75.0f}};
    for (const auto& [sent, remaining, percent] : progress) {
        emit handler->worker()->uploadProgress(sent, remaining);
        settle();
        EXPECT_FLOAT_EQ(handler->uploadProgress(), percent);
    }

    QSignalSpy versions(handler.get(), &FirmwareUpdateHandler::versionChanged);
    emit handler->worker()->versionFMChanged(0x0103, 0x0102);
    settle();
    EXPECT_EQ(versions.count(), 1);
    EXPECT_EQ(handler->versionFMwanted(), Version::toString(0x0103));
    EXPECT_EQ(handler->versionFMcurrent(), Version::toString(0x0102));
    EXPECT_TRUE(handler->versionDSwanted().isEmpty());
    EXPECT_NE(handler->versionFMwanted(), handler->versionFMcurrent());
}

TEST_F(FirmwareHandlerTest, BothFilesShowTheCommunicationScreenFirstThenTheSafetyScreenThenFinish)
{
    SessionSafetyRig session(FirmwareRig::pki());
    const FirmwareRig::Package ds = FirmwareRig::makePackage(folder, 31, kNewDS, 1500, "ds.zip");
    init(QString::fromStdString(ds.path), "missing-fm.zip", session.master);
    // The communication bootloader appears, the device restarts and reports the new version.
    outside.ports = {dsPort()};
    outside.presence = {false};
    outside.versionDS = kNewDS;

    // The preparation announced the communication update.
    emit handler->worker()->startUpdateDS();
    settle();
    EXPECT_EQ(tasks, std::vector<TaskEnum::Task>{TaskEnum::FIRMWARE_UPDATE_DS});
    EXPECT_TRUE((stepsDS() == Steps{4, 3, 4}));
    EXPECT_EQ(handler->versionDScurrent(), handler->versionDSwanted());
    EXPECT_FALSE(handler->safetyUpdateWithheld());

    handler->nextStep();
    settle();
    EXPECT_EQ(tasks.back(), TaskEnum::FIRMWARE_UPDATE_FM);
    // The safety update ran and failed at its first step: the file is not there.
    EXPECT_TRUE((stepsFM() == Steps{0, -1, -1}));
    EXPECT_FALSE(handler->safetyProcessorsDiffer());

    handler->nextStep();
    settle();
    EXPECT_EQ(tasks, (std::vector<TaskEnum::Task>{TaskEnum::FIRMWARE_UPDATE_DS, TaskEnum::FIRMWARE_UPDATE_FM,
                                                  TaskEnum::FIRMWARE_UPDATE_FINISH}));
    EXPECT_TRUE(handler->worker()->isCancelled());
    handler.reset();
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
}

// A communication update that failed, or whose check read another version, ends the stage at
// the final button: the safety firmware does not go onto the device, and the screen said so.
TEST_F(FirmwareHandlerTest, BothFilesAndAFailedCommunicationUpdateNeverStartTheSafetyUpdate)
{
    struct Row {
        const char* what;
        std::function<void(FirmwareRig::Outside&)> device;
        Steps after;
    };
    const Row rows[] = {
        {"no bootloader port", [](FirmwareRig::Outside&) {}, {1, -1, -1}},
        {"upload refused", [](FirmwareRig::Outside& o) { o.ports = {dsPort()}; o.refuseUploads = true; }, {2, 1, -1}},
        {"version unread", [](FirmwareRig::Outside& o) { o.ports = {dsPort()}; o.presence = {false}; o.versionUnread = true; },
         {4, 2, -1}},
        {"older version read back", [](FirmwareRig::Outside& o) { o.ports = {dsPort()}; o.presence = {false}; o.versionDS = kNewDS - 1; },
         {4, 3, 4}},
    };
    SessionSafetyRig session(FirmwareRig::pki());
    const FirmwareRig::Package ds = FirmwareRig::makePackage(folder, 31, kNewDS, 1500, "ds.zip");
    const FirmwareRig::Package fm = FirmwareRig::makePackage(folder, 227, 0x0300, 1500, "fm.zip");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FirmwareRig::Outside outsideOfRow;
        row.device(outsideOfRow);
        handler = std::make_unique<FirmwareUpdateHandler>();
        handler->setWorkerEnvironment(outsideOfRow.environment());
        tasks.clear();
        QObject::connect(handler.get(), &BaseHandler::nextTask, handler.get(),
                         [this](const QVariant& task) { tasks.push_back(task.value<BaseTask>().type()); });
        init(QString::fromStdString(ds.path), QString::fromStdString(fm.path), session.master);

        emit handler->worker()->startUpdateDS();
        settle();
        EXPECT_TRUE((stepsDS() == row.after));
        EXPECT_TRUE(handler->safetyUpdateWithheld());
        const int searches = outsideOfRow.portSearches;
        const size_t uploads = outsideOfRow.receivers.size();

        handler->nextStep();
        settle();
        EXPECT_EQ(tasks, (std::vector<TaskEnum::Task>{TaskEnum::FIRMWARE_UPDATE_DS, TaskEnum::FIRMWARE_UPDATE_FINISH}));
        EXPECT_TRUE((stepsFM() == Steps{-1, -1, -1}));
        // Nothing of the safety update reached the device: no further port, no further upload.
        EXPECT_EQ(outsideOfRow.portSearches, searches);
        EXPECT_EQ(outsideOfRow.receivers.size(), uploads);
        handler.reset();
        WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    }
}

// While the communication update runs, the final button starts nothing and ends nothing;
// once that update has failed, it ends the stage without the safety update.
TEST_F(FirmwareHandlerTest, NextStepWaitsForARunningCommunicationUpdate)
{
    SessionSafetyRig session(FirmwareRig::pki());
    const FirmwareRig::Package ds = FirmwareRig::makePackage(folder, 31, kNewDS, 1500, "ds.zip");
    // The worker's first look for the bootloader port lasts until the test lets it go on.
    std::atomic<bool> searching{false};
    std::atomic<bool> goOn{false};
    outside.portsAt = [&](int) {
        searching = true;
        while (!goOn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return QList<FirmwareUpdate::BootloaderPort>{};
    };
    init(QString::fromStdString(ds.path), "fm.zip", session.master);
    emit handler->worker()->startUpdateDS();
    QElapsedTimer waited;
    waited.start();
    while (!searching && waited.elapsed() < QueuedWait::kWaitMs) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(searching);
    QCoreApplication::processEvents();

    handler->nextStep();
    QCoreApplication::processEvents();
    EXPECT_EQ(tasks, std::vector<TaskEnum::Task>{TaskEnum::FIRMWARE_UPDATE_DS});
    EXPECT_FALSE(handler->worker()->isCancelled());
    EXPECT_FALSE(handler->safetyUpdateWithheld());

    goOn = true;
    settle();
    EXPECT_TRUE((stepsDS() == Steps{1, -1, -1}));
    EXPECT_TRUE(handler->safetyUpdateWithheld());
    handler->nextStep();
    settle();
    EXPECT_EQ(tasks, (std::vector<TaskEnum::Task>{TaskEnum::FIRMWARE_UPDATE_DS, TaskEnum::FIRMWARE_UPDATE_FINISH}));
    EXPECT_TRUE((stepsFM() == Steps{-1, -1, -1}));
    handler.reset();
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
}

// Where a safety update ends tells whether the two safety processors were left on different
// versions: only between the first processor's upload and the second one's.
TEST_F(FirmwareHandlerTest, SafetyProcessorsDifferOnlyWhenTheUpdateEndsBetweenTheTwoUploads)
{
    struct Row {
        const char* what;
        int lastStep;  // the step reported last, failed unless the update reached its check
        bool differ;
    };
    const Row rows[] = {
        {"no first processor", 1, false},   {"first upload failed", 2, false},
        {"no second processor", 3, true},   {"second upload failed", 4, true},
        {"no mode after the uploads", 5, false}, {"no mode after the last reset", 6, false},
        {"checked", 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        handler = std::make_unique<FirmwareUpdateHandler>();
        handler->setWorkerEnvironment(outside.environment());
        init("", "fm.zip");
        QSignalSpy outcome(handler.get(), &FirmwareUpdateHandler::outcomeChanged);
        for (int step = 0; step <= row.lastStep; ++step)
            emit handler->worker()->updateStepFMChanged(step, true);
        if (row.lastStep < FirmwareUpdateWorker::CheckFM)
            emit handler->worker()->updateStepFMChanged(row.lastStep, false);
        settle();
        EXPECT_EQ(handler->safetyProcessorsDiffer(), row.differ);
        EXPECT_GT(outcome.count(), 0);
        EXPECT_FALSE(handler->safetyUpdateWithheld());
    }
}

TEST_F(FirmwareHandlerTest, NoFileStartsNothingAndNextStepFinishes)
{
    init("", "");
    handler->startUpdate();
    settle();
    EXPECT_TRUE(tasks.empty());
    EXPECT_FALSE(handler->isBusy());

    handler->nextStep();
    settle();
    EXPECT_EQ(tasks, std::vector<TaskEnum::Task>{TaskEnum::FIRMWARE_UPDATE_FINISH});
}

// The hub drops its hold on the session before the stage exists: the task carries it to the
// stage's init, which takes it, and no copy of the task holds it afterwards.
TEST_F(FirmwareHandlerTest, TheTaskKeepsTheSessionUntilInitTakesIt)
{
    SessionSafetyRig session(FirmwareRig::pki());
    const std::weak_ptr<SafetyMaster> master = session.master;
    FirmwareUpdateTask task(session.master);
    const FirmwareUpdateTask copy = task;
    session.master.reset();
    ASSERT_FALSE(master.expired());

    task.fileDS = "ds.zip";
    handler->init(task);
    EXPECT_TRUE(handler->holdsSession());
    EXPECT_EQ(copy.safetyMaster(), nullptr);
    EXPECT_EQ(task.safetyMaster(), nullptr);

    // A second stage with the same task finds the session taken.
    FirmwareUpdateHandler second;
    second.setWorkerEnvironment(outside.environment());
    second.init(copy);
    EXPECT_FALSE(second.holdsSession());
    // The session's handler goes before the session's rig.
    handler.reset();
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
}

TEST_F(FirmwareHandlerTest, ASessionAlreadyTakenFailsThePreparationAndShowsNoUpdateScreen)
{
    SessionSafetyRig session(FirmwareRig::pki());
    FirmwareUpdateTask task(session.master);
    task.fileDS = "ds.zip";
    FirmwareUpdateHandler first;
    first.setWorkerEnvironment(outside.environment());
    first.init(task);
    ASSERT_TRUE(first.holdsSession());

    handler->init(task);
    EXPECT_FALSE(handler->holdsSession());
    handler->startUpdate();
    settle();
    EXPECT_TRUE(tasks.empty());
    EXPECT_FALSE(handler->taskSucceeded());
    EXPECT_FALSE(handler->taskMessage().isEmpty());
    EXPECT_FALSE(handler->isBusy());
    handler.reset();
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
}

} // namespace FirmwareHandlerTest

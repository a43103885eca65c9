// The assisted setup handler as its screens drive it: the step list and its ticks, the run
// through the selected steps with the worker in the shared worker thread against the
// simulated flame monitor, the setters of the proposed record, the switch-on speed, the
// summary of the changes, and the release of running workers.

#include "../auto/auto_setup_rig.h"
#include "../../data/history_folders.h"

#include "data/live/data_poll_worker.h"
#include "data/live/startup_time_estimate.h"
#include "data/parameters/parameter_list_model.h"
#include "data/recording_file.h"
#include "setup/manual/manual_setup_handler.h"
#include "setup/manual/manual_setup_steps.h"
#include "setup/manual/manual_setup_task.h"
#include "setup/setup_utils.h"
#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include "objects/plot_variables.h"
#include "objects/user_roles.h"

#include "sim/live_segments.h"
#include "sim/safety_reply_rules.h"
#include "sim/safety_wire.h"
#include "sim/sim_clock.h"

#include <QPointer>
#include <QProcess>
#include <QUuid>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ManualSetupHandlerTest {

using T = TaskEnum;
using Steps = ManualSetupSteps;
using H = ManualSetupHandler;

// Sensor type TG on a four-range device: IR and UV filters, UI weight, thresholds.
constexpr uint64_t kFullType = 0x0011723061116000ull;
// Sensor type TA on a four-range device: UV only, no filter, no UI weight.
constexpr uint64_t kPlainType = 0x0011723061110000ull;
// Function class 5: two ranges, no filters, no threshold setup.
constexpr uint64_t kTwoRangeType = 0x0011723051116000ull;
constexpr uint32_t kTechnician = static_cast<uint32_t>(UserManagement::Role::Technician);
constexpr uint32_t kSafetyExpert = static_cast<uint32_t>(UserManagement::Role::SafetyExpert);

// --- the step list ---

struct OfferCase {
    const char* name;
    uint32_t roles;
    uint64_t deviceType;
    bool ffdt, filter, weight, thresholds;
};

TEST(ManualSetupSteps, OffersTheStepsTheRoleAndTheDeviceAllow)
{
    const OfferCase cases[] = {
        {"safety expert, full device", kTechnician | kSafetyExpert, kFullType, true, true, true, true},
        {"technician, full device", kTechnician, kFullType, false, true, true, true},
        {"no filters, no weight", kTechnician | kSafetyExpert, kPlainType, true, false, false, true},
        {"no thresholds, no filters", kTechnician, kTwoRangeType, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Steps steps;
        steps.build(c.roles, c.deviceType);
        ASSERT_EQ(steps.size(), Steps::Count);
        const auto offered = [&](int i) { return steps.at(i).state == SubTaskEntry::Offered; };
        EXPECT_TRUE(offered(Steps::ImproveAdjustment));
        EXPECT_EQ(offered(Steps::SetFFDT), c.ffdt);
        EXPECT_TRUE(offered(Steps::FlameBacklightMeasurement));
        EXPECT_EQ(steps.at(Steps::LoadBasisLearnData).state, 0u);
        EXPECT_EQ(offered(Steps::Filter), c.filter);
        EXPECT_EQ(offered(Steps::UIWeight), c.weight);
        EXPECT_EQ(offered(Steps::OffThresholds), c.thresholds);
        EXPECT_EQ(offered(Steps::OnThresholds), c.thresholds);
        EXPECT_TRUE(offered(Steps::Outputs));
        EXPECT_EQ(steps.at(Steps::Finish).state, SubTaskEntry::Selected);
        EXPECT_EQ(steps.at(Steps::Write).state, SubTaskEntry::Selected);
        EXPECT_EQ(steps.at(Steps::Finish).task, T::FINISH_SETUP);
        // Steps that are not offered have no text in the list the screen shows.
        EXPECT_EQ(steps.labels().at(Steps::SetFFDT).isEmpty(), !c.ffdt);
        EXPECT_EQ(steps.labels().at(Steps::LoadBasisLearnData), QString());
    }
}

TEST(ManualSetupSteps, DependentTicksNameOfferedStepsThatHaveToChange)
{
    using Follow = std::vector<std::pair<int, bool>>;
    Steps full;
    full.build(kTechnician, kFullType);
    EXPECT_EQ(full.select(Steps::Filter, true), (Follow{{Steps::UIWeight, true}, {Steps::OffThresholds, true}}));
    full.setSelected(Steps::UIWeight, true);
    full.setSelected(Steps::OffThresholds, true);
    EXPECT_EQ(full.select(Steps::OffThresholds, false), (Follow{{Steps::Filter, false}, {Steps::UIWeight, false}}));
    full.setSelected(Steps::Filter, false);
    EXPECT_EQ(full.select(Steps::UIWeight, false), Follow{});
    EXPECT_EQ(full.select(Steps::UIWeight, true), (Follow{{Steps::OffThresholds, true}}));
    full.setSelected(Steps::OffThresholds, true);
    full.setSelected(Steps::Filter, true);
    EXPECT_EQ(full.select(Steps::UIWeight, false), (Follow{{Steps::OffThresholds, false}, {Steps::Filter, false}}));
    EXPECT_EQ(full.select(Steps::Outputs, true), Follow{});
    // Already ticked steps are not named again.
    EXPECT_EQ(full.select(Steps::Filter, true), (Follow{{Steps::UIWeight, true}}));

    // Without UI weight the filter names only the thresholds.
    Steps plain;
    plain.build(kTechnician, kPlainType);
    EXPECT_EQ(plain.select(Steps::Filter, true), (Follow{{Steps::OffThresholds, true}}));
}

TEST(ManualSetupSteps, LastStepAndReady)
{
    Steps steps;
    steps.build(kTechnician, kFullType);
    EXPECT_FALSE(steps.ready());
    steps.setSelected(Steps::ImproveAdjustment, true);
    EXPECT_TRUE(steps.ready());
    EXPECT_TRUE(steps.isLast(Steps::ImproveAdjustment));
    steps.setSelected(Steps::Outputs, true);
    EXPECT_FALSE(steps.isLast(Steps::ImproveAdjustment));
    EXPECT_TRUE(steps.isLast(Steps::Outputs));
    EXPECT_TRUE(steps.isLast(Steps::Write));
    EXPECT_TRUE(steps.isLast(42));
    // The always-run steps alone make no choice.
    steps.setSelected(Steps::ImproveAdjustment, false);
    steps.setSelected(Steps::Outputs, false);
    EXPECT_FALSE(steps.ready());
}

// --- the handler's setters (no device needed) ---

TEST(ManualSetupHandler, SettersChangeOnlyValidTargets)
{
    H handler;
    handler.setSignalRange(0, 5, 50);
    handler.setOutputVariable(0, 0x1209);
    EXPECT_EQ(handler.proposedSettings().outputVariable[0], 0x1209);
    EXPECT_EQ(handler.proposedSettings().outputRange[0].min, 0.0f);
    EXPECT_EQ(handler.proposedSettings().outputRange[0].max, 100.0f);

    handler.setOutputVariable(1, 0x120C);
    handler.setSignalRange(1, 10, 20);
    EXPECT_EQ(handler.proposedSettings().outputRange[1].min, 10.0f);
    EXPECT_EQ(handler.proposedSettings().outputRange[1].max, 20.0f);

    const SafetyParameters::All before = handler.proposedSettings();
    handler.setSignalRange(4, 0, 10);
    handler.setSignalRange(-1, 0, 10);
    handler.setErrorCurrent(2, 5);
    handler.setErrorCurrentEnabled(2, true);
    handler.setOutputVariable(4, 0x1209);
    handler.setFFDT(4, 50.0f);
    handler.setSwitchOnTime(0, 100);
    handler.setSwitchOnTime(0, 6000);
    handler.setCurrentRange(7);
    EXPECT_TRUE(handler.proposedSettings() == before);

    handler.setFFDT(0, 12.99f);
    EXPECT_EQ(handler.proposedSettings().ranges[0].ffdt, 12);
    handler.setErrorCurrentEnabled(1, true);
    EXPECT_EQ(handler.proposedSettings().failureInfoSetup[1], SafetyParameters::FailureInfoOn);
    handler.setSwitchOnTime(2, 5000);
    EXPECT_EQ(handler.proposedSettings().ranges[2].switchOnTime, 5000);
    handler.confirmErrorDisposal();
    EXPECT_EQ(handler.proposedSettings().errorDisposalConf, 0x33);
}

struct SpeedCase {
    const char* name;
    int index;
    bool distantBlockThreshold; // b 12000 over o 9000, else the defaults (b = o = 9350)
    int switchOnTime;
    int blockHysteresis;
};

TEST(ManualSetupHandler, SwitchOnSpeedSetsTimeAndBlockHysteresis)
{
    const SpeedCase cases[] = {
        {"step 3", 3, true, 600, 0},
        {"step 25", 25, true, 5000, 0},
        {"step 30", 30, true, 5000, 0},
        {"step 1", 1, true, 200, 0},
        {"step 0, b equal o", 0, false, 200, 0},
        {"step 0", 0, true, 200, -9},
        {"step -1", -1, true, 200, -17},
        {"step -1, b equal o", -1, false, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        H handler;
        if (c.distantBlockThreshold) {
            // o = 7500 x 1.2 = 9000, b = 7500 x 1.6 = 12000.
            handler.setIntensityThreshold(1, 7500);
            handler.setIntensityHysteresis(1, 20);
            handler.setBlockIntensityThreshold(1, 160);
        }
        handler.setBlockIntensityHysteresis(1, 5);
        handler.changeStartupTimeIndex(1, c.index);
        const auto& range = handler.proposedSettings().ranges[1];
        EXPECT_EQ(range.switchOnTime, c.switchOnTime);
        EXPECT_EQ(static_cast<int16_t>(range.thresholds.blockHysteresis()), c.blockHysteresis);
        // The same step again gives the same result.
        handler.changeStartupTimeIndex(1, c.index);
        EXPECT_EQ(static_cast<int16_t>(range.thresholds.blockHysteresis()), c.blockHysteresis);
    }
    H handler;
    const SafetyParameters::All before = handler.proposedSettings();
    handler.changeStartupTimeIndex(4, 3);
    EXPECT_TRUE(handler.proposedSettings() == before);
}

// --- the summary of the changes ---

QString summaryText(const ParameterListModel& model, int row, ParameterListModel::DataRoles role)
{
    return model.data(model.index(row, 0), role).toString();
}

TEST(ManualSetupSummary, ListsEveryChangeAboutToBeWritten)
{
    SafetyParameters::All previous;
    SafetyParameters::All updated = previous;
    updated.ranges[1].ffdt = 12;
    updated.ranges[3].thresholds.setBlockHysteresis(-17);
    updated.harmonicTestMode = 3;
    updated.outputVariable[0] = SafetyParameters::ValuedIntensity;
    updated.currentRange = SafetyParameters::Range0to20mA;

    ParameterListModel model;
    model.resetRows(previous, updated, kFullType);
    ASSERT_EQ(model.rowCount(), 5);
    using R = ParameterListModel;
    EXPECT_EQ(summaryText(model, 0, R::OldValue), "100");
    EXPECT_EQ(summaryText(model, 0, R::NewValue), "12");
    EXPECT_EQ(summaryText(model, 1, R::OldValue), "0");
    EXPECT_EQ(summaryText(model, 1, R::NewValue), "-17");
    EXPECT_EQ(summaryText(model, 2, R::NewValue), "3");
    EXPECT_EQ(summaryText(model, 3, R::NewValue), QString::number(SafetyParameters::ValuedIntensity));
    EXPECT_EQ(summaryText(model, 4, R::NewValue), "1");
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_TRUE(model.data(model.index(row, 0), R::HasChange).toBool()) << row;
        EXPECT_FALSE(summaryText(model, row, R::DisplayName).isEmpty()) << row;
        EXPECT_FALSE(summaryText(model, row, R::Category).isEmpty()) << row;
    }
    // The rows keep their values whatever range the list shows.
    model.selectRange(2);
    EXPECT_EQ(summaryText(model, 1, R::NewValue), "-17");

    // A two-range device has no ranges C and D to write.
    model.resetRows(previous, updated, kTwoRangeType);
    EXPECT_EQ(model.rowCount(), 4);
    model.resetRows(previous, previous, kFullType);
    EXPECT_EQ(model.rowCount(), 0);
}

// --- the run against the simulated device ---

// The assisted-setup screen on a simulated four-range device.
class AssistedScreen {
public:
    AssistedScreen()
    {
        // The handler's data-poll worker keeps its part files below the test's own folders.
        TestFolders::applicationData();
        WorkerThread::create();
        handler.setWorkerSleep(waits.sleep());
        QObject::connect(&handler, &BaseHandler::nextTask, &handler, [this](QVariant v) {
            if (v.metaType() == QMetaType::fromType<ManualSetupTask>()) {
                announced.push_back(v.value<ManualSetupTask>().type());
            } else if (v.metaType() == QMetaType::fromType<ManualSetupFinishTask>()) {
                announced.push_back(v.value<ManualSetupFinishTask>().type());
                finishModel = v.value<ManualSetupFinishTask>().parameterListModel();
            } else {
                announced.push_back(v.value<BaseTask>().type());
            }
        });
        QObject::connect(&handler, &H::subTaskSelected, &handler,
                         [this](H::SubTasks entry, bool value) { followed.emplace_back(entry, value); });
    }

    void init() { handler.init(AssistedSetupTask(T::SELECT_MANUAL_SETUP, rig.master(), rig.safetyTag(), kFullType, 0)); }

    bool waitForAnnouncements(size_t count)
    {
        return QTest::qWaitFor([&] { return announced.size() >= count; }, 30000);
    }

    ~AssistedScreen()
    {
        // The workers go in their own thread after their jobs; the device must outlive them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !handler.isBusy(); }, 30000));
    }

    AutoSetupRig rig;
    FakeWaits waits;
    H handler;
    std::vector<TaskEnum::Task> announced;
    std::vector<std::pair<H::SubTasks, bool>> followed;
    ParameterListModel* finishModel = nullptr;
};

TEST(ManualSetupHandler, OnlyTheAlignmentStepRunsThenBasisDataThenFinish)
{
    AssistedScreen screen;
    H& handler = screen.handler;
    // Basis learn data of range A: a flame set stored by a tool.
    Sim::StoredLearnSet basis;
    basis.learningKind = 1;
    basis.duration = 300;
    basis.values[0][0].fill(4000);
    screen.rig.storage->setSet(Sim::AutoLearnStorage::Block::External, 1000, basis);
    screen.init();
    ASSERT_TRUE(handler.isInitialized());
    EXPECT_EQ(handler.subTaskList().size(), Steps::Count);
    // The session's user is no Safety Expert.
    EXPECT_TRUE(handler.subTaskList().at(Steps::SetFFDT).isEmpty());

    handler.start();
    EXPECT_TRUE(screen.announced.empty()) << "nothing selected, nothing runs";

    QSignalSpy readyChanged(&handler, &H::readyChanged);
    handler.selectSubTask(H::ImproveAdjustment, true);
    EXPECT_TRUE(handler.ready());
    EXPECT_EQ(readyChanged.size(), 1);
    handler.start();
    ASSERT_TRUE(screen.waitForAnnouncements(1));
    EXPECT_EQ(screen.announced.back(), T::IMPROVE_ADJUSTMENT);
    EXPECT_EQ(handler.currentTask(), Steps::ImproveAdjustment);
    EXPECT_TRUE(handler.isLastTask());
    EXPECT_TRUE(QTest::qWaitFor([&] { return handler.worker()->liveIntensityRunning(); }, 10000));

    handler.nextSubTask(Steps::ImproveAdjustment);
    ASSERT_TRUE(screen.waitForAnnouncements(2));
    EXPECT_EQ(screen.announced.back(), T::SELECT_BASIS_LEARN_DATA);
    EXPECT_EQ(handler.currentTask(), Steps::LoadBasisLearnData);
    EXPECT_FALSE(handler.worker()->liveIntensityRunning());

    // The basis learn data just read are one row, however often the screens ask.
    ASSERT_TRUE(handler.hasAutoLearnData());
    EXPECT_EQ(handler.autoLearnListModel()->rowCount(), 1);
    EXPECT_EQ(handler.autoLearnListModel()->rowCount(), 1);

    // No change: the finish step ends the setup without a write screen.
    QSignalSpy finished(&handler, &H::setupFinished);
    handler.nextSubTask(Steps::LoadBasisLearnData);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(handler.currentTask(), Steps::Finish);
    EXPECT_EQ(screen.announced.size(), 2u);
}

TEST(ManualSetupHandler, FinishShowsTheChangesOfTheRun)
{
    AssistedScreen screen;
    H& handler = screen.handler;
    screen.init();
    handler.selectSubTask(H::FlameBacklightMeasurement, true);
    handler.selectSubTask(H::Outputs, true);
    handler.start();
    ASSERT_TRUE(screen.waitForAnnouncements(1));
    EXPECT_EQ(screen.announced.back(), T::SELECT_FLAME_BACKLIGHT_MEASUREMENT);
    EXPECT_FALSE(handler.isLastTask());
    handler.nextSubTask(Steps::FlameBacklightMeasurement);
    ASSERT_TRUE(screen.waitForAnnouncements(2));
    // With a new measurement chosen the basis learn data are not loaded.
    EXPECT_EQ(screen.announced.back(), T::SETUP_OUTPUT);
    EXPECT_TRUE(handler.isLastTask());

    handler.setOutputVariable(1, SafetyParameters::ValuedIntensity);
    handler.setFFDT(0, 250.0f);
    handler.nextSubTask(Steps::Outputs);
    ASSERT_TRUE(screen.waitForAnnouncements(3));
    EXPECT_EQ(screen.announced.back(), T::FINISH_SETUP);
    ASSERT_NE(screen.finishModel, nullptr);
    EXPECT_EQ(screen.finishModel, handler.parameterListModel());
    QStringList newValues;
    for (int row = 0; row < screen.finishModel->rowCount(); ++row)
        newValues << summaryText(*screen.finishModel, row, ParameterListModel::NewValue);
    EXPECT_TRUE(newValues.contains("250")) << newValues.join(',').toStdString();
    EXPECT_TRUE(newValues.contains(QString::number(SafetyParameters::ValuedIntensity)));
}

// What the user is shown after changing range A's threshold and writing: the device's refusal
// of a safety parameter by its own text, and a device checksum other than the written one as
// a failure, never as success.
struct WriteOutcomeCase {
    const char* name;
    std::function<void(AutoSetupRig&)> arm;
    QString error;
    bool deviceHoldsTheChange;
    bool checksumsKnown;
    bool checksumsEqual; // when known
};

TEST(ManualSetupHandler, TheWriteSaysWhatTheDeviceDid)
{
    const auto refuseWrites = [](uint8_t code) {
        return [code](AutoSetupRig& rig) { rig.session.device->setAccessRule(Sim::SafetyReplyRules::refuseWrites(0, 0xFFFF, code)); };
    };
    const WriteOutcomeCase cases[] = {
        {"taken", [](AutoSetupRig&) {}, QString(), true, true, true},
        {"illegal value", refuseWrites(Sim::SafetyWire::IllegalValue), QStringLiteral("Write failure: Illegal value."), false,
         false, false},
        {"no permission", refuseWrites(Sim::SafetyWire::NoPermission), QStringLiteral("Write failure: Access denied."), false,
         false, false},
        {"device checksum differs", [](AutoSetupRig& rig) { rig.checksumFaults->mismatch = true; },
         QStringLiteral("Read back error."), true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssistedScreen screen;
        H& handler = screen.handler;
        screen.init();
        handler.selectSubTask(H::OffThresholds, true);
        handler.start();
        // The basis learn data step comes first; its screen goes on at once.
        ASSERT_TRUE(screen.waitForAnnouncements(1));
        ASSERT_EQ(screen.announced.back(), T::SELECT_BASIS_LEARN_DATA);
        handler.nextSubTask(Steps::LoadBasisLearnData);
        ASSERT_TRUE(screen.waitForAnnouncements(2));
        ASSERT_EQ(screen.announced.back(), T::SET_OFF_THRESHOLDS);
        const uint32_t before = handler.currentSettings().ranges[0].thresholds.intensityThreshold();
        ASSERT_TRUE(handler.setIntensityThreshold(0, static_cast<int>(before) + 500));
        handler.nextSubTask(Steps::OffThresholds);
        ASSERT_TRUE(screen.waitForAnnouncements(3));
        ASSERT_EQ(screen.announced.back(), T::FINISH_SETUP);

        c.arm(screen.rig);
        QSignalSpy error(&handler, &BaseHandler::workerErrorChanged);
        handler.writeSettings();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !error.isEmpty(); }, 30000));
        EXPECT_EQ(handler.workerError(), c.error);
        EXPECT_EQ(screen.rig.deviceValue(SafetyParamId::IntensityThreshold, 0, SafetyDataMap::Section::Section1),
                  c.deviceHoldsTheChange ? before + 500 : before);
        const QString unknown = SetupUtils::checksumText(std::nullopt);
        EXPECT_EQ(handler.transferCheckSumWritten() != unknown, c.checksumsKnown);
        EXPECT_EQ(handler.transferCheckSumReadBack() != unknown, c.checksumsKnown);
        if (c.checksumsKnown) {
            EXPECT_EQ(handler.transferCheckSumWritten() == handler.transferCheckSumReadBack(), c.checksumsEqual);
        }
    }
}

TEST(ManualSetupHandler, TickingTheFilterAsksForItsCompanionSteps)
{
    AssistedScreen screen;
    H& handler = screen.handler;
    // The screen ticks the boxes it is asked to tick, which selects them in turn.
    QObject::connect(&handler, &H::subTaskSelected, &handler, &H::selectSubTask);
    // The roles the session learned at the login decide the FFDT step.
    screen.rig.session.client->setActiveRoles(UserManagement::Roles(kTechnician | kSafetyExpert));
    screen.init();
    EXPECT_FALSE(handler.subTaskList().at(Steps::SetFFDT).isEmpty());
    handler.selectSubTask(H::Filter, true);
    EXPECT_TRUE(handler.subTaskIsSelected(H::UIWeight));
    EXPECT_TRUE(handler.subTaskIsSelected(H::OffThresholds));
    handler.selectSubTask(H::OffThresholds, false);
    EXPECT_FALSE(handler.subTaskIsSelected(H::Filter));
    EXPECT_FALSE(handler.subTaskIsSelected(H::UIWeight));
    EXPECT_FALSE(handler.ready());
}

TEST(ManualSetupHandler, InitAgainReleasesRunningWorkersInTheirThread)
{
    AssistedScreen screen;
    H& handler = screen.handler;
    screen.init();
    handler.selectSubTask(H::ImproveAdjustment, true);
    handler.start();
    ASSERT_TRUE(screen.waitForAnnouncements(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.worker()->liveIntensityRunning(); }, 10000));

    QPointer<ManualSetupWorker> oldWorker = handler.worker();
    QPointer<DataPollWorker> oldPoll = handler.dataPollWorker();
    std::atomic<int> deletedInGuiThread{0};
    const QThread* gui = QThread::currentThread();
    for (QObject* worker : {static_cast<QObject*>(oldWorker.data()), static_cast<QObject*>(oldPoll.data())})
        QObject::connect(worker, &QObject::destroyed, worker,
                         [&, gui] { deletedInGuiThread += QThread::currentThread() == gui ? 1 : 0; },
                         Qt::DirectConnection);
    screen.init();
    EXPECT_NE(handler.worker(), oldWorker.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return oldWorker.isNull() && oldPoll.isNull(); }, 20000));
    EXPECT_EQ(deletedInGuiThread.load(), 0);
    EXPECT_EQ(handler.currentTask(), -1);
}

// The hub's poll loop on the device's clock: each step moves the clock one segment on and runs
// exactly the one poll the hub armed, so that the hub meets every segment however busy the
// machine is; the test waits for the poll to arm the next one instead of counting on timers.
class SteppedPolls {
public:
    explicit SteppedPolls(std::shared_ptr<Sim::ManualClock> clock)
        : m_clock(std::move(clock))
    {
    }

    DataPollWorker::Timing timing()
    {
        return {[clock = m_clock] { return std::chrono::time_point_cast<std::chrono::milliseconds>(clock->now()); },
                [](std::chrono::milliseconds) {},
                [this](std::chrono::milliseconds, std::function<void()> poll) {
                    std::lock_guard lock(m_mutex);
                    m_pending = std::move(poll);
                }};
    }

    // One segment on, then the armed poll in the worker's thread; true once it armed the next.
    bool step(QObject* worker)
    {
        std::function<void()> poll;
        {
            std::lock_guard lock(m_mutex);
            poll = std::exchange(m_pending, {});
        }
        if (!poll)
            return false;
        m_clock->advance(Sim::LiveSegments::kSegmentPeriod);
        QMetaObject::invokeMethod(worker, std::move(poll), Qt::QueuedConnection);
        return QTest::qWaitFor([&] {
            std::lock_guard lock(m_mutex);
            return static_cast<bool>(m_pending);
        }, 20000);
    }

    bool armed() const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<bool>(m_pending);
    }

private:
    const std::shared_ptr<Sim::ManualClock> m_clock;
    mutable std::mutex m_mutex;
    std::function<void()> m_pending;
};

// The hub records the live plot while the assisted setup measures the flame through its own
// data-poll worker on the same session: the hub's recording keeps every sample, 10 ms apart,
// and the measurement reaches the auto-learn list.
TEST(ManualSetupHandler, MeasurementBesideTheHubsRecordingLeavesBothComplete)
{
    TestFolders::freshRecordingFolder();
    AssistedScreen screen;
    H& handler = screen.handler;
    auto clock = std::make_shared<Sim::ManualClock>();
    auto segments = std::make_shared<Sim::LiveSegments>(clock);
    segments->attachTo(screen.rig.server());
    SteppedPolls polls(clock);

    auto* hub = new DataPollWorker(screen.rig.master(), polls.timing());
    WorkerThread::adopt(hub);
    hub->setDeviceType(kFullType);
    hub->setPlotVariables(Parameter::Plot::Intensity);
    QObject gui;
    size_t hubSamples = 0;
    bool hubStarted = false, hubStopped = false, hubShut = false;
    std::optional<Result> saved;
    QObject::connect(hub, &DataPollWorker::newPlotData, &gui, [&](Time::Point, QList<double>) { ++hubSamples; });
    QObject::connect(hub, &DataPollWorker::hasStarted, &gui, [&] { hubStarted = true; });
    QObject::connect(hub, &DataPollWorker::hasStopped, &gui, [&] { hubStopped = true; });
    QObject::connect(hub, &DataPollWorker::recordingIsSaved, &gui, [&](Result result) { saved = result; });
    QObject::connect(hub, &DataPollWorker::hasShutdown, &gui, [&] { hubShut = true; });
    // The hub's polls, one segment each, until `done` holds; every sample reaches the plot.
    size_t hubPolls = 0;
    const auto hubPollsUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            if (!polls.step(hub))
                return false;
            ++hubPolls;
            if (!QTest::qWaitFor([&] { return hubSamples == 10 * hubPolls; }, 20000))
                return false;
        }
        return done();
    };
    QMetaObject::invokeMethod(hub, &DataPollWorker::plotPollStart, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hubStarted && polls.armed(); }, 20000));
    ASSERT_TRUE(hubPollsUntil([&] { return hubSamples >= 20; }));

    screen.init();
    handler.startNewFlameMeasurement();
    ASSERT_TRUE(hubPollsUntil([&] {
        return std::count(screen.announced.begin(), screen.announced.end(), T::MANUAL_WAIT_FLAME_MEASUREMENT) == 1;
    }));
    Sim::LiveMeasurement::Sample flame;
    flame.uv.fill(3000);
    screen.rig.measurement->addSample(flame);
    const size_t during = hubSamples;
    ASSERT_TRUE(hubPollsUntil([&] { return hubSamples >= during + 30; }));
    QSignalSpy added(&handler, &H::autoLearnDataAdded);
    handler.stopNewMeasurement(QStringLiteral("burner 1"));
    ASSERT_TRUE(hubPollsUntil([&] { return !added.isEmpty(); }));
    ASSERT_EQ(handler.autoLearnListModel()->rowCount(), 1);
    EXPECT_TRUE(handler.autoLearnListModel()->entries().front().data.flame.valid);

    const size_t after = hubSamples;
    ASSERT_TRUE(hubPollsUntil([&] { return hubSamples >= after + 20; }));
    QMetaObject::invokeMethod(hub, &DataPollWorker::plotPollStop, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hubStopped; }, 20000));
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    hub->setRecordingInfo(QString::fromStdString(id), QStringLiteral("hub"), QStringLiteral("device-1"));
    QMetaObject::invokeMethod(hub, &DataPollWorker::saveRecording, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, 20000));
    EXPECT_TRUE(saved->ok());
    EXPECT_EQ(hub->lostSegments(), 0u);

    // Python's csv module: one row per sample the plot received, each 10 ms after the one before.
    const QString script = QStringLiteral(
        "import csv, sys, datetime\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
        "t = [datetime.datetime.strptime(r[0], '%Y-%m-%d %H:%M:%S.%f') for r in rows[1:]]\n"
        "steps = {int((b - a).total_seconds() * 1000) for a, b in zip(t, t[1:])}\n"
        "print(len(rows) - 1, ' '.join(str(s) for s in sorted(steps)))\n");
    QProcess python;
    python.start(QStringLiteral(KIVO_PYTHON),
                 {QStringLiteral("-c"), script, QString::fromStdString(*RecordingFile::fileName(id) + ".csv")});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("%1 10").arg(hubSamples));

    QMetaObject::invokeMethod(hub, &DataPollWorker::shutdown, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hubShut; }, 20000));
    hub->deleteLater();
}

} // namespace ManualSetupHandlerTest

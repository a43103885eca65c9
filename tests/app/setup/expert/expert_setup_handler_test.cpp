// The expert setup handler as its screen drives it: the worker in the shared worker thread,
// its reports queued to the GUI thread, a simulated flame monitor with two ranges.

#include "../auto/auto_setup_rig.h"
#include "../checksum_reference.h"

#include "setup/expert/expert_setup_handler.h"
#include "setup/manual/manual_setup_task.h"
#include "setup/setup_utils.h"
#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include "objects/device_type.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ExpertSetupHandlerTest {

using Section = SafetyDataMap::Section;
// Function class 5: ranges A and B only.
constexpr uint64_t kTwoRangeType = 0x0011723051112000ull;

Sim::SafetyGatewayConfig twoRanges()
{
    Sim::SafetyGatewayConfig config;
    config.rangeCount = 2;
    return config;
}

// The screen of the expert setup on a two-range device.
class ExpertScreen {
public:
    explicit ExpertScreen(bool withChecksumObject = true)
        : session(autoSetupPki(), twoRanges(), Sim::RoleBits::Technician | Sim::RoleBits::Manufacturer)
    {
        WorkerThread::create();
        if (withChecksumObject)
            Sim::SafetyChecksumObject::attachTo(*session.rig.objectServer, session.device, checksumFaults);
        handler.setWorkerTiming({waits.sleep(), std::chrono::milliseconds(1)});
        QObject::connect(&handler, &BaseHandler::progressChanged, &handler, [this](int p) { readProgress.push_back(p); });
        QObject::connect(&handler, &ExpertSetupHandler::transferProgressChanged, &handler,
                         [this] { transferProgress.push_back(handler.transferProgress()); });
        QObject::connect(&handler, &BaseHandler::nextTask, &handler, [this](QVariant v) {
            if (v.metaType() == QMetaType::fromType<ManualSetupTask>()) {
                announcedSettings = v.value<ManualSetupTask>();
                announced.push_back(announcedSettings->type());
            } else {
                announced.push_back(v.value<BaseTask>().type());
            }
            announcedInGuiThread = announcedInGuiThread && QThread::currentThread() == handler.thread();
        });
    }

    ~ExpertScreen()
    {
        // The worker goes in its own thread after its job; the device must outlive that job.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !handler.jobRunning(); }, 60000));
    }

    bool read()
    {
        handler.init(AssistedSetupTask(TaskEnum::SELECT_EXPERT_SETUP, session.master, 0, kTwoRangeType, 0));
        return QTest::qWaitFor([&] { return !announced.empty(); }, 60000);
    }

    std::optional<TransferResult> write()
    {
        QSignalSpy finished(&handler, &ExpertSetupHandler::transferFinished);
        transferProgress.clear();
        handler.writeSettings();
        if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000))
            return std::nullopt;
        return finished.front().front().value<TransferResult>();
    }

    uint64_t deviceValue(SafetyParamId id, uint16_t range, Section section) const
    {
        SafetyDataMap map;
        map.setRange(static_cast<FlameMonitor::Range>(range));
        map.setSection(section);
        const auto address = map.id(id);
        uint64_t value = 0;
        session.device->withController(1, [&](Sim::SafetyController& c) { value = c.memory().peekValue(address.address, address.size); });
        return value;
    }

    // Both controllers, both sections hold value.
    void seed(SafetyParamId id, uint16_t range, uint64_t value)
    {
        for (const Section section : {Section::Section0, Section::Section1}) {
            SafetyDataMap map;
            map.setRange(static_cast<FlameMonitor::Range>(range));
            map.setSection(section);
            const auto address = map.id(id);
            for (int controller : {1, 2})
                session.device->withController(
                    controller, [&](Sim::SafetyController& c) { c.memory().pokeValue(address.address, value, address.size); });
        }
    }

    // What the hub's polls do once the link is back: one read brings the service's state back.
    void pollOnce() const
    {
        auto object = Vexa::NetworkObject::Create(3213, session.client->dataMap());
        (void)session.service->read({object});
    }

    // The CRC of the device's checksum image, computed by the outside Python reference.
    std::optional<uint32_t> referenceCrc() const { return referenceChecksumOfDevice(*session.device); }

    SessionSafetyRig session;
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> checksumFaults = std::make_shared<Sim::SafetyChecksumObject::Faults>();
    FakeWaits waits;
    ExpertSetupHandler handler;
    std::vector<int> readProgress;
    std::vector<float> transferProgress;
    std::vector<int> announced;
    std::optional<ManualSetupTask> announcedSettings;
    bool announcedInGuiThread = true;
};

TEST(ExpertSetupHandler, ReadsTwoRangesInNinthsAndAnnouncesTheSettingsInTheGuiThread)
{
    ASSERT_EQ(FlameMonitor::DeviceType(kTwoRangeType).numberOfRanges(), 2);
    EXPECT_FLOAT_EQ(ExpertSetupWorker::readProgress(2, 1, 0.0f), 400.0f / 9.0f);
    EXPECT_FLOAT_EQ(ExpertSetupWorker::readProgress(2, 2, 0.0f), 800.0f / 9.0f);
    EXPECT_FLOAT_EQ(ExpertSetupWorker::readProgress(2, 2, 0.5f), 850.0f / 9.0f);
    EXPECT_FLOAT_EQ(ExpertSetupWorker::readProgress(4, 4, 1.0f), 100.0f);

    ExpertScreen s;
    ASSERT_TRUE(s.read());
    EXPECT_EQ(s.announced, std::vector<int>{TaskEnum::SELECT_EXPERT_SETUP});
    EXPECT_TRUE(s.announcedInGuiThread);
    // Each range ends at a ninth boundary: ranges at 0..44 and 44..88, the rest 88..100.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.handler.isBusy(); }, 60000));
    const auto& seen = s.readProgress;
    EXPECT_NE(std::find(seen.begin(), seen.end(), 44), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 88), seen.end());
    const auto firstAt88 = std::find(seen.begin(), seen.end(), 88);
    EXPECT_TRUE(std::all_of(seen.begin(), firstAt88, [](int p) { return p <= 88; }));

    const auto& range = s.handler.currentSettings().ranges[1];
    EXPECT_EQ(range.filterIndexUV + 1u, s.deviceValue(SafetyParamId::FilterUV, 1, Section::Section1));
    EXPECT_EQ(range.ffdt, s.deviceValue(SafetyParamId::FFDT, 1, Section::Section1));
    EXPECT_FALSE(s.handler.editedSettings() != s.handler.currentSettings());
    // The form is filled from the announced task: the record read and the device's capabilities.
    ASSERT_TRUE(s.announcedSettings.has_value());
    EXPECT_EQ(s.announcedSettings->settings(), s.handler.currentSettings());
    EXPECT_EQ(s.announcedSettings->numberOfRanges(), 2);
    EXPECT_EQ(s.announcedSettings->ffdt(1), static_cast<int>(range.ffdt));
}

TEST(ExpertSetupHandler, WritesOnlyTheUvFilterOfRangeAInBothSectionsWithReadBackAndChecksums)
{
    ExpertScreen s;
    s.seed(SafetyParamId::FilterUV, 0, 7);
    ASSERT_TRUE(s.read());
    const auto before = s.handler.currentSettings().ranges[0];
    ASSERT_EQ(before.filterIndexUV, 6);
    // At the first section pause only section 0 holds the new filter.
    std::atomic<int> section0AtPause{-1};
    std::atomic<int> section1AtPause{-1};
    s.waits.onWait([&](size_t n) {
        if (n == 1) {
            section0AtPause = static_cast<int>(s.deviceValue(SafetyParamId::FilterUV, 0, Section::Section0));
            section1AtPause = static_cast<int>(s.deviceValue(SafetyParamId::FilterUV, 0, Section::Section1));
        }
    });

    s.handler.setFilter(0, 3, before.filterIndexIR + 1, before.uiWeight);
    const auto outcome = s.write();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, TransferResult::Success);
    EXPECT_EQ(s.handler.workerError(), QString());
    EXPECT_EQ(section0AtPause.load(), 3);
    EXPECT_EQ(section1AtPause.load(), before.filterIndexUV + 1);
    EXPECT_EQ(s.deviceValue(SafetyParamId::FilterUV, 0, Section::Section1), 3u);
    EXPECT_EQ(s.waits.waits(), (std::vector<int64_t>{1900, 1900}));
    // 100 again when the write phase ends.
    EXPECT_EQ(s.transferProgress, (std::vector<float>{0.0f, 34.0f, 67.0f, 100.0f, 100.0f}));
    EXPECT_FLOAT_EQ(s.handler.readBackProgress(), 100.0f);

    const auto reference = s.referenceCrc();
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(s.handler.transferCheckSumWritten(), SetupUtils::checksumText(*reference));
    EXPECT_EQ(s.handler.transferCheckSumReadBack(), SetupUtils::checksumText(*reference));
}

// A second init while the first read still runs: the first worker is shut down and goes in its
// own thread after its job, its result is not announced, and the new read is.
TEST(ExpertSetupHandler, InitAgainWhileReadingReplacesTheWorkerWithoutAnnouncingTheOldRead)
{
    ExpertScreen s;
    const AssistedSetupTask task(TaskEnum::SELECT_EXPERT_SETUP, s.session.master, 0, kTwoRangeType, 0);
    s.handler.init(task);
    s.handler.init(task);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.announced.empty() && s.handler.workerCount() == 1; }, 60000));
    // Give a stray announcement of the first read the chance to arrive.
    QTest::qWait(50);
    EXPECT_EQ(s.announced, std::vector<int>{TaskEnum::SELECT_EXPERT_SETUP});
    EXPECT_EQ(s.handler.workerCount(), 1);
}

TEST(ExpertSetupHandler, SavingWithoutChangesWritesNothingAndStillReadsBackBothChecksums)
{
    ExpertScreen s;
    ASSERT_TRUE(s.read());
    const size_t requestsBefore = s.session.device->requests().size();
    ASSERT_EQ(s.write(), TransferResult::Success);
    EXPECT_EQ(s.transferProgress, std::vector<float>{100.0f});
    EXPECT_TRUE(s.waits.waits().empty());
    EXPECT_GT(s.session.device->requests().size(), requestsBefore); // the read-back
    const auto reference = s.referenceCrc();
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(s.handler.transferCheckSumWritten(), SetupUtils::checksumText(*reference));
    EXPECT_EQ(s.handler.transferCheckSumReadBack(), SetupUtils::checksumText(*reference));
}

TEST(ExpertSetupHandler, HarmonicDetectionOffWritesThree)
{
    ExpertScreen s;
    ASSERT_TRUE(s.read());
    s.handler.setHarmonicDetection(false);
    EXPECT_EQ(s.handler.editedSettings().harmonicTestMode, 3);
    ASSERT_EQ(s.write(), TransferResult::Success);
    EXPECT_EQ(s.deviceValue(SafetyParamId::HarmonicTestDisable, 0, Section::Section1), 3u);
}

TEST(ExpertSetupHandler, PerRangeSettersIgnoreRangesOutsideZeroToThree)
{
    ExpertSetupHandler handler;
    const SafetyParameters::All untouched = handler.editedSettings();
    for (int range : {-1, 4, 100}) {
        handler.setFFDT(range, 12);
        handler.setFilter(range, 3, 3, 50);
        handler.setThresholds(range, 1, 2, 3, 4);
        handler.setSwitchOn(range, 200, 50);
    }
    EXPECT_FALSE(handler.editedSettings() != untouched);
    EXPECT_TRUE(handler.setFFDT(3, 120));
    EXPECT_TRUE(handler.setFilter(3, 3, 4, 50));
    EXPECT_TRUE(handler.setSwitchOn(3, 500, 40));
    const auto& d = handler.editedSettings().ranges[3];
    EXPECT_EQ(d.ffdt, 120);
    EXPECT_EQ(d.filterIndexUV, 2);
    EXPECT_EQ(d.filterIndexIR, 3);
    EXPECT_EQ(d.uiWeight, 50);
    EXPECT_EQ(d.switchOnTime, 500);
    EXPECT_EQ(d.switchOnStability, 40);
}

TEST(ExpertSetupHandler, ConfirmingTheValidationAnnouncesTheEnd)
{
    ExpertSetupHandler handler;
    QSignalSpy next(&handler, &BaseHandler::nextTask);
    handler.confirmFunctionalValidation();
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next.front().front().value<QVariant>().value<BaseTask>().type(), TaskEnum::FINISH_SETUP);
}

// A device without the checksum object: the read-back cannot finish, and the failure, which
// no device exception names, still shows a text.
TEST(ExpertSetupHandler, AFailureWithoutAMappedTextStillShowsOne)
{
    ExpertScreen s(false);
    ASSERT_TRUE(s.read());
    s.handler.setFFDT(0, s.handler.currentSettings().ranges[0].ffdt + 10);
    const auto outcome = s.write();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_NE(*outcome, TransferResult::Success);
    EXPECT_FALSE(s.handler.workerError().isEmpty());
    EXPECT_FLOAT_EQ(s.handler.readBackProgress(), 100.0f);
    EXPECT_EQ(s.handler.transferCheckSumReadBack(), SetupUtils::checksumText(std::nullopt));
    EXPECT_NE(s.handler.transferCheckSumWritten(), SetupUtils::checksumText(std::nullopt));
}

// The form's reset offers the defaults of the device type the task named; the device is not
// asked (here there is none).
TEST(ExpertSetupHandler, DefaultSettingsAreThoseOfTheTasksDeviceType)
{
    constexpr uint64_t kFourRangeType = 0x0011723061112000ull;
    WorkerThread::create();
    std::vector<SafetyParameters::All> offered;
    for (const uint64_t type : {kTwoRangeType, kFourRangeType}) {
        SCOPED_TRACE(type);
        SafetyParameters::All reference;
        SetupUtils::setDefaultSettings(reference, type);
        ExpertSetupHandler handler;
        handler.setWorkerTiming({[](std::chrono::milliseconds) {}, std::chrono::milliseconds(1)});
        handler.init(AssistedSetupTask(TaskEnum::SELECT_EXPERT_SETUP, nullptr, 0, type, 0));
        // A task without a session is not taken: the setup cannot start.
        EXPECT_FALSE(handler.isInitialized());
        const ManualSetupTask defaults = handler.defaultSettings();
        EXPECT_EQ(defaults.type(), TaskEnum::INVALID_TASK);
        EXPECT_EQ(defaults.settings(), reference);
        EXPECT_EQ(defaults.activeRange(), 0);
        offered.push_back(defaults.settings());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.jobRunning(); }, 60000));
    }
    // The two types differ (the second current output of a two-range device is off).
    EXPECT_NE(offered[0], offered[1]);
}

// The link drops at the first section pause, after section 0 was written; once it is back the
// write phase runs again from the first section-0 parameter, the progress from 0.
TEST(ExpertSetupHandler, LinkDropWhileWritingRepeatsTheWritePhaseFromTheFirstParameter)
{
    ExpertScreen s;
    s.seed(SafetyParamId::FilterUV, 0, 7);
    ASSERT_TRUE(s.read());
    const auto before = s.handler.currentSettings().ranges[0];
    s.waits.onWait([&s](size_t n) {
        if (n == 1)
            s.session.rig.transport->setLinkUp(false);
        if (n == 3) { // two connection polls later the link is back
            s.session.rig.transport->setLinkUp(true);
            s.pollOnce();
        }
    });
    s.handler.setFFDT(0, before.ffdt + 10);
    s.handler.setFilter(0, 3, before.filterIndexIR + 1, before.uiWeight);
    ASSERT_EQ(s.write(), TransferResult::Success);
    // Two parameters per section, 6 steps: the first attempt ends after section 0, the second
    // counts all six again, and the phase's end shows 100 once more.
    EXPECT_EQ(s.transferProgress, (std::vector<float>{0, 17, 34, 0, 17, 34, 50, 67, 84, 100, 100}));
    EXPECT_EQ(s.waits.waits(), (std::vector<int64_t>{1900, 500, 500, 1900, 1900}));
    EXPECT_EQ(s.deviceValue(SafetyParamId::FFDT, 0, Section::Section1), before.ffdt + 10u);
    EXPECT_EQ(s.deviceValue(SafetyParamId::FilterUV, 0, Section::Section1), 3u);
    EXPECT_NE(s.handler.transferCheckSumReadBack(), SetupUtils::checksumText(std::nullopt));
}

// Section 1 keeps the old filter whatever is written there: the verification finds the
// difference, which is final: no second attempt and no read-back of the whole record.
TEST(ExpertSetupHandler, AValueReadBackDifferentlyEndsWithReadBackError)
{
    ExpertScreen s;
    s.seed(SafetyParamId::FilterUV, 0, 7);
    ASSERT_TRUE(s.read());
    const auto before = s.handler.currentSettings().ranges[0];
    s.waits.onWait([&s](size_t n) {
        if (n == 2) { // section 1 is written; the device falls back before the verification
            SafetyDataMap map;
            map.setSection(Section::Section1);
            const auto id = map.id(SafetyParamId::FilterUV);
            for (const int controller : {1, 2})
                s.session.device->withController(controller,
                                                 [&](Sim::SafetyController& c) { c.memory().pokeValue(id.address, 7, id.size); });
        }
    });
    s.handler.setFilter(0, 3, before.filterIndexIR + 1, before.uiWeight);
    ASSERT_EQ(s.write(), TransferResult::ReadBackError);
    EXPECT_EQ(s.handler.workerError(), transferResultText(TransferResult::ReadBackError));
    EXPECT_EQ(s.transferProgress, (std::vector<float>{0, 34, 67}));
    EXPECT_EQ(s.waits.waits(), (std::vector<int64_t>{1900, 1900}));
    EXPECT_FLOAT_EQ(s.handler.readBackProgress(), 0.0f);
    EXPECT_EQ(s.handler.transferCheckSumWritten(), SetupUtils::checksumText(std::nullopt));
}

// A link that stays down: the wait for it is bounded, and the write ends as a failure with a
// text, without a second attempt or a read-back.
TEST(ExpertSetupHandler, LinkThatStaysDownEndsTheWriteBounded)
{
    ExpertScreen s;
    ASSERT_TRUE(s.read());
    s.waits.onWait([&s](size_t n) {
        if (n == 1)
            s.session.rig.transport->setLinkUp(false);
    });
    s.handler.setFFDT(0, s.handler.currentSettings().ranges[0].ffdt + 10);
    const auto outcome = s.write();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_NE(*outcome, TransferResult::Success);
    EXPECT_FALSE(s.handler.workerError().isEmpty());
    EXPECT_EQ(std::count(s.transferProgress.begin(), s.transferProgress.end(), 0.0f), 1);
    const auto polls = ExpertSetupWorker::ConnectionWaitLimit / ExpertSetupWorker::ConnectionPoll;
    EXPECT_LE(s.waits.waits().size(), 1 + static_cast<size_t>(polls));
    EXPECT_EQ(s.handler.transferCheckSumWritten(), SetupUtils::checksumText(std::nullopt));
    s.session.rig.transport->setLinkUp(true);
}

// --- the setters' ranges: the values the form's editors offer, or the value read ---

// Range B of the device holds values no editor offers; range A the simulator's own.
void seedRangeBOutsideTheEditors(ExpertScreen& s)
{
    s.seed(SafetyParamId::FFDT, 1, 30);                           // 0.3 s
    s.seed(SafetyParamId::IntensityThreshold, 1, 10);              // below 42
    s.seed(SafetyParamId::IntensityThresholdHysteresis, 1, 150);   // %
    s.seed(SafetyParamId::BlockIntensityThreshold, 1, 20000);      // %
    s.seed(SafetyParamId::BlockIntensityHysteresis, 1, 0xFF6A);    // -150 %
    s.seed(SafetyParamId::FilterUV, 1, 0);                         // filter "0"
    s.seed(SafetyParamId::WeightUV, 1, 150);                       // %
    s.seed(SafetyParamId::TurnOnTime, 1, 800);                     // ms
    s.seed(SafetyParamId::TurnOnStability, 1, 0);                  // %
}

struct SetterCase {
    const char* name;
    int range;
    std::function<bool(ExpertSetupHandler&)> call;
    bool taken;
    // What a taken call changes in the range's edited settings.
    std::function<void(SafetyParameters::RangeSettings&)> change;
};

// Each case on the handler as the last one left it: a taken call changes what it names and
// nothing else; a refused one changes nothing and shows the illegal-value text.
void checkSetterCases(ExpertScreen& s, const std::vector<SetterCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SafetyParameters::All expected = s.handler.editedSettings();
        if (c.taken)
            c.change(expected.ranges[static_cast<size_t>(c.range)]);
        QSignalSpy error(&s.handler, &BaseHandler::workerErrorChanged);
        EXPECT_EQ(c.call(s.handler), c.taken);
        EXPECT_EQ(s.handler.editedSettings(), expected);
        if (c.taken) {
            EXPECT_TRUE(error.isEmpty());
        } else {
            ASSERT_EQ(error.size(), 1);
            EXPECT_EQ(s.handler.workerError(), transferResultText(TransferResult::WriteIllegalValue));
        }
    }
}

std::unique_ptr<ExpertScreen> readWithRangeBOutsideTheEditors()
{
    auto s = std::make_unique<ExpertScreen>();
    seedRangeBOutsideTheEditors(*s);
    EXPECT_TRUE(s->read());
    return s;
}

TEST(ExpertSetupHandler, SetFFDTTakesHalfToFiveSecondsOrTheValueRead)
{
    const auto s = readWithRangeBOutsideTheEditors();
    const auto ffdt = [](int range, int value) {
        return [range, value](ExpertSetupHandler& h) { return h.setFFDT(range, value); };
    };
    const auto becomes = [](int value) { return [value](SafetyParameters::RangeSettings& r) { r.ffdt = static_cast<uint16_t>(value); }; };
    checkSetterCases(*s, {
        {"lowest", 0, ffdt(0, 50), true, becomes(50)},
        {"highest", 0, ffdt(0, 500), true, becomes(500)},
        {"below", 0, ffdt(0, 49), false, {}},
        {"above", 0, ffdt(0, 501), false, {}},
        {"beyond the field's width", 0, ffdt(0, 70000), false, {}},
        {"negative", 0, ffdt(0, -1), false, {}},
        {"the value read", 1, ffdt(1, 30), true, becomes(30)},
        {"beside the value read", 1, ffdt(1, 31), false, {}},
    });
}

TEST(ExpertSetupHandler, SetThresholdsTakesTheEditorsRangesOrTheValuesReadAllOrNothing)
{
    const auto s = readWithRangeBOutsideTheEditors();
    const auto thresholds = [](int range, uint32_t threshold, int hysteresis, int block, int blockHysteresis) {
        return [=](ExpertSetupHandler& h) { return h.setThresholds(range, threshold, hysteresis, block, blockHysteresis); };
    };
    const auto become = [](uint32_t threshold, int hysteresis, int block, int blockHysteresis) {
        return [=](SafetyParameters::RangeSettings& r) {
            r.thresholds.setIntensityThreshold(threshold);
            r.thresholds.setIntensityHysteresis(static_cast<uint32_t>(hysteresis));
            r.thresholds.setBlockThreshold(static_cast<uint32_t>(block));
            r.thresholds.setBlockHysteresis(blockHysteresis);
        };
    };
    checkSetterCases(*s, {
        {"lowest", 0, thresholds(0, 42, 0, 1, -100), true, become(42, 0, 1, -100)},
        {"highest", 0, thresholds(0, 4294967293u, 100, 10000, 100), true, become(4294967293u, 100, 10000, 100)},
        {"threshold below", 0, thresholds(0, 41, 10, 110, 0), false, {}},
        {"threshold above", 0, thresholds(0, 4294967294u, 10, 110, 0), false, {}},
        {"hysteresis above", 0, thresholds(0, 1000, 101, 110, 0), false, {}},
        {"hysteresis negative", 0, thresholds(0, 1000, -1, 110, 0), false, {}},
        {"block threshold below", 0, thresholds(0, 1000, 10, 0, 0), false, {}},
        {"block threshold above", 0, thresholds(0, 1000, 10, 10001, 0), false, {}},
        {"block hysteresis below", 0, thresholds(0, 1000, 10, 110, -101), false, {}},
        {"block hysteresis above", 0, thresholds(0, 1000, 10, 110, 101), false, {}},
        {"the values read", 1, thresholds(1, 10, 150, 20000, -150), true, become(10, 150, 20000, -150)},
        {"one beside the values read", 1, thresholds(1, 10, 150, 20000, -151), false, {}},
    });
}

TEST(ExpertSetupHandler, SetFilterTakesFiltersOneToTenAWeightUpToAHundredOrTheValuesRead)
{
    const auto s = readWithRangeBOutsideTheEditors();
    const auto& read = s->handler.currentSettings().ranges[1];
    const int irB = read.filterIndexIR + 1;
    const auto filter = [](int range, int uv, int ir, int weight) {
        return [=](ExpertSetupHandler& h) { return h.setFilter(range, uv, ir, weight); };
    };
    const auto become = [](int uv, int ir, int weight) {
        return [=](SafetyParameters::RangeSettings& r) {
            r.filterIndexUV = static_cast<uint8_t>(uv - 1);
            r.filterIndexIR = static_cast<uint8_t>(ir - 1);
            r.uiWeight = static_cast<uint8_t>(weight);
        };
    };
    checkSetterCases(*s, {
        {"lowest", 0, filter(0, 1, 1, 0), true, become(1, 1, 0)},
        {"highest", 0, filter(0, 10, 10, 100), true, become(10, 10, 100)},
        {"UV filter 0", 0, filter(0, 0, 1, 50), false, {}},
        {"IR filter 0", 0, filter(0, 1, 0, 50), false, {}},
        {"filter 11", 0, filter(0, 11, 1, 50), false, {}},
        {"weight above", 0, filter(0, 1, 1, 101), false, {}},
        {"weight beyond the field's width", 0, filter(0, 1, 1, 300), false, {}},
        {"weight negative", 0, filter(0, 1, 1, -1), false, {}},
        {"the values read", 1, filter(1, 0, irB, 150), true, become(0, irB, 150)},
        {"weight beside the value read", 1, filter(1, 0, irB, 151), false, {}},
    });
}

TEST(ExpertSetupHandler, SetSwitchOnTakesTwentyToFiveHundredMillisecondsOrTheValuesRead)
{
    const auto s = readWithRangeBOutsideTheEditors();
    const auto switchOn = [](int range, int time, int stability) {
        return [=](ExpertSetupHandler& h) { return h.setSwitchOn(range, time, stability); };
    };
    const auto become = [](int time, int stability) {
        return [=](SafetyParameters::RangeSettings& r) {
            r.switchOnTime = static_cast<uint16_t>(time);
            r.switchOnStability = static_cast<uint8_t>(stability);
        };
    };
    checkSetterCases(*s, {
        {"lowest", 0, switchOn(0, 20, 1), true, become(20, 1)},
        {"highest", 0, switchOn(0, 500, 100), true, become(500, 100)},
        {"time below", 0, switchOn(0, 19, 50), false, {}},
        {"time above", 0, switchOn(0, 501, 50), false, {}},
        {"the assisted setup's longest time", 0, switchOn(0, 5000, 50), false, {}},
        {"time beyond the field's width", 0, switchOn(0, 70000, 50), false, {}},
        {"stability 0", 0, switchOn(0, 200, 0), false, {}},
        {"stability above", 0, switchOn(0, 200, 101), false, {}},
        {"the values read", 1, switchOn(1, 800, 0), true, become(800, 0)},
        {"time beside the value read", 1, switchOn(1, 790, 0), false, {}},
    });
}

// The values of the report from outside: none of them reaches the device, and the write says
// why instead of success, also for the value that was taken. Handed over again within range,
// they are written.
TEST(ExpertSetupHandler, RefusedValuesAreNotWrittenAndTheWriteSaysSo)
{
    ExpertScreen s;
    ASSERT_TRUE(s.read());
    const auto device = [&s](SafetyParamId id) { return s.deviceValue(id, 0, Section::Section1); };
    const uint64_t ffdt = device(SafetyParamId::FFDT);
    const uint64_t time = device(SafetyParamId::TurnOnTime);
    const uint64_t filterUV = device(SafetyParamId::FilterUV);
    const uint64_t weight = device(SafetyParamId::WeightUV);
    const uint64_t threshold = device(SafetyParamId::IntensityThreshold);
    const auto& read = s.handler.currentSettings().ranges[0];
    const int ir = read.filterIndexIR + 1;
    const auto& t = read.thresholds;

    EXPECT_FALSE(s.handler.setFFDT(0, 70000));
    EXPECT_FALSE(s.handler.setSwitchOn(0, 70000, read.switchOnStability));
    EXPECT_FALSE(s.handler.setFilter(0, 0, ir, 300));
    EXPECT_TRUE(s.handler.setThresholds(0, static_cast<uint32_t>(threshold) + 100, t.intensityHysteresis(),
                                        t.blockThreshold(), static_cast<int16_t>(t.blockHysteresis())));
    const size_t requests = s.session.device->requests().size();
    EXPECT_EQ(s.write(), TransferResult::WriteIllegalValue);
    EXPECT_EQ(s.handler.workerError(), transferResultText(TransferResult::WriteIllegalValue));
    EXPECT_EQ(s.session.device->requests().size(), requests);
    EXPECT_EQ(device(SafetyParamId::FFDT), ffdt);
    EXPECT_EQ(device(SafetyParamId::TurnOnTime), time);
    EXPECT_EQ(device(SafetyParamId::FilterUV), filterUV);
    EXPECT_EQ(device(SafetyParamId::WeightUV), weight);
    EXPECT_EQ(device(SafetyParamId::IntensityThreshold), threshold);

    EXPECT_TRUE(s.handler.setFFDT(0, 250));
    EXPECT_TRUE(s.handler.setSwitchOn(0, 300, read.switchOnStability));
    EXPECT_TRUE(s.handler.setFilter(0, 3, ir, 60));
    ASSERT_EQ(s.write(), TransferResult::Success);
    EXPECT_EQ(s.handler.workerError(), QString());
    EXPECT_EQ(device(SafetyParamId::FFDT), 250u);
    EXPECT_EQ(device(SafetyParamId::TurnOnTime), 300u);
    EXPECT_EQ(device(SafetyParamId::FilterUV), 3u);
    EXPECT_EQ(device(SafetyParamId::WeightUV), 60u);
    EXPECT_EQ(device(SafetyParamId::IntensityThreshold), threshold + 100);
}

// A value refused for one range stays pending while later calls take values for the other
// range, of the same setter or another: the write is still refused and the device keeps all.
TEST(ExpertSetupHandler, ARefusalStaysPendingThroughValuesTakenForAnotherRange)
{
    struct Case {
        const char* name;
        std::function<bool(ExpertSetupHandler&)> refused;
        std::function<bool(ExpertSetupHandler&)> taken;
    };
    const Case cases[] = {
        {"FFDT of A, then FFDT of B", [](ExpertSetupHandler& h) { return h.setFFDT(0, 70000); },
         [](ExpertSetupHandler& h) { return h.setFFDT(1, 250); }},
        {"filter of B, then switch-on of A", [](ExpertSetupHandler& h) { return h.setFilter(1, 11, 1, 50); },
         [](ExpertSetupHandler& h) { return h.setSwitchOn(0, 300, h.currentSettings().ranges[0].switchOnStability); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpertScreen s;
        ASSERT_TRUE(s.read());
        const SafetyParameters::All read = s.handler.currentSettings();
        EXPECT_FALSE(c.refused(s.handler));
        EXPECT_TRUE(c.taken(s.handler));
        const size_t requests = s.session.device->requests().size();
        EXPECT_EQ(s.write(), TransferResult::WriteIllegalValue);
        EXPECT_EQ(s.handler.workerError(), transferResultText(TransferResult::WriteIllegalValue));
        EXPECT_EQ(s.session.device->requests().size(), requests) << "the device was written";
        for (uint16_t range : {0, 1}) {
            EXPECT_EQ(s.deviceValue(SafetyParamId::FFDT, range, Section::Section1), read.ranges[range].ffdt);
            EXPECT_EQ(s.deviceValue(SafetyParamId::TurnOnTime, range, Section::Section1), read.ranges[range].switchOnTime);
        }
    }
}

// The device takes every value, but its checksum is not that of the settings written: the
// write is a failure, with both checksums shown as they are.
TEST(ExpertSetupHandler, ADeviceChecksumOtherThanTheWrittenOneIsAReadBackError)
{
    ExpertScreen s;
    ASSERT_TRUE(s.read());
    s.checksumFaults->mismatch = true;
    const int ffdt = s.handler.currentSettings().ranges[0].ffdt + 10;
    ASSERT_TRUE(s.handler.setFFDT(0, ffdt));
    EXPECT_EQ(s.write(), TransferResult::ReadBackError);
    EXPECT_EQ(s.handler.workerError(), transferResultText(TransferResult::ReadBackError));
    EXPECT_EQ(s.deviceValue(SafetyParamId::FFDT, 0, Section::Section1), static_cast<uint64_t>(ffdt));
    EXPECT_FLOAT_EQ(s.handler.readBackProgress(), 100.0f);
    const QString unknown = SetupUtils::checksumText(std::nullopt);
    EXPECT_NE(s.handler.transferCheckSumWritten(), unknown);
    EXPECT_NE(s.handler.transferCheckSumReadBack(), unknown);
    EXPECT_NE(s.handler.transferCheckSumWritten(), s.handler.transferCheckSumReadBack());
}

} // namespace ExpertSetupHandlerTest

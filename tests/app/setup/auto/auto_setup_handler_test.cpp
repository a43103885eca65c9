// The automatic setup handler as the screens drive it: the worker in the shared worker
// thread, its reports queued to the GUI thread, the device simulated.

#include "auto_setup_rig.h"
#include "../checksum_reference.h"
#include "../autolearn_cases.h"
#include "../autolearn_rig.h"
#include "../../shell/model_test_support.h"

#include "setup/auto/auto_setup_handler.h"
#include "setup/auto/auto_setup_task.h"
#include "setup/autolearn_reader.h"
#include "setup/setup_utils.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <chrono>
#include <optional>
#include <memory>
#include <thread>
#include <vector>

namespace AutoSetupHandlerTest {

using T = TaskEnum;
using Block = Sim::AutoLearnStorage::Block;
constexpr uint16_t kRange = 2;
const uint64_t kDeviceType = AutoLearnCases::deviceType(2);

// A handler on the simulated device, prepared; the screens' answers scripted per step.
class Screens {
public:
    explicit Screens(std::function<void(AutoSetupRig&)> seed = {})
    {
        WorkerThread::create();
        if (seed)
            seed(rig);
        handler.setWorkerTiming({waits.sleep(), [] { return int64_t{1800000000}; }});
        task = AssistedSetupTask(T::SELECT_AUTOMATIC_SETUP, rig.master(), rig.safetyTag(), kDeviceType, kRange);
        QSignalSpy prepared(&handler, &AutoSetupHandler::hasStoredMeasurementsChanged);
        handler.init(task);
        EXPECT_TRUE(prepared.wait(20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !handler.isBusy(); }, 20000));
        handler.reader()->setClock([this] {
            fakeNow += std::chrono::seconds(300);
            return Time::Point(fakeNow);
        });
        QObject::connect(handler.worker(), &AutoSetupWorker::duringTaskFinished, &handler,
                         [this](AutoSetupWorker::ErrorCode code) { duringCodes.push_back(code); });
        QObject::connect(&handler, &BaseHandler::nextTask, &handler, [this](QVariant v) {
            const auto step = v.value<AutoSetupTask>();
            announced.push_back(step.type());
            act(step);
        });
    }

    // Jobs still queued in the shared worker thread (a released worker's preparation) use the
    // simulated device: they finish before it goes.
    ~Screens()
    {
        const auto drained = std::make_shared<std::atomic<bool>>(false);
        auto* probe = new QObject;
        probe->moveToThread(WorkerThread::thread());
        QMetaObject::invokeMethod(
            probe,
            [drained, probe] {
                drained->store(true);
                probe->deleteLater();
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return drained->load(); }, 60000));
    }

    // What the screen of each step does.
    void act(const AutoSetupTask& step)
    {
        if (screenOverride && screenOverride(step))
            return;
        switch (step.type()) {
        case T::AUTO_FLAME_MEASUREMENT:
        case T::AUTO_BACKLIGHT_MEASUREMENT:
            rig.burner.burn(*rig.measurement, step.type() == T::AUTO_FLAME_MEASUREMENT);
            handler.nextStep(step.type());
            break;
        case T::AUTO_SELECT_FLAME_MEASUREMENT:
        case T::AUTO_SELECT_BACKLIGHT_MEASUREMENT: {
            const bool flame = step.type() == T::AUTO_SELECT_FLAME_MEASUREMENT;
            for (const auto& entry : handler.autoLearnDataListModel()->entries())
                if (!entry.isDummy && entry.data.dataSet(flame ? 0 : 1).valid) {
                    flame ? handler.selectStoredFlameMeasurement(entry.uuid)
                          : handler.selectStoredBacklightMeasurement(entry.uuid);
                    break;
                }
            handler.nextStep(step.type());
            break;
        }
        case T::FINISH_SETUP:
            break;
        default:
            handler.nextStep(step.type());
        }
    }

    bool runToTransfer()
    {
        return QTest::qWaitFor([&] { return !duringCodes.empty() && announced.back() == T::FINISH_SETUP
                                            && duringCodes.size() >= transferCount(); },
                               60000);
    }
    size_t transferCount() const
    {
        // one duringTask per announced step
        return announced.size();
    }

    AutoSetupRig rig;
    FakeWaits waits;
    std::chrono::milliseconds fakeNow{std::chrono::hours(24 * 365 * 50)};
    AutoSetupHandler handler;
    AssistedSetupTask task;
    std::vector<int> announced;
    std::vector<AutoSetupWorker::ErrorCode> duringCodes;
    // A test's own screen for some steps: true when it handled the step.
    std::function<bool(const AutoSetupTask&)> screenOverride;
};

void seedStored(AutoSetupRig& rig)
{
    auto flame = AutoLearnSets::stored(4000);
    flame.range = kRange;
    rig.storage->setSet(Block::External, 3, flame);
    auto background = AutoLearnSets::stored(10);
    background.range = kRange;
    rig.storage->setSet(Block::External, 105, background);
}

struct Variant {
    const char* name;
    std::function<void(AutoSetupHandler&)> start;
    std::vector<uint32_t> steps;
};

TEST(AutoSetupHandler, EveryVariantRunsToTheTransferAndLeavesTheDeviceSetUp)
{
    const Variant variants[] = {
        {"flame then backlight", [](AutoSetupHandler& h) { h.startFlameMeasurement(); }, {54, 55, 57, 58, 62, 53, 63}},
        {"backlight then flame", [](AutoSetupHandler& h) { h.startBacklightMeasurement(); }, {54, 58, 56, 55, 62, 53, 63}},
        {"flame only with stored backlight", [](AutoSetupHandler& h) { h.startFlameOnlyMeasurement(true); },
         {54, 55, 61, 62, 53, 63}},
        {"backlight only", [](AutoSetupHandler& h) { h.startBacklightOnlyMeasurement(false); }, {54, 58, 62, 53, 63}},
        {"stored only", [](AutoSetupHandler& h) { h.startNoMeasurement(); }, {59, 60, 61, 62, 53, 63}},
    };
    for (const Variant& v : variants) {
        Screens s(seedStored);
        v.start(s.handler);
        EXPECT_EQ(s.handler.steps(), v.steps) << v.name;
        ASSERT_TRUE(s.runToTransfer()) << v.name;
        const std::vector<int> expectedAnnounced(v.steps.begin() + 1, v.steps.end() - 1);
        EXPECT_EQ(s.announced, expectedAnnounced) << v.name;
        EXPECT_EQ(s.duringCodes.back(), AutoSetupWorker::NoError) << v.name << " " << s.handler.workerError().toStdString();

        const auto& edited = s.handler.editedSettings().ranges[kRange];
        using Section = SafetyDataMap::Section;
        EXPECT_EQ(s.rig.deviceValue(SafetyParamId::FilterUV, kRange, Section::Section1), edited.filterIndexUV + 1u) << v.name;
        EXPECT_EQ(s.rig.deviceValue(SafetyParamId::FilterIR, kRange, Section::Section1), edited.filterIndexIR + 1u) << v.name;
        EXPECT_EQ(s.rig.deviceValue(SafetyParamId::WeightUV, kRange, Section::Section1), edited.uiWeight) << v.name;
        EXPECT_EQ(s.rig.deviceValue(SafetyParamId::IntensityThreshold, kRange, Section::Section1),
                  edited.thresholds.intensityThreshold())
            << v.name;
        const auto crc = s.rig.readObject(3213);
        ASSERT_TRUE(crc.has_value());
        EXPECT_EQ(*crc, SetupUtils::safetyParameterChecksum(s.handler.editedSettings())) << v.name;
        EXPECT_EQ(referenceChecksumOfDevice(*s.rig.session.device), crc) << v.name;
        EXPECT_EQ(s.handler.transferCheckSumReadBack(), s.handler.transferCheckSumWritten()) << v.name;
        EXPECT_EQ(s.rig.readObject(2062).value_or(0) & 2u, 2u) << v.name;
        // The learn data of each kind measured or chosen sit at the basis position of the range.
        const bool withFlame = s.handler.reader()->data()->flame.valid;
        const auto learned = s.rig.storage->savedSet(withFlame ? 1000 + kRange : 1100 + kRange);
        ASSERT_TRUE(learned.has_value()) << v.name;
        EXPECT_NE(learned->learningKind, 0) << v.name;
        EXPECT_EQ(learned->range, kRange) << v.name;
    }
}

TEST(AutoSetupHandler, StepIndexMovesOnlyWithinTheList)
{
    Screens s([](AutoSetupRig& rig) {
        auto flame = AutoLearnSets::stored(4000);
        flame.range = kRange;
        rig.storage->setSet(Block::External, 3, flame);
    });
    QObject::disconnect(&s.handler, &BaseHandler::nextTask, nullptr, nullptr);
    s.handler.startNoMeasurement();
    EXPECT_EQ(s.handler.steps(), (std::vector<uint32_t>{59, 60, 62, 53, 63}));
    EXPECT_EQ(s.handler.stepIndex(), 1u);
    s.handler.nextStep(T::AUTO_FLAME_MEASUREMENT); // not in the list
    EXPECT_EQ(s.handler.stepIndex(), 1u);
    s.handler.cancelStep(T::AUTO_NO_MEASUREMENT);
    EXPECT_EQ(s.handler.stepIndex(), 0u);
}

// The storage question: the row the user picks stands for the slot its set occupies; -1
// declines; only the tool's slots are offered, never a basis set.
TEST(AutoSetupHandler, StorageSlotAnswerIsTheRowsSlot)
{
    Screens s([](AutoSetupRig& rig) {
        for (uint16_t p = 100; p < 110; ++p)
            rig.storage->setSet(Block::External, p, AutoLearnSets::stored(p));
        rig.storage->setSet(Block::External, 1100 + kRange, AutoLearnSets::stored(7));
    });
    QObject::disconnect(&s.handler, &BaseHandler::nextTask, nullptr, nullptr);
    s.handler.setStorageSlotIndex(0); // no question: nothing
    QSignalSpy asked(&s.handler, &AutoSetupHandler::storageSlotRequested);
    QSignalSpy pending(&s.handler, &AutoSetupHandler::storageRequestPendingChanged);
    QSignalSpy announced(&s.handler, &BaseHandler::nextTask);
    s.handler.startBacklightOnlyMeasurement(false);
    ASSERT_TRUE(announced.wait(20000)); // the measurement runs; the user ends it
    s.rig.burner.burn(*s.rig.measurement, false);
    s.handler.nextStep(T::AUTO_BACKLIGHT_MEASUREMENT);
    ASSERT_TRUE(asked.wait(20000));
    // The worker waits for the user, however long that takes.
    EXPECT_EQ(s.handler.worker()->storageQuestionLimit(), std::nullopt);
    EXPECT_TRUE(s.handler.storageRequestPending());
    EXPECT_EQ(pending.count(), 1);
    AutoLearnListModel* slotModel = s.handler.slotSelectModel();
    ASSERT_EQ(slotModel, s.handler.backlightSlotModel());
    ASSERT_EQ(slotModel->rowCount(), 10);
    // With the first row gone, row 4 is the set of another slot than slot 4.
    slotModel->removeEntry(slotModel->entries()[0].uuid);
    const auto position = *slotModel->entries()[4].data.backlight.storagePosition;
    ASSERT_NE(position, 104u);
    s.handler.setStorageSlotIndex(4);
    // Answered: the question is over, and a second answer reaches nobody.
    EXPECT_FALSE(s.handler.storageRequestPending());
    EXPECT_EQ(pending.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rig.storage->savedSet(position).has_value(); }, 20000));
    EXPECT_EQ(s.rig.storage->savedSet(position)->values[0][1][0], 1000u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced.count() >= 2; }, 20000)) << "the setup did not go on";
    EXPECT_EQ(announced.back().front().value<AutoSetupTask>().type(), T::APPROVE_AUTO_RESULT);
}

// The device reports that the FFDT changed during the first measurement: the next screen comes
// at once with the explanation, and the measurement's temperature poll ends with it. The second
// measurement starts afresh: its clean result announces the result screen once, not a second
// time for the old report.
TEST(AutoSetupHandler, CalculationStatusAppliesToItsOwnMeasurementOnly)
{
    TranslationScope english("en_US");
    Screens s(seedStored);
    s.screenOverride = [&s](const AutoSetupTask& step) {
        if (step.type() == T::AUTO_FLAME_MEASUREMENT) {
            s.rig.burner.burn(*s.rig.measurement, true);
            s.rig.measurement->setStatus(2);
            s.handler.nextStep(step.type());
            return true;
        }
        if (step.type() == T::AUTO_WAIT_BACKLIGHT_MEASUREMENT)
            return true; // the user reads the message first
        return step.type() == T::APPROVE_AUTO_RESULT;
    };
    s.handler.startFlameMeasurement();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.announced.size() == 2 && !s.handler.isBusy(); }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(s.announced, (std::vector<int>{55, 57}));
    EXPECT_EQ(s.handler.calcStatus(), 2u);
    EXPECT_EQ(s.handler.errorMessage(), QStringLiteral("Could not process intensity readings"));
    EXPECT_TRUE(s.handler.errorExplanation().contains("FFDT"));
    // The measurement's second part, then that of the screen announced at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.duringCodes.size() >= 2 && !s.handler.isBusy(); }, 20000));
    EXPECT_FALSE(s.handler.worker()->temperaturePollRunning());

    s.handler.nextStep(T::AUTO_WAIT_BACKLIGHT_MEASUREMENT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.announced.size() >= 4; }, 20000));
    QTest::qWait(300);
    EXPECT_EQ(s.announced, (std::vector<int>{55, 57, 58, 62}));
    EXPECT_EQ(s.handler.calcStatus(), 0u);
}

// A stored set with background data only is no flame measurement.
TEST(AutoSetupHandler, BackgroundOnlySetIsRefusedAsFlame)
{
    Screens s([](AutoSetupRig& rig) {
        auto background = AutoLearnSets::stored(10);
        background.range = kRange;
        rig.storage->setSet(Block::External, 104, background);
    });
    QObject::disconnect(&s.handler, &BaseHandler::nextTask, nullptr, nullptr);
    QSignalSpy listed(&s.handler, &AutoSetupHandler::autoLearnDataListModelChanged);
    s.handler.startNoMeasurement();
    ASSERT_TRUE(listed.wait(20000));
    QString backgroundRow;
    for (const auto& entry : s.handler.autoLearnDataListModel()->entries())
        if (entry.data.backlight.valid)
            backgroundRow = entry.uuid;
    ASSERT_FALSE(backgroundRow.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.handler.isBusy(); }, 20000));
    s.handler.selectStoredFlameMeasurement(backgroundRow);
    EXPECT_FALSE(s.handler.reader()->data()->flame.valid);
    s.handler.selectStoredBacklightMeasurement(backgroundRow);
    EXPECT_TRUE(s.handler.reader()->data()->backlight.valid);
    EXPECT_EQ(s.handler.reader()->data()->backlight.storagePosition, 104u);
}

// A second init while the first worker still runs its preparation: the old workers end in
// their own thread, the new one takes over. A released worker's address may come back for a
// new one, so the workers are told apart by their lives, not by their addresses.
TEST(AutoSetupHandler, SecondInitReplacesTheWorkerSafely)
{
    Screens s;
    struct Released {
        std::atomic<bool> destroyed{false};
        std::atomic<bool> inWorkerThread{false};
    };
    auto first = std::make_shared<Released>();
    auto second = std::make_shared<Released>();
    const auto watch = [](AutoSetupWorker* worker, std::shared_ptr<Released> released) {
        // Runs where the worker is destroyed.
        QObject::connect(worker, &QObject::destroyed, [released] {
            released->inWorkerThread = QThread::currentThread() == WorkerThread::thread();
            released->destroyed = true;
        });
    };
    watch(s.handler.worker(), first);
    QSignalSpy prepared(&s.handler, &AutoSetupHandler::hasStoredMeasurementsChanged);
    s.handler.init(s.task);
    watch(s.handler.worker(), second);
    s.handler.init(s.task);
    QPointer<AutoSetupWorker> current(s.handler.worker());
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.count() >= 1 && s.handler.workerCount() == 2; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->destroyed && second->destroyed; }, 20000));
    EXPECT_TRUE(first->inWorkerThread);
    EXPECT_TRUE(second->inWorkerThread);
    // Both released workers are gone and the handler's is alive: it is neither of them.
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(s.handler.worker(), current.data());
    EXPECT_TRUE(s.handler.isInitialized());
}

TEST(AutoSetupHandler, DecliningTheSlotCancelsTheQuestion)
{
    Screens s;
    QObject::disconnect(&s.handler, &BaseHandler::nextTask, nullptr, nullptr);
    Question<size_t> question;
    QMetaObject::invokeMethod(&s.handler, "requestStorageSlot", Q_ARG(PromiseRef<size_t>, question.ref()),
                              Q_ARG(AutoLearn::MeasurementType, AutoLearn::Flame));
    EXPECT_TRUE(s.handler.storageRequestPending());
    s.handler.setStorageSlotIndex(-1);
    EXPECT_FALSE(s.handler.storageRequestPending());
    try {
        question.wait(std::chrono::milliseconds(1000));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "User Canceled");
    }
}

// The screen goes while the worker's question is still on its way to it: the worker must not
// wait for an answer nobody can give, which would also hold up the program's exit. It goes
// on without storing the measurement, ends its step and is destroyed in its thread.
TEST(AutoSetupHandler, AHandlerGoneBeforeItsQuestionArrivesEndsTheQuestion)
{
    WorkerThread::create();
    AutoSetupRig rig;
    for (uint16_t p = 0; p < 10; ++p) {
        auto set = AutoLearnSets::stored(p);
        set.range = kRange;
        rig.storage->setSet(Block::External, p, set);
    }
    FakeWaits waits;
    auto handler = std::make_unique<AutoSetupHandler>();
    handler->setWorkerTiming({waits.sleep(), [] { return int64_t{1800000000}; }});
    QSignalSpy prepared(handler.get(), &AutoSetupHandler::hasStoredMeasurementsChanged);
    handler->init(AssistedSetupTask(T::SELECT_AUTOMATIC_SETUP, rig.master(), rig.safetyTag(), kDeviceType, kRange));
    ASSERT_TRUE(prepared.wait(20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handler->isBusy(); }, 20000));
    auto fakeNow = std::make_shared<std::chrono::milliseconds>(std::chrono::hours(24 * 365 * 50));
    handler->reader()->setClock([fakeNow] {
        *fakeNow += std::chrono::seconds(300);
        return Time::Point(*fakeNow);
    });

    AutoSetupWorker* worker = handler->worker();
    // Far beyond this test's own bound: a worker left waiting fails the test, not the run.
    worker->setStorageQuestionLimit(std::chrono::seconds(120));
    const auto asking = std::make_shared<std::atomic<bool>>(false);
    const auto gone = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(worker, &AutoSetupWorker::storageSlotRequested, worker, [asking] { *asking = true; },
                     Qt::DirectConnection);
    QObject::connect(worker, &QObject::destroyed, [gone] { *gone = true; });
    bool measured = false;
    QObject::connect(handler.get(), &BaseHandler::nextTask, handler.get(), [&](QVariant v) {
        if (v.value<AutoSetupTask>().type() != T::AUTO_FLAME_MEASUREMENT)
            return;
        rig.burner.burn(*rig.measurement, true);
        handler->nextStep(T::AUTO_FLAME_MEASUREMENT);
        measured = true;
    });
    handler->startFlameOnlyMeasurement(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return measured; }, 20000));
    // No events from here on: the question stays queued for the handler.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!*asking && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(*asking) << "the worker never asked";
    handler.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return gone->load(); }, 30000)) << "the worker still waits for an answer";
    for (uint16_t p = 0; p < 10; ++p)
        EXPECT_FALSE(rig.storage->savedSet(p).has_value()) << "slot " << p;
    // The simulated device outlives the worker's step in every case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone->load(); }, 180000));
}

// After an evaluation: filter and weight edits, the selected channel and the rating.
TEST(AutoSetupHandler, EditsRecomputeTheSuggestion)
{
    Screens s;
    QObject::disconnect(&s.handler, &BaseHandler::nextTask, nullptr, nullptr);
    *s.handler.reader()->data() = AutoLearnCases::example();
    AutoLearn::Algorithm::Suggestion suggestion;
    ASSERT_EQ(AutoLearn::Algorithm::process(suggestion, AutoLearnCases::example(), kDeviceType), AutoLearn::Algorithm::Success);
    QMetaObject::invokeMethod(&s.handler, "updateFromAutoLearn", Q_ARG(AutoLearn::Algorithm::ProcessError, AutoLearn::Algorithm::Success));
    EXPECT_TRUE(s.handler.hasFlameMeasurement());
    EXPECT_EQ(s.handler.filterListModel()->rowCount(), 10);
    EXPECT_TRUE(s.handler.filterListModel()->hasFlameData());

    s.handler.setUiWeight(50);
    EXPECT_EQ(s.handler.filter(), s.handler.editedSettings().ranges[kRange].filterIndexUV);
    s.handler.setUiWeight(49);
    EXPECT_EQ(s.handler.filter(), s.handler.editedSettings().ranges[kRange].filterIndexIR);
    s.handler.setUiWeight(100);

    QSignalSpy suggestionSpy(&s.handler, &AutoSetupHandler::suggestionChanged);
    QSignalSpy errorSpy(&s.handler, &AutoSetupHandler::errorMessageChanged);
    QSignalSpy qualitySpy(&s.handler, &AutoSetupHandler::settingsQualityChanged);
    QSignalSpy weightSpy(&s.handler, &AutoSetupHandler::uiWeightChanged);
    s.handler.setFilter(s.handler.filter());
    EXPECT_EQ(suggestionSpy.count(), 1);
    EXPECT_GE(errorSpy.count(), 1);
    EXPECT_EQ(qualitySpy.count(), 1);
    suggestionSpy.clear();
    qualitySpy.clear();
    s.handler.setUiWeight(s.handler.uiWeight());
    EXPECT_EQ(weightSpy.count(), 0);
    EXPECT_EQ(suggestionSpy.count(), 0);
    EXPECT_EQ(qualitySpy.count(), 0);

    // Reading the rating changes nothing.
    errorSpy.clear();
    const int quality = s.handler.settingsQuality();
    EXPECT_EQ(s.handler.settingsQuality(), quality);
    EXPECT_EQ(errorSpy.count(), 0);

    // A warning withdraws the suggestion and rates 2, its texts stay.
    QMetaObject::invokeMethod(&s.handler, "updateFromAutoLearn", Q_ARG(AutoLearn::Algorithm::ProcessError, AutoLearn::Algorithm::Unknown));
    EXPECT_EQ(s.handler.settingsQuality(), 2);
    EXPECT_FALSE(s.handler.hasSuggestedIntensityThreshold());
    EXPECT_EQ(s.handler.errorMessage(), AutoSetupHandler::warningOf(AutoLearn::Algorithm::Unknown).title);
    EXPECT_FALSE(s.handler.errorMessage().contains("screwed"));
}

TEST(AutoSetupHandler, WarningTextsInBothLanguages)
{
    for (int error = 1; error <= 7; ++error) {
        const auto english = AutoSetupHandler::warningOf(error);
        TranslationScope german("de_DE");
        ASSERT_TRUE(german.loaded());
        const auto translated = AutoSetupHandler::warningOf(error);
        EXPECT_FALSE(translated.title.isEmpty()) << error;
        EXPECT_FALSE(translated.title.startsWith("warning_")) << error;
        EXPECT_FALSE(translated.courseOfAction.startsWith("warning_")) << error;
    }
    EXPECT_TRUE(AutoSetupHandler::warningOf(0).title.isEmpty());
    EXPECT_TRUE(AutoSetupHandler::warningOf(8).title.isEmpty());
    TranslationScope english("en_US");
    EXPECT_EQ(AutoSetupHandler::warningOf(1).title, QStringLiteral("FFDT was changed during auto learn"));
}

// The result screen's setters, as the interface writes them (through the property, with the
// value as typed): a value the setting's parameter cannot hold leaves the setting as it was
// and is reported; nothing is cut or wrapped on its way in.
struct SetterCase {
    const char* name;
    QVariant value;
    std::optional<double> stored; // none: refused
};

void checkSetter(const char* property, double start, const std::function<double(const SafetyParameters::RangeSettings&)>& field,
                 const std::vector<SetterCase>& cases)
{
    TranslationScope english("en_US");
    for (const SetterCase& c : cases) {
        AutoSetupHandler handler;
        ASSERT_TRUE(handler.setProperty(property, start)) << property;
        ASSERT_EQ(field(handler.editedSettings().ranges[0]), start) << property;
        QSignalSpy errors(&handler, &BaseHandler::workerErrorChanged);
        handler.setProperty(property, c.value);
        const double held = field(handler.editedSettings().ranges[0]);
        if (c.stored) {
            EXPECT_EQ(held, *c.stored) << property << " " << c.name;
            EXPECT_EQ(errors.count(), 0) << property << " " << c.name;
        } else {
            EXPECT_EQ(held, start) << property << " " << c.name << ": the setting changed";
            EXPECT_EQ(handler.property(property).toDouble(), start) << property << " " << c.name;
            ASSERT_EQ(errors.count(), 1) << property << " " << c.name << ": not reported";
            EXPECT_TRUE(handler.workerError().contains("the previous value stays")) << handler.workerError().toStdString();
        }
    }
}

TEST(AutoSetupHandler, FilterSetterTakesOnlyFilters0To9)
{
    checkSetter("filter", 4, [](const SafetyParameters::RangeSettings& r) { return r.filterIndexIR; },
                {{"first", 0, 0}, {"last", 9, 9}, {"one past the last", 10, std::nullopt},
                 {"negative", -1, std::nullopt}, {"256 (0 in a byte)", 256, std::nullopt}});
}

TEST(AutoSetupHandler, UiWeightSetterTakesOnly0To100)
{
    checkSetter("uiWeight", 30, [](const SafetyParameters::RangeSettings& r) { return r.uiWeight; },
                {{"IR alone", 0, 0}, {"UV alone", 100, 100}, {"101", 101, std::nullopt},
                 {"negative", -1, std::nullopt}, {"256 (0 in a byte)", 256, std::nullopt}});
}

TEST(AutoSetupHandler, FfdtSetterTakesOnlyWhat16BitsHold)
{
    checkSetter("ffdt", 140, [](const SafetyParameters::RangeSettings& r) { return r.ffdt; },
                {{"1.9 s", 190.0, 190}, {"a fraction of 10 ms is dropped", 190.7, 190}, {"largest", 65535.0, 65535},
                 {"65536 (0 in 16 bits)", 65536.0, std::nullopt}, {"70000", 70000.0, std::nullopt},
                 {"negative", -1.0, std::nullopt}, {"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt}});
}

// Up to the highest the device accepts, as every entry of the threshold.
TEST(AutoSetupHandler, IntensityThresholdSetterTakesOnlyWhatTheDeviceAccepts)
{
    checkSetter("intensityThreshold", 1400, [](const SafetyParameters::RangeSettings& r) { return r.thresholds.intensityThreshold(); },
                {{"2000", 2000.0, 2000}, {"highest the device accepts", 4294967293.0, 4294967293.0},
                 {"one above it", 4294967294.0, std::nullopt}, {"largest of 32 bits", 4294967295.0, std::nullopt},
                 {"2^32 (0 in 32 bits)", 4294967296.0, std::nullopt}, {"2^32 + 2000", 4294969296.0, std::nullopt},
                 {"negative", -1.0, std::nullopt}, {"fraction", 1500.5, std::nullopt},
                 {"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt}});
}

TEST(AutoSetupHandler, BlockThresholdSetterTakesOnlyWhat16BitsHold)
{
    checkSetter("blockThreshold", 110, [](const SafetyParameters::RangeSettings& r) { return r.thresholds.blockThreshold(); },
                {{"25", 25.0, 25}, {"largest", 65535.0, 65535}, {"65536 (0 in 16 bits)", 65536.0, std::nullopt},
                 {"negative", -5.0, std::nullopt}, {"fraction", 120.5, std::nullopt}});
}

// "FFDT wrong", a new FFDT, then the stored measurements only: no measurement step writes the
// FFDT, so the step before the result does; the result and the transfer keep it. A device
// that refuses it stops the setup before the result, and says so.
TEST(AutoSetupHandler, StoredMeasurementsOnlyWriteTheChosenFfdt)
{
    using Section = SafetyDataMap::Section;
    for (const bool refused : {false, true}) {
        TranslationScope english("en_US");
        Screens s(seedStored);
        const auto before = s.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1);
        const auto chosen = static_cast<uint16_t>(before == 190 ? 250 : 190);
        s.handler.setFfdt(chosen);
        ASSERT_EQ(s.handler.ffdt(), chosen);
        if (refused) {
            Sim::SafetyGatewayFaults faults;
            faults.block[0].exception = 2;
            faults.block[1].exception = 2;
            s.rig.session.device->setFaults(faults);
            QSignalSpy errors(&s.handler, &BaseHandler::workerErrorChanged);
            s.handler.startNoMeasurement();
            ASSERT_TRUE(errors.wait(30000));
            EXPECT_EQ(s.handler.workerError(), AutoSetupHandler::stepErrorText(AutoSetupHandler::Phase::Before,
                                                                                AutoSetupWorker::ChangeFfdtFailed));
            EXPECT_EQ(s.announced, (std::vector<int>{60, 61})) << "a result without the chosen FFDT";
            s.rig.session.device->setFaults({});
            EXPECT_EQ(s.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1), before);
            continue;
        }
        s.handler.startNoMeasurement();
        ASSERT_TRUE(s.runToTransfer());
        EXPECT_EQ(s.duringCodes.back(), AutoSetupWorker::NoError) << s.handler.workerError().toStdString();
        EXPECT_TRUE(s.handler.workerError().isEmpty()) << s.handler.workerError().toStdString();
        EXPECT_EQ(s.handler.editedSettings().ranges[kRange].ffdt, chosen);
        EXPECT_EQ(s.handler.currentFFDT(), chosen);
        EXPECT_EQ(s.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section0), chosen);
        EXPECT_EQ(s.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1), chosen);
        EXPECT_EQ(s.rig.readObject(3213), SetupUtils::safetyParameterChecksum(s.handler.editedSettings()));
    }
}

// The device holds a block threshold beyond the result screen's slider (a restore wrote it).
// On the result screen the user keeps it and takes the highest intensity threshold the device
// accepts, after one more was refused: the transfer writes the threshold, the block threshold
// stays as held, and the checksums agree.
TEST(AutoSetupHandler, ValuesChosenOnTheResultScreenReachTheDeviceAsChosen)
{
    using Section = SafetyDataMap::Section;
    TranslationScope english("en_US");
    Screens s([](AutoSetupRig& rig) { rig.hold(SafetyParamId::BlockIntensityThreshold, kRange, 20000); });
    bool refused = false;
    s.screenOverride = [&](const AutoSetupTask& step) {
        if (step.type() != T::APPROVE_AUTO_RESULT)
            return false;
        const uint32_t before = s.handler.editedSettings().ranges[kRange].thresholds.intensityThreshold();
        QSignalSpy errors(&s.handler, &BaseHandler::workerErrorChanged);
        s.handler.setIntensityThreshold(4294967294.0);
        refused = errors.count() == 1
            && s.handler.editedSettings().ranges[kRange].thresholds.intensityThreshold() == before;
        s.handler.setWorkerError(QString());
        s.handler.setIntensityThreshold(4294967293.0);
        EXPECT_EQ(s.handler.currentSettings().ranges[kRange].thresholds.blockThreshold(), 20000u);
        s.handler.setBlockThreshold(20000);
        s.handler.nextStep(step.type());
        return true;
    };
    s.handler.startFlameMeasurement();
    ASSERT_TRUE(s.runToTransfer()) << s.handler.workerError().toStdString();
    EXPECT_TRUE(refused) << "a threshold above the highest the device accepts was taken";
    EXPECT_EQ(s.duringCodes.back(), AutoSetupWorker::NoError) << s.handler.workerError().toStdString();
    EXPECT_EQ(s.rig.deviceValue(SafetyParamId::IntensityThreshold, kRange, Section::Section1), 4294967293u);
    EXPECT_EQ(s.rig.deviceValue(SafetyParamId::BlockIntensityThreshold, kRange, Section::Section1), 20000u);
    EXPECT_EQ(s.handler.transferCheckSumReadBack(), s.handler.transferCheckSumWritten());
    EXPECT_EQ(s.rig.readObject(3213), referenceChecksumOfDevice(*s.rig.session.device));
}

// Every flame slot is in use and the user stores the new measurement nowhere: the setup goes on
// with it to the result and the transfer; no stored set is replaced.
TEST(AutoSetupHandler, DecliningTheSlotGoesOnWithTheMeasurementUnstored)
{
    const auto seeded = [](uint16_t p) {
        auto set = AutoLearnSets::stored(p);
        set.range = kRange;
        return set;
    };
    Screens s([&](AutoSetupRig& rig) {
        for (uint16_t p = 0; p < 10; ++p)
            rig.storage->setSet(Block::External, p, seeded(p));
    });
    QObject::connect(&s.handler, &AutoSetupHandler::storageSlotRequested, &s.handler,
                     [&s] { s.handler.setStorageSlotIndex(-1); });
    s.handler.startFlameOnlyMeasurement(false);
    ASSERT_TRUE(s.runToTransfer()) << s.handler.workerError().toStdString();
    EXPECT_EQ(s.announced, (std::vector<int>{55, 62, 53}));
    EXPECT_TRUE(s.handler.workerError().isEmpty()) << s.handler.workerError().toStdString();
    EXPECT_EQ(s.duringCodes.back(), AutoSetupWorker::NoError);
    for (uint16_t p = 0; p < 10; ++p)
        EXPECT_EQ(s.rig.storage->set(Block::External, p), seeded(p)) << "slot " << p << " was replaced";
    // The measurement itself went to the device as learn data of the range.
    const auto learned = s.rig.storage->savedSet(1000 + kRange);
    ASSERT_TRUE(learned.has_value());
    EXPECT_EQ(learned->values[0][0][0], 3000u);
}

} // namespace AutoSetupHandlerTest

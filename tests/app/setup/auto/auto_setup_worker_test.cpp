// The automatic setup's worker against the simulated flame monitor, its steps called directly
// in the test's thread (its signals arrive at once), every wait on a fake clock.

#include "auto_setup_rig.h"
#include "../autolearn_rig.h"

#include "setup/auto/auto_setup_worker.h"
#include "setup/autolearn_reader.h"
#include "setup/setup_utils.h"
#include "shell/framework/task_enum.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace AutoSetupWorkerTest {

using Code = AutoSetupWorker::ErrorCode;
using Section = SafetyDataMap::Section;
using Block = Sim::AutoLearnStorage::Block;
constexpr uint16_t kRange = 1;

// The worker with everything it reports.
class WorkerRig {
public:
    // A device of four ranges unless the type and the simulated controllers say otherwise.
    explicit WorkerRig(uint64_t deviceType = 0x0011723061112000ull, const Sim::SafetyGatewayConfig& safety = {})
        : rig(safety)
        , suggestion(std::make_shared<AutoLearn::Algorithm::Suggestion>())
        , reader(std::make_shared<AutoLearn::Reader>(rig.service(), rig.dataMap()))
        , worker(suggestion, reader, rig.master())
    {
        worker.setTiming({waits.sleep(), [] { return int64_t{1800000000}; }});
        worker.setSafetyTag(rig.safetyTag());
        worker.setActiveRange(kRange);
        worker.setDeviceType(deviceType);
        reader->setClock([this] {
            fakeNow += std::chrono::seconds(300);
            return Time::Point(fakeNow);
        });
        QObject::connect(&worker, &AutoSetupWorker::beforeTaskFinished, [this](Code c) { before.push_back(c); });
        QObject::connect(&worker, &AutoSetupWorker::duringTaskFinished, [this](Code c) { during.push_back(c); });
        QObject::connect(&worker, &AutoSetupWorker::afterTaskFinished, [this](Code c) { after.push_back(c); });
        QObject::connect(&worker, &AutoSetupWorker::readParamsETA, [this](int ms) { etas.push_back(ms); });
        QObject::connect(&worker, &AutoSetupWorker::transferProgress, [this](float p) { progress.push_back(p); });
        QObject::connect(&worker, &AutoSetupWorker::transferResult,
                         [this](QString w, QString r) { checksums.emplace_back(w, r); });
        QObject::connect(&worker, &AutoSetupWorker::preparationFinished, [this](bool ok) { prepared.push_back(ok); });
    }

    // prepare, then the settings read of a first measurement step.
    void prepareAndRead()
    {
        worker.prepare();
        ASSERT_EQ(prepared, std::vector<bool>{true});
        worker.setTask(TaskEnum::AUTO_FLAME_MEASUREMENT);
        worker.duringTask();
        ASSERT_EQ(during, std::vector<Code>{Code::NoError});
        worker.cancelTask();
        during.clear();
        waits.clear();
    }

    void measure(uint32_t task, bool flameBurning)
    {
        worker.setTask(task);
        worker.beforeTask();
        rig.burner.burn(*rig.measurement, flameBurning);
        worker.duringTask();
        worker.afterTask();
    }

    AutoSetupRig rig;
    FakeWaits waits;
    std::chrono::milliseconds fakeNow{std::chrono::hours(24 * 365 * 50)};
    std::shared_ptr<AutoLearn::Algorithm::Suggestion> suggestion;
    std::shared_ptr<AutoLearn::Reader> reader;
    AutoSetupWorker worker;
    std::vector<Code> before, during, after;
    std::vector<int> etas;
    std::vector<float> progress;
    std::vector<std::pair<QString, QString>> checksums;
    std::vector<bool> prepared;
};

TEST(AutoSetupWorker, UnchangedFfdtWritesNothingAndAChangedOneGoesToSection0Then1900MsLaterToSection1)
{
    WorkerRig w;
    w.prepareAndRead();
    const auto old = w.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1);

    w.worker.setTask(TaskEnum::AUTO_FLAME_MEASUREMENT);
    w.worker.beforeTask();
    EXPECT_EQ(w.before, std::vector<Code>{Code::NoError});
    EXPECT_TRUE(w.waits.waits().empty());
    EXPECT_EQ(w.rig.measurement->resets(), 1u);

    auto proposed = w.worker.currentSettings();
    const uint16_t ffdt = static_cast<uint16_t>(old + 37);
    proposed.ranges[kRange].ffdt = ffdt;
    w.worker.setProposedSettings(proposed);
    uint64_t section0AtPause = 0, section1AtPause = 0;
    w.waits.onWait([&](size_t) {
        section0AtPause = w.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section0);
        section1AtPause = w.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1);
    });
    w.worker.beforeTask();
    EXPECT_EQ(w.before.back(), Code::NoError);
    EXPECT_EQ(w.waits.waits(), std::vector<int64_t>{1900});
    EXPECT_EQ(section0AtPause, ffdt);
    EXPECT_EQ(section1AtPause, old);
    EXPECT_EQ(w.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1), ffdt);
    EXPECT_EQ(w.rig.measurement->resets(), 2u);
}

// A refused FFDT write is final; the measurement must not start with the old FFDT.
TEST(AutoSetupWorker, FailedFfdtWriteReportsCode2AndStartsNoMeasurement)
{
    WorkerRig w;
    w.prepareAndRead();
    auto proposed = w.worker.currentSettings();
    proposed.ranges[kRange].ffdt = static_cast<uint16_t>(proposed.ranges[kRange].ffdt + 10);
    w.worker.setProposedSettings(proposed);
    Sim::SafetyGatewayFaults faults;
    faults.block[0].exception = 2;
    faults.block[1].exception = 2;
    w.rig.session.device->setFaults(faults);

    w.worker.setTask(TaskEnum::AUTO_BACKLIGHT_MEASUREMENT);
    w.worker.beforeTask();
    EXPECT_EQ(w.before, std::vector<Code>{Code::ChangeFfdtFailed});
    EXPECT_EQ(w.rig.measurement->resets(), 0u);
}

// The connection drops: the start waits in 500 ms steps until the service reports it again
// and then repeats; a stopped service ends the wait at once.
TEST(AutoSetupWorker, LostConnectionWaitsIn500MsStepsAndRepeatsOnceConnected)
{
    WorkerRig w;
    w.prepareAndRead();
    w.rig.session.rig.transport->setLinkUp(false);
    w.waits.onWait([&](size_t n) {
        if (n == 3) {
            w.rig.session.rig.transport->setLinkUp(true);
            (void)w.rig.readObject(2057); // the hub's polls bring the state back
        }
    });
    w.worker.setTask(TaskEnum::AUTO_FLAME_MEASUREMENT);
    w.worker.beforeTask();
    EXPECT_EQ(w.before, std::vector<Code>{Code::NoError});
    EXPECT_EQ(w.waits.waits(), (std::vector<int64_t>{500, 500, 500}));
    EXPECT_EQ(w.rig.measurement->resets(), 1u);

    w.waits.clear();
    w.rig.service()->stop();
    w.worker.beforeTask();
    EXPECT_EQ(w.before.back(), Code::StartMeasurementFailed);
    EXPECT_TRUE(w.waits.waits().empty());
}

// The device forgot the secured session: waiting cannot bring it back, only the hub's new login
// can, and that login is a job of the same worker thread. The step fails at once.
TEST(AutoSetupWorker, ALostSessionEndsTheWaitAtOnce)
{
    WorkerRig w;
    w.prepareAndRead();
    w.rig.session.rig.expireSession();
    w.worker.setTask(TaskEnum::AUTO_FLAME_MEASUREMENT);
    w.worker.beforeTask();
    EXPECT_EQ(w.before, std::vector<Code>{Code::StartMeasurementFailed});
    EXPECT_EQ(w.rig.service()->state(), Vexa::TavoService::ConnectionState::SessionLost);
    EXPECT_TRUE(w.waits.waits().empty());
}

// A connection that never comes back: the wait is bounded and the step fails.
TEST(AutoSetupWorker, ConnectionWaitIsBounded)
{
    WorkerRig w;
    w.prepareAndRead();
    w.rig.session.rig.transport->setLinkUp(false);
    w.worker.setTask(TaskEnum::AUTO_FLAME_MEASUREMENT);
    w.worker.beforeTask();
    EXPECT_EQ(w.before, std::vector<Code>{Code::StartMeasurementFailed});
    const auto waits = w.waits.waits();
    const auto limit = AutoSetupWorker::ConnectionWaitLimit / AutoSetupWorker::ConnectionPoll;
    EXPECT_EQ(waits.size(), static_cast<size_t>(limit));
}

TEST(AutoSetupWorker, SecondMeasurementReadsNoSettingsAndGivesNoEstimate)
{
    WorkerRig w;
    w.worker.prepare();
    w.worker.setTask(TaskEnum::AUTO_FLAME_MEASUREMENT);
    w.worker.duringTask();
    ASSERT_FALSE(w.etas.empty());
    EXPECT_EQ(w.etas.back(), 0);
    for (const int eta : w.etas)
        EXPECT_GE(eta, 0);
    w.etas.clear();
    w.worker.setTask(TaskEnum::AUTO_BACKLIGHT_MEASUREMENT);
    w.worker.duringTask();
    EXPECT_TRUE(w.etas.empty());
}

TEST(AutoSetupWorker, CancelStopsOnlyTheTemperaturePoll)
{
    WorkerRig w;
    w.prepareAndRead();
    w.worker.setTask(TaskEnum::AUTO_FLAME_MEASUREMENT);
    w.worker.beforeTask();
    w.worker.duringTask();
    EXPECT_TRUE(w.worker.temperaturePollRunning());
    bool canceled = false;
    QObject::connect(&w.worker, &AutoSetupWorker::taskCanceled, [&] { canceled = true; });
    w.worker.cancelTask();
    EXPECT_TRUE(canceled);
    EXPECT_FALSE(w.worker.temperaturePollRunning());
    EXPECT_EQ(w.rig.measurement->resets(), 1u); // the device's measurement goes on
}

// Every backlight slot is taken: the user's answer 3 stores into 103; a refusal stores
// nothing, and the setup goes on with the measurement.
TEST(AutoSetupWorker, FullSlotsAskTheUser)
{
    struct Case {
        const char* name;
        std::optional<size_t> answer; // none: cancelled
        Code code;
        std::optional<uint16_t> storedAt;
    };
    const Case cases[] = {
        {"answer 3", 3, Code::NoError, 103},
        {"cancelled", std::nullopt, Code::NoError, std::nullopt},
        {"index 10", 10, Code::NoError, std::nullopt},
    };
    for (const Case& c : cases) {
        WorkerRig w;
        for (uint16_t p = 100; p < 110; ++p)
            w.rig.storage->setSet(Block::External, p, AutoLearnSets::stored(p));
        w.prepareAndRead();
        QObject::connect(&w.worker, &AutoSetupWorker::storageSlotRequested,
                         [&](PromiseRef<size_t> promise, AutoLearn::MeasurementType type) {
                             EXPECT_EQ(type, AutoLearn::Backlight);
                             if (c.answer)
                                 promise.setValue(*c.answer);
                             else
                                 promise.cancel();
                         });
        w.measure(TaskEnum::AUTO_BACKLIGHT_MEASUREMENT, false);
        EXPECT_EQ(w.after, std::vector<Code>{c.code}) << c.name;
        EXPECT_TRUE(w.reader->data()->backlight.valid) << c.name << ": the measurement is kept for the setup";
        for (uint16_t p = 100; p < 110; ++p) {
            const auto saved = w.rig.storage->savedSet(p);
            const bool replaced = saved && saved->commentText() != AutoLearnSets::stored(p).commentText();
            EXPECT_EQ(replaced, c.storedAt == p) << c.name << " position " << p;
        }
    }
}

// The question has no time limit of its own; a bound a test sets, passed without an answer:
// no slot, nothing stored, and the setup does not go on past the open question.
TEST(AutoSetupWorker, StorageQuestionBoundSetByATest)
{
    WorkerRig w;
    for (uint16_t p = 0; p < 10; ++p)
        w.rig.storage->setSet(Block::External, p, AutoLearnSets::stored(p));
    w.prepareAndRead();
    w.worker.setStorageQuestionLimit(std::chrono::milliseconds(50));
    int asked = 0;
    QObject::connect(&w.worker, &AutoSetupWorker::storageSlotRequested, [&] { ++asked; });
    w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.after, std::vector<Code>{Code::NoStorageSlot});
    EXPECT_FALSE(w.rig.storage->savedSet(0).has_value());
}

// Nobody is left to answer (the handler goes): the open question ends at once as declined,
// and a later measurement asks nobody; the measurements are kept, nothing is stored.
TEST(AutoSetupWorker, ClosedQuestionsEndAtOnceAndAreNotAskedAgain)
{
    WorkerRig w;
    for (uint16_t p = 0; p < 10; ++p)
        w.rig.storage->setSet(Block::External, p, AutoLearnSets::stored(p));
    w.prepareAndRead();
    EXPECT_EQ(w.worker.storageQuestionLimit(), std::nullopt) << "the question has no time limit";
    // A question left open would otherwise hold this test for good.
    w.worker.setStorageQuestionLimit(std::chrono::seconds(30));
    int asked = 0;
    QObject::connect(&w.worker, &AutoSetupWorker::storageSlotRequested, [&](PromiseRef<size_t> promise) {
        ++asked;
        w.worker.closeStorageQuestions();
        EXPECT_FALSE(promise.isOpen()) << "the question stays open";
    });
    w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.after, std::vector<Code>{Code::NoError});
    EXPECT_TRUE(w.reader->data()->flame.valid);

    w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
    EXPECT_EQ(asked, 1) << "asked again after the questions were closed";
    EXPECT_EQ(w.after, (std::vector<Code>{Code::NoError, Code::NoError}));
    for (uint16_t p = 0; p < 10; ++p)
        EXPECT_FALSE(w.rig.storage->savedSet(p).has_value()) << "slot " << p;
}

TEST(AutoSetupWorker, MeasurementIsStoredInAFreeSlot)
{
    WorkerRig w;
    w.prepareAndRead();
    w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
    EXPECT_EQ(w.after, std::vector<Code>{Code::NoError});
    ASSERT_TRUE(w.reader->data()->flame.valid);
    EXPECT_EQ(w.reader->data()->flame.intensity[0].uvMin, 3000u);
    const auto saved = w.rig.storage->savedSet(0);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->values[0][0][0], 3000u);
}

// Three changed parameters per section: total 3 + 2 * 3 + 1 = 10 items.
TEST(AutoSetupWorker, TransferWritesReadsBackSendsLearnDataAndConfirms)
{
    WorkerRig w;
    w.prepareAndRead();
    w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
    w.measure(TaskEnum::AUTO_BACKLIGHT_MEASUREMENT, false);
    auto proposed = w.worker.currentSettings();
    proposed.ranges[kRange].ffdt = static_cast<uint16_t>(proposed.ranges[kRange].ffdt + 5);
    proposed.ranges[kRange].filterIndexUV = 4;
    proposed.ranges[kRange].thresholds.setIntensityThreshold(2345);
    const auto list0 = SetupUtils::changedSafetyParameters(Section::Section0, w.worker.currentSettings(), proposed);
    const auto list1 = SetupUtils::changedSafetyParameters(Section::Section1, w.worker.currentSettings(), proposed);
    ASSERT_EQ(list0.size(), 3u);
    ASSERT_EQ(list1.size(), 3u);
    w.worker.setProposedSettings(proposed);
    w.progress.clear();
    w.waits.clear();
    w.during.clear();

    w.worker.setTask(TaskEnum::FINISH_SETUP);
    w.worker.duringTask();
    EXPECT_EQ(w.during, std::vector<Code>{Code::NoError});
    EXPECT_EQ(w.progress, (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(w.waits.waits(), (std::vector<int64_t>{1900, 1900, 1500}));
    EXPECT_EQ(w.rig.deviceValue(SafetyParamId::FilterUV, kRange, Section::Section1), 5u); // device holds index + 1
    EXPECT_EQ(w.rig.deviceValue(SafetyParamId::IntensityThreshold, kRange, Section::Section1), 2345u);
    const QString expected = SetupUtils::checksumText(SetupUtils::safetyParameterChecksum(proposed));
    ASSERT_FALSE(w.checksums.empty());
    EXPECT_EQ(w.checksums.back(), std::make_pair(expected, expected));
    const auto crc = w.rig.readObject(3213);
    ASSERT_TRUE(crc.has_value());
    EXPECT_EQ(SetupUtils::checksumText(*crc), expected);
    EXPECT_EQ(w.rig.readObject(2062).value_or(0) & 2u, 2u);
    ASSERT_TRUE(w.rig.storage->savedSet(1000 + kRange).has_value());
    EXPECT_EQ(w.rig.storage->savedSet(1000 + kRange)->values[0][0][0], 3000u);
    EXPECT_EQ(w.rig.storage->savedSet(1100 + kRange)->values[0][1][0], 1000u);
}

// A device with two ranges counts ranges C and D as zero bytes in its checksum: the written
// checksum is computed the same way, so a transfer the device took is confirmed there too.
TEST(AutoSetupWorker, OnATwoRangeDeviceATransferTheDeviceTookIsConfirmed)
{
    Sim::SafetyGatewayConfig twoRanges;
    twoRanges.rangeCount = 2;
    WorkerRig w(0x0011723051112000ull, twoRanges); // function class 5: ranges A and B
    w.prepareAndRead();
    w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
    w.measure(TaskEnum::AUTO_BACKLIGHT_MEASUREMENT, false);
    auto proposed = w.worker.currentSettings();
    proposed.ranges[kRange].thresholds.setIntensityThreshold(2345);
    w.worker.setProposedSettings(proposed);
    w.during.clear();

    w.worker.setTask(TaskEnum::FINISH_SETUP);
    w.worker.duringTask();
    EXPECT_EQ(w.during, std::vector<Code>{Code::NoError});
    EXPECT_EQ(w.rig.deviceValue(SafetyParamId::IntensityThreshold, kRange, Section::Section1), 2345u);
    ASSERT_FALSE(w.checksums.empty());
    EXPECT_EQ(w.checksums.back().first, w.checksums.back().second);
    EXPECT_EQ(w.rig.readObject(2062).value_or(0) & 2u, 2u);
}

TEST(AutoSetupWorker, TransferWithoutChangesWritesNothingButConfirms)
{
    WorkerRig w;
    w.prepareAndRead();
    w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
    w.waits.clear();
    w.during.clear();
    w.worker.setProposedSettings(w.worker.currentSettings());
    w.worker.setTask(TaskEnum::FINISH_SETUP);
    w.worker.duringTask();
    EXPECT_EQ(w.during, std::vector<Code>{Code::NoError});
    EXPECT_EQ(w.waits.waits(), std::vector<int64_t>{1500});
    EXPECT_EQ(w.progress.back(), 100.0f);
    EXPECT_EQ(w.rig.readObject(2062).value_or(0) & 2u, 2u);
}

TEST(AutoSetupWorker, ChecksumMismatchGivesCode9WithBothTextsAndLeavesTheControlWord)
{
    WorkerRig w;
    w.prepareAndRead();
    w.rig.checksumFaults->mismatch = true;
    const auto controlBefore = w.rig.readObject(2062);
    w.worker.setProposedSettings(w.worker.currentSettings());
    w.worker.setTask(TaskEnum::FINISH_SETUP);
    w.worker.duringTask();
    EXPECT_EQ(w.during, std::vector<Code>{Code::ValidateParamsFailed});
    ASSERT_EQ(w.checksums.size(), 2u);
    EXPECT_EQ(w.checksums[1].first, w.checksums[0].first);
    EXPECT_NE(w.checksums[1].second, w.checksums[1].first);
    EXPECT_NE(w.checksums[1].second, SetupUtils::checksumText(std::nullopt));
    EXPECT_EQ(w.rig.readObject(2062), controlBefore);
}

} // namespace AutoSetupWorkerTest

namespace AutoSetupWorkerTest {

// The device refuses a changed safety parameter, or the learn data: the transfer ends with the
// failure's code, the setup is not confirmed, and nothing after the failed part is written.
TEST(AutoSetupWorker, RefusedSectionWriteOrLearnDataIsReported)
{
    struct Case {
        const char* name;
        Code code;
    };
    const Case cases[] = {
        {"section write refused", Code::WriteParamsFailed},
        {"learn data refused", Code::StoreAutoLearnDataFailed},
    };
    for (const Case& c : cases) {
        WorkerRig w;
        w.prepareAndRead();
        w.measure(TaskEnum::AUTO_FLAME_MEASUREMENT, true);
        auto proposed = w.worker.currentSettings();
        const auto filterBefore = w.rig.deviceValue(SafetyParamId::FilterUV, kRange, Section::Section1);
        proposed.ranges[kRange].filterIndexUV = static_cast<uint8_t>(filterBefore == 5 ? 6 : 4);
        w.worker.setProposedSettings(proposed);
        if (c.code == Code::WriteParamsFailed) {
            Sim::SafetyGatewayFaults faults;
            faults.block[0].exception = 2;
            faults.block[1].exception = 2;
            w.rig.session.device->setFaults(faults);
        } else {
            // The basis positions, where the learn data goes, take no data set.
            w.rig.server().setWriteCheck(2886, [](uint16_t, const std::vector<uint8_t>& bytes) {
                return bytes.size() == 2 && (bytes[0] | bytes[1] << 8) >= 1000 ? uint8_t{4} : uint8_t{0};
            });
        }
        const auto controlBefore = w.rig.readObject(2062);
        w.during.clear();
        w.worker.setTask(TaskEnum::FINISH_SETUP);
        w.worker.duringTask();
        EXPECT_EQ(w.during, std::vector<Code>{c.code}) << c.name;
        EXPECT_EQ(w.progress.back(), 100.0f) << c.name;
        w.rig.session.device->setFaults({});
        EXPECT_EQ(w.rig.readObject(2062), controlBefore) << c.name << ": the setup was confirmed";
        const auto learned = w.rig.storage->savedSet(1000 + kRange);
        EXPECT_TRUE(!learned || learned->learningKind == 0) << c.name << ": learn data stored";
        if (c.code == Code::WriteParamsFailed)
            EXPECT_EQ(w.rig.deviceValue(SafetyParamId::FilterUV, kRange, Section::Section1), filterBefore) << c.name;
        else
            EXPECT_EQ(w.rig.deviceValue(SafetyParamId::FilterUV, kRange, Section::Section1),
                      proposed.ranges[kRange].filterIndexUV + 1u) << c.name;
    }
}

// The device refuses to show its checksum or its control word: the transfer does not pass for
// a success.
TEST(AutoSetupWorker, UnreadableChecksumOrControlWordIsReported)
{
    struct Case {
        const char* name;
        uint16_t object;
        Code code;
    };
    const Case cases[] = {
        {"checksum", 3213, Code::ValidateParamsFailed},
        {"control word", 2062, Code::SetControlWordFailed},
    };
    for (const Case& c : cases) {
        WorkerRig w;
        w.prepareAndRead();
        w.rig.server().setReadHook(c.object, [](uint16_t) { return uint8_t{10}; }); // device busy
        w.worker.setProposedSettings(w.worker.currentSettings());
        w.worker.setTask(TaskEnum::FINISH_SETUP);
        w.worker.duringTask();
        EXPECT_EQ(w.during, std::vector<Code>{c.code}) << c.name;
        EXPECT_EQ(w.progress.back(), 100.0f) << c.name;
        if (c.object == 3213) {
            ASSERT_EQ(w.checksums.size(), 1u) << c.name; // the read-back never became known
            EXPECT_EQ(w.checksums[0].second, SetupUtils::checksumText(std::nullopt)) << c.name;
        }
    }
}

} // namespace AutoSetupWorkerTest

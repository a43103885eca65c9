// The assisted setup's worker against the simulated flame monitor, its slots called directly
// in the test's thread (its signals arrive at once), every wait on a fake clock.

#include "../auto/auto_setup_rig.h"
#include "manual_setup_cases.h"

#include "setup/manual/manual_setup_task.h"
#include "setup/manual/manual_setup_worker.h"
#include "setup/device_settings_objects.h"
#include "setup/setup_utils.h"
#include "shell/framework/task_enum.h"

#include "objects/device_type.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimerEvent>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ManualSetupWorkerTest {

using Section = SafetyDataMap::Section;
// Active range index used for every write and read-back check in these tests.
constexpr uint16_t kRange = 0;
// The text the checksum formatter gives for no value; a checksum equal to it means none was
// computed or read.
const QString kUnknown = SetupUtils::checksumText(std::nullopt);

// The worker with everything it reports, in one event list.
class ManualRig {
public:
    // Builds the worker on the simulated device's master and records every signal it emits into
    // the member vectors, so each test can assert on the whole sequence after a synchronous run.
    ManualRig()
        : worker(rig.master())
    {
        // Pauses go to the fake clock: each requested wait is recorded in `waits.waits()` and
        // returns at once, and `onWait` callbacks let a test act at the nth pause.
        worker.setSleep(waits.sleep());
        worker.setActiveRange(kRange);
        // The device type shared by these tests; the threshold test asks it for its range count
        // instead of assuming one.
        worker.setDeviceType(0x0011723061112000ull);
        QObject::connect(&worker, &ManualSetupWorker::taskStarted,
                         [this](TaskEnum::Task t) { events.push_back("started " + std::to_string(t)); });
        QObject::connect(&worker, &ManualSetupWorker::taskStopped,
                         [this](TaskEnum::Task t) { events.push_back("stopped " + std::to_string(t)); });
        QObject::connect(&worker, &ManualSetupWorker::transferProgress, [this](float p) { progress.push_back(p); });
        QObject::connect(&worker, &ManualSetupWorker::transferChecksums,
                         [this](QString w, QString r) { checksums.emplace_back(w, r); });
        QObject::connect(&worker, &ManualSetupWorker::transferError, [this](TransferResult r) { results.push_back(r); });
        QObject::connect(&worker, &ManualSetupWorker::transferFailed, [this](QString t) { failures.push_back(t); });
        QObject::connect(&worker, &ManualSetupWorker::currentFiltersChanged,
                         [this](int ir, int uv) { filters.emplace_back(ir, uv); });
        // Both failure signals feed the same list, so `failures.size()` counts transfer and
        // FFDT-step failures alike.
        QObject::connect(&worker, &ManualSetupWorker::ffdtWriteFailed, [this](QString t) { failures.push_back(t); });
    }

    // Starts the write step and runs the transfer it posts.
    void writeSettings(const SafetyParameters::All& proposed)
    {
        worker.setProposedSettings(proposed);
        worker.setTask(TaskEnum::WRITE_SETTINGS);
        // `startTask` posts the transfer instead of running it; the next line delivers that posted
        // event in this thread, so all signals have arrived when `writeSettings` returns.
        worker.startTask();
        QCoreApplication::sendPostedEvents(&worker);
    }

    // How often the simulated server ran the save function; 0 means the transfer never got as far
    // as a save.
    uint64_t saves() const { return rig.server().executions(ManualSetupWorker::SaveParameterFunction); }

    // Declared before `worker`, so it is built first (the worker takes `rig.master()`) and
    // destroyed after the worker; moving it below `worker` would hand the constructor an unbuilt
    // master.
    AutoSetupRig rig;
    FakeWaits waits;
    ManualSetupWorker worker;
    std::vector<std::string> events;
    std::vector<float> progress;
    std::vector<std::pair<QString, QString>> checksums;
    std::vector<TransferResult> results;
    std::vector<QString> failures;
    std::vector<std::pair<int, int>> filters;
};

// Proposing exactly the current record writes nothing: only the start event appears, with no
// progress, checksum, result or pause.
TEST(ManualSetupWorker, EqualRecordsOnlyStartTheStep)
{
    ManualRig m;
    // `currentSettings()` is passed as the proposal, so the worker finds no difference to
    // transfer.
    m.writeSettings(m.worker.currentSettings());
    EXPECT_EQ(m.events, std::vector<std::string>{"started " + std::to_string(TaskEnum::WRITE_SETTINGS)});
    EXPECT_TRUE(m.progress.empty());
    EXPECT_TRUE(m.checksums.empty());
    EXPECT_TRUE(m.results.empty());
    EXPECT_TRUE(m.waits.waits().empty());
}

// A change to `currentRange` alone still runs the full sequence: two 1900 ms pauses, one save and
// a read-back whose checksum matches the written one.
TEST(ManualSetupWorker, OnlyADeviceObjectChangedStillPausesSavesReadsBackAndShowsBothChecksums)
{
    ManualRig m;
    auto proposed = m.worker.currentSettings();
    proposed.currentRange = 1;
    m.writeSettings(proposed);
    EXPECT_EQ(m.waits.waits(), (std::vector<int64_t>{1900, 1900}));
    // The test expects object 2080 to hold the proposed `currentRange` of 1 after the transfer.
    EXPECT_EQ(m.rig.readObject(2080), 1u);
    EXPECT_EQ(m.saves(), 1u);
    ASSERT_EQ(m.results, std::vector<TransferResult>{TransferResult::Success});
    ASSERT_FALSE(m.checksums.empty());
    // Only the last reported pair is checked: the written checksum must be a computed one and
    // equal the device's.
    const auto [written, device] = m.checksums.back();
    EXPECT_NE(written, kUnknown);
    EXPECT_EQ(written, device);
    EXPECT_EQ(m.progress.front(), 0.0f);
    EXPECT_EQ(m.progress.back(), 100.0f);
    EXPECT_TRUE(m.failures.empty());
}

// `threeAndTwo` builds a proposal from the current record that the worker splits into 11 progress
// steps.
TEST(ManualSetupWorker, ThreeAndThreeParametersAndTwoObjectsCountElevenSteps)
{
    ManualRig m;
    m.writeSettings(threeAndTwo(m.worker.currentSettings(), kRange));
    ASSERT_EQ(m.results, std::vector<TransferResult>{TransferResult::Success});
    // 0, then 11 steps (the first ceil(100 / 11) = 10), then the closing 100.
    ASSERT_EQ(m.progress.size(), 13u);
    EXPECT_EQ(m.progress[0], 0.0f);
    EXPECT_EQ(m.progress[1], 10.0f);
    // Index 11 is the last step, already at 100; the closing report at index 12 repeats 100, which
    // gives the size of 13.
    EXPECT_EQ(m.progress[11], 100.0f);
    // The proposed FFDT must have reached section 1 of the active range on the device.
    EXPECT_EQ(m.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1),
              m.worker.proposedSettings().ranges[kRange].ffdt);
    EXPECT_EQ(m.saves(), 1u);
}

// Each fault of the transfer and what it must end with: never Success after a failure, and
// always with its text.
TEST(ManualSetupWorker, TransferFaultsEndWithTheirResultAndText)
{
    // `arm` installs the fault on a fresh rig before the transfer; `saves` is the expected save
    // count; `result` is compared exactly only for `ReadBackError`, and any other case just must
    // not end in `Success`.
    struct Case {
        const char* name;
        std::function<void(ManualRig&)> arm;
        TransferResult result;
        uint64_t saves;
        bool readBack; // the read-back phase ran (a written checksum was shown)
    };
    const std::vector<Case> cases{
        {"read-back mismatch",
         [](ManualRig& m) {
             // Controller 1 keeps its old FFDT in section 1 whatever is written there.
             m.waits.onWait([&m](size_t n) {
                 // At the second pause, both controllers' section-1 FFDT is overwritten with 1
                 // after the worker has written it, so the read-back sees 1 instead of the written
                 // value.
                 if (n == 2) {
                     SafetyDataMap map;
                     map.setSection(Section::Section1);
                     const auto id = map.id(SafetyParamId::FFDT);
                     for (const int controller : {1, 2})
                         m.rig.session.device->withController(controller, [&](Sim::SafetyController& c) {
                             c.memory().pokeValue(id.address, 1, id.size);
                         });
                 }
             });
         },
         TransferResult::ReadBackError, 0, false},
        {"a refused object",
         [](ManualRig& m) { m.rig.server().setWriteCheck(531, [](uint16_t, const std::vector<uint8_t>&) { return uint8_t{11}; }); },
         TransferResult::GenericError, 0, false},
        {"save refused",
         [](ManualRig& m) { m.rig.server().setFunctionAction(1038, [] { return uint8_t{4}; }); },
         TransferResult::GenericError, 0, false},
        {"device checksum unreadable",
         [](ManualRig& m) { m.rig.server().setReadHook(3213, [](uint16_t) { return uint8_t{11}; }); },
         TransferResult::GenericError, 1, true},
    };
    // Each case gets its own rig, so faults and counters from one case never reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualRig m;
        c.arm(m);
        m.writeSettings(threeAndTwo(m.worker.currentSettings(), kRange));
        ASSERT_EQ(m.results.size(), 1u);
        if (c.result == TransferResult::ReadBackError)
            EXPECT_EQ(m.results.front(), c.result);
        else
            EXPECT_NE(m.results.front(), TransferResult::Success);
        ASSERT_EQ(m.failures.size(), 1u);
        EXPECT_FALSE(m.failures.front().isEmpty());
        EXPECT_EQ(m.saves(), c.saves);
        // No repetition: one start of the write phase.
        EXPECT_EQ(std::count(m.progress.begin(), m.progress.end(), 0.0f), 1);
        ASSERT_FALSE(m.checksums.empty());
        // Cases that reached the read-back show a computed written checksum; earlier failures
        // leave both sides at `kUnknown`.
        if (c.readBack) {
            EXPECT_NE(m.checksums.back().first, kUnknown);
            EXPECT_EQ(m.checksums.back().second, QStringLiteral("not verified"));
        } else {
            EXPECT_EQ(m.checksums.back(), std::make_pair(kUnknown, kUnknown));
        }
    }
}

// A refused object does not stop the objects after it.
TEST(ManualSetupWorker, RefusedObjectStillWritesTheNextOnes)
{
    // Object 531 is refused, but the later objects 533 and 2080 are still written; the result is
    // then `WriteAccessDenied` and no save follows.
    ManualRig m;
    m.rig.server().setWriteCheck(531, [](uint16_t, const std::vector<uint8_t>&) { return uint8_t{11}; });
    auto proposed = m.worker.currentSettings();
    proposed.outputRange[0] = {0.0f, 50.0f};
    proposed.currentRange = 1;
    m.writeSettings(proposed);
    // Object 533 must hold the raw bits of the float 50.0, the new upper end of output 0's range.
    EXPECT_EQ(m.rig.readObject(533), std::bit_cast<uint32_t>(50.0f));
    EXPECT_EQ(m.rig.readObject(2080), 1u);
    EXPECT_EQ(m.saves(), 0u);
    ASSERT_EQ(m.results.size(), 1u);
    EXPECT_EQ(m.results.front(), TransferResult::WriteAccessDenied);
}

TEST(ManualSetupWorker, LinkDropWhileWritingRepeatsTheWholeWritePhase)
{
    ManualRig m;
    // Pause 1 is the section-0 pause, and pauses 2 and 3 are the connection polls that follow it;
    // the callback drops the link at 1 and restores it at 3.
    m.waits.onWait([&m](size_t n) {
        if (n == 1) // the first 1900 ms pause: section 0 is written
            m.rig.session.rig.transport->setLinkUp(false);
        if (n == 3) { // two connection polls later the link is back
            m.rig.session.rig.transport->setLinkUp(true);
            (void)m.rig.readObject(2057);
        }
    });
    m.writeSettings(threeAndTwo(m.worker.currentSettings(), kRange));
    EXPECT_EQ(m.results, std::vector<TransferResult>{TransferResult::Success});
    // Two 0 reports mean the write phase started twice; the single save shows the repeat did not
    // save twice.
    EXPECT_EQ(std::count(m.progress.begin(), m.progress.end(), 0.0f), 2);
    // The second attempt starts from the first section-0 parameter: 0, 10, ... again.
    const auto second = std::find(m.progress.begin() + 1, m.progress.end(), 0.0f);
    ASSERT_NE(second, m.progress.end());
    // Guards the dereference below in case the restart's 0 were the last report.
    ASSERT_NE(second + 1, m.progress.end());
    EXPECT_EQ(*(second + 1), 10.0f);
    EXPECT_EQ(m.saves(), 1u);
}

// A connection that never comes back ends the transfer, bounded, as a failure.
TEST(ManualSetupWorker, LinkThatStaysDownEndsTheTransferBounded)
{
    // The link goes down at the first pause and never returns, so the worker must give up with
    // `GenericError` and one failure text.
    ManualRig m;
    m.waits.onWait([&m](size_t n) {
        if (n == 1)
            m.rig.session.rig.transport->setLinkUp(false);
    });
    m.writeSettings(threeAndTwo(m.worker.currentSettings(), kRange));
    EXPECT_EQ(m.results, std::vector<TransferResult>{TransferResult::GenericError});
    EXPECT_EQ(m.failures.size(), 1u);
    // Bounds the pauses at about two plus one per poll within the wait limit, so the connection
    // wait cannot loop without end.
    EXPECT_LE(m.waits.waits().size(), 2 + static_cast<size_t>(ManualSetupWorker::ConnectionWaitLimit / ManualSetupWorker::ConnectionPoll));
}

// A device with two ranges counts ranges C and D as zero bytes in its checksum: the written
// checksum is computed the same way, so a transfer the device took is a success there too.
TEST(ManualSetupWorker, OnATwoRangeDeviceBothChecksumsAgree)
{
    // A separate session is built because `ManualRig`'s device has a fixed range count; this one
    // has 2 ranges and its own checksum object.
    Sim::SafetyGatewayConfig config;
    config.rangeCount = 2;
    SessionSafetyRig session(autoSetupPki(), config, Sim::RoleBits::Technician | Sim::RoleBits::Manufacturer);
    Sim::SafetyChecksumObject::attachTo(*session.rig.objectServer, session.device);
    FakeWaits waits;
    ManualSetupWorker worker(session.master);
    worker.setSleep(waits.sleep());
    worker.setDeviceType(0x0011723051112000ull); // function class 5: ranges A and B
    std::vector<TransferResult> results;
    // Keeps only the last reported pair, the one the assertions compare.
    std::pair<QString, QString> checksums;
    QObject::connect(&worker, &ManualSetupWorker::transferError, [&](TransferResult r) { results.push_back(r); });
    QObject::connect(&worker, &ManualSetupWorker::transferChecksums, [&](QString w, QString r) { checksums = {w, r}; });

    auto proposed = worker.currentSettings();
    // Raising FFDT by 10 forces a real difference to write; the cast keeps it in `uint16_t`,
    // wrapping on overflow.
    proposed.ranges[0].ffdt = static_cast<uint16_t>(proposed.ranges[0].ffdt + 10);
    worker.setProposedSettings(proposed);
    worker.setTask(TaskEnum::WRITE_SETTINGS);
    worker.startTask();
    QCoreApplication::sendPostedEvents(&worker);
    EXPECT_EQ(results, std::vector<TransferResult>{TransferResult::Success});
    EXPECT_NE(checksums.first, kUnknown);
    EXPECT_EQ(checksums.first, checksums.second);
}

// A UV filter value of 0 in both controllers' section 1 is read back as index 255, both in the
// reported pair (ir, uv) and in the stored record.
TEST(ManualSetupWorker, DeviceFilterZeroGivesIndex255)
{
    ManualRig m;
    SafetyDataMap map;
    map.setSection(Section::Section1);
    const auto id = map.id(SafetyParamId::FilterUV);
    for (const int controller : {1, 2})
        m.rig.session.device->withController(controller, [&](Sim::SafetyController& c) { c.memory().pokeValue(id.address, 0, id.size); });
    ASSERT_TRUE(m.worker.readFilters().ok());
    ASSERT_FALSE(m.filters.empty());
    EXPECT_EQ(m.filters.back().second, 255);
    EXPECT_EQ(m.worker.currentSettings().ranges[kRange].filterIndexUV, 255);
}

// With no task set, `stopTask` still reports a stop, for `INVALID_TASK`.
TEST(ManualSetupWorker, StopWithoutTaskReportsInvalidTask)
{
    ManualRig m;
    m.worker.stopTask();
    EXPECT_EQ(m.events, std::vector<std::string>{"stopped " + std::to_string(TaskEnum::INVALID_TASK)});
}

// The FFDT step writes on stop; a refused write is reported.
TEST(ManualSetupWorker, FfdtStepWritesOnStopAndReportsARefusal)
{
    // The FFDT step writes only when stopped: the proposal is changed after `startTask`, and
    // `stopTask` writes it with one 1900 ms pause.
    ManualRig m;
    m.worker.setTask(TaskEnum::SET_FFDT);
    m.worker.startTask();
    auto proposed = m.worker.currentSettings();
    proposed.ranges[kRange].ffdt = static_cast<uint16_t>(proposed.ranges[kRange].ffdt + 7);
    m.worker.setProposedSettings(proposed);
    m.worker.stopTask();
    EXPECT_EQ(m.waits.waits(), std::vector<int64_t>{1900});
    EXPECT_EQ(m.rig.deviceValue(SafetyParamId::FFDT, kRange, Section::Section1), proposed.ranges[kRange].ffdt);
    EXPECT_TRUE(m.failures.empty());

    // Both blocks answer with exception 2, so the second FFDT write is refused and reported
    // through the shared failure list.
    Sim::SafetyGatewayFaults faults;
    faults.block[0].exception = 2;
    faults.block[1].exception = 2;
    m.rig.session.device->setFaults(faults);
    proposed.ranges[kRange].ffdt = static_cast<uint16_t>(proposed.ranges[kRange].ffdt + 7);
    m.worker.setProposedSettings(proposed);
    // No `startTask` here: setting the task and stopping it is enough to trigger the write.
    m.worker.setTask(TaskEnum::SET_FFDT);
    m.worker.stopTask();
    EXPECT_EQ(m.failures.size(), 1u);
}

// The threshold steps read every range once; a device with four ranges is then fully marked
// and the second step reads nothing.
TEST(ManualSetupWorker, ThresholdStepsReadOncePerWorkerOnAFourRangeDevice)
{
    ManualRig m;
    int reports = 0;
    // Counts `currentThresholdsChanged` reports, one per threshold read.
    QObject::connect(&m.worker, &ManualSetupWorker::currentThresholdsChanged, [&](int, int) { ++reports; });
    m.worker.setTask(TaskEnum::SET_OFF_THRESHOLDS);
    m.worker.startTask();
    EXPECT_EQ(reports, 1);
    const auto read = m.worker.currentSettings().ranges[kRange];
    // 12 is 4 | 8, so both of those loaded-group bits must be set after the read.
    EXPECT_EQ(read.loadedGroups & 12u, 12u);
    EXPECT_EQ(read.thresholds.intensityThreshold(), m.rig.deviceValue(SafetyParamId::IntensityThreshold, kRange, Section::Section1));
    m.worker.setTask(TaskEnum::OPTIMIZE_ON_THRESHOLDS);
    m.worker.startTask();
    // On a four-range device the first read marks everything, so the second step reads nothing;
    // otherwise it reports once more.
    const bool fourRanges = FlameMonitor::DeviceType(0x0011723061112000ull).numberOfRanges() == 4;
    EXPECT_EQ(reports, fourRanges ? 1 : 2);
}

// The alignment step reads the threshold and runs the live intensity until it is stopped; the
// start-up steps without live samples give 0.
TEST(ManualSetupWorker, AlignmentStepRunsTheLiveIntensityUntilStopped)
{
    // The alignment step reports the active range's intensity threshold once and starts the live
    // intensity; `stopTask` ends it and clears the task.
    ManualRig m;
    std::vector<std::pair<int, uint32_t>> thresholds;
    QObject::connect(&m.worker, &ManualSetupWorker::intensityThresholdChanged,
                     [&](int range, uint32_t value) { thresholds.emplace_back(range, value); });
    m.worker.setTask(TaskEnum::IMPROVE_ADJUSTMENT);
    m.worker.startTask();
    ASSERT_EQ(thresholds.size(), 1u);
    EXPECT_EQ(thresholds.front().second, m.rig.deviceValue(SafetyParamId::IntensityThreshold, kRange, Section::Section1));
    EXPECT_TRUE(m.worker.liveIntensityRunning());
    m.worker.stopTask();
    EXPECT_FALSE(m.worker.liveIntensityRunning());
    EXPECT_EQ(m.worker.task(), TaskEnum::INVALID_TASK);

    std::vector<std::pair<int, int>> times;
    QObject::connect(&m.worker, &ManualSetupWorker::startupTimesChanged, [&](int b, int n) { times.emplace_back(b, n); });
    m.worker.setTask(TaskEnum::READ_STARTUP_MEASUREMENT);
    m.worker.startTask();
    m.worker.setTask(TaskEnum::UPDATE_STARTUP_TIME);
    m.worker.startTask();
    // With no samples handed in, the measurement step gives (0, -1) and the update step (0, 0).
    EXPECT_EQ(times, (std::vector<std::pair<int, int>>{{0, -1}, {0, 0}}));
}

// The alignment step's live intensity: a 500 ms timer whose ticks each read the device's newest
// intensity, until stopTask. The ticks are handed to the worker here, so no time passes.
TEST(ManualSetupWorker, LiveIntensityTicksDeliverTheDevicesIntensityUntilStopped)
{
    ManualRig m;
    constexpr uint16_t kNewestIntensity = 2375;
    auto& server = m.rig.server();
    // Defines the 4-byte object only if the server does not already have it.
    if (!server.value(kNewestIntensity))
        server.define({kNewestIntensity, 4, Sim::RoleBits::Technician | Sim::RoleBits::Manufacturer, 0});
    // The flag is shared with the read hook through a `shared_ptr`, so the hook can outlive this
    // scope and still read it.
    const auto refuse = std::make_shared<std::atomic<bool>>(false);
    server.setReadHook(kNewestIntensity, [refuse](uint16_t) { return refuse->load() ? uint8_t{11} : uint8_t{0}; });
    // Writes the value as 4 little-endian bytes; 1234 (0x04D2) becomes {0xD2, 0x04, 0, 0}.
    const auto deviceIntensity = [&server](uint32_t value) {
        ASSERT_TRUE(server.setValue(kNewestIntensity, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}));
    };
    std::vector<int> shown;
    QObject::connect(&m.worker, &ManualSetupWorker::currentIntensityChanged, [&](int value) { shown.push_back(value); });

    m.worker.setTask(TaskEnum::IMPROVE_ADJUSTMENT);
    m.worker.startTask();
    // `startTask` must have registered exactly one timer on the worker, at 500 ms.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&m.worker);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front().interval, 500);
    const int timerId = timers.front().timerId;
    // Delivers a timer event with the given id synchronously, standing in for a real tick.
    const auto tick = [&m](int id) {
        QTimerEvent event(id);
        QCoreApplication::sendEvent(&m.worker, &event);
    };

    deviceIntensity(1234);
    tick(timerId);
    deviceIntensity(4321);
    *refuse = true; // a tick whose read fails shows nothing
    tick(timerId);
    *refuse = false;
    deviceIntensity(5555);
    tick(timerId);
    tick(timerId + 1); // not the live-intensity timer
    // 4321 is missing because its read was refused; 5555 appears once because the tick with the
    // other id was ignored.
    EXPECT_EQ(shown, (std::vector<int>{1234, 5555}));

    m.worker.stopTask();
    // `stopTask` removes the timer, and a later tick with the old id shows nothing.
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&m.worker).isEmpty());
    deviceIntensity(999);
    tick(timerId);
    EXPECT_EQ(shown.size(), 2u);
}

// The start-up steps judge the live samples handed in with the active range's thresholds and
// switch-on window as read (the defaults here: both switch-on thresholds 9350, 800 ms, 75 %).
TEST(ManualSetupWorker, StartupStepsEvaluateTheLiveSamples)
{
    // The first `highSamples` samples are 12000, above the 9350 switch-on threshold, and 50 more
    // are 1000, below it; the first field steps by 10, so 150 high samples span 1500 and 100 span
    // 1000.
    const auto burnerStart = [](int highSamples) {
        std::vector<IntensityReader::Sample> samples;
        for (int i = 0; i < highSamples + 50; ++i) {
            const uint32_t value = i < highSamples ? 12000 : 1000;
            samples.push_back({int64_t{10} * i, static_cast<uint32_t>(i), value, value});
        }
        return samples;
    };
    // No master is given: these steps judge only the samples handed in and never read the device.
    ManualSetupWorker worker(nullptr);
    std::vector<std::pair<int, int>> times;
    QObject::connect(&worker, &ManualSetupWorker::startupTimesChanged, [&](int b, int n) { times.emplace_back(b, n); });
    worker.setStartupSamples(burnerStart(150));
    worker.setTask(TaskEnum::READ_STARTUP_MEASUREMENT);
    worker.startTask();
    worker.setStartupSamples(burnerStart(100));
    worker.setTask(TaskEnum::UPDATE_STARTUP_TIME);
    worker.startTask();
    // The measurement step reports (1500, -1); the update step keeps 1500 and adds the new 1000.
    EXPECT_EQ(times, (std::vector<std::pair<int, int>>{{1500, -1}, {1500, 1000}}));
}

// The step value: the filter number wraps with its byte, the block hysteresis is signed, and
// the value travels in a QVariant as the screens get it.
TEST(ManualSetupTask, GettersAndDefaults)
{
    SafetyParameters::All s;
    s.ranges[1].filterIndexUV = 255;
    s.ranges[1].filterIndexIR = 2;
    s.ranges[1].thresholds.setBlockHysteresis(-17);
    // The getters truncate toward zero: -1.9 gives -1 and 99.9 gives 99.
    s.outputRange[1] = {-1.9f, 99.9f};
    // A nonzero entry for output 0 enables its error current; output 1 keeps the default and stays
    // disabled.
    s.failureInfoSetup[0] = 3;
    const ManualSetupTask task(TaskEnum::SELECT_FILTER, s, 1, 0x0011723061112000ull);
    // The checks run on a copy that went through a `QVariant`, as the screens receive it.
    const auto copy = QVariant::fromValue(task).value<ManualSetupTask>();
    EXPECT_EQ(copy.type(), TaskEnum::SELECT_FILTER);
    EXPECT_EQ(copy.activeRange(), 1);
    // The getter adds one within the byte: index 255 wraps to filter 0, and index 2 gives filter
    // 3.
    EXPECT_EQ(copy.filterUV(1), 0);
    EXPECT_EQ(copy.filterIR(1), 3);
    EXPECT_EQ(copy.blockHysteresis(1), -17);
    EXPECT_EQ(copy.outputRangeMin(1), -1);
    EXPECT_EQ(copy.outputRangeMax(1), 99);
    EXPECT_TRUE(copy.outputErrorCurrentEnabled(0));
    EXPECT_FALSE(copy.outputErrorCurrentEnabled(1));

    // A default task has no type and reports 4 ranges, 2 outputs, sensor type 9 and no UV filter.
    const ManualSetupTask none;
    EXPECT_EQ(none.type(), TaskEnum::INVALID_TASK);
    EXPECT_EQ(none.numberOfRanges(), 4);
    EXPECT_EQ(none.numberOfOutputs(), 2);
    EXPECT_EQ(none.sensorType(), 9);
    EXPECT_FALSE(none.hasUVFilter());

    SafetyParameters::All defaults;
    SetupUtils::setDefaultSettings(defaults, 0x0011723061112000ull);
    // Built from a device type alone, the task holds exactly what `setDefaultSettings` gives for
    // that type.
    const ManualSetupTask byType(0x0011723061112000ull);
    EXPECT_EQ(byType.type(), TaskEnum::INVALID_TASK);
    EXPECT_EQ(byType.settings(), defaults);
    EXPECT_EQ(byType.sensorType(), 9);

    // The finish task reports `FINISH_SETUP` even with no master, and keeps it through a
    // `QVariant`.
    const ManualSetupFinishTask finish(nullptr);
    EXPECT_EQ(QVariant::fromValue(finish).value<ManualSetupFinishTask>().type(), TaskEnum::FINISH_SETUP);
}

} // namespace ManualSetupWorkerTest

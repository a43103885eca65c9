// The device-state loop of the data-poll worker against the simulated flame monitor: one
// request of the state objects per poll, each group reported once per change, the remaining
// single-channel time, the per-range settings, the suspension and the single chain of polls.

#include "device_state_rig.h"
#include "history_folders.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Step = Sim::DeviceStateObjects::Step;
using Objects = Sim::DeviceStateObjects;

// A device state every group of which differs from the loop's initial caches.
Step stateFullStep()
{
    // The test expects the first poll to turn these values into its first signals: 276, 2052 and
    // 2061 give the device state {2, 1, 3}, 2056 = 1 selects range B, 2063 and 2065 to 2068 fill
    // range B's settings, 2057, 3499 and 3497 give the current, lowest and highest temperature,
    // and 2375 gives the intensity 12345.
    return {{276, Objects::u32(0x2)},       {2052, Objects::u32(0x1)},        {2061, Objects::u16(3)},
            {2640, Objects::u32(7200)},     {131, Objects::u32(1700000000)},  {2642, Objects::u32(5000)},
            {2644, Objects::u32(2200)},     {2648, Objects::u32(42)},         {2057, Objects::f32(31.5f)},
            {3497, Objects::f32(60.0f)},    {3499, Objects::f32(-5.0f)},      {2056, Objects::u16(1)},
            {2063, Objects::u32(9000)},     {2065, Objects::u16(3)},          {2066, Objects::u16(5)},
            {2067, Objects::u16(40)},       {2068, Objects::u16(250)},        {1280, Objects::u64(0x10)},
            {1284, Objects::u64(0)},        {1288, Objects::u64(0)},          {1292, Objects::u64(0x4)},
            {2375, Objects::u32(12345)}};
}

// Every signal of the loop, counted.
struct StateSpies {
    // Each spy is connected when it is built, so a StateSpies must exist before start(); signals
    // emitted earlier are not counted.
    explicit StateSpies(DataPollWorker& worker)
        : deviceState(&worker, &DataPollWorker::deviceStateChanged)
        , remaining(&worker, &DataPollWorker::remainingSingleChannelTimeChanged)
        , range(&worker, &DataPollWorker::activeRangeLoaded)
        , times(&worker, &DataPollWorker::operatingTimeChange)
        , cycles(&worker, &DataPollWorker::flameRelaisCyclesChanged)
        , temperatures(&worker, &DataPollWorker::deviceTemperatureChanged)
        , messages(&worker, &DataPollWorker::messagesChanged)
        , settings(&worker, &DataPollWorker::safetyParametersRead)
        , intensity(&worker, &DataPollWorker::intensityChanged)
    {
    }

    // Resets every count between phases of a test, so each later expectation counts only the
    // signals of the polls run after it.
    void clear()
    {
        for (QSignalSpy* spy : {&deviceState, &remaining, &range, &times, &cycles, &temperatures, &messages, &settings,
                                &intensity})
            spy->clear();
    }

    // The spies are declared in the same order as the initialisers above, so the compiler
    // initialises them in the order written.
    QSignalSpy deviceState, remaining, range, times, cycles, temperatures, messages, settings, intensity;
};

// Each test sets the simulated device's values first and only then builds the worker, so the
// worker's first poll already reads those values.
class DeviceStatePollTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so applicationData is set up before rig;
    // moving rig above it would change which runs first.
    explicit DeviceStatePollTest(uint32_t roles = Sim::RoleBits::Technician)
        : applicationData(TestFolders::applicationData()) // before a worker fixes its folders
        , rig(roles)
    {
    }

    // A fresh worker starts with fresh caches, so several tests build one worker per case to get a
    // first poll that reports every group.
    std::unique_ptr<DataPollWorker> makeWorker()
    {
        auto worker = std::make_unique<DataPollWorker>(rig.session.master, rig.timing());
        return worker;
    }

    // statePollStart posts the reader start and the first poll; both run here.
    void start(DataPollWorker& worker)
    {
        // The first processEvents runs the posted reader start, the second runs the first poll;
        // with only one, no poll would have run when the test checks its spies.
        worker.statePollStart();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Sets the device's values at once, without the script.
    void set(const Step& step)
    {
        // Stops the test at the first object id the server refuses and prints that id, so a wrong
        // id in a Step is named in the failure.
        for (const auto& [id, bytes] : step)
            ASSERT_TRUE(rig.server().setValue(id, bytes)) << id;
    }

    QString applicationData;
    StateRig rig;
};

// One poll reads every group; a group is reported only when it differs from the worker's cache,
// while the range, settings, intensity and remaining-time signals come with every poll.
TEST_F(DeviceStatePollTest, TheFirstPollReportsEveryGroupAndLaterPollsOnlyChanges)
{
    set(stateFullStep());
    auto worker = makeWorker();
    StateSpies spies(*worker);
    start(*worker);

    ASSERT_EQ(spies.deviceState.count(), 1);
    EXPECT_EQ(spies.deviceState[0], (QList<QVariant>{2, 1, 3}));
    ASSERT_EQ(spies.times.count(), 1);
    // The expected list repeats 7200, the value of 2640; 131, 2642 and 2644 supply the other
    // three.
    EXPECT_EQ(spies.times[0], (QList<QVariant>{7200, 1700000000, 7200, 5000, 2200}));
    ASSERT_EQ(spies.cycles.count(), 1);
    EXPECT_EQ(spies.cycles[0][0].toInt(), 42);
    ASSERT_EQ(spies.temperatures.count(), 1);
    EXPECT_EQ(spies.temperatures[0], (QList<QVariant>{31.5f, -5.0f, 60.0f}));
    ASSERT_EQ(spies.messages.count(), 1);
    EXPECT_EQ(spies.messages[0][0].value<uint64_t>(), 0x10u);
    EXPECT_EQ(spies.messages[0][3].value<uint64_t>(), 0x4u);
    ASSERT_EQ(spies.range.count(), 1);
    EXPECT_EQ(spies.range[0][0].value<FlameMonitor::Range>(), FlameMonitor::Range::B);
    ASSERT_EQ(spies.settings.count(), 1);
    EXPECT_EQ(spies.settings[0][0].toInt(), 1);
    ASSERT_EQ(spies.intensity.count(), 1);
    EXPECT_EQ(spies.intensity[0][0].value<uint32_t>(), 12345u);
    ASSERT_EQ(spies.remaining.count(), 1);
    // 2061 is 3 here, not mode 5, so there is no remaining single-channel time and the signal
    // carries false with 0.
    EXPECT_EQ(spies.remaining[0], (QList<QVariant>{false, 0u}));

    const RangeSafetySettings b = worker->rangeSettings(1);
    EXPECT_EQ(b.ffdt, 250);
    EXPECT_EQ(b.uvFilter, 2); // the device's filter 3
    EXPECT_EQ(b.irFilter, 4);
    EXPECT_EQ(b.weightUV, 40);
    EXPECT_EQ(b.thresholds.intensityThreshold(), 9000u);
    // Only range B (index 1) was read from the device, so range A still holds its initial ffdt of
    // 100.
    EXPECT_EQ(worker->rangeSettings(0).ffdt, 100); // range A keeps its initial settings

    // Nothing changed: only the signals of every poll.
    spies.clear();
    // Exactly one poll is queued after the first poll; the rig records the delay each poll was
    // queued with, and the test expects 500 for this one.
    ASSERT_EQ(rig.queued.size(), 1u);
    EXPECT_EQ(rig.delays.back(), 500);
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(spies.deviceState.count() + spies.times.count() + spies.cycles.count() + spies.temperatures.count()
                  + spies.messages.count(),
              0);
    EXPECT_EQ(spies.remaining.count(), 1);
    EXPECT_EQ(spies.range.count(), 1);
    EXPECT_EQ(spies.settings.count(), 1);
    EXPECT_EQ(spies.intensity.count(), 1);

    // One change, one signal.
    spies.clear();
    set({{2648, Objects::u32(43)}, {1288, Objects::u64(0x1)}});
    // 2648 feeds the relay-cycle count and 1288 the third of the four message words, so only
    // cycles and messages should fire.
    ASSERT_TRUE(rig.runQueuedPoll());
    ASSERT_EQ(spies.cycles.count(), 1);
    EXPECT_EQ(spies.cycles[0][0].toInt(), 43);
    ASSERT_EQ(spies.messages.count(), 1);
    EXPECT_EQ(spies.messages[0][2].value<uint64_t>(), 0x1u);
    EXPECT_EQ(spies.deviceState.count() + spies.times.count() + spies.temperatures.count(), 0);
    worker->statePollStop();
}

// Each value written here equals the worker's starting cache (state 0, 0, 11, all-ones counters
// and message words, zero temperatures), so no group counts as changed.
TEST_F(DeviceStatePollTest, ADeviceAtTheInitialCachesReportsNoChangeOnTheFirstPoll)
{
    set({{276, Objects::u32(0)}, {2052, Objects::u32(0)}, {2061, Objects::u16(11)},
         {2648, Objects::u32(std::numeric_limits<uint32_t>::max())},
         {1280, Objects::u64(std::numeric_limits<uint64_t>::max())},
         {1284, Objects::u64(std::numeric_limits<uint64_t>::max())},
         {1288, Objects::u64(std::numeric_limits<uint64_t>::max())},
         {1292, Objects::u64(std::numeric_limits<uint64_t>::max())},
         {2057, Objects::f32(0.0f)}, {3497, Objects::f32(0.0f)}, {3499, Objects::f32(0.0f)}});
    auto worker = makeWorker();
    StateSpies spies(*worker);
    start(*worker);
    EXPECT_EQ(spies.deviceState.count(), 0);
    EXPECT_EQ(spies.cycles.count(), 0);
    EXPECT_EQ(spies.messages.count(), 0);
    EXPECT_EQ(spies.temperatures.count(), 0);
    // The intensity is sent at every poll whether or not it changed, which is why it still fires
    // once here.
    EXPECT_EQ(spies.intensity.count(), 1);
    worker->statePollStop();
}

// With a seeded limit of 3600, the remaining time is the limit minus the elapsed value of 2054,
// and only in mode 5: 3600 - 3000 = 600, 3600 - 3600 = 0 is still valid, 3601 is past the limit
// and reports false.
TEST_F(DeviceStatePollTest, RemainingSingleChannelTime)
{
    struct Case {
        const char* name;
        uint16_t mode;
        uint32_t elapsed;
        bool has;
        uint32_t remaining;
    };
    const Case cases[] = {
        {"single channel, within the limit", 5, 3000, true, 600},
        {"single channel, at the limit", 5, 3600, true, 0},
        {"single channel, past the limit", 5, 3601, false, 0},
        {"another mode", 4, 3000, false, 0},
    };
    // KivoTime (731, four bytes) of section 1 is 3600 s.
    rig.seedSafety(static_cast<uint16_t>(5000 + 731), Objects::u32(3600));
    set(stateFullStep());
    // Each case builds its own worker so its first poll reports the remaining time once, whatever
    // the previous case left in the caches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set({{2061, Objects::u16(c.mode)}, {2054, Objects::u32(c.elapsed)}});
        auto worker = makeWorker();
        QSignalSpy remaining(worker.get(), &DataPollWorker::remainingSingleChannelTimeChanged);
        start(*worker);
        ASSERT_EQ(remaining.count(), 1);
        EXPECT_EQ(remaining[0][0].toBool(), c.has);
        EXPECT_EQ(remaining[0][1].value<uint32_t>(), c.remaining);
        worker->statePollStop();
    }
}

// The limit lives in the safety section, which is read apart from the state objects; a refused
// read must leave the limit unknown and be tried again on the next poll.
TEST_F(DeviceStatePollTest, TheLimitIsReadOnceAndAFailedReadIsTriedAgain)
{
    rig.seedSafety(static_cast<uint16_t>(5000 + 731), Objects::u32(3600));
    set(stateFullStep());
    set({{2061, Objects::u16(5)}, {2054, Objects::u32(100)}});
    // The rule refuses reads from object 5000 + 731 up to 5000 + 735 (last argument 1), so the
    // first poll reports no remaining time even though mode 5 and elapsed 100 are set.
    rig.session.device->setAccessRule(Sim::SafetyReplyRules::refuseReads(5000 + 731, 5000 + 735, 1));
    auto worker = makeWorker();
    QSignalSpy remaining(worker.get(), &DataPollWorker::remainingSingleChannelTimeChanged);
    start(*worker);
    ASSERT_EQ(remaining.count(), 1);
    EXPECT_FALSE(remaining[0][0].toBool());

    // Restores the rig's normal access rule, so the next poll's read of the limit succeeds.
    rig.session.device->setAccessRule(rig.commands->rule());
    ASSERT_TRUE(rig.runQueuedPoll());
    ASSERT_EQ(remaining.count(), 2);
    EXPECT_TRUE(remaining[1][0].toBool());
    // With the limit 3600 now read and 100 elapsed, 3600 - 100 = 3500.
    EXPECT_EQ(remaining[1][1].value<uint32_t>(), 3500u);

    // Once known, the limit is not read again.
    rig.seedSafety(static_cast<uint16_t>(5000 + 731), Objects::u32(200));
    // The device now holds 200, but the result stays 3500, which shows the worker reuses the limit
    // it already read.
    ASSERT_TRUE(rig.runQueuedPoll());
    ASSERT_EQ(remaining.count(), 3);
    EXPECT_EQ(remaining[2][1].value<uint32_t>(), 3500u);
    worker->statePollStop();
}

// Each loop pass uses a new worker on the same rig; settings for 2063 and 2068 are changed so that
// storing them anywhere would show in the checks below.
TEST_F(DeviceStatePollTest, ARangeOutsideAToDIsDroppedNotStoredAsRangeA)
{
    // 4 is the first value past range D; the per-range settings have four entries only.
    for (const uint16_t outside : {uint16_t{4}, uint16_t{7}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(outside);
        Step step = stateFullStep();
        step[2056] = Objects::u16(outside);
        step[2068] = Objects::u16(999);
        step[2063] = Objects::u32(77777);
        set(step);
        auto worker = makeWorker();
        StateSpies spies(*worker);
        start(*worker);
        // An out-of-range 2056 sends neither the range nor the settings signal, yet the intensity
        // is still reported.
        EXPECT_EQ(spies.range.count(), 0);
        EXPECT_EQ(spies.settings.count(), 0);
        EXPECT_EQ(spies.intensity.count(), 1);
        const IntensityThresholds defaults;
        // All four entries keep their initial values (ffdt 100 for A, 0 for the rest, default
        // thresholds), so the odd range was not written into any slot.
        for (int range = 0; range < 4; ++range) {
            const RangeSafetySettings settings = worker->rangeSettings(range);
            EXPECT_EQ(settings.ffdt, range == 0 ? 100 : 0) << range;
            EXPECT_EQ(settings.uvFilter, 0) << range;
            EXPECT_EQ(settings.thresholds.intensityThreshold(), defaults.intensityThreshold()) << range;
        }
        // The loop goes on reading: the next poll is queued and runs.
        spies.clear();
        ASSERT_EQ(rig.queued.size(), 1u);
        ASSERT_TRUE(rig.runQueuedPoll());
        EXPECT_EQ(spies.intensity.count(), 1);
        EXPECT_EQ(spies.range.count(), 0);
        worker->statePollStop();
        // After a stop, the already queued poll still runs but queues no follow-up, leaving the
        // queue empty for the next pass.
        ASSERT_TRUE(rig.runQueuedPoll());
        EXPECT_TRUE(rig.queued.empty());
    }
}

// With 2057 set to NaN, the test expects a temperature signal at every poll, not only at the
// first.
TEST_F(DeviceStatePollTest, ANanTemperatureIsReportedAtEveryPoll)
{
    Step step = stateFullStep();
    step[2057] = Objects::f32(std::numeric_limits<float>::quiet_NaN());
    set(step);
    auto worker = makeWorker();
    QSignalSpy temperatures(worker.get(), &DataPollWorker::deviceTemperatureChanged);
    start(*worker);
    ASSERT_TRUE(rig.runQueuedPoll());
    ASSERT_TRUE(rig.runQueuedPoll());
    // Three signals: one from the first poll in start() and one from each of the two queued polls.
    ASSERT_EQ(temperatures.count(), 3);
    EXPECT_TRUE(std::isnan(temperatures[2][0].toFloat()));
    worker->statePollStop();
}

// The scripted simulator applies one step per poll, so each change appears at a known poll and
// should give exactly one signal.
TEST_F(DeviceStatePollTest, ScriptedChangesGiveOneSignalPerChange)
{
    Step first = stateFullStep();
    Step second{{276, Objects::u32(0x4)}};
    Step third{{2640, Objects::u32(7201)}};
    rig.objects->script({first, {}, second, {}, third});
    auto worker = makeWorker();
    QSignalSpy deviceState(worker.get(), &DataPollWorker::deviceStateChanged);
    QSignalSpy times(worker.get(), &DataPollWorker::operatingTimeChange);
    start(*worker);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(rig.runQueuedPoll());
    // The first poll in start() plus the four queued polls applied all five steps, the empty ones
    // included.
    EXPECT_EQ(rig.objects->stepsApplied(), 5u);
    // Device state fires for step one and for step three (276 becomes 4); operating time fires for
    // step one and for step five (2640 becomes 7201).
    ASSERT_EQ(deviceState.count(), 2);
    EXPECT_EQ(deviceState[1][0].toInt(), 4);
    ASSERT_EQ(times.count(), 2);
    EXPECT_EQ(times[1][0].toInt(), 7201);
    worker->statePollStop();
}

TEST_F(DeviceStatePollTest, NoRequestAndNoSignalWhileSuspended)
{
    set(stateFullStep());
    auto worker = makeWorker();
    StateSpies spies(*worker);
    bool busy = true;
    // While the predicate returns true, a poll sends no request and emits nothing, yet still
    // queues the next poll.
    worker->statePollSuspendWhile([&busy] { return busy; });
    // Frames counted before start(), so the reader start's traffic can be told apart from the
    // polls' traffic.
    const uint64_t frames = rig.server().framesHandled();
    start(*worker);
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(spies.intensity.count() + spies.deviceState.count() + spies.remaining.count(), 0);
    // Only the reader start of statePollStart went to the device.
    const uint64_t framesWhileSuspended = rig.server().framesHandled();
    // A second suspended poll sends no frame at all, so the frame count stays where the reader
    // start left it.
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(rig.server().framesHandled(), framesWhileSuspended);
    EXPECT_GT(framesWhileSuspended, frames);

    busy = false;
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(spies.intensity.count(), 1);
    EXPECT_EQ(spies.deviceState.count(), 1);
    // The predicate is dropped once the suspension is over.
    busy = true;
    // Setting busy back to true has no effect: the worker no longer consults the predicate and
    // reads again.
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(spies.intensity.count(), 2);
    worker->statePollStop();
}

TEST_F(DeviceStatePollTest, ASecondStartKeepsOneChainAndStopEndsIt)
{
    set(stateFullStep());
    auto worker = makeWorker();
    QSignalSpy intensity(worker.get(), &DataPollWorker::intensityChanged);
    // The second start must not begin another chain; after running the posted events there is one
    // intensity signal and one queued poll.
    worker->statePollStart();
    worker->statePollStart();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(intensity.count(), 1);
    EXPECT_EQ(rig.queued.size(), 1u);

    // A start while a poll is queued does not queue another.
    worker->statePollStart();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.queued.size(), 1u);
    EXPECT_EQ(intensity.count(), 1);

    // A stop does not remove the queued poll; that poll runs, emits nothing and queues no further
    // poll.
    worker->statePollStop();
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(intensity.count(), 1); // the queued poll ends the loop
    EXPECT_TRUE(rig.queued.empty());

    // The caches survive a stop: a restart reports only what changed.
    QSignalSpy deviceState(worker.get(), &DataPollWorker::deviceStateChanged);
    // The device still holds the same values and the worker keeps its caches across the stop, so
    // only the intensity, sent every poll, fires.
    start(*worker);
    EXPECT_EQ(intensity.count(), 2);
    EXPECT_EQ(deviceState.count(), 0);
    worker->statePollStop();
}

TEST_F(DeviceStatePollTest, AFailedReadIsSkippedAndRetried)
{
    set(stateFullStep());
    auto worker = makeWorker();
    StateSpies spies(*worker);
    // With this fault set on the server, the first poll's read fails, so no value signal is sent,
    // but the next poll is still queued.
    Sim::ObjectServerFaults faults;
    faults.exception = 10;
    rig.server().setFaults(faults);
    start(*worker);
    EXPECT_EQ(spies.intensity.count() + spies.remaining.count() + spies.deviceState.count(), 0);
    ASSERT_EQ(rig.queued.size(), 1u);
    rig.server().clearFaults();
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(spies.intensity.count(), 1);
    worker->statePollStop();
}

// A session whose roles may read the device state but not the messages or the flame state.
class DeviceStatePollControlSystemTest : public DeviceStatePollTest {
protected:
    DeviceStatePollControlSystemTest()
        : DeviceStatePollTest(Sim::RoleBits::ControlSystem)
    {
    }
};

// Under the ControlSystem roles, the unreadable groups must send no signal rather than a signal
// carrying zeros.
TEST_F(DeviceStatePollControlSystemTest, UnreadableValuesAreUnknownNotZero)
{
    set(stateFullStep());
    auto worker = makeWorker();
    StateSpies spies(*worker);
    start(*worker);
    // 1280..1292 and 2052 need Operator, Technician or Manufacturer: no "no messages", no state.
    EXPECT_EQ(spies.messages.count(), 0);
    EXPECT_EQ(spies.deviceState.count(), 0);
    EXPECT_EQ(spies.intensity.count(), 0);
    // 2056 and the range settings are readable.
    ASSERT_EQ(spies.range.count(), 1);
    ASSERT_EQ(spies.settings.count(), 1);
    EXPECT_EQ(worker->rangeSettings(1).ffdt, 250);
    worker->statePollStop();
}

// Every poll tells whether it read the device, after the values it read: the hub marks the
// values as not current from it.
TEST_F(DeviceStatePollTest, EveryPollTellsWhetherItReadTheDevice)
{
    set(stateFullStep());
    // The order vector records signals in emission order, proving statePollFinished follows the
    // values of the same poll.
    auto worker = makeWorker();
    std::vector<std::string> order;
    QObject::connect(worker.get(), &DataPollWorker::intensityChanged, [&] { order.push_back("intensity"); });
    QObject::connect(worker.get(), &DataPollWorker::statePollFinished,
                     [&](bool read) { order.push_back(read ? "read" : "not read"); });

    start(*worker);
    Sim::ObjectServerFaults faults;
    faults.exception = 10; // every request answered "device busy"
    rig.server().setFaults(faults);
    // Every request fails under the fault, so this poll reports "not read" and no intensity.
    ASSERT_TRUE(rig.runQueuedPoll());
    rig.server().clearFaults();
    rig.session.rig.expireSession(); // the device restarted: it knows no session any more
    ASSERT_TRUE(rig.runQueuedPoll());
    // Only the first poll read the device; the faulted poll and the poll after the session expired
    // both report "not read".
    EXPECT_EQ(order, (std::vector<std::string>{"intensity", "read", "not read", "not read"}));
    worker->statePollStop();
}

// A session that may read the current temperature but not the highest and lowest ones.
class DeviceStatePollOperatorTest : public DeviceStatePollTest {
protected:
    DeviceStatePollOperatorTest()
        : DeviceStatePollTest(Sim::RoleBits::Operator)
    {
    }
};

// Values the Operator role may not read arrive as NaN, and the test expects a NaN that stays NaN
// to send no new temperature signal.
TEST_F(DeviceStatePollOperatorTest, TheCurrentTemperatureComesWithoutTheRecordedOnes)
{
    set(stateFullStep());
    auto worker = makeWorker();
    StateSpies spies(*worker);
    start(*worker);
    ASSERT_EQ(spies.temperatures.count(), 1);
    EXPECT_EQ(spies.temperatures[0][0].toFloat(), 31.5f);
    EXPECT_TRUE(std::isnan(spies.temperatures[0][1].toFloat())); // lowest: unreadable
    EXPECT_TRUE(std::isnan(spies.temperatures[0][2].toFloat())); // highest: unreadable

    // Still unreadable is no change; a new current temperature is.
    spies.clear();
    ASSERT_TRUE(rig.runQueuedPoll());
    EXPECT_EQ(spies.temperatures.count(), 0);
    set({{2057, Objects::f32(25.5f)}});
    // Only 2057 changed, so the signal carries 25.5 as the current value while the highest stays
    // NaN.
    ASSERT_TRUE(rig.runQueuedPoll());
    ASSERT_EQ(spies.temperatures.count(), 1);
    EXPECT_EQ(spies.temperatures[0][0].toFloat(), 25.5f);
    EXPECT_TRUE(std::isnan(spies.temperatures[0][2].toFloat()));
    worker->statePollStop();
}

} // namespace

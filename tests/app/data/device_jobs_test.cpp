// The one-off jobs of the data-poll worker against the simulated flame monitor: the safety
// commands (error disposal, switch-cycle reset), the user profile, the device-settings save,
// the message counters, the temperature log and the plot export (read back by Python's csv).

#include "device_state_rig.h"
#include "history_folders.h"

#include "shell/models/message_count_list_model.h"

#include "objects/plot_variables.h"
#include "services/user_management.h"

#include "sim/live_segments.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using Objects = Sim::DeviceStateObjects;
using std::chrono::milliseconds;

// Runs `command`; its standard output, or "failed (...)" and the output.
std::string jobsRun(const std::string& command)
{
    // Reads the command's standard output through popen. fgets takes at most 255 bytes at a time,
    // so longer lines arrive in pieces and are joined here.
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "failed (popen)";
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    // A non-zero status from pclose marks the output as failed, so a mismatch shows why.
    const int status = pclose(pipe);
    if (status != 0)
        output = "failed (" + std::to_string(status) + "): " + output;
    // Trailing newlines are dropped, so expected texts end without one.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// An object table without one id, as on a device whose firmware lacks the object.
class JobsHidingMap : public Vexa::DataMap {
public:
    // supports is forwarded unchanged, so the device still counts as supported while the hidden id
    // reads as absent: no name, size 0, an Invalid type and no roles.
    JobsHidingMap(std::shared_ptr<Vexa::DataMap> inner, uint16_t hidden)
        : m_inner(std::move(inner))
        , m_hidden(hidden)
    {
    }
    bool supports(uint64_t code) const override { return m_inner->supports(code); }
    std::string name(uint16_t id) const override { return id == m_hidden ? std::string() : m_inner->name(id); }
    uint16_t size(uint16_t id) const override { return id == m_hidden ? 0 : m_inner->size(id); }
    Vexa::NetworkObject::DisplayType type(uint16_t id) const override
    {
        return id == m_hidden ? Vexa::NetworkObject::DisplayType::Invalid : m_inner->type(id);
    }
    Roles readRoles(uint16_t id) const override { return id == m_hidden ? Roles{} : m_inner->readRoles(id); }
    Roles writeRoles(uint16_t id) const override { return id == m_hidden ? Roles{} : m_inner->writeRoles(id); }

private:
    std::shared_ptr<Vexa::DataMap> m_inner;
    uint16_t m_hidden;
};

class DeviceJobsTest : public ::testing::Test {
protected:
    // Members are built in declaration order: applicationData first, then rig, then worker, which
    // takes the rig's session master and timing.
    explicit DeviceJobsTest(uint32_t roles = Sim::RoleBits::Technician)
        : applicationData(TestFolders::applicationData()) // before the worker fixes its folders
        , rig(roles)
        , worker(rig.session.master, rig.timing())
    {
    }

    // Runs the posted job (zero delay) to its end.
    static void runPosted() { QCoreApplication::processEvents(); }

    int64_t ms(std::chrono::system_clock::time_point at) const
    {
        // Milliseconds since the epoch, for comparing the times of recorded commands.
        return std::chrono::duration_cast<milliseconds>(at.time_since_epoch()).count();
    }

    QString applicationData;
    StateRig rig;
    DataPollWorker worker;
};

TEST_F(DeviceJobsTest, ErrorDisposalConfirmation)
{
    struct Case {
        const char* name;
        bool pending;
        int refusedSection; // -1: none
        int emitted;
        bool needsConfirmation;
        bool succeeded;
    };
    // One rig serves all cases, so counts are compared with baselines taken before each call.
    const Case cases[] = {
        {"a disposal pending answers 0xCC", true, -1, 1, true, true},
        {"no disposal pending answers 0x00", false, -1, 1, false, true},
        {"section 0 refuses the command", true, 0, 0, false, false},
        {"section 1 refuses the command", true, 1, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.commands->setDisposalPending(c.pending);
        // Both sections are set in every case, so a refusal left by an earlier case is cleared.
        for (int section = 0; section < 2; ++section)
            rig.commands->refuse(Sim::SafetyCommands::kErrorDisposal, section, section == c.refusedSection);
        const size_t commandsBefore = rig.commands->commands().size();
        const size_t readsBefore = rig.commands->disposalReads();
        QSignalSpy read(&worker, &DataPollWorker::errorDisposalRead);
        QSignalSpy task(&worker, &DataPollWorker::taskSucceeded);
        const int64_t start = rig.now().time_since_epoch().count();
        worker.confirmErrorDisposal();
        runPosted();
        // A refused command ends the job before the state is read, so errorDisposalRead is not
        // emitted; taskSucceeded comes either way.
        ASSERT_EQ(read.count(), c.emitted);
        if (c.emitted) {
            EXPECT_EQ(read[0][0].toBool(), c.needsConfirmation);
        }
        ASSERT_EQ(task.count(), 1);
        EXPECT_EQ(task[0][0].toBool(), c.succeeded);
        // When accepted, commands go to section 0 and then section 1, the second at least 500 ms
        // after the start. The state is read once, and at least 2500 passes on the rig's clock.
        if (c.refusedSection < 0) {
            const auto commands = rig.commands->commands();
            ASSERT_EQ(commands.size(), commandsBefore + 2);
            EXPECT_EQ(commands[commandsBefore].section, 0);
            EXPECT_EQ(commands[commandsBefore + 1].section, 1);
            EXPECT_GE(ms(commands[commandsBefore + 1].at) - start, 500);
            EXPECT_EQ(rig.commands->disposalReads(), readsBefore + 1);
            EXPECT_GE(rig.now().time_since_epoch().count() - start, 2500);
        } else {
            EXPECT_EQ(rig.commands->disposalReads(), readsBefore);
        }
    }
}

// The access-settings save over a link that drops: the worker looks at the link again by
// scheduled steps (queued in the rig), never by sleeping its thread, so other jobs run in the
// meantime; a later save waits for the one before it.
class AccessSaveTest : public DeviceJobsTest {
protected:
    AccessSaveTest()
        : DeviceJobsTest(Sim::RoleBits::Technician | Sim::RoleBits::SecurityAdmin)
    {
        // The object starts as {0, 0}. The hook keeps the first byte of each write, so written
        // shows the order in which saves reached the device.
        EXPECT_TRUE(rig.server().setValue(UserManagement::ObjectId::kEnableBLE, {0, 0}));
        rig.server().setWriteHook(UserManagement::ObjectId::kEnableBLE,
                                  [this](uint16_t, const std::vector<uint8_t>& bytes) { written.push_back(bytes.at(0)); });
    }

    // Before and after differ only in the Bluetooth flag, so each save has exactly that one change
    // to write.
    void save(bool bluetoothBefore, bool bluetoothAfter)
    {
        UserManagement::NonSecureSettings before;
        before.bluetoothIsEnabled = bluetoothBefore;
        UserManagement::NonSecureSettings after = before;
        after.bluetoothIsEnabled = bluetoothAfter;
        worker.saveAccessSettings(before, after);
        runPosted();
    }

    // Brings the service's state back after the link returns, as the hub's polls do.
    void linkBack()
    {
        rig.session.rig.transport->setLinkUp(true);
        (void)rig.session.service->read({Vexa::NetworkObject::Create(2056, rig.session.client->dataMap())});
    }

    std::vector<uint8_t> bluetooth() const { return rig.server().value(UserManagement::ObjectId::kEnableBLE).value(); }

    std::vector<uint8_t> written;
};

TEST_F(AccessSaveTest, ALostLinkIsLookedAtByScheduledStepsAndTheSaveRepeatedWhenItIsBack)
{
    QSignalSpy saved(&worker, &DataPollWorker::accessSettingsSaved);
    rig.session.rig.transport->setLinkUp(false);
    save(false, true);
    EXPECT_TRUE(saved.isEmpty());
    // With the link down, the save neither reports nor blocks; it leaves one scheduled look in
    // rig.queued.
    ASSERT_EQ(rig.queued.size(), 1u);

    // The thread is free: a job posted meanwhile runs (and finds the link down), and a second
    // save waits for the first.
    QSignalSpy disposal(&worker, &DataPollWorker::errorDisposalRead);
    QSignalSpy tasks(&worker, &DataPollWorker::taskSucceeded);
    worker.readErrorDisposal();
    runPosted();
    // The disposal read ran in the meantime, so the waiting save did not hold the thread.
    EXPECT_EQ(tasks.count(), 1);
    save(true, false);
    // Three more looks with the link still down; each queues the next and nothing is written.
    for (int look = 0; look < 3; ++look) {
        ASSERT_TRUE(rig.runQueuedPoll());
        runPosted();
    }
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(bluetooth(), (std::vector<uint8_t>{0, 0}));

    linkBack();
    ASSERT_TRUE(rig.runQueuedPoll());
    // Once the link is back, the queued look repeats the first save, and the second save follows
    // it.
    ASSERT_TRUE(stateRunUntil([&] { return saved.count() == 2; }));
    EXPECT_TRUE(saved[0][0].toBool());
    EXPECT_TRUE(saved[1][0].toBool());
    // The first save wrote 1 and the second 0, in the order they were asked for.
    EXPECT_EQ(written, (std::vector<uint8_t>{1, 0}));
    // Four looks in all: the three above and the one that found the link back, each delayed by one
    // wait step.
    EXPECT_EQ(rig.delays, std::vector<int64_t>(4, DataPollWorker::kConnectionWaitStep.count()));
}

TEST_F(AccessSaveTest, TheWaitEndsAtTheBoundOrAtOnceWhenTheSessionIsLost)
{
    QSignalSpy saved(&worker, &DataPollWorker::accessSettingsSaved);
    rig.session.rig.transport->setLinkUp(false);
    save(false, true);
    // Runs looks until the save reports or nothing more is queued.
    while (saved.isEmpty() && rig.runQueuedPoll())
        runPosted();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_FALSE(saved[0][0].toBool());
    // The wait gives up after kConnectionWaitLimit / kConnectionWaitStep looks.
    EXPECT_EQ(rig.delays.size(),
              static_cast<size_t>(DataPollWorker::kConnectionWaitLimit / DataPollWorker::kConnectionWaitStep));

    // Only a new login cures a lost session: the save ends with its first failure.
    linkBack();
    rig.session.rig.expireSession();
    save(false, true);
    // An expired session ends the save with its first failure: no look is queued and nothing is
    // written.
    ASSERT_EQ(saved.count(), 2);
    EXPECT_FALSE(saved[1][0].toBool());
    EXPECT_TRUE(rig.queued.empty());
    EXPECT_EQ(bluetooth(), (std::vector<uint8_t>{0, 0}));
}

TEST_F(DeviceJobsTest, ReadingTheDisposalStateSendsNoCommand)
{
    rig.commands->setDisposalPending(true);
    QSignalSpy read(&worker, &DataPollWorker::errorDisposalRead);
    worker.readErrorDisposal();
    runPosted();
    ASSERT_EQ(read.count(), 1);
    EXPECT_TRUE(read[0][0].toBool());
    // Reading the state sends no command.
    EXPECT_TRUE(rig.commands->commands().empty());
}

TEST_F(DeviceJobsTest, SwitchCyclesReset)
{
    // Section 0 refuses: one failure at once, nothing to section 1.
    rig.commands->refuse(Sim::SafetyCommands::kResetSwitchCounter, 0);
    QSignalSpy reset(&worker, &DataPollWorker::switchCyclesReset);
    const int64_t start = rig.now().time_since_epoch().count();
    worker.resetSwitchCycles();
    runPosted();
    ASSERT_EQ(reset.count(), 1);
    EXPECT_FALSE(reset[0][0].value<Result>().ok());
    // A refused command is not recorded, and nothing goes to section 1.
    EXPECT_TRUE(rig.commands->commands().empty());
    // Less than 500 ms passed, so the job did not wait before section 1's turn.
    EXPECT_LT(rig.now().time_since_epoch().count() - start, 500);

    // Both accept: one success, the second command 500 ms after the first.
    rig.commands->refuse(Sim::SafetyCommands::kResetSwitchCounter, 0, false);
    reset.clear();
    worker.resetSwitchCycles();
    runPosted();
    ASSERT_EQ(reset.count(), 1);
    EXPECT_TRUE(reset[0][0].value<Result>().ok());
    const auto commands = rig.commands->commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].section, 0);
    EXPECT_EQ(commands[1].section, 1);
    // The second command goes between 500 and just under 1000 ms after the first.
    EXPECT_GE(ms(commands[1].at) - ms(commands[0].at), 500);
    EXPECT_LT(ms(commands[1].at) - ms(commands[0].at), 1000);
}

TEST_F(DeviceJobsTest, AProfileThatCannotBeReadIsNotMadeUp)
{
    // A technician may not read the profile objects (6070 needs the security-user role); the
    // roles of 6040 are still reported, no expiry or length is invented.
    QSignalSpy profile(&worker, &DataPollWorker::userProfile);
    QSignalSpy notRead(&worker, &DataPollWorker::userProfileNotRead);
    QSignalSpy task(&worker, &DataPollWorker::taskSucceeded);
    worker.readUserProfile();
    runPosted();
    // No userProfile at all; userProfileNotRead still carries the technician's roles, and the task
    // counts as failed.
    EXPECT_EQ(profile.count(), 0);
    ASSERT_EQ(notRead.count(), 1);
    EXPECT_EQ(notRead[0][0].value<uint32_t>(), Sim::RoleBits::Technician);
    ASSERT_EQ(task.count(), 1);
    EXPECT_FALSE(task[0][0].toBool());
}

TEST_F(DeviceJobsTest, AnObjectTableWithoutTheExpiryGivesNoProfile)
{
    // A second worker over the same session and clock, whose object table lacks 6073.
    auto map = std::make_shared<JobsHidingMap>(rig.session.client->dataMap(), 6073);
    auto gateway = std::make_shared<SafetyGateway>(rig.session.service, map, timingOf(rig.session.rig.clock));
    DataPollWorker hiding(std::make_shared<SafetyMaster>(gateway), rig.timing());
    QSignalSpy profile(&hiding, &DataPollWorker::userProfile);
    QSignalSpy notRead(&hiding, &DataPollWorker::userProfileNotRead);
    QSignalSpy task(&hiding, &DataPollWorker::taskSucceeded);
    const uint64_t frames = rig.server().framesHandled();
    hiding.readUserProfile();
    runPosted();
    // Neither signal comes and no frame reaches the server: the missing object ends the job before
    // any request.
    EXPECT_EQ(profile.count() + notRead.count(), 0);
    ASSERT_EQ(task.count(), 1);
    EXPECT_FALSE(task[0][0].toBool());
    EXPECT_EQ(rig.server().framesHandled(), frames);
}

// A record whose outputs are off: it differs from another only where the test changes it.
SafetyParameters::All jobsPlainSettings()
{
    SafetyParameters::All settings;
    // Every output variable is off.
    settings.outputVariable.fill(SafetyParameters::NoOutput);
    return settings;
}

TEST_F(DeviceJobsTest, EqualDeviceSettingsAreSavedAtOnceWithoutARequest)
{
    const SafetyParameters::All settings = jobsPlainSettings();
    QSignalSpy saved(&worker, &DataPollWorker::deviceSettingsSaved);
    const uint64_t frames = rig.server().framesHandled();
    worker.saveDeviceSettings(settings, settings);
    ASSERT_EQ(saved.count(), 1); // in the caller's thread, before any event ran
    EXPECT_TRUE(saved[0][0].value<Result>().ok());
    runPosted();
    // Equal records need nothing written, so no frame is sent.
    EXPECT_EQ(rig.server().framesHandled(), frames);
}

TEST_F(DeviceJobsTest, AFailingObjectLeavesTheOthersWrittenAndTheSettingsUnsaved)
{
    const SafetyParameters::All old = jobsPlainSettings();
    SafetyParameters::All changed = old;
    changed.outputIntegrationTime[0] = 60;
    changed.modbusComSettings = 2;
    changed.modbusTermination = 0;
    changed.modbusOnlineTimeout = 40;
    changed.usbOnlineTimeout = 50;
    // Object 138 starts at 1, so the write to 0 shows below.
    ASSERT_TRUE(rig.server().setValue(138, Objects::u16(1)));
    // Every write to object 133 answers 4, so that one object fails.
    rig.server().setWriteCheck(133, [](uint16_t, const std::vector<uint8_t>&) -> uint8_t { return 4; });
    QSignalSpy saved(&worker, &DataPollWorker::deviceSettingsSaved);
    worker.saveDeviceSettings(old, changed);
    // Unlike equal settings, a real save reports only after it has run.
    EXPECT_EQ(saved.count(), 0);
    ASSERT_TRUE(stateRunUntil([&] { return saved.count() == 1; }));
    EXPECT_FALSE(saved[0][0].value<Result>().ok());
    // The other changed objects hold their new values and 133 keeps 0, but object 1038 was never
    // executed: one failure leaves the settings unsaved.
    EXPECT_EQ(rig.server().value(522), Objects::u16(60));
    EXPECT_EQ(rig.server().value(133), Objects::u16(0));
    EXPECT_EQ(rig.server().value(138), Objects::u16(0));
    EXPECT_EQ(rig.server().value(135), Objects::u16(40));
    EXPECT_EQ(rig.server().value(136), Objects::u16(50));
    EXPECT_EQ(rig.server().executions(1038), 0u);

    // Without the failure the device saves them.
    rig.server().setWriteCheck(133, {});
    saved.clear();
    worker.saveDeviceSettings(old, changed);
    ASSERT_TRUE(stateRunUntil([&] { return saved.count() == 1; }));
    EXPECT_TRUE(saved[0][0].value<Result>().ok());
    // Without the refusal, the same save executes 1038 once.
    EXPECT_EQ(rig.server().executions(1038), 1u);
}

TEST_F(DeviceJobsTest, TheSafetySettingsOfARangeAreReadInOneGo)
{
    // Range C of section 1: base 5000, 155 bytes per range.
    const auto at = [](uint16_t offset) { return static_cast<uint16_t>(5000 + 2 * 155 + offset); };
    // Range index 2 is range C, so at() starts its block at 5000 + 2 * 155 = 5310.
    rig.seedSafety(at(0), Objects::u32(7700));     // intensity threshold
    rig.seedSafety(at(4), {4});                    // UV filter 4
    rig.seedSafety(at(5), {6});                    // IR filter 6
    rig.seedSafety(at(6), {30});                   // UV weight
    rig.seedSafety(at(7), Objects::u16(180));      // FFDT
    rig.seedSafety(at(122), {12});                 // hysteresis
    rig.seedSafety(at(123), Objects::u16(140));    // block threshold
    rig.seedSafety(at(125), Objects::u16(0xFFFE)); // block hysteresis -2
    QSignalSpy read(&worker, &DataPollWorker::safetyParametersRead);
    QSignalSpy task(&worker, &DataPollWorker::taskSucceeded);
    worker.readSafetyParameters(2);
    runPosted();
    ASSERT_EQ(read.count(), 1);
    EXPECT_EQ(read[0][0].toInt(), 2);
    ASSERT_EQ(task.count(), 1);
    EXPECT_TRUE(task[0][0].toBool());
    const RangeSafetySettings c = worker.rangeSettings(2);
    // The filters read one lower than stored: 4 gives 3 and 6 gives 5.
    EXPECT_EQ(c.uvFilter, 3);
    EXPECT_EQ(c.irFilter, 5);
    EXPECT_EQ(c.weightUV, 30);
    EXPECT_EQ(c.ffdt, 180);
    EXPECT_EQ(c.thresholds.intensityThreshold(), 7700u);
    EXPECT_EQ(c.thresholds.intensityHysteresis(), 12);
    EXPECT_EQ(c.thresholds.blockThreshold(), 140);
    // 0xFFFE read as a signed 16-bit value is -2.
    EXPECT_EQ(c.thresholds.storedBlockHysteresis(), -2);

    // A refused read changes nothing and emits nothing.
    rig.session.device->setAccessRule(Sim::SafetyReplyRules::refuseReads(5000, 5620, 1));
    read.clear();
    task.clear();
    // With the reads refused, safetyParametersRead is not emitted and the task fails.
    worker.readSafetyParameters(0);
    runPosted();
    EXPECT_EQ(read.count(), 0);
    ASSERT_EQ(task.count(), 1);
    EXPECT_FALSE(task[0][0].toBool());
}

TEST_F(DeviceJobsTest, DeviceSettingsAreLoadedIntoADefaultRecord)
{
    // The value seeded at object 135 must arrive in the loaded record.
    ASSERT_TRUE(rig.server().setValue(135, Objects::u16(25)));
    QSignalSpy loaded(&worker, &DataPollWorker::deviceSettingsLoaded);
    worker.loadDeviceSettings();
    runPosted();
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded[0][0].value<SafetyParameters::All>().modbusOnlineTimeout, 25);
}

TEST_F(DeviceJobsTest, MessageCountersAreReadAndResetOneRequestEach)
{
    MessageCountListModel model;
    QAbstractItemModelTester tester(&model);
    ASSERT_TRUE(rig.server().setValue(1537, Objects::u16(7))); // code 1: an information message
    ASSERT_TRUE(rig.server().setValue(1791, Objects::u16(9)));
    QSignalSpy read(&worker, &DataPollWorker::messageCounterRead);
    uint64_t frames = rig.server().framesHandled();
    worker.updateMessageCountModel(&model);
    runPosted();
    ASSERT_EQ(read.count(), 1);
    EXPECT_TRUE(read[0][0].value<Result>().ok());
    // 255 frames: one request per counter object, 1537 to 1791 inclusive.
    EXPECT_EQ(rig.server().framesHandled() - frames, 255u);
    QCoreApplication::processEvents(); // the model applies its rows in its own thread
    bool seven = false;
    for (int row = 0; row < model.rowCount(); ++row)
        seven = seven || model.data(model.index(row, 0), MessageCountListModel::Count).toUInt() == 7;
    EXPECT_GT(model.rowCount(), 0);
    EXPECT_TRUE(seven);

    QSignalSpy reset(&worker, &DataPollWorker::messageCounterReset);
    frames = rig.server().framesHandled();
    worker.resetMessageCounter();
    runPosted();
    ASSERT_EQ(reset.count(), 1);
    EXPECT_TRUE(reset[0][0].value<Result>().ok());
    // The reset also writes each counter with its own request, setting both seeded ones to 0.
    EXPECT_EQ(rig.server().framesHandled() - frames, 255u);
    EXPECT_EQ(rig.server().value(1537), Objects::u16(0));
    EXPECT_EQ(rig.server().value(1791), Objects::u16(0));
}

TEST_F(DeviceJobsTest, TheTemperatureLogIsReadInOneRequest)
{
    ASSERT_TRUE(rig.server().setValue(3497, Objects::f32(71.5f)));
    ASSERT_TRUE(rig.server().setValue(3499, Objects::f32(-12.25f)));
    ASSERT_TRUE(rig.server().setValue(3481, Objects::u32(11)));
    ASSERT_TRUE(rig.server().setValue(3495, Objects::u32(18)));
    ASSERT_TRUE(rig.server().setValue(3505, Objects::u32(21)));
    ASSERT_TRUE(rig.server().setValue(3539, Objects::u32(38)));
    QSignalSpy read(&worker, &DataPollWorker::temperatureLogRead);
    const uint64_t frames = rig.server().framesHandled();
    worker.readTemperatureLog();
    runPosted();
    ASSERT_EQ(read.count(), 1);
    EXPECT_TRUE(read[0][0].value<Result>().ok());
    // All six seeded values arrive in a single frame.
    EXPECT_EQ(rig.server().framesHandled() - frames, 1u);
    const TemperatureLog log = worker.temperatureLog();
    EXPECT_EQ(log.highestTemperature, 71.5f);
    EXPECT_EQ(log.lowestTemperature, -12.25f);
    // The low log runs from object 3481 to 3495, the high log from 3505 to 3539.
    EXPECT_EQ(log.lowTempLog.front(), 11u);
    EXPECT_EQ(log.lowTempLog.back(), 18u);
    EXPECT_EQ(log.highTempLog.front(), 21u);
    EXPECT_EQ(log.highTempLog.back(), 38u);

    // Only the manufacturer may reset it.
    QSignalSpy reset(&worker, &DataPollWorker::temperatureLogReset);
    worker.resetTemperatureLog();
    runPosted();
    ASSERT_EQ(reset.count(), 1);
    EXPECT_FALSE(reset[0][0].value<Result>().ok());
    // A technician's reset fails without executing the reset object.
    EXPECT_EQ(rig.server().executions(Objects::kResetTemperatureLog), 0u);
}

class DeviceJobsManufacturerTest : public DeviceJobsTest {
protected:
    DeviceJobsManufacturerTest()
        : DeviceJobsTest(Sim::RoleBits::Manufacturer)
    {
    }
};

TEST_F(DeviceJobsManufacturerTest, TheTemperatureLogResetClearsTheCounters)
{
    ASSERT_TRUE(rig.server().setValue(3481, Objects::u32(11)));
    QSignalSpy reset(&worker, &DataPollWorker::temperatureLogReset);
    worker.resetTemperatureLog();
    runPosted();
    ASSERT_EQ(reset.count(), 1);
    EXPECT_TRUE(reset[0][0].value<Result>().ok());
    // As manufacturer, the same reset runs and clears the counter seeded at 3481.
    EXPECT_EQ(rig.server().value(3481), Objects::u32(0));
}

// The plot export: a run's part files behind the device's header lines.
class PlotExportTest : public DeviceJobsTest {
protected:
    // The segments serve live data through the rig's server on the rig's clock.
    PlotExportTest()
        : folder(TestFolders::freshRecordingFolder())
        , segments(std::make_shared<Sim::LiveSegments>(rig.session.rig.clock))
    {
        segments->attachTo(rig.server());
    }

    // Starts a run (its first poll stays queued) and replaces its parts by known ones.
    void prepareParts()
    {
        namespace Plot = Parameter::Plot;
        // processEvents applies the variables before the run starts.
        worker.setPlotVariables(Plot::Intensity, Plot::Intensity);
        QCoreApplication::processEvents();
        QSignalSpy started(&worker, &DataPollWorker::hasStarted);
        worker.plotPollStart();
        // hasStarted is emitted inside plotPollStart, before any event runs. Stopping at once
        // leaves the first poll unrun, so the part folder holds only the files written below.
        ASSERT_EQ(started.count(), 1);
        worker.plotPollStop();
        const std::string parts = worker.partFolder();
        ASSERT_FALSE(parts.empty());
        // The parts are written in reverse name order and part 2 lacks a final newline. The export
        // must order them by name, join them cleanly, and keep one Time;Intensity header.
        std::ofstream(parts + "/temp_part0002.csv") << "Time;Intensity\n2024-01-01 08:00:00.000;3\n"
                                                       "2024-01-01 08:00:00.010;4";
        std::ofstream(parts + "/temp_part0001.csv") << "Time;Intensity\n2024-01-01 07:59:59.980;1\n"
                                                       "2024-01-01 07:59:59.990;2\n";
    }

    // The export goes beside the part folder, not inside it.
    std::string target() const { return worker.partFolder() + "/../export.csv"; }

    // What Python's csv module reads: one line per row, the fields joined by "|".
    std::string pythonRows(const std::string& path) const
    {
        // KIVO_PYTHON names the interpreter; the path is passed in single quotes as one shell
        // argument.
        return jobsRun(std::string(KIVO_PYTHON)
                       + " -c \"import csv,sys; [print('|'.join(r)) for r in csv.reader(open(sys.argv[1], "
                         "newline=''), delimiter=';')]\" '"
                       + path + "'");
    }

    QString folder;
    std::shared_ptr<Sim::LiveSegments> segments;
};

TEST_F(PlotExportTest, TheHeaderLinesThenThePartsWithOneHeader)
{
    prepareParts();
    QSignalSpy exported(&worker, &DataPollWorker::plotDataExported);
    worker.exportPlotData(QUrl::fromLocalFile(QString::fromStdString(target())), QStringLiteral("te\nch"));
    runPosted();
    ASSERT_EQ(exported.count(), 1);
    EXPECT_TRUE(exported[0][0].toBool());
    const std::string rows = pythonRows(target());
    // The header starts with the serial number and then the device's safety tag.
    const std::string expectedHead = "#SerialNumber|SIM0000042\n#SafetyTag|"
        + std::to_string(rig.session.device->config().identity.safetyTag) + "\n";
    EXPECT_EQ(rows.substr(0, expectedHead.size()), expectedHead) << rows;
    EXPECT_NE(rows.find("\n#DeviceType|11723061116000\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find("\n#FirmwareVersionDS|01.02R0304\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find("\n#UserName|te ch\n"), std::string::npos) << rows; // one line, whatever the name
    const std::string tail = "\n#UserRoles|4\nTime|Intensity\n2024-01-01 07:59:59.980|1\n2024-01-01 07:59:59.990|2\n"
                             "2024-01-01 08:00:00.000|3\n2024-01-01 08:00:00.010|4";
    ASSERT_GE(rows.size(), tail.size());
    EXPECT_EQ(rows.substr(rows.size() - tail.size()), tail) << rows;
    // Counts every '#'; here they appear only at the start of header lines, one per line.
    size_t hashLines = 0;
    for (size_t at = 0; (at = rows.find('#', at)) != std::string::npos; ++at)
        ++hashLines;
    EXPECT_EQ(hashLines, 10u);
}

// A serial number with line breaks (a carriage return, a line feed, both) stays on its header
// line, each break a blank as in the message-log export: the header keeps its ten lines and
// the rows their columns.
TEST_F(PlotExportTest, LineBreaksInTheSerialNumberStayOnItsHeaderLine)
{
    prepareParts();
    const std::string serialNumber = "S\rIM\n0\r\n42"; // the object's ten bytes
    ASSERT_TRUE(rig.server().setValue(24, std::vector<uint8_t>(serialNumber.begin(), serialNumber.end())));
    QSignalSpy exported(&worker, &DataPollWorker::plotDataExported);
    worker.exportPlotData(QUrl::fromLocalFile(QString::fromStdString(target())), QStringLiteral("tech"));
    runPosted();
    ASSERT_EQ(exported.count(), 1);
    EXPECT_TRUE(exported[0][0].toBool());
    const std::string rows = pythonRows(target());
    // \r, \n and \r\n each become blanks, so \r\n gives two: "0  42".
    const std::string head = "#SerialNumber|S IM 0  42\n#SafetyTag|";
    EXPECT_EQ(rows.substr(0, head.size()), head) << rows;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 14) << rows; // ten header lines, five of the parts
    const std::string tail = "\n#UserRoles|4\nTime|Intensity\n2024-01-01 07:59:59.980|1\n2024-01-01 07:59:59.990|2\n"
                             "2024-01-01 08:00:00.000|3\n2024-01-01 08:00:00.010|4";
    ASSERT_GE(rows.size(), tail.size());
    EXPECT_EQ(rows.substr(rows.size() - tail.size()), tail) << rows;
}

TEST_F(PlotExportTest, WithoutDeviceInformationOnlyTheParts)
{
    prepareParts();
    Sim::ObjectServerFaults faults;
    // Reads from the server fail while these faults are set, so no header is written, only the
    // parts.
    faults.exception = 10;
    rig.server().setFaults(faults);
    worker.exportPlotData(QUrl::fromLocalFile(QString::fromStdString(target())), QStringLiteral("tech"));
    runPosted();
    rig.server().clearFaults();
    EXPECT_EQ(pythonRows(target()), "Time|Intensity\n2024-01-01 07:59:59.980|1\n2024-01-01 07:59:59.990|2\n"
                                    "2024-01-01 08:00:00.000|3\n2024-01-01 08:00:00.010|4");
}

TEST_F(PlotExportTest, OnlyALocalFileIsATarget)
{
    prepareParts();
    QSignalSpy exported(&worker, &DataPollWorker::plotDataExported);
    // A non-file URL and a folder that does not exist both fail.
    worker.exportPlotData(QUrl(QStringLiteral("http://example.invalid/export.csv")), QStringLiteral("tech"));
    worker.exportPlotData(QUrl::fromLocalFile(QStringLiteral("/nonexistent-folder/export.csv")), QStringLiteral("tech"));
    runPosted();
    ASSERT_EQ(exported.count(), 2);
    EXPECT_FALSE(exported[0][0].toBool());
    EXPECT_FALSE(exported[1][0].toBool());
    // The http URL's text must not have been used as a relative local path.
    EXPECT_FALSE(std::filesystem::exists("http:"));
}

} // namespace

// The device-interaction hub end to end: a session handed on by the real connection stage
// (ConnectionHandler -> ConnectionWorker -> secure session -> simulated flame monitor), then
// the hub's own service thread, workers, login questions and connection states against the
// same simulated device.

#include "session/hub/device_interaction_handler.h"

#include "data/device_file.h"
#include "data/live/data_poll_worker.h"
#include "data/recording_file.h"
#include "session/connection/connection_worker.h"
#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"
#include "session/hub/watch_dog_worker.h"
#include "shell/framework/worker_thread.h"

#include "link/connection.h"
#include "objects/network_object.h"
#include "objects/plot_variables.h"
#include "objects/tavo_service.h"

#include "sim/audit_log_device.h"
#include "sim/device_state_objects.h"
#include "sim/live_segments.h"
#include "sim/message_log_device.h"
#include "sim/login_server.h"
#include "sim/sim_clock.h"
#include "sim/safety_gateway_device.h"
#include "sim/object_server.h"

#include "hub_stage_rig.h"
#include "task_over_link.h"
#include "app/shell/model_test_support.h"
#include "app/shell/queued_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace HubSessionTest {

// A device whose anonymous USB session lacks the technician role.
Sim::DeviceProfile withoutAnonymousTechnician()
{
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    profile.anonymousRoles[Sim::Interface::Usb] = Sim::RoleBits::Operator | Sim::RoleBits::Usb;
    return profile;
}

bool anyContains(const std::vector<QString>& lines, const QString& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
}

// The hub's account questions: the full one (security-certified device) or the password of the
// account the role names.
struct AccountPrompts {
    explicit AccountPrompts(DeviceInteractionHandler& hub)
        : full(&hub, &DeviceInteractionHandler::userNameAndPasswordRequested)
        , passwordOnly(&hub, &DeviceInteractionHandler::passwordRequested)
    {
    }
    int count() const { return static_cast<int>(full.count() + passwordOnly.count()); }
    // Answers the last question as the technician.
    void answer(DeviceInteractionHandler& hub, const QString& password)
    {
        if (!passwordOnly.isEmpty() && passwordOnly.last().at(0).toString() == QStringLiteral("Technician"))
            hub.setPassword(password);
        else
            hub.setUserNameAndPassword(QStringLiteral("Technician"), password);
    }
    QSignalSpy full;
    QSignalSpy passwordOnly;
};

TEST(DeviceInteractionHubTest, ASessionFromTheConnectionStageRunsUntilDisconnect)
{
    using ConnectionStageTest::eventually;
    const QString folder = TestFolders::freshFolder(&StandardPath::deviceDataPath);

    // Known devices (isNewDevice false) get no history file; a new one gets "dev_<id>.json".
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new device" : "known device");
        HubStage stage;
        DeviceInteractionTask task = stage.connect(true);
        ASSERT_TRUE(task.valid());
        task.deviceInfo.isNewDevice = isNew;
        task.deviceInfo.deviceId = isNew ? "6f1c1d2e-3a4b-4c5d-8e9f-0a1b2c3d4e5f" : "7f1c1d2e-3a4b-4c5d-8e9f-0a1b2c3d4e5f";
        const QString file = folder + "/dev_" + QString::fromStdString(task.deviceInfo.deviceId) + ".json";

        DeviceInteractionHandler hub;
        stage.prepare(hub);
        EXPECT_EQ(hub.userManager(), nullptr);
        QSignalSpy connected(&hub, &DeviceInteractionHandler::isConnectedChanged);
        ASSERT_TRUE(hub.init(task));
        EXPECT_TRUE(hub.isInitialized());
        EXPECT_TRUE(hub.isConnected());
        EXPECT_NE(hub.userManager(), nullptr);
        EXPECT_EQ(hub.firstConnection(), isNew);
        EXPECT_EQ(hub.userSystemAccount(), 5); // anonymous USB
        EXPECT_TRUE(hub.isServiceRunning());
        EXPECT_EQ(QFile::exists(file), isNew);
        if (isNew) {
            EXPECT_EQ(jqField(file, QStringLiteral("SerialNumber")),
                      QString::fromStdString(stage.monitor.rig->objectServer->profile().serialNumber));
            EXPECT_EQ(jqField(file, QStringLiteral("DeviceName")), hub.customName());
        }

        // The watchdog's keep-alive timer runs in the worker thread.
        EXPECT_TRUE(eventually([&] { return hub.watchDogWorker()->timerId() != -1; }));
        // The request service answers through the hub's service thread.
        const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, task.dataMap);
        EXPECT_TRUE(hub.requestService()->read({range}).ok());

        // One session per hub.
        EXPECT_FALSE(hub.init(task));

        connected.clear();
        EXPECT_TRUE(hub.disconnect());
        EXPECT_FALSE(hub.isServiceRunning());
        EXPECT_TRUE(hub.isConnected()) << "still connected until the last worker has shut down";
        EXPECT_TRUE(eventually([&] { return !hub.isConnected(); }));
        EXPECT_EQ(connected.count(), 1);
        // A second disconnect does nothing.
        EXPECT_TRUE(hub.disconnect());
    }
}

TEST(DeviceInteractionHubTest, AnInvalidTaskLeavesTheHubUninitialised)
{
    DeviceInteractionHandler hub;
    EXPECT_FALSE(hub.init(DeviceInteractionTask()));
    EXPECT_FALSE(hub.isInitialized());
    EXPECT_EQ(hub.userManager(), nullptr);
    hub.setGatewayLegacyMode(true); // no gateway: nothing happens
    EXPECT_TRUE(hub.disconnect());
}

TEST(DeviceInteractionHubTest, TheSafetySettingsOfOneRangeComeThroughThePollWorker)
{
    using ConnectionStageTest::eventually;
    HubStage stage;
    // The device's safety gateway with the two safety controllers.
    const auto safety = std::make_shared<Sim::SafetyGatewayDevice>();
    safety->attachTo(*stage.monitor.rig->objectServer);
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    QSignalSpy settings(&hub, &DeviceInteractionHandler::safetySettingsChanged);
    ASSERT_TRUE(hub.init(task));

    // A range the device does not have is refused before anything is read.
    EXPECT_FALSE(hub.readDeviceSettings(-1));
    EXPECT_FALSE(hub.readDeviceSettings(4));
    ASSERT_TRUE(hub.readDeviceSettings(1));
    ASSERT_TRUE(eventually([&] { return settings.count() == 1; }));
    const QVariantList loaded = hub.safetySettings().value(QStringLiteral("isLoaded")).toList();
    EXPECT_EQ(loaded, (QVariantList{false, true, false, false}));
    EXPECT_NE(hub.safetySettings().value(QStringLiteral("ffdts")).toList().at(1), QVariant(QStringLiteral("???")));
    endSession(hub);
}

TEST(DeviceInteractionHubTest, TheAnonymousSystemAccountFollowsTheLink)
{
    HubStage stage;
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    struct Case {
        Vexa::Connection::Type type;
        int account;
        bool canLoginAsAdmin;
        bool canLoginAsManufacturer;
    };
    for (const Case& c : {Case{Vexa::Connection::Type::BLE, 6, true, false}, Case{Vexa::Connection::Type::USB, 5, true, true},
                          Case{Vexa::Connection::Type::ModbusRTU, 4, false, true},
                          Case{Vexa::Connection::Type::ModbusTCP, 4, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        DeviceInteractionHandler hub;
        stage.prepare(hub);
        ASSERT_TRUE(hub.init(overLink(task, c.type)));
        EXPECT_EQ(hub.userSystemAccount(), c.account);
        EXPECT_FALSE(hub.userIsUserAccount());
        EXPECT_EQ(hub.userCanLoginAsAdmin(), c.canLoginAsAdmin);
        EXPECT_EQ(hub.userCanLoginAsManufacturer(), c.canLoginAsManufacturer);
        endSession(hub);
    }
}

TEST(DeviceInteractionHubTest, ALinkDropGivesOneConnectionLostThenOneReconnected)
{
    using ConnectionStageTest::eventually;
    HubStage stage;
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    ASSERT_TRUE(hub.init(task));
    const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, task.dataMap);
    ASSERT_TRUE(hub.requestService()->read({range}).ok());
    ASSERT_TRUE(eventually([&] { return hub.requestService()->state() == Vexa::TavoService::ConnectionState::Connected; }));
    QCoreApplication::processEvents();

    QSignalSpy lost(&hub, &DeviceInteractionHandler::connectionLost);
    QSignalSpy back(&hub, &DeviceInteractionHandler::reconnected);
    QSignalSpy errors(&hub, &DeviceInteractionHandler::commErrorChanged);
    stage.monitor.rig->transport->setLinkUp(false);
    // The read stays at the head of the queue and runs again until the link is back.
    std::thread reader([&] { hub.requestService()->read({range}); });
    EXPECT_TRUE(eventually([&] { return lost.count() >= 1; }));
    EXPECT_TRUE(eventually([&] { return hub.communicationErrorCount() >= 2; })) << "errors counted while retrying";
    stage.monitor.rig->transport->setLinkUp(true);
    EXPECT_TRUE(eventually([&] { return back.count() >= 1; }));
    reader.join();
    ConnectionStageTest::settle();
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(back.count(), 1);
    EXPECT_GE(errors.count(), 1);
    endSession(hub);
}

TEST(DeviceInteractionHubTest, TechnicianLoginOverUsbThroughTheAccountQuestion)
{
    using ConnectionStageTest::eventually;
    LogCapture debugLines;
    HubStage stage(withoutAnonymousTechnician());
    const DeviceInteractionTask task = stage.connect(false);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    // Log texts come from the service and worker threads.
    std::mutex logMutex;
    std::vector<QString> logMessages;
    QObject::connect(
        &hub, &DeviceInteractionHandler::newLogMessage, &hub,
        [&](QString message) {
            std::lock_guard lock(logMutex);
            logMessages.push_back(message);
        },
        Qt::DirectConnection);
    AccountPrompts accountAsked(hub);
    ASSERT_TRUE(hub.init(task));
    EXPECT_FALSE(hub.userIsTechnician());

    // A wrong password: the login fails, the hub falls back to the anonymous USB account.
    hub.accquireRoleTechnician();
    EXPECT_EQ(hub.userName(), QStringLiteral("Technician"));
    ASSERT_TRUE(eventually([&] { return accountAsked.count() == 1; }));
    accountAsked.answer(hub, QStringLiteral("wrong-password-1"));
    ASSERT_TRUE(eventually([&] { return hub.userName().isEmpty(); }));
    EXPECT_FALSE(hub.userIsTechnician());
    EXPECT_EQ(hub.userSystemAccount(), 5);
    EXPECT_FALSE(hub.userIsUserAccount());

    // The right one: the technician's roles.
    ConnectionStageTest::settle();
    hub.accquireRoleTechnician();
    ASSERT_TRUE(eventually([&] { return accountAsked.count() == 2; }));
    accountAsked.answer(hub, QString::fromLatin1(kSecretPin));
    ASSERT_TRUE(eventually([&] { return hub.userIsTechnician(); }));
    EXPECT_TRUE(hub.userIsUserAccount());
    EXPECT_EQ(hub.userSystemAccount(), 255);
    EXPECT_EQ(hub.userName(), QStringLiteral("Technician"));
    EXPECT_TRUE(hub.loginManager().loggedIn());

    // Logout runs in the connection worker: nothing changes before its report comes back.
    hub.logout();
    EXPECT_TRUE(hub.userIsTechnician());
    ASSERT_TRUE(eventually([&] { return !hub.userIsTechnician(); }));
    EXPECT_EQ(hub.userName(), QString());
    EXPECT_EQ(hub.userSystemAccount(), 5);
    EXPECT_FALSE(hub.loginManager().loggedIn());

    endSession(hub);
    std::lock_guard lock(logMutex);
    EXPECT_FALSE(anyContains(logMessages, QString::fromLatin1(kSecretPin)));
    EXPECT_FALSE(debugLines.lines().isEmpty());
    EXPECT_FALSE(debugLines.containsText(QString::fromLatin1(kSecretPin)));
}

TEST(DeviceInteractionHubTest, AnExpiredSessionLogsTheTechnicianInAgain)
{
    using ConnectionStageTest::eventually;
    HubStage stage(withoutAnonymousTechnician());
    const DeviceInteractionTask task = stage.connect(false);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    AccountPrompts accountAsked(hub);
    ASSERT_TRUE(hub.init(task));
    hub.accquireRoleTechnician();
    ASSERT_TRUE(eventually([&] { return accountAsked.count() == 1; }));
    accountAsked.answer(hub, QString::fromLatin1(kSecretPin));
    ASSERT_TRUE(eventually([&] { return hub.userIsTechnician(); }));
    const uint64_t loginsBefore = stage.monitor.rig->loginServer->successfulLogins();

    LogCapture debugLines;
    stage.monitor.rig->expireSession();
    const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, task.dataMap);
    std::thread reader([&] { hub.requestService()->read({range}); });
    reader.join();
    EXPECT_EQ(hub.requestService()->state(), Vexa::TavoService::ConnectionState::SessionLost);

    // The hub logs the same account in again: the logout first, then the login's question.
    ASSERT_TRUE(eventually([&] { return accountAsked.count() == 2; }));
    EXPECT_TRUE(debugLines.containsText(QStringLiteral("relogin as \"Technician\"")));
    accountAsked.answer(hub, QString::fromLatin1(kSecretPin));
    ASSERT_TRUE(eventually([&] { return hub.userIsTechnician(); }));
    EXPECT_EQ(hub.userName(), QStringLiteral("Technician"));
    EXPECT_EQ(stage.monitor.rig->loginServer->successfulLogins(), loginsBefore + 1);
    endSession(hub);
}

TEST(DeviceInteractionHubTest, AnExpiredSessionWithoutANamedUserStaysAnonymous)
{
    using ConnectionStageTest::eventually;
    HubStage stage;
    const DeviceInteractionTask task = stage.connect(true); // secure, but no account named in the hub
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    AccountPrompts accountAsked(hub);
    ASSERT_TRUE(hub.init(task));
    ASSERT_TRUE(hub.userName().isEmpty());

    stage.monitor.rig->expireSession();
    const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, task.dataMap);
    std::thread reader([&] { hub.requestService()->read({range}); });
    reader.join();
    EXPECT_EQ(hub.requestService()->state(), Vexa::TavoService::ConnectionState::SessionLost);
    ConnectionStageTest::settle();
    EXPECT_EQ(accountAsked.count(), 0);
    EXPECT_FALSE(hub.loginManager().loggedIn());
    endSession(hub);
}

TEST(DeviceInteractionHubTest, DisconnectEndsWithinItsBoundWhileALoginQuestionIsOpen)
{
    using ConnectionStageTest::eventually;
    HubStage stage(withoutAnonymousTechnician());
    const DeviceInteractionTask task = stage.connect(false);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    hub.setDisconnectTimeout(std::chrono::milliseconds(3000));
    AccountPrompts accountAsked(hub);
    QSignalSpy stopFailed(&hub, &DeviceInteractionHandler::serviceStopFailed);
    ASSERT_TRUE(hub.init(task));

    // The login waits in the service thread for the account (60 s unless answered).
    hub.accquireRoleTechnician();
    ASSERT_TRUE(eventually([&] { return accountAsked.count() == 1; }));

    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(hub.disconnect());
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(hub.isServiceRunning());
    EXPECT_EQ(stopFailed.count(), 0);
    EXPECT_TRUE(hub.isConnected());
    EXPECT_TRUE(eventually([&] { return !hub.isConnected(); }));
    // The answer comes too late and reaches nobody.
    accountAsked.answer(hub, QString::fromLatin1(kSecretPin));
    EXPECT_FALSE(hub.userIsTechnician());
}

TEST(DeviceInteractionHubTest, TheDestructorEndsARunningSession)
{
    using ConnectionStageTest::eventually;
    HubStage stage;
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    std::weak_ptr<Vexa::TavoService> service;
    {
        DeviceInteractionHandler hub;
        stage.prepare(hub);
        ASSERT_TRUE(hub.init(task));
        service = hub.requestService();
        ASSERT_TRUE(hub.isServiceRunning());
    }
    // The service loop ended and nothing holds the service any more once the workers are gone.
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    EXPECT_TRUE(eventually([&] { return service.expired(); }));
}

} // namespace HubSessionTest

namespace HubLiveTest {

using HubSessionTest::AccountPrompts;
using HubSessionTest::HubStage;

// A hub in session with a monitor whose state objects the state poll reads; the device reports
// 25.5 °C and has recorded 63 °C at most. The poll runs every 20 ms, and the values count as
// current for `freshness` (400 ms unless given; none: the hub's own default) after a poll that
// read them.
struct LiveStage {
    explicit LiveStage(bool secure, Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor(),
                       std::optional<std::chrono::milliseconds> freshness = std::chrono::milliseconds(400))
        : stage(std::move(profile))
    {
        Sim::ObjectServer& server = *stage.monitor.rig->objectServer;
        objects->attachTo(server);
        EXPECT_TRUE(server.setValue(2057, Sim::DeviceStateObjects::f32(25.5f)));
        EXPECT_TRUE(server.setValue(3497, Sim::DeviceStateObjects::f32(63.0f)));
        const DeviceInteractionTask task = stage.connect(secure);
        EXPECT_TRUE(task.valid());
        stage.prepare(hub);
        hub.setDataPollClock({}, [](std::chrono::milliseconds, std::function<void()> poll) {
            QTimer::singleShot(20, std::move(poll));
        });
        if (freshness)
            hub.setLiveValuesFreshness(*freshness);
        started = hub.init(task);
    }
    ~LiveStage()
    {
        hub.pollStatesStop();
        HubSessionTest::endSession(hub);
    }

    // The poll has read the device since the values were last marked.
    bool current() { return ConnectionStageTest::eventually([&] { return hub.currentIntensityKnown() && !hub.liveValuesStale(); }); }
    bool stale() { return ConnectionStageTest::eventually([&] { return hub.liveValuesStale(); }); }
    // Takes the Technician role (no password on this monitor) and starts the poll; true once the
    // poll has read the device.
    bool pollAsTechnician()
    {
        hub.accquireRoleTechnician();
        if (!ConnectionStageTest::eventually([&] { return hub.userIsTechnician(); }))
            return false;
        hub.pollStatesStart();
        return current();
    }

    HubStage stage;
    std::shared_ptr<Sim::DeviceStateObjects> objects = std::make_shared<Sim::DeviceStateObjects>();
    DeviceInteractionHandler hub;
    bool started = false;
};

// An operator may read the current temperature but not the recorded ones: the current one is
// shown, the recorded ones are unknown; none of them reads 0 before the device told it.
TEST(DeviceInteractionHubLive, AnOperatorSeesTheCurrentTemperatureAndNoRecordedOne)
{
    LiveStage live(false);
    ASSERT_TRUE(live.started);
    DeviceInteractionHandler& hub = live.hub;
    ASSERT_TRUE(hub.userIsOperator());
    ASSERT_FALSE(hub.userIsTechnician());
    EXPECT_TRUE(std::isnan(hub.deviceTemperature()));
    EXPECT_FALSE(hub.relaisSwitchCyclesKnown());

    hub.pollStatesStart();
    ASSERT_TRUE(live.current());
    EXPECT_EQ(hub.deviceTemperature(), 25.5f);
    EXPECT_TRUE(std::isnan(hub.deviceTemperatureMax()));
    EXPECT_TRUE(hub.relaisSwitchCyclesKnown());
    EXPECT_TRUE(hub.messagesKnown());
}

// A device that stops answering in the middle of a request: its reads of the intensity wait
// until it answers again (on a serial line the tool's time-outs and retries take that long).
// The hook shares the switch, so that it outlives this element on the device.
class SilentDevice {
public:
    explicit SilentDevice(Sim::ObjectServer& server)
    {
        server.setReadHook(2375, [state = m_state](uint16_t) -> uint8_t {
            std::unique_lock lock(state->mutex);
            state->answering.wait(lock, [&] { return !state->silent; });
            return 0;
        });
    }
    ~SilentDevice() { setSilent(false); }
    SilentDevice(const SilentDevice&) = delete;
    SilentDevice& operator=(const SilentDevice&) = delete;

    void setSilent(bool silent)
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->silent = silent;
        }
        m_state->answering.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable answering;
        bool silent = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Values that stop updating are kept and marked: a device that stops answering leaves the
// poll hanging, a lost link makes each poll fail, and after the device restarted every request
// fails with "no session".
TEST(DeviceInteractionHubLive, ValuesThatStopUpdatingAreMarkedNotCurrent)
{
    LiveStage live(true);
    ASSERT_TRUE(live.started);
    DeviceInteractionHandler& hub = live.hub;
    SilentDevice device(*live.stage.monitor.rig->objectServer);
    ASSERT_TRUE(live.pollAsTechnician());

    device.setSilent(true);
    ASSERT_TRUE(live.stale());
    EXPECT_EQ(hub.deviceTemperature(), 25.5f);
    device.setSilent(false);
    ASSERT_TRUE(live.current());

    live.stage.monitor.rig->transport->setLinkUp(false);
    ASSERT_TRUE(live.stale());
    live.stage.monitor.rig->transport->setLinkUp(true);
    ASSERT_TRUE(live.current());

    live.stage.monitor.rig->expireSession();
    ASSERT_TRUE(live.stale());
    EXPECT_EQ(hub.deviceTemperature(), 25.5f);
    EXPECT_EQ(hub.deviceTemperatureMax(), 63.0f);
    ConnectionStageTest::settle();
    EXPECT_TRUE(hub.liveValuesStale());
}

// The hub's own limit: values count as current for 3 s after the last poll that read the
// device (some polls and the slowest link's answer), and no longer. The device falls silent
// right after a read; the mark comes no earlier than 2.5 s later (the last read may lie a poll
// before the silence), and within the wait's bound of 10 s.
TEST(DeviceInteractionHubLive, WithoutALimitOfTheirOwnValuesAreMarkedNotCurrentAfterThreeSeconds)
{
    LiveStage live(true, Sim::DeviceProfile::flameMonitor(), std::nullopt);
    ASSERT_TRUE(live.started);
    DeviceInteractionHandler& hub = live.hub;
    SilentDevice device(*live.stage.monitor.rig->objectServer);
    ASSERT_TRUE(live.pollAsTechnician());

    QElapsedTimer silence;
    device.setSilent(true);
    silence.start();
    ASSERT_TRUE(live.stale());
    EXPECT_GE(silence.elapsed(), 2500);
    EXPECT_EQ(hub.deviceTemperature(), 25.5f);
}

// A named user whose session the device forgot is logged in again, and the values are current
// again once the poll reads the device.
TEST(DeviceInteractionHubLive, AForgottenSessionOfANamedUserIsLoggedInAgainAndTheValuesFollow)
{
    LiveStage live(false, HubSessionTest::withoutAnonymousTechnician());
    ASSERT_TRUE(live.started);
    DeviceInteractionHandler& hub = live.hub;
    AccountPrompts accountAsked(hub);
    hub.accquireRoleTechnician();
    ASSERT_TRUE(ConnectionStageTest::eventually([&] { return accountAsked.count() == 1; }));
    accountAsked.answer(hub, QString::fromLatin1(HubSessionTest::kSecretPin));
    ASSERT_TRUE(ConnectionStageTest::eventually([&] { return hub.userIsTechnician(); }));
    hub.pollStatesStart();
    ASSERT_TRUE(live.current());
    EXPECT_EQ(hub.deviceTemperatureMax(), 63.0f);

    live.stage.monitor.rig->expireSession();
    ASSERT_TRUE(ConnectionStageTest::eventually([&] { return accountAsked.count() == 2; }));
    EXPECT_TRUE(live.stale());
    accountAsked.answer(hub, QString::fromLatin1(HubSessionTest::kSecretPin));
    ASSERT_TRUE(ConnectionStageTest::eventually([&] { return hub.userIsTechnician(); }));
    EXPECT_TRUE(live.current());
}

} // namespace HubLiveTest

namespace HubPlotsTest {

constexpr const char* kPlotDeviceId = "8a1c1d2e-3a4b-4c5d-8e9f-0a1b2c3d4e5f";
constexpr const char* kAdminPassword = "Adm1n-Secret-77";

std::vector<TaskEnum::Task> hubTaskTypes(const QSignalSpy& spy)
{
    std::vector<TaskEnum::Task> types;
    for (const QList<QVariant>& call : spy)
        types.push_back(call.at(0).value<BaseTask>().type());
    return types;
}

// A hub session on a monitor that also serves its live segments (unless told not to) and safety
// controllers.
struct PlotStage {
    explicit PlotStage(Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor(), bool liveSegments = true)
        : stage(std::move(profile))
    {
        safety->attachTo(*stage.monitor.rig->objectServer);
        if (liveSegments)
            segments->attachTo(*stage.monitor.rig->objectServer);
    }

    HubSessionTest::HubStage stage;
    std::shared_ptr<Sim::SafetyGatewayDevice> safety = std::make_shared<Sim::SafetyGatewayDevice>();
    std::shared_ptr<Sim::LiveSegments> segments = std::make_shared<Sim::LiveSegments>(std::make_shared<Sim::SystemClock>());
};

TEST(DeviceInteractionHubPlots, SelectedVariablesAreRecordedAndEachSaveEntersANewRecording)
{
    using ConnectionStageTest::eventually;
    namespace Plot = Parameter::Plot;
    const QString deviceFolder = TestFolders::freshFolder(&StandardPath::deviceDataPath);
    TestFolders::freshRecordingFolder();
    PlotStage rig;
    DeviceInteractionTask task = rig.stage.connect(true);
    ASSERT_TRUE(task.valid());
    task.deviceInfo.isNewDevice = false; // no history file yet: the first save creates it
    task.deviceInfo.deviceId = kPlotDeviceId;
    DeviceInteractionHandler hub;
    rig.stage.prepare(hub);
    QSignalSpy tasks(&hub, &DeviceInteractionHandler::nextTask);
    QSignalSpy saved(&hub, &DeviceInteractionHandler::recordingIsSaved);
    QSignalSpy replies(&hub, &DeviceInteractionHandler::replyPlotData);
    QSignalSpy exported(&hub, &DeviceInteractionHandler::plotDataExported);
    ASSERT_TRUE(hub.init(task));

    // Without a selected variable nothing starts.
    PlotVariableListModel& variables = *hub.plotVariableListModel();
    variables.clear();
    variables.addVariable(Plot::Intensity, false, 0, true);
    EXPECT_FALSE(hub.startRecording());

    // Variables 1 and 4 selected, only 1 enabled.
    variables.clear();
    variables.addVariable(Plot::Intensity, true, 0, true);
    variables.addVariable(Plot::StateFlameOnOff, true, 1, false);
    hub.plotVariablesSelected();
    EXPECT_EQ(hub.plotSelection(), (PlotSelection{5, 1}));
    EXPECT_TRUE(tasks.isEmpty()) << "the plot screen is announced after the call returned";
    ASSERT_TRUE(eventually([&] { return !tasks.isEmpty(); }));
    ConnectionStageTest::settle();
    EXPECT_EQ(hubTaskTypes(tasks), std::vector<TaskEnum::Task>{TaskEnum::PLOT_DATA});

    ASSERT_TRUE(hub.startRecording());
    EXPECT_EQ(hub.plotBuffer().columnNames().size(), 3u);
    ASSERT_TRUE(eventually([&] { return hub.plotBuffer().sampleCount() >= 30; }));

    // The plot window's points come after the request returned, one value per variable.
    const PlotBuffer& buffer = hub.plotBuffer();
    const auto toDateTime = [](Time::Point t) { return QDateTime::fromMSecsSinceEpoch(t.time_since_epoch().count()); };
    hub.requestPlotData(toDateTime(buffer.time().values.front()), toDateTime(buffer.time().values.back()), 10.0f);
    EXPECT_TRUE(replies.isEmpty());
    ASSERT_TRUE(eventually([&] { return !replies.isEmpty(); }));
    EXPECT_EQ(replies.first().at(1).value<QList<double>>().size(), 2);
    EXPECT_EQ(replies.first().at(2).value<QList<double>>().size(), 2);

    hub.stopRecording();
    ASSERT_TRUE(eventually([&] { return !hub.dataPollWorker()->isPolling(); }));

    // Two saves: two recordings, both listed in the device's history file.
    ASSERT_TRUE(hub.savePlotData(QStringLiteral("first")));
    EXPECT_FALSE(hub.savePlotData(QStringLiteral("too early"))) << "the first save has not been answered";
    ASSERT_TRUE(eventually([&] { return saved.count() == 1; }));
    EXPECT_TRUE(saved.first().at(0).toBool());
    ASSERT_TRUE(hub.savePlotData(QStringLiteral("second")));
    ASSERT_TRUE(eventually([&] { return saved.count() == 2; }));
    EXPECT_TRUE(saved.last().at(0).toBool());

    DeviceFile history;
    ASSERT_TRUE(history.load(kPlotDeviceId));
    ASSERT_EQ(history.recordings.size(), 2u);
    EXPECT_NE(history.recordings[0], history.recordings[1]);
    EXPECT_EQ(history.serialNumber, task.deviceInfo.serialNumber);
    for (size_t i = 0; i < history.recordings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(QUuid::fromString(QString::fromStdString(history.recordings[i])).isNull());
        RecordingFile recording;
        ASSERT_TRUE(recording.load(history.recordings[i], RecordingFile::kWithSamples));
        EXPECT_EQ(recording.userComment, i == 0 ? "first" : "second");
        EXPECT_EQ(recording.data.columnNames(), (std::vector<std::string>{"Time", "Intensity"}));
        EXPECT_GT(recording.data.sampleCount(), 0u);
    }
    EXPECT_EQ(QDir(deviceFolder).entryList(QDir::Files).size(), 1);

    // The plot export reports its outcome; only a local file is a target.
    QTemporaryDir exportFolder;
    ASSERT_TRUE(exportFolder.isValid());
    hub.exportPlotData(QUrl(QStringLiteral("http://example.com/plot.csv")));
    ASSERT_TRUE(eventually([&] { return exported.count() == 1; }));
    EXPECT_FALSE(exported.last().at(0).toBool());
    const QString target = exportFolder.filePath(QStringLiteral("plot.csv"));
    hub.exportPlotData(QUrl::fromLocalFile(target));
    ASSERT_TRUE(eventually([&] { return exported.count() == 2; }));
    EXPECT_TRUE(exported.last().at(0).toBool());
    EXPECT_GT(QFileInfo(target).size(), 0);

    // The cleanup removes the recording's part files: nothing is left to save.
    const QString partFolder = QString::fromStdString(hub.dataPollWorker()->partFolder());
    const auto partFiles = [&] {
        return QDir(partFolder).entryList({QStringLiteral("temp*.csv")}, QDir::Files).size();
    };
    ASSERT_GT(partFiles(), 0);
    hub.cleaupRecording();
    ASSERT_TRUE(eventually([&] { return partFiles() == 0; }));
    ASSERT_TRUE(hub.savePlotData(QStringLiteral("after the cleanup")));
    ASSERT_TRUE(eventually([&] { return saved.count() == 3; }));
    EXPECT_FALSE(saved.last().at(0).toBool());
    ASSERT_TRUE(history.load(kPlotDeviceId));
    EXPECT_EQ(history.recordings.size(), 2u);

    HubSessionTest::endSession(hub);
    // Without a session nothing is handed to a worker.
    EXPECT_FALSE(hub.savePlotData(QStringLiteral("late")));
    EXPECT_FALSE(hub.startRecording());
}

// Recording the intensity (and the flame state, enabled but not shown) from the hub's plot
// screen: returns once the first samples arrived.
void startIntensityRecording(DeviceInteractionHandler& hub, QSignalSpy& tasks)
{
    using ConnectionStageTest::eventually;
    namespace Plot = Parameter::Plot;
    PlotVariableListModel& variables = *hub.plotVariableListModel();
    variables.clear();
    variables.addVariable(Plot::Intensity, true, 0, true);
    variables.addVariable(Plot::StateFlameOnOff, false, 1, true);
    ASSERT_TRUE(hub.plotVariablesSelected());
    ASSERT_TRUE(eventually([&] { return !tasks.isEmpty(); }));
    ASSERT_TRUE(hub.startRecording());
    EXPECT_TRUE(hub.isRecording());
    ASSERT_TRUE(eventually([&] { return hub.plotBuffer().sampleCount() >= 30; }));
}

// Stops, saves and loads the recording; its samples.
PlotBuffer savedRecording(DeviceInteractionHandler& hub, QSignalSpy& saved)
{
    using ConnectionStageTest::eventually;
    hub.stopRecording();
    EXPECT_FALSE(hub.isRecording());
    EXPECT_TRUE(eventually([&] { return !hub.dataPollWorker()->isPolling(); }));
    const int before = static_cast<int>(saved.count());
    EXPECT_TRUE(hub.savePlotData(QStringLiteral("run")));
    EXPECT_TRUE(eventually([&] { return saved.count() == before + 1; }));
    EXPECT_TRUE(saved.last().at(0).toBool());
    DeviceFile history;
    EXPECT_TRUE(history.load(kPlotDeviceId));
    RecordingFile recording;
    if (history.recordings.empty() || !recording.load(history.recordings.back(), RecordingFile::kWithSamples))
        ADD_FAILURE() << "the recording does not load";
    return recording.data;
}

// A hub session on a new device, for its plots, with fresh history folders.
struct PlotSession {
    explicit PlotSession(Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor(), bool secure = true,
                         bool liveSegments = true)
        : rig(std::move(profile), liveSegments)
    {
        task = rig.stage.connect(secure);
        task.deviceInfo.isNewDevice = true;
        task.deviceInfo.deviceId = kPlotDeviceId;
        rig.stage.prepare(hub);
    }

    static bool freshFolders()
    {
        TestFolders::freshFolder(&StandardPath::deviceDataPath);
        TestFolders::freshRecordingFolder();
        return true;
    }

    bool folders = freshFolders(); // before the stage fixes its folders
    PlotStage rig;
    DeviceInteractionTask task;
    DeviceInteractionHandler hub;
    QSignalSpy tasks{&hub, &DeviceInteractionHandler::nextTask};
    QSignalSpy saved{&hub, &DeviceInteractionHandler::recordingIsSaved};
};

// The user's role changes during a recording (the model is rebuilt: the intensity no longer
// enabled) and the user confirms another choice: the hub keeps the running recording's
// variables, so every row still holds the measured intensity, never 0.
TEST(DeviceInteractionHubPlots, AnotherChoiceDuringARecordingIsRefusedAndTheRowsKeepTheirValues)
{
    using ConnectionStageTest::eventually;
    namespace Plot = Parameter::Plot;
    PlotSession session;
    ASSERT_TRUE(session.task.valid());
    DeviceInteractionHandler& hub = session.hub;
    QSignalSpy recording(&hub, &DeviceInteractionHandler::isRecordingChanged);
    ASSERT_TRUE(hub.init(session.task));
    startIntensityRecording(hub, session.tasks);
    EXPECT_EQ(recording.count(), 1);
    const size_t before = hub.plotBuffer().sampleCount();

    PlotVariableListModel& variables = *hub.plotVariableListModel();
    variables.clear();
    variables.addVariable(Plot::Intensity, false, 0, false);
    variables.addVariable(Plot::StateFlameOnOff, true, 1, true);
    EXPECT_FALSE(hub.plotVariablesSelected());
    EXPECT_EQ(hub.plotSelection(), (PlotSelection{1, 5}));
    ConnectionStageTest::settle();
    EXPECT_EQ(hubTaskTypes(session.tasks), std::vector<TaskEnum::Task>{TaskEnum::PLOT_DATA});
    // The live plot goes on with its intensity.
    ASSERT_TRUE(eventually([&] { return hub.plotBuffer().sampleCount() >= before + 30; }));

    const PlotBuffer data = savedRecording(hub, session.saved);
    ASSERT_EQ(data.columnNames(), (std::vector<std::string>{"Time", "Intensity", "StateFlameOnOff"}));
    ASSERT_GE(data.sampleCount(), before + 30);
    const auto& intensity = data.series()[0].values;
    EXPECT_EQ(std::count_if(intensity.begin(), intensity.end(), [](double v) { return v < 5000.0; }), 0);

    // Stopped, another choice is taken.
    EXPECT_TRUE(hub.plotVariablesSelected());
    EXPECT_EQ(hub.plotSelection(), (PlotSelection{4, 4}));
    HubSessionTest::endSession(hub);
}

// The secured session expires during a recording. The hub's new login is a job of the worker
// thread that the plot loop shares: the loop must not hold that thread while it waits, so the
// login's question comes at once and the recording goes on after it, in one loadable file.
TEST(DeviceInteractionHubPlots, AnExpiredSessionDuringARecordingIsLoggedInAgainAndTheRecordingGoesOn)
{
    using ConnectionStageTest::eventually;
    PlotSession session(HubSessionTest::withoutAnonymousTechnician(), false);
    ASSERT_TRUE(session.task.valid());
    DeviceInteractionHandler& hub = session.hub;
    // Every wait step of the worker is counted; none takes time.
    std::atomic<int> waitSteps{0};
    hub.setDataPollPause([&](std::chrono::milliseconds) { ++waitSteps; });
    HubSessionTest::AccountPrompts accountAsked(hub);
    ASSERT_TRUE(hub.init(session.task));
    hub.accquireRoleTechnician();
    ASSERT_TRUE(eventually([&] { return accountAsked.count() == 1; }));
    accountAsked.answer(hub, QString::fromLatin1(HubSessionTest::kSecretPin));
    ASSERT_TRUE(eventually([&] { return hub.userIsTechnician(); }));
    startIntensityRecording(hub, session.tasks);

    session.rig.stage.monitor.rig->expireSession();
    ASSERT_TRUE(eventually([&] { return accountAsked.count() == 2; }));
    EXPECT_EQ(waitSteps.load(), 0);
    EXPECT_TRUE(hub.dataPollWorker()->isPolling());
    const size_t atTheQuestion = hub.plotBuffer().sampleCount();
    accountAsked.answer(hub, QString::fromLatin1(HubSessionTest::kSecretPin));
    ASSERT_TRUE(eventually([&] { return hub.userIsTechnician(); }));
    ASSERT_TRUE(eventually([&] { return hub.plotBuffer().sampleCount() >= atTheQuestion + 30; }));
    EXPECT_TRUE(hub.isRecording());

    const PlotBuffer data = savedRecording(hub, session.saved);
    EXPECT_GE(data.sampleCount(), atTheQuestion + 30);
    EXPECT_EQ(waitSteps.load(), 0);
    HubSessionTest::endSession(hub);
}

// The plot poll's clock for runs that end on their own: the steps of its wait for a lost link
// pass at once (the minute it waits is gone in a moment), its polls keep their real pace.
void waitWithoutTime(DeviceInteractionHandler& hub)
{
    auto offset = std::make_shared<std::atomic<int64_t>>(0);
    hub.setDataPollClock(
        [offset] {
            return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now())
                + std::chrono::milliseconds(offset->load());
        },
        // Called in the worker thread, whose event loop then runs the step.
        [offset](std::chrono::milliseconds delay, std::function<void()> step) {
            if (delay >= DataPollWorker::kConnectionWaitStep) {
                *offset += delay.count();
                delay = std::chrono::milliseconds(1);
            }
            QTimer::singleShot(delay, Qt::PreciseTimer, std::move(step));
        });
}

size_t partRows(const QString& folder)
{
    size_t rows = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("temp*.csv")}, QDir::Files)) {
        QFile part(folder + "/" + name);
        if (part.open(QIODevice::ReadOnly))
            rows += static_cast<size_t>(std::max<qsizetype>(0, part.readAll().count('\n')));
    }
    return rows;
}

// Over a link that stays lost, the run ends on its own after the worker's wait: the hub says
// so and why, in the user's language, and what it recorded stays in its part files and is
// saved while the link is still down; the stored recording holds exactly the plotted samples.
TEST(DeviceInteractionHubPlots, ALinkLostDuringARecordingEndsItWithItsReasonAndItsRowsAreSaved)
{
    using ConnectionStageTest::eventually;
    PlotSession session;
    ASSERT_TRUE(session.task.valid());
    DeviceInteractionHandler& hub = session.hub;
    waitWithoutTime(hub);
    QSignalSpy lost(&hub, &DeviceInteractionHandler::connectionLost);
    ASSERT_TRUE(hub.init(session.task));
    startIntensityRecording(hub, session.tasks);
    EXPECT_TRUE(eventually([&] { return hub.hasUnsavedRecording(); }));
    EXPECT_TRUE(hub.recordingEndReason().isEmpty());
    const QString folder = QString::fromStdString(hub.dataPollWorker()->partFolder());

    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    session.rig.stage.monitor.rig->transport->setLinkUp(false);
    ASSERT_TRUE(eventually([&] { return !hub.isRecording(); }));
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(hub.recordingEndReason(),
              QStringLiteral("The recording stopped: the connection to the device did not come back within 60 s."));
    EXPECT_TRUE(hub.hasUnsavedRecording());
    EXPECT_FALSE(hub.plotValuesStale()) << "a stopped recording has no values to be current";
    EXPECT_TRUE(hub.isConnected());
    EXPECT_TRUE(hub.dataPollWorker()->partFolder() == folder.toStdString());
    EXPECT_EQ(partRows(folder), hub.plotBuffer().sampleCount());

    // Saved over the lost link: the files are the program's own.
    const std::deque<Time::Point> plotted = hub.plotBuffer().time().values;
    ASSERT_TRUE(hub.savePlotData(QStringLiteral("lost link")));
    ASSERT_TRUE(eventually([&] { return session.saved.count() == 1; }));
    EXPECT_TRUE(session.saved.last().at(0).toBool());
    EXPECT_FALSE(hub.hasUnsavedRecording());
    DeviceFile history;
    ASSERT_TRUE(history.load(kPlotDeviceId));
    ASSERT_EQ(history.recordings.size(), 1u);
    RecordingFile recording;
    ASSERT_TRUE(recording.load(history.recordings.back(), RecordingFile::kWithSamples));
    EXPECT_EQ(recording.userComment, "lost link");
    ASSERT_GT(plotted.size(), 0u);
    EXPECT_EQ(recording.data.time().values, plotted);

    session.rig.stage.monitor.rig->transport->setLinkUp(true);
    HubSessionTest::endSession(hub);
}

// The session ends during a run (Disconnect, or the hub goes as the window closes): the run
// ends with it, and the rows nobody saved or discarded stay on disk.
TEST(DeviceInteractionHubPlots, ASessionEndingDuringARecordingKeepsItsRows)
{
    using ConnectionStageTest::eventually;
    for (const bool disconnectFirst : {true, false}) {
        SCOPED_TRACE(disconnectFirst ? "Disconnect" : "the hub goes");
        QString folder;
        {
            PlotSession session;
            ASSERT_TRUE(session.task.valid());
            DeviceInteractionHandler& hub = session.hub;
            ASSERT_TRUE(hub.init(session.task));
            startIntensityRecording(hub, session.tasks);
            folder = QString::fromStdString(hub.dataPollWorker()->partFolder());
            if (disconnectFirst) {
                HubSessionTest::endSession(hub);
                EXPECT_FALSE(hub.isRecording());
                EXPECT_TRUE(hub.hasUnsavedRecording());
            }
        }
        WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
        EXPECT_TRUE(eventually([&] { return !QDir(folder).entryList({QStringLiteral("temp*.csv")}, QDir::Files).isEmpty(); }));
        EXPECT_GT(partRows(folder), 0u);
    }
}

// A run that does not start, or ends on its own, is no longer running for the hub, which says
// why (in English and German); a run that wrote nothing leaves nothing to save.
TEST(DeviceInteractionHubPlots, ARunThatDoesNotStartOrEndsOnItsOwnIsOverWithItsReason)
{
    using ConnectionStageTest::eventually;
    namespace Plot = Parameter::Plot;
    enum class Case { NothingChosen, NoLiveValues, ServiceStops };
    const struct {
        Case what;
        const char* language;
        const char* reason;
        bool accepted; // startRecording took it
        bool unsaved;
    } rows[] = {
        {Case::NothingChosen, "en_US", "The recording did not start: no value to record is chosen.", false, false},
        {Case::NothingChosen, "de_DE", "Die Aufzeichnung wurde nicht gestartet: Es ist kein Wert zum Aufzeichnen gewählt.", false, false},
        {Case::NoLiveValues, "en_US", "The recording did not start: the device did not start sending its live values.", true, false},
        {Case::NoLiveValues, "de_DE", "Die Aufzeichnung wurde nicht gestartet: Das Gerät hat nicht begonnen, seine Live-Werte zu senden.", true, false},
        {Case::ServiceStops, "en_US", "The recording stopped: the connection to the device has ended.", true, true},
        {Case::ServiceStops, "de_DE", "Die Aufzeichnung wurde beendet: Die Verbindung zum Gerät besteht nicht mehr.", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + ": " + row.reason);
        PlotSession session(Sim::DeviceProfile::flameMonitor(), true, row.what != Case::NoLiveValues);
        ASSERT_TRUE(session.task.valid());
        DeviceInteractionHandler& hub = session.hub;
        ASSERT_TRUE(hub.init(session.task));
        TranslationScope table(row.language);
        ASSERT_TRUE(table.loaded());
        QSignalSpy running(&hub, &DeviceInteractionHandler::isRecordingChanged);
        PlotVariableListModel& variables = *hub.plotVariableListModel();
        variables.clear();
        variables.addVariable(Plot::Intensity, row.what != Case::NothingChosen, 0, true);
        ASSERT_TRUE(hub.plotVariablesSelected());
        EXPECT_EQ(hub.startRecording(), row.accepted);
        if (row.what == Case::ServiceStops) {
            ASSERT_TRUE(eventually([&] { return hub.plotBuffer().sampleCount() >= 10; }));
            // An end reported for a run before the one that runs changes nothing.
            emit hub.dataPollWorker()->plotPollFailed(0, DataPollWorker::RunEnd::LinkNotBack);
            EXPECT_TRUE(hub.isRecording());
            hub.requestService()->stop();
        }
        ASSERT_TRUE(eventually([&] { return !hub.isRecording() && !hub.recordingEndReason().isEmpty(); }));
        EXPECT_EQ(hub.recordingEndReason(), QString::fromUtf8(row.reason));
        EXPECT_EQ(running.count(), row.accepted ? 2 : 0);
        ConnectionStageTest::settle();
        EXPECT_EQ(hub.hasUnsavedRecording(), row.unsaved);
        EXPECT_FALSE(hub.dataPollWorker()->isPolling());
        if (row.unsaved) {
            // Not started over before the user's word; discarded, it may.
            EXPECT_FALSE(hub.startRecording());
            hub.cleaupRecording();
            EXPECT_FALSE(hub.hasUnsavedRecording());
        }
        HubSessionTest::endSession(hub);
    }
}

// A device that stops publishing while the link works: the values are marked not current
// within the freshness bound, and current again with its next samples.
TEST(DeviceInteractionHubPlots, ValuesThatStopComingDuringARecordingAreMarkedNotCurrent)
{
    using ConnectionStageTest::eventually;
    PlotSession session;
    ASSERT_TRUE(session.task.valid());
    DeviceInteractionHandler& hub = session.hub;
    hub.setLiveValuesFreshness(std::chrono::milliseconds(400));
    ASSERT_TRUE(hub.init(session.task));
    startIntensityRecording(hub, session.tasks);
    EXPECT_FALSE(hub.plotValuesStale());
    session.rig.segments->setPublishing(false);
    ASSERT_TRUE(eventually([&] { return hub.plotValuesStale(); }));
    EXPECT_TRUE(hub.isRecording());
    const size_t before = hub.plotBuffer().sampleCount();
    session.rig.segments->setPublishing(true);
    ASSERT_TRUE(eventually([&] { return !hub.plotValuesStale(); }));
    EXPECT_GT(hub.plotBuffer().sampleCount(), before);
    hub.stopRecording();
    EXPECT_FALSE(hub.plotValuesStale());
    HubSessionTest::endSession(hub);
}

TEST(DeviceInteractionHubPlots, AFailedSaveLeavesTheHistoryFileUntouched)
{
    using ConnectionStageTest::eventually;
    TestFolders::freshFolder(&StandardPath::deviceDataPath);
    TestFolders::freshRecordingFolder();
    PlotStage rig;
    DeviceInteractionTask task = rig.stage.connect(true);
    ASSERT_TRUE(task.valid());
    task.deviceInfo.isNewDevice = true;
    task.deviceInfo.deviceId = kPlotDeviceId;
    DeviceInteractionHandler hub;
    rig.stage.prepare(hub);
    QSignalSpy saved(&hub, &DeviceInteractionHandler::recordingIsSaved);
    ASSERT_TRUE(hub.init(task));
    DeviceFile before;
    ASSERT_TRUE(before.load(kPlotDeviceId));

    // Nothing was recorded: the worker has no parts to store.
    ASSERT_TRUE(hub.savePlotData(QStringLiteral("empty")));
    ASSERT_TRUE(eventually([&] { return saved.count() == 1; }));
    EXPECT_FALSE(saved.first().at(0).toBool());
    DeviceFile after;
    ASSERT_TRUE(after.load(kPlotDeviceId));
    EXPECT_TRUE(after.recordings.empty());
    HubSessionTest::endSession(hub);
}

TEST(DeviceInteractionHubPlots, MessageLogExportByLowerCaseSuffixAndLocalFilesOnly)
{
    DeviceInteractionHandler hub;
    QSignalSpy exported(&hub, &DeviceInteractionHandler::messageLogExported);
    // Before init there is no session: nothing to read.
    hub.updateAuditLog();
    hub.readMessageLog();
    EXPECT_EQ(hub.auditLogListModel()->rowCount(), 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // Upper-case PDF: a document that poppler reads.
    const QString pdf = folder.filePath(QStringLiteral("x.PDF"));
    EXPECT_TRUE(hub.exportMessageLog(QUrl::fromLocalFile(pdf)));
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral(KIVO_PDFINFO), {pdf});
    ASSERT_TRUE(pdfinfo.waitForFinished(10000));
    EXPECT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().toStdString();
    EXPECT_TRUE(pdfinfo.readAllStandardOutput().contains("Pages:"));

    const QString csv = folder.filePath(QStringLiteral("x.Csv"));
    EXPECT_TRUE(hub.exportMessageLog(QUrl::fromLocalFile(csv)));
    EXPECT_GT(QFileInfo(csv).size(), 0);
    ASSERT_EQ(exported.count(), 2);
    EXPECT_TRUE(exported.at(0).at(0).toBool());
    EXPECT_TRUE(exported.at(1).at(0).toBool());

    // Another suffix: nothing written, and the failure reported.
    EXPECT_FALSE(hub.exportMessageLog(QUrl::fromLocalFile(folder.filePath(QStringLiteral("x.txt")))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("x.txt"))));
    ASSERT_EQ(exported.count(), 3);
    EXPECT_FALSE(exported.last().at(0).toBool());

    // A target that is not a local file is refused, and the refusal reported.
    EXPECT_FALSE(hub.exportMessageLog(QUrl(QStringLiteral("http://example.com/x.pdf"))));
    ASSERT_EQ(exported.count(), 4);
    EXPECT_FALSE(exported.last().at(0).toBool());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

TEST(DeviceInteractionHubPlots, TheAuditLogOpensOnlyForAnAdministrator)
{
    using ConnectionStageTest::eventually;
    HubSessionTest::HubStage stage(HubSessionTest::withoutAnonymousTechnician());
    stage.monitor.rig->loginServer->addAccount(
        Sim::Account::user("Admin", Sim::RoleBits::SecurityAdmin | Sim::RoleBits::Usb).withPassword(kAdminPassword));
    const auto auditLog = std::make_shared<Sim::AuditLogDevice>(stage.monitor.rig->objectServer);
    auditLog->add({.event = 27, .category = 0, .type = 0, .operatingTime = 100, .data = {3, 0}});
    const DeviceInteractionTask task = stage.connect(false);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    QSignalSpy tasks(&hub, &DeviceInteractionHandler::nextTask);
    QSignalSpy fullQuestion(&hub, &DeviceInteractionHandler::userNameAndPasswordRequested);
    QSignalSpy passwordQuestion(&hub, &DeviceInteractionHandler::passwordRequested);
    ASSERT_TRUE(hub.init(task));
    ASSERT_FALSE(hub.userIsSecurityAdmin());
    const auto questions = [&] { return fullQuestion.count() + passwordQuestion.count(); };
    const auto answer = [&](const QString& password) {
        if (!passwordQuestion.isEmpty())
            hub.setPassword(password);
        else
            hub.setUserNameAndPassword(QStringLiteral("Admin"), password);
    };
    const auto auditLogTasks = [&] {
        const std::vector<TaskEnum::Task> types = hubTaskTypes(tasks);
        return std::count(types.begin(), types.end(), TaskEnum::AUDIT_LOG);
    };

    // A failed administrator login opens nothing.
    hub.openAuditLog();
    ASSERT_TRUE(eventually([&] { return questions() == 1; }));
    EXPECT_EQ(auditLogTasks(), 0) << "not before the login";
    answer(QStringLiteral("wrong-password-1"));
    ASSERT_TRUE(eventually([&] { return !hub.loginManager().loggedIn() && hub.userName().isEmpty(); }));
    ConnectionStageTest::settle();
    EXPECT_EQ(auditLogTasks(), 0);
    EXPECT_FALSE(hub.userIsSecurityAdmin());

    // Asked again: the administrator's login opens it, once.
    hub.openAuditLog();
    ASSERT_TRUE(eventually([&] { return questions() == 2; }));
    answer(QString::fromLatin1(kAdminPassword));
    ASSERT_TRUE(eventually([&] { return auditLogTasks() >= 1; }));
    ConnectionStageTest::settle();
    EXPECT_TRUE(hub.userIsSecurityAdmin());
    EXPECT_EQ(auditLogTasks(), 1);

    // An administrator gets it at once, without a login.
    hub.openAuditLog();
    EXPECT_EQ(auditLogTasks(), 2);
    EXPECT_EQ(questions(), 2);

    // The audit log screen's reading fills the hub's model.
    hub.updateAuditLog();
    EXPECT_TRUE(eventually([&] { return hub.auditLogListModel()->rowCount() == 1; }));
    HubSessionTest::endSession(hub);
}

} // namespace HubPlotsTest

namespace HubMessageLogTest {

QString runTool(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("<timeout>");
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The message log read from the device through the hub, then exported: the CSV read back by
// Python's csv module, the PDF by poppler.
TEST(DeviceInteractionHubPlots, TheMessageLogReadFromTheDeviceIsExportedWithItsEntries)
{
    using ConnectionStageTest::eventually;
    HubSessionTest::HubStage stage;
    Sim::MessageLogDevice log(stage.monitor.rig->objectServer);
    // Two pages: a critical error, a cleared warning, the device's start, then eleven more
    // warnings.
    log.add({192, 100});
    log.add({0x8000 | 70, 3600});
    log.add({1, 3990});
    for (uint16_t i = 0; i < 11; ++i)
        log.add({69, static_cast<uint32_t>(3000 - i)});
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    ASSERT_TRUE(hub.init(task));
    hub.readMessageLog();
    ASSERT_TRUE(eventually([&] { return hub.messageLogListModel()->rowCount() == 14; }))
        << hub.messageLogListModel()->rowCount() << " rows";
    ConnectionStageTest::settle();
    EXPECT_EQ(hub.messageLogListModel()->rowCount(), 14);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSignalSpy exported(&hub, &DeviceInteractionHandler::messageLogExported);
    const QString csv = folder.filePath(QStringLiteral("log.csv"));
    ASSERT_TRUE(hub.exportMessageLog(QUrl::fromLocalFile(csv)));
    int code = -1;
    // The data rows: the lines after the column header, as "number|operating time".
    const QString rows = runTool(
        QStringLiteral(KIVO_PYTHON),
        {QStringLiteral("-c"),
         QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline=''),delimiter=';'))\n"
                        "h=[i for i,r in enumerate(rows) if r and r[0]=='Type'][0]\n"
                        "print(rows[h][2]+'|'+rows[h][4])\n"
                        "[print(r[2]+'|'+r[4]) for r in rows[h+1:]]"),
         csv},
        &code);
    ASSERT_EQ(code, 0) << rows.toStdString();
    const QStringList lines = rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 15) << rows.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("MessageNumber|OperatingTime [sec]"));
    const QStringList entries = lines.mid(1);
    for (const char* entry : {"192|100", "70|3600", "1|3990", "69|3000", "69|2990"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(entry))) << entry << "\n" << rows.toStdString();
    EXPECT_EQ(entries.filter(QRegularExpression(QStringLiteral("^69\\|"))).size(), 11);

    const QString pdf = folder.filePath(QStringLiteral("log.pdf"));
    ASSERT_TRUE(hub.exportMessageLog(QUrl::fromLocalFile(pdf)));
    const QString info = runTool(QStringLiteral(KIVO_PDFINFO), {pdf}, &code);
    EXPECT_EQ(code, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:")));
    const QString text = runTool(QStringLiteral(KIVO_PDFTOTEXT), {pdf, QStringLiteral("-")}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("[#70]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[#192]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(task.deviceInfo.serialNumber))) << text.toStdString();
    ASSERT_EQ(exported.count(), 2);
    EXPECT_TRUE(exported.at(0).at(0).toBool() && exported.at(1).at(0).toBool());
    HubSessionTest::endSession(hub);
}

} // namespace HubMessageLogTest

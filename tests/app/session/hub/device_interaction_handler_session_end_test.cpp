// How a hub session ends on the device: a Technician logged in through the hub over the
// library's own USB and Modbus RTU transports (the simulated monitor behind the USB frame
// adapter, and behind a Modbus RTU slave on a socat line), then Disconnect or the end of the
// hub as the window closes. The device must see the close message and drop the login, while
// the task the session came in is still held, as the interface holds it.

#include "session/hub/device_interaction_handler.h"

#include "session/connection/connection_worker.h"
#include "session/hub/watch_dog_worker.h"
#include "session/firmware/firmware_update_task.h"
#include "shell/framework/worker_thread.h"

#include "link/protocol_modbus_rtu.h"
#include "objects/interface_scanner_modbus_rtu.h"
#include "objects/interface_scanner_usb.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/in_process_transport.h"
#include "sim/login_server.h"
#include "sim/modbus_line.h"
#include "sim/modbus_rtu_slave.h"
#include "sim/object_server.h"
#include "sim/secure_flame_monitor.h"
#include "sim/usb_bus_double.h"
#include "sim/usb_frame_adapter.h"
#include "sim/user_database.h"
#include "support/present_slaves_wait_longer.h"

#include "../connection/connection_stage_rig.h"
#include "app/shell/queued_wait.h"
#include "hub_stage_rig.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace HubSessionEndTest {

using namespace ConnectionStageTest;
namespace Roles = Sim::RoleBits;

constexpr const char* kTechnicianPassword = "Tech-Secret-2024";

// A monitor that lets nobody in as Technician without a login, over USB and Modbus RTU.
Sim::DeviceProfile withoutAnonymousTechnician()
{
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    profile.anonymousRoles[Sim::Interface::Usb] = Roles::Operator | Roles::Usb;
    profile.anonymousRoles[Sim::Interface::Modbus] = Roles::Operator | Roles::Modbus;
    return profile;
}

// The hub logs in as Technician through its login question: the full one for a device that
// the scan found security-certified, else the password of the role's account.
void logInTechnician(DeviceInteractionHandler& hub, const Sim::LoginServer& device, const char* password = kTechnicianPassword)
{
    QSignalSpy full(&hub, &DeviceInteractionHandler::userNameAndPasswordRequested);
    QSignalSpy passwordOnly(&hub, &DeviceInteractionHandler::passwordRequested);
    hub.accquireRoleTechnician();
    ASSERT_TRUE(eventually([&] { return full.count() + passwordOnly.count() == 1; }));
    if (full.count() == 1)
        hub.setUserNameAndPassword(QStringLiteral("Technician"), QString::fromLatin1(password));
    else
        hub.setPassword(QString::fromLatin1(password));
    ASSERT_TRUE(eventually([&] { return hub.userIsTechnician(); }));
    const std::optional<uint32_t> roles = device.sessionRoles();
    ASSERT_TRUE(roles.has_value());
    ASSERT_NE(*roles & Roles::Technician, 0u);
}

// A monitor that lets nobody in as Technician without a login, reached over the library's
// own transport of `type` through the real connection stage.
class LinkedMonitor {
public:
    explicit LinkedMonitor(Vexa::Connection::Type type)
        : m_type(type)
    {
        const bool usb = type == Vexa::Connection::Type::USB;
        monitor = std::make_unique<Sim::SecureFlameMonitor>(
            ConnectionTest::testPki(), usb ? Sim::UsbFrameAdapter::MaxPacketSize : Vexa::ProtocolModbusRTU::MaxPacketSize,
            ConnectionTest::SimulatedMonitor::profileWithSessionObjects(withoutAnonymousTechnician()));
        monitor->loginServer->addAccount(Sim::Account::user("Technician", Roles::Technician | Roles::Usb | Roles::Modbus)
                                             .withPassword(kTechnicianPassword));
        if (usb) {
            m_bus = std::make_shared<Sim::UsbBusDouble>(1);
            m_bus->plugFlameMonitor(0, std::make_shared<Sim::UsbFrameAdapter>(monitor->device));
            m_scanners.emplace([bus = m_bus](Vexa::Connection::Type kind) -> std::unique_ptr<InterfaceScanner> {
                return kind == Vexa::Connection::Type::USB ? std::make_unique<InterfaceScannerUSB>(bus) : nullptr;
            });
        } else {
            monitor->objectServer->setInterface(Sim::Interface::Modbus);
            m_slave = std::make_unique<Sim::ModbusRtuSlave>(
                monitor->device, Sim::ModbusRtuSlave::identityRegisters(monitor->objectServer->profile()), 28);
            m_lineUp = m_line.connect(*m_slave);
            // Absent slaves cost less time than on a real line; the monitor's answer is waited
            // for long, so that a loaded machine's slow answer is not taken for silence.
            m_scanners.emplace([this](Vexa::Connection::Type kind) -> std::unique_ptr<InterfaceScanner> {
                return kind == Vexa::Connection::Type::ModbusRTU
                           ? std::make_unique<InterfaceScannerModbusRTU>(std::make_shared<ModbusTest::PresentSlavesWaitLonger>(
                                 m_line.kit(), std::set<uint8_t>{28}, std::chrono::milliseconds(300),
                                 ModbusTest::PresentSlavesWaitLonger::kAnsweringSlave))
                           : nullptr;
            });
        }
        m_probe = std::make_unique<HandlerProbe>();
        ConnectionWorker& worker = *m_probe->handler->connectionWorker();
        prepareConnectionWorker(worker, {}, clock());
        if (!usb) {
            // The line's port instead of the machine's, for the connection the scanner made.
            worker.setTransportFactory(
                [this](const Vexa::Connection&) { return std::make_shared<Vexa::ProtocolModbusRTU>(m_line.kit()); });
        }
    }

    ~LinkedMonitor()
    {
        m_probe.reset();
        settle();
        if (m_slave)
            m_slave->stop();
    }

    bool lineUp() const { return m_type == Vexa::Connection::Type::USB || m_lineUp; }

    std::function<std::chrono::system_clock::time_point()> clock() const
    {
        return [clock = monitor->clock] { return clock->now(); };
    }

    // Lists the monitor, connects without a login and hands the session on: the task the
    // interface gives the hub (and keeps).
    DeviceInteractionTask connect()
    {
        ConnectionHandler& handler = *m_probe->handler;
        if (m_type == Vexa::Connection::Type::USB)
            handler.usbSelected();
        else
            handler.modbusRTUSelected();
        EXPECT_TRUE(eventually([&] { return handler.connectionListModel()->rowCount() == 1; }));
        handler.scanStop();
        settle();
        handler.connectionSelected(0, false);
        const auto tasks = m_probe->tasksOf<ConnectionTask>();
        if (tasks.empty()) {
            ADD_FAILURE() << "no connection task";
            return {};
        }
        handler.startConnecting(tasks.back());
        EXPECT_TRUE(eventually([&] { return !handler.isConnecting(); }));
        EXPECT_TRUE(handler.isConnected()) << handler.loginMessage().toStdString();
        handler.confirmConnected();
        const auto handedOn = m_probe->tasksOf<DeviceInteractionTask>();
        if (handedOn.empty()) {
            ADD_FAILURE() << "no device-interaction task";
            return {};
        }
        return handedOn.back();
    }

    std::unique_ptr<Sim::SecureFlameMonitor> monitor;

private:
    Vexa::Connection::Type m_type;
    std::shared_ptr<Sim::UsbBusDouble> m_bus;
    std::unique_ptr<Sim::ModbusRtuSlave> m_slave;
    Sim::ModbusLine m_line;
    bool m_lineUp = false;
    std::optional<ScannerFactoryScope> m_scanners;
    std::unique_ptr<HandlerProbe> m_probe;
};

struct EndRow {
    const char* name;
    Vexa::Connection::Type type;
    bool windowClosed; // the hub goes with the window, instead of Disconnect
};

void PrintTo(const EndRow& row, std::ostream* out) { *out << row.name; }

class HubSessionEnd : public ::testing::TestWithParam<EndRow> {};

TEST_P(HubSessionEnd, TheDeviceSeesTheCloseAndDropsTheLogin)
{
    const EndRow& row = GetParam();
    LinkedMonitor linked(row.type);
    ASSERT_TRUE(linked.lineUp()) << "no serial line: scripts/install-deps.sh installs socat";
    const DeviceInteractionTask task = linked.connect();
    ASSERT_TRUE(task.valid());

    auto hub = std::make_unique<DeviceInteractionHandler>();
    prepareHub(*hub, linked.clock());
    ASSERT_TRUE(hub->init(task));
    logInTechnician(*hub, *linked.monitor->loginServer);
    ASSERT_EQ(linked.monitor->closeMessages(), 0u);

    if (row.windowClosed) {
        hub.reset();
    } else {
        EXPECT_TRUE(hub->disconnect());
        EXPECT_TRUE(eventually([&] { return !hub->isConnected(); }));
    }
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    // The task still holds the client, as the interface's copy does.
    ASSERT_TRUE(task.client);
    EXPECT_EQ(linked.monitor->closeMessages(), 1u);
    EXPECT_EQ(linked.monitor->loginServer->sessionRoles(), std::nullopt);
    EXPECT_FALSE(task.client->isSecure());
}

INSTANTIATE_TEST_SUITE_P(Links, HubSessionEnd,
                         ::testing::Values(EndRow{"UsbDisconnect", Vexa::Connection::Type::USB, false},
                                           EndRow{"ModbusRtuDisconnect", Vexa::Connection::Type::ModbusRTU, false},
                                           EndRow{"UsbWindowClosed", Vexa::Connection::Type::USB, true}),
                         [](const ::testing::TestParamInfo<EndRow>& info) { return std::string(info.param.name); });

// A hub over a device that lets nobody in as Technician without a login.
struct LoginHub {
    LoginHub()
        : stage(withoutAnonymousTechnician())
    {
        task = stage.connect(false);
        EXPECT_TRUE(task.valid());
        stage.prepare(hub);
        EXPECT_TRUE(hub.init(task));
    }
    ~LoginHub() { stage.monitor.rig->server->setInitRequestHook({}); }

    HubSessionTest::HubStage stage;
    DeviceInteractionTask task;
    DeviceInteractionHandler hub;
};

// A firmware update goes on in the session after the hub has disconnected: the login it needs
// stays on the device until the update lets the session go.
TEST(HubSessionEndHandedOn, AFirmwareUpdateKeepsTheLoginTheHubHandsOn)
{
    LoginHub rig;
    DeviceInteractionHandler& hub = rig.hub;
    const auto& stage = rig.stage;
    QSignalSpy tasks(&hub, &DeviceInteractionHandler::nextTask);
    logInTechnician(hub, *stage.monitor.rig->loginServer, HubSessionTest::kSecretPin);

    hub.firmwareUpdateStart();
    ASSERT_EQ(tasks.count(), 1);
    // The update's task holds the session, as the firmware stage does.
    const QVariant update = tasks.takeFirst().at(0);
    ASSERT_TRUE(update.canConvert<FirmwareUpdateTask>());
    EXPECT_TRUE(hub.disconnect());
    EXPECT_TRUE(eventually([&] { return !hub.isConnected(); }));
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    EXPECT_EQ(stage.monitor.rig->closeMessages(), 0u);
    EXPECT_TRUE(stage.monitor.rig->loginServer->sessionRoles().has_value());
}

// ---- Disconnect over a lost link ----

// The link is lost while a request waits for it to come back: Disconnect sends nothing more to
// the device (a close message could only wait out the transport) and ends at once, far within
// its bound for the service thread.
TEST(HubDisconnectOverALostLink, NoCloseIsAttemptedAndDisconnectEndsPromptly)
{
    HubSessionTest::HubStage stage;
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    constexpr std::chrono::milliseconds serviceBound(60000);
    hub.setDisconnectTimeout(serviceBound);
    QSignalSpy stopFailed(&hub, &DeviceInteractionHandler::serviceStopFailed);
    ASSERT_TRUE(hub.init(task));
    ASSERT_TRUE(task.client->isSecure());
    const std::shared_ptr<Vexa::TavoService> service = hub.requestService();
    ASSERT_TRUE(service);

    Sim::InProcessTransport& link = *stage.monitor.rig->transport;
    link.setLinkUp(false);
    const auto range = Vexa::NetworkObject::Create(WatchDogWorker::kActiveRangeObject, task.dataMap);
    std::thread reader([&] { service->read({range}); });
    const bool lost =
        eventually([&] { return service->state() == Vexa::TavoService::ConnectionState::ConnectionLost; });
    QElapsedTimer took;
    took.start();
    const bool stopped = hub.disconnect();
    const qint64 disconnectMs = took.elapsed();
    reader.join();
    ASSERT_TRUE(lost);
    EXPECT_TRUE(stopped);
    EXPECT_LT(disconnectMs, serviceBound.count() / 2) << "Disconnect waited for the service thread";
    // The service thread has ended: whatever reaches the link from now on is the close.
    const size_t sentAtDisconnect = link.sentPackets().size();
    EXPECT_TRUE(eventually([&] { return !hub.isConnected(); }));
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    EXPECT_EQ(link.sentPackets().size(), sentAtDisconnect) << "a close was attempted over the lost link";
    EXPECT_EQ(stopFailed.count(), 0);
    EXPECT_EQ(stage.monitor.rig->closeMessages(), 0u);
}

// ---- Disconnect while a login runs ----


// Disconnect while the login is still in its handshake, before the account question: the
// login ends without asking anything.
TEST(HubDisconnectDuringLogin, NoQuestionFollowsADisconnectBeforeTheFirstOne)
{
    LoginHub rig;
    DeviceInteractionHandler& hub = rig.hub;
    ConnectionWorker* const worker = hub.connectionWorker();
    // The device holds the handshake until the disconnect has asked the login to stop (at
    // most 3 s, so that a disconnect that never asks shows as a question, not as a hang).
    std::atomic<bool> inHandshake{false};
    rig.stage.monitor.rig->server->setInitRequestHook([&inHandshake, worker] {
        inHandshake = true;
        QElapsedTimer held;
        held.start();
        while (!worker->isCancelRequested() && held.elapsed() < 3000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    QSignalSpy full(&hub, &DeviceInteractionHandler::userNameAndPasswordRequested);
    QSignalSpy passwordOnly(&hub, &DeviceInteractionHandler::passwordRequested);

    hub.accquireRoleTechnician();
    ASSERT_TRUE(eventually([&] { return inHandshake.load(); }));
    EXPECT_TRUE(hub.disconnect());
    EXPECT_TRUE(eventually([&] { return !hub.isConnected(); }));
    settle();
    EXPECT_EQ(full.count() + passwordOnly.count(), 0);
    EXPECT_EQ(rig.stage.monitor.rig->loginServer->sessionRoles(), std::nullopt);
}

// The user answered the login's question with the password, then disconnected before the
// login asked for it: the password is forgotten, and the login ends without it.
TEST(HubDisconnectDuringLogin, APasswordGivenBeforeDisconnectIsNotUsedAfterIt)
{
    LoginHub rig;
    DeviceInteractionHandler& hub = rig.hub;
    const uint64_t loginsBefore = rig.stage.monitor.rig->loginServer->successfulLogins();
    QSignalSpy full(&hub, &DeviceInteractionHandler::userNameAndPasswordRequested);
    QSignalSpy passwordOnly(&hub, &DeviceInteractionHandler::passwordRequested);
    hub.accquireRoleTechnician();
    ASSERT_TRUE(eventually([&] { return full.count() + passwordOnly.count() == 1; }));

    // The answer and the disconnect in one go: the password question that the answer leads
    // to reaches the hub only while it disconnects.
    const QString password = QString::fromLatin1(HubSessionTest::kSecretPin);
    if (full.count() == 1)
        hub.setUserNameAndPassword(QStringLiteral("Technician"), password);
    else
        hub.setPassword(password);
    EXPECT_TRUE(hub.disconnect());
    EXPECT_TRUE(eventually([&] { return !hub.isConnected(); }));
    settle();
    EXPECT_EQ(rig.stage.monitor.rig->loginServer->successfulLogins(), loginsBefore);
    EXPECT_EQ(rig.stage.monitor.rig->loginServer->sessionRoles(), std::nullopt);
    EXPECT_FALSE(hub.userIsTechnician());
}

// ---- What a login that failed leaves ----

// A wrong password closes the password dialog and leaves the user on the anonymous roles: the
// hub says so, in the interface's language, until the user has read it. A login the user
// turned down says nothing.
TEST(HubLoginNotice, AFailedLoginSaysSoAndWhoIsLoggedInNow)
{
    const struct {
        const char* language;
        const char* password; // nothing: the user cancels the password dialog
        const char* notice;
    } rows[] = {
        {"en_US", "wrong-password-1", "Login failed. You are now logged in as User."},
        {"de_DE", "wrong-password-1", "Anmeldung fehlgeschlagen. Sie sind jetzt als Benutzer angemeldet."},
        {"en_US", nullptr, ""},
    };
    LoginHub rig;
    DeviceInteractionHandler& hub = rig.hub;
    QSignalSpy full(&hub, &DeviceInteractionHandler::userNameAndPasswordRequested);
    QSignalSpy passwordOnly(&hub, &DeviceInteractionHandler::passwordRequested);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + (row.password ? " wrong password" : " cancelled"));
        QTranslator table;
        ASSERT_TRUE(table.load(QStringLiteral("translation_") + QLatin1String(row.language), QStringLiteral(KIVO_TRANSLATION_DIR)));
        QCoreApplication::installTranslator(&table);
        QSignalSpy noticed(&hub, &DeviceInteractionHandler::loginNoticeChanged);
        const qsizetype asked = full.count() + passwordOnly.count();
        hub.accquireRoleTechnician();
        ASSERT_TRUE(eventually([&] { return full.count() + passwordOnly.count() == asked + 1; }));
        if (!row.password)
            hub.setNoUserNameAndPassword();
        else if (full.count() > 0 && passwordOnly.count() == 0)
            hub.setUserNameAndPassword(QStringLiteral("Technician"), QString::fromLatin1(row.password));
        else
            hub.setPassword(QString::fromLatin1(row.password));
        ASSERT_TRUE(eventually([&] { return hub.userName().isEmpty(); }));
        settle();
        QCoreApplication::removeTranslator(&table);

        EXPECT_EQ(hub.loginNotice(), QString::fromUtf8(row.notice));
        EXPECT_FALSE(hub.userIsTechnician());
        EXPECT_TRUE(hub.userIsOperator());
        if (row.password) {
            // It stays until the user has read it.
            settle();
            EXPECT_EQ(hub.loginNotice(), QString::fromUtf8(row.notice));
            hub.confirmLoginNotice();
            EXPECT_TRUE(hub.loginNotice().isEmpty());
            EXPECT_EQ(noticed.count(), 2);
        } else {
            EXPECT_EQ(noticed.count(), 0);
        }
    }
    // A login that succeeds says nothing.
    QSignalSpy noticed(&hub, &DeviceInteractionHandler::loginNoticeChanged);
    logInTechnician(hub, *rig.stage.monitor.rig->loginServer, HubSessionTest::kSecretPin);
    EXPECT_TRUE(hub.loginNotice().isEmpty());
    EXPECT_EQ(noticed.count(), 0);
    HubSessionTest::endSession(hub);
}

// ---- The connection cancelled at the first connection ----

// The user cancels the naming of a device met for the first time: the hub abandons the
// connection as Disconnect does (the device sees the close and drops the login) and says that
// the connection was cancelled; a later connection to the device logs in as ever.
TEST(HubConnectionCancelled, TheSessionEndsOnTheDeviceAndALaterConnectionLogsIn)
{
    HubSessionTest::HubStage stage(withoutAnonymousTechnician());
    DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    auto hub = std::make_unique<DeviceInteractionHandler>();
    stage.prepare(*hub);
    ASSERT_TRUE(hub->init(task));
    ASSERT_TRUE(hub->firstConnection());
    ASSERT_TRUE(stage.monitor.rig->loginServer->sessionRoles().has_value());
    QSignalSpy told(hub.get(), &DeviceInteractionHandler::connectionCancelledChanged);

    hub->cancelConnection();
    EXPECT_TRUE(eventually([&] { return !hub->isConnected(); }));
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    EXPECT_TRUE(hub->connectionCancelled());
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(stage.monitor.rig->closeMessages(), 1u);
    EXPECT_EQ(stage.monitor.rig->loginServer->sessionRoles(), std::nullopt);
    hub.reset();
    task = {};

    const DeviceInteractionTask again = stage.connect(false);
    ASSERT_TRUE(again.valid());
    DeviceInteractionHandler next;
    stage.prepare(next);
    ASSERT_TRUE(next.init(again));
    EXPECT_FALSE(next.connectionCancelled());
    logInTechnician(next, *stage.monitor.rig->loginServer, HubSessionTest::kSecretPin);
    HubSessionTest::endSession(next);
}

// ---- Secrets ----

// The hub's own-password change hands the new password to its data-poll worker, which takes it
// out of the string it was given and sets it on the device.
TEST(HubSecrets, TheOwnPasswordChangeLeavesNoCopyInTheCallersString)
{
    HubSessionTest::HubStage stage;
    auto users = std::make_shared<Sim::UserDatabase>();
    users->attachTo(stage.monitor.rig->objectServer);
    users->setUser(1, Sim::UserDatabase::User::named("Technician", 918).withPassword("Old-Secret-1234"));
    users->setLoggedInSlot(1);
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    // The logged-in user may set the own password.
    stage.monitor.rig->objectServer->setSessionRoles(Roles::Technician | Roles::SecurityUser | Roles::Usb);
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    ASSERT_TRUE(hub.init(task));

    QString password = QString::fromUtf8("New-Secret-9876");
    hub.dataPollWorker()->changeUserPassword(password);
    EXPECT_TRUE(password.isEmpty());
    ASSERT_TRUE(eventually([&] { return hub.userPasswordSetStatus() == 1; }));
    EXPECT_TRUE(users->user(1)->hasPassword("New-Secret-9876"));
    HubSessionTest::endSession(hub);
}

} // namespace HubSessionEndTest

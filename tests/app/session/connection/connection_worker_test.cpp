// The connect sequence and the posted login, logout and set-up jobs of ConnectionWorker against
// the simulated flame monitor, through the real stack.

#include "connection_rig.h"

#include "app/shell/secret_wipes.h"

#include "data/device_file.h"
#include "shell/startup/standard_path.h"

#include "objects/tavo_client.h"

#include "sim/login_server.h"
#include "sim/object_server.h"
#include "sim/session_control_objects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ConnectionWorkerStart {

using ConnectionTest::SimulatedMonitor;
using ConnectionTest::WorkerHarness;
using Events = std::vector<std::string>;
namespace Roles = Sim::RoleBits;

// One row of the connect-sequence table: how the device is set up, whether the link is
// secured, and what the worker must report.
struct StartCase {
    const char* name;
    std::function<void(SimulatedMonitor&, WorkerHarness&)> arrange;
    bool secure;
    Events expected;
    std::function<void(const SimulatedMonitor&, const WorkerHarness&)> check;
};

Sim::DeviceProfile withoutIdentifyReply()
{
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    profile.identifyIds.clear();
    return profile;
}

class StartTable : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTable, ReportsWhatTheDeviceAllows)
{
    const StartCase& row = GetParam();
    SimulatedMonitor monitor(std::string(row.name) == "EmptyIdentifyList" ? withoutIdentifyReply()
                                                                            : Sim::DeviceProfile::flameMonitor());
    WorkerHarness harness(monitor, false, row.secure);
    if (row.arrange)
        row.arrange(monitor, harness);
    harness.worker->start();
    EXPECT_EQ(harness.events(), row.expected);
    if (row.check)
        row.check(monitor, harness);
}

const StartCase kStartCases[] = {
    {"AnonymousSessionReadsTheRoles", nullptr, false, {"finished(true)"},
     [](const SimulatedMonitor& m, const WorkerHarness& h) {
         EXPECT_EQ(m.rig->loginServer->successfulLogins(), 0u);
         const ConnectedDeviceInfo& info = h.worker->deviceInfo();
         EXPECT_EQ(info.serialNumber, "SIM0000042");
         EXPECT_EQ(info.activeRoles.toInt(), m.rig->objectServer->anonymousRoles(Sim::Interface::Usb));
         EXPECT_TRUE(info.isNewDevice);
         EXPECT_FALSE(QUuid::fromString(QString::fromStdString(info.deviceId)).isNull());
     }},
    {"EmptyIdentifyList", nullptr, false, {"finished(true)"},
     [](const SimulatedMonitor&, const WorkerHarness& h) {
         const ConnectedDeviceInfo& info = h.worker->deviceInfo();
         EXPECT_EQ(info.deviceType, 0x0011723061116000u);
         EXPECT_EQ(info.bleName, "KIVO SIM 42");
         EXPECT_NE(info.protocolRevisionCommon, 0);
         EXPECT_EQ(info.setupProgress, 4);
     }},
    {"SecuredLinkLogsInBeforeTheRoleRead", nullptr, true,
     {"accountIdRequested", "passwordRequested", "loginFinished(1)", "finished(true)"},
     [](const SimulatedMonitor& m, const WorkerHarness& h) {
         EXPECT_EQ(m.rig->loginServer->successfulLogins(), 1u);
         // The roles read are the technician's, so the read came after the login.
         EXPECT_EQ(h.worker->deviceInfo().activeRoles.toInt(), Roles::Technician | Roles::Usb);
     }},
    {"AnonymousSessionMayNotReadTheRoles",
     [](SimulatedMonitor& m, WorkerHarness&) { m.rig->objectServer->setAnonymousRoles(Sim::Interface::Usb, 0); }, false,
     {"accountIdRequested", "passwordRequested", "loginFinished(1)", "finished(true)"},
     [](const SimulatedMonitor&, const WorkerHarness& h) {
         EXPECT_EQ(h.worker->deviceInfo().activeRoles.toInt(), Roles::Technician | Roles::Usb);
         EXPECT_EQ(h.worker->deviceInfo().serialNumber, "SIM0000042");
     }},
    {"SessionBusy", [](SimulatedMonitor& m, WorkerHarness&) { Sim::setSessionBusy(*m.rig->objectServer, true); }, true,
     {"loginFinished(3)", "finished(false)"},
     [](const SimulatedMonitor& m, const WorkerHarness&) { EXPECT_EQ(m.rig->loginServer->successfulLogins(), 0u); }},
    {"LoginRefused", [](SimulatedMonitor&, WorkerHarness& h) { h.answers.password = "wrong"; }, true,
     {"accountIdRequested", "passwordRequested", "loginFinished(0)", "finished(false)"}, nullptr},
    {"CancelDuringCertificateLoading",
     [](SimulatedMonitor&, WorkerHarness& h) {
         h.worker->setCertificateLoader([&h](CertificateStore& store) {
             Sim::loadToolCertificates(store, ConnectionTest::testPki());
             h.worker->requestCancel();
         });
     },
     true, {"finished(false)"},
     [](const SimulatedMonitor& m, const WorkerHarness& h) {
         EXPECT_EQ(m.rig->loginServer->successfulLogins(), 0u);
         EXPECT_TRUE(h.worker->deviceInfo().serialNumber.empty());
     }},
};

INSTANTIATE_TEST_SUITE_P(ConnectionWorker, StartTable, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The status word of the identify reply sets the connection's four message flags.
TEST(ConnectionWorkerStart, DeviceStatusSetsTheConnectionsMessageFlags)
{
    SimulatedMonitor monitor;
    monitor.rig->objectServer->setValue(276, {8 | 2, 0, 0, 0});
    WorkerHarness harness(monitor);
    harness.worker->start();
    const auto& info = harness.connection->info();
    EXPECT_TRUE(info.hasCriticalError);
    EXPECT_FALSE(info.hasError);
    EXPECT_TRUE(info.hasWarning);
    EXPECT_FALSE(info.hasInformation);
}

// The device clock's base is this computer's time when the facts were read, less the device's
// operating time (2640). Run under faketime (device_clock_faketime_check.sh), the wall clock
// stands still at the time KIVO_FAKE_TIME_SECONDS names, and the base must be exactly that
// time less 2640; otherwise it lies between the times taken before and after the connect.
TEST(ConnectionWorkerStart, DeviceClockBaseIsTheComputersTimeLessTheOperatingTime)
{
    const auto seconds = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    };
    SimulatedMonitor monitor;
    ASSERT_TRUE(monitor.rig->objectServer->setValue(2640, {0x10, 0x0E, 0x01, 0x00})); // 69136 s
    WorkerHarness harness(monitor);
    harness.worker->setClock([] { return std::chrono::system_clock::now(); });
    const int64_t before = seconds(std::chrono::system_clock::now());
    harness.worker->start();
    const int64_t after = seconds(std::chrono::system_clock::now());
    ASSERT_EQ(harness.events(), Events{"finished(true)"});
    const int64_t base = harness.worker->deviceInfo().deviceClock.base;

    if (const char* fake = std::getenv("KIVO_FAKE_TIME_SECONDS")) {
        const int64_t fakeNow = std::stoll(fake);
        ASSERT_EQ(before, fakeNow) << "the wall clock is not the fake one";
        ASSERT_EQ(after, fakeNow);
        EXPECT_EQ(base, fakeNow - 69136);
    } else {
        EXPECT_GE(base, before - 69136);
        EXPECT_LE(base, after - 69136);
    }
}

// The connection list reads the connection's information in the GUI thread: a worker in
// another thread hands its flags there instead of writing them itself.
TEST(ConnectionWorkerStart, MessageFlagsAreWrittenInTheGuiThread)
{
    SimulatedMonitor monitor;
    monitor.rig->objectServer->setValue(276, {4 | 1, 0, 0, 0});
    WorkerHarness harness(monitor);
    std::thread worker([&harness] { harness.worker->start(); });
    worker.join();
    ASSERT_EQ(harness.events(), Events{"finished(true)"});
    EXPECT_FALSE(harness.connection->info().hasError);
    QCoreApplication::processEvents();
    EXPECT_TRUE(harness.connection->info().hasError);
    EXPECT_TRUE(harness.connection->info().hasInformation);
    EXPECT_FALSE(harness.connection->info().hasWarning);
}

// The stored history record keeps its id when serial number and device type match; another
// device type gives a new id.
TEST(ConnectionWorkerStart, StoredDeviceFileKeepsItsId)
{
    QStandardPaths::setTestModeEnabled(true);
    StandardPath::init();
    struct Row {
        uint64_t storedType;
        const char* storedSerial;
        bool kept;
    };
    // (A record of the same serial number but another device type is still taken when no
    // record matches both: that is the history records' own rule.)
    for (const Row row : {Row{0x0011723061116000u, "SIM0000042", true}, Row{0x0011723061116000u, "SIM0000043", false}}) {
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        DeviceFile record;
        record.setId(id);
        record.setSerialNumber(row.storedSerial);
        record.setDeviceType(row.storedType, "");
        ASSERT_TRUE(record.save());

        SimulatedMonitor monitor;
        WorkerHarness harness(monitor);
        harness.worker->setDeviceIdLookup(&DeviceFile::findDeviceId);
        harness.worker->start();
        ASSERT_EQ(harness.events(), Events{"finished(true)"});
        EXPECT_EQ(harness.worker->deviceInfo().deviceId == id, row.kept) << row.storedType;
        EXPECT_EQ(harness.worker->deviceInfo().isNewDevice, !row.kept);
        DeviceFile::remove(id);
    }
}

// ---- posted jobs ----------------------------------------------------------------------------

// A login that succeeds but cannot read the role objects reports the login and a failed task.
TEST(ConnectionWorkerJobs, LoginWithoutRoleReadFailsTheTask)
{
    SimulatedMonitor monitor;
    monitor.rig->loginServer->addAccount(Sim::Account::user("guest", Roles::Usb).withPassword("guest"));
    monitor.rig->objectServer->setAnonymousRoles(Sim::Interface::Usb, 0);
    WorkerHarness harness(monitor);
    ASSERT_TRUE(harness.client->init(harness.connection, monitor.rig->transport).ok());
    Sim::loadToolCertificates(harness.client->certStore(), ConnectionTest::testPki());
    harness.answers.account = Vexa::Authenticator::AccountId(std::string("guest"));
    harness.answers.password = "guest";
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(false)"));
    EXPECT_EQ(harness.events(), (Events{"accountIdRequested", "passwordRequested", "loginFinished(1)", "taskSucceeded(false)"}));
}

TEST(ConnectionWorkerJobs, RecoveryLoginReportsBothSignalsInOrder)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, true);
    harness.worker->loginRecovery(std::make_shared<SecretUtf8>(QStringLiteral("recover")));
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_EQ(harness.events(), (Events{"loginFinished(1)", "recoveryLoginFinished(1)", "taskSucceeded(true)"}));
    EXPECT_EQ(harness.worker->deviceInfo().activeRoles.toInt(), Roles::SecurityAdmin | Roles::Usb);
    // The login has ended: the session's callbacks no longer hold the recovery password.
    EXPECT_TRUE(harness.client->isSecure());
    EXPECT_EQ(harness.client->authentication()->requestPassword(), std::nullopt);
}

TEST(ConnectionWorkerJobs, WrongRecoveryPasswordLogsOutAndSaysWhy)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, true);
    QString message;
    QObject::connect(harness.worker.get(), &ConnectionWorker::taskSucceeded, harness.worker.get(),
                     [&message](bool, QString text) { message = text; }, Qt::DirectConnection);
    harness.worker->loginRecovery(std::make_shared<SecretUtf8>(QStringLiteral("not it")));
    ASSERT_TRUE(harness.waitFor("taskSucceeded(false)"));
    EXPECT_EQ(harness.events(), (Events{"loginFinished(0)", "recoveryLoginFinished(0)", "taskSucceeded(false)"}));
    EXPECT_EQ(message, QStringLiteral("text_login_failed"));
    EXPECT_FALSE(harness.client->isSecure());
    // Nor do the plain link's, which the login's set-up filled.
    EXPECT_EQ(harness.client->authentication()->requestPassword(), std::nullopt);
}

TEST(ConnectionWorkerJobs, AnonymousLoginNamesSystemAccountOneOnly)
{
    SimulatedMonitor monitor;
    monitor.rig->loginServer->addAccount(Sim::Account::system(1, Roles::Operator | Roles::Usb));
    WorkerHarness harness(monitor, true);
    harness.worker->loginAnonymous();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_EQ(harness.events(), (Events{"loginFinished(1)", "taskSucceeded(true)"}));
    EXPECT_EQ(monitor.rig->loginServer->sessionRoles(), Roles::Operator | Roles::Usb);
}

TEST(ConnectionWorkerJobs, AdminSetupReportsInOrder)
{
    struct Row {
        std::vector<uint8_t> answer;
        Events expected;
    };
    const Row rows[] = {
        {{17, 1}, {"loginFinished(1)", "adminSetupFinished(ok)", "taskSucceeded(true)"}},
        {{17, 0}, {"logoutFinished", "adminSetupFinished(failed)", "taskSucceeded(false)"}},
    };
    for (const Row& row : rows) {
        SimulatedMonitor monitor;
        monitor.rig->server->setAdminSetupAnswer(row.answer);
        WorkerHarness harness(monitor);
        ASSERT_TRUE(harness.client->init(harness.connection, monitor.rig->transport).ok());
        Sim::loadToolCertificates(harness.client->certStore(), ConnectionTest::testPki());
        harness.worker->setupAdminAccount("admin", std::make_unique<SecretUtf8>(QStringLiteral("Secret-12345")));
        ASSERT_TRUE(harness.waitFor(row.expected.back()));
        EXPECT_EQ(harness.events(), row.expected);
        ASSERT_EQ(monitor.rig->server->adminSetupRequests().size(), 1u);
    }
}

TEST(ConnectionWorkerJobs, LogoutAndRoleRefresh)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, true);
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_TRUE(harness.client->isSecure());
    harness.clearEvents();
    harness.worker->logoutUser();
    harness.worker->updateUserRoles();
    ASSERT_TRUE(harness.waitFor("userRolesUpdated"));
    EXPECT_EQ(harness.events(), (Events{"logoutFinished", "userRolesUpdated"}));
    EXPECT_FALSE(harness.client->isSecure());
    EXPECT_EQ(harness.worker->deviceInfo().activeRoles.toInt(), monitor.rig->objectServer->anonymousRoles(Sim::Interface::Usb));
}

// Jobs posted just before shutdown() run after it has released the session (the hub's logout
// after a failed login, a user's late click): they are dropped and report nothing, instead of
// reaching for the client that is gone.
TEST(ConnectionWorkerJobs, JobsThatRunAfterShutdownAreDropped)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, true);
    harness.worker->loginUser();
    harness.worker->logoutUser();
    harness.worker->updateUserRoles();
    harness.worker->removePairing();
    harness.worker->setupAdminAccount("admin", std::make_unique<SecretUtf8>(QStringLiteral("Adm1n-Secret-77")));
    harness.worker->shutdown();

    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(harness.events(), Events{});
}

// The login, logout and role signals carry the role words the device reported at that moment,
// each link's anonymous roles apart, so that a receiver never reads the worker's facts.
TEST(ConnectionWorkerJobs, SignalsCarryTheRolesTheDeviceReported)
{
    SimulatedMonitor monitor;
    Sim::ObjectServer& device = *monitor.rig->objectServer;
    device.setAnonymousRoles(Sim::Interface::Modbus, Roles::ControlSystem | Roles::Modbus);
    device.setAnonymousRoles(Sim::Interface::Usb, Roles::Operator | Roles::Usb);
    device.setAnonymousRoles(Sim::Interface::Bluetooth, Roles::Ble);
    device.setAnonymousRoles(Sim::Interface::BluetoothPaired, Roles::Operator | Roles::Technician | Roles::Ble);
    const auto reported = [&device](uint32_t active) {
        SessionRoles roles;
        roles.activeRoles = UserManagement::Roles(active);
        roles.anonymousModbusRoles = device.anonymousRoles(Sim::Interface::Modbus);
        roles.anonymousUsbRoles = device.anonymousRoles(Sim::Interface::Usb);
        roles.anonymousBleRoles = device.anonymousRoles(Sim::Interface::Bluetooth);
        roles.anonymousPairedBleRoles = device.anonymousRoles(Sim::Interface::BluetoothPaired);
        return roles;
    };
    WorkerHarness harness(monitor, true);

    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    ASSERT_EQ(harness.carriedRoles().size(), 1u);
    EXPECT_EQ(harness.carriedRoles()[0], reported(Roles::Technician | Roles::Usb));

    harness.clearEvents();
    harness.worker->logoutUser();
    ASSERT_TRUE(harness.waitFor("logoutFinished"));
    const SessionRoles afterLogout = reported(Roles::Operator | Roles::Usb);
    // The device changes the USB link's anonymous roles between the logout and the refresh.
    device.setAnonymousRoles(Sim::Interface::Usb, Roles::Operator | Roles::Technician | Roles::Usb);
    harness.worker->updateUserRoles();
    ASSERT_TRUE(harness.waitFor("userRolesUpdated"));
    const std::vector<SessionRoles> carried = harness.carriedRoles();
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[0], afterLogout);
    EXPECT_EQ(carried[1], reported(Roles::Operator | Roles::Technician | Roles::Usb));
    EXPECT_EQ(carried[1], harness.worker->deviceInfo().sessionRoles());
}

// ---- secrets the jobs hold ----------------------------------------------------------------

// The administrator's set-up and the recovery login take the password in a holder that
// overwrites the buffer it owns whichever way the job goes: run against the device, dropped
// because the worker has shut down, or never run because the worker went first.
TEST(ConnectionWorkerJobs, JobSecretsAreOverwrittenOnEveryPath)
{
    enum class Path { Runs, DroppedAfterShutdown, NeverRuns };
    const struct {
        const char* name;
        bool recovery; // else the administrator's set-up
        Path path;
    } rows[] = {
        {"set-up runs", false, Path::Runs},
        {"set-up dropped after shutdown", false, Path::DroppedAfterShutdown},
        {"set-up never runs", false, Path::NeverRuns},
        {"recovery runs", true, Path::Runs},
        {"recovery never runs", true, Path::NeverRuns},
    };
    SecretWipes wipes;
    for (const auto& row : rows) {
        SimulatedMonitor monitor;
        WorkerHarness harness(monitor, row.recovery);
        if (!row.recovery) {
            ASSERT_TRUE(harness.client->init(harness.connection, monitor.rig->transport).ok());
            Sim::loadToolCertificates(harness.client->certStore(), ConnectionTest::testPki());
        }
        if (row.path == Path::DroppedAfterShutdown)
            harness.worker->shutdown();
        // "recover" is the simulated device's recovery password.
        auto secret = std::make_unique<SecretUtf8>(row.recovery ? QStringLiteral("recover") : QStringLiteral("Adm1n-Secret-77"));
        const char* const buffer = secret->text().data();
        if (row.recovery)
            harness.worker->loginRecovery(std::move(secret));
        else
            harness.worker->setupAdminAccount("admin", std::move(secret));
        // The job holds the one copy until it is done with it.
        EXPECT_FALSE(wipes.zeroed(buffer)) << row.name;
        if (row.path == Path::NeverRuns) {
            harness.worker.reset();
        } else if (row.path == Path::Runs) {
            ASSERT_TRUE(harness.waitFor("taskSucceeded(true)")) << row.name;
        }
        QElapsedTimer timer;
        timer.start();
        while (!wipes.zeroed(buffer) && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(wipes.zeroed(buffer)) << row.name;
        wipes.clear();
    }
}

} // namespace ConnectionWorkerStart

// The hub's firmware files and service area end to end: update packages signed at test time
// and checked by the hub's worker with the session's certificate store, the rights check
// through a real administrator login, and the service area's reads, resets and task against
// the simulated monitor's counter and log objects.

#include "session/hub/device_interaction_handler.h"

#include "data/live/data_poll_worker.h"
#include "session/firmware/firmware_update_task.h"
#include "session/hub/service_task.h"
#include "shell/framework/task_enum.h"
#include "shell/models/message_count_list_model.h"

#include "link/version.h"

#include "services/firmware_package.h"
#include "sim/device_state_objects.h"
#include "sim/safety_commands.h"
#include "sim/safety_gateway_device.h"
#include "sim/login_server.h"
#include "sim/object_server.h"
#include "support/test_pki.h"

#include "../connection/connection_rig.h"
#include "hub_stage_rig.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace HubServiceTest {

using ConnectionStageTest::eventually;
using HubSessionTest::HubStage;

constexpr const char* kServiceAdminPassword = "Fw-Admin-Secret-31";

template <typename T>
std::vector<T> serviceTasksOf(const QSignalSpy& spy, TaskEnum::Task type)
{
    std::vector<T> found;
    for (const QList<QVariant>& emitted : spy) {
        const QVariant task = emitted.at(0);
        if (task.canConvert<T>() && task.value<T>().type() == type)
            found.push_back(task.value<T>());
    }
    return found;
}

// A signed update package of one part; type 31 carries its HCD image too.
QString makeHubPackage(const QTemporaryDir& folder, const std::string& name, uint8_t type, uint32_t version,
                       const TestPki::Identity& signer)
{
    return QString::fromStdString(
        FirmwarePackage::writeSignedPartPackage(folder.path().toStdString(), name, type, version, signer));
}

// A hub in session with the simulated monitor over USB, anonymous.
struct FirmwareSession {
    FirmwareSession()
    {
        stage.monitor.rig->loginServer->addAccount(
            Sim::Account::user("Admin", Sim::RoleBits::SecurityAdmin | Sim::RoleBits::Usb)
                .withPassword(kServiceAdminPassword));
        const DeviceInteractionTask task = stage.connect(false);
        EXPECT_TRUE(task.valid());
        stage.prepare(hub);
        started = hub.init(task);
    }
    ~FirmwareSession() { HubSessionTest::endSession(hub); }

    HubStage stage;
    DeviceInteractionHandler hub;
    bool started = false;
};

TEST(DeviceInteractionHubFirmware, TheBestFileOfEachPartIsCheckedInTheWorkerAndHandedOver)
{
    FirmwareSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    QTemporaryDir folder;
    const TestPki::Identity& signer = ConnectionTest::testPki().zekFw;
    const QString ds102 = makeHubPackage(folder, "ds-0102.zip", 31, 0x0102, signer);
    const QString ds103 = makeHubPackage(folder, "ds-0103.zip", 31, 0x0103, signer);
    const QString fm = makeHubPackage(folder, "fm-0200.zip", 227, 0x0200, signer);
    const TestPki::Identity foreign = TestPki::makeRoot("Foreign firmware signer");
    const QString foreignFm = makeHubPackage(folder, "fm-foreign.zip", 227, 0x0300, foreign);
    QSignalSpy info(&hub, &DeviceInteractionHandler::firmwareInfoChanged);
    QSignalSpy tasks(&hub, &DeviceInteractionHandler::nextTask);

    // Higher version second, a foreign signature on the safety file: checked off the GUI
    // thread, so the answer comes later.
    hub.selectFirmwareUpdateFiles(
        {QUrl::fromLocalFile(ds102), QUrl::fromLocalFile(ds103), QUrl::fromLocalFile(foreignFm)});
    EXPECT_EQ(info.count(), 0);
    ASSERT_TRUE(eventually([&] { return info.count() == 1; }));
    EXPECT_EQ(hub.firmwareInfoDS(), (QVariantMap{{QStringLiteral("hasUpdate"), true},
                                                 {QStringLiteral("file"), QStringLiteral("ds-0103.zip")},
                                                 {QStringLiteral("version"), Version::toString(0x0103)}}));
    EXPECT_FALSE(hub.firmwareInfoFM().value(QStringLiteral("hasUpdate")).toBool());
    EXPECT_EQ(hub.firmwareInfoFM().value(QStringLiteral("file")).toString(), QString());

    // The other order, then a safety file alone: only the safety part has an update.
    hub.selectFirmwareUpdateFiles({QUrl::fromLocalFile(ds103), QUrl::fromLocalFile(ds102)});
    hub.selectFirmwareUpdateFiles({QUrl::fromLocalFile(fm), QUrl(QStringLiteral("https://example.com/fw.zip"))});
    ASSERT_TRUE(eventually([&] { return info.count() == 3; }));
    EXPECT_FALSE(hub.firmwareInfoDS().value(QStringLiteral("hasUpdate")).toBool());
    EXPECT_EQ(hub.firmwareInfoDS().value(QStringLiteral("file")).toString(), QString());
    EXPECT_TRUE(hub.firmwareInfoFM().value(QStringLiteral("hasUpdate")).toBool());
    EXPECT_EQ(hub.firmwareInfoFM().value(QStringLiteral("file")).toString(), QStringLiteral("fm-0200.zip"));
    EXPECT_EQ(hub.firmwareSelection().safety.version, 0x0200u);

    // The hand-over names the files and the device.
    hub.firmwareUpdateStart();
    const auto handedOver = serviceTasksOf<FirmwareUpdateTask>(tasks, TaskEnum::FIRMWARE_UPDATE);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].fileFM, fm);
    EXPECT_EQ(handedOver[0].fileDS, QString());
    EXPECT_EQ(handedOver[0].serialNumber, QString::number(hub.deviceRecord().safetyTag));
    EXPECT_EQ(handedOver[0].deviceName, hub.customName());
    EXPECT_NE(handedOver[0].safetyMaster(), nullptr);
}

TEST(DeviceInteractionHubFirmware, TheFileSelectionOpensAtOnceForAnAdministratorElseAfterTheLogin)
{
    FirmwareSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    QSignalSpy tasks(&hub, &DeviceInteractionHandler::nextTask);
    QSignalSpy fullQuestion(&hub, &DeviceInteractionHandler::userNameAndPasswordRequested);
    QSignalSpy passwordQuestion(&hub, &DeviceInteractionHandler::passwordRequested);
    const auto questions = [&] { return fullQuestion.count() + passwordQuestion.count(); };
    const auto selectTasks = [&] {
        return serviceTasksOf<FirmwareUpdateTask>(tasks, TaskEnum::FIRMWARE_UPDATE_SELECT_FILES).size();
    };
    // Every user may update over USB; the anonymous session holds none of the update roles.
    EXPECT_TRUE(hub.userCanDoFirmwareUpdate());
    EXPECT_TRUE(hub.appCanDoFirmwareUpdate());
    ASSERT_EQ(hub.userEffectiveRoles() & DeviceInteractionHandler::kFirmwareUpdateRoles, 0u);

    hub.firmwareUpdate();
    ASSERT_TRUE(eventually([&] { return questions() == 1; }));
    EXPECT_EQ(selectTasks(), 0u) << "not before the login";
    if (!passwordQuestion.isEmpty())
        hub.setPassword(QString::fromLatin1(kServiceAdminPassword));
    else
        hub.setUserNameAndPassword(QStringLiteral("Admin"), QString::fromLatin1(kServiceAdminPassword));
    ASSERT_TRUE(eventually([&] { return selectTasks() == 1; }));
    EXPECT_TRUE(hub.userIsSecurityAdmin());

    // With the role it opens at once, without a question.
    hub.firmwareUpdate();
    EXPECT_EQ(selectTasks(), 2u);
    EXPECT_EQ(questions(), 1);
    const auto selections = serviceTasksOf<FirmwareUpdateTask>(tasks, TaskEnum::FIRMWARE_UPDATE_SELECT_FILES);
    EXPECT_NE(selections.back().safetyMaster(), nullptr);
}

// A hub in session with a monitor that has the counter and log objects; the user holds the
// technician role (enough to read them, not to reset the temperature log).
struct ServiceSession {
    ServiceSession()
    {
        Sim::ObjectServer& server = *stage.monitor.rig->objectServer;
        objects->attachTo(server);
        server.setReadHook(3497, [this](uint16_t) -> uint8_t { return failTemperatureLog.load() ? 2 : 0; });
        server.setReadHook(Sim::DeviceStateObjects::kFirstMessageCounter,
                           [this](uint16_t) -> uint8_t { return failCounters.load() ? 2 : 0; });
        const DeviceInteractionTask task = stage.connect(true);
        EXPECT_TRUE(task.valid());
        stage.prepare(hub);
        started = hub.init(task);
        if (!started)
            return;
        hub.accquireRoleTechnician();
        started = eventually([&] { return hub.userIsTechnician(); });
    }
    ~ServiceSession() { HubSessionTest::endSession(hub); }

    Sim::ObjectServer& server() { return *stage.monitor.rig->objectServer; }

    HubStage stage;
    std::shared_ptr<Sim::DeviceStateObjects> objects = std::make_shared<Sim::DeviceStateObjects>();
    std::atomic<bool> failTemperatureLog{false};
    std::atomic<bool> failCounters{false};
    DeviceInteractionHandler hub;
    bool started = false;
};

TEST(DeviceInteractionHubService, TheAreaOpensOnceAfterTheLogAndTheCountersWereRead)
{
    ServiceSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    using Objects = Sim::DeviceStateObjects;
    ASSERT_TRUE(session.server().setValue(3481, Objects::u32(5)));
    ASSERT_TRUE(session.server().setValue(3539, Objects::u32(9)));
    ASSERT_TRUE(session.server().setValue(3497, Objects::f32(71.5f)));
    ASSERT_TRUE(session.server().setValue(3499, Objects::f32(-20.0f)));
    ASSERT_TRUE(session.server().setValue(Objects::kFirstMessageCounter + 2, Objects::u16(4)));
    QSignalSpy tasks(&hub, &DeviceInteractionHandler::nextTask);
    // What the data-poll worker answered, counted in the GUI thread after the hub's handlers.
    int logReads = 0;
    int counterReads = 0;
    QObject::connect(hub.dataPollWorker(), &DataPollWorker::temperatureLogRead, &hub, [&](Result) { ++logReads; });
    QObject::connect(hub.dataPollWorker(), &DataPollWorker::messageCounterRead, &hub, [&](Result) { ++counterReads; });
    const auto serviceTasks = [&] { return serviceTasksOf<ServiceTask>(tasks, TaskEnum::ORVAN_SERVICE_OPEN_AREA); };

    // The temperature log cannot be read: the counters are not read and nothing opens.
    session.failTemperatureLog = true;
    hub.openOrvanServiceArea();
    MessageCountListModel* const model = hub.messageCountListModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(eventually([&] { return logReads == 1; }));
    ConnectionStageTest::settle();
    EXPECT_EQ(counterReads, 0);
    EXPECT_TRUE(serviceTasks().empty());

    // The counters cannot be read: nothing opens either.
    session.failTemperatureLog = false;
    session.failCounters = true;
    hub.openOrvanServiceArea();
    ASSERT_TRUE(eventually([&] { return counterReads == 1; }));
    ConnectionStageTest::settle();
    EXPECT_TRUE(serviceTasks().empty());

    // Both read: one task with the log and the one model, also after the failed openings.
    session.failCounters = false;
    hub.openOrvanServiceArea();
    ASSERT_TRUE(eventually([&] { return serviceTasks().size() == 1; }));
    ConnectionStageTest::settle();
    ConnectionStageTest::settle();
    ASSERT_EQ(serviceTasks().size(), 1u);
    const ServiceTask opened = serviceTasks().front();
    EXPECT_EQ(opened.lowTempLog(0), 5u);
    EXPECT_EQ(opened.highTempLog(17), 9u);
    EXPECT_EQ(opened.highTempLog(18), 0u);
    EXPECT_FLOAT_EQ(opened.deviceTemperatureMax(), 71.5f);
    EXPECT_FLOAT_EQ(opened.deviceTemperatureMin(), -20.0f);
    EXPECT_EQ(opened.messageCountModel(), model);
    EXPECT_EQ(hub.messageCountListModel(), model);
    EXPECT_GT(model->rowCount(), 0);

    // Two openings in a row: one armed connection per kind, so the area opens once.
    hub.openOrvanServiceArea();
    hub.openOrvanServiceArea();
    ASSERT_TRUE(eventually([&] { return serviceTasks().size() == 2; }));
    ConnectionStageTest::settle();
    ConnectionStageTest::settle();
    EXPECT_EQ(serviceTasks().size(), 2u);
    EXPECT_EQ(serviceTasks().back().messageCountModel(), model);
}

TEST(DeviceInteractionHubService, EachResetReportsItsOutcome)
{
    ServiceSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    using Objects = Sim::DeviceStateObjects;
    ASSERT_TRUE(session.server().setValue(Objects::kFirstMessageCounter, Objects::u16(7)));
    ASSERT_TRUE(session.server().setValue(3481, Objects::u32(5)));
    QSignalSpy resets(&hub, &DeviceInteractionHandler::serviceResetFinished);

    // The temperature log's reset is the manufacturer's: refused for the technician.
    hub.resetTemperatureLog();
    ASSERT_TRUE(eventually([&] { return resets.count() == 1; }));
    EXPECT_EQ(resets.at(0).at(0).toString(), QStringLiteral("temperatureLog"));
    EXPECT_FALSE(resets.at(0).at(1).toBool());
    EXPECT_EQ(session.server().value(3481), Objects::u32(5));

    hub.resetMessageCounter();
    ASSERT_TRUE(eventually([&] { return resets.count() == 2; }));
    EXPECT_EQ(resets.at(1).at(0).toString(), QStringLiteral("messageCounter"));
    EXPECT_TRUE(resets.at(1).at(1).toBool());
    EXPECT_EQ(session.server().value(Objects::kFirstMessageCounter), Objects::u16(0));
}

// The repair confirmation through the safety controllers: the flag follows each read-back,
// is told also when unchanged, and a confirmation whose read-back never came leaves no
// second handler armed.
TEST(DeviceInteractionHubService, TheRepairConfirmationFollowsTheReadBack)
{
    HubStage stage;
    const auto safety = std::make_shared<Sim::SafetyGatewayDevice>();
    const auto commands = std::make_shared<Sim::SafetyCommands>(stage.monitor.rig->clock);
    safety->attachTo(*stage.monitor.rig->objectServer);
    safety->setAccessRule(commands->rule());
    const DeviceInteractionTask task = stage.connect(true);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    // The job's settling pauses cost nothing here.
    hub.setDataPollPause([](std::chrono::milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    ASSERT_TRUE(hub.init(task));
    QSignalSpy changed(&hub, &DeviceInteractionHandler::needsDeviceRepairConfirmationChanged);
    int failedJobs = 0;
    QObject::connect(hub.dataPollWorker(), &DataPollWorker::taskSucceeded, &hub, [&](bool succeeded, const QString&) {
        if (!succeeded)
            ++failedJobs;
    });

    commands->setDisposalPending(true);
    hub.confirmDeviceRepair();
    ASSERT_TRUE(eventually([&] { return changed.count() == 1; }));
    EXPECT_TRUE(hub.needsDeviceRepairConfirmation());

    // Unchanged, still told.
    hub.confirmDeviceRepair();
    ASSERT_TRUE(eventually([&] { return changed.count() == 2; }));
    EXPECT_TRUE(hub.needsDeviceRepairConfirmation());

    // A refused command: no read-back, the flag stays.
    commands->refuse(Sim::SafetyCommands::kErrorDisposal, 0);
    hub.confirmDeviceRepair();
    ASSERT_TRUE(eventually([&] { return failedJobs == 1; }));
    ConnectionStageTest::settle();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(hub.needsDeviceRepairConfirmation());

    // The next confirmation runs one handler, not the one left armed as well.
    commands->refuse(Sim::SafetyCommands::kErrorDisposal, 0, false);
    commands->setDisposalPending(false);
    hub.confirmDeviceRepair();
    ASSERT_TRUE(eventually([&] { return changed.count() >= 3; }));
    ConnectionStageTest::settle();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(hub.needsDeviceRepairConfirmation());
    HubSessionTest::endSession(hub);
}

} // namespace HubServiceTest

// The hub's device settings, saved data and custom name end to end: a session from the real
// connection stage, the hub's workers and request service, and the simulated monitor with its
// safety gateway.

#include "session/hub/device_interaction_handler.h"

#include "data/device_file.h"
#include "data/device_history_list_model.h"
#include "data/history_id.h"
#include "data/parameters/parameter_list_model.h"
#include "setup/device_settings_task.h"
#include "shell/framework/assisted_setup_task.h"

#include "sim/autolearn_storage.h"
#include "sim/device_settings_objects.h"
#include "sim/safety_checksum_object.h"
#include "sim/safety_gateway_device.h"

#include "hub_stage_rig.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace HubSettingsTest {

using HubSessionTest::HubStage;

// A hub in session with the simulated monitor, whose safety gateway, ordinary settings,
// checksum object and auto-learn storage answer; the user holds the technician role.
struct SettingsSession {
    SettingsSession()
    {
        Sim::ObjectServer& server = *stage.monitor.rig->objectServer;
        safety->attachTo(server);
        settingsObjects->attachTo(server);
        Sim::SafetyChecksumObject::attachTo(server, safety, checksumFaults);
        storage->attachTo(server);
        const DeviceInteractionTask task = stage.connect(true);
        EXPECT_TRUE(task.valid());
        stage.prepare(hub);
        started = hub.init(task);
        if (!started)
            return;
        hub.accquireRoleTechnician();
        started = ConnectionStageTest::eventually([&] { return hub.userIsTechnician(); });
    }
    ~SettingsSession() { HubSessionTest::endSession(hub); }

    HubStage stage;
    std::shared_ptr<Sim::SafetyGatewayDevice> safety = std::make_shared<Sim::SafetyGatewayDevice>();
    std::shared_ptr<Sim::DeviceSettingsObjects> settingsObjects = std::make_shared<Sim::DeviceSettingsObjects>();
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> checksumFaults =
        std::make_shared<Sim::SafetyChecksumObject::Faults>();
    std::shared_ptr<Sim::AutoLearnStorage> storage = std::make_shared<Sim::AutoLearnStorage>();
    DeviceInteractionHandler hub;
    bool started = false;
};

template <typename T>
int tasksOfType(const QSignalSpy& spy, TaskEnum::Task type)
{
    int count = 0;
    for (const QList<QVariant>& emitted : spy) {
        const QVariant task = emitted.at(0);
        if (task.canConvert<T>() && task.value<T>().type() == type)
            ++count;
    }
    return count;
}

QStringList parameterFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("par_*.json")}, QDir::Files, QDir::Time | QDir::Reversed);
}

TEST(DeviceInteractionHubSettingsTest, SaveAllStoresOnlyTheSelectedGroups)
{
    using ConnectionStageTest::eventually;
    const QString folder = TestFolders::freshFolder(&StandardPath::parameterDataPath);
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;

    // A report target that is no local file is refused before anything is read.
    EXPECT_FALSE(hub.saveAllSettings(QStringLiteral("remote"), {}, QUrl(QStringLiteral("http://example.invalid/r.pdf"))));

    ASSERT_TRUE(hub.saveAllSettings(QStringLiteral("bus only"),
                                    {{QStringLiteral("busSettings"), true}, {QStringLiteral("measurements"), false}},
                                    QUrl()));
    ASSERT_TRUE(eventually([&] { return parameterFiles(folder).size() == 1; }));
    const QString busOnly = folder + "/" + parameterFiles(folder).at(0);
    EXPECT_EQ(HubSessionTest::jqField(busOnly, QStringLiteral("Parameters | map(.ID | tostring) | join(\",\")")),
              QStringLiteral("128,133,138,135,136"));
    EXPECT_EQ(HubSessionTest::jqField(busOnly, QStringLiteral("\"Safety-Parameters\" | [.[] | length] | add")),
              QStringLiteral("0"));

    ASSERT_TRUE(hub.saveAllSettings(QStringLiteral("nothing"), {}, QUrl()));
    ASSERT_TRUE(eventually([&] { return parameterFiles(folder).size() == 2; }));
    QString empty;
    for (const QString& name : parameterFiles(folder))
        if (folder + "/" + name != busOnly)
            empty = folder + "/" + name;
    EXPECT_EQ(HubSessionTest::jqField(empty, QStringLiteral("Parameters | length")), QStringLiteral("0"));
    EXPECT_EQ(HubSessionTest::jqField(empty, QStringLiteral("\"Safety-Parameters\" | [.[] | length] | add")),
              QStringLiteral("0"));
    EXPECT_EQ(HubSessionTest::jqField(empty, QStringLiteral("DisplayName")), QStringLiteral("nothing"));

    // Both sets are listed under the device, by their comments.
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    hub.loadSavedParameterList(QString::fromStdString(hub.deviceRecord().deviceId));
    EXPECT_EQ(tasksOfType<BaseTask>(tasks, TaskEnum::HISTORY_LIST_DEVICE_DATA), 1);
    ASSERT_NE(hub.parameterSetListModel(), nullptr);
    EXPECT_EQ(hub.parameterSetListModel()->rowCount(), 2);
}

TEST(DeviceInteractionHubSettingsTest, RestoreResetsTheTransferDisplayEvenWhenTheSetDoesNotLoad)
{
    using ConnectionStageTest::eventually;
    const QString folder = TestFolders::freshFolder(&StandardPath::parameterDataPath);
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    const QString unknown = QStringLiteral("?\?-?\?-?\?-?\?");

    ASSERT_TRUE(hub.saveAllSettings(QStringLiteral("bus"), {{QStringLiteral("busSettings"), true}}, QUrl()));
    ASSERT_TRUE(eventually([&] { return parameterFiles(folder).size() == 1; }));
    const QString id = parameterFiles(folder).at(0).mid(4).chopped(5);

    // A restore that runs leaves its progress and checksums behind.
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    QSignalSpy result(&hub, &DeviceInteractionHandler::parameterTransferResult);
    hub.restoreSettingsFrom(id);
    EXPECT_EQ(tasksOfType<BaseTask>(tasks, TaskEnum::WRITE_SETTINGS), 1);
    ASSERT_TRUE(eventually([&] { return result.count() == 1; }));
    ASSERT_TRUE(hub.transferProgress() != 0 || hub.readbackProgress() != 0 || hub.checkSumCalc() != unknown);

    struct Case {
        const char* name;
        QString uuid;
    };
    const Case cases[] = {
        {"a set that is not there", HistoryId::create()},
        {"no UUID", QStringLiteral("../dev_x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changed(&hub, &DeviceInteractionHandler::parameterTransferChanged);
        tasks.clear();
        hub.restoreSettingsFrom(c.uuid);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(hub.transferProgress(), 0);
        EXPECT_EQ(hub.readbackProgress(), 0);
        EXPECT_EQ(hub.checkSumCalc(), unknown);
        EXPECT_EQ(hub.checkSumRead(), unknown);
        EXPECT_EQ(tasks.count(), 0);
    }
}

TEST(DeviceInteractionHubSettingsTest, CustomNameIsWrittenToTheDeviceOnceAndTakenInTheGuiThread)
{
    using ConnectionStageTest::eventually;
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    std::atomic<int> writes{0};
    session.stage.monitor.rig->objectServer->setWriteHook(148, [&](uint16_t, const std::vector<uint8_t>&) { ++writes; });
    std::atomic<bool> offGuiThread{false};
    QObject::connect(&hub, &DeviceInteractionHandler::customNameChanged, &hub, [&] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offGuiThread = true;
    }, Qt::DirectConnection);
    QSignalSpy changed(&hub, &DeviceInteractionHandler::customNameChanged);

    hub.setCustomName(QStringLiteral("Boiler 3"));
    ASSERT_TRUE(eventually([&] { return changed.count() == 1; }));
    EXPECT_EQ(hub.customName(), QStringLiteral("Boiler 3"));
    EXPECT_EQ(writes.load(), 1);
    EXPECT_FALSE(offGuiThread.load());
    const auto stored = session.stage.monitor.rig->objectServer->value(148);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::string(stored->begin(), stored->begin() + 8), "Boiler 3");

    // The same name again, and a name longer than the object, send nothing.
    hub.setCustomName(QStringLiteral("Boiler 3"));
    hub.setCustomName(QStringLiteral("A name much longer than eighteen bytes"));
    ConnectionStageTest::settle();
    QTest::qWait(50);
    EXPECT_EQ(writes.load(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(hub.customName(), QStringLiteral("Boiler 3"));
}

TEST(DeviceInteractionHubSettingsTest, DeviceSettingsOpenOnceForRepeatedRequestsAndSaveThroughTheEditor)
{
    using ConnectionStageTest::eventually;
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);

    // A request whose answer has not come yet is replaced by the next: one screen opens.
    hub.openDeviceSettings();
    hub.openDeviceSettings();
    ASSERT_TRUE(eventually([&] { return tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS) >= 1; }));
    ConnectionStageTest::settle();
    QTest::qWait(100);
    ConnectionStageTest::settle();
    EXPECT_EQ(tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS), 1);
    EXPECT_EQ(hub.deviceSettingsEditor().deviceSettings(), hub.deviceSettingsEditor().editedSettings());

    // A value that a 16-bit cut would turn into 2 is refused; 2 itself is saved.
    EXPECT_FALSE(hub.setModbusComSettings(65536 + 2));
    ASSERT_TRUE(hub.setModbusComSettings(2));
    hub.saveDeviceSettings();
    ASSERT_TRUE(eventually([&] { return hub.deviceSettingsEditor().deviceSettings().modbusComSettings == 2; }));
    hub.openDeviceSettings();
    ASSERT_TRUE(eventually([&] { return tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS) == 2; }));
    EXPECT_EQ(tasks.last().at(0).value<DeviceSettingsTask>().modbusComSettings(), 2);
}

TEST(DeviceInteractionHubSettingsTest, NavigationAndRefusedRequests)
{
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;

    struct Case {
        void (DeviceInteractionHandler::*call)();
        TaskEnum::Task type;
        bool assisted;
    };
    const Case cases[] = {
        {&DeviceInteractionHandler::settingsFromSourceSelected, TaskEnum::SELECT_SETTINGS_SOURCE, false},
        {&DeviceInteractionHandler::selectSourceInterface, TaskEnum::SELECT_INTERFACE, false},
        {&DeviceInteractionHandler::selectPresecessorDevice, TaskEnum::SELECT_COMPATIBLE_PREDECESSOR, false},
        {&DeviceInteractionHandler::selectSavedDeviceDataAsSource, TaskEnum::SELECT_SAVED_DEVICE_DATA, false},
        {&DeviceInteractionHandler::manualAssistedSetupSelected, TaskEnum::SELECT_MANUAL_SETUP, true},
        {&DeviceInteractionHandler::automaticAssistedSetupSelected, TaskEnum::SELECT_AUTOMATIC_SETUP, true},
        {&DeviceInteractionHandler::expertSetupSelected, TaskEnum::SELECT_EXPERT_SETUP, true},
        {&DeviceInteractionHandler::openExpertSettings, TaskEnum::DEVICE_SETTINGS_EXPERTS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        QSignalSpy tasks(&hub, &BaseHandler::nextTask);
        (hub.*c.call)();
        ASSERT_EQ(tasks.count(), 1);
        const QVariant task = tasks.at(0).at(0);
        EXPECT_EQ(task.value<BaseTask>().type(), c.type);
        if (c.assisted) {
            ASSERT_TRUE(task.canConvert<AssistedSetupTask>());
            const auto assisted = task.value<AssistedSetupTask>();
            EXPECT_EQ(assisted.type(), c.type);
            EXPECT_NE(assisted.safetyMaster(), nullptr);
            EXPECT_EQ(assisted.safetyTag(), hub.deviceRecord().safetyTag);
            EXPECT_EQ(assisted.deviceType(), hub.deviceRecord().deviceType);
            EXPECT_EQ(assisted.activeRange(), hub.activeRange());
        }
    }

    // Ranges the device lacks and ids that are no UUID reach no worker and open nothing.
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    ParameterListModel* model = hub.parameterListModel();
    EXPECT_FALSE(hub.fillParameterList(model, hub.numberOfRanges()));
    EXPECT_FALSE(hub.saveParameterChanges(model, 4));
    EXPECT_FALSE(hub.loadParameter(model, 0, -1));
    EXPECT_TRUE(hub.fillParameterList(model, 0));
    hub.loadSavedParameter(QStringLiteral("../../etc/passwd"));
    hub.loadSavedParameterList(QStringLiteral("*"));
    hub.loadSavedParameter(HistoryId::create());
    EXPECT_EQ(tasks.count(), 0);
    EXPECT_EQ(hub.parameterSetListModel(), nullptr);
}

} // namespace HubSettingsTest

namespace HubSettingsTest {

TEST(DeviceInteractionHubSettingsTest, TheDeviceHistoryIsOneModelFedByOneWorker)
{
    using ConnectionStageTest::eventually;
    const QString folder = TestFolders::freshFolder(&StandardPath::deviceDataPath);
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    // The connected device's own history file, and one more device.
    DeviceFile other;
    other.setId(HistoryId::create().toStdString());
    other.setSerialNumber("SIM-OTHER-1");
    ASSERT_TRUE(other.save());

    DeviceHistoryListModel* model = hub.historyListModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(hub.historyListModel(), model);
    ASSERT_TRUE(eventually([&] { return model->rowCount() >= 1; }));
    ConnectionStageTest::settle();
    const int rows = model->rowCount();
    EXPECT_EQ(rows, QDir(folder).entryList({QStringLiteral("dev_*.json")}, QDir::Files).size());
    // The second call added no second model and no second scan.
    EXPECT_EQ(hub.findChildren<DeviceHistoryListModel*>().size(), 1);
    ConnectionStageTest::settle();
    EXPECT_EQ(model->rowCount(), rows);
}

} // namespace HubSettingsTest

// The hub's device settings, saved data and custom name end to end: a session from the real
// connection stage, the hub's workers and request service, and the simulated monitor with its
// safety gateway.

#include "session/hub/device_interaction_handler.h"

#include "data/device_file.h"
#include "data/device_history_list_model.h"
#include "data/history_id.h"
#include "data/live/data_poll_worker.h"
#include "data/parameter_file.h"
#include "data/parameters/parameter_list_model.h"
#include "objects/safety_data_map.h"
#include "setup/auto/auto_setup_handler.h"
#include "setup/auto/auto_setup_task.h"
#include "setup/device_settings_task.h"
#include "setup/setup_utils.h"
#include "shell/framework/assisted_setup_task.h"

#include "sim/autolearn_storage.h"
#include "sim/developer_objects.h"
#include "sim/device_state_objects.h"
#include "sim/safety_controller.h"
#include "sim/device_settings_objects.h"
#include "sim/safety_checksum_object.h"
#include "sim/safety_gateway_device.h"

#include "hub_stage_rig.h"

#include "app/shell/model_test_support.h"
#include "app/shell/queued_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace HubSettingsTest {

using HubSessionTest::HubStage;

// A hub in session with the simulated monitor, whose safety gateway, ordinary settings,
// checksum object and auto-learn storage answer; the user holds the technician role.
struct SettingsSession {
    // Attaches the gateway, settings objects, checksum object and auto-learn storage to the
    // monitor's object server before connecting, so the hub finds them from its first read. It
    // then connects, prepares and initialises the hub, and asks for the technician role. started
    // is true only if init succeeded and the role became active within eventually's wait, which is
    // why every test asserts it before using the hub.
    SettingsSession()
    {
        // All four attachments below must come before stage.connect, because the session starts
        // reading the device as soon as it is connected.
        Sim::ObjectServer& server = *stage.monitor.rig->objectServer;
        safety->attachTo(server);
        settingsObjects->attachTo(server);
        // The checksum object is given the same gateway and fault record that the fixture holds in
        // its shared pointers, so both stay alive as long as the fixture does.
        Sim::SafetyChecksumObject::attachTo(server, safety, checksumFaults);
        storage->attachTo(server);
        // An invalid task is recorded as a non-fatal failure here; whether the session counts as
        // started is left to init's result below.
        const DeviceInteractionTask task = stage.connect(true);
        EXPECT_TRUE(task.valid());
        stage.prepare(hub);
        // On a failed init the constructor returns before asking for the role, and started stays
        // false; the destructor still ends the session either way.
        started = hub.init(task);
        if (!started)
            return;
        // The role request completes asynchronously, so the line after it overwrites started with
        // whether userIsTechnician turned true within eventually's wait.
        hub.accquireRoleTechnician();
        started = ConnectionStageTest::eventually([&] { return hub.userIsTechnician(); });
    }
    // endSession runs on every fixture, however far construction got, and runs before any member
    // is destroyed.
    ~SettingsSession() { HubSessionTest::endSession(hub); }

    // Members are built in declaration order, so the stage and simulated objects exist before the
    // constructor body runs. They are destroyed in reverse order, so the hub goes first, after the
    // destructor has ended its session.
    HubStage stage;
    std::shared_ptr<Sim::SafetyGatewayDevice> safety = std::make_shared<Sim::SafetyGatewayDevice>();
    std::shared_ptr<Sim::DeviceSettingsObjects> settingsObjects = std::make_shared<Sim::DeviceSettingsObjects>();
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> checksumFaults =
        std::make_shared<Sim::SafetyChecksumObject::Faults>();
    std::shared_ptr<Sim::AutoLearnStorage> storage = std::make_shared<Sim::AutoLearnStorage>();
    // Declared after the stage and the simulated objects, so it is destroyed before anything it
    // talks to.
    DeviceInteractionHandler hub;
    // Stays false unless init returned true and the technician role became active in time.
    bool started = false;
};

// Counts the spy's emissions whose first argument converts to T and whose task type equals type;
// emissions of other value types or other task types are skipped. For example, with spied
// DEVICE_SETTINGS, WRITE_SETTINGS and DEVICE_SETTINGS tasks and type DEVICE_SETTINGS, the count is
// 2.
template <typename T>
int tasksOfType(const QSignalSpy& spy, TaskEnum::Task type)
{
    int count = 0;
    for (const QList<QVariant>& emitted : spy) {
        const QVariant task = emitted.at(0);
        // T decides what the variant is read as, so asking for DeviceSettingsTask counts only
        // variants convertible to that type.
        if (task.canConvert<T>() && task.value<T>().type() == type)
            ++count;
    }
    return count;
}

// Lists only regular files matching par_*.json in folder. QDir::Time sorts newest first and
// Reversed flips that, so the oldest file comes first. Callers take a set's id from a name by
// dropping the 4-character "par_" prefix and the 5-character ".json" suffix.
QStringList parameterFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("par_*.json")}, QDir::Files, QDir::Time | QDir::Reversed);
}

TEST(DeviceInteractionHubSettingsTest, SaveAllStoresOnlyTheSelectedGroups)
{
    using ConnectionStageTest::eventually;
    // A fresh folder makes file counts start at zero, so each saved set adds exactly one file.
    const QString folder = TestFolders::freshFolder(&StandardPath::parameterDataPath);
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;

    // A report target that is no local file is refused before anything is read.
    EXPECT_FALSE(hub.saveAllSettings(QStringLiteral("remote"), {}, QUrl(QStringLiteral("http://example.invalid/r.pdf"))));

    // Only busSettings is selected; measurements is given explicitly as false, and every other
    // group is simply absent from the map.
    ASSERT_TRUE(hub.saveAllSettings(QStringLiteral("bus only"),
                                    {{QStringLiteral("busSettings"), true}, {QStringLiteral("measurements"), false}},
                                    QUrl()));
    // The set is written off the test thread, so the test waits for the file to appear instead of
    // reading the folder at once.
    ASSERT_TRUE(eventually([&] { return parameterFiles(folder).size() == 1; }));
    const QString busOnly = folder + "/" + parameterFiles(folder).at(0);
    // The jq filter joins the IDs of the plain parameters with commas; the bus settings group
    // alone yields exactly these five IDs, in this order.
    EXPECT_EQ(HubSessionTest::jqField(busOnly, QStringLiteral("Parameters | map(.ID | tostring) | join(\",\")")),
              QStringLiteral("128,133,138,135,136"));
    // Safety-Parameters holds one array per range; the summed lengths are 0 because no safety
    // range was selected.
    EXPECT_EQ(HubSessionTest::jqField(busOnly, QStringLiteral("\"Safety-Parameters\" | [.[] | length] | add")),
              QStringLiteral("0"));

    // An empty selection still produces a file: it holds no parameters, only the display name
    // checked below.
    ASSERT_TRUE(hub.saveAllSettings(QStringLiteral("nothing"), {}, QUrl()));
    ASSERT_TRUE(eventually([&] { return parameterFiles(folder).size() == 2; }));
    // The second file is found as the one that is not busOnly, so the check does not depend on how
    // the two files sort by modification time.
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
    // The device id comes from the hub's own record; the request must emit one
    // HISTORY_LIST_DEVICE_DATA task and fill a set list with both saved files.
    hub.loadSavedParameterList(QString::fromStdString(hub.deviceRecord().deviceId));
    EXPECT_EQ(tasksOfType<BaseTask>(tasks, TaskEnum::HISTORY_LIST_DEVICE_DATA), 1);
    // The set list model is created by this request; the refused ids in the navigation test leave
    // it null.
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
    // For example, par_X.json gives mid(4) "X.json", and chopped(5) then gives "X", the id that
    // restoreSettingsFrom takes.
    const QString id = parameterFiles(folder).at(0).mid(4).chopped(5);

    // A restore that runs leaves its progress and checksums behind.
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    QSignalSpy result(&hub, &DeviceInteractionHandler::parameterTransferResult);
    // The WRITE_SETTINGS task is counted right after the call, so it must be emitted
    // synchronously; the transfer result itself arrives later.
    hub.restoreSettingsFrom(id);
    EXPECT_EQ(tasksOfType<BaseTask>(tasks, TaskEnum::WRITE_SETTINGS), 1);
    ASSERT_TRUE(eventually([&] { return result.count() == 1; }));
    // At least one display field must differ from its reset value here, so the loop below shows a
    // real reset and not state that was never touched.
    ASSERT_TRUE(hub.transferProgress() != 0 || hub.readbackProgress() != 0 || hub.checkSumCalc() != unknown);

    // Each case pairs a trace label with an id the restore must refuse: a valid UUID with no
    // stored set, and a path-like string that is no UUID.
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
        // A new spy per case and the cleared task spy keep each case's counts separate from the
        // earlier restore.
        QSignalSpy changed(&hub, &DeviceInteractionHandler::parameterTransferChanged);
        tasks.clear();
        hub.restoreSettingsFrom(c.uuid);
        // All checks follow the call directly: the reset and its single change signal happen
        // synchronously, and no task is emitted for a set that does not load.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(hub.transferProgress(), 0);
        EXPECT_EQ(hub.readbackProgress(), 0);
        EXPECT_EQ(hub.checkSumCalc(), unknown);
        EXPECT_EQ(hub.checkSumRead(), unknown);
        EXPECT_EQ(tasks.count(), 0);
    }
}

// A restore the worker refuses leaves its reason on the hub for the write page's error dialog;
// the next restore starts without it and a successful one ends without it.
TEST(DeviceInteractionHubSettingsTest, ARefusedRestoreLeavesItsReasonForTheWritePage)
{
    using ConnectionStageTest::eventually;
    // English translations are active, so the refusal text compares against the English wording.
    TranslationScope english("en_US");
    const QString folder = TestFolders::freshFolder(&StandardPath::parameterDataPath);
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    ASSERT_TRUE(hub.saveAllSettings(QStringLiteral("bus"), {{QStringLiteral("busSettings"), true}}, QUrl()));
    ASSERT_TRUE(eventually([&] { return parameterFiles(folder).size() == 1; }));
    // The saved set is loaded by its id only to copy its device id into the set that must be
    // refused.
    ParameterFile saved;
    ASSERT_TRUE(saved.load(parameterFiles(folder).at(0).mid(4).chopped(5).toStdString()));

    // The same device's set with a Modbus address no device takes.
    ParameterFile refused;
    refused.setId(HistoryId::create().toStdString());
    refused.setDeviceId(saved.deviceId());
    refused.addEntry(ParameterFile::Key{uint16_t{128}}, "0");
    ASSERT_TRUE(refused.save());

    QSignalSpy result(&hub, &DeviceInteractionHandler::parameterTransferResult);
    // The first argument of parameterTransferResult is the success flag; the error text holds a
    // general sentence, a newline, then the offending entry and its allowed range.
    hub.restoreSettingsFrom(QString::fromStdString(refused.id()));
    ASSERT_TRUE(eventually([&] { return result.count() == 1; }));
    EXPECT_FALSE(result.at(0).at(0).toBool());
    EXPECT_EQ(hub.parameterTransferError(),
              "This settings set was not written, because it holds values that cannot be written to the device. Nothing "
              "in the device was changed.\nModbus address = \"0\": outside 1 to 247");

    // The spy is attached before the next restore, whose start must clear the old reason
    // synchronously: it is checked before waiting for the result.
    QSignalSpy changed(&hub, &DeviceInteractionHandler::parameterTransferChanged);
    hub.restoreSettingsFrom(QString::fromStdString(saved.id()));
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(hub.parameterTransferError(), QString());
    // After the successful transfer the reason is still empty, so success does not bring back the
    // earlier error.
    ASSERT_TRUE(eventually([&] { return result.count() == 2; }));
    EXPECT_TRUE(result.at(1).at(0).toBool());
    EXPECT_EQ(hub.parameterTransferError(), QString());
}

TEST(DeviceInteractionHubSettingsTest, CustomNameIsWrittenToTheDeviceOnceAndTakenInTheGuiThread)
{
    using ConnectionStageTest::eventually;
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    // The write hook on object 148 runs on the server side and counts each write, hence the atomic
    // counter.
    std::atomic<int> writes{0};
    session.stage.monitor.rig->objectServer->setWriteHook(148, [&](uint16_t, const std::vector<uint8_t>&) { ++writes; });
    // With a direct connection the lambda runs in whichever thread emits customNameChanged, so
    // offGuiThread records any emission made outside the application's thread.
    std::atomic<bool> offGuiThread{false};
    QObject::connect(&hub, &DeviceInteractionHandler::customNameChanged, &hub, [&] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offGuiThread = true;
    }, Qt::DirectConnection);
    QSignalSpy changed(&hub, &DeviceInteractionHandler::customNameChanged);

    // A new name must produce one change signal, one device write, an updated customName and an
    // emission on the GUI thread.
    hub.setCustomName(QStringLiteral("Boiler 3"));
    ASSERT_TRUE(eventually([&] { return changed.count() == 1; }));
    EXPECT_EQ(hub.customName(), QStringLiteral("Boiler 3"));
    EXPECT_EQ(writes.load(), 1);
    EXPECT_FALSE(offGuiThread.load());
    // Only the first 8 bytes, the length of "Boiler 3", are compared; what the object holds after
    // them is not checked.
    const auto stored = session.stage.monitor.rig->objectServer->value(148);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::string(stored->begin(), stored->begin() + 8), "Boiler 3");

    // The same name again, and a name longer than the object, send nothing: the next name
    // written is the device's second write.
    hub.setCustomName(QStringLiteral("Boiler 3"));
    // Both refused calls are checked synchronously: neither emits customNameChanged nor changes
    // customName. The write count of 2 checked later shows that neither reached the device.
    hub.setCustomName(QStringLiteral("A name much longer than eighteen bytes"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(hub.customName(), QStringLiteral("Boiler 3"));
    hub.setCustomName(QStringLiteral("Boiler 4"));
    ASSERT_TRUE(eventually([&] { return changed.count() == 2; }));
    EXPECT_EQ(writes.load(), 2);
    EXPECT_EQ(hub.customName(), QStringLiteral("Boiler 4"));
}

// Waits for the condition without letting the test thread take any event: what the workers
// post to the hub meanwhile stays queued.
bool withoutEvents(const std::function<bool()>& condition)
{
    // Polls the condition every millisecond on the test thread without processing its events, so
    // signals queued to the hub stay undelivered until the wait ends. Returns false once
    // QueuedWait::kWaitMs has passed, and true as soon as the condition holds.
    QDeadlineTimer deadline(QueuedWait::kWaitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Two quick requests open one screen: the second comes after the worker has answered the first
// (the answer still queued for the hub), and again while the screen is shown. Once the screen
// has left the view, a request reads the device again; a screen the user steps forward to
// again counts as shown.
TEST(DeviceInteractionHubSettingsTest, DeviceSettingsOpenOnceForRepeatedRequestsAndSaveThroughTheEditor)
{
    using ConnectionStageTest::eventually;
    using ConnectionStageTest::settle;
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    // opened counts DEVICE_SETTINGS tasks, the screens the hub has opened so far.
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    const auto opened = [&] { return tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS); };
    std::atomic<int> reads{0};
    // The direct connection counts deviceSettingsLoaded in the worker's own thread, before any
    // answer reaches the hub, hence the atomic counter.
    const QMetaObject::Connection counting = QObject::connect(
        hub.dataPollWorker(), &DataPollWorker::deviceSettingsLoaded, hub.dataPollWorker(), [&] { ++reads; },
        Qt::DirectConnection);
    // The guard disconnects the counter when the test returns, including on a failed ASSERT, so
    // the lambda cannot run after reads has gone out of scope.
    const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });

    // The first request is answered by the worker while its result stays queued; the second
    // request comes in that window and must not start another read.
    hub.openDeviceSettings();
    ASSERT_TRUE(withoutEvents([&] { return reads.load() == 1; }));
    hub.openDeviceSettings();
    ASSERT_TRUE(eventually([&] { return opened() >= 1; }));
    // A read the second request had posted would have been answered and delivered by now.
    settle();
    // One screen and one read: the pending answer served both requests.
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(reads.load(), 1);
    // A freshly opened screen starts with the edits equal to what the device holds.
    EXPECT_EQ(hub.deviceSettingsEditor().deviceSettings(), hub.deviceSettingsEditor().editedSettings());

    // A request while the screen is shown opens nothing and reads nothing.
    hub.openDeviceSettings();
    settle();
    EXPECT_EQ(opened(), 1) << "a second screen over the one shown";
    EXPECT_EQ(reads.load(), 1);

    // A value that a 16-bit cut would turn into 2 is refused; 2 itself is saved.
    EXPECT_FALSE(hub.setModbusComSettings(65536 + 2));
    ASSERT_TRUE(hub.setModbusComSettings(2));
    // The save is asynchronous, so the test waits until the editor's device settings report the
    // new value.
    hub.saveDeviceSettings();
    ASSERT_TRUE(eventually([&] { return hub.deviceSettingsEditor().deviceSettings().modbusComSettings == 2; }));
    // With the screen hidden, the next request reads the device again and opens a second screen
    // carrying the saved value 2.
    hub.deviceSettingsScreenShown(false);
    hub.openDeviceSettings();
    ASSERT_TRUE(eventually([&] { return opened() == 2; }));
    EXPECT_EQ(tasks.last().at(0).value<DeviceSettingsTask>().modbusComSettings(), 2);

    // Stepped back from and forward to again, the screen is the one shown.
    hub.deviceSettingsScreenShown(false);
    hub.deviceSettingsScreenShown(true);
    hub.openDeviceSettings();
    settle();
    EXPECT_EQ(opened(), 2);
    EXPECT_EQ(reads.load(), 2);
}

// A read the device refuses opens no screen and reports the failed task; the next request
// reads again.
TEST(DeviceInteractionHubSettingsTest, AFailedReadOpensNothingAndTheNextRequestReadsAgain)
{
    using ConnectionStageTest::eventually;
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    Sim::ObjectServer& server = *session.stage.monitor.rig->objectServer;
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    QSignalSpy outcome(&hub, &BaseHandler::taskSucceededChanged);
    // The hook answers every read of object 128 with its own code, and the hub treats that read as
    // failed.
    server.setReadHook(128, [](uint16_t) { return uint8_t{11}; });

    hub.openDeviceSettings();
    // The outcome signal arrives before the hub has settled; settle lets the rest of the failure
    // run before checking that no screen opened.
    ASSERT_TRUE(eventually([&] { return outcome.count() >= 1; }));
    ConnectionStageTest::settle();
    EXPECT_FALSE(hub.taskSucceeded());
    EXPECT_EQ(tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS), 0);

    // An empty hook restores normal reads, so the next request reads again and opens exactly one
    // screen.
    server.setReadHook(128, {});
    hub.openDeviceSettings();
    EXPECT_TRUE(eventually([&] { return tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS) == 1; }));
}

// A save the device refuses: the bus address is the manufacturer's to write, the termination
// the technician's. The device keeps its address and takes the termination (each object goes
// on its own); the hub reads the device again, drops the edits, reports what the device holds
// and says why.
TEST(DeviceInteractionHubSettingsTest, ARefusedSaveShowsWhatTheDeviceHoldsAndSaysWhy)
{
    using ConnectionStageTest::eventually;
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    const Sim::ObjectServer& server = *session.stage.monitor.rig->objectServer;
    // Reads an object's current value on the server as a word; it dereferences the optional, so
    // the object must exist.
    const auto deviceWord = [&](uint16_t id) { return Sim::DeviceSettingsObjects::toWord(*server.value(id)); };
    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    hub.openDeviceSettings();
    ASSERT_TRUE(eventually([&] { return tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS) == 1; }));
    // Known starting values, address 31 and termination 1, make both changes visible after the
    // save.
    ASSERT_EQ(deviceWord(128), 31);
    ASSERT_EQ(deviceWord(138), 1);

    QSignalSpy finished(&hub, &DeviceInteractionHandler::deviceSettingsSaveFinished);
    // Both edits go into one save; the technician may write the termination but not the bus
    // address.
    ASSERT_TRUE(hub.setModbusAdress(40));
    ASSERT_TRUE(hub.setModbusTermination(0));
    hub.saveDeviceSettings();
    ASSERT_TRUE(eventually([&] { return finished.count() == 1; }));
    ConnectionStageTest::settle();
    // The address stayed 31 while the termination became 0: each object is written on its own, so
    // one refusal does not stop the other.
    EXPECT_EQ(deviceWord(128), 31);
    EXPECT_EQ(deviceWord(138), 0);
    EXPECT_FALSE(finished[0][0].toBool());
    // The second argument of deviceSettingsSaveFinished is what the hub read back, not what was
    // asked for: address 31 and termination 0.
    const DeviceSettingsTask shown = finished[0][1].value<DeviceSettingsTask>();
    EXPECT_EQ(shown.modbusAddress(), 31);
    EXPECT_EQ(shown.modbusTermination(), 0);
    // The editor dropped the edits, so its edited settings equal the device's again.
    EXPECT_EQ(hub.deviceSettingsEditor().editedSettings(), hub.deviceSettingsEditor().deviceSettings());
    EXPECT_FALSE(hub.taskInProgress());
    EXPECT_FALSE(hub.taskSucceeded());
    // The message is the translated text for the access-denied refusal, compared through the same
    // id.
    EXPECT_EQ(hub.taskMessage(), qtTrId("text_device_settings_refused_access_denied"));
    // The device-settings screen stays: no second one opens for the read.
    EXPECT_EQ(tasksOfType<DeviceSettingsTask>(tasks, TaskEnum::DEVICE_SETTINGS), 1);

    // A save it takes reports the saved settings, and no reason.
    hub.confirmTaskResult();
    // Only the termination changes back to 1, a value the technician may write, so this save
    // succeeds and leaves no message.
    ASSERT_TRUE(hub.setModbusTermination(1));
    hub.saveDeviceSettings();
    ASSERT_TRUE(eventually([&] { return finished.count() == 2; }));
    ConnectionStageTest::settle();
    EXPECT_TRUE(finished[1][0].toBool());
    EXPECT_EQ(finished[1][1].value<DeviceSettingsTask>().modbusTermination(), 1);
    EXPECT_EQ(deviceWord(138), 1);
    EXPECT_TRUE(hub.taskSucceeded());
    EXPECT_EQ(hub.taskMessage(), QString());
}

TEST(DeviceInteractionHubSettingsTest, NavigationAndRefusedRequests)
{
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;

    // Each case is a parameterless hub member to call, the task type it must emit, and whether
    // that task must also convert to AssistedSetupTask.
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
        // Tracing by the task type as a number identifies the failing case in gtest's output.
        SCOPED_TRACE(static_cast<int>(c.type));
        QSignalSpy tasks(&hub, &BaseHandler::nextTask);
        (hub.*c.call)();
        // Each call emits exactly one task synchronously, checked right after the call.
        ASSERT_EQ(tasks.count(), 1);
        const QVariant task = tasks.at(0).at(0);
        EXPECT_EQ(task.value<BaseTask>().type(), c.type);
        // Assisted tasks carry the hub's safety master, safety tag, device type and active range,
        // so a setup started from them works on this session.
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
    // numberOfRanges is one past the last valid index, so it is refused, as are saving range 4 and
    // loading index -1.
    EXPECT_FALSE(hub.fillParameterList(model, hub.numberOfRanges()));
    EXPECT_FALSE(hub.saveParameterChanges(model, 4));
    EXPECT_FALSE(hub.loadParameter(model, 0, -1));
    // Range 0 is accepted, yet the task count checked below shows that filling a list emits no
    // task.
    EXPECT_TRUE(hub.fillParameterList(model, 0));
    // Ids containing path parts or wildcards, and a UUID with no stored set, emit nothing and
    // leave the set list model unset.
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
    // A fresh device-data folder; the session itself writes the connected device's history file
    // into it.
    const QString folder = TestFolders::freshFolder(&StandardPath::deviceDataPath);
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    // The connected device's own history file, and one more device.
    DeviceFile other;
    other.setId(HistoryId::create().toStdString());
    other.setSerialNumber("SIM-OTHER-1");
    ASSERT_TRUE(other.save());

    // Asking twice must return the same model pointer.
    DeviceHistoryListModel* model = hub.historyListModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(hub.historyListModel(), model);
    // Rows arrive asynchronously; after settle the count must equal the number of dev_*.json files
    // in the folder.
    ASSERT_TRUE(eventually([&] { return model->rowCount() >= 1; }));
    ConnectionStageTest::settle();
    const int rows = model->rowCount();
    EXPECT_EQ(rows, QDir(folder).entryList({QStringLiteral("dev_*.json")}, QDir::Files).size());
    // The second call added no second model and no second scan.
    EXPECT_EQ(hub.findChildren<DeviceHistoryListModel*>().size(), 1);
    // After another settle the row count is unchanged, so no second scan appended rows.
    ConnectionStageTest::settle();
    EXPECT_EQ(model->rowCount(), rows);
}

} // namespace HubSettingsTest

namespace HubSettingsTest {

// A stored set opens in the hub's parameter list for approval: its rows, its id, one task.
TEST(DeviceInteractionHubSettingsTest, ASavedParameterSetOpensInTheParameterListForApproval)
{
    using ConnectionStageTest::eventually;
    const QString folder = TestFolders::freshFolder(&StandardPath::parameterDataPath);
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    // Bus settings and range A are both selected, so the set holds plain parameters and safety
    // parameters.
    ASSERT_TRUE(hub.saveAllSettings(QStringLiteral("bus and range A"),
                                    {{QStringLiteral("busSettings"), true}, {QStringLiteral("safetyRangeA"), true}},
                                    QUrl()));
    ASSERT_TRUE(eventually([&] { return parameterFiles(folder).size() == 1; }));
    const QString file = folder + "/" + parameterFiles(folder).at(0);
    const QString id = parameterFiles(folder).at(0).mid(4).chopped(5);
    // stored is the count of plain parameters plus the summed lengths of the per-range safety
    // arrays; the model must show one row for each.
    const int stored =
        HubSessionTest::jqField(file, QStringLiteral("Parameters | length")).toInt() +
        HubSessionTest::jqField(file, QStringLiteral("\"Safety-Parameters\" | [.[] | length] | add")).toInt();
    // More than 5, because the bus settings alone give five entries, so range A must have added
    // some.
    ASSERT_GT(stored, 5) << "the bus settings and range A's safety parameters";

    QSignalSpy tasks(&hub, &BaseHandler::nextTask);
    ParameterListModel* model = hub.parameterListModel();
    // Loading a stored set emits APPROVE_SETTINGS synchronously and fills the hub's own parameter
    // list, tagged with the set's id.
    hub.loadSavedParameter(id);
    ASSERT_EQ(tasks.count(), 1);
    EXPECT_EQ(tasks.at(0).at(0).value<BaseTask>().type(), TaskEnum::APPROVE_SETTINGS);
    EXPECT_EQ(model->sourceUUID(), id);
    EXPECT_EQ(model->rowCount(), stored);
    // jq's // operator takes Value, or OldValue when Value is null or false.
    const QString modbusAddress = HubSessionTest::jqField(file, QStringLiteral("Parameters[] | select(.ID == 128) | (.Value // .OldValue)"));
    bool found = false;
    // The loop looks for key 128 in the model and checks that its OldValue column shows the stored
    // value; found guards against the key being missing.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->parameterKey(row) == ParameterKey(uint16_t(128))) {
            found = true;
            EXPECT_EQ(model->data(model->index(row), ParameterListModel::OldValue).toString(), modbusAddress);
        }
    }
    EXPECT_TRUE(found) << "the Modbus address is listed";
}

// The developer role (here anonymous over USB) selects which safety controller the error
// counters show; the device refuses a controller it lacks.
TEST(DeviceInteractionHubSettingsTest, SelectFMSwitchesTheControllerWhoseErrorCountersAreRead)
{
    using ConnectionStageTest::eventually;
    namespace Developer = Sim::DeveloperObjects;
    // A handler that was never initialised; selectFM on it must neither crash nor reach any
    // device.
    DeviceInteractionHandler idle;
    idle.selectFM(1); // before init: nothing to reach, nothing happens

    // The profile grants the developer role to anonymous USB users, so this session may use the
    // selector object without logging in.
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    profile.anonymousRoles[Sim::Interface::Usb] =
        Sim::RoleBits::Operator | Sim::RoleBits::Technician | Sim::RoleBits::Usb | Developer::DeveloperRole;
    HubStage stage(profile);
    // The developer objects and a safety gateway are attached before connecting, so the session
    // finds them at once.
    Sim::ObjectServer& server = *stage.monitor.rig->objectServer;
    Developer::attachTo(server);
    const auto safety = std::make_shared<Sim::SafetyGatewayDevice>();
    safety->attachTo(server);
    const DeviceInteractionTask task = stage.connect(false);
    ASSERT_TRUE(task.valid());
    DeviceInteractionHandler hub;
    stage.prepare(hub);
    ASSERT_TRUE(hub.init(task));
    // initErrorCountParams gives the model the error-counter rows; firstRow reads row 0's OldValue
    // column as shown to the user.
    ParameterListModel* model = hub.parameterListModel();
    model->initErrorCountParams();
    const auto firstRow = [&] { return model->data(model->index(0), ParameterListModel::OldValue).toString(); };

    // Before any selection, the first row shows the default controller's counter state.
    ASSERT_TRUE(hub.fillParameterList(model, 0));
    ASSERT_TRUE(eventually([&] { return firstRow() == QStringLiteral("State: Successful - Counter: 0"); }));

    // Selecting controller 1 writes 1 into the selector object as the two bytes {1, 0}; the next
    // list read shows that controller's counters.
    hub.selectFM(1);
    ASSERT_TRUE(eventually([&] { return server.value(Developer::SelectorId) == std::vector<uint8_t>{1, 0}; }));
    ASSERT_TRUE(hub.fillParameterList(model, 0));
    EXPECT_TRUE(eventually([&] { return firstRow() == QStringLiteral("State: Canceled - Counter: 0"); }));

    // The list read after the refused selection has ended (the hub is no longer busy with it)
    // before its rows are looked at.
    hub.selectFM(5);
    // The spy is attached after the refused selectFM(5), so the busy changes it records come from
    // the list read that follows.
    QSignalSpy busy(&hub, &BaseHandler::isBusyChanged);
    ASSERT_TRUE(hub.fillParameterList(model, 0));
    // Waits until the last busy change reported false and the hub is idle, so the rows come from a
    // finished read.
    ASSERT_TRUE(eventually([&] { return !busy.isEmpty() && !busy.last().at(0).toBool() && !hub.isBusy(); }));
    ConnectionStageTest::settle();
    // The refused selection left the selector at 1, so the rows still show controller 1's state.
    EXPECT_EQ(server.value(Developer::SelectorId), (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(firstRow(), QStringLiteral("State: Canceled - Counter: 0"));
    // This hub is not wrapped in a SettingsSession, so its session is ended here.
    HubSessionTest::endSession(hub);
}

} // namespace HubSettingsTest

namespace HubSettingsTest {

// The automatic setup started from the hub's task: it prepares on the hub's session and, from
// the device's stored measurements, runs to the transfer of the new settings into the range
// the device reported active.
TEST(DeviceInteractionHubSettingsTest, AutomaticSetupSelectedStartsAWorkingAutomaticSetup)
{
    using ConnectionStageTest::eventually;
    using Block = Sim::AutoLearnStorage::Block;
    SettingsSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    // The device reports range 2 as active through the hub's state poll.
    const auto states = std::make_shared<Sim::DeviceStateObjects>();
    states->attachTo(*session.stage.monitor.rig->objectServer);
    ASSERT_TRUE(session.stage.monitor.rig->objectServer->setValue(2056, Sim::DeviceStateObjects::u16(2)));
    // Polling runs only until activeRange reads 2 and is then stopped, so it does not keep running
    // during the setup.
    hub.pollStatesStart();
    ASSERT_TRUE(eventually([&] { return hub.activeRange() == 2; }));
    hub.pollStatesStop();
    const uint16_t range = 2;
    // One stored flame and one stored background measurement of the active range.
    Sim::StoredLearnSet flame;
    Sim::StoredLearnSet background;
    for (auto* set : {&flame, &background}) {
        // Both sets share kind, date, duration, range and temperature; they differ only in comment
        // and values.
        const bool isFlame = set == &flame;
        set->learningKind = 1;
        set->date = 2000000000u;
        set->duration = 300;
        set->range = range;
        set->temperature = 21.5f;
        set->setComment(isFlame ? "stored flame" : "stored background");
        // Every value is distinct within a set. For example, flame at s=1, k=2, i=3 gives 4000 +
        // 1000 + 200 + 3 = 5203, while background at the same place gives 10 + 1000 + 200 + 3 =
        // 1213.
        for (size_t s = 0; s < 4; ++s)
            for (size_t k = 0; k < 3; ++k)
                for (size_t i = 0; i < 10; ++i)
                    set->values[s][k][i] = static_cast<uint32_t>((isFlame ? 4000 : 10) + 1000 * s + 100 * k + i);
    }
    // Both sets go into the external block of the simulated storage, at two different slots.
    session.storage->setSet(Block::External, 3, flame);
    session.storage->setSet(Block::External, 105, background);

    // Builds a safety data map for the given range and Section1, looks up the parameter's address
    // and size, and reads that many bytes straight from controller 1's memory, without going
    // through the hub.
    const auto deviceValue = [&](SafetyParamId id, uint16_t ofRange) {
        SafetyDataMap map;
        map.setRange(FlameMonitor::Range(ofRange));
        map.setSection(SafetyDataMap::Section::Section1);
        const auto address = map.id(id);
        uint64_t value = 0;
        session.safety->withController(1, [&](Sim::SafetyController& c) {
            value = c.memory().peekValue(address.address, address.size);
        });
        return value;
    };
    const auto rangeValues = [&](uint16_t ofRange) {
        return std::vector<uint64_t>{deviceValue(SafetyParamId::FilterUV, ofRange),
                                     deviceValue(SafetyParamId::FilterIR, ofRange),
                                     deviceValue(SafetyParamId::WeightUV, ofRange),
                                     deviceValue(SafetyParamId::IntensityThreshold, ofRange)};
    };
    // A snapshot of four ranges, taken before the setup, to show afterwards which range it
    // changed.
    std::vector<std::vector<uint64_t>> before;
    for (uint16_t r = 0; r < 4; ++r)
        before.push_back(rangeValues(r));

    QSignalSpy hubTasks(&hub, &BaseHandler::nextTask);
    // One assisted task with a non-null tavoService is needed, since the setup below is
    // initialised from it.
    hub.automaticAssistedSetupSelected();
    ASSERT_EQ(hubTasks.count(), 1);
    const auto task = hubTasks.at(0).at(0).value<AssistedSetupTask>();
    ASSERT_EQ(task.type(), TaskEnum::SELECT_AUTOMATIC_SETUP);
    ASSERT_NE(task.tavoService(), nullptr);

    {
        AutoSetupHandler setup;
        // The sleep function does nothing and the clock returns a fixed value, so any wait in the
        // worker costs no real time.
        setup.setWorkerTiming({[](std::chrono::milliseconds) {}, [] { return int64_t{1800000000}; }});
        // Init prepares asynchronously; hasStoredMeasurementsChanged marks the point where both
        // stored sets have been found.
        QSignalSpy prepared(&setup, &AutoSetupHandler::hasStoredMeasurementsChanged);
        setup.init(task);
        ASSERT_TRUE(eventually([&] { return prepared.count() >= 1; }));
        EXPECT_TRUE(setup.hasStoredFlameMeasurement());
        EXPECT_TRUE(setup.hasStoredBacklightMeasurement());

        // The screens of the "stored measurements only" variant.
        std::vector<int> announced;
        std::vector<AutoSetupWorker::ErrorCode> during;
        QObject::connect(setup.worker(), &AutoSetupWorker::duringTaskFinished, &setup,
                         [&](AutoSetupWorker::ErrorCode code) { during.push_back(code); });
        // Answers each announced screen: on a selection screen it picks the first non-dummy entry
        // whose flame (dataSet 0) or background (dataSet 1) is valid, then steps on with nextStep
        // on every screen except FINISH_SETUP.
        QObject::connect(&setup, &BaseHandler::nextTask, &setup, [&](QVariant value) {
            const int type = value.value<AutoSetupTask>().type();
            announced.push_back(type);
            if (type == TaskEnum::AUTO_SELECT_FLAME_MEASUREMENT || type == TaskEnum::AUTO_SELECT_BACKLIGHT_MEASUREMENT) {
                const bool wantsFlame = type == TaskEnum::AUTO_SELECT_FLAME_MEASUREMENT;
                for (const auto& entry : setup.autoLearnDataListModel()->entries())
                    if (!entry.isDummy && entry.data.dataSet(wantsFlame ? 0 : 1).valid) {
                        wantsFlame ? setup.selectStoredFlameMeasurement(entry.uuid)
                                   : setup.selectStoredBacklightMeasurement(entry.uuid);
                        break;
                    }
            }
            if (type != TaskEnum::FINISH_SETUP)
                setup.nextStep(type);
        });
        // Waits up to 60000 ms until FINISH_SETUP is announced and the worker has reported at
        // least as many results as screens were announced.
        setup.startNoMeasurement();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !announced.empty() && announced.back() == TaskEnum::FINISH_SETUP &&
                       during.size() >= announced.size();
            },
            60000))
            << "announced " << announced.size() << ", worker error " << setup.workerError().toStdString();
        EXPECT_EQ(during.back(), AutoSetupWorker::NoError) << setup.workerError().toStdString();
        // The checksum was written, and what was read back from the device matches it.
        EXPECT_FALSE(setup.transferCheckSumWritten().isEmpty());
        EXPECT_EQ(setup.transferCheckSumReadBack(), setup.transferCheckSumWritten());
        // The device holds the settings the setup computed.
        const auto checksum = session.stage.monitor.rig->objectServer->value(3213);
        ASSERT_TRUE(checksum.has_value());
        // Assembles up to four bytes little-endian. For example, bytes {0x78, 0x56, 0x34, 0x12}
        // give 0x12345678, which must equal the checksum computed from the setup's edited
        // settings.
        uint32_t deviceChecksum = 0;
        for (size_t i = 0; i < 4 && i < checksum->size(); ++i)
            deviceChecksum |= static_cast<uint32_t>((*checksum)[i]) << (8 * i);
        EXPECT_EQ(deviceChecksum, SetupUtils::safetyParameterChecksum(setup.editedSettings()));
        // Range 2 of the safety controller holds the setup's filters, weight and threshold;
        // the other ranges kept theirs.
        const auto& edited = setup.editedSettings().ranges[range];
        // The device stores the UV filter as index plus one, so an edited index of 0 appears as 1.
        EXPECT_EQ(deviceValue(SafetyParamId::FilterUV, range), edited.filterIndexUV + 1u);
        EXPECT_EQ(deviceValue(SafetyParamId::WeightUV, range), edited.uiWeight);
        EXPECT_EQ(deviceValue(SafetyParamId::IntensityThreshold, range), edited.thresholds.intensityThreshold());
        // The active range changed, while ranges 0, 1 and 3 kept their values from before the
        // setup.
        EXPECT_NE(rangeValues(range), before[range]) << "the setup changed the active range";
        for (uint16_t other : {0, 1, 3})
            EXPECT_EQ(rangeValues(other), before[other]) << "range " << other;
    }
    // Runs after the setup handler is destroyed, so its remaining queued work is delivered before
    // the session is torn down.
    ConnectionStageTest::settle();
}

} // namespace HubSettingsTest

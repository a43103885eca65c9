// The step ids and the task values: each travels through a handler's nextTask inside a
// QVariant, queued into another thread, and arrives with every field intact.

#include "session/device_interaction_task.h"
#include "setup/device_settings_task.h"
#include "shell/framework/assisted_setup_task.h"
#include "shell/framework/base_handler.h"
#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"

#include "link/connection.h"
#include "objects/data_map.h"
#include "objects/safety_gateway.h"
#include "objects/safety_master.h"
#include "objects/tavo_client.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

// Device types for the task constructors; DeviceSettingsTask takes its output count and sensor
// type from them, 2 and 6 for the first and 1 and 4 for the second, as the tests below check.
constexpr uint64_t kClass6UvIr = 0x0011723061116000ull; // 2 outputs, sensor type 6
constexpr uint64_t kClass5Ir = 0x0011723051114000ull;   // 1 output, sensor type 4

class TaskHandler : public BaseHandler {
public:
    // Gives the test a way to emit nextTask from outside the handler.
    void announce(const QVariant& task) { emit nextTask(task); }
};

// Emits the task through a handler's nextTask, received queued by an object in another
// thread, and hands back what arrived there.
template <typename T>
std::optional<T> throughNextTask(const T& task)
{
    QThread receiverThread;
    receiverThread.start();
    QObject receiver;
    // Moving the receiver to the other thread makes the default connection queued, so the QVariant
    // is copied into an event and unpacked in that thread.
    receiver.moveToThread(&receiverThread);

    // arrived and arrivedOn are written in the receiver thread and read in this one, so both go
    // through the mutex.
    std::mutex mutex;
    std::optional<QVariant> arrived;
    Qt::HANDLE arrivedOn = nullptr;
    TaskHandler handler;
    QObject::connect(&handler, &BaseHandler::nextTask, &receiver, [&](QVariant value) {
        std::lock_guard lock(mutex);
        arrived = value;
        arrivedOn = QThread::currentThreadId();
    });
    handler.announce(QVariant::fromValue(task));
    // qWaitFor keeps this thread's event loop turning for up to 10 s while it polls.
    const bool received = QTest::qWaitFor(
        [&] {
            std::lock_guard lock(mutex);
            return arrived.has_value();
        },
        10000);
    // The thread is stopped and joined before it, the receiver and the mutex leave scope, since Qt
    // treats destroying a running QThread as an error.
    receiverThread.quit();
    receiverThread.wait();
    // Nothing comes back if the value never arrived, arrived in this same thread (a direct call,
    // not a queued crossing), or no longer converts to T; the callers' has_value assertion covers
    // all three.
    if (!received || arrivedOn == QThread::currentThreadId() || !arrived->canConvert<T>())
        return std::nullopt;
    return arrived->value<T>();
}

std::shared_ptr<SafetyMaster> makeMaster(const std::shared_ptr<Vexa::TavoClient>& client,
                                         const std::shared_ptr<Vexa::DataMap>& map)
{
    // The returned pointer is the master's only owner, which lets the weak-hold test check its use
    // count and see it expire.
    return std::make_shared<SafetyMaster>(std::make_shared<SafetyGateway>(client, map));
}

} // namespace

TEST(TaskEnumTest, EightyThreeStepsInOrder)
{
    const QMetaEnum tasks = QMetaEnum::fromType<TaskEnum::Task>();
    // Exactly 83 keys with values 0 to 82 and no gaps, so a step inserted or removed anywhere
    // fails here.
    ASSERT_EQ(tasks.keyCount(), 83);
    for (int i = 0; i < tasks.keyCount(); ++i)
        EXPECT_EQ(tasks.value(i), i);
    const std::pair<TaskEnum::Task, const char*> named[] = {
        {TaskEnum::INVALID_TASK, "INVALID_TASK"},
        {TaskEnum::DEVICE_INTERACTION, "DEVICE_INTERACTION"},
        {TaskEnum::DEVICE_SETTINGS, "DEVICE_SETTINGS"},
        {TaskEnum::WRITE_SETTINGS, "WRITE_SETTINGS"},
        {TaskEnum::SELECT_MANUAL_SETUP, "SELECT_MANUAL_SETUP"},
        {TaskEnum::SELECT_AUTOMATIC_SETUP, "SELECT_AUTOMATIC_SETUP"},
        {TaskEnum::SELECT_EXPERT_SETUP, "SELECT_EXPERT_SETUP"},
        {TaskEnum::ORVAN_SERVICE_OPEN_AREA, "ORVAN_SERVICE_OPEN_AREA"},
        {TaskEnum::RECORDED_MEASUREMENT_DATA_MANAGER, "RECORDED_MEASUREMENT_DATA_MANAGER"},
        {TaskEnum::HISTORY_VIEW_AUTOLEARN_DATA, "HISTORY_VIEW_AUTOLEARN_DATA"},
    };
    // The numbers of the named steps, in the same order; a step added before one of them shifts
    // its number and breaks the match.
    const int numbers[] = {0, 4, 7, 27, 31, 54, 64, 70, 72, 82};
    for (size_t i = 0; i < std::size(named); ++i) {
        EXPECT_EQ(static_cast<int>(named[i].first), numbers[i]);
        EXPECT_STREQ(tasks.valueToKey(named[i].first), named[i].second);
    }
}

TEST(BaseTaskTest, ValidUnlessInvalidAndReadableAsGadget)
{
    // A default task is as invalid as INVALID_TASK; every other step, the last one included, is
    // valid.
    EXPECT_FALSE(BaseTask().valid());
    EXPECT_FALSE(BaseTask(TaskEnum::INVALID_TASK).valid());
    EXPECT_TRUE(BaseTask(TaskEnum::SELECT_INTERFACE).valid());
    EXPECT_TRUE(BaseTask(TaskEnum::HISTORY_VIEW_AUTOLEARN_DATA).valid());

    // What the interface reads.
    const DeviceSettingsTask task(SafetyParameters::All(), kClass6UvIr);
    // Reads the task through the gadget's meta-object, so type and valid must stay properties and
    // outputVariable must stay invokable with an int.
    const QMetaObject& meta = DeviceSettingsTask::staticMetaObject;
    const QMetaProperty type = meta.property(meta.indexOfProperty("type"));
    const QMetaProperty valid = meta.property(meta.indexOfProperty("valid"));
    EXPECT_EQ(type.readOnGadget(&task).value<TaskEnum::Task>(), TaskEnum::DEVICE_SETTINGS);
    EXPECT_TRUE(valid.readOnGadget(&task).toBool());
    int variable = -1;
    const QMetaMethod method = meta.method(meta.indexOfMethod("outputVariable(int)"));
    // invokeOnGadget takes a non-const pointer, hence the cast on the const task.
    ASSERT_TRUE(method.invokeOnGadget(const_cast<DeviceSettingsTask*>(&task), Q_RETURN_ARG(int, variable), Q_ARG(int, 0)));
    EXPECT_EQ(variable, 0x120C);
}

TEST(BaseTaskTest, TravelsThroughNextTask)
{
    const auto arrived = throughNextTask(BaseTask(TaskEnum::AUDIT_LOG));
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(arrived->type(), TaskEnum::AUDIT_LOG);
    EXPECT_TRUE(arrived->valid());
}

TEST(BaseTaskWithDataTest, CopiesAreIndependent)
{
    BaseTaskWithData source(TaskEnum::SECURITY_SETTINGS);
    source.data()->insert(QStringLiteral("name"), QStringLiteral("tech"));
    // The data object is marked C++-owned, so the QML engine does not delete it while the task
    // holds it.
    EXPECT_EQ(QQmlEngine::objectOwnership(source.data()), QQmlEngine::CppOwnership);

    BaseTaskWithData copy(source);
    // A copy gets its own data object holding the same entries; changing one side leaves the other
    // as it was.
    EXPECT_NE(copy.data(), source.data());
    EXPECT_EQ(copy.data()->value(QStringLiteral("name")).toString(), QStringLiteral("tech"));
    copy.data()->insert(QStringLiteral("extra"), 1);
    copy.data()->insert(QStringLiteral("name"), QStringLiteral("admin"));
    EXPECT_FALSE(source.data()->contains(QStringLiteral("extra")));
    EXPECT_EQ(source.data()->value(QStringLiteral("name")).toString(), QStringLiteral("tech"));

    BaseTaskWithData assigned;
    EXPECT_EQ(assigned.type(), TaskEnum::INVALID_TASK);
    EXPECT_TRUE(assigned.data()->keys().isEmpty());
    // Assignment takes the type and the entries into another separate data object, which is again
    // C++-owned.
    assigned = source;
    assigned.data()->insert(QStringLiteral("other"), 2);
    EXPECT_EQ(assigned.type(), TaskEnum::SECURITY_SETTINGS);
    EXPECT_FALSE(source.data()->contains(QStringLiteral("other")));
    EXPECT_EQ(QQmlEngine::objectOwnership(assigned.data()), QQmlEngine::CppOwnership);

    const auto arrived = throughNextTask(source);
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(arrived->type(), TaskEnum::SECURITY_SETTINGS);
    // Only the source's own entry arrives; the "extra" and "other" keys went into the copies,
    // never into the source.
    EXPECT_EQ(arrived->data()->keys(), QStringList{QStringLiteral("name")});
    EXPECT_EQ(arrived->data()->value(QStringLiteral("name")).toString(), QStringLiteral("tech"));
}

TEST(DeviceInteractionTaskTest, SharesTheSessionObjectsAndCopiesTheFacts)
{
    auto connection = std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim");
    auto client = std::make_shared<Vexa::TavoClient>();
    auto map = Vexa::DataMap::create();
    ConnectedDeviceInfo info;
    info.deviceType = kClass6UvIr;
    info.serialNumber = "SIM0000042";
    info.safetyTag = 0x5AFE0042;
    info.deviceId = "0b0f0a2e-0000-4000-8000-000000000001";
    info.anonymousUsbRoles = 518;

    const DeviceInteractionTask task(connection, info, client, map);
    // The caller keeps its pointers; both share the objects.
    EXPECT_EQ(task.connection, connection);
    EXPECT_EQ(task.client, client);
    EXPECT_EQ(task.dataMap, map);
    // Two owners, the test's pointer and the task's: the task shares the connection rather than
    // copying it.
    EXPECT_EQ(connection.use_count(), 2);
    EXPECT_EQ(task.type(), TaskEnum::DEVICE_INTERACTION);

    const auto arrived = throughNextTask(task);
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(arrived->type(), TaskEnum::DEVICE_INTERACTION);
    EXPECT_EQ(arrived->connection, connection);
    EXPECT_EQ(arrived->client, client);
    EXPECT_EQ(arrived->dataMap, map);
    // deviceInfo is compared whole, so every field set above must survive the queued crossing.
    EXPECT_EQ(arrived->deviceInfo, info);

    // The objects live as long as a task holds them.
    std::weak_ptr<Vexa::Connection> weak = connection;
    const DeviceInteractionTask kept = task;
    // task and kept still hold the connection, so it survives the test dropping its own pointer.
    connection.reset();
    EXPECT_FALSE(weak.expired());
}

TEST(DeviceSettingsTaskTest, DefaultsAndDeviceType)
{
    const DeviceSettingsTask empty;
    EXPECT_EQ(empty.type(), TaskEnum::INVALID_TASK);
    // A default task has type INVALID_TASK yet reports 2 outputs, sensor type 9 and default
    // settings.
    EXPECT_EQ(empty.numberOfOutputs(), 2);
    EXPECT_EQ(empty.sensorType(), 9);
    EXPECT_FALSE(empty.settings != SafetyParameters::All());

    const DeviceSettingsTask class5(SafetyParameters::All(), kClass5Ir);
    EXPECT_EQ(class5.type(), TaskEnum::DEVICE_SETTINGS);
    EXPECT_EQ(class5.numberOfOutputs(), 1);
    EXPECT_EQ(class5.sensorType(), 4);
}

TEST(DeviceSettingsTaskTest, TravelsThroughNextTask)
{
    SafetyParameters::All settings;
    settings.modbusAddress = 44;
    settings.modbusComSettings = 3;
    settings.modbusTermination = 0;
    settings.currentRange = 1;
    // The on threshold is derived when the intensity threshold is set: 9100 here gives the 10010
    // checked at the end.
    settings.ranges[2].thresholds.setIntensityThreshold(9100);
    settings.gainControl[3] = 17;
    const DeviceSettingsTask task(settings, kClass6UvIr);

    const auto arrived = throughNextTask(task);
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(arrived->type(), TaskEnum::DEVICE_SETTINGS);
    EXPECT_FALSE(arrived->settings != settings);
    EXPECT_EQ(arrived->numberOfOutputs(), 2);
    EXPECT_EQ(arrived->sensorType(), 6);
    // Each accessor reads back the settings field set above, after the crossing.
    EXPECT_EQ(arrived->modbusAddress(), 44);
    EXPECT_EQ(arrived->modbusComSettings(), 3);
    EXPECT_EQ(arrived->modbusTermination(), 0);
    EXPECT_EQ(arrived->currentRange(), 1);
    EXPECT_EQ(arrived->settings.ranges[2].thresholds.onThreshold(), 10010u);
}

// Each current output names the variable-output configuration (1..4) it uses; outputs outside
// 0..1 and configuration numbers outside 1..4 give 0, the error current included.
TEST(DeviceSettingsTaskTest, OutputAccessors)
{
    SafetyParameters::All settings;
    // Arrays indexed by configuration number minus one: configuration 1 is 0x1209, 11, 0..100, and
    // configuration 4 is 0x120C, 44, 5..6.
    settings.outputVariable = {0x1209, 0x120C, 0x0000, 0x120C};
    settings.outputIntegrationTime = {11, 22, 33, 44};
    settings.outputRange = {{{0.0f, 100.0f}, {1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}}};
    settings.currentOutputChannel = {4, 2};
    settings.outputErrorCurrent = {3.9f, 21.5f};
    settings.failureInfoSetup = {3, 0};
    settings.currentRange = 1; // what a read past the failure information setups would find

    struct Case {
        uint16_t selector; // of output 0
        int index;
        int variable;
        int integration;
        float min;
        float max;
    };
    // Worked cases: selector 4 on output 0 picks configuration 4 (0x120C, 44, 5..6); selector 1
    // picks configuration 1; output 1 uses its own selector 2 (0x120C, 22, 1..2); output 2, output
    // -1, selector 0 and selector 5 all give zeros.
    const Case cases[] = {
        {4, 0, 0x120C, 44, 5.0f, 6.0f}, {1, 0, 0x1209, 11, 0.0f, 100.0f}, {4, 1, 0x120C, 22, 1.0f, 2.0f},
        {4, 2, 0, 0, 0.0f, 0.0f},       {4, -1, 0, 0, 0.0f, 0.0f},        {0, 0, 0, 0, 0.0f, 0.0f},
        {5, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so only output 0's selector differs from the shared
        // settings.
        SafetyParameters::All s = settings;
        s.currentOutputChannel[0] = c.selector;
        const DeviceSettingsTask task(s, kClass6UvIr);
        SCOPED_TRACE(std::to_string(c.selector) + " " + std::to_string(c.index));
        EXPECT_EQ(task.outputVariable(c.index), c.variable);
        EXPECT_EQ(task.outputIntegrationTime(c.index), c.integration);
        EXPECT_EQ(task.outputRangeMin(c.index), c.min);
        EXPECT_EQ(task.outputRangeMax(c.index), c.max);
    }

    const DeviceSettingsTask task(settings, kClass6UvIr);
    // 3.9 and 21.5 give 3 and 21: the float is cut toward zero, not rounded.
    EXPECT_EQ(task.outputErrorCurrent(0), 3);
    EXPECT_EQ(task.outputErrorCurrent(1), 21);
    // failureInfoSetup 3 enables output 0's error current and 0 disables output 1's.
    EXPECT_TRUE(task.outputErrorCurrentEnabled(0));
    EXPECT_FALSE(task.outputErrorCurrentEnabled(1));
    // Outputs outside 0..1 give 0 and disabled; for 2 this holds although currentRange, set to 1,
    // would be found there.
    for (const int outside : {2, -1, 1000}) {
        EXPECT_EQ(task.outputErrorCurrent(outside), 0) << outside;
        EXPECT_FALSE(task.outputErrorCurrentEnabled(outside)) << outside;
    }

    // A current the int cannot hold gives 0 rather than an undefined conversion.
    settings.outputErrorCurrent = {std::numeric_limits<float>::quiet_NaN(), 1e20f};
    const DeviceSettingsTask odd(settings, kClass6UvIr);
    EXPECT_EQ(odd.outputErrorCurrent(0), 0);
    EXPECT_EQ(odd.outputErrorCurrent(1), 0);
}

TEST(AssistedSetupTaskTest, HoldsTheSessionOnlyWeakly)
{
    auto client = std::make_shared<Vexa::TavoClient>();
    auto map = Vexa::DataMap::create();
    auto master = makeMaster(client, map);

    // Arguments: step, master, safety tag, device type and active range.
    const AssistedSetupTask task(TaskEnum::SELECT_EXPERT_SETUP, master, 0x5AFE0042, kClass6UvIr, 2);
    EXPECT_EQ(task.type(), TaskEnum::SELECT_EXPERT_SETUP);
    EXPECT_EQ(task.safetyMaster(), master);
    EXPECT_EQ(task.tavoClient(), client);
    EXPECT_EQ(task.dataMap(), map);
    EXPECT_EQ(task.tavoService(), nullptr); // a gateway straight on the client has no queue
    EXPECT_EQ(task.safetyTag(), 0x5AFE0042u);
    EXPECT_EQ(task.deviceType(), kClass6UvIr);
    EXPECT_EQ(task.activeRange(), 2);
    // Still 1 after the task is built, so the task holds the master only through a weak reference.
    EXPECT_EQ(master.use_count(), 1);

    const auto arrived = throughNextTask(task);
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(arrived->type(), TaskEnum::SELECT_EXPERT_SETUP);
    EXPECT_EQ(arrived->safetyMaster(), master);
    EXPECT_EQ(arrived->tavoClient(), client);
    EXPECT_EQ(arrived->dataMap(), map);
    EXPECT_EQ(arrived->safetyTag(), 0x5AFE0042u);
    EXPECT_EQ(arrived->deviceType(), kClass6UvIr);
    EXPECT_EQ(arrived->activeRange(), 2);

    // The owner drops the session: the task keeps nothing alive.
    master.reset();
    client.reset();
    map.reset();
    // Once the test drops its owners every getter finds nothing, in the original and in the copy
    // that crossed threads alike.
    EXPECT_EQ(task.safetyMaster(), nullptr);
    EXPECT_EQ(arrived->safetyMaster(), nullptr);
    EXPECT_EQ(task.tavoClient(), nullptr);
    EXPECT_EQ(task.dataMap(), nullptr);

    // A default task is invalid, holds no master and reports device type 0.
    const AssistedSetupTask none;
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.safetyMaster(), nullptr);
    EXPECT_EQ(none.deviceType(), 0u);
}

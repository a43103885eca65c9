// Start-up's registration step: the types that queued signals and the interface carry are
// known by their names afterwards, each as the type it stands for.

#include "studio.h"

#include "data/history/recent_devices_handler.h"
#include "data/history/recent_devices_task.h"
#include "session/connection/connection_handler.h"
#include "setup/auto/auto_setup_handler.h"
#include "setup/auto/auto_setup_task.h"
#include "setup/autolearn_algorithm.h"
#include "shell/framework/worker_thread.h"

#include <QList>
#include <QMetaType>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

TEST(StudioRegistrationTest, ListsAndTheAutoLearnOutcomeAreKnownByName)
{
    // Registration has to happen before any lookup by name below. Each test in this file calls it
    // itself instead of relying on an earlier test having done it.
    registerStudioTypes();
    // Each row pairs the exact spelling that is looked up with the type it must resolve to. A name
    // registered for a different type therefore fails the id comparison instead of passing merely
    // because it is known.
    const struct {
        const char* name;
        QMetaType type;
    } rows[] = {
        {"QList<uint32_t>", QMetaType::fromType<QList<uint32_t>>()},
        {"QList<QUrl>", QMetaType::fromType<QList<QUrl>>()},
        {"QVector<double>", QMetaType::fromType<QVector<double>>()},
        {"AutoLearn::Algorithm::ProcessError", QMetaType::fromType<AutoLearn::Algorithm::ProcessError>()},
        {"AutoSetupWorker::ErrorCode", QMetaType::fromType<AutoSetupWorker::ErrorCode>()},
        {"AutoLearn::MeasurementType", QMetaType::fromType<AutoLearn::MeasurementType>()},
        {"AutoSetupTask", QMetaType::fromType<AutoSetupTask>()},
        {"FilterListModel*", QMetaType::fromType<FilterListModel*>()},
        {"AutoLearnListModel*", QMetaType::fromType<AutoLearnListModel*>()},
        {"AutoSetupHandler*", QMetaType::fromType<AutoSetupHandler*>()},
        {"ConnectionTask", QMetaType::fromType<ConnectionTask>()},
        {"Vexa::ConnectionPtr", QMetaType::fromType<Vexa::ConnectionPtr>()},
        {"LoginResult", QMetaType::fromType<LoginResult>()},
        {"RecentDevicesTask", QMetaType::fromType<RecentDevicesTask>()},
        {"RecordingFilePtr", QMetaType::fromType<RecordingFilePtr>()},
    };
    for (const auto& row : rows) {
        const QMetaType byName = QMetaType::fromName(row.name);
        // An unregistered spelling gives an invalid type. ASSERT ends the test at the first such
        // row, so the rows after it go unchecked until that name is registered.
        ASSERT_TRUE(byName.isValid()) << row.name;
        EXPECT_EQ(byName.id(), row.type.id()) << row.name;
    }
    // An evaluation's outcome crosses a queued connection as a value.
    const QVariant outcome = QVariant::fromValue(AutoLearn::Algorithm::LowIntensity);
    // Wrapping the enumerator gives the variant the enum's own meta type. Comparing that with the
    // lookup by name shows both routes lead to one type, and the next check shows the value
    // survives the round trip unchanged.
    EXPECT_EQ(outcome.metaType(), QMetaType::fromName("AutoLearn::Algorithm::ProcessError"));
    EXPECT_EQ(outcome.value<AutoLearn::Algorithm::ProcessError>(), AutoLearn::Algorithm::LowIntensity);
}

// The interface creates the connection stage's handler by its module and name, and reaches
// its list through a property.
TEST(StudioRegistrationTest, TheConnectionHandlerIsCreatableFromTheInterface)
{
    registerStudioTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The source imports the module at version 1.0 and sets no properties, so every value read
    // below is the handler's own default.
    component.setData("import Handler.Connection 1.0\nConnectionHandler {}", QUrl());
    // The caller owns what create returns, so the unique_ptr deletes the handler when the test
    // ends.
    std::unique_ptr<QObject> handler(component.create());
    // If creation failed, the component's error string is printed to show why.
    ASSERT_TRUE(handler) << component.errorString().toStdString();
    EXPECT_NE(qobject_cast<ConnectionHandler*>(handler.get()), nullptr);
    // The expected defaults are: not scanning, a serial port setting of 1, and a connection list
    // model that already exists.
    EXPECT_FALSE(handler->property("isScanning").toBool());
    EXPECT_EQ(handler->property("serialPortConfig").toInt(), 1);
    // An invalid variant converts to a null pointer, so an absent or misspelt property fails here
    // too.
    EXPECT_NE(handler->property("connectionListModel").value<ConnectionListModel*>(), nullptr);
}

// The device-history stage creates its handler by module and name and reads its lists.
TEST(StudioRegistrationTest, TheRecentDevicesHandlerIsCreatableFromTheInterface)
{
    registerStudioTypes();
    // The worker thread is created before the component, so it already exists when the handler is
    // constructed.
    WorkerThread::create();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Handler.RecentDevices 1.0\nRecentDevicesHandler {}", QUrl());
    std::unique_ptr<QObject> handler(component.create());
    ASSERT_TRUE(handler) << component.errorString().toStdString();
    // ASSERT instead of EXPECT, so the property reads below run only on an object of the right
    // type.
    ASSERT_NE(qobject_cast<RecentDevicesHandler*>(handler.get()), nullptr);
    // Every listed model must be a non-null object right after construction. A misspelt or absent
    // property reads as an invalid variant, which also gives null and fails.
    for (const char* property : {"deviceListModel", "deviceHistoryListModel", "recordingListModel", "parameterListModel",
                                 "plotVariableListModel", "autoLearnListModel", "filterListModel"})
        EXPECT_NE(handler->property(property).value<QObject*>(), nullptr) << property;
}

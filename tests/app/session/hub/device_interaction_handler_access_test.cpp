// The hub's access settings and user management end to end: a session from the real
// connection stage, the security administrator's login through the hub's questions, the
// data-poll worker and the simulated device's user database.

#include "session/hub/device_interaction_handler.h"

#include "session/users/user_management_task.h"
#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"

#include "services/user_management.h"

#include "sim/user_database.h"

#include "hub_stage_rig.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace HubAccessTest {

using Db = Sim::UserDatabase;
namespace Roles = Sim::RoleBits;

constexpr const char* kAccessAdminPassword = "Adm1n-Access-31";
constexpr uint32_t kAccessAdminRoles = Roles::SecurityAdmin | Roles::SecurityUser | Roles::Usb;

// A device whose USB link gives only the operator without a login, with a user database that
// holds the administrator and both default accounts protected by a password.
Sim::DeviceProfile accessProfile()
{
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    profile.anonymousRoles[Sim::Interface::Usb] = Roles::Operator | Roles::Usb;
    return profile;
}

struct AccessSession {
    AccessSession()
    {
        stage.monitor.rig->loginServer->addAccount(
            Sim::Account::user("Admin", kAccessAdminRoles).withPassword(kAccessAdminPassword));
        users->attachTo(stage.monitor.rig->objectServer);
        users->setUser(0, Db::User::named("Admin", kAccessAdminRoles).withPassword(kAccessAdminPassword));
        users->setUser(1, Db::User::named("Technician", 918).withPassword("Technician-pw-1"));
        users->setUser(2, Db::User::named("Safety Expert", 982).withPassword("Expert-pw-1"));
        // Anonymous access without the technician's and the safety expert's roles: it agrees with
        // both accounts being protected.
        users->setSystemAccount(4, {Db::Enabled, 0, Roles::Operator | Roles::Modbus});
        users->setSystemAccount(5, {Db::Enabled, 0, Roles::Operator | Roles::Usb});
        users->setSystemAccount(7, {Db::Enabled, 0, Roles::Operator | Roles::Ble});
        EXPECT_TRUE(stage.monitor.rig->objectServer->setValue(UserManagement::ObjectId::kEnableBLE, {1, 0}));
        EXPECT_TRUE(stage.monitor.rig->objectServer->setValue(UserManagement::ObjectId::kMinimumPasswordLength, {10, 0}));
        const DeviceInteractionTask task = stage.connect(false);
        EXPECT_TRUE(task.valid());
        stage.prepare(hub);
        started = hub.init(task) && !hub.userIsSecurityAdmin();
    }
    ~AccessSession() { HubSessionTest::endSession(hub); }

    int questions() const { return static_cast<int>(fullQuestion.count() + passwordQuestion.count()); }
    void answer(const QString& password)
    {
        if (!passwordQuestion.isEmpty())
            hub.setPassword(password);
        else
            hub.setUserNameAndPassword(QStringLiteral("Admin"), password);
    }
    int tasksOf(TaskEnum::Task type) const
    {
        return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [type](const QList<QVariant>& emitted) {
            return emitted.at(0).value<BaseTask>().type() == type;
        }));
    }
    // Logs the administrator in through the question the last request raised.
    bool logInAsAdministrator()
    {
        using ConnectionStageTest::eventually;
        const int before = questions();
        if (!eventually([&] { return questions() == before + 1 || hub.userIsSecurityAdmin(); }))
            return false;
        if (!hub.userIsSecurityAdmin())
            answer(QString::fromLatin1(kAccessAdminPassword));
        return eventually([&] { return hub.userIsSecurityAdmin(); });
    }

    HubSessionTest::HubStage stage{accessProfile()};
    std::shared_ptr<Db> users = std::make_shared<Db>();
    DeviceInteractionHandler hub;
    QSignalSpy tasks{&hub, &BaseHandler::nextTask};
    QSignalSpy fullQuestion{&hub, &DeviceInteractionHandler::userNameAndPasswordRequested};
    QSignalSpy passwordQuestion{&hub, &DeviceInteractionHandler::passwordRequested};
    bool started = false;
};

TEST(DeviceInteractionHubAccess, UserManagementOpensOnceTheAdministratorLoggedIn)
{
    using ConnectionStageTest::eventually;
    {
        // Without a session nothing asks, opens or reaches a worker.
        DeviceInteractionHandler idle;
        QSignalSpy idleTasks(&idle, &BaseHandler::nextTask);
        QSignalSpy idleQuestions(&idle, &DeviceInteractionHandler::userNameAndPasswordRequested);
        idle.openUserManagement();
        idle.openAccessManagement();
        idle.saveAccessSettings(true, true, QStringLiteral("x"), QString(), QString(), false);
        idle.resetAccessSettings();
        ConnectionStageTest::settle();
        EXPECT_TRUE(idleTasks.isEmpty());
        EXPECT_TRUE(idleQuestions.isEmpty());
    }
    AccessSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;

    // A wrong password opens nothing.
    const int before = session.questions();
    hub.openUserManagement();
    ASSERT_TRUE(eventually([&] { return session.questions() == before + 1; }));
    EXPECT_EQ(session.tasksOf(TaskEnum::USER_MANAGEMENT), 0) << "not before the login";
    session.answer(QStringLiteral("wrong-password-2"));
    ASSERT_TRUE(eventually([&] { return !hub.loginManager().loggedIn() && hub.userName().isEmpty(); }));
    ConnectionStageTest::settle();
    EXPECT_EQ(session.tasksOf(TaskEnum::USER_MANAGEMENT), 0);

    hub.openUserManagement();
    ASSERT_TRUE(session.logInAsAdministrator());
    ASSERT_TRUE(eventually([&] { return session.tasksOf(TaskEnum::USER_MANAGEMENT) >= 1; }));
    ConnectionStageTest::settle();
    EXPECT_EQ(session.tasksOf(TaskEnum::USER_MANAGEMENT), 1);

    // An administrator gets it at once, without another question.
    const int questions = session.questions();
    hub.openUserManagement();
    EXPECT_EQ(session.tasksOf(TaskEnum::USER_MANAGEMENT), 2);
    EXPECT_EQ(session.questions(), questions);
}

TEST(DeviceInteractionHubAccess, AccessSettingsAreReadSavedAndResetOnTheDevice)
{
    using ConnectionStageTest::eventually;
    AccessSession session;
    ASSERT_TRUE(session.started);
    DeviceInteractionHandler& hub = session.hub;
    Db& users = *session.users;
    const auto accessTasks = [&] {
        std::vector<NonSecureUserManagementTask> found;
        for (const QList<QVariant>& emitted : session.tasks)
            if (emitted.at(0).canConvert<NonSecureUserManagementTask>() &&
                emitted.at(0).value<BaseTask>().type() == TaskEnum::USER_MANAGEMENT_NON_SECURE)
                found.push_back(emitted.at(0).value<NonSecureUserManagementTask>());
        return found;
    };

    // The screen opens with what the device holds, once the administrator is logged in.
    QSignalSpy profile(&hub, &DeviceInteractionHandler::userProfileChanged);
    hub.openAccessManagement();
    ASSERT_TRUE(session.logInAsAdministrator());
    ASSERT_TRUE(eventually([&] { return !accessTasks().empty(); }));
    ConnectionStageTest::settle();
    ASSERT_EQ(accessTasks().size(), 1u);
    const NonSecureUserManagementTask read = accessTasks().front();
    EXPECT_TRUE(read.technicianIsProtected());
    EXPECT_TRUE(read.technicianHasPassword());
    EXPECT_TRUE(read.safetyExpertIsProtected());
    EXPECT_TRUE(read.safetyExpertHasPassword());
    EXPECT_TRUE(read.bluetoothIsEnabled());
    EXPECT_EQ(hub.userMinPasswordLength(), 10);
    EXPECT_FALSE(profile.isEmpty());

    // The technician opened to everybody, a new safety-expert and administrator password,
    // Bluetooth off.
    QSignalSpy saved(&hub, &DeviceInteractionHandler::nonSecureUserSettingsSaved);
    std::optional<HubSessionTest::HubLogCapture> capture(std::in_place, hub);
    hub.saveAccessSettings(false, true, QString(), QStringLiteral("Expert-pw-2"), QStringLiteral("Adm1n-Access-32"),
                           false);
    ASSERT_TRUE(eventually([&] { return saved.count() == 1; }));
    EXPECT_TRUE(saved.first().at(0).toBool());
    EXPECT_EQ(users.user(1)->settings & Db::Enabled, 0) << "the technician's account is disabled";
    EXPECT_EQ(users.systemAccount(5).roles & Roles::Technician, Roles::Technician);
    EXPECT_EQ(users.systemAccount(5).roles & Roles::SafetyExpert, 0u);
    EXPECT_TRUE(users.user(2)->hasPassword("Expert-pw-2"));
    EXPECT_EQ(users.user(2)->settings & Db::Enabled, Db::Enabled);
    EXPECT_TRUE(users.user(0)->hasPassword("Adm1n-Access-32"));
    EXPECT_EQ(session.stage.monitor.rig->objectServer->value(UserManagement::ObjectId::kEnableBLE),
              (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(hub.userIsSecurityAdmin()) << "the re-read roles keep the administrator";

    // A read the device refuses opens nothing; the next request opens one screen, not one
    // for each request made meanwhile.
    Sim::ObjectServer& server = *session.stage.monitor.rig->objectServer;
    server.setReadHook(UserManagement::ObjectId::kMinimumPasswordLength, [](uint16_t) -> uint8_t { return 4; });
    QSignalSpy outcome(&hub, &BaseHandler::taskSucceededChanged);
    hub.openAccessManagement();
    ASSERT_TRUE(eventually([&] { return outcome.count() >= 1; }));
    ConnectionStageTest::settle();
    EXPECT_FALSE(hub.taskSucceeded());
    EXPECT_EQ(accessTasks().size(), 1u);
    server.setReadHook(UserManagement::ObjectId::kMinimumPasswordLength, [](uint16_t) -> uint8_t { return 0; });

    // Read again: the screen shows the saved settings.
    hub.openAccessManagement();
    ASSERT_TRUE(eventually([&] { return accessTasks().size() == 2; }));
    ConnectionStageTest::settle();
    EXPECT_EQ(accessTasks().size(), 2u);
    const NonSecureUserManagementTask reread = accessTasks().back();
    EXPECT_FALSE(reread.technicianIsProtected());
    EXPECT_TRUE(reread.safetyExpertIsProtected());
    EXPECT_FALSE(reread.bluetoothIsEnabled());

    // A password the device refuses: reported as failed.
    users.setFaults({.passwordStatus = Db::InvalidPassword});
    hub.saveAccessSettings(true, true, QStringLiteral("Technician-pw-2"), QString(), QString(), false);
    ASSERT_TRUE(eventually([&] { return saved.count() == 2; }));
    EXPECT_FALSE(saved.last().at(0).toBool());
    EXPECT_FALSE(users.user(1)->hasPassword("Technician-pw-2"));
    users.setFaults({});
    ConnectionStageTest::settle();
    // The new passwords went to the device and nowhere else.
    EXPECT_GT(capture->size(), 0) << "the capture heard the session";
    for (const char* secret : {"Expert-pw-2", "Adm1n-Access-32", "Technician-pw-2"})
        EXPECT_FALSE(capture->containsText(QString::fromLatin1(secret))) << secret;
    capture.reset();

    // The reset puts the device's security settings back.
    QSignalSpy reset(&hub, &DeviceInteractionHandler::accessSettingsReset);
    hub.resetAccessSettings();
    ASSERT_TRUE(eventually([&] { return reset.count() == 1; }));
    EXPECT_TRUE(reset.first().at(0).toBool());
    EXPECT_EQ(session.stage.monitor.rig->objectServer->value(UserManagement::ObjectId::kMinimumPasswordLength),
              (std::vector<uint8_t>{static_cast<uint8_t>(Db::defaultSettings().at(6505)), 0}));
    EXPECT_EQ(users.requests().back().code, 33);

    // A reset the device refuses is reported as failed.
    users.setFaults({.refusedFunctions = {{33, Db::Refused}}});
    hub.resetAccessSettings();
    ASSERT_TRUE(eventually([&] { return reset.count() == 2; }));
    EXPECT_FALSE(reset.last().at(0).toBool());
}

} // namespace HubAccessTest

// The connection stage as the interface drives it, against simulated flame monitors through
// the real stack: ConnectionHandler -> ScanWorker / ConnectionWorker (shared worker thread) ->
// TavoClient -> secure session -> in-process transport -> simulated device; and the login
// questions, answered through the handler's slots.

#include "connection_stage_rig.h"
#include "fake_token_backend.h"

#include "objects/interface_scanner_modbus_rtu.h"
#include "objects/interface_scanner_usb.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"

#include "link/protocol_modbus_rtu.h"

#include "sim/in_process_transport.h"
#include "sim/modbus_line.h"
#include "sim/modbus_rtu_slave.h"
#include "sim/secure_flame_monitor.h"
#include "sim/usb_bus_double.h"
#include "sim/usb_frame_adapter.h"
#include "sim/login_server.h"
#include "sim/object_server.h"
#include "support/present_slaves_wait_longer.h"
#include "support/token_identity.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <botan/x509cert.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace ConnectionHandlerTest {

using namespace ConnectionStageTest;
using AccountId = Vexa::Authenticator::AccountId;

Sim::DeviceProfile namedProfile(const std::string& name)
{
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor(); // security-certified
    profile.bluetoothName = name;
    return profile;
}

// Two simulated monitors on in-process links, listed by display name: "KIVO SIM 41" (row 0)
// and "KIVO SIM 42" (row 1).
class ConnectionStageTest : public ::testing::Test {
protected:
    ConnectionStageTest()
    {
        prepareConnectionWorker(worker(), {{"sim-41", first.rig->transport}, {"sim-42", second.rig->transport}},
                                [clock = second.rig->clock] { return clock->now(); });
    }

    ConnectionHandler& handler() { return *probe.handler; }
    ConnectionWorker& worker() { return *probe.handler->connectionWorker(); }
    bool asked(const std::string& question) const
    {
        return std::find(probe.questions.begin(), probe.questions.end(), question) != probe.questions.end();
    }

    // Interface selection and the list of both monitors; the scan is stopped again.
    void listDevices()
    {
        handler().usbSelected();
        ASSERT_TRUE(eventually([&] { return handler().connectionListModel()->rowCount() == 2; }));
        handler().scanStop();
        settle();
    }

    // Selects row 1 with a secure session and starts connecting; the account question follows.
    ConnectionTask startOnSecond()
    {
        handler().connectionSelected(1, true);
        const auto tasks = probe.tasksOf<ConnectionTask>();
        EXPECT_FALSE(tasks.empty());
        if (tasks.empty())
            return {};
        handler().startConnecting(tasks.back());
        return tasks.back();
    }

    bool attemptEnded() { return eventually([&] { return !handler().isConnecting(); }); }

    ConnectionTest::SimulatedMonitor first{namedProfile("KIVO SIM 41")};
    ConnectionTest::SimulatedMonitor second{namedProfile("KIVO SIM 42")};
    ScannerFactoryScope factory{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<SimulatedLinkScanner>(std::vector<SimulatedLinkScanner::Link>{
            {"sim-42", second.rig->transport}, {"sim-41", first.rig->transport}});
    }};
    HandlerProbe probe;
};

TEST_F(ConnectionStageTest, TheWholeStageOnASecurityCertifiedDevice)
{
    listDevices();
    EXPECT_EQ(probe.taskTypes(), std::vector<TaskEnum::Task>{TaskEnum::SELECT_CONNECTION});

    const ConnectionTask task = startOnSecond();
    ASSERT_TRUE(task.connection());
    EXPECT_EQ(task.type(), TaskEnum::CONNECT_TO_DEVICE);
    EXPECT_EQ(task.connection()->uuid(), "sim-42");
    EXPECT_TRUE(task.connection()->secureCom());
    EXPECT_TRUE(handler().isConnecting());
    EXPECT_EQ(handler().deviceName(), QStringLiteral("KIVO SIM 42"));

    ASSERT_TRUE(eventually([&] { return asked("userNameAndPassword"); }));
    handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
    ASSERT_TRUE(attemptEnded());
    EXPECT_TRUE(handler().isConnected());
    EXPECT_FALSE(handler().isLocked());
    EXPECT_EQ(handler().loginMessage(), QStringLiteral("text_login_succeeded"));
    EXPECT_EQ(second.rig->loginServer->successfulLogins(), 1u);
    EXPECT_EQ(first.rig->handshakes(), 0u);
    // The remembered password answered the one password question and is gone.
    EXPECT_EQ(probe.questions, std::vector<std::string>{"userNameAndPassword"});

    handler().confirmConnected();
    auto handedOn = probe.tasksOf<DeviceInteractionTask>();
    ASSERT_EQ(handedOn.size(), 1u);
    DeviceInteractionTask session = handedOn.front();
    handedOn.clear();
    EXPECT_EQ(session.type(), TaskEnum::DEVICE_INTERACTION);
    EXPECT_EQ(session.connection, task.connection());
    EXPECT_EQ(session.deviceInfo.serialNumber, second.rig->objectServer->profile().serialNumber);
    ASSERT_TRUE(session.client && session.dataMap);

    // The worker holds nothing of the session: a fresh client, and the handed-on client's
    // questions no longer reach it.
    EXPECT_NE(worker().client(), session.client);
    EXPECT_FALSE(session.client->authentication()->requestAccount());
    settle();
    EXPECT_EQ(probe.questions.size(), 1u);

    // The handed-on client reads inside the session.
    const auto status = Vexa::NetworkObject::Create(2056, session.dataMap);
    ASSERT_TRUE(session.client->read({status}).ok());
    EXPECT_EQ(status->data(), second.rig->objectServer->value(2056));

    // Nobody else keeps the client alive.
    probe.tasks.clear();
    const auto client = session.client;
    session = DeviceInteractionTask();
    EXPECT_EQ(client.use_count(), 1);

    // A second confirmation hands nothing on.
    handler().confirmConnected();
    EXPECT_TRUE(probe.tasksOf<DeviceInteractionTask>().empty());
}

// A new attempt after a connected one starts from "not connected": the connect dialog must
// not see the last attempt's outcome while the new one runs.
TEST_F(ConnectionStageTest, ANewAttemptClearsTheLastOutcome)
{
    listDevices();
    startOnSecond();
    ASSERT_TRUE(eventually([&] { return asked("userNameAndPassword"); }));
    handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
    ASSERT_TRUE(attemptEnded());
    ASSERT_TRUE(handler().isConnected());

    QSignalSpy changes(&handler(), &ConnectionHandler::connectingChanged);
    probe.questions.clear();
    startOnSecond();
    EXPECT_TRUE(handler().isConnecting());
    EXPECT_FALSE(handler().isConnected());
    EXPECT_FALSE(handler().isLocked());
    EXPECT_TRUE(handler().loginMessage().isEmpty());
    EXPECT_GE(changes.count(), 1);
    ASSERT_TRUE(eventually([&] { return asked("userNameAndPassword"); }));
    EXPECT_FALSE(handler().isConnected());
    handler().setNoUserNameAndPassword();
    ASSERT_TRUE(attemptEnded());
    EXPECT_FALSE(handler().isConnected());
}

TEST_F(ConnectionStageTest, WrongPasswordsUntilTheInterfaceIsLocked)
{
    listDevices();
    int attempts = 0;
    while (!handler().isLocked() && attempts < 5) {
        ++attempts;
        probe.questions.clear();
        startOnSecond();
        ASSERT_TRUE(eventually([&] { return asked("userNameAndPassword"); }));
        handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("wrong"));
        ASSERT_TRUE(attemptEnded());
        EXPECT_FALSE(handler().isConnected());
        if (!handler().isLocked()) {
            EXPECT_EQ(handler().loginMessage(), QStringLiteral("text_login_failed"));
        }
    }
    EXPECT_TRUE(handler().isLocked());
    EXPECT_LE(attempts, 4);
    EXPECT_TRUE(second.rig->loginServer->isLocked());
    EXPECT_EQ(handler().loginMessage(), QStringLiteral("text_interface_locked"));
    // Each failed attempt gave the worker a fresh client.
    EXPECT_EQ(second.rig->loginServer->successfulLogins(), 0u);
}

// The login succeeds, then the device does not give one of the facts: the connect dialog
// names the step and the object, in the interface's language, and the login is closed.
TEST_F(ConnectionStageTest, AFailureAfterTheLoginNamesTheStepAndTheObject)
{
    constexpr uint16_t safetyKernelVersion = 2059;
    const struct {
        const char* language;
        // The device refuses the object; else the link drops at its read, and the first object
        // read on its own gets no answer.
        bool refused;
        const char* message;
    } rows[] = {
        {"en_US", true, "The connection failed while reading the device facts: object 2059 was refused by the device (AccessDenied)."},
        {"de_DE", true, "Die Verbindung ist beim Lesen der Gerätedaten fehlgeschlagen: Objekt 2059 wurde vom Gerät abgelehnt (AccessDenied)."},
        {"en_US", false, "The connection failed while reading the device facts: object 24 got no answer from the device."},
    };
    listDevices();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + (row.refused ? " refused" : " no answer"));
        QTranslator table;
        ASSERT_TRUE(table.load(QStringLiteral("translation_") + QLatin1String(row.language), QStringLiteral(KIVO_TRANSLATION_DIR)));
        QCoreApplication::installTranslator(&table);
        const uint64_t closesBefore = second.rig->closeMessages();
        const uint64_t loginsBefore = second.rig->loginServer->successfulLogins();
        second.rig->objectServer->setReadHook(safetyKernelVersion, [this, refused = row.refused](uint16_t) -> uint8_t {
            if (refused)
                return 11; // AccessDenied
            second.rig->transport->dropLinkAfter(0);
            return 0;
        });
        probe.questions.clear();
        startOnSecond();
        ASSERT_TRUE(eventually([&] { return asked("userNameAndPassword"); }));
        handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
        ASSERT_TRUE(attemptEnded());
        QCoreApplication::removeTranslator(&table);
        second.rig->objectServer->setReadHook(safetyKernelVersion, {});
        second.rig->transport->setLinkUp(true);

        EXPECT_FALSE(handler().isConnected());
        EXPECT_EQ(handler().loginMessage(), QString::fromUtf8(row.message));
        EXPECT_EQ(second.rig->loginServer->successfulLogins(), loginsBefore + 1);
        if (row.refused) {
            // The login that did succeed is closed on the device.
            EXPECT_EQ(second.rig->closeMessages(), closesBefore + 1);
            EXPECT_EQ(second.rig->loginServer->sessionRoles(), std::nullopt);
        }
    }
}

TEST_F(ConnectionStageTest, LoginAnswersGiveTheirTexts)
{
    const struct {
        int answer;
        bool locked;
        const char* text;
    } rows[] = {{0, false, "text_login_failed"},     {1, false, "text_login_succeeded"}, {2, true, "text_interface_locked"},
                {3, false, "text_login_server_busy"}, {4, false, ""},                    {-1, false, ""}};
    for (const auto& row : rows) {
        QSignalSpy changed(&handler(), &ConnectionHandler::loginMessageChanged);
        emit worker().loginFinished(static_cast<LoginResult>(row.answer), SessionRoles{});
        EXPECT_EQ(changed.count(), 1) << row.answer;
        EXPECT_EQ(handler().isLocked(), row.locked) << row.answer;
        EXPECT_EQ(handler().loginMessage(), QString::fromLatin1(row.text)) << row.answer;
    }
}

TEST_F(ConnectionStageTest, SerialSettingsWordsAreKeptWhole)
{
    QSignalSpy changed(&handler(), &ConnectionHandler::serialPortConfigChanged);
    EXPECT_EQ(handler().serialPortConfig(), 1);
    handler().configureSerialPort(1);
    EXPECT_EQ(changed.count(), 0);
    const int word = 0x2 | (1 << 8) | (2 << 9); // baud index 2, second stop bit, parity 2
    handler().configureSerialPort(word);
    handler().configureSerialPort(word);
    EXPECT_EQ(handler().serialPortConfig(), word);
    EXPECT_EQ(changed.count(), 1);
    handler().configureSerialPort(0x603);
    EXPECT_EQ(handler().serialPortConfig(), 0x603);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ConnectionStageTest, SelectionSetsTheSessionFlagAndTheCertifiedFlagOnlyWhereThereIsOne)
{
    ConnectionListModel& list = *handler().connectionListModel();
    list.setConnectionType(1);
    auto plain = std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "other");
    Vexa::Connection::Information info = plain->info();
    info.displayName = "A other";
    plain->setInfo(info);
    list.addConnection(plain);

    handler().connectionSelected(0, true);
    EXPECT_TRUE(plain->secureCom());
    EXPECT_FALSE(plain->info().flameMonitor.has_value());
    ASSERT_EQ(probe.tasksOf<ConnectionTask>().size(), 1u);
    EXPECT_EQ(probe.tasksOf<ConnectionTask>().front().connection(), plain);

    auto monitor = std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "monitor");
    info.displayName = "B monitor";
    info.flameMonitor = Vexa::Connection::Information::FlameMonitorState{};
    monitor->setInfo(info);
    monitor->setSecureCom(true);
    list.addConnection(monitor);
    handler().connectionSelected(1, false);
    EXPECT_FALSE(monitor->secureCom());
    EXPECT_FALSE(monitor->info().flameMonitor->securityCertified);
    handler().connectionSelected(1, true);
    EXPECT_TRUE(monitor->info().flameMonitor->securityCertified);

    handler().connectionSelected(2, true);
    handler().connectionSelected(-1, true);
    EXPECT_EQ(probe.tasksOf<ConnectionTask>().size(), 3u);

    // Nothing to confirm or cancel while idle.
    handler().confirmConnected();
    handler().cancelConnecting();
    EXPECT_EQ(probe.tasks.size(), 3u);
    EXPECT_FALSE(handler().isConnecting());
    EXPECT_FALSE(handler().isConnected());
}

// An answer given after the question timed out reaches nothing: no account, no remembered
// password, nothing on the wire.
TEST_F(ConnectionStageTest, AnAnswerAfterTheTimeOutReachesNothing)
{
    listDevices();
    worker().setQuestionTimeout(std::chrono::milliseconds(100));
    startOnSecond();
    ASSERT_TRUE(eventually([&] { return asked("userNameAndPassword"); }));
    ASSERT_TRUE(attemptEnded());
    EXPECT_FALSE(handler().isConnected());
    EXPECT_EQ(handler().loginMessage(), QStringLiteral("text_login_failed"));
    const uint64_t handshakes = second.rig->handshakes();
    const unsigned failures = second.rig->loginServer->failedAttempts();

    handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
    handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
    settle();
    EXPECT_EQ(second.rig->handshakes(), handshakes);
    EXPECT_EQ(second.rig->loginServer->failedAttempts(), failures);
    EXPECT_EQ(second.rig->loginServer->successfulLogins(), 0u);

    // The late password was not remembered: the next password question fails at once.
    Question<std::string> password;
    emit worker().passwordRequested(password.ref());
    EXPECT_FALSE(password.ref().isOpen());
    EXPECT_FALSE(password.answer(std::chrono::milliseconds(0)));
}

// Cancelling while the worker waits for the account ends the attempt at once (not after the
// question's 60 s) and forgets a password given meanwhile.
TEST_F(ConnectionStageTest, CancelEndsTheAttemptAndForgetsThePassword)
{
    listDevices();
    std::mutex mutex;
    PromiseRef<AccountId> workersQuestion;
    QObject::connect(&worker(), &ConnectionWorker::accountIdRequested, &worker(),
                     [&](PromiseRef<AccountId> ref) {
                         std::lock_guard lock(mutex);
                         if (workersQuestion.isNull()) // the worker's, not the test's below
                             workersQuestion = ref;
                     },
                     Qt::DirectConnection);
    startOnSecond();
    ASSERT_TRUE(eventually([&] { return asked("userNameAndPassword"); }));

    // A password remembered from an answer to another question...
    Question<AccountId> other;
    emit worker().accountIdRequested(other.ref());
    handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
    ASSERT_TRUE(other.answer(std::chrono::milliseconds(0)));
    // ...while the worker's own question is the pending one again.
    PromiseRef<AccountId> workers;
    {
        std::lock_guard lock(mutex);
        workers = workersQuestion;
    }
    ASSERT_TRUE(workers.isOpen());
    emit worker().accountIdRequested(workers);

    QElapsedTimer timer;
    timer.start();
    handler().cancelConnecting();
    ASSERT_TRUE(attemptEnded());
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_FALSE(handler().isConnected());
    EXPECT_EQ(second.rig->loginServer->successfulLogins(), 0u);

    Question<std::string> password;
    emit worker().passwordRequested(password.ref());
    EXPECT_FALSE(password.ref().isOpen());
    EXPECT_FALSE(password.answer(std::chrono::milliseconds(0)));
}

// Cancelling while the connect steps run, before the first question: the attempt ends without
// asking anything.
TEST_F(ConnectionStageTest, CancelBeforeTheFirstQuestionAsksNothing)
{
    listDevices();
    ConnectionWorker* const connecting = &worker();
    // The device holds the handshake until the cancel has reached the worker (at most 3 s, so
    // that a cancel that never does shows as a question, not as a hang).
    std::atomic<bool> inHandshake{false};
    second.rig->server->setInitRequestHook([&inHandshake, connecting] {
        inHandshake = true;
        QElapsedTimer held;
        held.start();
        while (!connecting->isCancelRequested() && held.elapsed() < 3000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    startOnSecond();
    ASSERT_TRUE(eventually([&] { return inHandshake.load(); }));
    handler().cancelConnecting();
    const bool ended = attemptEnded();
    second.rig->server->setInitRequestHook({});
    if (!ended)
        handler().setNoUserNameAndPassword(); // lets a worker that did ask go on
    EXPECT_TRUE(ended);
    EXPECT_TRUE(probe.questions.empty());
    EXPECT_FALSE(handler().isConnected());
    EXPECT_EQ(second.rig->loginServer->successfulLogins(), 0u);
}

// ---- the question side, driven by the worker's signals -------------------------------------

// The outcome the question already has; a question still waiting for one fails the test
// (taking the outcome then would only time it out).
template <typename T>
std::optional<T> outcome(Question<T>& question)
{
    EXPECT_FALSE(question.ref().isOpen()) << "the question has no outcome yet";
    return question.answer(std::chrono::milliseconds(0));
}

// The text of the failure the question already has; "<answered>" or "<open>" otherwise.
template <typename T>
std::string failureText(Question<T>& question)
{
    if (question.ref().isOpen())
        return "<open>";
    try {
        question.wait(std::chrono::milliseconds(0));
        return "<answered>";
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
}

class QuestionTest : public ::testing::Test {
public:
    ConnectionHandler& handler() { return *probe.handler; }
    ConnectionWorker& worker() { return *probe.handler->connectionWorker(); }

    // The account question of a connection attempt to a device of this kind.
    void connectTo(bool securityCertified)
    {
        auto connection = std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "question");
        Vexa::Connection::Information info = connection->info();
        info.flameMonitor = Vexa::Connection::Information::FlameMonitorState{false, securityCertified, true};
        connection->setInfo(info);
        // No transport: the attempt fails at once, but the connection stays current.
        prepareConnectionWorker(worker(), {{"unused", nullptr}}, {});
        handler().startConnecting(ConnectionTask(connection));
        ASSERT_TRUE(eventually([&] { return !handler().isConnecting(); }));
    }

    // A password question; "<none>" when it failed.
    std::string askPassword()
    {
        Question<std::string> password;
        emit worker().passwordRequested(password.ref());
        return outcome(password).value_or("<none>");
    }

    HandlerProbe probe;
};

TEST_F(QuestionTest, EdgeCases)
{
    connectTo(true);
    const struct Row {
        const char* name;
        std::function<void(QuestionTest&)> run;
    } rows[] = {
        {"a password without a question is not remembered",
         [](QuestionTest& t) {
             t.handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
             EXPECT_EQ(t.askPassword(), "<none>");
         }},
        {"after setUserName a password question fails at once",
         [](QuestionTest& t) {
             Question<AccountId> account;
             emit t.worker().accountIdRequested(account.ref());
             t.handler().setUserName(QStringLiteral("tech"));
             EXPECT_EQ(outcome(account), AccountId(std::string("tech")));
             EXPECT_EQ(t.askPassword(), "<none>");
         }},
        {"a remembered password answers exactly one password question",
         [](QuestionTest& t) {
             Question<AccountId> account;
             emit t.worker().accountIdRequested(account.ref());
             t.handler().setUserNameAndPassword(QStringLiteral("tëch"), QStringLiteral("pässword"));
             EXPECT_EQ(outcome(account), AccountId(std::string("t\xC3\xAB" "ch")));
             EXPECT_EQ(t.askPassword(), "p\xC3\xA4ssword");
             EXPECT_EQ(t.askPassword(), "<none>");
         }},
        {"each account answer counts once",
         [](QuestionTest& t) {
             Question<AccountId> account;
             emit t.worker().accountIdRequested(account.ref());
             t.handler().setSystemAccount(Vexa::Authenticator::Recovery);
             t.handler().setUserNameAndPassword(QStringLiteral("late"), QStringLiteral("late-pw"));
             t.handler().setUserName(QStringLiteral("later"));
             t.handler().setPassword(QStringLiteral("later-pw"));
             t.handler().setNoUserNameAndPassword();
             EXPECT_EQ(outcome(account), AccountId(Vexa::Authenticator::Recovery));
             EXPECT_EQ(t.askPassword(), "<none>");
         }},
        {"a cancelled account question takes no later answer",
         [](QuestionTest& t) {
             Question<AccountId> account;
             emit t.worker().accountIdRequested(account.ref());
             t.handler().setNoUserNameAndPassword();
             t.handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
             EXPECT_EQ(failureText(account), kUserCanceled);
             EXPECT_EQ(t.askPassword(), "<none>");
         }},
        {"each PIN answer counts once, as typed",
         [](QuestionTest& t) {
             Question<std::string> pin;
             emit t.worker().pinCodeRequested(pin.ref(), false, 2);
             EXPECT_EQ(t.probe.questions.back(), "pin(again,2)");
             t.handler().setPinCode(QStringLiteral("0042"));
             t.handler().setPinCode(QStringLiteral("1111"));
             t.handler().setNoPinCode();
             EXPECT_EQ(outcome(pin), "0042");
         }},
        {"a refused PIN takes no later answer",
         [](QuestionTest& t) {
             Question<std::string> pin;
             emit t.worker().pinCodeRequested(pin.ref(), true, 3);
             EXPECT_EQ(t.probe.questions.back(), "pin(first,3)");
             t.handler().setNoPinCode();
             t.handler().setPinCode(QStringLiteral("0042"));
             EXPECT_EQ(failureText(pin), kUserCanceled);
         }},
        {"each token answer counts once",
         [](QuestionTest& t) {
             Question<bool> token;
             emit t.worker().tokenRequested(token.ref());
             EXPECT_EQ(t.probe.questions.back(), "token");
             t.handler().tokenIsInserted();
             t.handler().dontWaitForMyToken();
             EXPECT_EQ(outcome(token), true);
             Question<bool> again;
             emit t.worker().tokenRequested(again.ref());
             t.handler().dontWaitForMyToken();
             t.handler().tokenIsInserted();
             EXPECT_FALSE(outcome(again));
         }},
        {"each slot answer counts once",
         [](QuestionTest& t) {
             Question<int> slot;
             emit t.worker().tokenSlotRequested(slot.ref(), QStringList{QStringLiteral("KIVO:a"), QStringLiteral("KIVO:b")});
             EXPECT_EQ(t.probe.questions.back(), "tokenSlot(KIVO:a,KIVO:b)");
             t.handler().selectTokenSlot(1);
             t.handler().selectTokenSlot(0);
             t.handler().selectNoTokenSlot();
             EXPECT_EQ(outcome(slot), 1);
         }},
        {"a newer question replaces the pending one",
         [](QuestionTest& t) {
             Question<int> older;
             Question<int> newer;
             emit t.worker().tokenSlotRequested(older.ref(), {});
             emit t.worker().tokenSlotRequested(newer.ref(), {});
             t.handler().selectTokenSlot(2);
             EXPECT_EQ(outcome(newer), 2);
             EXPECT_TRUE(older.ref().isOpen()); // left to its asker's time-out
         }},
        {"an answer to a question whose asker has gone reaches nothing",
         [](QuestionTest& t) {
             {
                 Question<AccountId> gone;
                 emit t.worker().accountIdRequested(gone.ref());
                 EXPECT_FALSE(gone.answer(std::chrono::milliseconds(1))); // timed out
                 EXPECT_FALSE(gone.ref().isOpen());
             }
             t.handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
             t.handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
             EXPECT_EQ(t.askPassword(), "<none>");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.run(*this);
    }
}

TEST_F(QuestionTest, TheAccountQuestionOfADeviceThatIsNotSecurityCertified)
{
    connectTo(false);
    // Nobody to ask: it fails at once instead of after the time-out.
    Question<AccountId> account;
    emit worker().accountIdRequested(account.ref());
    EXPECT_EQ(failureText(account), ""); // no answer, not the user's cancel
    EXPECT_TRUE(probe.questions.empty());

    // With a user name from an earlier answer, only the password is asked for.
    connectTo(true);
    Question<AccountId> named;
    emit worker().accountIdRequested(named.ref());
    EXPECT_EQ(probe.questions.back(), "userNameAndPassword");
    handler().setUserName(QStringLiteral("tech"));
    ASSERT_EQ(outcome(named), AccountId(std::string("tech")));

    connectTo(false);
    Question<AccountId> again;
    emit worker().accountIdRequested(again.ref());
    EXPECT_EQ(probe.questions.back(), "password(tech)");
    handler().setPassword(QStringLiteral("pw"));
    EXPECT_EQ(outcome(again), AccountId(std::string("tech")));
    EXPECT_EQ(askPassword(), "pw");
}

TEST_F(QuestionTest, ThePasswordGivenWithAnAccountIsForgottenWhenTheAttemptEnds)
{
    connectTo(true);
    Question<AccountId> account;
    emit worker().accountIdRequested(account.ref());
    handler().setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
    handler().connectionFinished(false);
    EXPECT_EQ(askPassword(), "<none>");
}

std::string certificatePem(const std::string& organizationalUnit)
{
    TestSupport::TokenSubject subject;
    subject.organizationalUnit = organizationalUnit;
    return TestSupport::issueTokenIdentity(subject).certificate->PEM_encode();
}

TEST_F(QuestionTest, TokenChecks)
{
    ConnectionTest::InstalledToken token;
    token->present = false;
    EXPECT_FALSE(handler().tokenIsPresent());
    EXPECT_EQ(handler().checkTokenCertificate(), (QVariantMap{{QStringLiteral("tokenIsPresent"), false}}));

    token->present = true;
    EXPECT_TRUE(handler().tokenIsPresent());
    const struct {
        std::string unit;
        bool manufacturer;
        bool service;
    } rows[] = {{"1", true, false}, {"2", false, true}, {"3", false, false}, {"service", false, false}};
    for (const auto& row : rows) {
        token->certificatePem = certificatePem(row.unit);
        const QVariantMap map = handler().checkTokenCertificate();
        EXPECT_TRUE(map.value(QStringLiteral("tokenIsPresent")).toBool()) << row.unit;
        EXPECT_EQ(map.value(QStringLiteral("isManufacturerAccount")).toBool(), row.manufacturer) << row.unit;
        EXPECT_EQ(map.value(QStringLiteral("isServiceAccount")).toBool(), row.service) << row.unit;
        if (row.unit != "service") {
            EXPECT_EQ(map.value(QStringLiteral("givenName")).toString(), QStringLiteral("Jörg")) << row.unit;
        }
    }
}

// ---- the stage over the library's own transports ------------------------------------------

// A security-certified monitor with the technician "tech" / "pw", who may use the interface.
std::unique_ptr<Sim::SecureFlameMonitor> linkedMonitor(uint64_t maxPacketSize, uint32_t interfaceRole)
{
    auto monitor = std::make_unique<Sim::SecureFlameMonitor>(ConnectionTest::testPki(), maxPacketSize,
                                                             ConnectionTest::SimulatedMonitor::profileWithSessionObjects());
    monitor->loginServer->addAccount(Sim::Account::user("tech", Sim::RoleBits::Technician | interfaceRole).withPassword("pw"));
    return monitor;
}

// Select the interface, take the one device listed, connect with a secure session, log in
// through the questions, hand the session on and read through it.
void runStage(HandlerProbe& probe, void (ConnectionHandler::*select)(), Sim::SecureFlameMonitor& monitor)
{
    ConnectionHandler& handler = *probe.handler;
    (handler.*select)();
    ASSERT_TRUE(eventually([&] { return handler.connectionListModel()->rowCount() == 1; }));
    handler.scanStop();
    settle();
    handler.connectionSelected(0, true);
    const auto tasks = probe.tasksOf<ConnectionTask>();
    ASSERT_EQ(tasks.size(), 1u);
    handler.startConnecting(tasks.front());
    ASSERT_TRUE(eventually([&] { return !probe.questions.empty(); }));
    EXPECT_EQ(probe.questions, std::vector<std::string>{"userNameAndPassword"});
    handler.setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
    ASSERT_TRUE(eventually([&] { return !handler.isConnecting(); }));
    ASSERT_TRUE(handler.isConnected()) << handler.loginMessage().toStdString();
    EXPECT_EQ(monitor.loginServer->successfulLogins(), 1u);

    handler.confirmConnected();
    const auto handedOn = probe.tasksOf<DeviceInteractionTask>();
    ASSERT_EQ(handedOn.size(), 1u);
    const DeviceInteractionTask& session = handedOn.front();
    EXPECT_EQ(session.deviceInfo.serialNumber, monitor.objectServer->profile().serialNumber);
    const auto status = Vexa::NetworkObject::Create(2056, session.dataMap);
    ASSERT_TRUE(session.client->read({status}).ok());
    EXPECT_EQ(status->data(), monitor.objectServer->value(2056));
    EXPECT_TRUE(session.client->isSecure());
    // The session ends (close message) while the device is still there.
    probe.tasks.clear();
}

TEST(ConnectionStageLinkTest, OverTheUsbBus)
{
    auto monitor = linkedMonitor(Sim::UsbFrameAdapter::MaxPacketSize, Sim::RoleBits::Usb);
    auto bus = std::make_shared<Sim::UsbBusDouble>(1);
    bus->plugFlameMonitor(0, std::make_shared<Sim::UsbFrameAdapter>(monitor->device));
    ScannerFactoryScope factory([bus](Vexa::Connection::Type type) -> std::unique_ptr<InterfaceScanner> {
        return type == Vexa::Connection::Type::USB ? std::make_unique<InterfaceScannerUSB>(bus) : nullptr;
    });
    HandlerProbe probe;
    // The library's own USB transport, on the connection the scanner made.
    prepareConnectionWorker(*probe.handler->connectionWorker(), {}, [clock = monitor->clock] { return clock->now(); });
    runStage(probe, &ConnectionHandler::usbSelected, *monitor);
    EXPECT_EQ(monitor->closeMessages(), 1u);
    EXPECT_EQ(bus->openHandles(), 0u);
}

TEST(ConnectionStageLinkTest, OverAModbusRtuLine)
{
    auto monitor = linkedMonitor(Vexa::ProtocolModbusRTU::MaxPacketSize, Sim::RoleBits::Modbus);
    monitor->objectServer->setInterface(Sim::Interface::Modbus);
    Sim::ModbusRtuSlave slave(monitor->device, Sim::ModbusRtuSlave::identityRegisters(monitor->objectServer->profile()), 28);
    Sim::ModbusLine line;
    ASSERT_TRUE(line.connect(slave)) << "no serial line: scripts/install-deps.sh installs socat";
    ScannerFactoryScope factory([&line](Vexa::Connection::Type type) -> std::unique_ptr<InterfaceScanner> {
        // Absent slaves cost less time than on a real line; the monitor's answer is waited for
        // long, so that a loaded machine's slow answer is not taken for silence.
        return type == Vexa::Connection::Type::ModbusRTU
                   ? std::make_unique<InterfaceScannerModbusRTU>(std::make_shared<ModbusTest::PresentSlavesWaitLonger>(
                         line.kit(), std::set<uint8_t>{28}, std::chrono::milliseconds(300),
                                 ModbusTest::PresentSlavesWaitLonger::kAnsweringSlave))
                   : nullptr;
    });
    HandlerProbe probe;
    ConnectionWorker& worker = *probe.handler->connectionWorker();
    prepareConnectionWorker(worker, {}, [clock = monitor->clock] { return clock->now(); });
    // The line's port instead of the machine's, for the connection the scanner made.
    worker.setTransportFactory([&line](const Vexa::Connection&) { return std::make_shared<Vexa::ProtocolModbusRTU>(line.kit()); });
    runStage(probe, &ConnectionHandler::modbusRTUSelected, *monitor);
    EXPECT_EQ(monitor->closeMessages(), 1u);
    probe.handler.reset();
    settle();
    slave.stop();
}

} // namespace ConnectionHandlerTest

// The user-management handler and its worker against the simulated user database, through
// the whole stack: handler (test thread) -> worker (shared worker thread) -> UserManager ->
// request queue (own thread) -> secure session -> simulated device.

#include "session/users/token_secret.h"
#include "session/users/user_management_handler.h"
#include "shell/framework/worker_thread.h"
#include "shell/startup/qr_code_provider.h"

#include "services/user_manager.h"

#include "app/shell/queued_wait.h"
#include "app/shell/secret_wipes.h"
#include "services/user_service_rig.h"
#include "support/totp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <semaphore>

namespace UserHandlerTest {

using Db = Sim::UserDatabase;
using Worker = UserManagementWorker;
using Request = Db::Request;

const std::vector<uint8_t> kTokenSecretA(Db::TokenSecretSize, 0x11);
const QString kGoodPassword = QStringLiteral("Flame7Monitor!");

// Announced tasks come as two kinds of QVariant, a UserManagementTask or a BaseTask; value<T>()
// reads the type field only when T matches what the variant holds, so the metatype check picks the
// kind first.
bool isUserTask(const QVariant& task) { return task.metaType() == QMetaType::fromType<UserManagementTask>(); }

// What the handler announced, in order.
struct Announcements {
    // Every task the handler emitted through nextTask, in the order the test thread received it;
    // tests clear it when they want to look only at what a later call announces.
    std::vector<QVariant> tasks;

    // Reads the TaskEnum type of each announced task, choosing the kind per isUserTask, so tests
    // can compare whole sequences of pages.
    std::vector<TaskEnum::Task> types() const
    {
        std::vector<TaskEnum::Task> out;
        for (const auto& task : tasks)
            out.push_back(isUserTask(task) ? task.value<UserManagementTask>().type() : task.value<BaseTask>().type());
        return out;
    }
    // True when at least one announced task, of either kind, has this type.
    bool contains(TaskEnum::Task type) const { return count(type) > 0; }
    // Rebuilds the type list on each call and counts the matches; the double-request tests use it
    // to prove that one page was announced, not two.
    long count(TaskEnum::Task type) const
    {
        const auto all = types();
        return std::count(all.begin(), all.end(), type);
    }
    // Searches from the newest task backwards, so a test sees the latest page of a type; only
    // UserManagementTask values can match, so a BaseTask with the same type is passed over.
    std::optional<UserManagementTask> last(TaskEnum::Task type) const
    {
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
            if (isUserTask(*it) && it->value<UserManagementTask>().type() == type)
                return it->value<UserManagementTask>();
        }
        // Nothing of that type was announced as a user task; callers check with ASSERT_TRUE before
        // they read the fields.
        return std::nullopt;
    }
};

// UserServiceTest supplies the service, the client, the rig with its object server and the
// simulated user database; the using-declarations make these public so the table rows below, which
// get the fixture as a plain reference, can reach them.
class UserManagementHandlerTest : public UserServiceTest {
public:
    using UserServiceTest::clearRequests;
    using UserServiceTest::requests;
    using UserServiceTest::rig;
    using UserServiceTest::users;

protected:
    // The order matters: the base SetUp creates the service and client that the manager is built
    // on, and the handler needs its pauses set and the manager given before any test call reaches
    // its worker.
    void SetUp() override
    {
        UserServiceTest::SetUp();
        manager = std::make_shared<UserManager>(service, client->dataMap());
        handler = std::make_unique<UserManagementHandler>();
        // Sets both of the worker's pauses to 1 ms, so that settle's bounded waits are not spent
        // in them.
        handler->setWorkerPauses({std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
        // From here on, calls on the handler reach the worker in the shared worker thread and,
        // through the manager, the simulated device.
        handler->init(manager);
        // The receiver is context, an object of the test thread, so the lambda runs there when
        // processEvents delivers the queued signal; it stops with the fixture's context.
        QObject::connect(handler.get(), &BaseHandler::nextTask, &context,
                         [this](const QVariant& task) { announced.tasks.push_back(task); });
        // A cumulative count of failure reports; tests compare against running totals rather than
        // resetting it, unless a case loop resets it itself.
        QObject::connect(handler.get(), &UserManagementHandler::taskFailed, &context, [this] { ++failures; });
    }

    // The handler goes first, then the posted work is drained: as the destroyed-handler test
    // shows, steps already posted still run, and they must finish while the base's service and
    // simulated device still exist.
    void TearDown() override
    {
        handler.reset();
        WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
        UserServiceTest::TearDown();
    }

public:
    // Runs everything posted to the worker and everything it reported, also what the reports
    // posted in turn.
    static void settle()
    {
        // Each round drains the worker thread and then delivers its reports here; a report can
        // post further work, such as the account read after the token list, so several rounds are
        // run. A chain deeper than four rounds would be left unfinished.
        for (int round = 0; round < 4; ++round) {
            // Fails the test when the worker thread does not fall idle within kWaitMs.
            ASSERT_TRUE(WorkerThread::finishPostedWork(QueuedWait::kWaitMs));
            QCoreApplication::processEvents();
            // A second pass takes events that the handlers run in the first pass posted in turn.
            QCoreApplication::processEvents();
        }
    }

    // Drives the wizard page by page as the pages call it; it settles only after the name and the
    // password, the two calls whose answers come back from the worker before the next page may be
    // used.
    void runWizard(const QString& name, const QString& password, int tokenMask, int roles, bool with2FA)
    {
        handler->addUser();
        handler->setUserName(name);
        settle();
        handler->setPassword(password, password);
        settle();
        // assignToken and assignRoles need no settle: the finish-page test reads
        // FINISH_ACCOUNT_CREATION straight after assignRoles, so these announce their next page at
        // once in the test thread.
        handler->assignToken(tokenMask);
        handler->assignRoles(roles);
        // The map the finish page sends; it has no "password" key, so the creation uses the
        // password the handler kept from setPassword, as the createdWithIt row also shows.
        QVariantMap info{{"name", name}, {"roles", roles}, {"tokens", tokenMask}, {"with2FA", with2FA}};
        // Posts the creation to the worker; the settle after it runs every request of the creation
        // through to the device.
        handler->finishAccountCreation(info);
        settle();
    }

    // Shared with the handler, which was given it in init; tests that build their own worker give
    // it the same manager.
    std::shared_ptr<UserManager> manager;
    std::unique_ptr<UserManagementHandler> handler;
    QObject context;
    Announcements announced;
    // Counted from taskFailed in the test thread; it is never reset by the fixture.
    int failures = 0;
};

// The simulated database records each request by its 16-bit function code, so the expected request
// lists are written with the manager's function names through this cast.
uint16_t code(UserManager::Function function) { return static_cast<uint16_t>(function); }

// The wizard creates the account in the first free slot: every step in order, enabling last.
TEST_F(UserManagementHandlerTest, WizardCreatesTheAccountStepByStep)
{
    // A token in slot 0 so that the token mask 1 given to the wizard names a token that exists.
    users->setToken(0, {"Phone", kTokenSecretA});
    runWizard("alice", kGoodPassword, 1, UserManagementHandler::kDefaultRoles, true);

    using F = UserManager::Function;
    // Every request addresses slot 0, the first free slot, and each was answered with Done; the
    // password is enabled before it is set, and the second factor is switched on before the
    // account itself.
    const std::vector<Request> expected{
        {code(F::UserAccountCreate), 0, Db::Done},         {code(F::UserAccountPasswordEnable), 0, Db::Done},
        {code(F::UserAccountChangeRoles), 0, Db::Done},    {code(F::UserAccountChangeTokens), 0, Db::Done},
        {code(F::UserAccountPasswordChange), 0, Db::Done}, {code(F::UserAccountEnable2FA), 0, Db::Done},
        {code(F::UserAccountEnable), 0, Db::Done},
    };
    EXPECT_EQ(users->requests(), expected);
    // Six pages in order; ACCOUNT_CREATED comes last, only after the device answered the final
    // request.
    EXPECT_EQ(announced.types(),
              (std::vector<TaskEnum::Task>{TaskEnum::USER_CREATE_ACCOUNT, TaskEnum::USER_SET_PASSWORD,
                                           TaskEnum::USER_ASSIGN_TOKEN, TaskEnum::USER_ASSIGN_ROLES,
                                           TaskEnum::FINISH_ACCOUNT_CREATION, TaskEnum::ACCOUNT_CREATED}));
    EXPECT_EQ(failures, 0);
    const auto alice = users->user(0);
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->name, "alice");
    EXPECT_TRUE(alice->hasPassword(kGoodPassword.toStdString()));
    // 914 is what kDefaultRoles put on the device.
    EXPECT_EQ(alice->roles, 914u);
    EXPECT_EQ(alice->tokens, 1u);
    // Masks with both bits so that other settings bits the device may set do not affect the check.
    EXPECT_EQ(alice->settings & (Db::Enabled | Db::TwoFactor), Db::Enabled | Db::TwoFactor);

    // The password stayed in the handler: no task value carries it.
    const auto finish = announced.last(TaskEnum::FINISH_ACCOUNT_CREATION);
    ASSERT_TRUE(finish);
    // The task value is empty although the handler holds a password: the password does not leave
    // the handler with an announced task.
    EXPECT_TRUE(finish->password().isEmpty());
    EXPECT_EQ(finish->name(), "alice");
    EXPECT_EQ(finish->tokens(), 1);
    EXPECT_EQ(finish->roles(), 914);
    const auto roles = announced.last(TaskEnum::USER_ASSIGN_ROLES);
    ASSERT_TRUE(roles);
    EXPECT_EQ(roles->roles(), 914);
    // The wizard's roles page comes before the account exists, so it carries no slot and -1 stands
    // for that.
    EXPECT_EQ(roles->slot(), -1);
}

// The finish task tells whether a password waits (never the password); an unchecked password
// box on the finish page creates the account without the wizard's password.
TEST_F(UserManagementHandlerTest, UncheckedPasswordUseDropsTheWizardPassword)
{
    handler->addUser();
    handler->setUserName("alice");
    settle();
    handler->setPassword(kGoodPassword, kGoodPassword);
    settle();
    handler->skipToken();
    handler->assignRoles(914);
    // Read without a settle: the finish page is announced in the test thread by assignRoles
    // itself.
    const auto finish = announced.last(TaskEnum::FINISH_ACCOUNT_CREATION);
    ASSERT_TRUE(finish);
    // usePassword is true because setPassword left a password waiting in the handler, while the
    // value itself is not carried.
    EXPECT_TRUE(finish->usePassword());
    EXPECT_TRUE(finish->password().isEmpty());
    // usePassword false on the finish page wins over the password that waits; the empty "password"
    // entry alone would not say so.
    handler->finishAccountCreation({{"name", "alice"}, {"password", ""}, {"usePassword", false}, {"roles", 914},
                                    {"tokens", 0}, {"with2FA", false}});
    settle();
    ASSERT_EQ(failures, 0);
    const auto alice = users->user(0);
    ASSERT_TRUE(alice);
    // No digest on the device, and the password-active bit below is clear too.
    EXPECT_FALSE(alice->passwordDigest.has_value());
    EXPECT_EQ(alice->authStatus & Db::PasswordActive, 0);
    // Of the requests sent, none is the password change: the waiting password is not sent at all.
    for (const auto& request : users->requests())
        EXPECT_NE(request.code, code(UserManager::Function::UserAccountPasswordChange));

    // Skipped, no password waits.
    handler->addUser();
    handler->setUserName("bob");
    settle();
    handler->skipPassword();
    settle();
    handler->skipToken();
    handler->assignRoles(914);
    // After skipPassword the finish page says no password waits.
    EXPECT_FALSE(announced.last(TaskEnum::FINISH_ACCOUNT_CREATION)->usePassword());
}

// A refused step ends the creation there and names what ran; the account stays disabled.
TEST_F(UserManagementHandlerTest, FailedRoleStepLeavesADisabledAccountAndNamesTheSteps)
{
    // The roles change is answered with InvalidArgument, so the third request of the creation
    // fails.
    users->setFaults({.refusedFunctions = {{code(UserManager::Function::UserAccountChangeRoles), Db::InvalidArgument}}});
    runWizard("alice", kGoodPassword, 0, 914, false);

    // One failure report; ACCOUNT_CREATED is not announced.
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(announced.contains(TaskEnum::ACCOUNT_CREATED));
    // The names of the steps that ran before the refused one, in order; the steps after it
    // (tokens, password, second factor, enable) were not sent, as the three requests below show.
    EXPECT_EQ(handler->completedSteps(), (QStringList{Worker::kStepCreate, Worker::kStepPasswordUse}));
    EXPECT_EQ(handler->failedSteps(), QStringList{Worker::kStepRoles});
    const auto requests = users->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests.back().code, code(UserManager::Function::UserAccountChangeRoles));
    const auto alice = users->user(0);
    ASSERT_TRUE(alice);
    // The account exists but its Enabled bit is clear, since enabling is one of the steps that
    // were not reached.
    EXPECT_EQ(alice->settings & Db::Enabled, 0);
    // The refused roles were not written, so the account has none.
    EXPECT_EQ(alice->roles, 0u);
}

TEST_F(UserManagementHandlerTest, NoFreeSlotFailsWithoutWriting)
{
    // Fills every user slot so the worker finds no free one.
    for (int slot = 0; slot < Db::UserSlots; ++slot)
        users->setUser(slot, Db::User::named("user" + std::to_string(slot), 2));
    // Forgets the requests of the setup, so only what the wizard sends is looked at.
    clearRequests();
    runWizard("alice", kGoodPassword, 0, 914, false);

    // The only failure is kStepNoFreeSlot: the creation ends at the search for a slot.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(handler->failedSteps(), QStringList{Worker::kStepNoFreeSlot});
    // The database saw no function request at all.
    EXPECT_TRUE(users->requests().empty());
    // requests() is the fixture's lower record with isWrite; every entry there is a read, those of
    // the search for a free slot.
    for (const auto& request : requests())
        EXPECT_FALSE(request.isWrite());
}

// Passwords are judged before they travel: one the rules refuse is never sent.
TEST_F(UserManagementHandlerTest, PasswordsTheRulesRefuseAreNeverSent)
{
    // bob in slot 1 gives the change below an existing account.
    users->setUser(1, Db::User::named("bob", 2));
    // "abc" is refused by the password rules in the handler; nothing is posted for the creation.
    handler->finishAccountCreation({{"name", "carol"}, {"password", "abc"}});
    // "1234567890" is refused the same way before the change is sent.
    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"password", "1234567890"}});
    settle();
    // One failure per call; each report names kStepPassword, which is what failedSteps shows.
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(handler->failedSteps(), QStringList{Worker::kStepPassword});
    // passwordCheck holds the non-zero result of the rule check that refused the password.
    EXPECT_NE(handler->passwordCheck(), 0);
    EXPECT_TRUE(users->requests().empty());
    EXPECT_FALSE(announced.contains(TaskEnum::ACCOUNT_CHANGED));

    // An empty wizard password switches password use off and sends no password.
    handler->finishAccountCreation({{"name", "carol"}});
    settle();
    using F = UserManager::Function;
    // Six requests, and the loop shows that the password change is not among them.
    EXPECT_EQ(users->requests().size(), 6u);
    for (const auto& request : users->requests())
        EXPECT_NE(request.code, code(F::UserAccountPasswordChange));
    EXPECT_TRUE(announced.contains(TaskEnum::ACCOUNT_CREATED));
    // The password-active bit stays clear: password use was switched off, as the comment above
    // says.
    EXPECT_FALSE(users->user(0)->authStatus & Db::PasswordActive);
}

// The secret shown to the user is the one the device gets, and authenticator apps agree on
// its codes: checked with coreutils' base32, oathtool and zbarimg.
TEST_F(UserManagementHandlerTest, TokenSecretReachesTheDeviceAsShown)
{
    // Each call makes a new secret; the handler keeps the later one, and that is the one addToken
    // sends.
    const QString first = handler->createTokenSecret();
    const QString text = handler->createTokenSecret();
    // 64 base32 characters carry 320 bits, exactly 40 bytes, so no '=' padding appears.
    const QRegularExpression base32(QStringLiteral("^[A-Z2-7]{64}$"));
    EXPECT_TRUE(base32.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(base32.match(text).hasMatch()) << text.toStdString();
    EXPECT_NE(first, text);

    // Uses the secret of the second createTokenSecret call.
    handler->addToken(QStringLiteral("Phone"));
    settle();
    ASSERT_EQ(failures, 0);
    const auto token = users->token(0);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->name, "Phone");
    // The token list model was updated with the new token.
    ASSERT_EQ(handler->tokenListModel()->rowCount(), 1);

    // coreutils' base32 decodes the text shown to the user; comparing the raw bytes with the
    // device's secret proves both are the same.
    QProcess decode;
    decode.start(QStringLiteral("base32"), {QStringLiteral("-d")});
    // The trailing newline ends the line for base32, which ignores newlines when decoding.
    decode.write(text.toLatin1() + '\n');
    decode.closeWriteChannel();
    // waitForFinished also returns false when the program cannot be started, so the test needs
    // base32, oathtool and zbarimg on the path.
    ASSERT_TRUE(decode.waitForFinished());
    const QByteArray decoded = decode.readAllStandardOutput();
    EXPECT_EQ(std::vector<uint8_t>(decoded.begin(), decoded.end()), token->secret);

    // A fixed Unix time, so oathtool and the test's own totpCode compute the code for the same
    // time step.
    const uint64_t time = 1'765'000'000;
    QProcess oath;
    // --totp with a 10-second step, the base32 secret after -b, and -N giving the time as @seconds
    // since the epoch.
    oath.start(QStringLiteral("oathtool"), {QStringLiteral("--totp"), QStringLiteral("-s"), QStringLiteral("10s"),
                                            QStringLiteral("-b"), text, QStringLiteral("-N"),
                                            QStringLiteral("@%1").arg(time)});
    ASSERT_TRUE(oath.waitForFinished());
    // totpCode is printed as six digits with leading zeros, the form in which oathtool prints its
    // code.
    EXPECT_EQ(oath.readAllStandardOutput().trimmed().toStdString(),
              QStringLiteral("%1").arg(TestSupport::totpCode(token->secret, time), 6, 10, QLatin1Char('0')).toStdString());

    // The directory and the image file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    QSize size;
    // requestImage gets the id that keys->issue returns for the enrolment link, and the same keys
    // object lets the provider turn that id back into the link.
    const auto keys = std::make_shared<EnrolmentLinkKeys>();
    const QImage image = QRCodeProvider(keys).requestImage(keys->issue(QRCodeProvider::enrolmentLink("alice", text)), &size, QSize());
    const QString file = dir.filePath(QStringLiteral("enrolment.png"));
    // The image is saved at four times its size before zbarimg scans the file.
    ASSERT_TRUE(image.scaled(image.size() * 4).save(file));
    QProcess scan;
    scan.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    ASSERT_TRUE(scan.waitForFinished());
    // The decoded link carries period=10, the same step as oathtool's -s 10s above, and the same
    // secret text.
    EXPECT_EQ(scan.readAllStandardOutput().trimmed().toStdString(),
              ("otpauth://totp/alice?period=10&secret=" + text).toStdString());
}

// A secret serves one token: without a fresh one nothing is sent.
TEST_F(UserManagementHandlerTest, TokenWithoutFreshSecretIsRefused)
{
    // No secret has been made yet, so the add fails in the handler.
    handler->addToken(QStringLiteral("Early"));
    settle();
    EXPECT_EQ(failures, 1);
    // The report names the missing secret; nothing is sent, as the request list below shows.
    EXPECT_EQ(handler->failedSteps(), QStringList{UserManagementHandler::kStepNoTokenSecret});

    // One secret for two adds: the first add uses it up, so the second has no fresh secret and
    // fails like the first call.
    handler->createTokenSecret();
    handler->addToken(QStringLiteral("First"));
    handler->addToken(QStringLiteral("Second"));
    settle();
    // Cumulative: one failure from the early add, one from "Second".
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(users->token(0));
    EXPECT_FALSE(users->token(1));
    using F = UserManager::Function;
    // A single TokenAdd, in slot 0, is all the device received.
    EXPECT_EQ(users->requests(), (std::vector<Request>{{code(F::TokenAdd), 0, Db::Done}}));
}

// Security settings: read, change, write, read back; fields the screen does not edit keep
// the device's values; values the device cannot hold are refused, nothing is sent.
TEST_F(UserManagementHandlerTest, SecuritySettingsRoundTrip)
{
    // Written on the device directly, so the read shows values the handler never wrote; the screen
    // does not edit these two.
    rig.objectServer->setValue(UserManagement::ObjectId::kPairingTimeout, {0x10, 0x0E, 0, 0});
    rig.objectServer->setValue(UserManagement::ObjectId::kAuditWarningLevelCritical, {33, 0});
    handler->openSecuritySettings();
    settle();
    ASSERT_EQ(failures, 0);
    EXPECT_TRUE(announced.contains(TaskEnum::SECURITY_SETTINGS));
    // With nothing else set, the read shows the simulated device's other values; minPasswordLength
    // and passwordMinLength both give the read minimum here.
    EXPECT_EQ(handler->minPasswordLength(), 8);
    EXPECT_EQ(handler->passwordMinLength(), 8);
    EXPECT_EQ(handler->authRetryCount(), 5);
    EXPECT_EQ(handler->sessionInactivityTimeout(), 900u);

    int written = 0;
    QObject scope;
    QObject::connect(handler.get(), &UserManagementHandler::securitySettingsWritten, &scope, [&written] { ++written; });
    // The last eight arguments are four enable/roles pairs; the read-back ties the third pair
    // (true, 129) to Modbus and the first and fourth enables to Bluetooth and USB.
    handler->saveSecuritySettings(false, true, 1200, 7, 12, 300, true, 3, false, 0, true, 129, false, 512);
    settle();
    // securitySettingsWritten came once, only after the whole write.
    ASSERT_EQ(written, 1);
    handler->openSecuritySettings();
    settle();
    const auto read = handler->securitySettings();
    EXPECT_FALSE(read.enableBLE);
    EXPECT_TRUE(read.lockControlElements);
    EXPECT_EQ(read.authRetryTimeFrame, 1200u);
    EXPECT_EQ(read.authRetryCount, 7);
    EXPECT_EQ(read.minimumPasswordLength, 12);
    EXPECT_EQ(read.sessionInactivityTimeout, 300u);
    // Pairing timeout and critical warning level keep the values set on the device before the
    // save: the save did not send them.
    EXPECT_EQ(read.pairingTimeout, 3600u);
    EXPECT_EQ(read.auditWarningLevelCritical, 33);
    EXPECT_EQ(read.anonRolesModbus, 129u);
    EXPECT_EQ(handler->anonymousAccountRoles(UserManagement::SystemAccount::AnonymousModbus), 129u);
    EXPECT_TRUE(handler->anonymousAccountIsEnabled(UserManagement::SystemAccount::AnonymousBluetooth));
    EXPECT_FALSE(handler->anonymousAccountIsEnabled(UserManagement::SystemAccount::AnonymousUsb));
    // The rule the password checks use follows the written minimum length.
    EXPECT_EQ(handler->passwordMinLength(), 12);

    // Clears the record so that the refused saves below can be checked for writes.
    clearRequests();
    // This call passes 70000 as the retry count, which the device cannot hold.
    handler->saveSecuritySettings(true, false, 600, 70000, 10, 60, true, 0, true, 0, true, 0, true, 0);
    // This call passes -1 as the time frame and 65536 as the minimum length.
    handler->saveSecuritySettings(true, false, -1, 3, 65536, 60, true, 0, true, 0, true, 0, true, 0);
    settle();
    // One failure per refused save.
    EXPECT_EQ(failures, 2);
    // failedSteps shows the second call's report, which names both of its values that are out of
    // range.
    EXPECT_EQ(handler->failedSteps(), (QStringList{"user_step_invalid_setting_auth_retry_time_frame",
                                                   "user_step_invalid_setting_minimum_password_length"}));
    // Neither refused save wrote anything.
    for (const auto& request : requests())
        EXPECT_FALSE(request.isWrite());

    // Resetting writes the defaults without a failure; the retry count on the device is back to 5.
    handler->resetSecuritySettings();
    settle();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(rig.objectServer->value(UserManagement::ObjectId::kAuthRetryCount), (std::vector<uint8_t>{5, 0}));
}

// A write the device refuses stops there and is not reported as written; the parts written
// before it and the refused one are named, and the handler shows what the device then holds,
// read back. The parts after the refused one are not sent: a pairing expiry another client set
// meanwhile stays. The page shows the read pairing expiry and warning levels from the record.
TEST_F(UserManagementHandlerTest, RefusedSecuritySettingsWriteStopsAndShowsTheDevice)
{
    rig.objectServer->setValue(UserManagement::ObjectId::kPairingTimeout, {0x10, 0x0E, 0, 0});
    rig.objectServer->setValue(UserManagement::ObjectId::kAuditWarningLevelRelevant, {75, 0});
    handler->openSecuritySettings();
    settle();
    ASSERT_EQ(failures, 0);
    // The page's pairing expiry comes from the read record.
    EXPECT_EQ(handler->pairingExpiry(), 3600u);
    EXPECT_EQ(handler->auditWarningLevelRelevant(), 75);
    // The warning levels the page shows are those of the settings record the handler read.
    EXPECT_EQ(handler->auditWarningLevelUncritical(), handler->securitySettings().auditWarningLevelUncritical);
    EXPECT_EQ(handler->auditWarningLevelCritical(), handler->securitySettings().auditWarningLevelCritical);

    rig.objectServer->setValue(UserManagement::ObjectId::kPairingTimeout, {0x20, 0x1C, 0, 0}); // 7200 s
    // From now on every write to the session inactivity timeout is answered with AccessDenied.
    rig.objectServer->setWriteCheck(UserManagement::ObjectId::kSessionInactivityTimeout,
                                    [](uint16_t, const std::vector<uint8_t>&) -> uint8_t {
                                        return Sim::ObjectWire::AccessDenied;
                                    });
    int written = 0;
    int changed = 0;
    QObject scope;
    QObject::connect(handler.get(), &UserManagementHandler::securitySettingsWritten, &scope, [&written] { ++written; });
    QObject::connect(handler.get(), &UserManagementHandler::securitySettingsChanged, &scope, [&changed] { ++changed; });
    // A save in which the retry count (2) and the time frame (1200) differ from what the device
    // holds.
    handler->saveSecuritySettings(true, false, 1200, 2, 10, 300, true, 0, true, 0, true, 0, true, 0);
    settle();
    // securitySettingsWritten is not emitted for a write that stopped.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(failures, 1);
    using UserManagement::SecuritySetting;
    // Only the refused setting is reported as failed, not the ones after it.
    EXPECT_EQ(handler->failedSteps(), QStringList{Worker::settingStep(SecuritySetting::SessionInactivityTimeout)});
    QStringList done;
    // The thirteen parts written before the refused one, in the order the worker writes them: the
    // anonymous accounts first, then the general settings.
    for (const auto part : {SecuritySetting::AnonEnableBLE, SecuritySetting::AnonRolesBLE,
                            SecuritySetting::AnonEnableBLEPaired, SecuritySetting::AnonRolesBLEPaired,
                            SecuritySetting::AnonEnableModbus, SecuritySetting::AnonRolesModbus,
                            SecuritySetting::AnonEnableUSB, SecuritySetting::AnonRolesUSB, SecuritySetting::EnableBLE,
                            SecuritySetting::LockControlElements, SecuritySetting::AuthRetryTimeFrame,
                            SecuritySetting::AuthRetryCount, SecuritySetting::MinimumPasswordLength})
        done << Worker::settingStep(part);
    EXPECT_EQ(handler->completedSteps(), done);
    // Checks the position by its step text as well: the twelfth completed step is the retry count.
    EXPECT_EQ(handler->completedSteps().value(11), "user_step_write_setting_auth_retry_count");

    // The device: the parts before the refusal changed, the refused one and those after not.
    EXPECT_EQ(rig.objectServer->value(UserManagement::ObjectId::kAuthRetryCount), (std::vector<uint8_t>{2, 0}));
    // The refused timeout keeps the device's earlier value, the one the handler shows as 900
    // below.
    EXPECT_EQ(rig.objectServer->value(UserManagement::ObjectId::kSessionInactivityTimeout),
              (std::vector<uint8_t>{0x84, 0x03, 0, 0}));
    // The other client's pairing value stays: the parts after the refused one were not sent.
    EXPECT_EQ(rig.objectServer->value(UserManagement::ObjectId::kPairingTimeout),
              (std::vector<uint8_t>{0x20, 0x1C, 0, 0}));
    // The handler, and through it the page: what the device holds.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(handler->authRetryCount(), 2);
    EXPECT_EQ(handler->authRetryTimeFrame(), 1200u);
    EXPECT_EQ(handler->sessionInactivityTimeout(), 900u);
    // The read-back shows the pairing expiry the other client set, not the one read when the page
    // opened.
    EXPECT_EQ(handler->pairingExpiry(), 7200u);

    // When the settings cannot be read back either, that is named too.
    rig.objectServer->setReadHook(UserManagement::ObjectId::systemAccountRoles(5),
                                  [](uint16_t) -> uint8_t { return Sim::ObjectWire::AccessDenied; });
    handler->saveSecuritySettings(true, false, 1200, 3, 10, 300, true, 0, true, 0, true, 0, true, 0);
    settle();
    // One more failure; its report names the refused write and the read-back.
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(handler->failedSteps(), (QStringList{Worker::settingStep(SecuritySetting::SessionInactivityTimeout),
                                                   QString::fromLatin1(Worker::kStepReadSettings)}));
    // No read-back succeeded, so changed stays at 1 and the handler keeps the values read before.
    EXPECT_EQ(changed, 1);
}

// Changes are sent in full; each refused one is named, and ACCOUNT_CHANGED only follows
// when the device took all of them.
TEST_F(UserManagementHandlerTest, AccountChangesReportWhatTheDeviceRefused)
{
    // bob is disabled at first, so the enable change below has something to change.
    users->setUser(1, Db::User::named("bob", 2, 0));
    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"accountName", "robert"}, {"roles", 6},
                                     {"accountIsEnabled", true}});
    settle();
    // All four changes were taken, so ACCOUNT_CHANGED is announced.
    EXPECT_TRUE(announced.contains(TaskEnum::ACCOUNT_CHANGED));
    EXPECT_EQ(users->user(1)->name, "robert");
    EXPECT_EQ(users->user(1)->roles, 6u);
    EXPECT_EQ(users->user(1)->settings & Db::Enabled, Db::Enabled);

    announced.tasks.clear();
    // The roles change will be answered with InvalidArgument.
    users->setFaults({.refusedFunctions = {{code(UserManager::Function::UserAccountChangeRoles), Db::InvalidArgument}}});
    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"roles", 2}, {"accountIsEnabled", false}});
    settle();
    EXPECT_FALSE(announced.contains(TaskEnum::ACCOUNT_CHANGED));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(handler->failedSteps(), QStringList{Worker::kStepRoles});
    // The refused roles did not keep the enable change from being sent; it is named as completed.
    EXPECT_EQ(handler->completedSteps(), QStringList{Worker::kStepEnable});
    // The disable reached the device although the roles were refused.
    EXPECT_EQ(users->user(1)->settings & Db::Enabled, 0);

    // A system account takes neither a name nor a password.
    users->setFaults({});
    // The count before, so that only this change's requests are counted.
    const auto before = users->requests().size();
    handler->applyAccountChanges(2, {{"isUserAccount", false}, {"accountName", "x"}, {"password", "Secret77word"},
                                     {"roles", 8}});
    settle();
    const auto after = users->requests();
    // One request only: the name and the password given for the system account are not sent.
    ASSERT_EQ(after.size(), before + 1);
    // The one request is the roles change of system account 2.
    EXPECT_EQ(after.back(), (Request{code(UserManager::Function::SystemAccountChangeRoles), 2, Db::Done}));
}

// After a change the account list is read again, so it shows what the device now holds, also
// when the device refused a part of the change; a save without changes reads nothing.
TEST_F(UserManagementHandlerTest, AccountListFollowsAnAppliedChange)
{
    users->setUser(1, Db::User::named("bob", 2));
    handler->listAccounts();
    settle();
    const auto* model = handler->accountListModel();
    // Looks for a user account with index 1; system accounts have indexes of their own, so
    // IsUserAccount must be checked too.
    const auto nameOfSlot1 = [model]() -> QString {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (model->data(index, AccountListModel::IsUserAccount).toBool()
                && model->data(index, AccountListModel::AccountIndex).toInt() == 1)
                return model->data(index, AccountListModel::DisplayName).toString();
        }
        return {};
    };
    ASSERT_EQ(nameOfSlot1(), "bob");

    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"accountName", "robert"}});
    settle();
    EXPECT_TRUE(announced.contains(TaskEnum::ACCOUNT_CHANGED));
    // The list was read again after the change and shows the new name.
    EXPECT_EQ(nameOfSlot1(), "robert");

    announced.tasks.clear();
    // The roles are refused again while the rename is taken.
    users->setFaults({.refusedFunctions = {{code(UserManager::Function::UserAccountChangeRoles), Db::InvalidArgument}}});
    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"accountName", "rob"}, {"roles", 6}});
    settle();
    EXPECT_FALSE(announced.contains(TaskEnum::ACCOUNT_CHANGED));
    EXPECT_EQ(failures, 1);
    // The list is read again after a partly refused change too, so it shows the name the device
    // took.
    EXPECT_EQ(nameOfSlot1(), "rob");

    users->setFaults({});
    clearRequests();
    // A change with nothing to change is announced as changed without any request, not even a read
    // of the list.
    handler->applyAccountChanges(1, {{"isUserAccount", true}});
    settle();
    EXPECT_TRUE(announced.contains(TaskEnum::ACCOUNT_CHANGED));
    EXPECT_TRUE(requests().empty());
}

// A second Save while the first is sent (a double click on a slow link) sends nothing and
// steps back no further; once the first is done, the next Save is sent.
TEST_F(UserManagementHandlerTest, SecondSaveWhileTheFirstIsSentIsIgnored)
{
    users->setUser(1, Db::User::named("bob", 2));
    // A semaphore that starts at zero: the first job in the worker thread blocks on it until
    // release, so both calls below are made before the worker runs anything.
    auto gate = std::make_shared<std::binary_semaphore>(0);
    // With the worker as context, singleShot runs the lambda in the worker's thread.
    QTimer::singleShot(0, handler->worker(), [gate] { gate->acquire(); });
    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"roles", 6}});
    // The same Save again while the first one waits.
    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"roles", 6}});
    gate->release();
    settle();
    const auto roles = code(UserManager::Function::UserAccountChangeRoles);
    // One roles request: the second Save sent nothing.
    EXPECT_EQ(users->requests(), (std::vector<Request>{{roles, 1, Db::Done}}));
    EXPECT_EQ(announced.count(TaskEnum::ACCOUNT_CHANGED), 1);
    EXPECT_EQ(users->user(1)->roles, 6u);

    // Once the first Save is done, the next one is sent.
    handler->applyAccountChanges(1, {{"isUserAccount", true}, {"roles", 2}});
    settle();
    // The second request is this roles change; no failure in the whole test.
    EXPECT_EQ(users->requests().size(), 2u);
    EXPECT_EQ(announced.count(TaskEnum::ACCOUNT_CHANGED), 2);
    EXPECT_EQ(users->user(1)->roles, 2u);
    EXPECT_EQ(failures, 0);
}

// The listed accounts: system accounts 0 to 3 and every user slot, slot 7 included.
TEST_F(UserManagementHandlerTest, ListsEveryUserSlotAndTheFirstFourSystemAccounts)
{
    users->setUser(0, Db::User::named("Admin", 48));
    // Slot 7 is filled to show that the last user slot is listed.
    users->setUser(7, Db::User::named("last", 2));
    std::vector<int> progress;
    QObject scope;
    // Every progress value the handler reports, in order.
    QObject::connect(handler.get(), &BaseHandler::progressChanged, &scope, [&progress](int p) { progress.push_back(p); });
    handler->listAccounts();
    settle();
    EXPECT_TRUE(announced.contains(TaskEnum::LIST_ACCOUNTS));
    const auto* model = handler->accountListModel();
    // Six rows: four system accounts and the two user accounts.
    ASSERT_EQ(model->rowCount(), 6);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model->data(model->index(row, 0), AccountListModel::IsSystemAccount).toBool(), true);
    // Row 5 is slot 7, shown under its own index and name.
    EXPECT_EQ(model->data(model->index(5, 0), AccountListModel::AccountIndex).toInt(), 7);
    EXPECT_EQ(model->data(model->index(5, 0), AccountListModel::DisplayName).toString(), "last");
    ASSERT_FALSE(progress.empty());
    // All values but the last rise; the last, 0, ends the progress.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1));
    EXPECT_EQ(progress.back(), 0);
}

// An account the device does not let the tool read is left out of the list, the accounts
// after it are still listed, and the list is reported as incomplete; opening that account
// opens nothing and is reported too. Once the account can be read again, nothing is reported.
TEST_F(UserManagementHandlerTest, AccountsThatCannotBeReadAreLeftOutAndReported)
{
    users->setUser(0, Db::User::named("Admin", 48));
    users->setUser(2, Db::User::named("bob", 2));
    users->setUser(3, Db::User::named("carol", 2));
    const auto* model = handler->accountListModel();
    const auto listed = [model] {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->data(model->index(row, 0), AccountListModel::DisplayName).toString();
        return names;
    };
    // Installs a read hook on one object: AccessDenied while refused, NoError otherwise. The flag
    // is captured by value, so the hook is replaced to change it.
    const auto refuse = [this](uint16_t id, bool refused) {
        rig.objectServer->setReadHook(id, [refused](uint16_t) -> uint8_t {
            return refused ? Sim::ObjectWire::AccessDenied : Sim::ObjectWire::NoError;
        });
    };
    // The display names of system accounts 0 to 3, in list order.
    const QStringList system{"Manufacturer", "Service", "Recovery (TOTP)", "Recovery (PUK)"};

    struct Case {
        const char* what;
        uint16_t refusedObject;
        int slot;
        bool isUserAccount;
        QStringList listed;
    };
    // A refused read of just one object of an account, the roles of user slot 2 or the tokens of
    // system account 1, leaves out that account; the accounts after it are still listed.
    const std::vector<Case> cases{
        {"user slot 2", UserManagement::ObjectId::userAccountRoles(2), 2, true, system + QStringList({"Admin", "carol"})},
        {"system account 1", UserManagement::ObjectId::systemAccountTokens(1), 1, false,
         QStringList({"Manufacturer", "Recovery (TOTP)", "Recovery (PUK)", "Admin", "bob", "carol"})},
    };
    // failures and the announcements are reset for each case, and the refusal is lifted at its
    // end, so the next case starts with everything readable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failures = 0;
        announced.tasks.clear();
        refuse(c.refusedObject, true);
        handler->listAccounts();
        settle();
        // The list is announced even though it is incomplete.
        EXPECT_TRUE(announced.contains(TaskEnum::LIST_ACCOUNTS));
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(handler->failedSteps(), QStringList{Worker::kStepReadAccounts});
        // The failed read left the handler not busy, so the next request below can run.
        EXPECT_FALSE(handler->isBusy());

        // Opening the account that cannot be read opens no editor and adds a failure naming
        // kStepReadAccount.
        handler->changeAccount(c.slot, c.isUserAccount);
        settle();
        EXPECT_FALSE(announced.contains(TaskEnum::USER_CHANGE));
        EXPECT_EQ(failures, 2);
        EXPECT_EQ(handler->failedSteps(), QStringList{Worker::kStepReadAccount});

        // Lifts the refusal; the same request now opens the editor.
        refuse(c.refusedObject, false);
        handler->changeAccount(c.slot, c.isUserAccount);
        settle();
        EXPECT_TRUE(announced.contains(TaskEnum::USER_CHANGE));
        handler->listAccounts();
        settle();
        EXPECT_EQ(listed(), system + QStringList({"Admin", "bob", "carol"}));
        // No further failure after the refusal was lifted.
        EXPECT_EQ(failures, 2);
    }
}

// A token the device does not let the tool read is left out of the list, the tokens after it
// are still listed, and the list is reported as incomplete; an account is not opened over such
// a list, whose editor would lose the missing token. Once the token reads again, all are there.
TEST_F(UserManagementHandlerTest, TokensThatCannotBeReadAreLeftOutAndReported)
{
    users->setToken(0, {"A", kTokenSecretA});
    users->setToken(1, {"B", kTokenSecretA});
    users->setToken(2, {"C", kTokenSecretA});
    auto bob = Db::User::named("bob", 6, Db::Enabled);
    // bob's token mask names token 1, the one whose read is refused below.
    bob.tokens = 2;
    users->setUser(2, std::move(bob));
    const auto* model = handler->tokenListModel();
    const auto listed = [model] {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->data(model->index(row, 0), TokenListModel::DisplayName).toString();
        return names;
    };
    // Atomic because the hook reads it in the device's thread while the test thread writes it.
    auto refused = std::make_shared<std::atomic<bool>>(true); // read in the device's thread
    // Only the name of token 1 is refused; tokens 0 and 2 read.
    rig.objectServer->setReadHook(UserManagement::ObjectId::tokenName(1), [refused](uint16_t) -> uint8_t {
        return *refused ? Sim::ObjectWire::AccessDenied : Sim::ObjectWire::NoError;
    });

    handler->listTokens();
    settle();
    EXPECT_TRUE(announced.contains(TaskEnum::LIST_TOKENS));
    // A and C are listed, B is left out.
    EXPECT_EQ(listed(), (QStringList{"A", "C"}));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(handler->failedSteps(), QStringList{Worker::kStepReadTokens});
    EXPECT_FALSE(handler->isBusy());

    // bob's editor is not opened over the incomplete token list; a second failure is reported.
    handler->changeAccount(2, true);
    settle();
    EXPECT_FALSE(announced.contains(TaskEnum::USER_CHANGE));
    EXPECT_EQ(failures, 2);

    *refused = false;
    handler->changeAccount(2, true);
    settle();
    // All three tokens are listed again.
    EXPECT_EQ(listed(), (QStringList{"A", "B", "C"}));
    const auto task = announced.last(TaskEnum::USER_CHANGE);
    ASSERT_TRUE(task);
    // bob's editor gets mask 2, the token that was missing before.
    EXPECT_EQ(task->tokens(), 2);
    EXPECT_EQ(announced.count(TaskEnum::USER_CHANGE), 1) << "the opening given up must not open a second editor";
    EXPECT_EQ(failures, 2);
}

// Requests to open an account while one is read (a double click on a slow link) open one
// editor, for the account asked for first; once it is open, the next request opens again.
struct OpenTwiceRow {
    const char* name;
    bool tokensListed; // the token list is read already, so the account is read at once
    bool isUserAccount;
    int slot;
};

// Each row runs the fixture with a table row; gtest takes the test names from the rows.
class OpenAccountTwice : public UserManagementHandlerTest, public ::testing::WithParamInterface<OpenTwiceRow> {};

// gtest prints a row by its name.
void PrintTo(const OpenTwiceRow& row, std::ostream* out) { *out << row.name; }

TEST_P(OpenAccountTwice, OpensOneEditor)
{
    const OpenTwiceRow& row = GetParam();
    // Slots 2 and 3 and system accounts 1 and 2 exist, so both slot and slot + 1 of each kind can
    // be opened.
    users->setToken(0, {"Key", kTokenSecretA});
    users->setUser(2, Db::User::named("bob", 6, Db::Enabled));
    users->setUser(3, Db::User::named("carol", 2, Db::Enabled));
    users->setSystemAccount(1, {Db::Enabled, 0, 8});
    users->setSystemAccount(2, {Db::Enabled, 0, 16});
    // When the token list is read first, changeAccount reads the account at once instead of the
    // token list.
    if (row.tokensListed) {
        handler->listTokens();
        settle();
        ASSERT_EQ(handler->tokenListModel()->rowCount(), 1);
    }
    // Drops the LIST_TOKENS announcement so that only the openings are counted.
    announced.tasks.clear();

    // Both requests are in before the worker thread reads anything.
    auto gate = std::make_shared<std::binary_semaphore>(0);
    QTimer::singleShot(0, handler->worker(), [gate] { gate->acquire(); });
    // Two requests for slot and one for slot + 1, all made while the worker thread waits at the
    // gate.
    handler->changeAccount(row.slot, row.isUserAccount);
    handler->changeAccount(row.slot, row.isUserAccount);
    handler->changeAccount(row.slot + 1, row.isUserAccount);
    gate->release();
    settle();
    // One editor, for the slot asked for first.
    ASSERT_EQ(announced.count(TaskEnum::USER_CHANGE), 1);
    EXPECT_EQ(announced.last(TaskEnum::USER_CHANGE)->slot(), row.slot);
    // The requests given up are not reported as failures.
    EXPECT_EQ(failures, 0);

    // After the first editor has opened, a request for slot + 1 opens again.
    handler->changeAccount(row.slot + 1, row.isUserAccount);
    settle();
    ASSERT_EQ(announced.count(TaskEnum::USER_CHANGE), 2);
    EXPECT_EQ(announced.last(TaskEnum::USER_CHANGE)->slot(), row.slot + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenAccountTwice,
                         ::testing::Values(OpenTwiceRow{"userAccountTokensFirst", false, true, 2},
                                           OpenTwiceRow{"userAccount", true, true, 2},
                                           OpenTwiceRow{"systemAccountTokensFirst", false, false, 1},
                                           OpenTwiceRow{"systemAccount", true, false, 1}),
                         [](const ::testing::TestParamInfo<OpenTwiceRow>& info) { return std::string(info.param.name); });

// A slot outside the accounts opens nothing and leaves the next request free to open.
TEST_F(UserManagementHandlerTest, OpeningASlotOutsideTheAccountsLeavesTheNextFree)
{
    users->setUser(2, Db::User::named("bob", 6, Db::Enabled));
    // kUserSlotCount is one past the last user slot, and -1 lies below the system accounts.
    handler->changeAccount(UserManagement::kUserSlotCount, true);
    handler->changeAccount(-1, false);
    settle();
    // Neither request opened an editor.
    EXPECT_FALSE(announced.contains(TaskEnum::USER_CHANGE));
    // The two refused requests left nothing behind, so this request opens.
    handler->changeAccount(2, true);
    settle();
    EXPECT_EQ(announced.count(TaskEnum::USER_CHANGE), 1);
}

// The edge cases of the wizard, of opening accounts and of the worker's requests, one row each.
struct HandlerEdgeRow {
    const char* name;
    // The row's whole test, run on the fixture of the parameterised test.
    std::function<void(UserManagementHandlerTest&)> run;
};

// Each row of kHandlerEdgeRows runs as a test of its own, named after the row.
class UserManagementHandlerEdge : public UserManagementHandlerTest, public ::testing::WithParamInterface<HandlerEdgeRow> {};

void PrintTo(const HandlerEdgeRow& row, std::ostream* out) { *out << row.name; }

// Counts a worker signal in the test thread.
template <class Signal>
std::shared_ptr<int> countSignal(UserManagementWorker* worker, Signal signal, QObject* context)
{
    // The count is shared with the lambda, so the test can read it after settle while the
    // connection lasts as long as context.
    auto count = std::make_shared<int>(0);
    QObject::connect(worker, signal, context, [count] { ++*count; });
    return count;
}

const std::vector<HandlerEdgeRow> kHandlerEdgeRows{
    {"setPasswordFailing",
     [](UserManagementHandlerTest& t) {
         int checks = 0;
         QObject scope;
         QObject::connect(t.handler.get(), &UserManagementHandler::passwordCheckChanged, &scope, [&checks] { ++checks; });
         // Called without addUser: the rule check is made in the handler anyway.
         t.handler->setPassword(QStringLiteral("short"), QStringLiteral("short"));
         t.settle();
         // passwordCheckChanged once, and no page is announced for a refused password.
         EXPECT_EQ(checks, 1);
         EXPECT_TRUE(t.announced.tasks.empty());
         // The check result has the TooShort bit set.
         EXPECT_NE(t.handler->passwordCheck() & PasswordRules::TooShort, 0);
     }},
    {"setPasswordPassing",
     [](UserManagementHandlerTest& t) {
         // A token in slot 3, so the token list read for the next page has one row.
         t.users->setToken(3, {"Key", kTokenSecretA});
         t.handler->setPassword(kGoodPassword, kGoodPassword);
         t.settle();
         // An accepted password leads only to the token page, and the token list was read for it.
         EXPECT_EQ(t.announced.types(), std::vector<TaskEnum::Task>{TaskEnum::USER_ASSIGN_TOKEN});
         EXPECT_EQ(t.handler->tokenListModel()->rowCount(), 1);
     }},
    {"assignRolesAfterSkipTokenKeepsEarlierMask",
     [](UserManagementHandlerTest& t) {
         t.handler->addUser();
         t.handler->skipToken();
         // After skipToken, the finish page carries the mask 0.
         t.handler->assignRoles(2);
         EXPECT_EQ(t.announced.last(TaskEnum::FINISH_ACCOUNT_CREATION)->tokens(), 0);
         t.handler->assignToken(4);
         t.handler->skipToken();
         // skipToken announces the roles page with mask 0 ...
         EXPECT_EQ(t.announced.last(TaskEnum::USER_ASSIGN_ROLES)->tokens(), 0);
         t.handler->assignRoles(2);
         // ... while the mask assigned before it stays in the handler and the finish page carries
         // 4.
         EXPECT_EQ(t.announced.last(TaskEnum::FINISH_ACCOUNT_CREATION)->tokens(), 4);
     }},
    {"changeAccountReadsTokensFirst",
     [](UserManagementHandlerTest& t) {
         t.users->setToken(0, {"Key", kTokenSecretA});
         // bob has a password and is locked, enabled and given token 0 through the mask below.
         auto bob = Db::User::named("bob", 6, Db::Enabled | Db::Locked).withPassword("Bob-password1");
         bob.tokens = 1;
         t.users->setUser(2, std::move(bob));
         int rowsWhenAnnounced = -1;
         QObject scope;
         // Records the token list's size at each announcement; the value left is that of the last
         // one.
         QObject::connect(t.handler.get(), &BaseHandler::nextTask, &scope, [&](const QVariant&) {
             rowsWhenAnnounced = t.handler->tokenListModel()->rowCount();
         });
         t.handler->changeAccount(2, true);
         t.settle();
         const auto task = t.announced.last(TaskEnum::USER_CHANGE);
         ASSERT_TRUE(task);
         // The token list was already filled when the editor was announced.
         EXPECT_EQ(rowsWhenAnnounced, 1);
         EXPECT_EQ(task->name(), "bob");
         EXPECT_EQ(task->slot(), 2);
         EXPECT_EQ(task->roles(), 6);
         EXPECT_EQ(task->tokens(), 1);
         // usePassword is true because the account has a password; the password itself is not in
         // the task.
         EXPECT_TRUE(task->usePassword());
         EXPECT_TRUE(task->isLocked());
         EXPECT_TRUE(task->isEnabled());
         EXPECT_TRUE(task->password().isEmpty());
     }},
    {"changeAccountOnEmptySlotAnnouncesNothing",
     [](UserManagementHandlerTest& t) {
         // Slot 4 is empty: nothing is announced and no failure is reported.
         t.handler->changeAccount(4, true);
         t.settle();
         EXPECT_TRUE(t.announced.tasks.empty());
         EXPECT_EQ(t.failures, 0) << "a free slot is no failure";
     }},
    {"changeSystemAccount",
     [](UserManagementHandlerTest& t) {
         // The expected roles below show that the third field is the roles.
         t.users->setSystemAccount(3, {Db::Enabled | Db::TwoFactor, 0, 8});
         t.handler->changeAccount(3, false);
         t.settle();
         const auto task = t.announced.last(TaskEnum::USER_CHANGE);
         ASSERT_TRUE(task);
         EXPECT_FALSE(task->isUserAccount());
         EXPECT_EQ(task->roles(), 8);
         // requireTwoFactors follows the TwoFactor bit.
         EXPECT_TRUE(task->requireTwoFactors());
     }},
    {"anonymousAccountsOutsideTheRange",
     [](UserManagementHandlerTest& t) {
         // 3 and 8 are outside the anonymous accounts the handler keeps, so they read as no roles
         // and disabled; 4 reads as enabled though no settings were read.
         EXPECT_EQ(t.handler->anonymousAccountRoles(3), 0u);
         EXPECT_FALSE(t.handler->anonymousAccountIsEnabled(8));
         EXPECT_TRUE(t.handler->anonymousAccountIsEnabled(4));
     }},
    {"readUserAccountOutsideTheSlots",
     [](UserManagementHandlerTest& t) {
         t.users->setUser(7, Db::User::named("seven", 2));
         auto* worker = t.handler->worker();
         auto read = std::make_shared<std::vector<std::optional<std::string>>>();
         QObject::connect(worker, &UserManagementWorker::userAccountChanged, &t.context,
                          [read](const OptionalUserAccount& a) { read->push_back(a ? std::optional(a->name) : std::nullopt); });
         // Called on the worker directly, not through the handler; only slot 7 is a user slot
         // among these, and 8 is no system account.
         worker->readUserAccount(8);
         worker->readUserAccount(-1);
         worker->readUserAccount(7);
         worker->readSystemAccount(8);
         t.settle();
         // Only slot 7 emitted; the slots out of range emitted nothing.
         EXPECT_EQ(*read, (std::vector<std::optional<std::string>>{std::string("seven")}));
     }},
    {"tokenSlotsWithAGap",
     [](UserManagementHandlerTest& t) {
         t.users->setToken(0, {"A", kTokenSecretA});
         t.users->setToken(2, {"C", kTokenSecretA});
         t.users->setToken(7, {"H", kTokenSecretA});
         // Counts tokensRead for one listing.
         const auto tokensRead = countSignal(t.handler->worker(), &UserManagementWorker::tokensRead, &t.context);
         t.handler->listTokens();
         t.settle();
         const auto* model = t.handler->tokenListModel();
         ASSERT_EQ(model->rowCount(), 3);
         // TokenIndex keeps the device slot, so the gaps remain visible.
         EXPECT_EQ(model->data(model->index(0, 0), TokenListModel::TokenIndex).toInt(), 0);
         EXPECT_EQ(model->data(model->index(1, 0), TokenListModel::TokenIndex).toInt(), 2);
         EXPECT_EQ(model->data(model->index(2, 0), TokenListModel::TokenIndex).toInt(), 7);
         // One tokensRead for the whole list.
         EXPECT_EQ(*tokensRead, 1);
     }},
    {"twoQuickUnlocks",
     [](UserManagementHandlerTest& t) {
         t.users->setUser(1, Db::User::named("one", 2, Db::Enabled | Db::Locked));
         t.users->setUser(2, Db::User::named("two", 2, Db::Enabled | Db::Locked));
         std::vector<int> unlocked;
         QObject scope;
         QObject::connect(t.handler.get(), &UserManagementHandler::userAccountUnlocked, &scope,
                          [&unlocked](int s) { unlocked.push_back(s); });
         // Two unlocks without a settle between them: both are sent, in order.
         t.handler->unlockAccount(1);
         t.handler->unlockAccount(2);
         t.settle();
         // userAccountUnlocked once per slot, in order.
         EXPECT_EQ(unlocked, (std::vector<int>{1, 2}));
         const auto unlock = code(UserManager::Function::UserAccountUnlock);
         EXPECT_EQ(t.users->requests(), (std::vector<Request>{{unlock, 1, Db::Done}, {unlock, 2, Db::Done}}));
     }},
    {"failedUnlockAndDeleteAreReported",
     [](UserManagementHandlerTest& t) {
         // Slot 5 is empty, so both the unlock and the delete fail.
         t.handler->unlockAccount(5);
         t.handler->deleteAccount(5);
         t.settle();
         EXPECT_EQ(t.failures, 2);
         // failedSteps shows the last report, that of the delete.
         EXPECT_EQ(t.handler->failedSteps(), QStringList{UserManagementWorker::kStepDelete});
     }},
    {"failedTokenStepsAreReported",
     [](UserManagementHandlerTest& t) {
         // Fills every token slot so that the add below finds none free.
         for (int slot = 0; slot < Db::TokenSlots; ++slot)
             t.users->setToken(slot, {"key" + std::to_string(slot), kTokenSecretA});
         t.handler->listTokens();
         t.settle();
         const auto* model = t.handler->tokenListModel();
         const int rows = model->rowCount();
         auto reports = std::make_shared<std::vector<QStringList>>();
         // Records failedSteps at each report, so each failure's report can be checked in order.
         QObject::connect(t.handler.get(), &UserManagementHandler::failureReportChanged, &t.context,
                          [&t, reports] { reports->push_back(t.handler->failedSteps()); });
         // Removing and renaming are answered with InvalidArgument.
         t.users->setFaults({.refusedFunctions = {{code(UserManager::Function::TokenRemove), Db::InvalidArgument},
                                                  {code(UserManager::Function::TokenRename), Db::InvalidArgument}}});
         t.handler->removeToken(0);
         t.handler->renameToken(0, QStringLiteral("renamed"));
         // Without a fresh secret the add would fail with kStepNoTokenSecret rather than for a
         // lack of slots.
         ASSERT_FALSE(t.handler->createTokenSecret().isEmpty());
         t.handler->addToken(QStringLiteral("one too many"));
         t.settle();
         EXPECT_EQ(t.failures, 3);
         // Three reports in the order of the calls; the add fails at the search for a free slot.
         EXPECT_EQ(*reports, (std::vector<QStringList>{{UserManagementWorker::kStepTokenRemove},
                                                       {UserManagementWorker::kStepTokenRename},
                                                       {UserManagementWorker::kStepNoFreeTokenSlot}}));
         // The refused remove and rename left the list as it was, and the device too.
         EXPECT_EQ(model->rowCount(), rows);
         EXPECT_EQ(model->data(model->index(0, 0), TokenListModel::DisplayName).toString(), "key0");
         EXPECT_EQ(t.users->token(0)->name, "key0");
     }},
    {"deleteRemovesTheRow",
     [](UserManagementHandlerTest& t) {
         t.users->setUser(1, Db::User::named("one", 2));
         t.handler->listAccounts();
         t.settle();
         const int before = t.handler->accountListModel()->rowCount();
         t.handler->deleteAccount(1);
         t.settle();
         // The deleted account's row is gone from the list.
         EXPECT_EQ(t.handler->accountListModel()->rowCount(), before - 1);
         EXPECT_FALSE(t.users->user(1));
     }},
};

TEST_P(UserManagementHandlerEdge, Behaves) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Table, UserManagementHandlerEdge, ::testing::ValuesIn(kHandlerEdgeRows),
                         [](const ::testing::TestParamInfo<HandlerEdgeRow>& info) { return std::string(info.param.name); });

// ---- the passwords the handler and its steps hold ----------------------------------------

// Longer than a short string's own buffer: its characters lie in a buffer of their own.
const QString kWizardPassword = QStringLiteral("Flame7Monitor-Wizard");
// Also longer than a short string's own buffer; it replaces the wizard's password in some rows.
const QString kOtherPassword = QStringLiteral("Other-Passw0rd-Kept");

// True only when the account exists and has no password digest.
bool hasNoPassword(const std::optional<Db::User>& user) { return user && !user->passwordDigest; }

// One way out for the wizard's password, from a wizard that waits on its token page with it,
// and what the handler and the device show afterwards.
struct WizardExitRow {
    const char* name;
    // What the row does while the wizard waits on its token page.
    std::function<void(UserManagementHandlerTest&)> leave;
    // What the handler and the device show after settle.
    std::function<void(UserManagementHandlerTest&)> check;
};

class WizardPasswordExit : public UserManagementHandlerTest, public ::testing::WithParamInterface<WizardExitRow> {};

void PrintTo(const WizardExitRow& row, std::ostream* out) { *out << row.name; }

const std::vector<WizardExitRow> kWizardExitRows{
    {"replacedByAnother",
     [](UserManagementHandlerTest& t) { t.handler->setPassword(kOtherPassword, kOtherPassword); },
     [](UserManagementHandlerTest& t) {
         // The handler now holds the new password, while the buffer of the old one was
         // overwritten.
         ASSERT_TRUE(t.handler->wizardPassword());
         EXPECT_EQ(t.handler->wizardPassword()->text(), kOtherPassword.toStdString());
     }},
    {"skipped", [](UserManagementHandlerTest& t) { t.handler->skipPassword(); },
     [](UserManagementHandlerTest& t) { EXPECT_FALSE(t.handler->wizardPassword()); }},
    {"newWizard", [](UserManagementHandlerTest& t) { t.handler->addUser(); },
     [](UserManagementHandlerTest& t) { EXPECT_FALSE(t.handler->wizardPassword()); }},
    {"cancelled", [](UserManagementHandlerTest& t) { t.handler->cancelAccountCreation(); },
     [](UserManagementHandlerTest& t) {
         EXPECT_FALSE(t.handler->wizardPassword());
         // Nothing of the wizard is left for a finish.
         t.handler->assignRoles(914);
         EXPECT_FALSE(t.announced.last(TaskEnum::FINISH_ACCOUNT_CREATION)->usePassword());
         EXPECT_TRUE(t.announced.last(TaskEnum::FINISH_ACCOUNT_CREATION)->name().isEmpty());
     }},
    // Another part of the stage opened: the wizard's pages are gone.
    {"accountListOpened", [](UserManagementHandlerTest& t) { t.handler->listAccounts(); },
     [](UserManagementHandlerTest& t) { EXPECT_FALSE(t.handler->wizardPassword()); }},
    {"tokenListOpened", [](UserManagementHandlerTest& t) { t.handler->listTokens(); },
     [](UserManagementHandlerTest& t) { EXPECT_FALSE(t.handler->wizardPassword()); }},
    {"securitySettingsOpened", [](UserManagementHandlerTest& t) { t.handler->openSecuritySettings(); },
     [](UserManagementHandlerTest& t) { EXPECT_FALSE(t.handler->wizardPassword()); }},
    {"createdWithIt",
     [](UserManagementHandlerTest& t) {
         // Finishes without a password key, so the creation takes the wizard's password.
         t.handler->skipToken();
         t.handler->assignRoles(914);
         t.handler->finishAccountCreation({{"name", "anna"}, {"roles", 914}, {"tokens", 0}});
     },
     [](UserManagementHandlerTest& t) {
         EXPECT_FALSE(t.handler->wizardPassword());
         EXPECT_TRUE(t.announced.contains(TaskEnum::ACCOUNT_CREATED));
         ASSERT_TRUE(t.users->user(0));
         // The device got the wizard's password before the copy was overwritten.
         EXPECT_TRUE(t.users->user(0)->hasPassword(kWizardPassword.toStdString()));
     }},
    {"finishedWithoutPasswordUse",
     [](UserManagementHandlerTest& t) {
         // usePassword false drops the wizard's password; the account gets none.
         t.handler->finishAccountCreation({{"name", "anna"}, {"usePassword", false}, {"roles", 914}});
     },
     [](UserManagementHandlerTest& t) {
         EXPECT_FALSE(t.handler->wizardPassword());
         EXPECT_TRUE(hasNoPassword(t.users->user(0)));
     }},
    {"finishedWithAPasswordOfItsOwn",
     [](UserManagementHandlerTest& t) {
         // A password given at the finish replaces the wizard's one, which is overwritten all the
         // same.
         t.handler->finishAccountCreation({{"name", "anna"}, {"password", kOtherPassword}, {"roles", 914}});
     },
     [](UserManagementHandlerTest& t) {
         EXPECT_FALSE(t.handler->wizardPassword());
         ASSERT_TRUE(t.users->user(0));
         EXPECT_TRUE(t.users->user(0)->hasPassword(kOtherPassword.toStdString()));
     }},
    {"finishRefusedByTheRules",
     [](UserManagementHandlerTest& t) {
         // "abc" is refused by the rules: nothing is created, and the wizard's password is still
         // overwritten.
         t.handler->finishAccountCreation({{"name", "anna"}, {"password", "abc"}, {"roles", 914}});
     },
     [](UserManagementHandlerTest& t) {
         EXPECT_FALSE(t.handler->wizardPassword());
         EXPECT_EQ(t.failures, 1);
         EXPECT_FALSE(t.users->user(0));
     }},
    {"creationRefusedByTheDevice",
     [](UserManagementHandlerTest& t) {
         // All slots are taken, so the creation ends at the search for a slot.
         for (int slot = 0; slot < Db::UserSlots; ++slot)
             t.users->setUser(slot, Db::User::named("user" + std::to_string(slot), 2));
         t.handler->finishAccountCreation({{"name", "anna"}, {"roles", 914}});
     },
     [](UserManagementHandlerTest& t) {
         EXPECT_FALSE(t.handler->wizardPassword());
         EXPECT_EQ(t.handler->failedSteps(), QStringList{Worker::kStepNoFreeSlot});
     }},
    {"handlerDestroyed", [](UserManagementHandlerTest& t) { t.handler.reset(); }, [](UserManagementHandlerTest&) {}},
};

// The wizard keeps the password in the program's one copy, which is overwritten on every way
// out: replaced, skipped, a new wizard, cancelled, another part of the stage opened, sent with
// the new account (by the step, once the device has it), dropped at the finish, or the
// handler destroyed.
TEST_P(WizardPasswordExit, OverwritesTheWizardsPassword)
{
    // wipes.zeroed(p) is how these tests see whether the buffer at address p was overwritten.
    SecretWipes wipes;
    handler->addUser();
    handler->setUserName("anna");
    settle();
    handler->setPassword(kWizardPassword, kWizardPassword);
    settle();
    ASSERT_TRUE(handler->wizardPassword());
    ASSERT_EQ(handler->wizardPassword()->text(), kWizardPassword.toStdString());
    // Only the address is kept: after some exits the text object itself is gone.
    const char* const buffer = handler->wizardPassword()->text().data();
    // Not yet overwritten here, so the later check shows the exit's doing.
    EXPECT_FALSE(wipes.zeroed(buffer));

    GetParam().leave(*this);
    settle();
    EXPECT_TRUE(wipes.zeroed(buffer));
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(Table, WizardPasswordExit, ::testing::ValuesIn(kWizardExitRows),
                         [](const ::testing::TestParamInfo<WizardExitRow>& info) { return std::string(info.param.name); });

// One way of a step that carries a password: the account creation or an account change,
// sent, refused by the device, stopped before the password, or never run.
struct StepPasswordRow {
    const char* name;
    bool change; // else the creation
    // Sent reaches the device; Refused is answered with a refusal; NotReached stops before the
    // password; NeverRuns destroys the worker before its step runs.
    enum Path { Sent, Refused, NotReached, NeverRuns } path;
};

class StepPassword : public UserManagementHandlerTest, public ::testing::WithParamInterface<StepPasswordRow> {};

void PrintTo(const StepPasswordRow& row, std::ostream* out) { *out << row.name; }

// The steps hold the program's one copy of the password: once the device has it, it is
// overwritten before the step reports anything; a step that stops before sending it, or never
// runs because its worker went first, overwrites it too.
TEST_P(StepPassword, OverwritesThePasswordItCarries)
{
    const StepPasswordRow& row = GetParam();
    SecretWipes wipes;
    // bob in slot 1 is the account the change rows change.
    users->setUser(1, Db::User::named("bob", 2));
    // The password change is answered with InvalidArgument.
    if (row.path == StepPasswordRow::Refused)
        users->setFaults({.refusedFunctions = {{code(UserManager::Function::UserAccountPasswordChange), Db::InvalidArgument}}});
    // For the creation, NotReached fills every slot; for the change, the system account below
    // takes no password.
    if (row.path == StepPasswordRow::NotReached && !row.change) {
        for (int slot = 0; slot < Db::UserSlots; ++slot)
            users->setUser(slot, Db::User::named("user" + std::to_string(slot), 2));
    }
    // The address of the characters is taken before the secret moves into the step.
    auto secret = std::make_shared<SecretUtf8>(kOtherPassword);
    const char* const buffer = secret->text().data();

    // Whether the password was overwritten when the step first reported, seen in its thread.
    auto zeroedAtReport = std::make_shared<std::atomic<int>>(-1);
    std::unique_ptr<Worker> ownWorker;
    Worker* worker = handler->worker();
    if (row.path == StepPasswordRow::NeverRuns) {
        // Not started in the worker thread: its posted step waits in this thread's queue.
        ownWorker = std::make_unique<Worker>(manager);
        worker = ownWorker.get();
    }
    const auto atReport = [&wipes, buffer, zeroedAtReport] {
        int unset = -1;
        // Records whether the buffer was overwritten at the moment of the first report.
        zeroedAtReport->compare_exchange_strong(unset, wipes.zeroed(buffer) ? 1 : 0);
    };
    // DirectConnection runs the lambda in the emitting thread at emission, before the report
    // reaches the test thread.
    QObject scope; // the reports are seen in the worker's thread, as they are emitted
    for (const auto& connection :
         {QObject::connect(worker, &Worker::accountCreated, &scope, atReport, Qt::DirectConnection),
          QObject::connect(worker, &Worker::accountChangesApplied, &scope, atReport, Qt::DirectConnection),
          QObject::connect(worker, &Worker::taskFailed, &scope, atReport, Qt::DirectConnection)})
        ASSERT_TRUE(connection);

    // The worker thread waits at this gate until the check below has looked, so that a busy
    // machine cannot run the step in between.
    auto gate = std::make_shared<std::binary_semaphore>(0);
    // The gate only where the step runs in the worker thread.
    if (row.path != StepPasswordRow::NeverRuns)
        QTimer::singleShot(0, worker, [gate] { gate->acquire(); });
    if (row.change) {
        Worker::AccountChanges changes;
        // NotReached changes system account 2, others change bob in slot 1.
        changes.slot = row.path == StepPasswordRow::NotReached ? 2 : 1;
        changes.isUserAccount = row.path != StepPasswordRow::NotReached; // a system account takes none
        changes.roles = 6;
        changes.password = std::move(secret);
        // Posts the step; the password moves into it with the changes.
        worker->applyChanges(std::move(changes));
    } else {
        Worker::NewAccount account;
        account.name = QStringLiteral("anna");
        account.password = std::move(secret);
        account.roles = 914;
        worker->createAccount(std::move(account));
    }
    // The gate holds the worker thread, so the step has not run yet.
    EXPECT_FALSE(wipes.zeroed(buffer)) << "overwritten before the step ran";
    gate->release();
    if (row.path == StepPasswordRow::NeverRuns) {
        // Destroying the worker with its step still queued overwrites the password.
        ownWorker.reset();
        EXPECT_TRUE(wipes.zeroed(buffer));
        // Nothing reached the device.
        EXPECT_TRUE(requests().empty());
        return;
    }
    settle();
    // Every path that ran ends with the buffer overwritten.
    EXPECT_TRUE(wipes.zeroed(buffer));
    if (row.path == StepPasswordRow::Sent || row.path == StepPasswordRow::Refused) {
        // For Sent and Refused the overwrite came before the step's first report; NotReached is
        // not checked here.
        EXPECT_EQ(zeroedAtReport->load(), 1);
    }
    const auto account = users->user(row.change ? 1 : 0);
    ASSERT_TRUE(account);
    // Only Sent leaves the password on the device.
    EXPECT_EQ(account->hasPassword(kOtherPassword.toStdString()), row.path == StepPasswordRow::Sent);
}

INSTANTIATE_TEST_SUITE_P(Table, StepPassword,
                         ::testing::Values(StepPasswordRow{"createSent", false, StepPasswordRow::Sent},
                                           StepPasswordRow{"createRefused", false, StepPasswordRow::Refused},
                                           StepPasswordRow{"createWithoutFreeSlot", false, StepPasswordRow::NotReached},
                                           StepPasswordRow{"createNeverRuns", false, StepPasswordRow::NeverRuns},
                                           StepPasswordRow{"changeSent", true, StepPasswordRow::Sent},
                                           StepPasswordRow{"changeRefused", true, StepPasswordRow::Refused},
                                           StepPasswordRow{"changeOfASystemAccount", true, StepPasswordRow::NotReached},
                                           StepPasswordRow{"changeNeverRuns", true, StepPasswordRow::NeverRuns}),
                         [](const ::testing::TestParamInfo<StepPasswordRow>& info) { return std::string(info.param.name); });

// A handler destroyed while its requests wait in the worker thread: the steps still run, find
// no models (AddressSanitizer would see the destroyed ones) and announce nothing.
TEST_F(UserManagementHandlerTest, DestroyedHandlerAnnouncesNothingAndKeepsOffItsModels)
{
    users->setToken(0, {"Key", kTokenSecretA});
    users->setUser(1, Db::User::named("bob", 2));
    auto gate = std::make_shared<std::binary_semaphore>(0);
    QTimer::singleShot(0, handler->worker(), [gate] { gate->acquire(); });
    // Three requests wait behind the gate when the handler is destroyed.
    handler->changeAccount(1, true); // token list empty: tokens first, then the account
    handler->listAccounts();
    handler->listTokens();
    // Drops whatever was announced before the handler is destroyed.
    announced.tasks.clear();
    // Destroyed while the worker thread still waits at the gate.
    handler.reset();
    gate->release();
    settle();
    // The steps that ran after the handler was gone announced nothing.
    EXPECT_TRUE(announced.tasks.empty());
    EXPECT_FALSE(requests().empty()); // the steps did run
}

} // namespace UserHandlerTest

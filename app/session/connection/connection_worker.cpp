/*
 * Turns a device connection into a session. It opens the client on the link, identifies the
 * device, loads certificates, logs in when needed, reads the active roles and device facts, and
 * assigns a device id. Posted jobs are queued onto the worker's thread with QTimer and do nothing
 * once the client is gone. Start and login runs are numbered attempts, so a cancel reaches exactly
 * the attempts asked for before it. A shared callback gate is closed by forget, shutdown and the
 * destructor, so login callbacks left on a handed-on client get the closed answer instead of
 * reaching this worker.
 */
#include "session/connection/connection_worker.h"

#include "data/device_file.h"
#include "session/connection/certificate_set_loader.h"
#include "shell/text/translator.h"

#include "link/connection.h"
#include "link/protocol_base.h"
#include "link/string_from.h"
#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "objects/tavo_service_request.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <any>
#include <mutex>
#include <vector>

// Delegates with no request service and a new client.
ConnectionWorker::ConnectionWorker()
    : ConnectionWorker(nullptr, std::make_shared<Vexa::TavoClient>())
{
}

// The defaults are the keyring pairing-code store, the device-file id lookup, the system clock and
// the program's certificate set; every one can be replaced through its setter before a job runs.
ConnectionWorker::ConnectionWorker(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::TavoClient> client)
    : m_service(std::move(service))
    , m_pairingCodes(KeyringPairingCodeStore::instance())
    , m_deviceIdLookup(&DeviceFile::findDeviceId)
    , m_clock([] { return std::chrono::system_clock::now(); })
    , m_certificateLoader([](CertificateStore& store) { CertificateSetLoader::programSet().loadInto(store); })
    , m_gate(std::make_shared<CallbackGate>())
{
    // Registered by name so that queued signal connections between threads can carry these types.
    qRegisterMetaType<SessionRoles>("SessionRoles");
    qRegisterMetaType<LoginResult>("LoginResult");
    m_gate->worker = this;
    // A null client is replaced by a new one, so m_client is set once construction ends.
    resetClient(client ? std::move(client) : std::make_shared<Vexa::TavoClient>());
}

ConnectionWorker::~ConnectionWorker() { closeCallbackGate(); }

// The client's own data map is used when it has one; otherwise a new map is created, so m_dataMap
// is never null here.
void ConnectionWorker::resetClient(std::shared_ptr<Vexa::TavoClient> client)
{
    m_client = std::move(client);
    m_dataMap = m_client->dataMap();
    if (!m_dataMap)
        m_dataMap = Vexa::DataMap::create();
}

// The exclusive lock cannot be taken while a callback holds the shared lock inside
// CallbackGate::call. Once the pointer is cleared, every later call returns its closed answer.
void ConnectionWorker::closeCallbackGate()
{
    std::unique_lock lock(m_gate->mutex); // waits for a callback that is running
    m_gate->worker = nullptr;
}

void ConnectionWorker::setConnection(std::shared_ptr<Vexa::Connection> connection) { m_connection = std::move(connection); }
void ConnectionWorker::setPairingCodeStore(std::shared_ptr<PairingCodeStore> store) { m_pairingCodes = std::move(store); }
void ConnectionWorker::setDeviceIdLookup(DeviceIdLookup lookup) { m_deviceIdLookup = std::move(lookup); }
void ConnectionWorker::setTransportFactory(TransportFactory factory) { m_transportFactory = std::move(factory); }
void ConnectionWorker::setClock(SystemClock clock) { m_clock = std::move(clock); }
void ConnectionWorker::setCertificateLoader(CertificateLoader loader) { m_certificateLoader = std::move(loader); }
void ConnectionWorker::setTotpTimeWindow(std::chrono::seconds window) { m_totpTimeWindow = window; }

void ConnectionWorker::forget()
{
    // The client goes on to the hub: this worker's callbacks must not answer its logins.
    closeCallbackGate();
    // A fresh gate serves the set-ups that follow, while the old, closed gate stays with the
    // callbacks still registered on the handed-on client. The connection and m_deviceInfo are left
    // untouched.
    m_gate = std::make_shared<CallbackGate>();
    m_gate->worker = this;
    m_service.reset();
    m_client = std::make_shared<Vexa::TavoClient>();
    m_dataMap = Vexa::DataMap::create();
}

void ConnectionWorker::shutdown()
{
    closeCallbackGate();
    m_service.reset();
    // With m_client null, hasSession makes every job posted after this point drop itself.
    m_client.reset();
    m_dataMap.reset();
    m_connection.reset();
    emit hasShutdown();
}

// ---- attempts and their cancel ------------------------------------------------------------

class ConnectionWorker::RunningAttempt {
public:
    // Marks the attempt as running for as long as the object lives; runStart and runLoginJob
    // create one on the stack.
    RunningAttempt(ConnectionWorker& worker, uint64_t attempt)
        : m_worker(worker)
    {
        m_worker.m_runningAttempt = attempt;
    }
    // Resets to 0 on every return path, so isCancelRequested reads false between attempts.
    ~RunningAttempt() { m_worker.m_runningAttempt = 0; }
    RunningAttempt(const RunningAttempt&) = delete;
    RunningAttempt& operator=(const RunningAttempt&) = delete;

private:
    ConnectionWorker& m_worker;
};

// For example, with 3 attempts asked and m_cancelledUpTo at 1, the value is raised to 3; attempt
// 4, asked afterwards, stays above it. On failure compare_exchange_weak reloads `cancelled`, and
// the loop ends once another thread has already raised it to at least `asked`.
void ConnectionWorker::requestCancel()
{
    // Raised to the latest attempt asked for, never lowered: the numbers of later attempts
    // lie above it.
    const uint64_t asked = m_attemptsAsked.load();
    uint64_t cancelled = m_cancelledUpTo.load();
    while (cancelled < asked && !m_cancelledUpTo.compare_exchange_weak(cancelled, asked)) {
    }
}

// With attempt 3 running and m_cancelledUpTo at 3 the result is true; with attempt 4 running it is
// false, and with nothing running (0) it is false.
bool ConnectionWorker::isCancelRequested() const
{
    const uint64_t running = m_runningAttempt.load();
    return running != 0 && running <= m_cancelledUpTo.load();
}

// ---- start --------------------------------------------------------------------------------

void ConnectionWorker::start() { runStart(askAttempt()); }

void ConnectionWorker::postStart()
{
    // The number is taken now rather than when the timer fires, so a requestCancel made while the
    // call waits in the queue still covers it.
    const uint64_t attempt = askAttempt();
    QTimer::singleShot(0, this, [this, attempt] { runStart(attempt); });
}

void ConnectionWorker::runStart(uint64_t attempt)
{
    const RunningAttempt running(*this, attempt);
    // A plain failure emits only finished(false). A login outcome first emits loginFinished with
    // the current roles, then finished(false).
    const auto fail = [this] { emit finished(false); };
    const auto endWith = [this](LoginResult result) {
        emit loginFinished(result, m_deviceInfo.sessionRoles());
        emit finished(false);
    };

    if (!m_connection) {
        qDebug() << "ConnectionWorker::start(): no connection";
        return fail();
    }
    // The connection itself, not a copy of its base: the transport needs the link's own
    // kind (the USB device record, the serial port).
    const Result opened = m_transportFactory ? m_client->init(m_connection, m_transportFactory(*m_connection))
                                             : m_client->init(m_connection);
    if (!opened.ok())
        return fail();

    // The reader gets the injected clock converted to milliseconds since the epoch, so a test
    // clock also drives the fact reading.
    const DeviceFactsReader reader(m_client, m_service, [this] { return Time::fromMSecsSinceEpoch(
                                                              std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                  m_clock().time_since_epoch())
                                                                  .count()); });
    const Vexa::NetworkObjectList identification = reader.identify();
    // A cancel is checked between the long steps, never in the middle of one.
    if (isCancelRequested())
        return fail();

    m_certificateLoader(m_client->certStore());
    if (isCancelRequested())
        return fail();

    // A session held by another login ends the attempt with the busy result, without trying to log
    // in.
    if (isSessionBusy())
        return endWith(kLoginServerBusy);

    bool loggedIn = false;
    // Secure links log in before any role or fact read.
    if (m_connection->secureCom()) {
        setupAuthentication();
        const LoginResult result = login();
        if (result != LoginResult::Succeeded)
            return endWith(result);
        loggedIn = true;
    }
    if (isCancelRequested())
        return fail();

    if (!readActiveRoles().ok()) {
        // An anonymous session may not read the role objects: log in, then read the roles
        // the user now holds, so that the facts handed on do not carry roles of nobody.
        setupAuthentication();
        const LoginResult result = login();
        if (result != LoginResult::Succeeded)
            return endWith(result);
        loggedIn = true;
        readActiveRoles();
    }
    if (isCancelRequested())
        return fail();

    // The facts are read into a copy, and m_deviceInfo is replaced only after the read succeeds;
    // on failure it keeps the roles read above.
    ConnectedDeviceInfo info = m_deviceInfo;
    if (!reader.readFacts(info, identification)) {
        qDebug() << "ConnectionWorker::start(): read failed";
        // failedReadText retries each fact object on its own to name the one that failed.
        emit connectionStepFailed(failedReadText(qtTrId("text_connection_step_device_facts"), DeviceFactsReader::kFactIds));
        // The login of this attempt ends here, in this thread, not whenever the client goes.
        if (loggedIn)
            logout();
        return fail();
    }
    info.deviceName = m_connection->info().deviceName;
    updateConnectionFlags(identification);

    // Without a lookup every device counts as new.
    const std::optional<std::string> known = m_deviceIdLookup ? m_deviceIdLookup(info.serialNumber, info.deviceType)
                                                              : std::nullopt;
    info.isNewDevice = !known;
    // A device with no stored record gets a random UUID written without braces.
    info.deviceId = known ? *known : QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    m_deviceInfo = info;

    // loginFinished is emitted only when this attempt itself logged in; on an unsecured, anonymous
    // run only finished(true) goes out.
    if (loggedIn)
        emit loginFinished(LoginResult::Succeeded, m_deviceInfo.sessionRoles());
    emit finished(true);
}

// Each flag comes from one bit of the status value: a value of 12 (8 | 4) sets hasCriticalError
// and hasError and clears the other two. A missing status counts as 0 and clears all four flags.
void ConnectionWorker::updateConnectionFlags(const Vexa::NetworkObjectList& identification)
{
    Vexa::Connection::Information info = m_connection->info();
    const auto status = identification.get(DeviceStatusId);
    const uint32_t value = status ? status->to<uint32_t>() : 0;
    info.hasCriticalError = (value & 8u) != 0;
    info.hasError = (value & 4u) != 0;
    info.hasWarning = (value & 2u) != 0;
    info.hasInformation = (value & 1u) != 0;
    // The connection list reads the connection's information in the GUI thread: the write
    // goes there too (queued ahead of finished, so the owner's slot finds it done), and
    // happens at once when this worker runs in that thread.
    QCoreApplication* const application = QCoreApplication::instance();
    // With no application object there is no GUI thread to post to, so the write happens at once.
    if (!application) {
        m_connection->setInfo(std::move(info));
        return;
    }
    // The lambda captures its own copy of the connection pointer, so the connection outlives the
    // queued call.
    QMetaObject::invokeMethod(application, [connection = m_connection, info = std::move(info)]() mutable {
        connection->setInfo(std::move(info));
    });
}

QString ConnectionWorker::failedReadText(const QString& step, std::span<const uint16_t> ids)
{
    for (const uint16_t id : ids) {
        // Object ids the data map does not know are skipped.
        const Vexa::NetworkObjectList one(std::vector<uint16_t>{id}, m_dataMap);
        if (!one.isValid())
            continue;
        const Result read = m_service ? m_service->read(one) : m_client->read(one);
        if (read.ok())
            continue;
        Vexa::TavoClient::Error error = m_client->lastError();
        // Through a service, the error comes from the read result's value; when it carries none, a
        // fixed fallback error is used in its place.
        if (m_service) {
            const auto* ran = std::any_cast<std::optional<Vexa::TavoClient::Error>>(&read.value);
            error = ran && *ran ? **ran : Vexa::TavoClient::Error{true, 0, 0};
        }
        // A refusal (not a transfer failure, with a nonzero device code) names the device's
        // exception; anything else is reported as no answer.
        const QString reason = !error.transfer && error.tavoCode != 0
                                   ? qtTrId("text_connection_object_refused")
                                         .arg(QString::fromStdString(String::From::TavoException(error.tavoCode)))
                                   : qtTrId("text_connection_object_unanswered");
        return qtTrId("text_connection_failed_at_object").arg(step, QString::number(id), reason);
    }
    // Reached when every object reads on its own, so only the step is named.
    return qtTrId("text_connection_failed_at_step").arg(step);
}

// ---- device access ------------------------------------------------------------------------

bool ConnectionWorker::isSessionBusy()
{
    // While a request service runs the session it alone talks to the client: an identify
    // from this thread would interleave with its exchanges on the same link. The status
    // object is read through it instead; a status that cannot be read counts as not busy,
    // like a device that does not report one.
    if (m_service) {
        const Vexa::NetworkObjectList status(std::vector<uint16_t>{SessionStatusId}, m_dataMap);
        if (!status.isValid() || !m_service->read(status).ok())
            return false;
        // The value is read only after the read succeeded, so the object is present here.
        return status.get(SessionStatusId)->to<uint16_t>() == 1;
    }
    const Vexa::NetworkObjectList identification = m_client->identifyDevice();
    const auto status = identification.get(SessionStatusId);
    // Without a service the device is identified directly; a missing or invalid status counts as
    // not busy.
    return status && status->isValid() && status->to<uint16_t>() == 1;
}

LoginResult ConnectionWorker::login()
{
    // Checked again here because the login jobs reach login without passing the check in runStart.
    if (isSessionBusy())
        return kLoginServerBusy;
    if (m_service) {
        // The request runs on the service's thread while this thread blocks in waitForReady; a
        // request that yields no login result counts as Failed.
        Vexa::TavoServiceRequest request = Vexa::TavoServiceRequest::Login();
        m_service->scheduleRequest(request);
        request.waitForReady();
        return request.loginResult().value_or(LoginResult::Failed);
    }
    const LoginResult result = m_client->login();
    if (result != LoginResult::Succeeded)
        qDebug() << "ConnectionWorker::login(): login failed";
    return result;
}

Result ConnectionWorker::logout()
{
    // The same blocking hand-off as login; the service's result is returned without logging.
    if (m_service) {
        Vexa::TavoServiceRequest request = Vexa::TavoServiceRequest::Logout();
        m_service->scheduleRequest(request);
        return request.waitForReady();
    }
    const Result result = m_client->logout();
    if (!result.ok())
        qDebug() << "ConnectionWorker::logout(): logout failed";
    return result;
}

Result ConnectionWorker::readActiveRoles()
{
    // This reader has no clock, and readRoles writes the roles straight into m_deviceInfo.
    const DeviceFactsReader reader(m_client, m_service);
    // The reader writes the "Active Roles" line.
    if (!reader.readRoles(m_deviceInfo))
        return Result::failure();
    return Result::success();
}

// ---- posted jobs --------------------------------------------------------------------------

// A job posted before the session began or after shutdown() released it has nothing to work
// on: it is dropped, and nothing is reported for it.
bool ConnectionWorker::hasSession(const char* job) const
{
    if (m_client)
        return true;
    qDebug() << "ConnectionWorker:" << job << "dropped: no session";
    return false;
}

void ConnectionWorker::postLogin(LoginKind kind, std::shared_ptr<SecretUtf8> recoveryPassword)
{
    const uint64_t attempt = askAttempt();
    // A client still busy with an exchange delays the login by BusyLoginDelay (100 ms); otherwise
    // it runs at the next turn of the event loop.
    const auto delay = m_client && m_client->isCommunicating() ? BusyLoginDelay : std::chrono::milliseconds(0);
    QTimer::singleShot(delay, this, [this, attempt, kind, password = std::move(recoveryPassword)] {
        runLoginJob(attempt, kind, password);
    });
}

void ConnectionWorker::loginUser() { postLogin(LoginKind::User, nullptr); }
void ConnectionWorker::loginAnonymous() { postLogin(LoginKind::Anonymous, nullptr); }
void ConnectionWorker::loginRecovery(std::shared_ptr<SecretUtf8> recoveryPassword)
{
    postLogin(LoginKind::Recovery, std::move(recoveryPassword));
}
void ConnectionWorker::loginByToken() { postLogin(LoginKind::Token, nullptr); }
// These jobs take no attempt number, so requestCancel does not reach them.
void ConnectionWorker::logoutUser() { QTimer::singleShot(0, this, [this] { runLogoutJob(); }); }
void ConnectionWorker::updateUserRoles() { QTimer::singleShot(0, this, [this] { runRoleRefreshJob(); }); }
void ConnectionWorker::removePairing() { QTimer::singleShot(0, this, [this] { runPairingResetJob(); }); }
void ConnectionWorker::endSession() { QTimer::singleShot(0, this, [this] { runEndSessionJob(); }); }

void ConnectionWorker::setupAdminAccount(std::string accountName, std::unique_ptr<SecretUtf8> password)
{
    // A null password becomes an empty holder, so the job can always dereference it.
    if (!password)
        password = std::make_unique<SecretUtf8>();
    // The holder goes with the posted call, whether it runs or is dropped with the worker.
    QTimer::singleShot(0, this, [this, name = std::move(accountName), secret = std::move(password)] {
        runAdminSetupJob(name, *secret);
    });
}

void ConnectionWorker::runLoginJob(uint64_t attempt, LoginKind kind, const std::shared_ptr<SecretUtf8>& recoveryPassword)
{
    // A dropped job still wipes the recovery password it was given.
    if (!hasSession("runLoginJob")) {
        if (recoveryPassword)
            recoveryPassword->wipe();
        return;
    }
    const RunningAttempt running(*this, attempt);
    emit taskInProgress(true);
    setBusy(true);
    setMessage(qtTrId("label_login_in_progress"));
    bool succeeded = false;
    QString text;
    try {
        switch (kind) {
        case LoginKind::User:
            setupAuthentication();
            break;
        case LoginKind::Anonymous:
            setupAuthenticationAnonymous();
            break;
        case LoginKind::Recovery:
            setupAuthenticationRecovery(recoveryPassword);
            break;
        case LoginKind::Token:
            setupAuthenticationWithToken();
            break;
        }
        // A failed login is followed by a logout. The roles are read either way, so loginFinished
        // carries the roles the device now grants.
        const LoginResult result = login();
        if (result != LoginResult::Succeeded)
            logout();
        const bool rolesRead = readActiveRoles().ok();
        emit loginFinished(result, m_deviceInfo.sessionRoles());
        if (kind == LoginKind::Recovery)
            emit recoveryLoginFinished(result);
        // Success needs both the login and the role read. Otherwise the text explains a role-read
        // failure after a good login, or else gives the login result.
        succeeded = result == LoginResult::Succeeded && rolesRead;
        if (!succeeded)
            text = result == LoginResult::Succeeded ? qtTrId("text_role_read_failed") : loginResultText(result);
    } catch (const std::exception& error) {
        qDebug() << "ConnectionWorker::runLoginJob(): login ended with an error:" << error.what();
        // When an exception ends the login, taskSucceeded goes out with empty text and
        // loginFinished may not have been emitted.
        succeeded = false;
        text.clear();
    }
    // The login has ended: no callback keeps its secret for the next one.
    if (recoveryPassword)
        recoveryPassword->wipe();
    // The shared holder is wiped before it is released, because callbacks registered on the client
    // may still hold copies of it.
    if (m_loginSecret) {
        m_loginSecret->wipe();
        m_loginSecret.reset();
    }
    clearMessage();
    setBusy(false);
    // taskInProgress(false) is emitted last, after busy is cleared and the result is reported.
    emit taskSucceeded(succeeded, text);
    emit taskInProgress(false);
}

void ConnectionWorker::runLogoutJob()
{
    if (!hasSession("runLogoutJob"))
        return;
    setBusy(true);
    // The logout result is ignored; the roles are re-read so logoutFinished carries whatever the
    // device now reports.
    logout();
    readActiveRoles();
    emit logoutFinished(m_deviceInfo.sessionRoles());
    setBusy(false);
}

void ConnectionWorker::runRoleRefreshJob()
{
    if (!hasSession("runRoleRefreshJob"))
        return;
    // An unreadable role set emits nothing.
    if (readActiveRoles().ok())
        emit userRolesUpdated(m_deviceInfo.sessionRoles());
}

void ConnectionWorker::runEndSessionJob()
{
    // The job acts only when the client holds a secure session, and it talks to the client
    // directly, bypassing any request service.
    if (!hasSession("runEndSessionJob") || !m_client->isSecure())
        return;
    // Whoever else still holds the client (a task value, the user manager) must not keep the
    // device's login open: the close goes out now, not when the last of them lets go.
    if (!m_client->logout().ok())
        qDebug() << "ConnectionWorker::runEndSessionJob(): the device did not take the end of the session";
}

void ConnectionWorker::runAdminSetupJob(const std::string& accountName, SecretUtf8& password)
{
    // A dropped job still wipes the password.
    if (!hasSession("runAdminSetupJob"))
        return password.wipe();
    emit taskInProgress(true);
    setBusy(true);
    bool succeeded = false;
    Result result = Result::failure();
    // If an exception is thrown before the device answers, the error stays AdminSetupNotAnswered.
    Vexa::TavoClient::AdminSetupError error = Vexa::TavoClient::AdminSetupNotAnswered;
    try {
        logout();
        // The current login is ended first, and only the pairing callbacks are registered for the
        // setup exchange.
        setupAuthenticationBLEPairingCode();
        result = m_client->setupAdminAccount(accountName, password.text(), error);
    } catch (const std::exception& failure) {
        qDebug() << "ConnectionWorker::runAdminSetupJob(): setup ended with an error:" << failure.what();
        result = Result::failure();
    }
    // The password is wiped as soon as the device has had it, before the result is handled.
    password.wipe();
    // On failure the worker logs out and reports the roles it is left with; on success the new
    // administrator session counts as a login.
    if (!result.ok()) {
        logout();
        readActiveRoles();
        emit logoutFinished(m_deviceInfo.sessionRoles());
    } else {
        readActiveRoles();
        succeeded = true;
        emit loginFinished(LoginResult::Succeeded, m_deviceInfo.sessionRoles());
    }
    emit adminSetupFinished(result, error);
    setBusy(false);
    emit taskSucceeded(succeeded, QString());
    emit taskInProgress(false);
}

/*
 * Runs one device session for the interface. init() takes the client, data map and connection from
 * a task, builds the request service, gateway and safety master on top of them, creates the five
 * workers and wires their signals, then starts the service loop on its own thread. Library
 * callbacks reach the hub only through the shared gate, which the destructor closes; those coming
 * from the service thread either emit directly or post into the hub's thread. disconnect() cancels
 * pending login questions, stops and waits for the service thread, closes the device login and
 * shuts the workers down, after which allWorkersShutDown() drops the session objects.
 */
#include "session/hub/device_interaction_handler.h"
#include "session/hub/device_interaction_callback_gate.h"

#include "data/device_file.h"
#include "data/history/recent_devices_worker.h"
#include "data/live/data_poll_worker.h"
#include "data/parameters/parameter_list_model.h"
#include "data/parameters/parameter_worker.h"
#include "session/connection/connection_worker.h"
#include "session/hub/watch_dog_worker.h"
#include "session/users/audit_log_worker.h"
#include "shell/models/audit_log_list_model.h"
#include "shell/models/message_log_list_model.h"
#include "shell/models/plot_variable_list_model.h"
#include "shell/values/time.h"

#include "link/connection.h"
#include "objects/safety_gateway.h"
#include "objects/safety_master.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "services/user_manager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

// The models are children of the hub. The gate is made here and pointed at the hub, so registered
// callbacks can reach it until close().
DeviceInteractionHandler::DeviceInteractionHandler(QObject* parent)
    : m_plotVariables(new PlotVariableListModel(this))
    , m_parameterList(new ParameterListModel(this))
    , m_auditLog(new AuditLogListModel(this))
    , m_messageLog(new MessageLogListModel(this))
    , m_gate(std::make_shared<DeviceInteractionCallbackGate>())
{
    setParent(parent);
    m_gate->hub = this;
}

DeviceInteractionHandler::~DeviceInteractionHandler()
{
    // No library callback reaches the hub from here on.
    m_gate->close();
    // A live session gets the full disconnect(). A session already shutting down only waits for
    // its service thread, with the same m_disconnectTimeout.
    if (m_sessionStarted && !m_workersShuttingDown)
        disconnect();
    else if (m_serviceThread && !waitForServiceThread(m_disconnectTimeout))
        qWarning() << "DeviceInteractionHandler::~DeviceInteractionHandler(): the service thread did not stop";
    // A running thread cannot be deleted. It is taken from the hub's children so the QObject
    // teardown does not delete it, set to delete itself on finished, and nulled so the delete
    // below does nothing.
    if (m_serviceThread && m_serviceThread->isRunning()) {
        // Left to end on its own: it holds the request service, and deletes itself.
        m_serviceThread->setParent(nullptr);
        connect(m_serviceThread, &QThread::finished, m_serviceThread, &QObject::deleteLater);
        m_serviceThread = nullptr;
    }
    delete m_serviceThread;
    // BaseHandler shuts down and releases every worker still attached, in its thread.
}

bool DeviceInteractionHandler::isServiceRunning() const { return m_serviceThread && m_serviceThread->isRunning(); }

int DeviceInteractionHandler::connectionType() const
{
    // The index of the connection's transport alternative, or -1 before any connection is set.
    return m_connection ? static_cast<int>(m_connection->info().transport.index()) : -1;
}

// ---- init ----

bool DeviceInteractionHandler::init(DeviceInteractionTask task)
{
    // A task without a client, data map or connection carries no session and is dropped. A second
    // task is dropped too once m_sessionStarted is set, and that flag is set before anything else.
    if (!task.valid() || !task.client || !task.dataMap || !task.connection) {
        qDebug() << "DeviceInteractionHandler::init(): task discarded, it holds no session";
        return false;
    }
    if (m_sessionStarted) {
        qWarning() << "DeviceInteractionHandler::init(): refused, the hub already runs a session";
        return false;
    }
    m_sessionStarted = true;

    // Order matters: the session objects exist before callbacks are registered on them, and the
    // audit model is set before its worker is attached. wireWorkers runs after addWorker, so the
    // refusal explanation is connected after addWorker's own connection.
    createSession(task);
    registerLibraryCallbacks();
    m_auditLogWorker->setModel(m_auditLog);
    addWorker(m_connectionWorker);
    addWorker(m_parameterWorker);
    addWorker(m_dataPollWorker);
    addWorker(m_watchDogWorker);
    addWorker(m_auditLogWorker);
    installLoginCallbacks();
    wireWorkers();

    m_isConnecting = false;
    m_isConnected = true;

    m_connection = task.connection;
    // The user session starts with the transport index and whether the connection is security
    // certified.
    m_user.startOn(connectionType(), ::isSecurityCertified(*m_connection));
    m_connectionWorker->setConnection(m_connection);

    primeLoginManager(task.deviceInfo, connectionType());
    // The task's record becomes the hub's. adoptRecord then hands its facts to the login manager,
    // plots, poll worker and safety master.
    m_record = task.deviceInfo;
    m_live.setDeviceRecord(m_record);
    const Vexa::Connection::Information& scan = m_connection->info();
    m_live.setMessagePresence(scan.hasInformation, scan.hasWarning, scan.hasError, scan.hasCriticalError);

    emit isConnectedChanged();
    emit isConnectingChanged();
    emit firstConnectChanged();
    adoptRecord(m_record);

    // Only a device flagged new gets a history file at connect.
    if (m_record.isNewDevice)
        createHistoryFile();

    setInitialized();
    // The service loop is up before the first keep-alive is queued into the watchdog worker's
    // thread.
    startServiceThread();
    QTimer::singleShot(0, m_watchDogWorker, &WatchDogWorker::keepComAlive);
    return true;
}

void DeviceInteractionHandler::createSession(const DeviceInteractionTask& task)
{
    // The service, gateway and safety master are built in a chain on the task's client and data
    // map, and each worker gets the part it uses.
    m_client = task.client;
    m_dataMap = task.dataMap;
    m_service = std::make_shared<Vexa::TavoService>(m_client, m_dataMap, m_serviceTiming);
    m_gateway = std::make_shared<SafetyGateway>(m_service, m_dataMap);
    m_safetyMaster = std::make_shared<SafetyMaster>(m_gateway);

    m_connectionWorker = new ConnectionWorker(m_service, m_client);
    // The optional m_workerSetup hook adjusts the connection worker before any other worker
    // exists.
    if (m_workerSetup)
        m_workerSetup(*m_connectionWorker);
    m_parameterWorker = new ParameterWorker(m_safetyMaster);
    m_dataPollWorker =
        new DataPollWorker(m_safetyMaster, DataPollWorker::Timing{m_dataPollNow, m_dataPollPause, m_dataPollSchedule});
    m_watchDogWorker = new WatchDogWorker(m_service, m_dataMap);
    m_auditLogWorker = new AuditLogWorker(m_service, m_dataMap);

    m_userManager = std::make_unique<UserManager>(m_service, m_dataMap);
}

void DeviceInteractionHandler::registerLibraryCallbacks()
{
    // The callbacks capture the gate, never the hub, so they stay valid if the hub goes first. The
    // gate's mutex makes each call either finish before close() or miss the hub.
    const std::shared_ptr<DeviceInteractionCallbackGate> gate = m_gate;
    // Log text is emitted directly, in whatever thread the library calls from.
    const auto log = [gate](std::string text) {
        gate->call([&](DeviceInteractionHandler& hub) { emit hub.newLogMessage(QString::fromStdString(text)); });
    };
    m_client->onResult(log);
    m_safetyMaster->onResult(log);

    m_service->onConnectionStateChanged([gate](Vexa::TavoService::ConnectionState state) {
        gate->call([&](DeviceInteractionHandler& hub) { hub.onConnectionState(static_cast<int>(state)); });
    });
    m_service->onErrorCounterChanged([gate](uint64_t count) {
        gate->call([&](DeviceInteractionHandler& hub) {
            // The error count is posted as a queued call, so the member is written and the signal
            // emitted in the hub's thread.
            QMetaObject::invokeMethod(
                &hub,
                [&hub, count] {
                    hub.m_communicationErrorCount = count;
                    emit hub.commErrorChanged();
                },
                Qt::QueuedConnection);
        });
    });
}

// Service thread: signals go out directly, everything that touches the hub's state is posted.
void DeviceInteractionHandler::onConnectionState(int state)
{
    // Connected and ConnectionLost become signals at once, a lost session queues the relogin into
    // the hub's thread, and NotRunning does nothing.
    switch (static_cast<Vexa::TavoService::ConnectionState>(state)) {
    case Vexa::TavoService::ConnectionState::Connected:
        emit reconnected();
        break;
    case Vexa::TavoService::ConnectionState::ConnectionLost:
        emit connectionLost();
        break;
    case Vexa::TavoService::ConnectionState::SessionLost:
        QMetaObject::invokeMethod(this, &DeviceInteractionHandler::reloginAfterSessionLoss, Qt::QueuedConnection);
        break;
    case Vexa::TavoService::ConnectionState::NotRunning:
        break;
    }
}

void DeviceInteractionHandler::reloginAfterSessionLoss()
{
    // A relogin happens only when the user session agrees to one; the login manager then repeats
    // its last request.
    if (!m_user.prepareReloginAfterSessionLost())
        return;
    qDebug() << "DeviceInteractionHandler::reloginAfterSessionLoss(): relogin as" << m_user.userName();
    m_loginManager.repeatRequest();
}

void DeviceInteractionHandler::suspendStatePollWhileConnecting()
{
    // The predicate holds the raw worker pointer: state polling pauses while the connection worker
    // reports busy.
    ConnectionWorker* worker = m_connectionWorker;
    m_dataPollWorker->statePollSuspendWhile([worker] { return worker->isBusy(); });
}

void DeviceInteractionHandler::installLoginCallbacks()
{
    m_loginManager.onAdminSetupRequested([this] {
        // Admin setup keeps the roles, status and expiry but resets the minimum password length to
        // the default.
        m_user.setProfile(m_user.userRoles(), m_user.authenticationStatus(), m_user.userPasswordExpiry(),
                          UserSession::kDefaultMinPasswordLength);
        emit userProfileChanged();
        emit adminSetupRequested();
    });
    m_loginManager.onActiveRolesChanged([this](UserManagement::Roles roles) {
        m_client->setActiveRoles(roles);
        rebuildPlotVariables(roles.toInt());
        emit userRolesChanged();
    });
    m_loginManager.onLogin([this](UserManagement::Role role) {
        // Every login action is dropped once the workers no longer take jobs. A role login also
        // needs prepareLoginAs to succeed.
        if (!m_user.prepareLoginAs(role) || !workersTakeJobs())
            return;
        suspendStatePollWhileConnecting();
        m_connectionWorker->loginUser();
    });
    m_loginManager.onLoginWithToken([this] {
        if (!workersTakeJobs())
            return;
        suspendStatePollWhileConnecting();
        m_connectionWorker->loginByToken();
    });
    m_loginManager.onBlePair([this] {
        if (!workersTakeJobs())
            return;
        suspendStatePollWhileConnecting();
        m_connectionWorker->loginAnonymous();
    });
    m_loginManager.onLogout([this] {
        if (!workersTakeJobs())
            return;
        suspendStatePollWhileConnecting();
        m_connectionWorker->logoutUser();
    });
}

void DeviceInteractionHandler::wireWorkers()
{
    connect(m_parameterWorker, &ParameterWorker::transferProgress, this, [this](float percent) {
        // Percent values are truncated, so 42.7 becomes 42.
        m_transferProgress = static_cast<int>(percent);
        emit parameterTransferChanged();
    });
    connect(m_parameterWorker, &ParameterWorker::readBackProgress, this, [this](float percent) {
        m_readbackProgress = static_cast<int>(percent);
        emit parameterTransferChanged();
    });
    connect(m_parameterWorker, &ParameterWorker::transferCheckSums, this, [this](QString written, QString readBack) {
        m_checkSumCalc = std::move(written);
        m_checkSumRead = std::move(readBack);
        emit parameterTransferChanged();
    });
    connect(m_parameterWorker, &ParameterWorker::transferResult, this, [this](Result result) {
        // The pointer form of any_cast yields null when the result carries no RestoreFailure. That
        // leaves the error text empty, as success does.
        const auto* failure = std::any_cast<ParameterWorker::RestoreFailure>(&result.value);
        m_parameterTransferError = result.ok() || !failure ? QString() : failure->text;
        emit parameterTransferChanged();
        emit parameterTransferResult(result.ok());
    });

    ConnectionWorker* cw = m_connectionWorker;
    connect(cw, &ConnectionWorker::accountIdRequested, this, &DeviceInteractionHandler::accountIdRequested);
    connect(cw, &ConnectionWorker::passwordRequested, this, &DeviceInteractionHandler::passwordQuestion);
    connect(cw, &ConnectionWorker::tokenRequested, this, &DeviceInteractionHandler::tokenQuestion);
    connect(cw, &ConnectionWorker::tokenSlotRequested, this, &DeviceInteractionHandler::tokenSlotQuestion);
    connect(cw, &ConnectionWorker::pinCodeRequested, this, &DeviceInteractionHandler::pinCodeQuestion);
    connect(cw, &ConnectionWorker::pairingButtonRequested, this, &DeviceInteractionHandler::pairingButtonRequested);
    connect(cw, &ConnectionWorker::pairingButtonPressed, this, &DeviceInteractionHandler::pairingButtonPressed);
    connect(cw, &ConnectionWorker::adminSetupFinished, this, &DeviceInteractionHandler::adminSetupFinished);
    connect(cw, &ConnectionWorker::loginFinished, this, &DeviceInteractionHandler::loginFinished);
    connect(cw, &ConnectionWorker::userRolesUpdated, this, &DeviceInteractionHandler::userRolesUpdated);
    connect(cw, &ConnectionWorker::logoutFinished, this, &DeviceInteractionHandler::logoutFinished);
    connect(cw, &ConnectionWorker::finished, this, &DeviceInteractionHandler::connectionFinished);

    DataPollWorker* dp = m_dataPollWorker;
    connect(dp, &DataPollWorker::deviceStateChanged, this, &DeviceInteractionHandler::deviceStateHasChanged);
    connect(dp, &DataPollWorker::remainingSingleChannelTimeChanged, this,
            &DeviceInteractionHandler::remainingSingleChannelTimeHasChanged);
    connect(dp, &DataPollWorker::operatingTimeChange, this, &DeviceInteractionHandler::newOperatingTime);
    connect(dp, &DataPollWorker::flameRelaisCyclesChanged, this, &DeviceInteractionHandler::newRelaisSwitchCycles);
    connect(dp, &DataPollWorker::deviceTemperatureChanged, this, &DeviceInteractionHandler::newDeviceTemperatures);
    connect(dp, &DataPollWorker::messagesChanged, this, &DeviceInteractionHandler::newMessages);
    connect(dp, &DataPollWorker::intensityChanged, this, &DeviceInteractionHandler::newIntensity);
    connect(dp, &DataPollWorker::activeRangeLoaded, this, &DeviceInteractionHandler::activeRangeUpdate);
    connect(dp, &DataPollWorker::safetyParametersRead, this, &DeviceInteractionHandler::safetyParametersRead);
    connect(dp, &DataPollWorker::statePollFinished, this, &DeviceInteractionHandler::statePollFinished);
    // After the worker's connection of addWorker: the reason of a refused save comes last.
    connect(dp, &BaseWorker::taskSucceeded, this, &DeviceInteractionHandler::explainSettingsRefusal);
    connect(dp, &DataPollWorker::userProfile, this, &DeviceInteractionHandler::newUserProfile);
    connect(dp, &DataPollWorker::userPasswordChangeStatus, this, &DeviceInteractionHandler::newUserPasswordStatus);

    connect(m_watchDogWorker, &WatchDogWorker::activeRangeChanged, this, &DeviceInteractionHandler::activeRangeUpdate);
    wirePlots();
    wireServiceArea();
}

void DeviceInteractionHandler::primeLoginManager(const ConnectedDeviceInfo& info, int type)
{
    // Each connect starts logged out, with the device's available roles and its anonymous roles
    // for each interface.
    m_loginManager.setLoggedIn(false);
    m_loginManager.setAvailableRoles(info.activeRoles);
    m_loginManager.setInterfaceType(type);
    m_loginManager.setAnonymousRoles(UserManagement::Roles(info.anonymousModbusRoles),
                                     UserManagement::Roles(info.anonymousUsbRoles),
                                     UserManagement::Roles(info.anonymousBleRoles),
                                     UserManagement::Roles(info.anonymousPairedBleRoles));
}

// The record's facts handed to their users, once the record is the hub's (init steps 19 to 24).
void DeviceInteractionHandler::adoptRecord(const ConnectedDeviceInfo& info)
{
    m_live.setDeviceRecord(info);
    m_customName = QString::fromStdString(info.bleName);
    emit customNameChanged();
    // adminConfigured follows the setupProgress bit with value 4, so 5 gives true and 3 gives
    // false.
    m_loginManager.adminConfigured = (info.setupProgress & 4u) != 0;
    m_plotVariables->setDeviceType(info.deviceType);
    // Plots start with the Operator role; onActiveRolesChanged rebuilds them after a login.
    rebuildPlotVariables(static_cast<uint32_t>(UserManagement::Role::Operator));
    m_dataPollWorker->setSerialNumber(info.serialNumber);
    m_dataPollWorker->setDeviceType(info.deviceType);
    m_safetyMaster->setSafetyTag(info.safetyTag);
    emit deviceTypeChanged();
    emit activeRangeChanged();
    emit safetyTagChanged();
}

void DeviceInteractionHandler::rebuildPlotVariables(uint32_t roles) { m_plotVariables->setUserRoles(roles); }

DeviceFile DeviceInteractionHandler::newHistoryFile() const
{
    DeviceFile file;
    file.setId(m_record.deviceId);
    // The device name written is the custom name taken from bleName in adoptRecord, not the
    // record's deviceName.
    file.setDeviceName(m_customName.toStdString());
    file.setDeviceType(m_record.deviceType, m_record.deviceName);
    file.setSerialNumber(m_record.serialNumber);
    file.setSafetyTag(m_record.safetyTag);
    return file;
}

void DeviceInteractionHandler::createHistoryFile() const
{
    DeviceFile file = newHistoryFile();
    file.setDateOfUsage(Time::now());
    // A failed save is only logged, and init goes on.
    if (!file.save())
        qWarning() << "DeviceInteractionHandler::createHistoryFile(): the history file of device"
                   << QString::fromStdString(m_record.deviceId) << "could not be written";
}

// ---- The service thread ----

void DeviceInteractionHandler::startServiceThread()
{
    // A previous thread must have finished, and it is freed first. If it still runs, no second
    // loop is started.
    if (m_serviceThread && !releaseFinishedServiceThread()) {
        qDebug() << "DeviceInteractionHandler::startServiceThread(): the service thread still runs";
        return;
    }
    // The thread holds the service, so that it stays valid however long the loop runs.
    m_serviceThread = QThread::create([service = m_service] { service->exec(); });
    m_serviceThread->setObjectName(QStringLiteral("DeviceService"));
    m_serviceThread->start(QThread::InheritPriority);
    // The service cancels what is handed in before its loop runs, and a stop before that would
    // be lost: the session begins once the loop is up (a thread start, not a device wait).
    QDeadlineTimer started(kServiceStartTimeout);
    // Waits in 500 µs steps until the service leaves NotRunning, kServiceStartTimeout expires or
    // the thread ends. A time-out is not reported.
    while (m_service->state() == Vexa::TavoService::ConnectionState::NotRunning && !started.hasExpired()
           && m_serviceThread->isRunning())
        QThread::usleep(500);
}

bool DeviceInteractionHandler::releaseFinishedServiceThread()
{
    if (!m_serviceThread)
        return true;
    // A zero deadline checks the thread without blocking.
    if (!m_serviceThread->wait(QDeadlineTimer(0)))
        return false;
    delete m_serviceThread;
    m_serviceThread = nullptr;
    return true;
}

bool DeviceInteractionHandler::waitForServiceThread(std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    constexpr std::chrono::milliseconds step{10};
    // Polls in 10 ms steps and needs m_serviceThread to be set. At the deadline, one last
    // non-blocking check decides the result.
    while (!m_serviceThread->wait(QDeadlineTimer(step))) {
        // A stop that came before the loop started is lost: ask again.
        if (m_service)
            m_service->stop();
        // A question may be on its way to the hub: deliver it and cancel it at once, so that
        // a login in the service thread does not wait for an answer that cannot come.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        m_user.cancelOpenQuestions();
        if (deadline.hasExpired())
            return m_serviceThread->wait(QDeadlineTimer(0));
    }
    return true;
}

void DeviceInteractionHandler::connectionFinished(bool isConnected)
{
    // A failed connection only clears the connected state; the record and the login manager stay
    // as they were.
    m_isConnecting = false;
    emit isConnectingChanged();
    if (!isConnected) {
        m_isConnected = false;
        emit isConnectedChanged();
        return;
    }
    // A successful connect replaces the record with the connection worker's device info.
    const ConnectedDeviceInfo info = m_connectionWorker->deviceInfo();
    primeLoginManager(info, connectionType());
    m_record = info;
    adoptRecord(m_record);
    // One service thread per session: a new one only once the previous one has ended.
    if (m_service && !isServiceRunning())
        startServiceThread();
    m_isConnected = true;
    emit isConnectedChanged();
}

// ---- Ending the session ----

bool DeviceInteractionHandler::disconnect()
{
    // Once a shutdown has begun, or when no session started, calls return true at once.
    if (!m_sessionStarted || m_workersShuttingDown)
        return true;
    bool stopped = true;
    // A login in the service thread may wait for an answer from this thread: end it first.
    m_connectionWorker->requestCancel();
    m_user.cancelOpenQuestions();
    m_user.forgetStoredPassword();
    // Over a lost link a close message would only wait out the transport's time-out.
    const bool linkLost = m_service && m_service->state() == Vexa::TavoService::ConnectionState::ConnectionLost;
    if (m_serviceThread) {
        if (m_serviceThread->isRunning()) {
            m_service->stop();
            stopped = waitForServiceThread(m_disconnectTimeout);
        }
        if (stopped) {
            releaseFinishedServiceThread();
            // The service is released only after its thread has ended; a thread that did not stop
            // keeps its own reference.
            m_service.reset();
        } else {
            qWarning() << "DeviceInteractionHandler::disconnect(): the request service did not stop within"
                       << m_disconnectTimeout.count() << "ms";
            emit newLogMessage(QStringLiteral("The device service did not stop in time"));
            emit serviceStopFailed();
        }
    }
    // Other holders of the client (the task the session came in, the user manager) would keep
    // the device's login open until they let go: the connection worker closes it now, in the
    // worker thread, ahead of its shutdown. A service that did not stop is stuck in a request
    // on the link; the close would only queue behind it and hold the worker thread.
    if (stopped && !linkLost && !m_sessionHandedOn)
        m_connectionWorker->endSession();
    // The session ends the run. What it wrote and nobody saved or discarded stays on disk (the
    // worker keeps it); the interface asks before it disconnects.
    if (m_recording) {
        // The run is marked unsaved before recording stops.
        setUnsavedRecording(true);
        setRecording(false);
    }
    shutdownWorkers();
    // False when the service thread did not stop in time; the workers are shut down either way.
    return stopped;
}

void DeviceInteractionHandler::shutdownWorkers()
{
    // Set first, so later disconnect() calls return at once. The last two workers are shut down
    // only when they exist.
    m_workersShuttingDown = true;
    shutdownWorker(m_auditLogWorker);
    shutdownWorker(m_connectionWorker);
    shutdownWorker(m_dataPollWorker);
    shutdownWorker(m_parameterWorker);
    shutdownWorker(m_watchDogWorker);
    if (m_recentDevicesWorker)
        shutdownWorker(m_recentDevicesWorker);
    if (m_firmwareChecker)
        shutdownWorker(m_firmwareChecker);
}

void DeviceInteractionHandler::allWorkersShutDown()
{
    // The session objects the workers were built on are dropped only after every worker has shut
    // down. m_service is not touched here.
    m_safetyMaster.reset();
    m_gateway.reset();
    m_client.reset();
    m_isConnected = false;
    emit isConnectedChanged();
}

void DeviceInteractionHandler::cancelConnection()
{
    // Ignored once the workers stop taking jobs.
    if (!workersTakeJobs())
        return;
    m_connectionCancelled = true;
    emit connectionCancelledChanged();
    // Disconnect asks a running login to stop first, then closes the device's session.
    disconnect();
}

void DeviceInteractionHandler::setGatewayLegacyMode(bool enabled)
{
    // Does nothing until a session has built the gateway.
    if (m_gateway)
        m_gateway->setLegacyMode(enabled);
}

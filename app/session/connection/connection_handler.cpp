/*
 * Implements the connection controller. Choosing an interface restarts the scan worker and waits
 * in a local event loop for its scanner; a picked list entry becomes a ConnectionTask, and
 * startConnecting hands it to the connection worker. Worker slots are reached through zero-delay
 * single-shot timers aimed at the worker, so they run in the worker's thread. m_isConnecting,
 * m_isConnected and m_holdsSession follow one attempt: they are set at start, updated by
 * connectionFinished, and m_holdsSession is cleared when confirmConnected hands the session on or
 * cancelConnecting drops it.
 */
#include "session/connection/connection_handler.h"

#include "session/device_interaction_task.h"
#include "shell/text/translator.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

ConnectionHandler::ConnectionHandler(QObject* parent)
    : m_connectionList(new ConnectionListModel(this))
    , m_scanWorker(new ScanWorker)
    , m_connectionWorker(new ConnectionWorker)
{
    setParent(parent);
    addWorker(m_scanWorker);
    addWorker(m_connectionWorker);

    connect(m_scanWorker, &ScanWorker::connectionAdded, m_connectionList, &ConnectionListModel::addConnection);
    connect(m_scanWorker, &ScanWorker::connectionUpdated, m_connectionList, &ConnectionListModel::updateConnection);
    connect(m_scanWorker, &ScanWorker::isBusyChanged, this, &ConnectionHandler::isScanningChanged);
    // Counts the scanners made; restartScanner compares this count with the number of its own
    // request.
    connect(m_scanWorker, &ScanWorker::initialized, this, [this] { ++m_scannersMade; });

    connect(m_connectionWorker, &ConnectionWorker::accountIdRequested, this, &ConnectionHandler::onAccountIdRequested);
    connect(m_connectionWorker, &ConnectionWorker::passwordRequested, this, &ConnectionHandler::onPasswordRequested);
    connect(m_connectionWorker, &ConnectionWorker::tokenRequested, this, &ConnectionHandler::onTokenRequested);
    connect(m_connectionWorker, &ConnectionWorker::tokenSlotRequested, this, &ConnectionHandler::onTokenSlotRequested);
    connect(m_connectionWorker, &ConnectionWorker::pinCodeRequested, this, &ConnectionHandler::onPinCodeRequested);
    connect(m_connectionWorker, &ConnectionWorker::pairingButtonRequested, this, &ConnectionHandler::pairingButtonRequested);
    connect(m_connectionWorker, &ConnectionWorker::pairingButtonPressed, this, &ConnectionHandler::pairingButtonPressed);
    connect(m_connectionWorker, &ConnectionWorker::loginFinished, this, &ConnectionHandler::onLoginFinished);
    connect(m_connectionWorker, &ConnectionWorker::connectionStepFailed, this, [this](QString message) {
        m_loginMessage = std::move(message);
        emit loginMessageChanged();
    });
    connect(m_connectionWorker, &ConnectionWorker::finished, this, &ConnectionHandler::connectionFinished);
}

ConnectionHandler::~ConnectionHandler()
{
    // A worker waiting for an answer would hold the shared thread until its time-out.
    m_connectionWorker->requestCancel();
    // Open questions are failed after the cancel request, so a worker woken by the failure finds
    // the request already set. The password is dropped before the workers are shut down.
    cancelOpenQuestions();
    forgetPassword();
    shutdownWorker(m_connectionWorker);
    shutdownWorker(m_scanWorker);
}

// ---- interfaces and scanning ---------------------------------------------------------------

void ConnectionHandler::listInterfaces() { emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::SELECT_INTERFACE))); }

// Each interface button turns its connection type into the int interface type that selectInterface
// and the list use.
void ConnectionHandler::bleSelected() { selectInterface(static_cast<int>(Vexa::Connection::Type::BLE)); }
void ConnectionHandler::usbSelected() { selectInterface(static_cast<int>(Vexa::Connection::Type::USB)); }
void ConnectionHandler::modbusRTUSelected() { selectInterface(static_cast<int>(Vexa::Connection::Type::ModbusRTU)); }
void ConnectionHandler::modbusTCPSelected() { selectInterface(static_cast<int>(Vexa::Connection::Type::ModbusTCP)); }

void ConnectionHandler::selectInterface(int type)
{
    m_interfaceType = type;
    m_connectionList->setConnectionType(type);
    // The list is emptied before the new scan, so no device found on the previous interface stays
    // listed.
    m_connectionList->clear();
    if (!restartScanner()) {
        reportUnavailable();
        return;
    }
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::SELECT_CONNECTION)));
}

void ConnectionHandler::scanStart()
{
    m_connectionList->clear();
    if (!restartScanner())
        reportUnavailable();
}

void ConnectionHandler::scanStop() { QTimer::singleShot(0, m_scanWorker, &ScanWorker::scanStop); }

bool ConnectionHandler::restartScanner()
{
    m_scanWorker->setInterfaceType(m_interfaceType);
    // Each restart gets a new number, and the wait ends only once the count of made scanners
    // reaches it. Example: request 1 timed out with the count at 0, and request 2 is sent. A late
    // answer to request 1 raises the count to 1, which is below 2, so the loop keeps waiting; the
    // next answer raises it to 2 and ends the wait.
    const uint64_t request = ++m_scannerRequests;

    // Waits in a local event loop, which delivers the worker's answers (and other GUI events)
    // meanwhile; an answer to an earlier request that came too late does not end this wait.
    // The loop listens before the request goes out: the worker may answer at once.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_scanWorker, &ScanWorker::initialized, &loop, [this, &loop, request] {
        if (m_scannersMade >= request)
            loop.quit();
    });
    QTimer::singleShot(0, m_scanWorker, &ScanWorker::init);
    deadline.start(m_scannerDeadline);
    if (m_scannersMade < request)
        loop.exec();
    // A count still below the request here means the deadline, not an answer, ended the loop.
    if (m_scannersMade < request) {
        qDebug() << "ConnectionHandler: no scanner for interface" << m_interfaceType << "within"
                 << m_scannerDeadline.count() << "ms";
        return false;
    }
    // A worker can be ready without a scanner; then no scan starts, but the selection still counts
    // as made.
    if (m_scanWorker->hasScanner())
        QTimer::singleShot(0, m_scanWorker, &ScanWorker::scanStart);
    return true;
}

void ConnectionHandler::reportUnavailable()
{
    setWorkerError(qtTrId("text_interface_unavailable"));
    emit interfaceUnavailable(m_interfaceType);
}

void ConnectionHandler::addConnection(QString slaveId) { Q_UNUSED(slaveId) }

void ConnectionHandler::configureSerialPort(int config)
{
    // Setting the same configuration again emits nothing.
    if (config == m_serialPortConfig)
        return;
    m_serialPortConfig = config;
    emit serialPortConfigChanged();
}

// ---- connecting ------------------------------------------------------------------------------

void ConnectionHandler::connectionSelected(int index, bool secureCom)
{
    const Vexa::ConnectionPtr connection = m_connectionList->connectionAt(index);
    // An index that yields no connection leaves everything unchanged.
    if (!connection)
        return;
    if (secureCom) {
        Vexa::Connection::Information info = connection->info();
        // The info is copied, marked security-certified and set back, and only when it describes a
        // flame monitor.
        if (info.flameMonitor) {
            info.flameMonitor->securityCertified = true;
            connection->setInfo(std::move(info));
        }
    }
    connection->setSecureCom(secureCom);
    emit nextTask(QVariant::fromValue(ConnectionTask(connection)));
}

void ConnectionHandler::startConnecting(ConnectionTask task)
{
    const Vexa::ConnectionPtr connection = task.connection();
    // While an attempt runs, another start is ignored rather than queued.
    if (!connection || m_isConnecting) {
        qDebug() << "ConnectionHandler::startConnecting(): ignored," << (connection ? "an attempt runs" : "no connection");
        return;
    }
    // A session from an earlier successful attempt that nobody confirmed is dropped before the new
    // attempt starts.
    if (m_holdsSession)
        m_connectionWorker->forget(); // a session nobody confirmed
    m_holdsSession = false;
    forgetPassword();

    m_deviceName = QString::fromStdString(connection->info().displayName);
    emit deviceNameChanged();
    // Nothing of the last attempt's outcome may stand for this one: a connected flag left
    // over would let the connect dialog accept while the new attempt runs.
    m_loginMessage.clear();
    m_isLocked = false;
    emit loginMessageChanged();
    m_isConnecting = true;
    m_isConnected = false;
    emit connectingChanged();
    m_connection = connection;
    m_connectionWorker->setConnection(connection);
    m_connectionWorker->postStart();
}

void ConnectionHandler::connectionFinished(bool isConnected)
{
    m_isConnecting = false;
    m_isConnected = isConnected;
    // A successful attempt leaves the session with the worker until it is confirmed or cancelled;
    // a failed one is forgotten at once.
    m_holdsSession = isConnected;
    forgetPassword();
    emit connectingChanged();
    if (!isConnected)
        m_connectionWorker->forget();
}

void ConnectionHandler::confirmConnected()
{
    // Once handed on (or forgotten) the session is the receiver's: the worker holds a fresh,
    // unconnected client that must not be handed on a second time.
    if (!m_isConnected || !m_holdsSession)
        return;
    // The task takes the worker's connection, facts, client and data map before forget leaves the
    // worker with a fresh client.
    const DeviceInteractionTask task(m_connectionWorker->connection(), m_connectionWorker->deviceInfo(),
                                     m_connectionWorker->client(), m_connectionWorker->dataMap());
    m_holdsSession = false;
    emit nextTask(QVariant::fromValue(task));
    m_connectionWorker->forget();
}

void ConnectionHandler::cancelConnecting()
{
    if (m_isConnecting) {
        m_connectionWorker->requestCancel();
        // A worker waiting for an answer goes on at once and sees the request.
        cancelOpenQuestions();
        forgetPassword();
    } else if (m_isConnected && m_holdsSession) {
        m_holdsSession = false;
        m_connectionWorker->forget();
    }
}

void ConnectionHandler::cancelPairing() { m_connectionWorker->declinePairing(); }

void ConnectionHandler::onLoginFinished(LoginResult result)
{
    // isLocked is true only for InterfaceLocked; every result also replaces the login message with
    // its text.
    m_isLocked = result == LoginResult::InterfaceLocked;
    m_loginMessage = loginResultText(result);
    emit loginMessageChanged();
}

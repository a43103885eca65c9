/*
 * Drives a GATT link from the Bluetooth thread and reports to a caller thread through one-shot
 * promises. init creates the link and wires its signals. Connecting then runs through these steps:
 * connected, connection update and service discovery, opening the matching service, detail
 * discovery, and writing the notify client configuration. The descriptor-written signal then
 * fulfils the connected result. Notifications and errors fulfil the armed reply. A drop to the
 * unconnected state fails the reply and schedules a reconnect through the backoff; when it offers
 * no pause, giveUp marks the link lost.
 */
#include "orvan_ble.h"

#include "link/ble_gatt_ids.h"
#include "link/event_loop_thread.h"

#include <QDebug>

namespace Vexa {

namespace {

const QBluetoothUuid& serviceUuid()
{
    static const QBluetoothUuid uuid{QUuid(BleGattIds::Service)};
    return uuid;
}

const QBluetoothUuid& writeUuid()
{
    static const QBluetoothUuid uuid{QUuid(BleGattIds::WriteCharacteristic)};
    return uuid;
}

const QBluetoothUuid& notifyUuid()
{
    static const QBluetoothUuid uuid{QUuid(BleGattIds::NotifyCharacteristic)};
    return uuid;
}

// Connection interval 7.5 ms, no slave latency; the supervision time-out stays the stack's.
QLowEnergyConnectionParameters connectionParameters()
{
    QLowEnergyConnectionParameters parameters;
    parameters.setIntervalRange(7.5, 7.5);
    parameters.setLatency(0);
    return parameters;
}

} // namespace

ResultSoon OrvanBLE::OneShot::renew()
{
    m_promise = std::promise<bool>();
    m_fulfilled = false;
    return m_promise.get_future();
}

void OrvanBLE::OneShot::fulfil(bool value)
{
    // A second fulfil is ignored, which also keeps set_value from being called twice on the same
    // promise.
    if (m_fulfilled)
        return;
    m_fulfilled = true;
    m_promise.set_value(value);
}

OrvanBLE::OrvanBLE(ReconnectBackoff::Policy reconnect, TimeSource now)
    : m_now(now ? std::move(now) : TimeSource([] { return std::chrono::steady_clock::now(); }))
    , m_backoff(reconnect)
{
}

OrvanBLE::~OrvanBLE() = default;

ResultSoon OrvanBLE::armInitialised()
{
    std::lock_guard lock(m_mutex);
    return m_initialised.renew();
}

ResultSoon OrvanBLE::connectDevice()
{
    ResultSoon connected;
    {
        std::lock_guard lock(m_mutex);
        // Errors and the result are reset under the lock before the post, so any failure the
        // Bluetooth thread reports afterwards belongs to this attempt; clearing m_lost lets read
        // wait again.
        m_serviceError = QLowEnergyService::NoError;
        m_controllerError = QLowEnergyController::NoError;
        connected = m_connected.renew();
        m_lost = false;
    }
    EventLoopThread::post(this, [this] {
        m_backoff.linkUp();
        if (m_link)
            m_link->connectToDevice();
    });
    return connected;
}

ResultSoon OrvanBLE::read()
{
    std::lock_guard lock(m_mutex);
    m_serviceError = QLowEnergyService::NoError;
    m_controllerError = QLowEnergyController::NoError;
    // The reply is armed first and failed at once when lost, so the waiter gets false without
    // waiting.
    ResultSoon reply = m_reply.renew();
    // Over a link given up nothing can answer.
    if (m_lost)
        m_reply.fulfil(false);
    return reply;
}

QLowEnergyService::ServiceError OrvanBLE::lastServiceError() const
{
    std::lock_guard lock(m_mutex);
    return m_serviceError;
}

QLowEnergyController::Error OrvanBLE::lastControllerError() const
{
    std::lock_guard lock(m_mutex);
    return m_controllerError;
}

QByteArray OrvanBLE::lastNotification() const
{
    std::lock_guard lock(m_mutex);
    return m_lastNotification;
}

bool OrvanBLE::isConnected() const
{
    const int state = m_controllerState.load();
    return state == QLowEnergyController::ConnectedState || state == QLowEnergyController::DiscoveredState;
}

bool OrvanBLE::linkLost() const
{
    std::lock_guard lock(m_mutex);
    return m_lost;
}

void OrvanBLE::init(const QBluetoothDeviceInfo& device, std::shared_ptr<BleStack> stack)
{
    // Any earlier link and timer are released first, so a repeated init replaces the wiring
    // instead of adding to it.
    releaseLink();
    m_link = stack->createLink(device, this);
    connect(m_link, &GattLink::serviceDiscovered, this, &OrvanBLE::serviceDiscovered);
    connect(m_link, &GattLink::controllerError, this, &OrvanBLE::controllerError);
    connect(m_link, &GattLink::connected, this, &OrvanBLE::controllerConnected);
    connect(m_link, &GattLink::stateChanged, this, &OrvanBLE::controllerStateChanged);
    connect(m_link, &GattLink::serviceStateChanged, this, &OrvanBLE::serviceStateChanged);
    connect(m_link, &GattLink::characteristicChanged, this, &OrvanBLE::characteristicChanged);
    connect(m_link, &GattLink::serviceError, this, &OrvanBLE::serviceError);
    // Any descriptor write reported by the link is taken as notifications switched on.
    connect(m_link, &GattLink::descriptorWritten, this, &OrvanBLE::notificationsOn);

    // The timer is a child of this object and is deleted in releaseLink.
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setTimerType(Qt::PreciseTimer);
    connect(m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_link)
            m_link->connectToDevice();
    });
    m_backoff.linkUp();
    m_controllerState = m_link->state();

    std::lock_guard lock(m_mutex);
    m_lost = false;
    m_initialised.fulfil(true);
}

void OrvanBLE::write(const QByteArray& data)
{
    // A missing link or a refused write goes through serviceError, so the waiting reply fails and
    // lastServiceError reads OperationError.
    clearErrors();
    // Qt reports a write it cannot make as an operation error of the service; so does this.
    if (!m_link || !m_link->writeWithoutResponse(writeUuid(), data))
        serviceError(QLowEnergyService::OperationError);
}

void OrvanBLE::shutDown()
{
    releaseLink();
}

void OrvanBLE::releaseLink()
{
    // The timer goes before the link so a pending reconnect cannot fire into a link being torn
    // down.
    if (m_reconnectTimer) {
        delete m_reconnectTimer;
        m_reconnectTimer = nullptr;
    }
    if (!m_link)
        return;
    // Cut the wires first: the disconnect must not be taken for a loss to reconnect from.
    disconnect(m_link, nullptr, this, nullptr);
    m_link->disconnectFromDevice();
    // m_link is a QPointer and becomes null once the link is deleted, so the timer callback and
    // the posted lambdas that test it do nothing afterwards.
    delete m_link;
    m_controllerState = QLowEnergyController::UnconnectedState;
}

void OrvanBLE::clearErrors()
{
    std::lock_guard lock(m_mutex);
    m_serviceError = QLowEnergyService::NoError;
    m_controllerError = QLowEnergyController::NoError;
}

void OrvanBLE::controllerConnected()
{
    qDebug() << "OrvanBLE::init: Controller connected. Search services...";
    // The short connection interval is asked for before service discovery starts.
    m_link->requestConnectionUpdate(connectionParameters());
    m_link->discoverServices();
}

void OrvanBLE::controllerStateChanged(QLowEnergyController::ControllerState state)
{
    m_controllerState = state;
    // Other states are only recorded for isConnected.
    if (state != QLowEnergyController::UnconnectedState)
        return;
    {
        // An answer cannot come over a link that is gone: a waiting exchange fails now.
        std::lock_guard lock(m_mutex);
        m_reply.fulfil(false);
    }
    scheduleReconnect();
}

void OrvanBLE::scheduleReconnect()
{
    // An empty pause from the backoff is taken as the give-up time having passed.
    const auto pause = m_backoff.nextPause(m_now());
    if (!pause) {
        giveUp();
        return;
    }
    qDebug() << "OrvanBLE::init: controller disconnected. Reconnecting ... in" << pause->count() << "ms";
    m_reconnectTimer->start(*pause);
}

void OrvanBLE::giveUp()
{
    qDebug() << "OrvanBLE::giveUp(): link down for" << m_backoff.policy().giveUpAfter.count() << "ms after"
             << m_backoff.attempts() << "reconnect attempts; the device is lost";
    std::lock_guard lock(m_mutex);
    m_lost = true;
    // Both waiting results fail; m_lost makes later reads fail at once until connectDevice or init
    // clears it.
    m_connected.fulfil(false);
    m_reply.fulfil(false);
}

void OrvanBLE::serviceDiscovered(const QBluetoothUuid& newService)
{
    // Other services are ignored, and so is a service the link cannot open.
    if (newService != serviceUuid() || !m_link->openService(newService))
        return;
    // Detail discovery runs from the event loop on a later pass; m_link is tested because the link
    // may have been released meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_link)
            m_link->discoverServiceDetails(QLowEnergyService::SkipValueDiscovery);
    });
}

void OrvanBLE::serviceStateChanged(QLowEnergyService::ServiceState newState)
{
    if (newState != QLowEnergyService::RemoteServiceDiscovered)
        return;
    // Success arrives later as descriptorWritten, which reaches notificationsOn; a failure here is
    // only logged and the connected result stays unfulfilled.
    if (!m_link->writeClientConfiguration(notifyUuid(), QByteArray::fromHex(BleGattIds::NotificationsOn)))
        qDebug() << "OrvanBLE::serviceStateChanged: the notify characteristic cannot be switched on";
}

void OrvanBLE::notificationsOn()
{
    m_backoff.linkUp();
    std::lock_guard lock(m_mutex);
    m_connected.fulfil(true);
}

void OrvanBLE::characteristicChanged(const QBluetoothUuid& characteristic, const QByteArray& newValue)
{
    if (characteristic != notifyUuid())
        return;
    std::lock_guard lock(m_mutex);
    // Each notification replaces the last and is stored even when no reply is armed.
    m_lastNotification = newValue;
    m_reply.fulfil(true);
}

void OrvanBLE::controllerError(QLowEnergyController::Error newError)
{
    std::lock_guard lock(m_mutex);
    // A controller error fails the reply only; the connected result is left waiting.
    m_controllerError = newError;
    m_reply.fulfil(false);
}

void OrvanBLE::serviceError(QLowEnergyService::ServiceError newError)
{
    std::lock_guard lock(m_mutex);
    m_serviceError = newError;
    m_reply.fulfil(false);
}

} // namespace Vexa

/*
 * Acts as Qt's GATT controller and service towards the transport. It runs a small state machine
 * (unconnected, connecting, connected, discovering, discovered) and passes connects and writes on
 * to a shared BlePeripheral. Outcomes are deferred through later, which queues work on this
 * object's event loop and drops it if m_session has changed in the meantime, so a disconnect or a
 * lost link cancels any pending connect, discovery or notification. The transport is expected to
 * call connectToDevice, discoverServices, openService, discoverServiceDetails,
 * writeClientConfiguration and then writeWithoutResponse. Each step refuses, or does nothing,
 * until the step before it has set its state or flag.
 */
#include "ble_gatt_link_double.h"

#include "link/ble_gatt_ids.h"

#include <QTimer>

namespace Sim {

namespace {

// Builds the UUIDs of the library's id table from their text form.
QBluetoothUuid uuid(const char* text)
{
    return QBluetoothUuid(QUuid(text));
}

} // namespace

GattLinkDouble::GattLinkDouble(std::shared_ptr<BlePeripheral> peripheral, QObject* parent)
    : Vexa::GattLink(parent)
    , m_peripheral(std::move(peripheral))
{
    // A null peripheral stands for an address that no device has; connecting then fails in the
    // queued step.
    if (m_peripheral)
        m_peripheral->attach(this);
}

GattLinkDouble::~GattLinkDouble()
{
    if (m_peripheral)
        m_peripheral->detach(this);
}

template <typename F>
void GattLinkDouble::later(F&& f)
{
    // The session is captured when the work is queued, so any increment before it runs turns the
    // call into a no-op. The context object also drops the call if this link is deleted first.
    QTimer::singleShot(0, this, [this, session = m_session, f = std::forward<F>(f)]() mutable {
        if (session == m_session)
            f();
    });
}

void GattLinkDouble::setState(QLowEnergyController::ControllerState state)
{
    // Emits stateChanged only on a real change, so repeated calls stay silent.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void GattLinkDouble::connectToDevice()
{
    // Only starts from unconnected: a second call while connecting or connected is ignored and
    // opens no second session.
    if (m_state != QLowEnergyController::UnconnectedState)
        return;
    ++m_session;
    setState(QLowEnergyController::ConnectingState);
    later([this] {
        // Fails when there is no peripheral or the peripheral refuses (out of range); the error is
        // emitted before the state drops back to unconnected.
        if (m_peripheral && m_peripheral->connect(this)) {
            setState(QLowEnergyController::ConnectedState);
            emit connected();
            return;
        }
        emit controllerError(QLowEnergyController::ConnectionError);
        setState(QLowEnergyController::UnconnectedState);
    });
}

void GattLinkDouble::disconnectFromDevice()
{
    if (m_state == QLowEnergyController::UnconnectedState)
        return;
    // Cancels the queued outcomes of this session: disconnecting while connecting means
    // connected() never arrives.
    ++m_session;
    // Cleared so that a later connection must open the service, learn its details and enable
    // notifications again.
    m_serviceOpen = m_detailsKnown = m_notifying = false;
    if (m_peripheral)
        m_peripheral->disconnect(this);
    setState(QLowEnergyController::UnconnectedState);
}

void GattLinkDouble::loseLink()
{
    // Only a link that got past connecting can be lost; reaching ConnectedState requires
    // m_peripheral->connect, so the peripheral is non-null here.
    if (m_state == QLowEnergyController::UnconnectedState || m_state == QLowEnergyController::ConnectingState)
        return;
    ++m_session;
    m_serviceOpen = m_detailsKnown = m_notifying = false;
    m_peripheral->disconnect(this);
    // Same order as a failed connect: the error first, then the unconnected state.
    emit controllerError(QLowEnergyController::RemoteHostClosedError);
    setState(QLowEnergyController::UnconnectedState);
}

void GattLinkDouble::requestConnectionUpdate(const QLowEnergyConnectionParameters& parameters)
{
    // Only records the minimum and maximum interval and the latency; it changes no state and emits
    // nothing.
    if (m_peripheral)
        m_peripheral->recordConnectionRequest(
            {parameters.minimumInterval(), parameters.maximumInterval(), parameters.latency()});
}

void GattLinkDouble::discoverServices()
{
    if (m_state != QLowEnergyController::ConnectedState)
        return;
    setState(QLowEnergyController::DiscoveringState);
    // The generic access service is always reported, the library's service only without the
    // withoutService fault; DiscoveredState follows both within the same callback.
    later([this] {
        emit serviceDiscovered(QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::GenericAccess));
        if (!m_peripheral->linkFaults().withoutService)
            emit serviceDiscovered(uuid(Vexa::BleGattIds::Service));
        setState(QLowEnergyController::DiscoveredState);
    });
}

bool GattLinkDouble::openService(const QBluetoothUuid& service)
{
    // Also allowed while discovering, so a serviceDiscovered handler can open the service before
    // DiscoveredState arrives.
    if (m_state != QLowEnergyController::DiscoveringState && m_state != QLowEnergyController::DiscoveredState)
        return false;
    if (service != uuid(Vexa::BleGattIds::Service) || m_peripheral->linkFaults().withoutService)
        return false;
    m_serviceOpen = true;
    // Reopening forgets the details, so they must be discovered again before any write.
    m_detailsKnown = false;
    return true;
}

void GattLinkDouble::discoverServiceDetails(QLowEnergyService::DiscoveryMode)
{
    if (!m_serviceOpen)
        return;
    // The mode is ignored. m_detailsKnown is set between the two signals, so a handler of
    // RemoteServiceDiscovered can already write.
    later([this] {
        emit serviceStateChanged(QLowEnergyService::RemoteServiceDiscovering);
        m_detailsKnown = true;
        emit serviceStateChanged(QLowEnergyService::RemoteServiceDiscovered);
    });
}

bool GattLinkDouble::writeClientConfiguration(const QBluetoothUuid& characteristic, const QByteArray& value)
{
    if (!m_detailsKnown || characteristic != uuid(Vexa::BleGattIds::NotifyCharacteristic) ||
        m_peripheral->linkFaults().withoutNotifyDescriptor)
        return false;
    m_peripheral->recordDescriptorWrite(value);
    // The device notifies from the moment the value is written; the confirmation follows.
    m_notifying = value == QByteArray::fromHex(Vexa::BleGattIds::NotificationsOn);
    later([this] { emit descriptorWritten(); });
    return true;
}

bool GattLinkDouble::writeWithoutResponse(const QBluetoothUuid& characteristic, const QByteArray& value)
{
    if (!m_detailsKnown || characteristic != uuid(Vexa::BleGattIds::WriteCharacteristic))
        return false;
    // The packet reaches the peripheral even with notifications off; its answer is then dropped.
    const std::optional<QByteArray> answer = m_peripheral->write(value);
    if (answer && m_notifying) {
        // The answer is copied into the callback; if the session changes before it runs, the
        // notification is lost.
        later([this, notification = *answer] {
            emit characteristicChanged(uuid(Vexa::BleGattIds::NotifyCharacteristic), notification);
        });
    }
    // True even when the device sends nothing back, as with the silent or late-answer faults.
    return true;
}

} // namespace Sim

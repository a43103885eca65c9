#pragma once

#include "link/ble_stack.h"
#include "link/reconnect_backoff.h"

#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace Vexa {

// A boolean outcome that the Bluetooth thread hands to a caller waiting in another thread.
using ResultSoon = std::future<bool>;

// The Bluetooth side of the Bluetooth LE transport. It lives in the transport's Bluetooth
// thread with its GATT link: it connects to the device, finds its service and characteristics,
// switches notifications on, writes packets and keeps the last notification. The caller's
// thread arms one-shot results (initialised, connected, reply) and waits on them; the
// Bluetooth thread fulfils them. A result that is renewed before it was fulfilled is
// abandoned (its waiter sees a broken promise); fulfilling one a second time does nothing.
//
// When the link is lost, it is connected again after a pause that grows from attempt to
// attempt (ReconnectBackoff). Once the link has been down for the policy's give-up time it
// stops trying and reports the loss: waiting and later results fail at once, until the next
// init.
class OrvanBLE : public QObject {
    Q_OBJECT
public:
    using TimeSource = std::function<std::chrono::steady_clock::time_point()>;

    // now defaults to the steady clock.
    explicit OrvanBLE(ReconnectBackoff::Policy reconnect = {}, TimeSource now = {});
    ~OrvanBLE() override;

    // Caller's thread.
    ResultSoon armInitialised();
    // Clears the error codes and starts connecting in the Bluetooth thread; the result is true
    // once notifications are on.
    ResultSoon connectDevice();
    QLowEnergyService::ServiceError lastServiceError() const;
    QLowEnergyController::Error lastControllerError() const;
    QByteArray lastNotification() const;
    // The controller is connected (with or without its services discovered).
    bool isConnected() const;
    bool linkLost() const;

    // Bluetooth thread: makes the link to the device and wires it; fulfils the initialised
    // result.
    void init(const QBluetoothDeviceInfo& device, std::shared_ptr<Vexa::BleStack> stack);
    // Caller's thread: clears the error codes and arms a fresh reply result.
    ResultSoon read();
    // Bluetooth thread: writes a packet to the write characteristic without response.
    void write(const QByteArray& data);
    // Bluetooth thread: leaves the link for good (no reconnect follows), disconnects it and
    // deletes it.
    void shutDown();

private slots:
    void serviceDiscovered(const QBluetoothUuid& newService);
    void characteristicChanged(const QBluetoothUuid& characteristic, const QByteArray& newValue);
    void serviceStateChanged(QLowEnergyService::ServiceState newState);
    void controllerError(QLowEnergyController::Error newError);
    void serviceError(QLowEnergyService::ServiceError newError);

private:
    class OneShot {
    public:
        ResultSoon renew();
        void fulfil(bool value);

    private:
        std::promise<bool> m_promise;
        bool m_fulfilled = true; // nothing armed yet
    };

    void controllerConnected();
    void controllerStateChanged(QLowEnergyController::ControllerState state);
    void notificationsOn();
    void scheduleReconnect();
    void giveUp();
    void releaseLink();
    void clearErrors();

    const TimeSource m_now;
    ReconnectBackoff m_backoff;           // Bluetooth thread
    QPointer<GattLink> m_link;            // Bluetooth thread
    QTimer* m_reconnectTimer = nullptr;   // Bluetooth thread

    mutable std::mutex m_mutex; // guards everything below, shared by both threads
    OneShot m_initialised;
    OneShot m_connected;
    OneShot m_reply;
    QByteArray m_lastNotification;
    QLowEnergyService::ServiceError m_serviceError = QLowEnergyService::NoError;
    QLowEnergyController::Error m_controllerError = QLowEnergyController::NoError;
    bool m_lost = false;

    std::atomic<int> m_controllerState{QLowEnergyController::UnconnectedState};
};

} // namespace Vexa

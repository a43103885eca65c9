#pragma once

// The GATT link of the library's Bluetooth LE stack without a radio: it connects to a
// simulated peripheral (or to nobody, for an address no device has) and behaves as Qt's
// controller and service do towards their user. Every outcome arrives as a signal from the
// event loop of the link's thread, never from within the call that caused it. The
// transport's logic above it runs unchanged.

#include "sim/ble_peripheral.h"

#include "link/ble_stack.h"

#include <memory>

namespace Sim {

class GattLinkDouble : public Vexa::GattLink {
public:
    GattLinkDouble(std::shared_ptr<BlePeripheral> peripheral, QObject* parent);
    ~GattLinkDouble() override;

    QLowEnergyController::ControllerState state() const override { return m_state; }
    void connectToDevice() override;
    void disconnectFromDevice() override;
    void requestConnectionUpdate(const QLowEnergyConnectionParameters& parameters) override;
    void discoverServices() override;
    bool openService(const QBluetoothUuid& service) override;
    void discoverServiceDetails(QLowEnergyService::DiscoveryMode mode) override;
    bool writeClientConfiguration(const QBluetoothUuid& characteristic, const QByteArray& value) override;
    bool writeWithoutResponse(const QBluetoothUuid& characteristic, const QByteArray& value) override;

    // The peripheral went away (in this link's thread).
    void loseLink();

private:
    void setState(QLowEnergyController::ControllerState state);
    // Runs f from this thread's event loop, unless the link was lost or closed meanwhile.
    template <typename F>
    void later(F&& f);

    const std::shared_ptr<BlePeripheral> m_peripheral;
    QLowEnergyController::ControllerState m_state = QLowEnergyController::UnconnectedState;
    uint64_t m_session = 0; // counts connections; events of an earlier one are dropped
    bool m_serviceOpen = false;
    bool m_detailsKnown = false;
    bool m_notifying = false;
};

} // namespace Sim

#pragma once

// Bluetooth LE discovery without a radio, for the library's scanner: it reports the
// advertisements of the simulated devices in range when started, and whatever a test
// announces while it runs. As Qt's agent does, it reports from the event loop of its thread
// (never from within a call), stops with a canceled signal, and an error stops it.

#include "link/ble_stack.h"

#include <functional>
#include <optional>
#include <vector>

namespace Sim {

class BleDiscoveryDouble : public Vexa::BleDiscovery {
public:
    using InRange = std::function<std::vector<QBluetoothDeviceInfo>()>;

    // One start: the methods asked for, nothing for the agent's defaults.
    using Start = std::optional<QBluetoothDeviceDiscoveryAgent::DiscoveryMethods>;

    BleDiscoveryDouble(InRange inRange, QObject* parent);

    void setLowEnergyDiscoveryTimeout(int milliseconds) override { m_lowEnergyTimeout = milliseconds; }
    void start(QBluetoothDeviceDiscoveryAgent::DiscoveryMethods methods) override;
    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }

    // Test side: reported from the event loop, while discovery is still running then.
    void discover(const QBluetoothDeviceInfo& device);
    void update(const QBluetoothDeviceInfo& device,
                QBluetoothDeviceInfo::Fields fields = QBluetoothDeviceInfo::Field::ManufacturerData);
    // Reported from the event loop; the error stops discovery.
    void fail(QBluetoothDeviceDiscoveryAgent::Error error);

    const std::vector<Start>& starts() const { return m_starts; }
    int stops() const { return m_stops; }
    std::optional<int> lowEnergyTimeout() const { return m_lowEnergyTimeout; }

private:
    void begin(Start methods);

    const InRange m_inRange;
    bool m_active = false;
    std::vector<Start> m_starts;
    int m_stops = 0;
    std::optional<int> m_lowEnergyTimeout;
};

} // namespace Sim

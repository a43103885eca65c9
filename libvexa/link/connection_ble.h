#pragma once

#include "link/ble_stack.h"
#include "link/connection.h"

#include <QBluetoothDeviceInfo>

#include <memory>

namespace Vexa {

// A flame monitor found over Bluetooth LE: the discovered device record, and the Bluetooth
// stack that reaches it. The name is the device's Bluetooth address as text
// ("11:22:33:44:55:66").
class ConnectionBLE : public Connection {
public:
    explicit ConnectionBLE(const QBluetoothDeviceInfo& device, std::shared_ptr<BleStack> stack = BleStack::system());

    // A copy of the device record, for the transport's link.
    QBluetoothDeviceInfo deviceInfo() const { return m_device; }
    const std::shared_ptr<BleStack>& stack() const { return m_stack; }

private:
    const QBluetoothDeviceInfo m_device;
    const std::shared_ptr<BleStack> m_stack;
};

} // namespace Vexa

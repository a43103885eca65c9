/*
 * A Bluetooth LE connection named by the device's address text, keeping the device record and the
 * stack.
 */
#include "connection_ble.h"

#include <QBluetoothAddress>

namespace Vexa {

ConnectionBLE::ConnectionBLE(const QBluetoothDeviceInfo& device, std::shared_ptr<BleStack> stack)
    : Connection(Type::BLE, device.address().toString().toStdString())
    , m_device(device)
    , m_stack(std::move(stack))
{
}

} // namespace Vexa

/*
 * The platform's InterfaceProbe, reachable only through createSystem. Bluetooth counts as
 * available when any adapter is valid and not powered off. A serial link counts when any listed
 * port opens for reading and writing; that port is closed again at once. Modbus TCP is always
 * unavailable and USB always available.
 */
#include "shell/startup/interface_probe.h"

#include <QBluetoothLocalDevice>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

class SystemInterfaceProbe final : public InterfaceProbe {
public:
    // This Qt version has no Bluetooth permission query: an adapter that exists and is not
    // switched off is taken as usable.
    bool checkBLE() override
    {
        const auto adapters = QBluetoothLocalDevice::allDevices();
        for (const auto& adapter : adapters) {
            QBluetoothLocalDevice device(adapter.address());
            if (device.isValid() && device.hostMode() != QBluetoothLocalDevice::HostPoweredOff)
                return true;
        }
        return false;
    }

    bool checkModbusRTU() override
    {
        const auto ports = QSerialPortInfo::availablePorts();
        for (const auto& info : ports) {
            QSerialPort port(info);
            // A port held by another process, or one the user may not open, fails here and is not
            // counted.
            if (port.open(QIODevice::ReadWrite)) {
                port.close();
                return true;
            }
        }
        return false;
    }

    bool checkModbusTCP() override { return false; }
    bool checkUSB() override { return true; }
};

} // namespace

std::unique_ptr<InterfaceProbe> InterfaceProbe::createSystem()
{
    return std::make_unique<SystemInterfaceProbe>();
}

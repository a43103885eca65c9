#pragma once

// Whether a kind of device link can be used on this machine at all, asked before a scan.
// Each link kind answers in its own source file next to its transport.
namespace Vexa {
class BleStack;
class SerialPortList;
}

namespace InterfaceAvailability {

// Modbus TCP is not offered: always false.
bool checkModbusTCP();
// USB needs no preparation: always true.
bool checkUSB();
// Whether some serial port of the machine that has a port number opens for reading and
// writing (it is closed again at once); false when none opens or none exists.
bool checkModbusRTU();
// The same over a given list of ports, in its order.
bool checkModbusRTU(const Vexa::SerialPortList& ports);
// Bluetooth LE: the process has a Qt application object, the Bluetooth permission is granted
// (Qt 6.5 and later ask for it when it is undetermined; earlier versions have no permission
// to ask for) and at least one local adapter is valid and not powered off.
bool checkBLE();
// The same on a given Bluetooth stack.
bool checkBLE(Vexa::BleStack& stack);

} // namespace InterfaceAvailability

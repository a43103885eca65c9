#pragma once

// Whether a kind of device link can be used on this machine at all, asked before a scan.
// Each link kind answers in its own source file next to its transport.
namespace InterfaceAvailability {

// Modbus TCP is not offered: always false.
bool checkModbusTCP();
// USB needs no preparation: always true.
bool checkUSB();

} // namespace InterfaceAvailability

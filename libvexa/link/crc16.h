#pragma once

// CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF, no final XOR). Every
// codec of the library that carries this CRC (object-access frames, secure-session frames,
// Bluetooth LE packets, firmware containers, Modbus RTU frames) calls this one function.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint16_t crc16_modbus(const uint8_t* data, size_t length);
/* Continues a running CRC over further bytes; start with 0xFFFF. */
uint16_t crc16_modbus_update(uint16_t crc, const uint8_t* data, size_t length);

#ifdef __cplusplus
}
#endif

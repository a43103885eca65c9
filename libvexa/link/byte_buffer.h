#pragma once

// A start/end/position view of a caller's buffer for the small frame codecs (object-access
// requests, Bluetooth LE packets). Reads and writes delegate to the byte cursor, so the
// bounds rule and the byte order live in one place. Every call fails, touching nothing,
// when the record, its start or its position is absent or when n bytes do not fit.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct byte_buffer {
    uint8_t* start;
    uint8_t* end;
    uint8_t* position;
} byte_buffer_t;

int buffer_Init(byte_buffer_t* b, uint8_t* buffer, uint32_t size);
int buffer_Skip(byte_buffer_t* b, uint32_t n);
int buffer_ReadU8(byte_buffer_t* b, uint8_t* out);
int buffer_ReadU16(byte_buffer_t* b, uint16_t* out);
int buffer_WriteU8(byte_buffer_t* b, uint8_t value);
int buffer_WriteU16(byte_buffer_t* b, uint16_t value);
int buffer_WriteU64(byte_buffer_t* b, uint64_t value);
int buffer_WriteBytes(byte_buffer_t* b, const uint8_t* src, uint32_t n);
uint32_t buffer_Length(const byte_buffer_t* b);

#ifdef __cplusplus
}
#endif

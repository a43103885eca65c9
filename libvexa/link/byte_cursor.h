#pragma once

// The library's one byte cursor: little-endian reads and writes over a buffer the caller
// owns, with every access checked against the buffer's bounds before memory is touched.
// A failed access changes no position and no output.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct datastream_cursor {
    uint8_t* begin;
    uint64_t size;
    uint8_t* write; /* null for a read-only cursor */
    const uint8_t* read;
} datastream_cursor_t;

int datastream_ReadU8(datastream_cursor_t* c, uint8_t* out);
int datastream_ReadU16(datastream_cursor_t* c, uint16_t* out);
int datastream_ReadU32(datastream_cursor_t* c, uint32_t* out);
int datastream_ReadU64(datastream_cursor_t* c, uint64_t* out);
int datastream_ReadBytes(datastream_cursor_t* c, uint8_t* dst, uint64_t n);

int datastream_WriteU8(datastream_cursor_t* c, uint8_t value);
int datastream_WriteU16(datastream_cursor_t* c, uint16_t value);
int datastream_WriteU32(datastream_cursor_t* c, uint32_t value);
int datastream_WriteU64(datastream_cursor_t* c, uint64_t value);
int datastream_WriteBytes(datastream_cursor_t* c, const uint8_t* src, uint64_t n);

/* True when n (> 0) bytes are readable at the read position; moves nothing. */
int datastream_CanRead(const datastream_cursor_t* c, uint64_t n);
/* Moves the read position by n without any check. */
void datastream_Advance(datastream_cursor_t* c, int64_t n);

uint32_t datastream_ReadOffsetGet(const datastream_cursor_t* c);
uint32_t datastream_WriteOffsetGet(const datastream_cursor_t* c);

#ifdef __cplusplus
}
#endif

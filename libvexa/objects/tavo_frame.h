#pragma once

// Object-access frames: command, version 0x0102, body length L, body, CRC-16/MODBUS over
// everything before it. The codec builds identify requests and requests with a list of
// object ids in place in the caller's buffer; it never allocates.

#include "link/byte_buffer.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    TAVO_CMD_EXCEPTION = 0,
    TAVO_CMD_WRITE_REQUEST = 1,
    TAVO_CMD_WRITE_REPLY = 2,
    TAVO_CMD_READ_REQUEST = 3,
    TAVO_CMD_READ_REPLY = 4,
    TAVO_CMD_IDENTIFY_REQUEST = 5,
    TAVO_CMD_IDENTIFY_REPLY = 6
};

enum { TAVO_VERSION = 0x0102, TAVO_HEADER_SIZE = 5, TAVO_CRC_SIZE = 2 };

typedef struct tavo_request {
    uint8_t command;
    uint8_t* buffer;
    uint16_t free;
    uint16_t length;
    uint8_t* idPosition;
    uint16_t count;
    byte_buffer_t cursor;
} tavo_request_t;

uint16_t tavo_CrcCalculate(const uint8_t* data, uint32_t count);
int tavo_IdentifyRequestCreate(tavo_request_t* request, uint8_t* buffer, uint32_t size);
/* Refuses a buffer too small for the header, the count, one id and the CRC (11 bytes). At
   most 32766 ids fit, the most whose length field does not wrap. */
int tavo_RequestInit(tavo_request_t* request, uint8_t* buffer, uint32_t size, uint8_t command);
int tavo_RequestIdAdd(tavo_request_t* request, uint16_t id);
int tavo_RequestFinalize(tavo_request_t* request);

#ifdef __cplusplus
}
#endif

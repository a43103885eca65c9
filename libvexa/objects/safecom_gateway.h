#pragma once

// Gateway frames: how safety frames ride on the gateway's device objects. The input frame
// (38 bytes) is a 16-bit sequence number and one request block; the output frame (the first
// 77 bytes of the output object) echoes the sequence number and carries the reply block of
// each of the two safety controllers, their error codes and the gateway state. Little-endian.

#include "objects/safecom.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SAFECOM_GATEWAY_INPUT_SIZE = 38,
    SAFECOM_GATEWAY_OUTPUT_SIZE = 77,
    SAFECOM_GATEWAY_MAX_ERROR = 8,
    SAFECOM_GATEWAY_MAX_STATE = 2
};

typedef struct GatewayInputFrame {
    uint16_t sequence;
    uint8_t request[SAFECOM_FRAME_BUFFER_SIZE];
} GatewayInputFrame;

typedef struct GatewayOutputFrame {
    uint16_t sequence;
    uint8_t reply1[SAFECOM_FRAME_BUFFER_SIZE];
    uint8_t reply2[SAFECOM_FRAME_BUFFER_SIZE];
    uint8_t error1; /* 0..8 */
    uint8_t error2; /* 0..8 */
    uint8_t state;  /* 0..2 */
} GatewayOutputFrame;

/* 1 when the 38-byte input frame was written; 2 on a missing pointer or a length other
   than 38. */
int safecom_GatewayInputEncode(const GatewayInputFrame* input, uint8_t* output, uint32_t length);
/* 1 when all fields were taken and every code is in range; 2 on a missing pointer, a length
   other than 77, or a code out of range (stored as 8 for an error code, 0 for the state). */
int safecom_GatewayOutputDecode(const uint8_t* frame, uint32_t length, GatewayOutputFrame* output);

#ifdef __cplusplus
}
#endif

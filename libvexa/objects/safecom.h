#pragma once

// Safety frames: the small frames of the device's safety protocol that travel, in duplicate,
// through the safety gateway. Every frame starts with the 32-bit frame address (safety tag in
// bits 0-28, sub id in bits 29-31) and a type byte and ends with a CRC-32 (polynomial
// 0xD419CC15, MSB first, initial value 0xFFFFFFFF, no final XOR), all little-endian.
//
// The codec builds requests in place in 36-byte caller buffers and checks replies; it never
// allocates. Its one piece of process-wide state is the random engine that draws the session
// value of init requests (reseeded by safecom_RandomInit). The CRC table is built at compile
// time, so a CRC is right even before safecom_Crc32TableInit was called.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SAFECOM_FRAME_BUFFER_SIZE = 36, /* every frame fits; callers pass zero-filled 36-byte buffers */
    SAFECOM_MAX_DATA = 20,          /* data bytes of one read or write */
    SAFECOM_MAX_SUB_ID = 7,
    SAFECOM_MAX_SAFETY_TAG = 0x1FFFFFFF,
    SAFECOM_MAX_SESSION_VALUE = 0xFF00,
    SAFECOM_CRC_MIN_LENGTH = 10,
    SAFECOM_CRC_MAX_LENGTH = 32,
    SAFECOM_INIT_REQUEST_SIZE = 15,
    SAFECOM_INIT_REPLY_SIZE = 19,
    SAFECOM_READ_REQUEST_SIZE = 16,
    SAFECOM_WRITE_REPLY_SIZE = 16,
    SAFECOM_EXCEPTION_SIZE = 14,
    SAFECOM_PAYLOAD_OFFSET = 12
};

/* The safety application's identification: sub id 0..7 in the low byte, 29-bit safety tag in
   the upper 32 bits of one 64-bit value. */
typedef struct safecom_id {
    uint8_t subId;
    uint32_t safetyTag;
} safecom_id_t;

typedef enum safecom_FrameType {
    SAFECOM_INIT_REQUEST = 0,
    SAFECOM_INIT_REPLY = 1,
    SAFECOM_READ_REQUEST = 2,
    SAFECOM_READ_REPLY = 3,
    SAFECOM_WRITE_REQUEST = 4,
    SAFECOM_WRITE_REPLY = 5,
    SAFECOM_EXCEPTION = 6 /* every type byte from 6 to 255 */
} safecom_FrameType;

typedef enum safecom_ValidationResult {
    SAFECOM_VALID = 0,
    SAFECOM_CRC_ERROR = 1,         /* CRC mismatch, or a read reply length outside 1..20 */
    SAFECOM_NO_REPLY = 2,          /* a frame missing, or not an init, read or write reply */
    SAFECOM_UNEXPECTED_REPLY = 3   /* a correct reply of another kind than the request asks for */
} safecom_ValidationResult;

/* 1; the table is built at compile time, the call is kept for the start-up sequence. */
int safecom_Crc32TableInit(void);
/* 1 and the CRC in *crc; 2 when a pointer is missing or the length is outside 10..32. */
int safecom_Crc32Calculate(const uint8_t* data, uint16_t length, uint32_t* crc);
/* The same CRC over any number of bytes, for checksums over more than one frame. */
uint32_t safecom_Crc32Block(const uint8_t* data, uint32_t length);

/* Reseeds the session-value engine from the operating system's random device; 1. */
int safecom_RandomInit(void);
/* 1 and a uniform value 0..0xFF00; 2 when the pointer is missing. */
int safecom_SessionValueCreate(uint32_t* value);

/* 0 when the frame was built, 1 on a bad argument. */
int safecom_InitRequestCreate(uint8_t* frame, safecom_id_t id);
int safecom_ReadRequestCreate(uint8_t* frame, safecom_id_t id, uint32_t counter, uint16_t address, uint16_t count);
int safecom_WriteRequestCreate(uint8_t* frame, safecom_id_t id, uint32_t counter, uint16_t address, uint16_t length,
                               const uint8_t* source);

safecom_ValidationResult safecom_ResponseValidate(const uint8_t* request, const uint8_t* reply);
/* The counter for the request after this frame; 0 when the frame is missing. */
uint32_t safecom_NextCounterGet(const uint8_t* frame);
safecom_FrameType safecom_FrameTypeGet(const uint8_t* frame);
/* Byte 12: the data of a read reply or write request; null when the frame is missing. */
const uint8_t* safecom_PayloadGet(const uint8_t* frame);
/* Byte 7: count or length; 0 when the frame is missing. */
uint8_t safecom_LengthGet(const uint8_t* frame);
/* Bytes 5-6; the frame must be given. */
uint16_t safecom_AddressGet(const uint8_t* frame);

/* Bytes 0-3, the frame address; 0 when the frame is missing. */
uint32_t safecom_FrameAddressGet(const uint8_t* frame);
/* The counter a reply or exception echoes: bytes 8-11 of read and write replies, bytes 6-9 of
   exception frames. 0 and *present 0 for every other frame (init replies echo none). */
uint32_t safecom_EchoedCounterGet(const uint8_t* frame, int* present);
/* Byte 5 of an exception frame. */
uint8_t safecom_ExceptionCodeGet(const uint8_t* frame);
/* Bytes of the frame that its type gives it (the CRC included); 0 for a missing frame or a
   read reply or write request whose length byte is outside 1..20. */
uint8_t safecom_FrameSizeGet(const uint8_t* frame);

#ifdef __cplusplus
}
#endif

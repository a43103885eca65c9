#pragma once

// Secure-session frames: frame id (1 byte), protocol version (u16), payload length L (u16),
// L payload bytes, CRC-16/MODBUS over everything before it (low byte first). Every integer is
// little-endian. The codec works in place in the caller's buffer: it keeps no state,
// allocates nothing, never throws and never logs. Each function returns false, leaving its
// outputs unspecified, when a pointer is null, the buffer is smaller than the function needs
// or a field check fails. A (pointer, length) input of length 0 may pass a null pointer.
// Sizes are 32-bit: callers pass larger sizes as 0xFFFFFFFF.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zek_message_id {
    ZEK_MESSAGE_ERROR = 1,        /* device to library: error code */
    ZEK_MESSAGE_INIT_REQUEST = 2, /* library to device: certificates and signature */
    ZEK_MESSAGE_INIT_REPLY = 3,   /* device to library: key-agreement point, certificates */
    ZEK_MESSAGE_ENCRYPTED = 4     /* both: one encrypted inner payload */
} zek_message_id_t;

enum {
    ZEK_VERSION = 0x0103,
    ZEK_HEADER_SIZE = 5,
    ZEK_CRC_SIZE = 2,
    ZEK_FRAME_OVERHEAD = ZEK_HEADER_SIZE + ZEK_CRC_SIZE,
    ZEK_FRAME_BUFFER_SIZE = 3149, /* every frame is built in a buffer of this size */
    ZEK_MAX_PAYLOAD_SIZE = ZEK_FRAME_BUFFER_SIZE - ZEK_FRAME_OVERHEAD,
    ZEK_HMAC_SIZE = 20,
    ZEK_IV_SIZE = 16,
    ZEK_SEQUENCE_NUMBER_SIZE = 4,
    ZEK_COORDINATE_SIZE = 32,
    ZEK_SIGNATURE_HALF_SIZE = 32,
    /* Encrypted frame payload: HMAC, IV, sequence number, then the ciphertext. */
    ZEK_ENCRYPTED_HMAC_OFFSET = 0,
    ZEK_ENCRYPTED_IV_OFFSET = 20,
    ZEK_ENCRYPTED_SEQUENCE_OFFSET = 36,
    ZEK_ENCRYPTED_CIPHERTEXT_OFFSET = 40,
    /* Init reply payload: Rx, Ry, HMAC, IV, then the ciphertext. */
    ZEK_INIT_REPLY_HMAC_OFFSET = 64,
    ZEK_INIT_REPLY_IV_OFFSET = 84,
    ZEK_INIT_REPLY_CIPHERTEXT_OFFSET = 100
};

/* --- Frames --------------------------------------------------------------------------- */

/* Writes id (0 to 255) and version and sets the payload length to 0. */
bool zek_MessageCreate(uint8_t* frame, uint32_t size, int id, uint16_t version);
bool zek_PayloadGet(uint8_t* frame, uint32_t size, uint8_t** payload);
bool zek_PayloadSizeGet(const uint8_t* frame, uint32_t size, uint16_t* payloadSize);
bool zek_MessageIdGet(const uint8_t* frame, uint32_t size, int* id);
bool zek_VersionGet(const uint8_t* frame, uint32_t size, uint16_t* version);
/* L + 7, from the stored payload length. */
bool zek_MessageSizeGet(const uint8_t* frame, uint32_t size, uint16_t* messageSize);
/* Writes L, then the CRC over the first L + 5 bytes at offset 5 + L. Needs L + 7 bytes. */
bool zek_MessageFinalize(uint8_t* frame, uint32_t size, uint16_t payloadSize);
/* True when the CRC at 5 + L matches; bytes after the CRC are tolerated. */
bool zek_MessageCheck(const uint8_t* frame, uint32_t size);
/* Error frames (id 1) only; the code is the first payload byte, so L must be at least 1. */
bool zek_ErrorCodeGet(const uint8_t* frame, uint32_t size, int* errorCode);

/* size - 7, or 0 below 7 bytes; at most 0xFFFF, the largest length the field can carry. */
uint16_t zek_MaxPayloadSizeGet(uint32_t size);
/* CRC-16/MODBUS; 0xFFFF for a null pointer or fewer than 2 bytes. */
uint16_t zek_CrcCalculate(const uint8_t* data, uint32_t length);

/* --- Encrypted frames (id 4) ---------------------------------------------------------- */

/* Creates an id 4 frame of version 0x0103; hands out the payload and its maximum size
   (zek_MaxPayloadSizeGet). */
bool zek_EncryptedMessageCreate(uint8_t* frame, uint32_t size, uint8_t** payload, uint16_t* maxPayloadSize);
bool zek_HMacGet(uint8_t* frame, uint32_t size, uint8_t** hmac);
bool zek_IVGet(uint8_t* frame, uint32_t size, uint8_t** iv);
bool zek_EncryptedPayloadGet(uint8_t* frame, uint32_t size, uint8_t** ciphertext);
/* Writes *counter as the frame's sequence number, then increments it. Fails for a counter
   of 0, which is where a send counter ends after its last number, 0xFFFFFFFF. */
bool zek_SequenceNumberSet(uint8_t* frame, uint32_t size, uint32_t* counter);
/* Reads the frame's sequence number without judging it. */
bool zek_SequenceNumberGet(const uint8_t* frame, uint32_t size, uint32_t* number);
/* Succeeds when the frame's number is greater than last and hands it out in *received;
   last is not changed. A receiver commits the number only after the frame's MAC has been
   checked, so that a forged frame cannot move the window. */
bool zek_SequenceNumberVerify(const uint8_t* frame, uint32_t size, uint32_t last, uint32_t* received);
/* zek_SequenceNumberVerify, then stores the number in *last. */
bool zek_SequenceNumberCheck(const uint8_t* frame, uint32_t size, uint32_t* last);
/* Ciphertext length L - 40 from the frame's payload length L; fails below 40. */
bool zek_EncryptedPayloadSizeGet(uint16_t payloadSize, uint16_t* ciphertextSize);

/* --- Handshake frames ----------------------------------------------------------------- */

/* Builds and finalizes the whole init request frame (id 2, version 0x0103): r, s and the
   three certificates, each after its u16 length. Fails when the frame does not fit the
   buffer or its payload would not fit the 16-bit length field. */
bool zek_InitRequestCreate(uint8_t* frame, uint32_t size, const uint8_t* r, const uint8_t* s,
                           const uint8_t* certificate1, uint16_t length1,
                           const uint8_t* certificate2, uint16_t length2,
                           const uint8_t* certificate3, uint16_t length3);

/* The init reply getters take the payload of an id 3 frame and its size. */
bool zek_InitReplyRxRyGet(const uint8_t* payload, uint32_t size, const uint8_t** rx, const uint8_t** ry);
bool zek_InitReplyHMacGet(const uint8_t* payload, uint32_t size, const uint8_t** hmac);
bool zek_InitReplyIVGet(const uint8_t* payload, uint32_t size, const uint8_t** iv);
bool zek_InitReplyEncrypedBufferGet(const uint8_t* payload, uint32_t size, const uint8_t** ciphertext,
                                    uint32_t* length);

/* These two take the decrypted part of the init reply. */
bool zek_InitReplySignatureGet(const uint8_t* decrypted, uint32_t size, const uint8_t** r, const uint8_t** s);
/* Note the order of the outputs: the second certificate first. */
bool zek_InitReplyCertsGet(const uint8_t* decrypted, uint32_t size, const uint8_t** certificate2,
                           uint16_t* length2, const uint8_t** certificate1, uint16_t* length1);

#ifdef __cplusplus
}
#endif

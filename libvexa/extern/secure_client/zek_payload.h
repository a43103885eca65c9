#pragma once

// Inner payloads: the plaintext of an encrypted secure-session frame, one payload-id byte
// followed by its fields (integers little-endian). Builders write exactly their payload into
// the caller's buffer and report the bytes written; parsers check the id and the value
// range and accept trailing bytes. Same rules as the frame codec: no state, no allocation,
// no exceptions, false on a null pointer, a short buffer or a failed field check.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zek_payload_id {
    ZEK_PAYLOAD_SERVER_AUTH_RESPONSE = 1,  /* library to device */
    ZEK_PAYLOAD_CLIENT_AUTH_RESPONSE = 2,  /* device to library */
    ZEK_PAYLOAD_CONTAINER = 3,             /* both: one object-access container */
    ZEK_PAYLOAD_SYSTEM_ACCOUNT = 4,
    ZEK_PAYLOAD_USER_NAME = 5,
    ZEK_PAYLOAD_PASSWORD = 6,
    ZEK_PAYLOAD_TOTP_INIT = 7,
    ZEK_PAYLOAD_TOTP_CHALLENGE = 8,
    ZEK_PAYLOAD_TOTP_RESPONSE = 9,
    ZEK_PAYLOAD_CERTIFICATE_INIT = 10,
    ZEK_PAYLOAD_CERTIFICATE_CHALLENGE = 11,
    ZEK_PAYLOAD_CERTIFICATE_RESPONSE = 12,
    ZEK_PAYLOAD_PAIRING_REQUEST = 13,
    ZEK_PAYLOAD_PAIRING_REPLY = 14,
    ZEK_PAYLOAD_PAIRING_CODE_REQUEST = 15,
    ZEK_PAYLOAD_PAIRING_CODE_REPLY = 16,
    ZEK_PAYLOAD_AUTH_RESULT = 17,
    ZEK_PAYLOAD_FACTOR_REQUEST = 18,
    ZEK_PAYLOAD_CLOSE = 19,
    /* 20 is not used */
    ZEK_PAYLOAD_ADMIN_SETUP_REQUEST = 21,
    ZEK_PAYLOAD_ADMIN_SETUP_REPLY = 22
} zek_payload_id_t;

/* The device's answer to an admin setup request. The library passes the value on and gives
   it no meaning of its own. */
typedef enum zek_admin_errorcode {
    ZEK_ADMIN_ERRORCODE_0 = 0,
    ZEK_ADMIN_ERRORCODE_1 = 1,
    ZEK_ADMIN_ERRORCODE_2 = 2,
    ZEK_ADMIN_ERRORCODE_3 = 3,
    ZEK_ADMIN_ERRORCODE_4 = 4,
    ZEK_ADMIN_ERRORCODE_5 = 5
} zek_admin_errorcode_t;

enum {
    ZEK_CLIENT_AUTH_ACK = 2,     /* acknowledgement byte of the client authentication response */
    ZEK_AUTH_RESULT_FAILED = 0,
    ZEK_AUTH_RESULT_SUCCEEDED = 1,
    ZEK_AUTH_RESULT_LOCKED = 2,  /* failed because the interface is locked */
    ZEK_USER_NAME_SIZE = 82,
    ZEK_ADMIN_PASSWORD_SIZE = 258,
    ZEK_PASSWORD_DIGEST_SIZE = 32,
    ZEK_CHALLENGE_SIZE = 32
};

/* --- Builders: buffer, size, bytes written, inputs ------------------------------------- */

bool zek_ServerAuthResponseCreate(uint8_t* buffer, uint32_t size, uint16_t* written);
/* Account types travel as one byte; 0 and 6 are refused, and so is anything outside 0..255. */
bool zek_SystemAccountCreate(uint8_t* buffer, uint32_t size, uint16_t* written, int accountType);
/* The first 82 bytes of the name, zero-filled up to 82. */
bool zek_UserNameCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const char* name, uint16_t length);
bool zek_PasswordCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const uint8_t* digest);
bool zek_TotpInitCreate(uint8_t* buffer, uint32_t size, uint16_t* written);
bool zek_TotpResponseCreate(uint8_t* buffer, uint32_t size, uint16_t* written, uint32_t code);
/* Fails when the payload would not fit the buffer or the 16-bit count of bytes written. */
bool zek_CertificateInitCreate(uint8_t* buffer, uint32_t size, uint16_t* written,
                               const uint8_t* certificate1, uint16_t length1,
                               const uint8_t* certificate2, uint16_t length2);
bool zek_CertificateResponseCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const uint8_t* r,
                                   const uint8_t* s);
bool zek_PairingReplyCreate(uint8_t* buffer, uint32_t size, uint16_t* written, uint64_t code);
/* name: 82 bytes, password: 258 bytes, both already zero-filled by the caller. */
bool zek_AdminSetupRequestCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const uint8_t* name,
                                 const uint8_t* password);

/* --- Parsers --------------------------------------------------------------------------- */

bool zek_DecryptedPayloadIdGet(const uint8_t* buffer, uint32_t size, int* payloadId);
bool zek_ClientAuthResponseGet(const uint8_t* buffer, uint32_t size, uint8_t* acknowledgement);
/* Results 0 to 2; 3 and above are refused. */
bool zek_AuthResultGet(const uint8_t* buffer, uint32_t size, int* result);
bool zek_CertificateChallengeGet(const uint8_t* buffer, uint32_t size, const uint8_t** challenge);
bool zek_TotpChallengeGet(const uint8_t* buffer, uint32_t size, uint64_t* challenge);
bool zek_PairingCodeReplyGet(const uint8_t* buffer, uint32_t size, uint64_t* code);
/* Codes 0 to 5; 6 and above are refused. */
bool zek_AdminSetupReplyGet(const uint8_t* buffer, uint32_t size, int* errorCode);

#ifdef __cplusplus
}
#endif

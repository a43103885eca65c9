#pragma once

/* The secure session's building blocks for host programs without the class interface: the
   frame CRC, MAC, encryption and decryption under the session keys, key derivation, the
   connection certificate, certificate-chain and signature checks, signatures, the password
   digest and TOTP codes. They work on one process-wide session context and one
   process-wide token, both made on first use; the first use of the token also registers
   one YubiKey backend with the token backends.

   Fixed lengths: IV 16 bytes, MAC 20 bytes, each coordinate 32 bytes, each signature half
   32 bytes, password digest 32 bytes. The MAC, encryption and decryption functions need the
   session keys of zek_deriveKeyFrom.

   No exception leaves these functions. A failure (keys not derived, a certificate that does
   not parse, a point off the curve, bad padding, a null pointer for bytes to be read or
   written) is written to the debug output and reported as the failure value: 0, false, or,
   for the functions without a result, output buffers filled with zero bytes.

   No locks: the host calls them from one thread at a time. */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* CRC-16/MODBUS of the frame bytes; 0xFFFF for fewer than 2 bytes. */
uint16_t zek_calculateCRC(const uint8_t* data, int length);

/* HMAC-SHA1 under the send MAC key into 20 bytes at mac. */
void zek_calclulateHMAC(const uint8_t* data, size_t length, uint8_t* mac);
/* Checks the 20 bytes at mac under the receive MAC key. */
bool zek_verifyHMAC(const uint8_t* data, size_t length, const uint8_t* mac);

/* AES-CBC with X9.23 padding and the 16-byte IV. The result is copied to dst and its length
   returned when it fits into dstLength; otherwise 0 and dst is left alone. */
size_t zek_encrypt(const uint8_t* data, size_t length, uint8_t* dst, size_t dstLength, const uint8_t* iv);
size_t zek_decrypt(const uint8_t* data, size_t length, uint8_t* dst, size_t dstLength, const uint8_t* iv);

/* Selects AES-256, then derives the session keys from the device's ephemeral point (x, y),
   32 bytes each. The earlier keys are gone even when the point is refused. */
void zek_deriveKeyFrom(const uint8_t* x, const uint8_t* y);

/* Makes a new connection key and certificate and copies the certificate's DER when it fits
   (its length is returned), otherwise 0. The new key is used by later derivations either
   way. */
size_t zek_createSelfSignedCertificate(uint8_t* dst, size_t dstLength);

/* The device certificate (DER or PEM) whose key zek_verifySignature checks against. A
   certificate that is refused leaves no device certificate in place. */
void zek_useServerCertificate(const uint8_t* certificate, size_t length);

/* True when certificate chains through extra to anchor and every check passes. */
bool zek_checkCertificates(const uint8_t* extra, size_t extraLength, const uint8_t* certificate,
                           size_t certificateLength, const uint8_t* anchor, size_t anchorLength);

/* ECDSA (brainpool256r1, SHA-256) of r and s over the message, against the device
   certificate. */
bool zek_verifySignature(const uint8_t* message, size_t length, const uint8_t* r, const uint8_t* s);

/* Signs with the process-wide fixed key; r and s receive 32 bytes each. */
void zek_signMessage(const uint8_t* message, size_t length, uint8_t* r, uint8_t* s);
/* Signs with the big-endian private scalar at key. */
void zek_signMessageWithKey(const uint8_t* key, size_t keyLength, const uint8_t* message, size_t length,
                            uint8_t* r, uint8_t* s);
/* As zek_signMessageWithKey; true when signed, false with r and s untouched otherwise. */
bool zek_getCertResponse(const uint8_t* key, size_t keyLength, const uint8_t* message, size_t length, uint8_t* r,
                         uint8_t* s);

/* The password factor's digest: SHA-256 of the first 258 password bytes, zero-filled. */
void zek_hashPassword(const char* password, size_t length, uint8_t* digest);

/* TOTP code (HMAC-SHA1, 10-second period, 6 digits) of the secret for the device's time. */
uint32_t zek_calculateTokenResponse(uint64_t time, const uint8_t* secret, size_t secretLength);
/* Looks for a usable token among the registered backends; true when one is found. */
bool zek_findToken(void);
/* TOTP code of the token found for the device's challenge; 0 on failure. The first argument
   is not used. */
uint32_t zek_getTokenResponse(const void* unused, uint64_t challenge);
/* Nothing to release: kept for hosts that call it. */
void zek_releaseToken(void);

#ifdef __cplusplus
}
#endif

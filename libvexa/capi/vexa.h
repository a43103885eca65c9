#ifndef VEXA_H
#define VEXA_H

/* vexalib for host programs that are not Qt programs: flame monitor sessions through plain C
   functions. C99; link with "pkg-config --cflags --libs vexa".

   Sessions. A session lives in one of VEXA_SLOT_COUNT slots, numbered 0 to 19, and is named
   by its slot number. A host finds a device (vexa_scanStartUSB, vexa_scanNext polled until
   the device shows, vexa_serialNumber to tell devices apart, vexa_scanStop), connects a free
   slot to it (vexa_connect), loads the certificate set and key (vexa_loadCertficatesFromPath,
   vexa_loadPrivateKeyFromPath), logs in (one of the vexa_login functions), works with the
   device and ends with vexa_disconnect. vexa_connectToFirstUsbDevice and
   vexa_connectToModbusDevice connect without a scan.

   Results. A bool result is one byte: 1 true, 0 false. Every function names its failure
   value. A session function given a slot of 20 or more, or an empty slot, returns its
   failure value at once and sends nothing. A pointer the function would read or write that
   is NULL (with a non-zero length, where a length comes with it) gives the failure value,
   and nothing happens. Out-parameters are written only on success. No exception or other
   error of the library leaves a function: each ends in its failure value.

   Texts. Texts handed in are zero-terminated UTF-8, paths in the process's narrow code page;
   the library copies them during the call and keeps no pointer into host memory. Texts
   handed out are copied without a terminating zero unless a function says otherwise.

   Threads. The interface keeps process-wide state (slots, scan list, soft token) and takes
   no lock: one call at a time, from any thread. A host that calls from several threads
   serialises its calls itself, for example with one mutex around every call. A call blocks
   until the device has answered or the link has timed out; the login callbacks run inside
   the login call, on the caller's thread. */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Number of session slots (slot numbers 0 to VEXA_SLOT_COUNT - 1). */
#define VEXA_SLOT_COUNT 20

/* Results of the login functions. */
#define VEXA_LOGIN_FAILED 0           /* refused, or the secure session did not come up */
#define VEXA_LOGIN_SUCCEEDED 1
#define VEXA_LOGIN_INTERFACE_LOCKED 2 /* the device locks logins for a while */
#define VEXA_LOGIN_NOT_ATTEMPTED 255  /* bad slot or argument: nothing installed, nothing sent */

/* Account numbers of vexa_login_system and its relatives: system accounts that stand in for a
   user name. Other numbers reach the device unchanged. */
#define VEXA_ACCOUNT_ANONYMOUS 1
#define VEXA_ACCOUNT_TOKEN_1 2
#define VEXA_ACCOUNT_TOKEN_2 3
#define VEXA_ACCOUNT_RECOVERY 5

/* ---- Scanning -------------------------------------------------------------------------- */

/* Starts a scan for flame monitors on Bluetooth LE, on every serial port (Modbus RTU, slave
   addresses 28 to 247) or on USB. Each start stops a scan still running and empties the list
   of found devices: indices handed out before are void. 1 while scanning. 0 when the
   interface is not available here (Bluetooth: no permission or no powered adapter; Modbus: no
   serial port that opens) or there is nothing to scan (USB: no device plugged in); the list
   is empty then. Bluetooth needs a Qt application object: in a host without one the library
   makes its own at the first vexa_scanStartBLE and keeps it until it is unloaded (a Qt host
   makes its own before that call); the discovery then progresses while the host polls
   vexa_scanNext on the thread that started the scan. One call at a time, any thread. */
uint8_t vexa_scanStartBLE(void);
uint8_t vexa_scanStartModbus(void);
uint8_t vexa_scanStartUSB(void);

/* The next device found since the last call: its index in the list (0, 1, ... in the order
   found). -1 when nothing new has been found at this moment (poll again) or no scan was
   started. With the library's own Qt application object (see vexa_scanStartBLE) each call
   first runs the calling thread's pending Qt events. One call at a time, any thread. */
int32_t vexa_scanNext(void);

/* Stops the scan. 0 when no scan start ever passed its availability check, else 1 (also when
   the scan had stopped). One call at a time, any thread. */
uint8_t vexa_scanStop(void);

/* Copies the device's Bluetooth name (what it advertises, or the text of its Bluetooth-name
   object on USB and Modbus) of list entry index to dst, followed by a zero when dstLen leaves
   room for one. 1 on success. 0 when index is not in the list, dst is NULL with a non-zero
   dstLen, or dstLen is less than the name's length; dst is left unchanged then. The name's
   length is not reported: give room for its zero and read up to it. One call at a time, any
   thread. */
uint8_t vexa_serialNumber(uint32_t index, char* dst, uint16_t dstLen);

/* ---- Sessions -------------------------------------------------------------------------- */

/* Puts a new session into slot and opens the link to list entry index. A session already in
   the slot is logged out (its result ignored) and released first. 1 when the link is open.
   0 for slot 20 or more or an index not in the list (the slot is left as it was), or when
   the link cannot be opened: the slot then holds the new, unconnected session, whose calls
   fail, until vexa_disconnect. One call at a time, any thread. */
uint8_t vexa_connect(uint32_t slot, uint32_t index);

/* As vexa_connect, with the first flame monitor found on USB by a scan of its own (the scan
   list stays as it is). 0 also when none is found; the slot is then left as it was. One call
   at a time, any thread. */
uint8_t vexa_connectToFirstUsbDevice(uint32_t slot);

/* As vexa_connect, with the Modbus RTU slave at slaveAddress on serial port number port
   (ttyS0-31 are 1-32, ttyUSB0-63 are 33-96, ttyACM0-63 are 97-160), without a scan. One call
   at a time, any thread. */
uint8_t vexa_connectToModbusDevice(uint32_t slot, uint8_t port, uint8_t slaveAddress);

/* Logs the session out (its result ignored) and empties the slot; what the login functions
   kept of passwords and keys is wiped. Does nothing for slot 20 or more or an empty slot. One
   call at a time, any thread. */
void vexa_disconnect(uint32_t slot);

/* The connected device's 64-bit type code, as its identification reports it. 0 on failure
   (bad or empty slot, no answer, no type in the answer). One call at a time, any thread. */
uint64_t vexa_connectedDeviceType(uint32_t slot);

/* The connected device's 32-bit status word, as its identification reports it. 0 on failure
   (bad or empty slot, no answer, no status in the answer). One call at a time, any thread. */
uint32_t vexa_connectedDeviceStatus(uint32_t slot);

/* The library's version, "01.00Z0000": a constant zero-terminated text, the same pointer on
   every call. Any thread, any time. */
const char* vexa_libVersion(void);

/* The session's last errors, read without a request. vexa_lastTavoError: the object-access
   exception code of the last failed request (0 none, 1 to 12), 0 for a bad or empty slot.
   vexa_lastSafetyError: the safety exception code of the last failed safety exchange (0 to
   4), 255 when none or for a bad or empty slot. vexa_lastGatewayError: error value index (0
   or 1) of the safety gateway's last answer, 0 for another index or a bad or empty slot. One
   call at a time, any thread. */
uint8_t vexa_lastTavoError(uint32_t slot);
uint8_t vexa_lastSafetyError(uint32_t slot);
uint8_t vexa_lastGatewayError(uint32_t slot, uint8_t index);

/* ---- Certificates and login ------------------------------------------------------------ */

/* Load the certificate set before a session's first login, after the connect: the five
   certificate files of folder dir ("orvan.iacs.crt", "sm.orvan.iacs.crt",
   "kivo-pd.orvan.iacs.crt", "eec.kivo-pd.orvan.iacs.crt", "zek.fw.orvan.iacs.crt"), and the
   tool's private key, file "eec.kivo-pd.orvan.iacs.key" of folder dir (32 raw bytes). The
   library ships no key of its own unless one was built in: a host loads its key with
   vexa_loadPrivateKeyFromPath. 1 when every file was read. 0 for a bad or empty slot, dir
   NULL, or a file missing or unreadable. (The first name is spelled as hosts link it.) One
   call at a time, any thread. */
uint8_t vexa_loadCertficatesFromPath(uint32_t slot, const char* dir);
uint8_t vexa_loadPrivateKeyFromPath(uint32_t slot, const char* dir);

/* The login functions answer the device's questions with what they are given, log the user
   in and return one of the VEXA_LOGIN_ results. The first login of a session sets up its
   secure session. Each installs its answers on the session (a later login keeps those it
   does not replace: a password given to vexa_login still answers a later vexa_login_token)
   until the slot is emptied or replaced; they are copies, wiped then.

   VEXA_LOGIN_NOT_ATTEMPTED (255) for slot 20 or more, an empty slot, a NULL text, a NULL
   range with a non-zero length, or a PIN outside the rule below: nothing is installed and
   nothing reaches the device. One call at a time, any thread.

   user, password: zero-terminated texts. account: a VEXA_ACCOUNT_ number. cert, issuerCert:
   the user's certificate and the certificate that issued it (PEM or DER), certLen and
   issuerLen bytes. key: the certificate's raw private scalar (32 bytes, big-endian), keyLen
   bytes. tokenSlot: the soft-token secret (vexa_storeTokenSecret) whose TOTP codes answer;
   with exactly one secret stored, that one answers whatever tokenSlot says; otherwise a
   tokenSlot naming no stored secret answers no code (the login fails without costing an
   attempt). pin: the hardware token's PIN as a number of 6 to 8 decimal digits (100000 to
   99999999): a PIN with leading zeros cannot be given. */
uint8_t vexa_login(uint32_t slot, const char* user, const char* password);
uint8_t vexa_login_pw_token(uint32_t slot, const char* user, const char* password, int32_t tokenSlot);
uint8_t vexa_login_token(uint32_t slot, const char* user, int32_t tokenSlot);
uint8_t vexa_login_system(uint32_t slot, int32_t account, const char* cert, uint16_t certLen,
                          const char* issuerCert, uint16_t issuerLen, const uint8_t* key, uint16_t keyLen);
uint8_t vexa_login_system_token(uint32_t slot, int32_t account, const char* cert, uint16_t certLen,
                                const char* issuerCert, uint16_t issuerLen, const uint8_t* key, uint16_t keyLen,
                                int32_t tokenSlot);
/* The certificate and its signature come from a YubiKey (PIV slot 9C), unlocked with pin.
   Without a YubiKey, or with a wrong PIN, no certificate or signature is offered and the
   login fails. */
uint8_t vexa_login_system_certs_from_token(uint32_t slot, int32_t account, int32_t pin);

/* Stores a TOTP secret (the raw key, len bytes) in the process's soft token, shared by all
   sessions, and returns its token slot: 0, 1, 2, ... in the order stored. A secret cannot be
   removed; the soft token is wiped when the library is unloaded. -1 when secret is NULL with
   a non-zero len, or the secret cannot be stored. One call at a time, any thread. */
int32_t vexa_storeTokenSecret(const uint8_t* secret, size_t len);

#ifdef __cplusplus
}
#endif

#endif /* VEXA_H */

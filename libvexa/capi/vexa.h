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

/* ---- Device objects and security settings ----------------------------------------------

   All of these need a connected session, logged in with the roles the object asks for. On a
   failed request vexa_lastTavoError tells the device's exception code. */

/* Reads object objectId of exactly size bytes into dst, whatever the library knows of the
   object. 1 on success. 0 for a bad or empty slot, dst NULL with a non-zero size, a failed
   request, or when the device answers with another size; dst is left unchanged then. */
uint8_t vexa_readParameter(uint32_t slot, uint16_t objectId, void* dst, uint16_t size);
/* Writes the size bytes at src to object objectId; size 0 writes the object with no data. 1
   when the device took it. 0 for a bad or empty slot, src NULL with a non-zero size, or a
   failed request. */
uint8_t vexa_writeParameter(uint32_t slot, uint16_t objectId, const void* src, uint16_t size);

/* The security settings: the number of authentications allowed per time frame (2 bytes), the
   time frame (4), the least password length (2) and the session's inactivity time-out (4),
   in the device's units. Getters write *value only on success (0 for a NULL value, without
   a request); setters write the value little-endian. 1 on success. */
uint8_t vexa_getAuthRetryCount(uint32_t slot, uint16_t* value);
uint8_t vexa_setAuthRetryCount(uint32_t slot, uint16_t value);
uint8_t vexa_getAuthRetryTimeFrame(uint32_t slot, uint32_t* value);
uint8_t vexa_setAuthRetryTimeFrame(uint32_t slot, uint32_t value);
uint8_t vexa_getPasswordLength(uint32_t slot, uint16_t* value);
uint8_t vexa_setPasswordLength(uint32_t slot, uint16_t value);
uint8_t vexa_getSessionTimeout(uint32_t slot, uint32_t* value);
uint8_t vexa_setSessionTimeout(uint32_t slot, uint32_t value);

/* Longest initial password (recovery PUK) in bytes. */
#define VEXA_INITIAL_PASSWORD_MAX 258

/* The initial password (recovery PUK) as text without its padding zeros. *inOutLen gives
   dst's room; on success the text is copied (no terminating zero) and *inOutLen set to its
   length (0 for an empty text). 0 when dst or inOutLen is NULL, the request fails, or the text
   is longer than the room; nothing is written then. */
uint8_t vexa_getInitialPassword(uint32_t slot, char* dst, uint16_t* inOutLen);
/* Sets the initial password to the len bytes of text (at most VEXA_INITIAL_PASSWORD_MAX). 0
   without a request for a longer text or text NULL with a non-zero len. */
uint8_t vexa_setInitialPassword(uint32_t slot, const char* text, uint16_t len);

/* Not supported by the device: each returns 0 and writes nothing. */
uint8_t vexa_getPasswordExpiry(uint32_t slot, uint32_t* seconds);
uint8_t vexa_setPasswordExpiry(uint32_t slot, uint32_t seconds);

/* The role mask (VEXA_ROLE_ bits) of the session's logged-in user; 0 on failure. */
uint32_t vexa_getCurrentUserRoles(uint32_t slot);

/* Role bits of device accounts. */
#define VEXA_ROLE_CONTROL_SYSTEM 0x1u
#define VEXA_ROLE_OPERATOR 0x2u
#define VEXA_ROLE_TECHNICIAN 0x4u
#define VEXA_ROLE_MANUFACTURER 0x8u
#define VEXA_ROLE_SECURITY_USER 0x10u
#define VEXA_ROLE_SECURITY_ADMIN 0x20u
#define VEXA_ROLE_SAFETY_EXPERT 0x40u
#define VEXA_ROLE_MODBUS 0x80u
#define VEXA_ROLE_BLUETOOTH 0x100u
#define VEXA_ROLE_USB 0x200u
#define VEXA_ROLE_DEVELOPER 0x400u
#define VEXA_ROLE_UPDATE_SPECIALIST 0x800u

/* ---- Safety parameters ------------------------------------------------------------------ */

/* Opens the safety protocol with the connected device's safety tag; call it once per session
   before the first safety-parameter access. 1 when the device answered. On failure
   vexa_lastSafetyError and vexa_lastGatewayError tell why. */
uint8_t vexa_safetyInit(uint32_t slot, uint32_t safetyTag);
/* Reads (writes) the safety parameter of size bytes at address into dst (from src). 1 on
   success. 0 for a bad or empty slot, a NULL buffer with a non-zero size, or a refused or
   failed exchange (dst is left unchanged); vexa_lastSafetyError then tells the device's
   safety exception (0 an illegal value), vexa_lastGatewayError the gateway's errors. */
uint8_t vexa_readSafetyParameter(uint32_t slot, uint16_t address, void* dst, uint8_t size);
uint8_t vexa_writeSafetyParameter(uint32_t slot, uint16_t address, const void* src, uint8_t size);

/* Where a safety parameter lies, without a session: param is the parameter's number (its
   offset within a range block, 710 and up for those that belong to no range), section the
   copy of the safety memory (0 or 1), range the measuring range (0 A to 3 D; range A for
   vexa_getSafetyParameterId). The size is 0 for an unknown parameter. */
uint16_t vexa_getSafetyParameterId(uint16_t param, uint8_t section);
uint16_t vexa_getSafetyParameterIdForRange(uint16_t param, uint8_t section, uint8_t range);
uint8_t vexa_getSafetyParameterSize(uint16_t param);

/* ---- Users, tokens and system accounts ---------------------------------------------------

   Each call asks the device afresh; nothing is cached. Change functions return 1 when the
   device reported the change as done, else 0. Texts are passed as a pointer and a length (no
   terminating zero needed); a NULL text with a non-zero length gives 0 (0xFFFF for the
   finders) without a request. The library wipes its copies of passwords and secrets.
   userSlot: a user account slot (0 to 7). tokenSlot: a token slot (0 to 7). account: a
   system account, 0 Manufacturer, 1 Service, 2 Recovery (TOTP), 3 Recovery (PUK), 4 to 7
   the anonymous access over Modbus, USB, Bluetooth and paired Bluetooth. roles: VEXA_ROLE_
   bits. tokens: a mask of token slots (bit n = token slot n). */

/* Longest account name in bytes. */
#define VEXA_USER_NAME_MAX 82

uint8_t vexa_createUser(uint32_t slot, uint16_t userSlot, const char* name, uint16_t nameLen);
uint8_t vexa_deleteUser(uint32_t slot, uint16_t userSlot);
uint8_t vexa_renameUser(uint32_t slot, uint16_t userSlot, const char* name, uint16_t nameLen);
uint8_t vexa_setUserEnabled(uint32_t slot, uint16_t userSlot, bool enabled);
uint8_t vexa_userUnlock(uint32_t slot, uint16_t userSlot);
uint8_t vexa_enableUser2FA(uint32_t slot, uint16_t userSlot, bool enabled);
uint8_t vexa_enableUserPassword(uint32_t slot, uint16_t userSlot, bool enabled);

/* Password status of vexa_setUserPassword. */
#define VEXA_PASSWORD_NO_REQUEST 0 /* the request did not reach the device's verdict */
#define VEXA_PASSWORD_CHANGED 1
#define VEXA_PASSWORD_INVALID 2    /* against the device's password rules */
#define VEXA_PASSWORD_REUSED 3     /* one of the account's recent passwords */

/* Sets the account's password. *status, when status is not NULL, gets a VEXA_PASSWORD_ value
   (or another status of the device) whatever the outcome, except for a bad or empty slot and
   a NULL password with a non-zero length, where nothing is written. 1 when changed. */
uint8_t vexa_setUserPassword(uint32_t slot, uint16_t userSlot, const char* password, uint16_t passwordLen,
                             uint8_t* status);
uint8_t vexa_setUserRoles(uint32_t slot, uint16_t userSlot, uint32_t roles);
uint8_t vexa_changeUserToken(uint32_t slot, uint16_t userSlot, uint32_t tokens);
/* Stores a TOTP secret of secretLen bytes (1 to 40) under a name in token slot tokenSlot. */
uint8_t vexa_addToken(uint32_t slot, uint16_t tokenSlot, const char* name, uint16_t nameLen, const uint8_t* secret,
                      uint8_t secretLen);
uint8_t vexa_removeToken(uint32_t slot, uint16_t tokenSlot);
uint8_t vexa_sysAccountSetEnabled(uint32_t slot, uint16_t account, bool enabled);
uint8_t vexa_sysAccountSet2FAEnabled(uint32_t slot, uint16_t account, bool enabled);
uint8_t vexa_sysAccountSetRoles(uint32_t slot, uint16_t account, uint32_t roles);
uint8_t vexa_sysAccountSetTokens(uint32_t slot, uint16_t account, uint32_t tokens);

/* Getters: 1 or 0 for a status bit (enabled, second factor required, locked), the mask for
   roles and tokens; 0 also for a free slot or a failed read. */
uint8_t vexa_getUserEnabled(uint32_t slot, uint16_t userSlot);
uint8_t vexa_getUser2FA(uint32_t slot, uint16_t userSlot);
uint8_t vexa_getUserLocked(uint32_t slot, uint16_t userSlot);
uint32_t vexa_getUserRoles(uint32_t slot, uint16_t userSlot);
uint32_t vexa_getUserTokens(uint32_t slot, uint16_t userSlot);
/* Copies the account's name (at most VEXA_USER_NAME_MAX bytes, no terminating zero) to dst,
   which must have room for VEXA_USER_NAME_MAX bytes, and stores its length in *nameLen.
   Exactly the name's bytes are written. 0 for a free slot, a failed read, or dst or nameLen
   NULL; nothing is written then. */
uint8_t vexa_getUserName(uint32_t slot, uint16_t userSlot, char* dst, size_t* nameLen);
uint8_t vexa_sysAccountGet2FAEnabled(uint32_t slot, uint16_t account);
uint32_t vexa_sysAccountGetRoles(uint32_t slot, uint16_t account);
uint32_t vexa_sysAccountGetTokens(uint32_t slot, uint16_t account);

/* Slot finders: the first free user (token) slot, or the first whose name is exactly the one
   given, in slot order over all eight slots; VEXA_NO_SLOT when none is, the names cannot be
   read, or for a bad or empty session slot. (vexa_findEmpyUserSlot is spelled as hosts link
   it.) */
#define VEXA_NO_SLOT 0xFFFFu
uint16_t vexa_findEmpyUserSlot(uint32_t slot);
uint16_t vexa_findEmptyTokenSlot(uint32_t slot);
uint16_t vexa_findUserSlot(uint32_t slot, const char* name, uint16_t nameLen);
uint16_t vexa_findTokenSlot(uint32_t slot, const char* name, uint16_t nameLen);

/* ---- Bluetooth module firmware and token signing ---------------------------------------- */

/* Results of vexa_uploadBleFirmware. */
#define VEXA_UPLOAD_DONE 0          /* sent, and the device confirmed the image */
#define VEXA_UPLOAD_NO_SESSION 1    /* bad or empty slot */
#define VEXA_UPLOAD_FILE_UNUSABLE 2 /* path NULL or empty, the file cannot be read, or it is larger
                                       than an update carries (1048575 bytes at most) */
#define VEXA_UPLOAD_REFUSED 3       /* the device refused to start the update */
#define VEXA_UPLOAD_FAILED 4        /* the transfer or the device's check of the image failed */

/* Sends the firmware image in the file at path (pathLen bytes, no terminating zero needed) to
   the device's Bluetooth LE module through the logged-in session. The file is checked and
   read before anything is sent. */
uint8_t vexa_uploadBleFirmware(uint32_t slot, const char* path, uint16_t pathLen);

/* Results of vexa_yubikey_sign_data. */
#define VEXA_SIGN_DONE 0
#define VEXA_SIGN_NO_TOKEN 1    /* no YubiKey found */
#define VEXA_SIGN_PIN_REFUSED 2 /* wrong PIN, a PIN without 6 to 8 digits, or not authenticated */
#define VEXA_SIGN_FAILED 3      /* another error of the token */
#define VEXA_SIGN_NO_ROOM 5     /* dst's room too small (256 bytes needed), a NULL buffer, or a
                                   malformed answer of the token */

/* Signs the len bytes at data with the RSA-2048 key of the attached YubiKey (PIV slot 9A,
   SHA-256 in a PKCS #1 v1.5 block), unlocked with pin, a number of 6 to 8 decimal digits
   (100000 to 99999999; a PIN outside is refused before the token is asked). *inOutLen gives
   dst's room; on success the signature is copied to dst and *inOutLen set to its length. On
   any other result dst and *inOutLen are left unchanged. No session needed. */
uint8_t vexa_yubikey_sign_data(const uint8_t* data, uint16_t len, uint32_t pin, uint8_t* dst, uint16_t* inOutLen);

/* ---- Raw container-transfer packets (plix_) ---------------------------------------------

   One raw link to the first USB flame monitor, beside the sessions, moving container-transfer
   packets unchanged (no secure session, no object access). The host builds each packet,
   header included. One call at a time, any thread. */

/* Opens the raw link to the first USB device found. 1 when it is open. 0 when no device is
   found (a link opened before stays), or the link cannot be opened. */
uint8_t plix_connectToFirstUsbDevice(void);
/* Closes the raw link; always 1. */
uint8_t plix_disconnect(void);

/* Send codes of plix_sendPacket. */
#define PLIX_NOT_SENT 0
#define PLIX_SENT_REPLY 1              /* reply data came with the send; container not complete */
#define PLIX_SENT_REPLY_COMPLETE 2     /* reply data came with the send; container complete */
#define PLIX_SENT 3                    /* no reply data; container not complete */
#define PLIX_SENT_COMPLETE 4           /* no reply data; container complete */

/* Sends one packet of len bytes. PLIX_NOT_SENT without a raw link, for data NULL, len 0 or len
   above the link's largest packet (59 bytes on USB), or when the device did not take it. */
int32_t plix_sendPacket(const void* data, size_t len);
/* Copies reply packet packetNo (from 1) of the last container of type containerType (0 object
   access) to dst and returns its length. Packet 1 of a reply that came with the send is
   returned without asking the device (once). 0 without a raw link, for a failed request, or
   when the packet is longer than dstLen (or dst is NULL): nothing is copied then, and a reply
   that came with the send stays for a retry with more room. */
size_t plix_receiveReply(uint64_t packetNo, void* dst, size_t dstLen);
size_t plix_receiveReplyForContainer(uint8_t containerType, uint64_t packetNo, void* dst, size_t dstLen);

/* How a container of containerSize bytes is cut for the raw link: the number of packets, and
   the offset in the container and the number of container bytes of packet packetNo (from 1).
   0 without a raw link. */
size_t plix_calculatePacketCount(size_t containerSize);
size_t plix_calculateSplitOffset(size_t containerSize, size_t packetNo);
size_t plix_calculateSplitSize(size_t containerSize, size_t packetNo);

/* ---- Object-access request frames (tavo_) -----------------------------------------------

   No device needed. */

/* CRC-16/MODBUS over the len bytes at data; 0xFFFF for data NULL or len below 2. Any len is
   computed over all its bytes, also above 65535 (the largest frame). */
uint16_t tavo_calculateCRC(const uint8_t* data, uint32_t len);
/* Size of the request frame of tavo_createRequest: type 0 11, 1 89, 2 149, 3 309 bytes; 7 for
   any other type. */
uint16_t tavo_calculateRequestSize(int32_t type);
/* Builds a read request for the device type object, 1, 40, 70 or 150 times for types 0 to 3,
   into buf. 1 on success. 0 for another type, buf NULL or bufLen below the frame's size;
   nothing is written then. */
uint8_t tavo_createRequest(int32_t type, uint8_t* buf, uint32_t bufLen);

#ifdef __cplusplus
}
#endif

#endif /* VEXA_H */

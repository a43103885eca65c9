/* A host program of the flat C interface, written in C99 as hosts are and built by the test
   from an installed tree with "pkg-config --cflags --libs vexa" alone. It scans USB, connects,
   loads the certificate set and key, logs in, reads the device type and status, checks that
   Bluetooth is not available without a Qt event loop, and disconnects, or, with
   "stay-connected", exits while still connected. With "objects" it then logs in again as an
   administrator and works with the device's objects: the security settings, the initial
   password, the user's roles and raw objects; and checks that the first user may not read
   the initial password.

   vexa_host <certificate folder> <user> <password> <device type> <device status>
             <Bluetooth name> [stay-connected | objects <admin> <admin password>]

   In "objects" mode the simulator's state file (KIVO_USB_SIM_STATE) tells whether a refused
   call sent a request.

   Exit status 0 when every step gave what was expected; otherwise the failed step goes to
   standard error. */

#define _POSIX_C_SOURCE 200809L

#include <vexa.h>

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int failed(const char* step)
{
    fprintf(stderr, "vexa_host: %s\n", step);
    return 1;
}

static int32_t pollScanNext(void);

/* Containers the simulated device has received so far, from its state file; -1 when it cannot
   be read. */
static long requestsSeen(void)
{
    const char* file = getenv("KIVO_USB_SIM_STATE");
    char name[64];
    long count;
    long requests = -1;
    FILE* in;
    if (file == NULL || (in = fopen(file, "r")) == NULL)
        return -1;
    while (fscanf(in, "%63s %ld", name, &count) == 2)
        if (strcmp(name, "requests") == 0)
            requests = count;
    fclose(in);
    return requests;
}

/* Slot 1 connected to the device a new USB scan finds, with the certificate set and key,
   logged in as user. */
static int connectAndLogIn(const char* folder, const char* user, const char* password)
{
    return vexa_scanStartUSB() == 1 && pollScanNext() == 0 && vexa_connect(1, 0) == 1 && vexa_loadCertficatesFromPath(1, folder) == 1 &&
           vexa_loadPrivateKeyFromPath(1, folder) == 1 && vexa_login(1, user, password) == VEXA_LOGIN_SUCCEEDED;
}

static int workWithObjects(const char* folder, const char* user, const char* password, const char* admin,
                           const char* adminPassword)
{
    uint16_t value16 = 0;
    uint32_t value32 = 0;
    uint8_t raw[4];
    char text[300];
    char zeros[VEXA_INITIAL_PASSWORD_MAX];
    const char* puk = "PUK-2041-77";
    uint16_t length;
    long requests;

    if (!connectAndLogIn(folder, admin, adminPassword))
        return failed("administrator login");

    /* Each security setting round-trips. */
    if (vexa_setAuthRetryCount(1, 3) != 1 || vexa_getAuthRetryCount(1, &value16) != 1 || value16 != 3)
        return failed("auth retry count");
    memset(raw, 0xEE, sizeof raw);
    if (vexa_readParameter(1, 6502, raw, 2) != 1 || raw[0] != 0x03 || raw[1] != 0x00 || raw[2] != 0xEE)
        return failed("object 6502 holds 03 00");
    if (vexa_setAuthRetryTimeFrame(1, 600) != 1 || vexa_getAuthRetryTimeFrame(1, &value32) != 1 || value32 != 600)
        return failed("auth retry time frame");
    if (vexa_setPasswordLength(1, 12) != 1 || vexa_getPasswordLength(1, &value16) != 1 || value16 != 12)
        return failed("password length");
    if (vexa_setSessionTimeout(1, 1800) != 1 || vexa_getSessionTimeout(1, &value32) != 1 || value32 != 1800)
        return failed("session time-out");
    if (vexa_getAuthRetryCount(1, NULL) != 0)
        return failed("getter without a place for its value");

    /* A 2-byte object read with size 4; a write with no data (refused by the device). */
    memset(raw, 0xEE, sizeof raw);
    if (vexa_readParameter(1, 6502, raw, 4) != 0 || raw[0] != 0xEE)
        return failed("object read with another size");
    if (vexa_writeParameter(1, 6502, NULL, 0) != 0 || vexa_lastTavoError(1) != 4)
        return failed("object written with size 0");

    /* The initial password. */
    if (vexa_setInitialPassword(1, puk, (uint16_t)strlen(puk)) != 1)
        return failed("vexa_setInitialPassword");
    length = (uint16_t)strlen(puk);
    memset(text, '#', sizeof text);
    if (vexa_getInitialPassword(1, text, &length) != 1 || (size_t)length != strlen(puk) || memcmp(text, puk, length) != 0 ||
        text[length] != '#')
        return failed("vexa_getInitialPassword");
    memset(zeros, 0, sizeof zeros);
    length = (uint16_t)sizeof text;
    if (vexa_setInitialPassword(1, zeros, (uint16_t)sizeof zeros) != 1 || vexa_getInitialPassword(1, text, &length) != 1 ||
        length != 0)
        return failed("an initial password of zeros is empty");
    memset(text, 'p', sizeof text);
    requests = requestsSeen();
    if (vexa_setInitialPassword(1, text, VEXA_INITIAL_PASSWORD_MAX + 1) != 0 || requests < 0 ||
        requestsSeen() != requests)
        return failed("an overlong initial password is refused without a request");

    if (vexa_getCurrentUserRoles(1) != (VEXA_ROLE_MANUFACTURER | VEXA_ROLE_SECURITY_ADMIN | VEXA_ROLE_SECURITY_USER))
        return failed("vexa_getCurrentUserRoles");
    if (vexa_getPasswordExpiry(1, &value32) != 0 || vexa_setPasswordExpiry(1, 60) != 0)
        return failed("password expiry");
    vexa_disconnect(1);

    /* The first user's roles do not reach the initial password. */
    if (!connectAndLogIn(folder, user, password))
        return failed("login of the first user");
    length = (uint16_t)sizeof text;
    if (vexa_getInitialPassword(1, text, &length) != 0 || (size_t)length != sizeof text)
        return failed("initial password with low roles");
    if (vexa_getCurrentUserRoles(1) != VEXA_ROLE_TECHNICIAN)
        return failed("roles of the first user");
    vexa_disconnect(1);
    return 0;
}

static int32_t pollScanNext(void)
{
    const struct timespec pause = {0, 5 * 1000 * 1000};
    int attempt;
    for (attempt = 0; attempt < 400; ++attempt) {
        const int32_t index = vexa_scanNext();
        if (index >= 0)
            return index;
        nanosleep(&pause, NULL);
    }
    return -1;
}

int main(int argc, char** argv)
{
    const char* folder;
    const char* user;
    const char* password;
    uint64_t type;
    uint32_t status;
    char name[64];
    int stayConnected;

    if (argc < 7)
        return failed("usage: vexa_host folder user password type status name [stay-connected]");
    folder = argv[1];
    user = argv[2];
    password = argv[3];
    type = (uint64_t)strtoull(argv[4], NULL, 10);
    status = (uint32_t)strtoul(argv[5], NULL, 10);
    stayConnected = argc > 7 && strcmp(argv[7], "stay-connected") == 0;

    if (strcmp(vexa_libVersion(), "01.00Z0000") != 0)
        return failed("vexa_libVersion");
    if (vexa_scanNext() != -1)
        return failed("vexa_scanNext before a scan");
    if (vexa_scanStartUSB() != 1)
        return failed("vexa_scanStartUSB");
    if (pollScanNext() != 0)
        return failed("vexa_scanNext: no device");
    memset(name, 0x7f, sizeof name);
    if (vexa_serialNumber(0, name, (uint16_t)sizeof name) != 1 || strcmp(name, argv[6]) != 0)
        return failed("vexa_serialNumber");
    if (vexa_scanStop() != 1)
        return failed("vexa_scanStop");

    if (vexa_connect(0, 0) != 1)
        return failed("vexa_connect");
    if (vexa_loadCertficatesFromPath(0, folder) != 1)
        return failed("vexa_loadCertficatesFromPath");
    if (vexa_loadPrivateKeyFromPath(0, folder) != 1)
        return failed("vexa_loadPrivateKeyFromPath");
    if (vexa_login(0, user, password) != VEXA_LOGIN_SUCCEEDED)
        return failed("vexa_login");
    if (vexa_connectedDeviceType(0) != type) {
        fprintf(stderr, "vexa_host: type %" PRIu64 "\n", vexa_connectedDeviceType(0));
        return failed("vexa_connectedDeviceType");
    }
    if (vexa_connectedDeviceStatus(0) != status)
        return failed("vexa_connectedDeviceStatus");
    if (vexa_lastTavoError(0) != 0 || vexa_lastSafetyError(0) != 255)
        return failed("vexa_lastTavoError, vexa_lastSafetyError");

    /* No Bluetooth adapter and no Qt event loop here. */
    if (vexa_scanStartBLE() != 0)
        return failed("vexa_scanStartBLE");

    if (stayConnected)
        return 0;
    vexa_disconnect(0);
    if (vexa_login(0, user, password) != VEXA_LOGIN_NOT_ATTEMPTED)
        return failed("vexa_login after vexa_disconnect");
    if (argc > 9 && strcmp(argv[7], "objects") == 0)
        return workWithObjects(folder, user, password, argv[8], argv[9]);
    return 0;
}

/* A host program of the flat C interface, written in C99 as hosts are and built by the test
   from an installed tree with "pkg-config --cflags --libs vexa" alone. It scans USB, connects,
   loads the certificate set and key, logs in, reads the device type and status, checks that
   Bluetooth is not available without a Qt event loop, and disconnects, or, with
   "stay-connected", exits while still connected.

   vexa_host <certificate folder> <user> <password> <device type> <device status>
             <Bluetooth name> [stay-connected]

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
    return 0;
}

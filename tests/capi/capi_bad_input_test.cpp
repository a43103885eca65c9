// Bad input to every function of the flat interface, as a sanitizer build runs it: a slot of
// 20 or more, an empty slot, a slot after vexa_disconnect, NULL for each pointer and short
// buffers. Each gives its failure value, leaves a sentinel-filled out-parameter as it was and
// sends nothing to the device.

#include "capi_rig.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using CapiRig::Rig;

// Connected and logged in, then disconnected before the checks, so it stands for a slot after
// vexa_disconnect.
constexpr uint32_t DisconnectedSlot = 0;
// Stays connected throughout; the last check logs in on it to show nothing disturbed it.
constexpr uint32_t ConnectedSlot = 1;
// A slot number below 20 that is never connected.
constexpr uint32_t EmptySlot = 7;
// What each login function must return on bad input.
constexpr uint8_t NoLogin = VEXA_LOGIN_NOT_ATTEMPTED;
constexpr const char* BadInputText = "x";
// 32 bytes, matching the key length 32 passed along with it in the system-login calls.
const std::array<uint8_t, 32> BadInputKey{};

// A session function called with the slot under test, and its failure value.
struct SlotCall {
    // Used in SCOPED_TRACE to name the failing call.
    const char* name;
    // Wraps the function so that every entry has the same signature, whatever the function
    // returns.
    std::function<int64_t(uint32_t slot)> call;
    int64_t failure;
    // Connecting to an empty slot is a valid request, so the test skips the empty-slot cases for
    // these functions.
    bool connects = false; // a connect function: an empty slot is no bad input for it
};

// The arguments other than the slot are valid, so only the slot decides the failure.
std::vector<SlotCall> slotCalls()
{
    // The lambdas capture pointers to a string literal and a namespace-scope array, which outlive
    // the returned vector.
    const auto text = BadInputText;
    const auto key = BadInputKey.data();
    // vexa_disconnect returns nothing; its lambda returns 0 so that it fits the table, and the
    // real checks for it are the bus-call count and the empty session.
    return {
        {"vexa_connect", [](uint32_t s) { return vexa_connect(s, 0); }, 0, true},
        {"vexa_connectToFirstUsbDevice", [](uint32_t s) { return vexa_connectToFirstUsbDevice(s); }, 0, true},
        {"vexa_connectToModbusDevice", [](uint32_t s) { return vexa_connectToModbusDevice(s, 3, 28); }, 0, true},
        {"vexa_disconnect", [](uint32_t s) { vexa_disconnect(s); return int64_t{0}; }, 0},
        {"vexa_connectedDeviceType", [](uint32_t s) { return static_cast<int64_t>(vexa_connectedDeviceType(s)); }, 0},
        {"vexa_connectedDeviceStatus", [](uint32_t s) { return vexa_connectedDeviceStatus(s); }, 0},
        {"vexa_lastTavoError", [](uint32_t s) { return vexa_lastTavoError(s); }, 0},
        {"vexa_lastSafetyError", [](uint32_t s) { return vexa_lastSafetyError(s); }, 255},
        {"vexa_lastGatewayError", [](uint32_t s) { return vexa_lastGatewayError(s, 0); }, 0},
        {"vexa_loadCertficatesFromPath", [text](uint32_t s) { return vexa_loadCertficatesFromPath(s, text); }, 0},
        {"vexa_loadPrivateKeyFromPath", [text](uint32_t s) { return vexa_loadPrivateKeyFromPath(s, text); }, 0},
        {"vexa_login", [text](uint32_t s) { return vexa_login(s, text, text); }, NoLogin},
        {"vexa_login_pw_token", [text](uint32_t s) { return vexa_login_pw_token(s, text, text, 0); }, NoLogin},
        {"vexa_login_token", [text](uint32_t s) { return vexa_login_token(s, text, 0); }, NoLogin},
        {"vexa_login_system",
         [text, key](uint32_t s) { return vexa_login_system(s, 2, text, 1, text, 1, key, 32); }, NoLogin},
        {"vexa_login_system_token",
         [text, key](uint32_t s) { return vexa_login_system_token(s, 2, text, 1, text, 1, key, 32, 0); }, NoLogin},
        {"vexa_login_system_certs_from_token",
         [](uint32_t s) { return vexa_login_system_certs_from_token(s, 2, 123456); }, NoLogin},
    };
}

// A call with a NULL pointer or a short buffer on a connected slot, its failure value, and
// the out-parameter it must leave alone.
struct PointerCall {
    // Used in SCOPED_TRACE.
    const char* name;
    // Gets the start of a 64-byte buffer filled with 0x7f; entries that pass NULL ignore it.
    std::function<int64_t(char* out)> call;
    // Compared with the call's return value.
    int64_t failure;
};

// Session calls here run on ConnectedSlot, so the NULL pointer or short length is the only fault
// in each case.
std::vector<PointerCall> pointerCalls()
{
    const auto text = BadInputText;
    const auto key = BadInputKey.data();
    constexpr uint32_t s = ConnectedSlot;
    // The length of the simulated profile's Bluetooth name; the short case gives room for one byte
    // less.
    const uint16_t nameLength = static_cast<uint16_t>(Sim::DeviceProfile::flameMonitor().bluetoothName.size());
    // The first argument of vexa_serialNumber is an index into the scanned device list. One device
    // was found, so 1 and UINT32_MAX lie beyond it.
    return {
        {"vexa_serialNumber NULL", [](char*) { return vexa_serialNumber(0, nullptr, 32); }, 0},
        {"vexa_serialNumber short", [nameLength](char* out) { return vexa_serialNumber(0, out, nameLength - 1); }, 0},
        {"vexa_serialNumber none", [](char* out) { return vexa_serialNumber(0, out, 0); }, 0},
        {"vexa_serialNumber beyond the list", [](char* out) { return vexa_serialNumber(1, out, 64); }, 0},
        {"vexa_serialNumber far beyond the list", [](char* out) { return vexa_serialNumber(UINT32_MAX, out, 64); }, 0},
        {"vexa_loadCertficatesFromPath", [](char*) { return vexa_loadCertficatesFromPath(s, nullptr); }, 0},
        {"vexa_loadPrivateKeyFromPath", [](char*) { return vexa_loadPrivateKeyFromPath(s, nullptr); }, 0},
        {"vexa_login user", [text](char*) { return vexa_login(s, nullptr, text); }, NoLogin},
        {"vexa_login password", [text](char*) { return vexa_login(s, text, nullptr); }, NoLogin},
        {"vexa_login_pw_token user", [text](char*) { return vexa_login_pw_token(s, nullptr, text, 0); }, NoLogin},
        {"vexa_login_pw_token password", [text](char*) { return vexa_login_pw_token(s, text, nullptr, 0); }, NoLogin},
        {"vexa_login_token user", [](char*) { return vexa_login_token(s, nullptr, 0); }, NoLogin},
        {"vexa_login_system cert",
         [text, key](char*) { return vexa_login_system(s, 2, nullptr, 5, text, 1, key, 32); }, NoLogin},
        {"vexa_login_system issuer",
         [text, key](char*) { return vexa_login_system(s, 2, text, 1, nullptr, 5, key, 32); }, NoLogin},
        {"vexa_login_system key",
         [text](char*) { return vexa_login_system(s, 2, text, 1, text, 1, nullptr, 32); }, NoLogin},
        {"vexa_login_system_token cert",
         [text, key](char*) { return vexa_login_system_token(s, 2, nullptr, 5, text, 1, key, 32, 0); }, NoLogin},
        {"vexa_login_system_token issuer",
         [text, key](char*) { return vexa_login_system_token(s, 2, text, 1, nullptr, 5, key, 32, 0); }, NoLogin},
        {"vexa_login_system_token key",
         [text](char*) { return vexa_login_system_token(s, 2, text, 1, text, 1, nullptr, 32, 0); }, NoLogin},
        {"vexa_storeTokenSecret", [](char*) { return vexa_storeTokenSecret(nullptr, 16); }, -1},
    };
}

} // namespace

// Runs every session function on five kinds of bad slot, then every pointer case on a connected
// slot. Each call must return its failure value, make no bus call and, for slots, leave no session
// behind.
TEST(CapiBadInput, EveryFunctionRefusesBadSlotsAndPointersWithoutARequest)
{
    Rig rig;
    // Plugs in one simulated device, which the USB scan below must find.
    rig.plug();
    ASSERT_EQ(rig.scanUsb(1), 1u);
    // Connecting to slot 0 and logging in before disconnecting makes it a slot that once held a
    // logged-in session.
    ASSERT_TRUE(rig.connect(DisconnectedSlot, 0));
    ASSERT_EQ(vexa_login(DisconnectedSlot, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    vexa_disconnect(DisconnectedSlot);
    // Opened after slot 0 is closed, so the two slots can share the single device.
    ASSERT_TRUE(rig.connect(ConnectedSlot, 0));

    struct BadSlot {
        const char* name;
        uint32_t slot;
        bool empty; // an existing slot number without a session
    };
    // 20 and 21 are the first two numbers past the slot range. The last two are valid slot numbers
    // without a session.
    const std::array<BadSlot, 5> badSlots{{{"slot 20", 20, false},
                                           {"slot 21", 21, false},
                                           {"the largest slot number", UINT32_MAX, false},
                                           {"an empty slot", EmptySlot, true},
                                           {"a slot after vexa_disconnect", DisconnectedSlot, true}}};
    for (const SlotCall& function : slotCalls()) {
        for (const BadSlot& bad : badSlots) {
            // Skips only the pairs where the slot is empty and the function connects.
            if (function.connects && bad.empty)
                continue;
            SCOPED_TRACE(std::string(function.name) + ", " + bad.name);
            // Snapshot of the process-wide bus-call counter; an unchanged count after the call
            // means nothing was sent.
            const uint64_t calls = Rig::busCalls();
            EXPECT_EQ(function.call(bad.slot), function.failure);
            EXPECT_EQ(Rig::busCalls(), calls);
            // Also covers the connect functions: a refused connect must not leave a session in the
            // slot.
            EXPECT_EQ(Vexa::Capi::SessionState::process().session(bad.slot), nullptr);
        }
    }

    for (const PointerCall& function : pointerCalls()) {
        SCOPED_TRACE(function.name);
        std::array<char, 64> out{};
        // A sentinel value; the whole buffer must still hold it after the call, so any write, even
        // a partial one, fails the check.
        out.fill('\x7f');
        const uint64_t calls = Rig::busCalls();
        EXPECT_EQ(function.call(out.data()), function.failure);
        // Compares all 64 bytes, not only the bytes the call was told about.
        EXPECT_EQ(std::string(out.data(), out.size()), std::string(out.size(), '\x7f'));
        EXPECT_EQ(Rig::busCalls(), calls);
    }
    // Nothing above disturbed the connected session.
    EXPECT_EQ(vexa_login(ConnectedSlot, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
}

namespace CapiBadInputObjects {

// Logged in as admin during the second test, so session and role checks pass and only the input is
// bad.
constexpr uint32_t LoggedInSlot = 1;
// What the find functions must return on bad input.
constexpr int64_t NoSlotFound = VEXA_NO_SLOT;

// Every session function for device objects, safety parameters, users, tokens and the
// firmware upload, called on the slot under test with an out-parameter that must stay as it
// was; and its failure value.
struct SessionCall {
    // Used in SCOPED_TRACE together with the slot number.
    const char* name;
    // Gets the slot under test and the start of a 128-byte buffer of 0x7f; getters write through
    // it.
    std::function<int64_t(uint32_t slot, char* out)> call;
    // Compared with the call's return value.
    int64_t failure;
};

// All arguments except the slot are well formed, so only the slot makes a call fail.
std::vector<SessionCall> sessionCalls()
{
    // Typed views of the start of the buffer, so that getters get valid out-pointers.
    const auto u16 = [](char* out) { return reinterpret_cast<uint16_t*>(out); };
    const auto u32 = [](char* out) { return reinterpret_cast<uint32_t*>(out); };
    const auto u8 = [](char* out) { return reinterpret_cast<uint8_t*>(out); };
    // The length out-parameter lies at offset 64, so the name may use bytes 0-63 and the length
    // the bytes after them; all 128 bytes are checked.
    const auto size = [](char* out) { return reinterpret_cast<size_t*>(out + 64); };
    const char* text = "name";
    const uint8_t secret[4] = {1, 2, 3, 4};
    return {
        {"vexa_readParameter", [](uint32_t s, char* o) { return vexa_readParameter(s, 6502, o, 2); }, 0},
        {"vexa_writeParameter", [](uint32_t s, char*) { return vexa_writeParameter(s, 6502, "ab", 2); }, 0},
        {"vexa_getAuthRetryCount", [u16](uint32_t s, char* o) { return vexa_getAuthRetryCount(s, u16(o)); }, 0},
        {"vexa_setAuthRetryCount", [](uint32_t s, char*) { return vexa_setAuthRetryCount(s, 3); }, 0},
        {"vexa_getAuthRetryTimeFrame", [u32](uint32_t s, char* o) { return vexa_getAuthRetryTimeFrame(s, u32(o)); }, 0},
        {"vexa_setAuthRetryTimeFrame", [](uint32_t s, char*) { return vexa_setAuthRetryTimeFrame(s, 3); }, 0},
        {"vexa_getPasswordLength", [u16](uint32_t s, char* o) { return vexa_getPasswordLength(s, u16(o)); }, 0},
        {"vexa_setPasswordLength", [](uint32_t s, char*) { return vexa_setPasswordLength(s, 9); }, 0},
        {"vexa_getSessionTimeout", [u32](uint32_t s, char* o) { return vexa_getSessionTimeout(s, u32(o)); }, 0},
        {"vexa_setSessionTimeout", [](uint32_t s, char*) { return vexa_setSessionTimeout(s, 9); }, 0},
        {"vexa_getInitialPassword",
         [](uint32_t s, char* o) {
             // An in-out length holding the room available.
             uint16_t room = 32;
             const int64_t result = vexa_getInitialPassword(s, o, &room);
             // Returns -1 if the function changed the room, which cannot equal the failure value
             // 0.
             return room == 32 ? result : -1;
         },
         0},
        {"vexa_setInitialPassword", [text](uint32_t s, char*) { return vexa_setInitialPassword(s, text, 4); }, 0},
        {"vexa_getPasswordExpiry", [u32](uint32_t s, char* o) { return vexa_getPasswordExpiry(s, u32(o)); }, 0},
        {"vexa_setPasswordExpiry", [](uint32_t s, char*) { return vexa_setPasswordExpiry(s, 60); }, 0},
        {"vexa_getCurrentUserRoles", [](uint32_t s, char*) { return vexa_getCurrentUserRoles(s); }, 0},
        {"vexa_safetyInit", [](uint32_t s, char*) { return vexa_safetyInit(s, 0x123); }, 0},
        {"vexa_readSafetyParameter", [](uint32_t s, char* o) { return vexa_readSafetyParameter(s, 8, o, 2); }, 0},
        {"vexa_writeSafetyParameter", [](uint32_t s, char*) { return vexa_writeSafetyParameter(s, 8, "ab", 2); }, 0},
        {"vexa_createUser", [text](uint32_t s, char*) { return vexa_createUser(s, 1, text, 4); }, 0},
        {"vexa_deleteUser", [](uint32_t s, char*) { return vexa_deleteUser(s, 1); }, 0},
        {"vexa_renameUser", [text](uint32_t s, char*) { return vexa_renameUser(s, 1, text, 4); }, 0},
        {"vexa_setUserEnabled", [](uint32_t s, char*) { return vexa_setUserEnabled(s, 1, true); }, 0},
        {"vexa_userUnlock", [](uint32_t s, char*) { return vexa_userUnlock(s, 1); }, 0},
        {"vexa_enableUser2FA", [](uint32_t s, char*) { return vexa_enableUser2FA(s, 1, true); }, 0},
        {"vexa_enableUserPassword", [](uint32_t s, char*) { return vexa_enableUserPassword(s, 1, true); }, 0},
        {"vexa_setUserPassword",
         [text, u8](uint32_t s, char* o) { return vexa_setUserPassword(s, 1, text, 4, u8(o)); }, 0},
        {"vexa_setUserRoles", [](uint32_t s, char*) { return vexa_setUserRoles(s, 1, 4); }, 0},
        {"vexa_changeUserToken", [](uint32_t s, char*) { return vexa_changeUserToken(s, 1, 1); }, 0},
        {"vexa_addToken", [text, secret](uint32_t s, char*) { return vexa_addToken(s, 1, text, 4, secret, 4); }, 0},
        {"vexa_removeToken", [](uint32_t s, char*) { return vexa_removeToken(s, 1); }, 0},
        {"vexa_sysAccountSetEnabled", [](uint32_t s, char*) { return vexa_sysAccountSetEnabled(s, 1, true); }, 0},
        {"vexa_sysAccountSet2FAEnabled", [](uint32_t s, char*) { return vexa_sysAccountSet2FAEnabled(s, 1, true); }, 0},
        {"vexa_sysAccountSetRoles", [](uint32_t s, char*) { return vexa_sysAccountSetRoles(s, 1, 4); }, 0},
        {"vexa_sysAccountSetTokens", [](uint32_t s, char*) { return vexa_sysAccountSetTokens(s, 1, 1); }, 0},
        {"vexa_getUserEnabled", [](uint32_t s, char*) { return vexa_getUserEnabled(s, 0); }, 0},
        {"vexa_getUser2FA", [](uint32_t s, char*) { return vexa_getUser2FA(s, 0); }, 0},
        {"vexa_getUserLocked", [](uint32_t s, char*) { return vexa_getUserLocked(s, 0); }, 0},
        {"vexa_getUserRoles", [](uint32_t s, char*) { return vexa_getUserRoles(s, 0); }, 0},
        {"vexa_getUserTokens", [](uint32_t s, char*) { return vexa_getUserTokens(s, 0); }, 0},
        {"vexa_getUserName", [size](uint32_t s, char* o) { return vexa_getUserName(s, 0, o, size(o)); }, 0},
        {"vexa_sysAccountGet2FAEnabled", [](uint32_t s, char*) { return vexa_sysAccountGet2FAEnabled(s, 1); }, 0},
        {"vexa_sysAccountGetRoles", [](uint32_t s, char*) { return vexa_sysAccountGetRoles(s, 1); }, 0},
        {"vexa_sysAccountGetTokens", [](uint32_t s, char*) { return vexa_sysAccountGetTokens(s, 1); }, 0},
        {"vexa_findEmpyUserSlot", [](uint32_t s, char*) { return vexa_findEmpyUserSlot(s); }, NoSlotFound},
        {"vexa_findEmptyTokenSlot", [](uint32_t s, char*) { return vexa_findEmptyTokenSlot(s); }, NoSlotFound},
        {"vexa_findUserSlot", [text](uint32_t s, char*) { return vexa_findUserSlot(s, text, 4); }, NoSlotFound},
        {"vexa_findTokenSlot", [text](uint32_t s, char*) { return vexa_findTokenSlot(s, text, 4); }, NoSlotFound},
        {"vexa_uploadBleFirmware", [text](uint32_t s, char*) { return vexa_uploadBleFirmware(s, text, 4); },
         VEXA_UPLOAD_NO_SESSION},
    };
}

// A call with a NULL pointer, a short buffer or an overlong text on a logged-in slot, or one
// that needs no session; its failure value. The out-parameter must stay as it was.
struct InputCall {
    // Used in SCOPED_TRACE.
    const char* name;
    // Gets the 128-byte sentinel buffer; most entries ignore it and pass NULL or constants.
    std::function<int64_t(char* out)> call;
    // Compared with the call's return value.
    int64_t failure;
};

// Session calls here use LoggedInSlot, so the pointer, length or text is the only fault. The
// yubikey, plix and tavo entries, and vexa_getSafetyParameterSize, take no slot.
std::vector<InputCall> inputCalls()
{
    constexpr uint32_t s = LoggedInSlot;
    // One byte longer than VEXA_USER_NAME_MAX.
    const std::string longName(VEXA_USER_NAME_MAX + 1, 'n');
    // One byte longer than VEXA_INITIAL_PASSWORD_MAX; it is also the overlong password for
    // vexa_setUserPassword.
    const std::string longText(VEXA_INITIAL_PASSWORD_MAX + 1, 'p');
    // A 43-byte token name for the overlong-name case.
    const std::string longTokenName(43, 't');
    const uint8_t secret[4] = {1, 2, 3, 4};
    const uint8_t data[4] = {1, 2, 3, 4};
    return {
        {"vexa_readParameter NULL", [](char*) { return vexa_readParameter(s, 6502, nullptr, 2); }, 0},
        {"vexa_writeParameter NULL", [](char*) { return vexa_writeParameter(s, 6502, nullptr, 2); }, 0},
        {"vexa_getAuthRetryCount NULL", [](char*) { return vexa_getAuthRetryCount(s, nullptr); }, 0},
        {"vexa_getAuthRetryTimeFrame NULL", [](char*) { return vexa_getAuthRetryTimeFrame(s, nullptr); }, 0},
        {"vexa_getPasswordLength NULL", [](char*) { return vexa_getPasswordLength(s, nullptr); }, 0},
        {"vexa_getSessionTimeout NULL", [](char*) { return vexa_getSessionTimeout(s, nullptr); }, 0},
        {"vexa_getInitialPassword NULL text",
         [](char*) {
             // The room is valid here, so only the NULL text pointer is wrong.
             uint16_t room = 32;
             return vexa_getInitialPassword(s, nullptr, &room);
         },
         0},
        {"vexa_getInitialPassword NULL length", [](char* o) { return vexa_getInitialPassword(s, o, nullptr); }, 0},
        {"vexa_setInitialPassword NULL", [](char*) { return vexa_setInitialPassword(s, nullptr, 4); }, 0},
        {"vexa_setInitialPassword overlong",
         [longText](char*) { return vexa_setInitialPassword(s, longText.data(), static_cast<uint16_t>(longText.size())); },
         0},
        {"vexa_readSafetyParameter NULL", [](char*) { return vexa_readSafetyParameter(s, 8, nullptr, 2); }, 0},
        {"vexa_writeSafetyParameter NULL", [](char*) { return vexa_writeSafetyParameter(s, 8, nullptr, 2); }, 0},
        {"vexa_createUser NULL", [](char*) { return vexa_createUser(s, 1, nullptr, 4); }, 0},
        {"vexa_createUser overlong",
         [longName](char*) { return vexa_createUser(s, 1, longName.data(), static_cast<uint16_t>(longName.size())); }, 0},
        {"vexa_renameUser NULL", [](char*) { return vexa_renameUser(s, 0, nullptr, 4); }, 0},
        {"vexa_renameUser overlong",
         [longName](char*) { return vexa_renameUser(s, 0, longName.data(), static_cast<uint16_t>(longName.size())); }, 0},
        {"vexa_setUserPassword NULL",
         [](char* o) { return vexa_setUserPassword(s, 0, nullptr, 4, reinterpret_cast<uint8_t*>(o)); }, 0},
        {"vexa_setUserPassword overlong",
         [longText](char*) {
             // The result pointer is NULL as well, so the call must refuse before it could write a
             // result.
             return vexa_setUserPassword(s, 0, longText.data(), static_cast<uint16_t>(longText.size()), nullptr);
         },
         0},
        {"vexa_addToken NULL name", [secret](char*) { return vexa_addToken(s, 1, nullptr, 4, secret, 4); }, 0},
        {"vexa_addToken NULL secret", [](char*) { return vexa_addToken(s, 1, "name", 4, nullptr, 4); }, 0},
        {"vexa_addToken overlong name",
         [longTokenName, secret](char*) {
             // The name and secret pointers are valid; only the name length is too long.
             return vexa_addToken(s, 1, longTokenName.data(), static_cast<uint16_t>(longTokenName.size()), secret, 4);
         },
         0},
        {"vexa_getUserName NULL name",
         [](char* o) { return vexa_getUserName(s, 0, nullptr, reinterpret_cast<size_t*>(o + 64)); }, 0},
        {"vexa_getUserName NULL length", [](char* o) { return vexa_getUserName(s, 0, o, nullptr); }, 0},
        {"vexa_findUserSlot NULL", [](char*) { return vexa_findUserSlot(s, nullptr, 4); }, NoSlotFound},
        {"vexa_findTokenSlot NULL", [](char*) { return vexa_findTokenSlot(s, nullptr, 4); }, NoSlotFound},
        {"vexa_uploadBleFirmware NULL", [](char*) { return vexa_uploadBleFirmware(s, nullptr, 4); },
         VEXA_UPLOAD_FILE_UNUSABLE},
        {"vexa_uploadBleFirmware empty", [](char*) { return vexa_uploadBleFirmware(s, "x", 0); },
         VEXA_UPLOAD_FILE_UNUSABLE},
        {"vexa_yubikey_sign_data NULL data",
         [](char* o) {
             // Valid room and PIN; only the data pointer is NULL.
             uint16_t room = 300;
             return vexa_yubikey_sign_data(nullptr, 4, 123456, reinterpret_cast<uint8_t*>(o), &room);
         },
         VEXA_SIGN_NO_ROOM},
        {"vexa_yubikey_sign_data NULL dst",
         [data](char*) {
             uint16_t room = 300;
             // Valid data and room; only the destination is NULL.
             return vexa_yubikey_sign_data(data, 4, 123456, nullptr, &room);
         },
         VEXA_SIGN_NO_ROOM},
        {"vexa_yubikey_sign_data NULL room",
         [data](char* o) { return vexa_yubikey_sign_data(data, 4, 123456, reinterpret_cast<uint8_t*>(o), nullptr); },
         VEXA_SIGN_NO_ROOM},
        {"vexa_yubikey_sign_data short PIN",
         [data](char* o) {
             uint16_t room = 300;
             // Everything else matches the NULL cases, but the PIN 12345 instead of 123456 gets
             // VEXA_SIGN_PIN_REFUSED rather than VEXA_SIGN_NO_ROOM.
             return vexa_yubikey_sign_data(data, 4, 12345, reinterpret_cast<uint8_t*>(o), &room);
         },
         VEXA_SIGN_PIN_REFUSED},
        // The raw link is not open: nothing can be sent, received or cut.
        {"plix_sendPacket", [data](char*) { return plix_sendPacket(data, 4); }, PLIX_NOT_SENT},
        {"plix_sendPacket NULL", [](char*) { return plix_sendPacket(nullptr, 4); }, PLIX_NOT_SENT},
        {"plix_receiveReply", [](char* o) { return static_cast<int64_t>(plix_receiveReply(1, o, 64)); }, 0},
        {"plix_receiveReply NULL", [](char*) { return static_cast<int64_t>(plix_receiveReply(1, nullptr, 64)); }, 0},
        {"plix_receiveReplyForContainer",
         [](char* o) { return static_cast<int64_t>(plix_receiveReplyForContainer(1, 1, o, 64)); }, 0},
        {"plix_calculatePacketCount", [](char*) { return static_cast<int64_t>(plix_calculatePacketCount(100)); }, 0},
        {"plix_calculateSplitOffset", [](char*) { return static_cast<int64_t>(plix_calculateSplitOffset(100, 2)); }, 0},
        {"plix_calculateSplitSize", [](char*) { return static_cast<int64_t>(plix_calculateSplitSize(100, 2)); }, 0},
        {"tavo_createRequest NULL", [](char*) { return tavo_createRequest(0, nullptr, 11); }, 0},
        {"tavo_createRequest short", [](char* o) { return tavo_createRequest(3, reinterpret_cast<uint8_t*>(o), 64); }, 0},
        {"tavo_createRequest type", [](char* o) { return tavo_createRequest(9, reinterpret_cast<uint8_t*>(o), 64); }, 0},
        {"tavo_calculateCRC NULL", [](char*) { return tavo_calculateCRC(nullptr, 100); }, 0xFFFF},
        {"vexa_getSafetyParameterSize unknown", [](char*) { return vexa_getSafetyParameterSize(3); }, 0},
    };
}

} // namespace CapiBadInputObjects

// Runs every object, parameter, user, token and firmware function on bad slots, then bad pointers
// and lengths on a logged-in slot. Each call must return its failure value, keep the 128-byte
// sentinel buffer unchanged, make no bus call and leave the device's accounts as they were.
TEST(CapiBadInput, ObjectUserRawAndFirmwareFunctionsRefuseBadInputWithoutARequest)
{
    using namespace CapiBadInputObjects;
    Rig rig;
    // The returned handle exposes the simulated device's users and tokens, so the test can check
    // that no account was created.
    const auto device = rig.plugServiced();
    ASSERT_EQ(rig.scanUsb(1), 1u);
    // Slot 0 is connected and logged in as admin, then disconnected, so it stands for a slot after
    // vexa_disconnect.
    ASSERT_TRUE(rig.connect(DisconnectedSlot, 0));
    ASSERT_EQ(vexa_login(DisconnectedSlot, "admin", Rig::AdminPassword), VEXA_LOGIN_SUCCEEDED);
    vexa_disconnect(DisconnectedSlot);
    ASSERT_TRUE(rig.connect(LoggedInSlot, 0));
    // Logged in as admin so that the input calls fail only because of their arguments.
    ASSERT_EQ(vexa_login(LoggedInSlot, "admin", Rig::AdminPassword), VEXA_LOGIN_SUCCEEDED);
    // Snapshot of account 0, compared at the end so that no call changes whether it exists.
    const auto accountsBefore = device.users->user(0);

    for (const SessionCall& function : sessionCalls()) {
        // The same bad slots as the first test; this table has no connect functions, so no case is
        // skipped.
        for (const uint32_t slot : {20u, 21u, UINT32_MAX, EmptySlot, DisconnectedSlot}) {
            SCOPED_TRACE(std::string(function.name) + ", slot " + std::to_string(slot));
            // 128 bytes, so the length written at offset 64 by vexa_getUserName still falls inside
            // the checked buffer.
            std::array<char, 128> out{};
            out.fill('\x7f');
            // Snapshot of the bus-call counter, as in the first test.
            const uint64_t calls = Rig::busCalls();
            EXPECT_EQ(function.call(slot, out.data()), function.failure);
            EXPECT_EQ(std::string(out.data(), out.size()), std::string(out.size(), '\x7f'));
            EXPECT_EQ(Rig::busCalls(), calls);
        }
    }

    for (const InputCall& function : inputCalls()) {
        SCOPED_TRACE(function.name);
        std::array<char, 128> out{};
        out.fill('\x7f');
        const uint64_t calls = Rig::busCalls();
        EXPECT_EQ(function.call(out.data()), function.failure);
        EXPECT_EQ(std::string(out.data(), out.size()), std::string(out.size(), '\x7f'));
        EXPECT_EQ(Rig::busCalls(), calls);
    }
    // Account 0 must still exist or not exist as before.
    EXPECT_EQ(device.users->user(0).has_value(), accountsBefore.has_value());
    // vexa_createUser targets account 1 and vexa_addToken token 1; neither may exist after the
    // refused calls.
    EXPECT_FALSE(device.users->user(1));
    EXPECT_FALSE(device.users->token(1));
    // The logged-in session is as it was.
    EXPECT_EQ(vexa_getCurrentUserRoles(LoggedInSlot), Rig::AdminRoles);
}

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

constexpr uint32_t DisconnectedSlot = 0;
constexpr uint32_t ConnectedSlot = 1;
constexpr uint32_t EmptySlot = 7;
constexpr uint8_t NoLogin = VEXA_LOGIN_NOT_ATTEMPTED;
constexpr const char* BadInputText = "x";
const std::array<uint8_t, 32> BadInputKey{};

// A session function called with the slot under test, and its failure value.
struct SlotCall {
    const char* name;
    std::function<int64_t(uint32_t slot)> call;
    int64_t failure;
    bool connects = false; // a connect function: an empty slot is no bad input for it
};

std::vector<SlotCall> slotCalls()
{
    const auto text = BadInputText;
    const auto key = BadInputKey.data();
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
    const char* name;
    std::function<int64_t(char* out)> call;
    int64_t failure;
};

std::vector<PointerCall> pointerCalls()
{
    const auto text = BadInputText;
    const auto key = BadInputKey.data();
    constexpr uint32_t s = ConnectedSlot;
    const uint16_t nameLength = static_cast<uint16_t>(Sim::DeviceProfile::flameMonitor().bluetoothName.size());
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

TEST(CapiBadInput, EveryFunctionRefusesBadSlotsAndPointersWithoutARequest)
{
    Rig rig;
    rig.plug();
    ASSERT_EQ(rig.scanUsb(1), 1u);
    ASSERT_TRUE(rig.connect(DisconnectedSlot, 0));
    ASSERT_EQ(vexa_login(DisconnectedSlot, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    vexa_disconnect(DisconnectedSlot);
    ASSERT_TRUE(rig.connect(ConnectedSlot, 0));

    struct BadSlot {
        const char* name;
        uint32_t slot;
        bool empty; // an existing slot number without a session
    };
    const std::array<BadSlot, 5> badSlots{{{"slot 20", 20, false},
                                           {"slot 21", 21, false},
                                           {"the largest slot number", UINT32_MAX, false},
                                           {"an empty slot", EmptySlot, true},
                                           {"a slot after vexa_disconnect", DisconnectedSlot, true}}};
    for (const SlotCall& function : slotCalls()) {
        for (const BadSlot& bad : badSlots) {
            if (function.connects && bad.empty)
                continue;
            SCOPED_TRACE(std::string(function.name) + ", " + bad.name);
            const uint64_t calls = Rig::busCalls();
            EXPECT_EQ(function.call(bad.slot), function.failure);
            EXPECT_EQ(Rig::busCalls(), calls);
            EXPECT_EQ(Vexa::Capi::SessionState::process().session(bad.slot), nullptr);
        }
    }

    for (const PointerCall& function : pointerCalls()) {
        SCOPED_TRACE(function.name);
        std::array<char, 64> out{};
        out.fill('\x7f');
        const uint64_t calls = Rig::busCalls();
        EXPECT_EQ(function.call(out.data()), function.failure);
        EXPECT_EQ(std::string(out.data(), out.size()), std::string(out.size(), '\x7f'));
        EXPECT_EQ(Rig::busCalls(), calls);
    }
    // Nothing above disturbed the connected session.
    EXPECT_EQ(vexa_login(ConnectedSlot, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
}

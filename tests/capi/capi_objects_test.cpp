// Device objects, security settings and safety parameters through the flat interface, against
// a simulated monitor with its user database and safety gateway on the USB stand-in.

#include "capi_rig.h"

#include "objects/safety_data_map.h"
#include "sim/object_wire.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace CapiObjectsTest {

using CapiRig::Rig;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t Slot = 0;

// One security setting as a pair of functions, and a value that differs from the device's
// default.
struct SettingPair {
    const char* name;
    uint16_t object;
    std::function<uint8_t(uint32_t value)> set;
    std::function<uint8_t(uint32_t* value)> get;
    uint32_t value;
    Bytes bytes; // what the object holds afterwards
};

std::vector<SettingPair> settingPairs()
{
    return {
        {"auth retry count", 6502, [](uint32_t v) { return vexa_setAuthRetryCount(Slot, static_cast<uint16_t>(v)); },
         [](uint32_t* v) {
             uint16_t value = 0;
             const uint8_t ok = vexa_getAuthRetryCount(Slot, &value);
             *v = value;
             return ok;
         },
         3, {0x03, 0x00}},
        {"auth retry time frame", 6500, [](uint32_t v) { return vexa_setAuthRetryTimeFrame(Slot, v); },
         [](uint32_t* v) { return vexa_getAuthRetryTimeFrame(Slot, v); }, 0x01020304, {0x04, 0x03, 0x02, 0x01}},
        {"password length", 6505, [](uint32_t v) { return vexa_setPasswordLength(Slot, static_cast<uint16_t>(v)); },
         [](uint32_t* v) {
             uint16_t value = 0;
             const uint8_t ok = vexa_getPasswordLength(Slot, &value);
             *v = value;
             return ok;
         },
         0x0A0B, {0x0B, 0x0A}},
        {"session time-out", 6636, [](uint32_t v) { return vexa_setSessionTimeout(Slot, v); },
         [](uint32_t* v) { return vexa_getSessionTimeout(Slot, v); }, 1800, {0x08, 0x07, 0x00, 0x00}},
    };
}

// The write request of the frame, as the device parsed it.
std::vector<Sim::ObjectWire::Entry> writtenEntries(const Bytes& frame)
{
    const auto parsed = Sim::ObjectWire::parseFrame(frame);
    if (!parsed || parsed->command != Sim::ObjectWire::CmdWriteRequest)
        return {};
    return Sim::ObjectWire::parseEntries(parsed->body).value_or(std::vector<Sim::ObjectWire::Entry>{});
}

} // namespace CapiObjectsTest

TEST(CapiObjects, EachSecuritySettingRoundTripsThroughTheDevice)
{
    using namespace CapiObjectsTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);

    for (const SettingPair& pair : settingPairs()) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(pair.set(pair.value), 1);
        EXPECT_EQ(device.objects().value(pair.object), pair.bytes);
        uint32_t read = 0;
        EXPECT_EQ(pair.get(&read), 1);
        EXPECT_EQ(read, pair.value);
    }

    // A getter without a place for its value asks nothing.
    const uint64_t calls = Rig::busCalls();
    EXPECT_EQ(vexa_getAuthRetryCount(Slot, nullptr), 0);
    EXPECT_EQ(vexa_getAuthRetryTimeFrame(Slot, nullptr), 0);
    EXPECT_EQ(vexa_getPasswordLength(Slot, nullptr), 0);
    EXPECT_EQ(vexa_getSessionTimeout(Slot, nullptr), 0);
    EXPECT_EQ(Rig::busCalls(), calls);

    // A setting the logged-in user may not write is refused by the device and keeps its value.
    vexa_disconnect(Slot);
    ASSERT_TRUE(rig.connect(Slot, 0));
    ASSERT_EQ(vexa_login(Slot, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    EXPECT_EQ(vexa_setAuthRetryCount(Slot, 9), 0);
    EXPECT_EQ(vexa_lastTavoError(Slot), Sim::ObjectWire::AccessDenied);
    EXPECT_EQ(device.objects().value(6502), (Bytes{0x03, 0x00}));
}

TEST(CapiObjects, InitialPasswordRoundTripsWithItsLengthRules)
{
    using namespace CapiObjectsTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);

    // Empty: a 258-byte object of zeros is the empty text.
    std::array<char, 300> text{};
    text.fill('#');
    uint16_t length = static_cast<uint16_t>(text.size());
    EXPECT_EQ(vexa_getInitialPassword(Slot, text.data(), &length), 1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text[0], '#');

    const std::string puk = "PUK-0042-7781";
    ASSERT_EQ(vexa_setInitialPassword(Slot, puk.data(), static_cast<uint16_t>(puk.size())), 1);
    Bytes stored(258, 0);
    std::memcpy(stored.data(), puk.data(), puk.size());
    EXPECT_EQ(device.objects().value(6506), stored);

    // Exactly the text's length is room enough, and the text comes back without a zero.
    length = static_cast<uint16_t>(puk.size());
    text.fill('#');
    EXPECT_EQ(vexa_getInitialPassword(Slot, text.data(), &length), 1);
    EXPECT_EQ(length, puk.size());
    EXPECT_EQ(std::string(text.data(), puk.size()), puk);
    EXPECT_EQ(text[puk.size()], '#');

    // One byte less: nothing written, the length as it was.
    length = static_cast<uint16_t>(puk.size() - 1);
    text.fill('#');
    EXPECT_EQ(vexa_getInitialPassword(Slot, text.data(), &length), 0);
    EXPECT_EQ(length, puk.size() - 1);
    EXPECT_EQ(text[0], '#');

    // 258 bytes fill the object; 259 are refused before any request.
    const std::string longest(258, 'p');
    EXPECT_EQ(vexa_setInitialPassword(Slot, longest.data(), 258), 1);
    EXPECT_EQ(device.objects().value(6506), Bytes(longest.begin(), longest.end()));
    const std::string tooLong(259, 'q');
    const uint64_t calls = Rig::busCalls();
    EXPECT_EQ(vexa_setInitialPassword(Slot, tooLong.data(), 259), 0);
    EXPECT_EQ(Rig::busCalls(), calls);
    EXPECT_EQ(device.objects().value(6506), Bytes(longest.begin(), longest.end()));

    // Only the manufacturer may read it: a technician's session is refused.
    vexa_disconnect(Slot);
    ASSERT_TRUE(rig.connect(Slot, 0));
    ASSERT_EQ(vexa_login(Slot, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    length = static_cast<uint16_t>(text.size());
    text.fill('#');
    EXPECT_EQ(vexa_getInitialPassword(Slot, text.data(), &length), 0);
    EXPECT_EQ(vexa_lastTavoError(Slot), Sim::ObjectWire::AccessDenied);
    EXPECT_EQ(length, text.size());
    EXPECT_EQ(text[0], '#');
    EXPECT_EQ(vexa_setInitialPassword(Slot, "x", 1), 0);
}

TEST(CapiObjects, RawObjectsRolesAndTheExpiryStubs)
{
    using namespace CapiObjectsTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);

    EXPECT_EQ(vexa_getCurrentUserRoles(Slot), Rig::AdminRoles);

    // A 2-byte object read with its size, then with another size.
    std::array<uint8_t, 4> bytes{0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(vexa_readParameter(Slot, 6502, bytes.data(), 2), 1);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x05, 0x00, 0xEE, 0xEE}));
    bytes.fill(0xEE);
    EXPECT_EQ(vexa_readParameter(Slot, 6502, bytes.data(), 4), 0);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));

    // Any id, whatever the library's table says of it.
    const std::array<uint8_t, 2> level{0x2A, 0x00};
    EXPECT_EQ(vexa_writeParameter(Slot, 6640, level.data(), 2), 1);
    EXPECT_EQ(device.objects().value(6640), Bytes(level.begin(), level.end()));

    // Size 0 sends the object with no data; the device refuses a write of the wrong size.
    EXPECT_EQ(vexa_writeParameter(Slot, 6502, nullptr, 0), 0);
    const auto entries = writtenEntries(device.objects().lastRequest());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 6502);
    EXPECT_TRUE(entries[0].data.empty());
    EXPECT_EQ(vexa_lastTavoError(Slot), Sim::ObjectWire::IllegalValue);

    uint32_t seconds = 77;
    const uint64_t calls = Rig::busCalls();
    for (uint32_t slot : {Slot, 5u, 20u}) {
        EXPECT_EQ(vexa_getPasswordExpiry(slot, &seconds), 0);
        EXPECT_EQ(vexa_getPasswordExpiry(slot, nullptr), 0);
        EXPECT_EQ(vexa_setPasswordExpiry(slot, 3600), 0);
    }
    EXPECT_EQ(seconds, 77u);
    EXPECT_EQ(Rig::busCalls(), calls);

    // A technician's roles.
    vexa_disconnect(Slot);
    ASSERT_TRUE(rig.connect(Slot, 0));
    ASSERT_EQ(vexa_login(Slot, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    EXPECT_EQ(vexa_getCurrentUserRoles(Slot), Sim::RoleBits::Technician);
}

TEST(CapiObjects, SafetyParametersThroughTheLookups)
{
    using namespace CapiObjectsTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    const uint32_t tag = device.safety->config().identity.safetyTag;

    // Another device's tag: neither controller answers, and the gateway says so.
    EXPECT_EQ(vexa_safetyInit(Slot, tag ^ 0x10), 0);
    EXPECT_EQ(vexa_lastGatewayError(Slot, 0), 1);
    EXPECT_EQ(vexa_lastGatewayError(Slot, 1), 1);
    EXPECT_EQ(vexa_safetyInit(Slot, tag), 1);
    EXPECT_EQ(vexa_lastSafetyError(Slot), 255);

    // FFDT of range B in the second copy of the safety memory, found through the lookups.
    const uint16_t ffdt = static_cast<uint16_t>(SafetyParamId::FFDT);
    const uint16_t address = vexa_getSafetyParameterIdForRange(ffdt, 1, 1);
    const uint8_t size = vexa_getSafetyParameterSize(ffdt);
    ASSERT_EQ(size, 2);
    ASSERT_TRUE(device.safety->seed(address, {0x2C, 0x01}));
    std::array<uint8_t, 2> value{};
    ASSERT_EQ(vexa_readSafetyParameter(Slot, address, value.data(), size), 1);
    EXPECT_EQ(value, (std::array<uint8_t, 2>{0x2C, 0x01}));

    const std::array<uint8_t, 2> written{0x90, 0x01};
    ASSERT_EQ(vexa_writeSafetyParameter(Slot, address, written.data(), size), 1);
    for (int controller : {1, 2})
        EXPECT_EQ(device.safety->peek(controller, address, 2), (Bytes{0x90, 0x01}));

    // A value outside the parameter's range: refused as an illegal value, the memory unchanged.
    const uint16_t lockOut = vexa_getSafetyParameterId(static_cast<uint16_t>(SafetyParamId::NonVolatileLockOut), 1);
    ASSERT_EQ(vexa_getSafetyParameterSize(static_cast<uint16_t>(SafetyParamId::NonVolatileLockOut)), 1);
    const Bytes before = device.safety->peek(1, lockOut, 1);
    const uint8_t illegal = 2;
    EXPECT_EQ(vexa_writeSafetyParameter(Slot, lockOut, &illegal, 1), 0);
    EXPECT_EQ(vexa_lastSafetyError(Slot), 0);
    EXPECT_EQ(device.safety->peek(1, lockOut, 1), before);

    // A gateway that reports errors in its answer: the read fails, dst as it was.
    Sim::SafetyGatewayFaults faults;
    faults.gatewayErrors = {7, 9};
    device.safety->setFaults(faults);
    value.fill(0x55);
    EXPECT_EQ(vexa_readSafetyParameter(Slot, address, value.data(), size), 0);
    EXPECT_EQ(value, (std::array<uint8_t, 2>{0x55, 0x55}));
    EXPECT_EQ(vexa_lastGatewayError(Slot, 2), 0);
}

// Why a safety session for another device's tag did not open, as the error getters tell it:
// controllers that do not answer it, and controllers that refuse it from their own frame
// address.
TEST(CapiObjects, SafetyInitTellsWhyTheSessionDidNotOpen)
{
    using namespace CapiObjectsTest;
    Rig rig;
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    const uint32_t tag = device.safety->config().identity.safetyTag;

    struct Row {
        const char* what;
        std::function<void(Sim::SafetyGatewayFaults&)> fault;
        uint8_t safetyError, gatewayError1, gatewayError2;
    };
    const Row rows[] = {
        {"silent controllers", [](Sim::SafetyGatewayFaults&) {}, 255, 1, 1},
        {"controllers refuse: approval failed",
         [](Sim::SafetyGatewayFaults& f) { f.foreignInitRefusal = Sim::SafetyWire::ApprovalFailed; },
         Sim::SafetyWire::ApprovalFailed, 0, 0},
        {"controllers refuse: illegal address",
         [](Sim::SafetyGatewayFaults& f) { f.foreignInitRefusal = Sim::SafetyWire::IllegalAddress; },
         Sim::SafetyWire::IllegalAddress, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Sim::SafetyGatewayFaults faults;
        row.fault(faults);
        device.safety->setFaults(faults);
        EXPECT_EQ(vexa_safetyInit(Slot, tag ^ 0x10), 0);
        EXPECT_EQ(vexa_lastSafetyError(Slot), row.safetyError);
        EXPECT_EQ(vexa_lastGatewayError(Slot, 0), row.gatewayError1);
        EXPECT_EQ(vexa_lastGatewayError(Slot, 1), row.gatewayError2);

        // With its own tag the device opens the session, and the getters say nothing is wrong.
        device.safety->clearFaults();
        EXPECT_EQ(vexa_safetyInit(Slot, tag), 1);
        EXPECT_EQ(vexa_lastSafetyError(Slot), 255);
        EXPECT_EQ(vexa_lastGatewayError(Slot, 0), 0);
        EXPECT_EQ(vexa_lastGatewayError(Slot, 1), 0);
    }
}

TEST(CapiObjects, LookupsEqualTheSafetyDataMapForEveryParameterSectionAndRange)
{
    // No session: the lookups work without a device.
    Vexa::Capi::SessionState::process().releaseAll();
    const std::vector<SafetyParamId> parameters{
        SafetyParamId::IntensityThreshold, SafetyParamId::FilterUV, SafetyParamId::FilterIR, SafetyParamId::WeightUV,
        SafetyParamId::FFDT, SafetyParamId::MaxGainUV, SafetyParamId::MaxGainIR, SafetyParamId::TurnOnTime,
        SafetyParamId::TurnOnStability, SafetyParamId::IntensityThresholdHysteresis,
        SafetyParamId::BlockIntensityThreshold, SafetyParamId::BlockIntensityHysteresis,
        SafetyParamId::PulseRateStartValue, SafetyParamId::PulseRateEndValue, SafetyParamId::ResetSwitchCounter,
        SafetyParamId::KivoTime, SafetyParamId::ErrorDisposalConf, SafetyParamId::NonVolatileLockOut,
        SafetyParamId::UpdateEnable, SafetyParamId::HarmonicTestDisable, SafetyParamId::ForceFailureShutdown,
        SafetyParamId::GainOversteerCheckPeriod1, SafetyParamId::GainOversteerCheckPeriod2,
        SafetyParamId::GainOversteerCheckCount1, SafetyParamId::GainOversteerCheckCount2,
        SafetyParamId::GainOversteerCheckADLevel1, SafetyParamId::GainOversteerCheckADLevel2,
        SafetyParamId::GainOversteerStrongCheckPeriod, SafetyParamId::GainOversteerStrongCheckCount,
        SafetyParamId::GainOversteerStrongCheckADLevel, SafetyParamId::GainUndersteerCheckPeriod1,
        SafetyParamId::GainUndersteerCheckPeriod2, SafetyParamId::GainUndersteerCheckCount1,
        SafetyParamId::GainUndersteerCheckCount2, SafetyParamId::GainUndersteerCheckADLevel1,
        SafetyParamId::GainUndersteerCheckADLevel2, SafetyParamId::GainUndersteerRecheckCount1,
        SafetyParamId::GainUndersteerRecheckCount2, SafetyParamId::GainUndersteerRecheckADLevel1,
        SafetyParamId::GainUndersteerRecheckADLevel2, SafetyParamId::GainBlockingTime,
        static_cast<SafetyParamId>(3), // no parameter: size 0
    };
    for (const SafetyParamId parameter : parameters) {
        const auto param = static_cast<uint16_t>(parameter);
        SafetyDataMap map;
        map.setRange(FlameMonitor::Range::A);
        map.setSection(SafetyDataMap::Section::Section1);
        EXPECT_EQ(vexa_getSafetyParameterSize(param), map.id(parameter).size) << param;
        for (uint8_t section : {0, 1}) {
            map.setSection(static_cast<SafetyDataMap::Section>(section));
            for (uint8_t range = 0; range < 4; ++range) {
                map.setRange(static_cast<FlameMonitor::Range>(range));
                EXPECT_EQ(vexa_getSafetyParameterIdForRange(param, section, range), map.id(parameter).address)
                    << param << " section " << int(section) << " range " << int(range);
            }
            map.setRange(FlameMonitor::Range::A);
            EXPECT_EQ(vexa_getSafetyParameterId(param, section), map.id(parameter).address);
            EXPECT_EQ(vexa_getSafetyParameterId(param, section), vexa_getSafetyParameterIdForRange(param, section, 0));
        }
    }
}

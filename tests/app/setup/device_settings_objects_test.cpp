// The ordinary device settings against the simulated flame monitor, through the request queue
// and the secure session. The simulated device takes the objects of a write one after another
// and refuses an order that would pass through a state it does not allow, so each write list
// is written to it, and its reverse where the order matters.

#include "setup/device_settings_objects.h"

#include "settings_rig.h"

#include "objects/data_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

using SafetyParameters::All;
using Sim::DeviceSettingsObjects;

namespace {

// Ids of the settings stored as 16-bit words, the same ones seedDevice writes with word();
// snapshot reads each of them.
constexpr uint16_t kWordIds[] = {128, 133, 138, 135, 136, 521, 553, 585, 617, 522, 554, 586, 618,
                                 768, 832, 780, 839, 2080};
// Ids stored as floats; isFloatId uses this list to compare a written object as float rather than
// uint16_t.
constexpr uint16_t kFloatIds[] = {531, 563, 595, 627, 533, 565, 597, 629, 778, 837};

bool isFloatId(uint16_t id)
{
    return std::find(std::begin(kFloatIds), std::end(kFloatIds), id) != std::end(kFloatIds);
}

// Puts the record's device settings on the simulated device, in its own encoding.
void seedDevice(Sim::ObjectServer& server, const All& record)
{
    // ASSERT_TRUE inside a lambda only leaves the lambda, so a refused value records a fatal
    // failure but seedDevice goes on with the next object.
    const auto word = [&](uint16_t id, uint16_t value) { ASSERT_TRUE(server.setValue(id, DeviceSettingsObjects::word(value))); };
    const auto single = [&](uint16_t id, float value) {
        ASSERT_TRUE(server.setValue(id, DeviceSettingsObjects::single(value)));
    };
    word(128, record.modbusAddress);
    word(133, record.modbusComSettings);
    word(138, record.modbusTermination);
    word(135, record.modbusOnlineTimeout);
    word(136, record.usbOnlineTimeout);
    // Each output's objects lie 32 ids apart: output 2, for example, has variable 585, integration
    // time 586 and range 595 and 597.
    for (uint16_t i = 0; i < 4; ++i) {
        word(static_cast<uint16_t>(521 + 32 * i), record.outputVariable[i]);
        word(static_cast<uint16_t>(522 + 32 * i), record.outputIntegrationTime[i]);
        single(static_cast<uint16_t>(531 + 32 * i), record.outputRange[i].min);
        single(static_cast<uint16_t>(533 + 32 * i), record.outputRange[i].max);
    }
    word(768, record.currentOutputChannel[0]);
    word(832, record.currentOutputChannel[1]);
    single(778, record.outputErrorCurrent[0]);
    single(837, record.outputErrorCurrent[1]);
    word(780, record.failureInfoSetup[0]);
    word(839, record.failureInfoSetup[1]);
    word(2080, record.currentRange);
}

// An object the server has no value for is recorded as an empty byte vector, so a value that
// appears or vanishes also changes the snapshot.
std::map<uint16_t, std::vector<uint8_t>> snapshot(const Sim::ObjectServer& server)
{
    std::map<uint16_t, std::vector<uint8_t>> values;
    for (const uint16_t id : kWordIds)
        values[id] = server.value(id).value_or(std::vector<uint8_t>{});
    for (const uint16_t id : kFloatIds)
        values[id] = server.value(id).value_or(std::vector<uint8_t>{});
    return values;
}

// One expected write; the value is cast to the object's own type before comparing, so a double
// serves for words and floats alike.
struct Write {
    uint16_t id;
    double value;
};

// One parameter set: old and updated are edits applied to a default record, and expected is the
// write list in its order.
struct ObjectsCase {
    const char* name;
    std::function<void(All&)> old;
    std::function<void(All&)> updated;
    std::vector<Write> expected;
    bool orderMatters; // the device refuses the list in reverse
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ObjectsCase& c, std::ostream* os) { *os << c.name; }

class DeviceSettingsObjectsTest : public ::testing::TestWithParam<ObjectsCase> {
protected:
    // One rig serves every case of the suite; each case seeds the device itself, so what an
    // earlier case wrote does not reach the compared objects.
    static void SetUpTestSuite() { sRig = new SettingsRig; }
    static void TearDownTestSuite()
    {
        delete sRig;
        sRig = nullptr;
    }
    static SettingsRig* sRig;
};

SettingsRig* DeviceSettingsObjectsTest::sRig = nullptr;

void allOutputsNone(All& a)
{
    a.outputVariable = {0, 0, 0, 0};
}

} // namespace

TEST_P(DeviceSettingsObjectsTest, WritesInAnOrderTheDeviceTakes)
{
    const auto& c = GetParam();
    All old;
    // updated starts as a copy of old, so a case's updated edit only names what changes.
    c.old(old);
    All updated = old;
    c.updated(updated);

    // The list is checked object by object for id and value, in the order it will be written.
    const auto list = SetupUtils::createDeviceSettingsObjects(sRig->dataMap(), old, updated);
    ASSERT_EQ(list.size(), c.expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->id(), c.expected[i].id) << i;
        if (isFloatId(list[i]->id()))
            EXPECT_EQ(list[i]->to<float>(), static_cast<float>(c.expected[i].value)) << i;
        else
            EXPECT_EQ(list[i]->to<uint16_t>(), static_cast<uint16_t>(c.expected[i].value)) << i;
    }
    if (list.empty())
        return;

    auto& server = sRig->server();
    if (c.orderMatters) {
        // From the old state the reversed list must be refused and must leave every compared
        // object as it was, so the refusal changes none of them.
        seedDevice(server, old);
        const auto before = snapshot(server);
        std::vector<std::shared_ptr<Vexa::NetworkObject>> reversed(list.rbegin(), list.rend());
        EXPECT_FALSE(sRig->service()->write(reversed).ok());
        EXPECT_EQ(snapshot(server), before);
    }

    // Seeding again gives the forward write the same starting state whatever the reversed attempt
    // did.
    seedDevice(server, old);
    auto expectedDevice = snapshot(server);
    // The device must end as seeded, except that each written object holds exactly the bytes of
    // the object sent.
    for (const auto& object : list)
        expectedDevice[object->id()] = object->data();
    ASSERT_TRUE(sRig->service()->write(list).ok());
    EXPECT_EQ(snapshot(server), expectedDevice);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceSettingsObjectsTest,
    ::testing::Values(
        ObjectsCase{"equalWithoutOutputs", allOutputsNone, [](All&) {}, {}, false},
        // Output 0 measures the unevaluated intensity: its range is written always.
        ObjectsCase{"equalDefaults", [](All&) {}, [](All&) {}, {{531, 0.0}, {533, 100.0}}, false},
        ObjectsCase{"output1ValuedFromNone",
                    allOutputsNone,
                    [](All& a) { a.outputVariable[1] = 0x1209; },
                    {{563, 0.0}, {565, 100.0}, {553, 0x1209}},
                    false},
        ObjectsCase{"output1ValuedFromWiderRange",
                    [](All& a) {
                        allOutputsNone(a);
                        // Output 1 goes from 200..300 to 0..100 with a new variable: the expected
                        // list writes minimum 563, then maximum 565, then variable 553, and the
                        // device refuses that list reversed.
                        a.outputRange[1] = {200.0f, 300.0f};
                    },
                    [](All& a) {
                        a.outputVariable[1] = 0x1209;
                        a.outputRange[1] = {0.0f, 100.0f};
                    },
                    {{563, 0.0}, {565, 100.0}, {553, 0x1209}},
                    true},
        ObjectsCase{"output0RangeMovesUp",
                    [](All&) {},
                    [](All& a) { a.outputRange[0] = {200.0f, 300.0f}; },
                    {{533, 300.0}, {531, 200.0}},
                    true},
        ObjectsCase{"output0RangeMovesDown",
                    [](All& a) { a.outputRange[0] = {200.0f, 300.0f}; },
                    [](All& a) { a.outputRange[0] = {0.0f, 100.0f}; },
                    {{531, 0.0}, {533, 100.0}},
                    true},
        ObjectsCase{"output2UnvaluedFromValued",
                    [](All& a) { a.outputVariable[2] = 0x1209; },
                    [](All& a) {
                        // Output 0 keeps its default variable, so its range 531/533 leads the list
                        // as in equalDefaults; output 2's new variable 585 comes before its new
                        // range 595 and 597.
                        a.outputVariable[2] = 0x120C;
                        a.outputRange[2] = {10.0f, 5000.0f};
                    },
                    {{531, 0.0}, {533, 100.0}, {585, 0x120C}, {595, 10.0}, {597, 5000.0}},
                    true},
        ObjectsCase{"unknownTypeIsNeverWritten",
                    allOutputsNone,
                    [](All& a) {
                        // Of the three changes to output 3, only its integration time 618 appears
                        // in the expected list.
                        a.outputVariable[3] = 0x7777;
                        a.outputRange[3] = {1.0f, 2.0f};
                        a.outputIntegrationTime[3] = 45;
                    },
                    {{618, 45}},
                    false},
        ObjectsCase{"currentRangeTo0To20",
                    [](All& a) {
                        allOutputsNone(a);
                        // Going to current range 1, both failure info objects 780 and 839 are
                        // written as 0 before 2080.
                        a.failureInfoSetup = {3, 3};
                    },
                    [](All& a) { a.currentRange = 1; },
                    {{780, 0}, {839, 0}, {2080, 1}},
                    true},
        ObjectsCase{"currentRangeTo4To20",
                    [](All& a) {
                        allOutputsNone(a);
                        a.currentRange = 1;
                    },
                    [](All& a) {
                        a.currentRange = 0;
                        // Going back to range 0 the order turns round: 2080 first, then failure
                        // info 780 as 3.
                        a.failureInfoSetup = {3, 0};
                    },
                    {{2080, 0}, {780, 3}},
                    true},
        ObjectsCase{"busAndCurrentOutputs",
                    allOutputsNone,
                    [](All& a) {
                        // Here the order does not matter, and the expected list follows the order
                        // in which seedDevice writes the same objects.
                        a.modbusAddress = 40;
                        a.modbusComSettings = 3;
                        a.modbusTermination = 0;
                        a.modbusOnlineTimeout = 20;
                        a.usbOnlineTimeout = 90;
                        a.outputIntegrationTime[0] = 50;
                        a.currentOutputChannel = {3, 4};
                        a.outputErrorCurrent = {3.5f, 21.0f};
                        a.failureInfoSetup = {3, 3};
                    },
                    {{128, 40},
                     {133, 3},
                     {138, 0},
                     {135, 20},
                     {136, 90},
                     {522, 50},
                     {768, 3},
                     {832, 4},
                     {778, 3.5},
                     {837, 21.0},
                     {780, 3},
                     {839, 3}},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceSettingsReadTest, StoresEveryObjectInItsField)
{
    SettingsRig rig;
    All onDevice;
    onDevice.modbusAddress = 44;
    onDevice.modbusComSettings = 3;
    onDevice.modbusTermination = 0;
    onDevice.modbusOnlineTimeout = 25;
    onDevice.usbOnlineTimeout = 95;
    onDevice.outputVariable = {0x1209, 0x120C, 0, 0x120C};
    // Integration times are set on the device but not read back, so the record keeps the default's
    // values for them.
    onDevice.outputIntegrationTime = {31, 32, 33, 34};
    onDevice.outputRange = {{{0.0f, 100.0f}, {10.0f, 2500.0f}, {1.0f, 2.0f}, {5.5f, 50.25f}}};
    onDevice.currentOutputChannel = {2, 4};
    onDevice.outputErrorCurrent = {3.5f, 2.25f};
    onDevice.failureInfoSetup = {3, 0};
    onDevice.currentRange = 1;
    seedDevice(rig.server(), onDevice);

    All record;
    ASSERT_TRUE(SetupUtils::readDeviceSettings(rig.service(), rig.dataMap(), record).ok());
    All expected = onDevice;
    expected.outputIntegrationTime = All().outputIntegrationTime; // not read
    EXPECT_FALSE(record != expected);
    EXPECT_EQ(record.outputRange[3].max, 50.25f);
    // A default All has 30 as integration time 2, the value the record keeps.
    EXPECT_EQ(record.outputIntegrationTime[2], 30);
}

namespace {

// The compiled-in object table without one object.
class MapWithout : public Vexa::DataMap {
public:
    // Delegates every question to the inner map, except that the missing id reports size 0, an
    // invalid type and no read or write roles.
    MapWithout(std::shared_ptr<Vexa::DataMap> inner, uint16_t missing) : m_inner(std::move(inner)), m_missing(missing) {}
    bool supports(uint64_t code) const override { return m_inner->supports(code); }
    std::string name(uint16_t id) const override { return m_inner->name(id); }
    uint16_t size(uint16_t id) const override { return id == m_missing ? 0 : m_inner->size(id); }
    Vexa::NetworkObject::DisplayType type(uint16_t id) const override
    {
        return id == m_missing ? Vexa::NetworkObject::DisplayType::Invalid : m_inner->type(id);
    }
    Roles readRoles(uint16_t id) const override { return id == m_missing ? Roles() : m_inner->readRoles(id); }
    Roles writeRoles(uint16_t id) const override { return id == m_missing ? Roles() : m_inner->writeRoles(id); }

private:
    std::shared_ptr<Vexa::DataMap> m_inner;
    uint16_t m_missing;
};

} // namespace

TEST(DeviceSettingsReadTest, FailsWholeWhenAnObjectIsUnknownOrTheReadFails)
{
    SettingsRig rig;
    All record;
    record.modbusAddress = 7;
    const All before = record;

    const uint64_t frames = rig.server().framesHandled();
    // With object 148 unknown to the map, the read fails with code 1 before any frame goes to the
    // device.
    const auto map = std::make_shared<MapWithout>(rig.dataMap(), 148);
    EXPECT_EQ(SetupUtils::readDeviceSettings(rig.service(), map, record).code, 1);
    EXPECT_EQ(rig.server().framesHandled(), frames); // nothing was sent
    EXPECT_FALSE(record != before);

    // A device that refuses the read: the request's own failure, the record untouched.
    Sim::ObjectServerFaults faults;
    faults.exception = 11; // AccessDenied
    rig.server().setFaults(faults);
    const Result refused = SetupUtils::readDeviceSettings(rig.service(), rig.dataMap(), record);
    // Faults are cleared straight after the read so the rig is back to normal for the rest of the
    // test.
    rig.server().clearFaults();
    EXPECT_EQ(refused.code, 1);
    EXPECT_FALSE(record != before);

    // An object the map knows with another size or type is left out of a write list.
    const auto without2080 = std::make_shared<MapWithout>(rig.dataMap(), 2080);
    All updated = before;
    updated.currentRange = 1;
    updated.modbusAddress = 8;
    // Dropping 2080 from the map drops only the currentRange change, while the address change and
    // output 0's range stay in the list.
    const auto list = SetupUtils::createDeviceSettingsObjects(without2080, before, updated);
    ASSERT_EQ(list.size(), 3u); // 128 and the range of output 0
    EXPECT_EQ(list[0]->id(), 128);
}

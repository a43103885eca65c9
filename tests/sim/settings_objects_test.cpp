// The simulated device's settings objects, its safety checksum object and the safety reply
// rules, played from the tool's side with the simulator's own frame codecs.

#include "sim/device_settings_objects.h"
#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/safety_checksum_object.h"
#include "sim/safety_controller.h"
#include "sim/safety_reply_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace Sim;
using Bytes = std::vector<uint8_t>;

namespace {

// 0 when the write was taken, else its exception code.
int write(ObjectServer& server, const std::vector<ObjectWire::Entry>& entries)
{
    const auto reply = ObjectWire::parseFrame(
        server.handleFrame(ObjectWire::encodeFrame(ObjectWire::CmdWriteRequest, ObjectWire::encodeEntries(entries))));
    if (!reply)
        return -1;
    if (reply->command == ObjectWire::CmdException)
        return reply->body.empty() ? -1 : reply->body[0];
    return 0;
}

Bytes w(uint16_t value)
{
    return DeviceSettingsObjects::word(value);
}

Bytes f(float value)
{
    return DeviceSettingsObjects::single(value);
}

} // namespace

// Each rule of the device refuses one kind of write, unless it is switched off; a refused
// write changes nothing. Objects of one request are checked in order, each against what the
// ones before it set.
TEST(DeviceSettingsObjects, RulesRefuseWritesThatPassThroughAForbiddenState)
{
    struct Row {
        const char* name;
        std::function<void(DeviceSettingsRules&)> switchOff;
        std::vector<ObjectWire::Entry> refused;
        std::vector<ObjectWire::Entry> taken; // the same change in an order the device takes
    };
    const Row rows[] = {
        {"startAboveEnd", [](DeviceSettingsRules& r) { r.rangeOrder = false; },
         {{531, f(200.0f)}, {533, f(300.0f)}},
         {{533, f(300.0f)}, {531, f(200.0f)}}},
        {"endBelowStart", [](DeviceSettingsRules& r) { r.rangeOrder = false; },
         {{531, f(50.0f)}, {533, f(40.0f)}},
         {{531, f(40.0f)}, {533, f(50.0f)}}},
        {"valuedTypeOnAWiderRange", [](DeviceSettingsRules& r) { r.valuedRange = false; },
         {{521, w(0x1209)}, {533, f(100.0f)}},
         {{533, f(100.0f)}, {521, w(0x1209)}}},
        {"failureInfoIn0To20", [](DeviceSettingsRules& r) { r.failureInfo = false; },
         {{2080, w(1)}, {780, w(3)}},
         {{780, w(3)}, {2080, w(0)}}},
        {"0To20WithFailureInfoOn", [](DeviceSettingsRules& r) { r.failureInfo = false; },
         {{839, w(3)}, {2080, w(1)}},
         {{839, w(0)}, {2080, w(1)}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Output 0 holds 0..100, or 0..200 for the valued row's wider range.
        const float end = row.name == std::string("valuedTypeOnAWiderRange") ? 200.0f : 100.0f;
        ObjectServer server;
        auto objects = std::make_shared<DeviceSettingsObjects>();
        objects->attachTo(server);
        server.setValue(533, f(end));
        std::map<uint16_t, std::optional<Bytes>> before;
        for (const auto& entry : row.refused)
            before[entry.id] = server.value(entry.id);

        EXPECT_EQ(write(server, row.refused), DeviceSettingsObjects::Refusal);
        for (const auto& [id, value] : before)
            EXPECT_EQ(server.value(id), value) << id;

        EXPECT_EQ(write(server, row.taken), 0);
        for (const auto& entry : row.taken)
            EXPECT_EQ(server.value(entry.id), entry.data) << entry.id;

        // The same refused write on a device with the rule switched off.
        ObjectServer relaxed;
        auto lenient = std::make_shared<DeviceSettingsObjects>();
        lenient->attachTo(relaxed);
        relaxed.setValue(533, f(end));
        DeviceSettingsRules rules;
        row.switchOff(rules);
        lenient->setRules(rules);
        EXPECT_EQ(write(relaxed, row.refused), 0);
    }
}

// An output that holds the evaluated signal with a range other than 0..100 keeps it: written
// back unchanged (as every save does) or set to 0..100 it is taken, any other range is refused
// and changes nothing.
TEST(DeviceSettingsObjects, AnEvaluatedOutputKeepsItsStoredRange)
{
    struct Row {
        const char* name;
        std::vector<ObjectWire::Entry> write;
        bool taken;
    };
    const Row rows[] = {
        {"stored range written back", {{531, f(10.0f)}, {533, f(500.0f)}}, true},
        {"set to 0..100, start first", {{531, f(0.0f)}, {533, f(100.0f)}}, true},
        {"only the end back to 100", {{533, f(100.0f)}}, true},
        {"a new end", {{531, f(10.0f)}, {533, f(600.0f)}}, false},
        {"a new start", {{531, f(20.0f)}}, false},
        {"the type written again over the stored range", {{521, w(0x1209)}}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ObjectServer server;
        auto objects = std::make_shared<DeviceSettingsObjects>();
        objects->attachTo(server);
        server.setValue(521, w(0x1209));
        server.setValue(531, f(10.0f));
        server.setValue(533, f(500.0f));
        EXPECT_EQ(write(server, row.write), row.taken ? 0 : DeviceSettingsObjects::Refusal);
        for (const auto& entry : row.write) {
            if (row.taken) {
                EXPECT_EQ(server.value(entry.id), entry.data) << entry.id;
            }
        }
        if (!row.taken) {
            EXPECT_EQ(server.value(531), f(10.0f));
            EXPECT_EQ(server.value(533), f(500.0f));
        }
    }

    // The same range on an output of the unevaluated signal may not become evaluated.
    ObjectServer server;
    auto objects = std::make_shared<DeviceSettingsObjects>();
    objects->attachTo(server);
    server.setValue(531, f(10.0f));
    server.setValue(533, f(500.0f));
    EXPECT_EQ(write(server, {{521, w(0x1209)}}), DeviceSettingsObjects::Refusal);
    EXPECT_EQ(server.value(521), w(0x120C));
}

TEST(DeviceSettingsObjects, FactoryValues)
{
    ObjectServer server;
    std::make_shared<DeviceSettingsObjects>()->attachTo(server);
    EXPECT_EQ(server.value(128), w(31));
    EXPECT_EQ(server.value(521), w(0x120C));
    EXPECT_EQ(server.value(553), w(0));
    EXPECT_EQ(server.value(629), f(100.0f));
    EXPECT_EQ(server.value(778), Bytes({0x00, 0x00, 0x00, 0x40})); // 2.0 as an IEEE-754 single
    EXPECT_EQ(server.value(832), w(2));
    EXPECT_EQ(server.value(2080), w(0));
}

// Where each value sits in the checksum's image, and that missing ranges enter as zeros.
TEST(SafetyChecksumObject, ImageLayout)
{
    SafetyMemory memory(4);
    memory.pokeValue(SafetyMemory::rangeAddress(1, 1, SafetyMemory::FilterUV), 0xA1, 1);
    memory.pokeValue(SafetyMemory::rangeAddress(1, 1, SafetyMemory::IntensityThreshold), 0x0A0B0C0D, 4);
    memory.pokeValue(SafetyMemory::rangeAddress(1, 3, SafetyMemory::PulseRateEnd), 0x11223344, 4);
    memory.pokeValue(SafetyMemory::independentAddress(1, SafetyMemory::SingleChannelTime), 0x55667788, 4);
    memory.pokeValue(SafetyMemory::independentAddress(1, SafetyMemory::HarmonicTest), 0x03, 1);
    memory.pokeValue(SafetyMemory::filterAddress(1, 9, 15), 0xF9, 1);
    memory.pokeValue(SafetyMemory::gainControlAddress(1, 0), 0xBEEF, 2);
    memory.pokeValue(SafetyMemory::independentAddress(0, SafetyMemory::HarmonicTest), 0x77, 1); // section 0: not counted

    const Bytes image = SafetyChecksumObject::image(memory);
    ASSERT_EQ(image.size(), SafetyChecksumObject::ImageSize);
    EXPECT_EQ(image[27], 0xA1);                                   // range B, UV filter
    EXPECT_EQ(Bytes(image.begin() + 37, image.begin() + 41), Bytes({0x0D, 0x0C, 0x0B, 0x0A})); // range B threshold
    EXPECT_EQ(Bytes(image.begin() + 104, image.begin() + 108), Bytes({0x44, 0x33, 0x22, 0x11})); // range D pulse end
    EXPECT_EQ(Bytes(image.begin() + 108, image.begin() + 112), Bytes({0x88, 0x77, 0x66, 0x55}));
    EXPECT_EQ(image[115], 0x03);
    EXPECT_EQ(image[116 + 159], 0xF9);
    EXPECT_EQ(image[276], 0xEF);
    EXPECT_EQ(image[277], 0xBE);
    const auto& identity = memory.identity();
    EXPECT_EQ(image[316], static_cast<uint8_t>(identity.safetyTag));
    EXPECT_EQ(image[320], static_cast<uint8_t>(identity.deviceId));

    SafetyMemory twoRanges(2);
    const Bytes twoImage = SafetyChecksumObject::image(twoRanges);
    EXPECT_EQ(Bytes(twoImage.begin() + 54, twoImage.begin() + 108), Bytes(54, 0));
}

TEST(SafetyReplyRules, AnswerOnlyTheReadsThatTouchTheirRange)
{
    SafetyMemory memory(4);
    const uint32_t frameAddress = SafetyWire::frameAddress(0x0123ABC, 0);
    const auto wrongWidth = SafetyReplyRules::wrongWidthReads(100, 101);
    const auto refusal = SafetyReplyRules::refuseReads(100, 101, SafetyWire::IllegalAddress);

    SafetyWire::Request read;
    read.type = SafetyWire::ReadRequest;
    read.address = 95;
    read.length = 6; // 95..100
    const auto wide = wrongWidth(read, frameAddress, memory);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ((*wide)[7], 7); // the length byte says one more than asked
    const auto refused = refusal(read, frameAddress, memory);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ((*refused)[4], SafetyWire::Exception);

    read.length = 5; // 95..99: outside
    EXPECT_FALSE(wrongWidth(read, frameAddress, memory).has_value());
    read.type = SafetyWire::WriteRequest;
    read.length = 6;
    EXPECT_FALSE(refusal(read, frameAddress, memory).has_value());
}

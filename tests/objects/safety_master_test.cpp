// The safety master as the program uses it: SafetyMaster -> SafetyGateway -> TavoService on a
// thread of its own -> logged-in TavoClient over the encrypted session of the simulated flame
// monitor, whose two safety controllers answer with their own memories and counters. Every
// wait runs on the device's manual clock.

#include "safety_rig.h"

#include "objects/safety_data_map.h"
#include "sim/safety_wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Params = std::vector<SafetyParameter>;
using Range = FlameMonitor::Range;
using Id = SafetyParameter::Id;
namespace Wire = Sim::SafetyWire;

namespace {

SafetyDataMap mapFor(Range range, SafetyDataMap::Section section = SafetyDataMap::Section::Section1)
{
    SafetyDataMap map;
    map.setSection(section);
    map.setRange(range);
    return map;
}

Params paramsOf(const SafetyDataMap& map, std::initializer_list<SafetyParamId> ids)
{
    Params list;
    for (const auto id : ids)
        list.emplace_back(map.id(id));
    return list;
}

const std::initializer_list<SafetyParamId> kThresholds{
    SafetyParamId::IntensityThreshold, SafetyParamId::IntensityThresholdHysteresis,
    SafetyParamId::BlockIntensityThreshold, SafetyParamId::BlockIntensityHysteresis};

// The range parameters in list order; contiguous ones form four blocks.
const std::initializer_list<SafetyParamId> kRangeParams{
    SafetyParamId::IntensityThreshold, SafetyParamId::FilterUV, SafetyParamId::FilterIR, SafetyParamId::WeightUV,
    SafetyParamId::FFDT, SafetyParamId::MaxGainUV, SafetyParamId::MaxGainIR, SafetyParamId::TurnOnTime,
    SafetyParamId::TurnOnStability, SafetyParamId::IntensityThresholdHysteresis,
    SafetyParamId::BlockIntensityThreshold, SafetyParamId::BlockIntensityHysteresis,
    SafetyParamId::PulseRateStartValue, SafetyParamId::PulseRateEndValue};

Params filterTable(const SafetyDataMap& map)
{
    Params list;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 16; ++column)
            list.emplace_back(map.id(row, column));
    return list;
}

// (address, length) of every read or write request the device received, from `from` on.
std::vector<std::pair<uint16_t, uint8_t>> accesses(const Sim::SafetyGatewayDevice& device, uint8_t type, size_t from = 0)
{
    std::vector<std::pair<uint16_t, uint8_t>> list;
    const auto requests = device.requests();
    for (size_t i = from; i < requests.size(); ++i) {
        const auto request = Wire::parseRequest(requests[i]);
        if (request && request->type == type)
            list.emplace_back(request->address, request->length);
    }
    return list;
}

// New values for every parameter: each byte changed, yes/no values kept legal.
Params changed(const Params& list)
{
    Params result;
    for (const auto& p : list) {
        Bytes bytes = p.data();
        for (auto& byte : bytes)
            byte = static_cast<uint8_t>(byte + 0x11);
        result.emplace_back(p.id(), bytes);
    }
    return result;
}

const SafetyMaster::WriteOutcome& outcomeOf(const Result& result)
{
    static const SafetyMaster::WriteOutcome none;
    const auto* outcome = std::any_cast<SafetyMaster::WriteOutcome>(&result.value);
    EXPECT_NE(outcome, nullptr);
    return outcome ? *outcome : none;
}

std::vector<Id> idsOf(const Params& list)
{
    std::vector<Id> ids;
    for (const auto& p : list)
        ids.push_back(p.id());
    return ids;
}

class SafetyMasterTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        SafetyMaster::initModules();
        sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate());
    }
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    static std::unique_ptr<SessionSafetyRig> makeRig(Sim::SafetyGatewayConfig config = {})
    {
        return std::make_unique<SessionSafetyRig>(*sPki, config);
    }

    void SetUp() override { r = makeRig(); }

    // The device's bytes (controller 1) of each parameter.
    static void expectDeviceHolds(const SessionSafetyRig& rig, const Params& list)
    {
        for (const auto& p : list) {
            EXPECT_EQ(rig.device->peek(1, p.address(), p.size()), p.data()) << p.address();
            EXPECT_EQ(rig.device->peek(2, p.address(), p.size()), p.data()) << p.address();
        }
    }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    std::unique_ptr<SessionSafetyRig> r;
};

} // namespace

TEST_F(SafetyMasterTest, InitThenReadTheThresholdsOfRangeB)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    EXPECT_TRUE(r->log.has("SafetyMaster::init: safetyTag 1194684 subId 0"));
    EXPECT_EQ(r->master->counter(), r->device->lastInitCounter());

    const SafetyDataMap map = mapFor(Range::B);
    Params list = paramsOf(map, kThresholds);
    ASSERT_TRUE(r->master->read(list).ok());
    for (const auto& p : list)
        EXPECT_TRUE(p.hasData());
    expectDeviceHolds(*r, list);
    EXPECT_EQ(map.toString(SafetyParamId::IntensityThreshold, list[0]), "8750");
    EXPECT_EQ(map.toString(SafetyParamId::IntensityThresholdHysteresis, list[1]), "11");
    EXPECT_EQ(map.toString(SafetyParamId::BlockIntensityThreshold, list[2]), "111");
    EXPECT_EQ(map.toString(SafetyParamId::BlockIntensityHysteresis, list[3]), "-2");

    // Two blocks, two exchanges, the counter one further per exchange.
    using Access = std::pair<uint16_t, uint8_t>;
    EXPECT_EQ(accesses(*r->device, Wire::ReadRequest), (std::vector<Access>{{5155, 4}, {5277, 5}}));
    EXPECT_EQ(r->master->counter(), *r->device->lastInitCounter() + 2);
    EXPECT_EQ(r->log.progress(), (std::vector<float>{0.0f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(r->master->lastErrorCode(), SafetyMaster::NoSafetyError);
}

TEST_F(SafetyMasterTest, WriteThenReadBackReturnsTheWrittenValues)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const SafetyDataMap map = mapFor(Range::B);
    const Params values{map.fromString(SafetyParamId::IntensityThreshold, "9000"),
                        map.fromString(SafetyParamId::IntensityThresholdHysteresis, "20"),
                        map.fromString(SafetyParamId::BlockIntensityThreshold, "120"),
                        map.fromString(SafetyParamId::BlockIntensityHysteresis, "-5")};
    const Result written = r->master->write(values);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(outcomeOf(written).written, idsOf(values));
    EXPECT_TRUE(outcomeOf(written).unconfirmed.empty());
    expectDeviceHolds(*r, values);

    Params readBack = paramsOf(map, kThresholds);
    ASSERT_TRUE(r->master->read(readBack).ok());
    EXPECT_EQ(readBack, values);
    EXPECT_EQ(map.toString(SafetyParamId::BlockIntensityHysteresis, readBack[3]), "-5");
}

TEST_F(SafetyMasterTest, AWholeRangeAndTheFilterTableRoundTrip)
{
    // No init first: the master opens the session itself when the gateway says none is open.
    const SafetyDataMap map = mapFor(Range::C);
    Params range = paramsOf(map, kRangeParams);
    Params filters = filterTable(map);
    ASSERT_TRUE(r->master->read(range).ok());
    ASSERT_TRUE(r->master->read(filters).ok());
    EXPECT_EQ(r->device->requestCount(Wire::InitRequest), 1u);
    expectDeviceHolds(*r, range);
    expectDeviceHolds(*r, filters);

    Params all = changed(range);
    const Params newFilters = changed(filters);
    all.insert(all.end(), newFilters.begin(), newFilters.end());
    const size_t before = r->device->inputFrames();
    ASSERT_TRUE(r->master->writeWithRetry(3, all).ok());
    // 4 blocks for the range (11, 3, 5 and 8 bytes), 8 of 20 bytes for the table.
    EXPECT_EQ(accesses(*r->device, Wire::WriteRequest, before).size(), 12u);
    expectDeviceHolds(*r, all);

    Params readBack = paramsOf(map, kRangeParams);
    Params readFilters = filterTable(map);
    ASSERT_TRUE(r->master->readWithRetry(3, readBack).ok());
    ASSERT_TRUE(r->master->readWithRetry(3, readFilters).ok());
    readBack.insert(readBack.end(), readFilters.begin(), readFilters.end());
    EXPECT_EQ(readBack, all);
}

TEST_F(SafetyMasterTest, ListsAreMergedIntoContiguousBlocksOfAtMost20Bytes)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    using Access = std::pair<uint16_t, uint8_t>;
    // Addresses 1 (4 bytes), 5, 6, 7 (1 byte each) and 8 (2 bytes): one block of 9; 11 starts anew.
    const SafetyDataMap section0 = mapFor(Range::A, SafetyDataMap::Section::Section0);
    Params list = paramsOf(section0, {SafetyParamId::IntensityThreshold, SafetyParamId::FilterUV, SafetyParamId::FilterIR,
                                      SafetyParamId::WeightUV, SafetyParamId::FFDT, SafetyParamId::MaxGainIR});
    ASSERT_TRUE(r->master->read(list).ok());
    EXPECT_EQ(accesses(*r->device, Wire::ReadRequest), (std::vector<Access>{{1, 9}, {11, 1}}));
    expectDeviceHolds(*r, list);

    // Six contiguous 4-byte values: 20 bytes, then 4.
    Params six;
    for (uint16_t i = 0; i < 6; ++i)
        six.emplace_back(Id{static_cast<uint16_t>(757 + 4 * i), 4});
    const size_t before = r->device->inputFrames();
    ASSERT_TRUE(r->master->read(six).ok());
    EXPECT_EQ(accesses(*r->device, Wire::ReadRequest, before), (std::vector<Access>{{757, 20}, {777, 4}}));
    expectDeviceHolds(*r, six);
}

TEST_F(SafetyMasterTest, ExceptionsOnBothBlocksForbidARetry)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const uint32_t counter = r->master->counter();
    Sim::SafetyGatewayFaults faults;
    faults.block[0].exception = Wire::NoPermission;
    faults.block[1].exception = Wire::NoPermission;
    r->device->setFaults(faults);

    const SafetyParameter enable = mapFor(Range::A).fromString(SafetyParamId::UpdateEnable, "true");
    const Result written = r->master->write(enable);
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.noRetry);
    EXPECT_EQ(r->master->lastErrorCode(), 2);
    EXPECT_EQ(r->log.exceptions(), (std::vector<int>{2, 2}));
    EXPECT_EQ(r->log.count("SafetyMaster::readAndValidateResponse(): exception: 2 NoPermission"), 2u);
    EXPECT_TRUE(r->log.has("SafetyMaster::write(): readAndValidateResponse() failed!"));
    EXPECT_EQ(r->master->counter(), counter + 1); // the exception's counter plus one
    EXPECT_EQ(outcomeOf(written).unconfirmed, std::vector<Id>{enable.id()});
    EXPECT_EQ(r->device->peek(1, enable.address(), 1), Bytes{Sim::SafetyMemory::SafeFalse});

    // A read refused so leaves the parameter unread, and is not asked again: the device
    // would only refuse it once more.
    SafetyParameter read(enable.id());
    ASSERT_TRUE(read.setData({0x33}));
    const size_t frames = r->device->inputFrames();
    const Result result = r->master->read(read);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.noRetry);
    EXPECT_FALSE(read.hasData());
    EXPECT_EQ(read.data(), Bytes{0});
    EXPECT_EQ(r->device->inputFrames(), frames + 1);
}

TEST_F(SafetyMasterTest, ACrcErrorInBlockOneFailsWithADumpAndKeepsTheCounter)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const uint32_t counter = r->master->counter();
    Sim::SafetyGatewayFaults faults;
    faults.block[0].badCrc = true;
    r->device->setFaults(faults);

    const SafetyParameter ffdt = mapFor(Range::A).fromString(SafetyParamId::FFDT, "150");
    const Result written = r->master->write(ffdt);
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.noRetry);
    EXPECT_EQ(r->master->counter(), counter);
    EXPECT_TRUE(r->log.exceptions().empty());
    // The device did take the write; the tool cannot know, so the parameter is unconfirmed.
    EXPECT_EQ(outcomeOf(written).unconfirmed, std::vector<Id>{ffdt.id()});
    EXPECT_EQ(r->device->peek(2, ffdt.address(), 2), (Bytes{150, 0}));

    std::string dump;
    for (const auto& text : r->log.texts())
        if (text.rfind("SafetyMaster::readAndValidateResponse: ... Validation1: 1 Validation2: 0\n", 0) == 0)
            dump = text;
    ASSERT_FALSE(dump.empty());
    EXPECT_NE(dump.find("\n4 5 5\n"), std::string::npos); // byte 4: both write replies
    EXPECT_EQ(dump.substr(dump.size() - 4), "\n!!!");
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 37);
}

TEST_F(SafetyMasterTest, AnInputStuckAtNotReadyTimesOut)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    Sim::SafetyGatewayFaults faults;
    faults.inputState = 3;
    r->device->setFaults(faults);
    r->log.clear();
    const size_t frames = r->device->inputFrames();
    const auto start = r->rig.clock->now();

    const Result written = r->master->write(mapFor(Range::A).fromString(SafetyParamId::FFDT, "150"));
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(r->device->inputFrames(), frames);
    // One report per poll, and polls no more often than every 100 ms within the 5 s budget.
    const size_t polls = r->log.count("SafetyMaster::writeRequest: Gateway not ready for writing.");
    EXPECT_GE(polls, 45u);
    EXPECT_LE(polls, 51u);
    EXPECT_GE(r->rig.clock->now() - start, 5000ms);
    const std::vector<std::string> tail{"SafetyMaster::writeRequest: Gateway write input failed: Busy",
                                        "SafetyMaster::writeRequest: Communication timed out.",
                                        "SafetyMaster::write(): writeRequest() failed!"};
    const auto texts = r->log.texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()), tail);
}

TEST_F(SafetyMasterTest, SlowGatewayStatesAreWaitedFor)
{
    struct Row {
        const char* name;
        std::function<void(SessionSafetyRig&)> arrange;
        size_t extraInits;
    };
    const Row rows[] = {
        {"input busy for five polls",
         [](SessionSafetyRig& rig) {
             Sim::SafetyGatewayFaults faults;
             faults.inputBusyReads = 5;
             rig.device->setFaults(faults);
         },
         0},
        {"output ready after a 20 ms pause",
         [](SessionSafetyRig& rig) {
             Sim::SafetyGatewayFaults faults;
             faults.outputReadyAfterPause = true;
             faults.replyDelay = 700ms;
             rig.device->setFaults(faults);
         },
         0},
        {"device ended the communication", [](SessionSafetyRig& rig) { rig.device->endCommunication(); }, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto rig = makeRig();
        ASSERT_TRUE(rig->master->init(rig->id()).ok());
        row.arrange(*rig);
        const size_t inits = rig->device->requestCount(Wire::InitRequest);
        Params list = paramsOf(mapFor(Range::D), kThresholds);
        ASSERT_TRUE(rig->master->read(list).ok());
        expectDeviceHolds(*rig, list);
        EXPECT_EQ(rig->device->requestCount(Wire::InitRequest), inits + row.extraInits);
    }
}

TEST_F(SafetyMasterTest, LegacyWordModeWorksEndToEnd)
{
    Sim::SafetyGatewayConfig config;
    config.legacyWords = true;
    auto rig = makeRig(config);
    rig->master->setLegacyMode(true);
    ASSERT_TRUE(rig->master->init(rig->id()).ok());

    const SafetyDataMap map = mapFor(Range::B);
    Params list = paramsOf(map, kRangeParams);
    ASSERT_TRUE(rig->master->read(list).ok());
    expectDeviceHolds(*rig, list);
    const Params values = changed(list);
    ASSERT_TRUE(rig->master->write(values).ok());
    Params readBack = paramsOf(map, kRangeParams);
    ASSERT_TRUE(rig->master->read(readBack).ok());
    EXPECT_EQ(readBack, values);
    expectDeviceHolds(*rig, values);
    // The 38-byte input object does not exist on this device: everything went over words.
    EXPECT_EQ(rig->rig.objectServer->value(2186)->size(), 2u);
}

// The classic errors of a safety link, each injected by the simulated device: the read fails
// and says why, leaves no parameter marked as read, the write is not confirmed, and the next
// exchange after the fault works again.
TEST_F(SafetyMasterTest, EveryClassicErrorOfTheSafetyLinkIsDetected)
{
    struct Row {
        const char* errorClass;
        std::function<void(Sim::SafetyGatewayFaults&)> fault;
        std::string says;
        std::function<void(SessionSafetyRig&)> before = {};
    };
    auto both = [](std::function<void(Sim::SafetyBlockFault&)> f) {
        return [f](Sim::SafetyGatewayFaults& faults) {
            f(faults.block[0]);
            f(faults.block[1]);
        };
    };
    const Row rows[] = {
        {"corruption: a CRC byte of one block", [](auto& f) { f.block[0].badCrc = true; }, "Validation1: 1 Validation2: 0"},
        {"corruption: the controllers disagree on the data", [](auto& f) { f.block[1].differentData = true; },
         "the two safety controllers answered differently"},
        {"unintended repetition: both blocks of the previous exchange",
         both([](auto& b) { b.repeatPrevious = true; }), "does not answer the request"},
        {"wrong sequence: the output frame of another gateway sequence", [](auto& f) { f.sequenceOffset = 1; },
         "Gateway read output failed: Failure"},
        {"loss: requests vanish", [](auto& f) { f.dropRequests = true; }, "Communication timed out."},
        {"unacceptable delay: replies after 8 s", [](auto& f) { f.replyDelay = 8000ms; }, "Communication timed out."},
        {"insertion: replies to a request not yet sent", both([](auto& b) { b.insertAhead = true; }),
         "does not answer the request"},
        {"masquerade: each slot holds the other controller's earlier reply",
         [](auto& f) {
             f.block[0].otherControllerEarlier = true;
             f.block[1].otherControllerEarlier = true;
         },
         "does not answer the request"},
        {"masquerade: replies of an old session", both([](auto& b) { b.fromOldSession = true; }),
         "does not answer the request",
         [](SessionSafetyRig& rig) { ASSERT_TRUE(rig.master->init(rig.id()).ok()); }},
        {"wrong address: replies of another safety application",
         both([](auto& b) { b.frameAddress = Wire::frameAddress(0x0123ABD, 0); }),
         "does not answer the request: frame address 0x00123ABD"},
        {"wrong address: a tag that differs in its top bit only",
         both([](auto& b) { b.frameAddress = Wire::frameAddress(Sim::SafetyMemory::Identity{}.safetyTag ^ 0x10000000u, 0); }),
         "does not answer the request: frame address 0x10123ABC"},
    };
    // One block of three contiguous parameters, so that a stale reply differs from a fresh
    // one in nothing but its counter.
    const SafetyDataMap map = mapFor(Range::B);
    const std::initializer_list<SafetyParamId> ids{SafetyParamId::IntensityThresholdHysteresis,
                                                   SafetyParamId::BlockIntensityThreshold,
                                                   SafetyParamId::BlockIntensityHysteresis};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.errorClass);
        auto rig = makeRig();
        ASSERT_TRUE(rig->master->init(rig->id()).ok());
        Params list = paramsOf(map, ids);
        ASSERT_TRUE(rig->master->read(list).ok());
        if (row.before)
            row.before(*rig);
        Sim::SafetyGatewayFaults faults;
        row.fault(faults);
        rig->device->setFaults(faults);

        const Result read = rig->master->read(list);
        EXPECT_FALSE(read.ok());
        for (const auto& p : list) {
            EXPECT_FALSE(p.hasData()) << p.address();
            EXPECT_EQ(p.data(), Bytes(p.size(), 0)) << p.address();
        }
        EXPECT_TRUE(rig->log.mentions(row.says)) << row.says;

        const Params values = changed(paramsOf(map, ids));
        const Result written = rig->master->write(values);
        if (row.fault != nullptr && std::string(row.errorClass).find("disagree") != std::string::npos) {
            // Write replies carry no data to disagree on.
            EXPECT_TRUE(written.ok());
        } else {
            EXPECT_FALSE(written.ok());
            EXPECT_TRUE(outcomeOf(written).written.empty());
            EXPECT_EQ(outcomeOf(written).unconfirmed, idsOf(values));
        }

        rig->device->clearFaults();
        Params again = paramsOf(map, ids);
        ASSERT_TRUE(rig->master->read(again).ok());
        expectDeviceHolds(*rig, again);
    }
}

// A list read that fails for some blocks fails as a whole and marks exactly those parameters
// as not read, even when they held values from an earlier read.
TEST_F(SafetyMasterTest, AFailedBlockLeavesItsParametersUnread)
{
    // The controllers disagree on one value (no safety exception).
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const SafetyDataMap map = mapFor(Range::B);
    Params list = paramsOf(map, kThresholds);
    ASSERT_TRUE(r->master->read(list).ok());
    ASSERT_TRUE(r->device->seedController(2, 5278, {0x99, 0x00}));
    const Result result = r->master->read(list);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.noRetry);
    EXPECT_TRUE(list[0].hasData());
    EXPECT_EQ(list[0].to<uint32_t>(), 8750u);
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_FALSE(list[i].hasData()) << i;
        EXPECT_EQ(list[i].data(), Bytes(list[i].size(), 0)) << i;
    }
    EXPECT_TRUE(r->log.has("SafetyMaster::read: failed to read 5277 - 5"));

    // A device with two ranges refuses range C with IllegalAddress: a safety exception.
    Sim::SafetyGatewayConfig twoRanges;
    twoRanges.rangeCount = 2;
    auto rig = makeRig(twoRanges);
    Params mixed{SafetyParameter(mapFor(Range::A).id(SafetyParamId::FFDT)),
                 SafetyParameter(mapFor(Range::C).id(SafetyParamId::FFDT)),
                 SafetyParameter(mapFor(Range::C).id(SafetyParamId::TurnOnTime))};
    for (auto& p : mixed)
        ASSERT_TRUE(p.setData({0x42, 0x00})); // values of an earlier read
    const Result refused = rig->master->read(mixed);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.noRetry);
    EXPECT_EQ(rig->master->lastErrorCode(), Wire::IllegalAddress);
    EXPECT_TRUE(mixed[0].hasData());
    EXPECT_EQ(mixed[0].to<uint16_t>(), 100u);
    EXPECT_FALSE(mixed[1].hasData());
    EXPECT_FALSE(mixed[2].hasData());
    // Two refused blocks: each one exchange, then its parameter read alone once: 2 exchanges
    // of two blocks each.
    EXPECT_EQ(rig->log.exceptions().size(), 8u);
}

// A list write that stops at a failed block says which parameters the device confirmed.
TEST_F(SafetyMasterTest, APartialWriteReportsWhatWasWritten)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const SafetyDataMap map = mapFor(Range::A);
    const Params list{map.fromString(SafetyParamId::FFDT, "300"),
                      SafetyParameter(map.id(SafetyParamId::UpdateEnable), {0x01}), // no legal safe boolean
                      map.fromString(SafetyParamId::GainBlockingTime, "77")};
    const Bytes gainBefore = r->device->peek(1, list[2].address(), 2);

    const Result result = r->master->write(list);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.noRetry);
    EXPECT_EQ(r->master->lastErrorCode(), Wire::IllegalValue);
    EXPECT_EQ(outcomeOf(result).written, std::vector<Id>{list[0].id()});
    EXPECT_EQ(outcomeOf(result).unconfirmed, (std::vector<Id>{list[1].id(), list[2].id()}));
    EXPECT_TRUE(r->log.has("SafetyMaster::write: failed to write 5737 - 1"));
    EXPECT_TRUE(r->log.mentions("SafetyMaster::write: confirmed before the failure: 5007-2;"));
    EXPECT_EQ(r->log.progress(), (std::vector<float>{0.0f, 1.0f / 3.0f, 1.0f}));
    EXPECT_EQ(r->device->peek(1, list[0].address(), 2), (Bytes{0x2C, 0x01}));
    EXPECT_EQ(r->device->peek(2, list[2].address(), 2), gainBefore);

    const Result retried = r->master->writeWithRetry(2, list);
    EXPECT_FALSE(retried.ok());
    EXPECT_EQ(outcomeOf(retried).written, std::vector<Id>{list[0].id()});
}

TEST_F(SafetyMasterTest, ReadWithRetryReinitialisesBeforeTheThirdAttemptAndAfterIt)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    Sim::SafetyGatewayFaults faults;
    faults.block[1].differentData = true;
    r->device->setFaults(faults);
    const size_t inits = r->device->requestCount(Wire::InitRequest);
    const size_t frames = r->device->inputFrames();
    Params list = paramsOf(mapFor(Range::A), kThresholds);
    const Result result = r->master->readWithRetry(3, list);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.noRetry);
    // Each list read re-initialises once per failed block (two blocks) and reads it again;
    // readWithRetry itself re-initialises before the third attempt and after it.
    EXPECT_EQ(r->device->requestCount(Wire::InitRequest), inits + 3 * 2 + 2);
    EXPECT_EQ(r->device->inputFrames(), frames + 3 * (2 * 3) + 2);
    EXPECT_FALSE(r->master->readWithRetry(0, list).ok());
    EXPECT_EQ(r->device->inputFrames(), frames + 20);
}

// Three attempts, each a list of one block: how many requests of each kind the device sees,
// and whether the result forbids a further try. A refusal (of the block or of the new session
// that follows a failure) ends everything at once and is kept in the result; a failure the
// device did not refuse goes through every attempt, with a new session after each failed
// block and after the second and the third attempt.
TEST_F(SafetyMasterTest, RetriesEndAtTheFirstRefusalAndKeepIt)
{
    // Both controllers confirm another address than the one written: a failure that is no
    // refusal, and the device keeps its value.
    const Sim::SafetyController::AccessRule otherAddress =
        [](const Wire::Request& request, uint32_t frameAddress, const Sim::SafetyMemory&) -> std::optional<Bytes> {
        if (request.type == Wire::WriteRequest)
            return Wire::writeReply(frameAddress, static_cast<uint16_t>(request.address + 1), request.length, request.counter);
        return Wire::readReply(frameAddress, static_cast<uint16_t>(request.address + 1), request.counter,
                               Bytes(request.length, 0));
    };
    struct Row {
        const char* name;
        bool write;
        std::optional<uint8_t> accessException; // the device refuses the read or write
        std::optional<uint8_t> initException;   // the device refuses every new session
        bool otherAddress;
        size_t inits;
        size_t exchanges; // reads or writes
        bool noRetry;
    };
    const Row rows[] = {
        {"a refused write", true, Wire::NoPermission, std::nullopt, false, 0, 1, true},
        {"a refused write, then a refused session", true, Wire::NoPermission, Wire::ApprovalFailed, false, 0, 1, true},
        {"an unconfirmed write, then a refused session", true, std::nullopt, Wire::ApprovalFailed, true, 1, 1, true},
        {"an unconfirmed write, three times", true, std::nullopt, std::nullopt, true, 3 + 2, 3 * 2, false},
        // The refused block, then its one parameter alone.
        {"a refused read, then a refused session", false, Wire::NoPermission, Wire::ApprovalFailed, false, 0, 2, true},
        {"an unconfirmed read, then a refused session", false, std::nullopt, Wire::ApprovalFailed, true, 1, 1, true},
        {"an unconfirmed read, three times", false, std::nullopt, std::nullopt, true, 3 + 2, 3 * 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto rig = makeRig();
        ASSERT_TRUE(rig->master->init(rig->id()).ok());
        const SafetyDataMap map = mapFor(Range::A);
        const SafetyParameter ffdt = map.fromString(SafetyParamId::FFDT, "321");
        const Bytes before = rig->device->peek(1, ffdt.address(), 2);
        Sim::SafetyGatewayFaults faults;
        for (auto& block : faults.block) {
            block.exception = row.accessException;
            block.initException = row.initException;
        }
        rig->device->setFaults(faults);
        if (row.otherAddress)
            rig->device->setAccessRule(otherAddress);
        const size_t inits = rig->device->requestCount(Wire::InitRequest);
        const uint8_t kind = row.write ? Wire::WriteRequest : Wire::ReadRequest;
        const size_t exchanges = rig->device->requestCount(kind);

        Params list{row.write ? ffdt : SafetyParameter(ffdt.id())};
        const Result result = row.write ? rig->master->writeWithRetry(3, list) : rig->master->readWithRetry(3, list);
        rig->device->setAccessRule(nullptr);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.noRetry, row.noRetry);
        EXPECT_EQ(rig->device->requestCount(Wire::InitRequest) - inits, row.inits);
        EXPECT_EQ(rig->device->requestCount(kind) - exchanges, row.exchanges);
        EXPECT_EQ(rig->device->peek(1, ffdt.address(), 2), before);
        EXPECT_EQ(rig->device->peek(2, ffdt.address(), 2), before);
        if (row.write)
            EXPECT_EQ(outcomeOf(result).unconfirmed, std::vector<Id>{ffdt.id()});
        else
            EXPECT_FALSE(list.front().hasData());
    }
}

// A list read whose block fails and whose new session the device then refuses ends there: the
// blocks after it are not read, and no further session is asked for.
TEST_F(SafetyMasterTest, ARefusedNewSessionEndsAListReadOfSeveralBlocks)
{
    auto rig = makeRig();
    ASSERT_TRUE(rig->master->init(rig->id()).ok());
    const SafetyDataMap map = mapFor(Range::A);
    // Two parameters apart in memory: two blocks.
    Params list = paramsOf(map, {SafetyParamId::FFDT, SafetyParamId::IntensityThreshold});
    ASSERT_NE(list[0].address() + list[0].size(), list[1].address());
    // Every read is confirmed for another address (a failure that is no refusal), and every
    // new session is refused.
    rig->device->setAccessRule(
        [](const Wire::Request& request, uint32_t frameAddress, const Sim::SafetyMemory&) -> std::optional<Bytes> {
            return Wire::readReply(frameAddress, static_cast<uint16_t>(request.address + 1), request.counter,
                                   Bytes(request.length, 0));
        });
    Sim::SafetyGatewayFaults faults;
    for (auto& block : faults.block)
        block.initException = Wire::ApprovalFailed;
    rig->device->setFaults(faults);
    const size_t inits = rig->device->requestCount(Wire::InitRequest);
    const size_t reads = rig->device->requestCount(Wire::ReadRequest);

    const Result result = rig->master->read(list);
    rig->device->setAccessRule(nullptr);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.noRetry);
    EXPECT_EQ(rig->device->requestCount(Wire::InitRequest) - inits, 1u);
    EXPECT_EQ(rig->device->requestCount(Wire::ReadRequest) - reads, 1u);
    EXPECT_FALSE(list[0].hasData());
    EXPECT_FALSE(list[1].hasData());
}

// A device with two ranges refuses range C with IllegalAddress. The refusal is final: a list
// read asks each block once and each of its parameters once on its own, and no retry follows,
// for a list of one parameter and for a single read alike.
TEST_F(SafetyMasterTest, ARefusedRangeIsNotAskedAgain)
{
    Sim::SafetyGatewayConfig twoRanges;
    twoRanges.rangeCount = 2;
    auto rig = makeRig(twoRanges);
    ASSERT_TRUE(rig->master->init(rig->id()).ok());
    const SafetyDataMap rangeC = mapFor(Range::C);

    struct Row {
        const char* name;
        std::function<Result(Params&)> read;
        Params list;
        size_t exchanges;
    };
    const auto withRetry = [&rig](Params& list) { return rig->master->readWithRetry(3, list); };
    const Row rows[] = {
        {"a whole range, four blocks of fourteen parameters", withRetry, paramsOf(rangeC, kRangeParams), 4 + 14},
        {"a list of one parameter", withRetry, paramsOf(rangeC, {SafetyParamId::FFDT}), 1 + 1},
        {"one parameter", [&rig](Params& list) { return rig->master->read(list.front()); },
         paramsOf(rangeC, {SafetyParamId::FFDT}), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Params list = row.list;
        const size_t frames = rig->device->inputFrames();
        const Result result = row.read(list);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.noRetry);
        EXPECT_EQ(rig->master->lastErrorCode(), Wire::IllegalAddress);
        EXPECT_EQ(rig->device->inputFrames() - frames, row.exchanges);
        for (const auto& p : list)
            EXPECT_FALSE(p.hasData()) << p.address();
    }
    EXPECT_EQ(rig->device->requestCount(Wire::InitRequest), 1u);
}

// Whatever order a list comes in, neighbours in the memory share an exchange, and each
// parameter of the list gets its own bytes.
TEST_F(SafetyMasterTest, AListInAnyOrderTakesTheLeastExchanges)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const SafetyDataMap map = mapFor(Range::D);
    Params identity;
    for (const auto id : {CommonParamId::SafetyTag, CommonParamId::ProtocolRevision, CommonParamId::DataRevision,
                          CommonParamId::DeviceId, CommonParamId::FirmwareVersion})
        identity.emplace_back(map.id(id));
    Params range = paramsOf(map, kRangeParams);
    std::reverse(range.begin(), range.end());
    Params filters = filterTable(map);
    std::rotate(filters.begin(), filters.begin() + 37, filters.end());
    std::swap(filters[3], filters[150]);

    using Access = std::pair<uint16_t, uint8_t>;
    struct Row {
        const char* name;
        Params list;
        std::vector<Access> reads;
    };
    const Row rows[] = {
        {"identification, two values swapped", identity, {{11000, 20}}},
        {"a range backwards", range, {{5465, 11}, {5574, 3}, {5587, 5}, {5602, 8}}},
        {"the filter table rotated and shuffled", filters,
         {{5756, 20}, {5776, 20}, {5796, 20}, {5816, 20}, {5836, 20}, {5856, 20}, {5876, 20}, {5896, 20}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Params list = row.list;
        const size_t frames = r->device->inputFrames();
        ASSERT_TRUE(r->master->read(list).ok());
        EXPECT_EQ(accesses(*r->device, Wire::ReadRequest, frames), row.reads);
        EXPECT_EQ(idsOf(list), idsOf(row.list)); // the caller's order
        for (const auto& p : list) {
            EXPECT_TRUE(p.hasData()) << p.address();
            EXPECT_EQ(p.data(), r->device->peek(1, p.address(), p.size())) << p.address();
        }
    }
}

// One packet lost on the line, the input frame of a request, fails that exchange. The next
// read goes out again and succeeds, directly and through the request queue.
TEST_F(SafetyMasterTest, ALostInputFrameDoesNotStopTheReadsAfterIt)
{
    const SafetyDataMap map = mapFor(Range::B);
    const auto loseAndRecover = [&map](SafetyMaster& master, Sim::ObjectServer& server,
                                       const Sim::SafetyGatewayDevice& device) {
        master.setSafetyTag(device.config().identity.safetyTag);
        ASSERT_TRUE(master.init(safecom_id_t{0, device.config().identity.safetyTag}).ok());
        Sim::ObjectServerFaults loss;
        loss.loseWrites = Sim::ObjectServerFaults::LostWrites{SafetyGateway::InputId, 1};
        server.setFaults(loss);
        const size_t frames = device.inputFrames();
        Params list = paramsOf(map, kThresholds);
        EXPECT_FALSE(master.read(list).ok());
        EXPECT_EQ(server.containersLost(), 1u);
        EXPECT_EQ(device.inputFrames(), frames);
        server.clearFaults();

        Params again = paramsOf(map, kThresholds);
        ASSERT_TRUE(master.read(again).ok());
        for (const auto& p : again)
            EXPECT_EQ(p.data(), device.peek(2, p.address(), p.size())) << p.address();
        const SafetyParameter ffdt = map.fromString(SafetyParamId::FFDT, "260");
        ASSERT_TRUE(master.write(ffdt).ok());
        EXPECT_EQ(device.peek(1, ffdt.address(), 2), (Bytes{0x04, 0x01}));
    };
    {
        SCOPED_TRACE("direct");
        DirectSafetyRig direct;
        SafetyMaster master(direct.gateway);
        loseAndRecover(master, *direct.link.server, *direct.device);
    }
    {
        SCOPED_TRACE("queued");
        loseAndRecover(*r->master, *r->rig.objectServer, *r->device);
    }
}

// Which sub id a controller answers with is the device's business: the safety tag alone
// names the safety application.
TEST_F(SafetyMasterTest, EachControllerMayAnswerWithASubIdOfItsOwn)
{
    using SubIds = std::array<std::optional<uint8_t>, 2>;
    const SubIds rows[] = {{1, std::nullopt}, {std::nullopt, 2}, {1, 2}, {7, 5}};
    const SafetyDataMap map = mapFor(Range::C);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row[0].value_or(0)) + " " + std::to_string(row[1].value_or(0)));
        Sim::SafetyGatewayConfig config;
        config.answerSubIds = row;
        auto rig = makeRig(config);
        ASSERT_TRUE(rig->master->init(rig->id()).ok());
        EXPECT_EQ(rig->master->counter(), rig->device->lastInitCounter());
        Params list = paramsOf(map, kThresholds);
        ASSERT_TRUE(rig->master->read(list).ok());
        expectDeviceHolds(*rig, list);
        const Params values = changed(list);
        ASSERT_TRUE(rig->master->write(values).ok());
        expectDeviceHolds(*rig, values);
        EXPECT_TRUE(rig->log.exceptions().empty());
    }
}

// The two controllers must agree on the counter an init hands out; when they do not, the
// init fails, the master keeps the counter it had and sends no request in such a session.
TEST_F(SafetyMasterTest, AnInitWhoseControllersHandOutDifferentCountersFails)
{
    for (const size_t slot : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(slot);
        auto rig = makeRig();
        ASSERT_TRUE(rig->master->init(rig->id()).ok());
        Params list = paramsOf(mapFor(Range::A), kThresholds);
        ASSERT_TRUE(rig->master->read(list).ok());
        const uint32_t counter = rig->master->counter();

        Sim::SafetyGatewayFaults faults;
        faults.block[slot].otherInitCounter = true;
        rig->device->setFaults(faults);
        EXPECT_FALSE(rig->master->init(rig->id()).ok());
        EXPECT_EQ(rig->master->counter(), counter);

        const size_t reads = rig->device->requestCount(Wire::ReadRequest);
        EXPECT_FALSE(rig->master->read(list).ok());
        EXPECT_EQ(rig->master->counter(), counter);
        EXPECT_EQ(rig->device->requestCount(Wire::ReadRequest), reads);
    }
}

TEST_F(SafetyMasterTest, RefusesParametersThatNoFrameCanCarry)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const size_t frames = r->device->inputFrames();
    const Result empty = r->master->write(SafetyParameter(Id{5007, 0}));
    EXPECT_FALSE(empty.ok());
    EXPECT_TRUE(r->log.has("SafetyMaster::write(): safecom_WriteRequestCreate() failed!"));
    // A refused text has size 0 and goes nowhere either; the device keeps its value.
    EXPECT_FALSE(r->master->write(mapFor(Range::A).fromString(SafetyParamId::UpdateEnable, "yes")).ok());
    const SafetyParameter ffdt(mapFor(Range::A).id(SafetyParamId::FFDT));
    const Bytes ffdtBefore = r->device->peek(1, ffdt.address(), 2);
    for (const char* text : {"70000", "9000x", "abc"})
        EXPECT_FALSE(r->master->write(mapFor(Range::A).fromString(SafetyParamId::FFDT, text)).ok()) << text;
    EXPECT_EQ(r->device->peek(1, ffdt.address(), 2), ffdtBefore);
    EXPECT_EQ(r->device->peek(2, ffdt.address(), 2), ffdtBefore);

    SafetyParameter tooLong(Id{757, 21});
    EXPECT_FALSE(r->master->read(tooLong).ok());
    EXPECT_FALSE(r->log.mentions("safecom_ReadRequestCreate"));
    EXPECT_EQ(accesses(*r->device, Wire::ReadRequest, frames).size(), 0u);
    EXPECT_EQ(accesses(*r->device, Wire::WriteRequest, frames).size(), 0u);
    Params none;
    EXPECT_TRUE(r->master->read(none).ok());
    EXPECT_TRUE(r->master->write(Params{}).ok());
}

TEST_F(SafetyMasterTest, GoesOnDirectlyOnceTheServiceStops)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    r->service->stop();
    Params list = paramsOf(mapFor(Range::A), kThresholds);
    EXPECT_FALSE(r->master->read(list).ok()); // the queue no longer runs requests
    r->gateway->disconnectFromTavoService();
    EXPECT_EQ(r->master->tavoService(), nullptr);
    EXPECT_EQ(r->master->tavoClient(), r->client);
    ASSERT_TRUE(r->master->read(list).ok());
    expectDeviceHolds(*r, list);
}

// Error codes of the gateway are reported and kept; they do not fail the exchange.
TEST_F(SafetyMasterTest, GatewayErrorCodesAreReportedAndKept)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    Sim::SafetyGatewayFaults faults;
    faults.gatewayErrors = {3, 0};
    r->device->setFaults(faults);
    Params list = paramsOf(mapFor(Range::A), kThresholds);
    ASSERT_TRUE(r->master->read(list).ok());
    EXPECT_TRUE(r->log.has("SafetyMaster::readResponse: Gateway errors: 3 0"));
    EXPECT_EQ(r->master->lastGatewayError(0), 3);
    EXPECT_EQ(r->master->lastGatewayError(1), 0);
    EXPECT_EQ(r->master->lastGatewayError(2), 0);
    EXPECT_EQ(r->master->lastGatewayError(-1), 0);
}

// The gateway's longest wait, through the queue: a new gateway session waits up to 61 s for
// the device to end a safety communication that is still running.
TEST_F(SafetyMasterTest, TheGatewayWaitsThroughTheQueueForTheDeviceToEndItsSession)
{
    ASSERT_TRUE(r->master->init(r->id()).ok());
    const auto start = r->rig.clock->now();
    ASSERT_TRUE(r->gateway->init(true).ok()); // the device ends an idle session after 60 s
    const auto waited = r->rig.clock->now() - start;
    EXPECT_GE(waited, 60000ms);
    EXPECT_LT(waited, 61000ms);
    EXPECT_FALSE(r->gateway->isCommunicationActive());

    // The master notices and opens a new session before its next read.
    const size_t inits = r->device->requestCount(Wire::InitRequest);
    Params list = paramsOf(mapFor(Range::C), kThresholds);
    ASSERT_TRUE(r->master->read(list).ok());
    EXPECT_EQ(r->device->requestCount(Wire::InitRequest), inits + 1);
}

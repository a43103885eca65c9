// The safety gateway over the object-access client, directly, against the simulated gateway
// objects: input and output states, sequence numbers, legacy words and the waits on the
// device's manual clock.

#include "safety_rig.h"

#include "objects/data_map_legacy_gateway.h"
#include "sim/safety_wire.h"

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Comm = SafetyGateway::CommunicationResult;
using Wait = SafetyGateway::WaitResult;

namespace {

// Fills both reply buffers and error1 with recognisable values, so a call that must leave its
// output alone can be checked by comparing against a fresh marked() with sameData.
SafetyGateway::OutputData marked()
{
    SafetyGateway::OutputData data;
    data.reply1.fill(0xEE);
    data.reply2.fill(0xDD);
    data.error1 = 7;
    return data;
}

// Compares the OutputData field by field: both reply buffers, both error codes and the state.
bool sameData(const SafetyGateway::OutputData& a, const SafetyGateway::OutputData& b)
{
    return a.reply1 == b.reply1 && a.reply2 == b.reply2 && a.error1 == b.error1 && a.error2 == b.error2 &&
           a.state == b.state;
}

// An init request block for the device, built by the simulator's codec.
std::array<uint8_t, 36> initBlock(const Sim::SafetyGatewayDevice& device)
{
    // Encodes an init request for this device's frame address into the 36-byte input block that
    // every inputWrite here sends.
    return Sim::SafetyWire::toBlock(Sim::SafetyWire::initRequest(device.frameAddress(), 3));
}

} // namespace

// toString names the three results and falls back to "Invalid" for any other value, as cast 3
// shows. An error whose first field is true counts as fatal whatever its code; otherwise only the
// codes in the first list are fatal, and 0, 6, 7, 10 and 12 are not.
TEST(SafetyGateway, NamesItsResults)
{
    EXPECT_EQ(SafetyGateway::toString(Comm::Success), "Success");
    EXPECT_EQ(SafetyGateway::toString(Comm::Failure), "Failure");
    EXPECT_EQ(SafetyGateway::toString(Comm::Busy), "Busy");
    EXPECT_EQ(SafetyGateway::toString(static_cast<Comm>(3)), "Invalid");
    using Error = Vexa::TavoClient::Error;
    EXPECT_TRUE(SafetyGateway::isFatalClientError(Error{true, 3, 0}));
    for (int code : {1, 2, 3, 4, 5, 8, 9, 11, 13})
        EXPECT_TRUE(SafetyGateway::isFatalClientError(Error{false, 0, code})) << code;
    for (int code : {0, 6, 7, 10, 12})
        EXPECT_FALSE(SafetyGateway::isFatalClientError(Error{false, 0, code})) << code;
}

// Each row injects an input state. Without a fault the write succeeds, state 2 gives Busy, and
// states 3 and 0 give Failure. Only a successful write reaches the device as an input frame.
TEST(SafetyGateway, WritesInputOnlyWhenTheInputIsReady)
{
    struct Row {
        std::optional<uint16_t> state;
        Comm expected;
    };
    const Row rows[] = {{std::nullopt, Comm::Success}, {2, Comm::Busy}, {3, Comm::Failure}, {0, Comm::Failure}};
    for (const auto& row : rows) {
        // The default row has no state, so its trace shows 1.
        SCOPED_TRACE(row.state.value_or(1));
        // A fresh rig per row keeps one row's faults and frame count out of the next.
        DirectSafetyRig r;
        ASSERT_TRUE(r.gateway->init(false).ok());
        Sim::SafetyGatewayFaults faults;
        faults.inputState = row.state;
        r.device->setFaults(faults);
        EXPECT_EQ(r.gateway->inputWrite(initBlock(*r.device).data()), row.expected);
        EXPECT_EQ(r.device->inputFrames(), row.expected == Comm::Success ? 1u : 0u);
    }
}

TEST(SafetyGateway, ReadsTheOutputFrameOfItsOwnSequence)
{
    DirectSafetyRig r;
    ASSERT_TRUE(r.gateway->init(false).ok());
    // A successful init hands out a nonzero sequence number.
    EXPECT_NE(r.gateway->sequence(), 0);

    // No reply yet (output state 0): one read of the state, nothing else.
    auto data = marked();
    // Before any input the output state is 0, so outputRead costs exactly one frame, for the
    // state. It fetches no reply, the device records no reference, and data keeps its marked
    // values.
    const auto framesBefore = r.link.server->framesHandled();
    EXPECT_EQ(r.gateway->outputRead(data), Comm::Failure);
    EXPECT_EQ(r.link.server->framesHandled(), framesBefore + 1);
    EXPECT_EQ(r.device->lastReference(), std::nullopt);
    EXPECT_TRUE(sameData(data, marked()));

    ASSERT_EQ(r.gateway->inputWrite(initBlock(*r.device).data()), Comm::Success);
    ASSERT_EQ(r.gateway->outputRead(data), Comm::Success);
    // After an input write the read succeeds, and the device saw the gateway's own sequence as the
    // reference.
    EXPECT_EQ(r.device->lastReference(), r.gateway->sequence());
    EXPECT_EQ(data.reply1[4], Sim::SafetyWire::InitReply);
    EXPECT_EQ(data.reply2[5], 2);
    EXPECT_EQ(data.error1, 0);
    EXPECT_EQ(data.error2, 0);
}

TEST(SafetyGateway, RefusesAnOutputFrameOfAnotherSequenceOrWithCodesOutOfRange)
{
    struct Row {
        const char* name;
        Sim::SafetyGatewayFaults faults;
    };
    // Both rows start from default faults and each sets one: the reply carries the next sequence
    // number, or gateway error code 9. Either makes outputRead fail and leave data untouched.
    Row rows[] = {{"sequence off by one", {}}, {"error code 9", {}}};
    rows[0].faults.sequenceOffset = 1;
    rows[1].faults.gatewayErrors = {9, 0};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DirectSafetyRig r;
        ASSERT_TRUE(r.gateway->init(false).ok());
        r.device->setFaults(row.faults);
        ASSERT_EQ(r.gateway->inputWrite(initBlock(*r.device).data()), Comm::Success);
        auto data = marked();
        EXPECT_EQ(r.gateway->outputRead(data), Comm::Failure);
        EXPECT_TRUE(sameData(data, marked()));
    }
}

TEST(SafetyGateway, LegacyModeSpreadsTheFramesOverWords)
{
    // In the legacy map, objects 2186, 2205 and 2246 are two-byte words, while 2206 and 2247 have
    // size 0 and 2206 has type Invalid. Object 2246 is readable but not writable, and 2205 is
    // writable.
    const DataMapLegacyGateway map;
    EXPECT_EQ(map.size(2186), 2);
    EXPECT_EQ(map.size(2205), 2);
    EXPECT_EQ(map.size(2206), 0);
    EXPECT_EQ(map.size(2246), 2);
    EXPECT_EQ(map.size(2247), 0);
    EXPECT_EQ(map.type(2207), Vexa::NetworkObject::DisplayType::Unsigned16);
    EXPECT_EQ(map.type(2206), Vexa::NetworkObject::DisplayType::Invalid);
    EXPECT_EQ(map.readRoles(2246).toInt(), 78u);
    EXPECT_EQ(map.writeRoles(2246).toInt(), 0u);
    EXPECT_EQ(map.writeRoles(2205).toInt(), 78u);
    EXPECT_TRUE(map.supports(0));

    Sim::SafetyGatewayConfig config;
    config.legacyWords = true;
    DirectSafetyRig r(config);
    r.gateway->setLegacyMode(true);
    EXPECT_TRUE(r.gateway->isLegacyMode());
    ASSERT_TRUE(r.gateway->init(false).ok());
    ASSERT_EQ(r.gateway->inputWrite(initBlock(*r.device).data()), Comm::Success);
    // The first word holds the sequence number: frame bytes 0 and 1 in order.
    const uint16_t sequence = r.gateway->sequence();
    // The word holds the low byte first. A sequence of 0x1234 is stored as {0x34, 0x12}.
    EXPECT_EQ(r.link.server->value(2186), (Bytes{static_cast<uint8_t>(sequence), static_cast<uint8_t>(sequence >> 8)}));
    SafetyGateway::OutputData data;
    ASSERT_EQ(r.gateway->outputRead(data), Comm::Success);
    EXPECT_EQ(data.reply1[4], Sim::SafetyWire::InitReply);
    EXPECT_EQ(data.reply1[5], 1);

    // Legacy mode is a plain setting that can be switched back.
    r.gateway->setLegacyMode(false);
    EXPECT_FALSE(r.gateway->isLegacyMode());
}

TEST(SafetyGateway, WaitsPollOnTheClockAndStopAtFatalErrors)
{
    // The rig is not initialised; the state reads below need no open session.
    DirectSafetyRig r;
    // With 0 ms the state is read once and nothing waits.
    struct Row {
        std::optional<uint16_t> state;
        Wait expected;
    };
    // No fault gives Reached, state 3 gives Alternative and state 2 gives NotReached. With a 0 ms
    // wait each costs one frame, and the clock never pauses.
    for (const Row& row : {Row{std::nullopt, Wait::Reached}, Row{3, Wait::Alternative}, Row{2, Wait::NotReached}}) {
        Sim::SafetyGatewayFaults faults;
        faults.inputState = row.state;
        r.device->setFaults(faults);
        const auto frames = r.link.server->framesHandled();
        EXPECT_EQ(r.gateway->waitForWriteReady(0ms), row.expected);
        EXPECT_EQ(r.link.server->framesHandled(), frames + 1);
    }
    EXPECT_EQ(r.clock->paused(), 0ms);

    // Busy for three reads, then ready: three polls of 100 ms.
    Sim::SafetyGatewayFaults busy;
    // Three busy reads at 100 ms per poll: ready on the fourth read, after 300 ms of pauses.
    busy.inputBusyReads = 3;
    r.device->setFaults(busy);
    EXPECT_EQ(r.gateway->waitForWriteReady(1500ms), Wait::Reached);
    EXPECT_EQ(r.clock->paused(), 300ms);

    // A reply that is ready after 250 ms is seen at the third poll; one that takes longer than
    // the wait is not.
    ASSERT_TRUE(r.gateway->init(false).ok());
    Sim::SafetyGatewayFaults delayed;
    // Polls fall at 100, 200 and 300 ms. The reply appears at 250 ms, so the third poll sees it,
    // and 300 ms passes since `before`.
    delayed.replyDelay = 250ms;
    r.device->setFaults(delayed);
    ASSERT_EQ(r.gateway->inputWrite(initBlock(*r.device).data()), Comm::Success);
    const auto before = r.clock->paused();
    EXPECT_EQ(r.gateway->waitForReplyReady(1500ms), Wait::Reached);
    EXPECT_EQ(r.clock->paused() - before, 300ms);
    // A 5000 ms delay outlasts a 1500 ms wait. With outputReadyAfterPause set, the 4000 ms wait
    // then ends as Alternative.
    delayed.replyDelay = 5000ms;
    delayed.outputReadyAfterPause = true;
    r.device->setFaults(delayed);
    ASSERT_EQ(r.gateway->inputWrite(initBlock(*r.device).data()), Comm::Success);
    EXPECT_EQ(r.gateway->waitForReplyReady(1500ms), Wait::NotReached);
    EXPECT_EQ(r.gateway->waitForReplyReady(4000ms), Wait::Alternative);

    // Access denied (object-access exception 11) ends the wait at once.
    r.link.server->setAnonymousRoles(Sim::Interface::Usb, 0);
    const auto denied = r.clock->paused();
    EXPECT_EQ(r.gateway->waitForReplyReady(5000ms), Wait::NotReached);
    EXPECT_EQ(r.link.client->lastError().tavoCode, 11);
    EXPECT_EQ(r.clock->paused(), denied);
}

TEST(SafetyGateway, InitWaitsUpTo61SecondsForTheCommunicationToEnd)
{
    // A 10-minute idle timeout keeps the session running past the 61 s limit. init(true) therefore
    // fails after 61000 to 61100 ms of pauses.
    Sim::SafetyGatewayConfig config;
    config.idleTimeout = std::chrono::minutes(10);
    DirectSafetyRig stuck(config);
    ASSERT_TRUE(stuck.gateway->init(false).ok());
    ASSERT_EQ(stuck.gateway->inputWrite(initBlock(*stuck.device).data()), Comm::Success);
    ASSERT_TRUE(stuck.gateway->isCommunicationActive());
    const uint16_t sequence = stuck.gateway->sequence();
    EXPECT_FALSE(stuck.gateway->init(true).ok());
    EXPECT_GE(stuck.clock->paused(), 61000ms);
    EXPECT_LE(stuck.clock->paused(), 61100ms);
    EXPECT_EQ(stuck.gateway->sequence(), sequence); // a failed init changes nothing
    EXPECT_TRUE(stuck.gateway->init(false).ok());   // without the flag it never fails

    // The device ends an idle session after 60 s: the wait sees it and init goes on.
    DirectSafetyRig idle;
    ASSERT_TRUE(idle.gateway->init(false).ok());
    ASSERT_EQ(idle.gateway->inputWrite(initBlock(*idle.device).data()), Comm::Success);
    EXPECT_TRUE(idle.gateway->init(true).ok());
    EXPECT_EQ(idle.clock->paused(), 60000ms);
    EXPECT_FALSE(idle.gateway->isCommunicationActive());

    // Across 300 inits the sequence is never 0 and takes more than 250 distinct values, so each
    // init picks a fresh number rather than counting from a fixed start.
    std::set<uint16_t> sequences;
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(idle.gateway->init(false).ok());
        EXPECT_NE(idle.gateway->sequence(), 0);
        sequences.insert(idle.gateway->sequence());
    }
    EXPECT_GT(sequences.size(), 250u);
}

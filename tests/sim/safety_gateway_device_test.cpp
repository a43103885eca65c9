// The simulated safety gateway and controllers, driven with the simulator's own codecs (object
// frames and safety frames), never the library's.

#include "sim/little_endian.h"
#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/safety_gateway_device.h"
#include "sim/safety_wire.h"

#include <gtest/gtest.h>

#include <string>

using namespace Sim;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

namespace {

// A master reduced to the object accesses: writes input frames, reads output frames.
class GatewayDriver {
public:
    // The manual clock lets tests move time forward by hand. The device is attached at once, so
    // every hook is in place before the first access.
    explicit GatewayDriver(SafetyGatewayConfig config = {})
        : clock(std::make_shared<ManualClock>())
        , server(std::make_shared<ObjectServer>())
        , device(std::make_shared<SafetyGatewayDevice>(clock, config))
    {
        device->attachTo(*server);
    }

    std::optional<Bytes> readObject(uint16_t id)
    {
        // Each access makes the full round trip through the object codec and handleFrame, just as
        // a master's request would.
        const auto frame = ObjectWire::parseFrame(
            server->handleFrame(ObjectWire::encodeFrame(ObjectWire::CmdReadRequest, ObjectWire::encodeIds({id}))));
        if (!frame || frame->command != ObjectWire::CmdReadReply)
            return std::nullopt;
        const auto entries = ObjectWire::parseEntries(frame->body);
        // Anything other than a read reply with exactly one entry gives nullopt.
        return entries && entries->size() == 1 ? std::optional<Bytes>(entries->front().data) : std::nullopt;
    }

    bool writeObjects(const std::vector<ObjectWire::Entry>& entries)
    {
        const auto frame = ObjectWire::parseFrame(
            server->handleFrame(ObjectWire::encodeFrame(ObjectWire::CmdWriteRequest, ObjectWire::encodeEntries(entries))));
        // True only when the server answers with a write reply.
        return frame && frame->command == ObjectWire::CmdWriteReply;
    }

    uint32_t state(uint16_t id)
    {
        // 2-byte and 4-byte state objects are read through the same decoder.
        return fromLittleEndian32(readObject(id).value_or(Bytes{}));
    }

    // One exchange: the request in, the output frame out (after writing the reference).
    std::optional<SafetyWire::OutputFrame> exchange(const Bytes& request, uint16_t sequence = 0x4242)
    {
        // The input goes in first, then the reference, then the read. With no reply delay the
        // reply is ready at once, so the read sees it.
        if (!writeObjects({{SafetyGatewayDevice::InputId, SafetyWire::inputFrame(sequence, SafetyWire::toBlock(request))}}))
            return std::nullopt;
        if (!writeObjects({{SafetyGatewayDevice::OutputReferenceId, {static_cast<uint8_t>(sequence), static_cast<uint8_t>(sequence >> 8)}}}))
            return std::nullopt;
        const auto output = readObject(SafetyGatewayDevice::OutputId);
        return output ? SafetyWire::parseOutputFrame(*output) : std::nullopt;
    }

    // Opens a session; the counter the device handed out.
    uint32_t init()
    {
        // Session value 77. The counter is taken from offset 11 of controller 1's init reply, and
        // 0 is returned if no output came back.
        const auto output = exchange(SafetyWire::initRequest(device->frameAddress(), 77));
        EXPECT_TRUE(output.has_value());
        return output ? counterAt(output->reply1, 11) : 0;
    }

    static uint32_t counterAt(const SafetyWire::Block& block, size_t at)
    {
        return static_cast<uint32_t>(readLittleEndian(block, at, 4));
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<ObjectServer> server;
    std::shared_ptr<SafetyGatewayDevice> device;
};

Bytes dataOf(const SafetyWire::Block& readReply)
{
    // The length byte at offset 7 gives the data size; a 4-byte read returns bytes 12 through 15.
    return Bytes(readReply.begin() + 12, readReply.begin() + 12 + readReply[7]);
}

} // namespace

TEST(SafetyWire, CrcMatchesTheCheckValueAndFramesCarryIt)
{
    const Bytes digits{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // A fixed digit string against a fixed value checks the CRC routine itself before any frame
    // relies on it.
    EXPECT_EQ(SafetyWire::crc32(digits), 0x46275480u);

    // Tag 0x1FFFFFFF with sub id 7 fills the frame address with ones.
    const auto request = SafetyWire::readRequest(SafetyWire::frameAddress(0x1FFFFFFF, 7), 156, 4, 9);
    ASSERT_EQ(request.size(), 16u);
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 4), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    const auto parsed = SafetyWire::parseRequest(SafetyWire::toBlock(request));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->crcValid);
    EXPECT_EQ(parsed->address, 156);
    EXPECT_EQ(parsed->counter, 9u);

    auto corrupted = SafetyWire::toBlock(request);
    // Flipping any bit of byte 6 must invalidate the CRC.
    corrupted[6] ^= 0x01;
    EXPECT_FALSE(SafetyWire::parseRequest(corrupted)->crcValid);
}

TEST(SafetyMemory, LaysOutSectionsRangesAndTheCommonBlock)
{
    const SafetyMemory four(4);
    const SafetyMemory two(2);
    std::vector<uint8_t> bytes;
    // Range B threshold of section 0 and 1; range C exists only on the four-range device.
    EXPECT_EQ(SafetyMemory::rangeAddress(0, 1, SafetyMemory::IntensityThreshold), 156);
    EXPECT_EQ(SafetyMemory::rangeAddress(1, 1, SafetyMemory::IntensityThreshold), 5155);
    EXPECT_EQ(four.peekValue(156, 4), 8750u);
    EXPECT_EQ(four.read(SafetyMemory::rangeAddress(0, 2, 0), 4, bytes), SafetyMemory::Outcome::Ok);
    EXPECT_EQ(two.read(SafetyMemory::rangeAddress(0, 2, 0), 4, bytes), SafetyMemory::Outcome::IllegalAddress);
    EXPECT_EQ(two.read(SafetyMemory::rangeAddress(1, 1, 141), 4, bytes), SafetyMemory::Outcome::Ok);
    // Gaps between the regions are not mapped; a read may not run into one.
    EXPECT_EQ(four.read(1 + 740, 1, bytes), SafetyMemory::Outcome::IllegalAddress);
    EXPECT_EQ(four.read(1 + 738, 3, bytes), SafetyMemory::Outcome::IllegalAddress);
    // The filter table runs straight into the gain-control values.
    EXPECT_EQ(four.read(SafetyMemory::filterAddress(0, 9, 14), 4, bytes), SafetyMemory::Outcome::Ok);
    EXPECT_EQ(SafetyMemory::filterAddress(0, 2, 5), 794);
    EXPECT_EQ(four.peekValue(SafetyMemory::gainControlAddress(1, 19), 2), 290u);
    // The common block holds the identity and cannot be written.
    EXPECT_EQ(four.peekValue(10008, 8), four.identity().deviceId);
    EXPECT_EQ(four.peekValue(11000, 4), four.identity().safetyTag);
    SafetyMemory writable(4);
    EXPECT_EQ(writable.write(10000, Bytes{1, 2, 3, 4}), SafetyMemory::Outcome::ReadOnly);
    // Yes/no values take only their two patterns.
    EXPECT_EQ(writable.write(1 + 737, Bytes{0x01}), SafetyMemory::Outcome::IllegalValue);
    EXPECT_EQ(writable.write(1 + 737, Bytes{0x33}), SafetyMemory::Outcome::Ok);
    EXPECT_EQ(writable.write(1 + 736, Bytes{0x33}), SafetyMemory::Outcome::IllegalValue);
    EXPECT_EQ(writable.peekValue(1 + 736, 1), 0u);
}

// The counters are traced through the test: init hands out c, a read with c succeeds, a repeat of
// c is refused, a write with c + 1 is accepted, and a read with c + 2 goes to a foreign address.
TEST(SafetyGatewayDevice, AnswersInitReadAndWriteWithCountersOfItsOwn)
{
    GatewayDriver driver;
    EXPECT_EQ(driver.state(SafetyGatewayDevice::CommunicationStateId), 0u);
    EXPECT_EQ(driver.state(SafetyGatewayDevice::InputStateId), 1u);
    EXPECT_EQ(driver.state(SafetyGatewayDevice::OutputStateId), 0u);

    const uint32_t address = driver.device->frameAddress();
    const uint32_t counter = driver.init();
    EXPECT_EQ(driver.device->lastInitCounter(), counter);
    EXPECT_EQ(driver.state(SafetyGatewayDevice::CommunicationStateId), 1u);
    EXPECT_EQ(driver.state(SafetyGatewayDevice::OutputStateId), 4u);

    auto output = driver.exchange(SafetyWire::readRequest(address, 156, 4, counter));
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->sequence, 0x4242);
    for (const auto& block : {output->reply1, output->reply2}) {
        EXPECT_EQ(block[4], SafetyWire::ReadReply);
        EXPECT_EQ(GatewayDriver::counterAt(block, 8), counter);
        EXPECT_EQ(dataOf(block), Bytes({0x2E, 0x22, 0x00, 0x00})); // 8750
    }

    // The same counter again is not what the controllers expect next.
    output = driver.exchange(SafetyWire::readRequest(address, 156, 4, counter));
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->reply1[4], SafetyWire::Exception);
    EXPECT_EQ(output->reply1[5], SafetyWire::ApplicationError);

    // After that exception the controllers expect its counter plus one.
    const Bytes value{0x10, 0x27, 0x00, 0x00};
    output = driver.exchange(SafetyWire::writeRequest(address, 156, counter + 1, value));
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->reply2[4], SafetyWire::WriteReply);
    // The write reached the memories of both controllers, not just the slot whose reply is
    // checked.
    EXPECT_EQ(driver.device->peek(1, 156, 4), value);
    EXPECT_EQ(driver.device->peek(2, 156, 4), value);

    // A request to another frame address gets no answer; its block stays zero, error code 1.
    output = driver.exchange(SafetyWire::readRequest(address + 1, 156, 4, counter + 2));
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->reply1, SafetyWire::Block{});
    EXPECT_EQ(output->error1, 1);
    EXPECT_EQ(output->error2, 1);
}

TEST(SafetyGatewayDevice, ReleasesTheOutputOnlyForItsReferenceAndAfterTheDelay)
{
    GatewayDriver driver;
    // The init runs before the faults are set, so the session opens without a delay.
    driver.init();
    SafetyGatewayFaults faults;
    faults.replyDelay = 300ms;
    faults.outputReadyAfterPause = true;
    driver.device->setFaults(faults);

    // A second init in the open session, with session value 1 and sequence 7, written by hand so
    // that the reference can be withheld.
    const auto request = SafetyWire::inputFrame(7, SafetyWire::toBlock(SafetyWire::initRequest(driver.device->frameAddress(), 1)));
    ASSERT_TRUE(driver.writeObjects({{SafetyGatewayDevice::InputId, request}}));
    // At t0 the reply is not ready until readyAt = t0 + 300 ms.
    EXPECT_EQ(driver.state(SafetyGatewayDevice::OutputStateId), 0u);
    driver.clock->advance(300ms);
    // This read records the start of the pause at t0 + 300 ms.
    EXPECT_EQ(driver.state(SafetyGatewayDevice::OutputStateId), 5u);
    ASSERT_TRUE(driver.writeObjects({{SafetyGatewayDevice::OutputReferenceId, {7, 0}}}));
    // Within 20 ms of showing state 5 the frame is not out yet.
    EXPECT_EQ(driver.readObject(SafetyGatewayDevice::OutputId), Bytes(78, 0));
    // At t0 + 320 ms, 20 ms after state 5 was first shown, the frame is released.
    driver.clock->advance(20ms);
    EXPECT_EQ(SafetyWire::parseOutputFrame(*driver.readObject(SafetyGatewayDevice::OutputId))->sequence, 7);
    // Another reference hides it again.
    ASSERT_TRUE(driver.writeObjects({{SafetyGatewayDevice::OutputReferenceId, {8, 0}}}));
    EXPECT_EQ(driver.readObject(SafetyGatewayDevice::OutputId), Bytes(78, 0));
}

TEST(SafetyGatewayDevice, EndsAnIdleSessionAfterSixtySeconds)
{
    GatewayDriver driver;
    const uint32_t counter = driver.init();
    // The init's request was the last activity at t0; t0 + 59.999 s is still inside the timeout.
    driver.clock->advance(59999ms);
    EXPECT_EQ(driver.state(SafetyGatewayDevice::CommunicationStateId), 1u);
    driver.clock->advance(1ms);
    // At exactly 60 s the >= comparison ends the session, and the controllers forget their
    // counters.
    EXPECT_EQ(driver.state(SafetyGatewayDevice::CommunicationStateId), 0u);
    const auto output = driver.exchange(SafetyWire::readRequest(driver.device->frameAddress(), 156, 4, counter));
    // Without a session, the counter from the old init is refused.
    EXPECT_EQ(output->reply1[4], SafetyWire::Exception);
}

TEST(SafetyGatewayDevice, LegacyWordsCarryTheSameFrames)
{
    SafetyGatewayConfig config;
    config.legacyWords = true;
    GatewayDriver driver(config);
    const auto frame = SafetyWire::inputFrame(0x1234, SafetyWire::toBlock(SafetyWire::initRequest(driver.device->frameAddress(), 5)));
    std::vector<ObjectWire::Entry> words;
    for (uint16_t i = 0; i < SafetyGatewayDevice::LegacyInputWords; ++i)
        words.push_back({static_cast<uint16_t>(SafetyGatewayDevice::InputId + i), {frame[2 * i], frame[2 * i + 1]}});
    // All 19 words go in one request; the write to the last word hands the frame to the device.
    ASSERT_TRUE(driver.writeObjects(words));
    EXPECT_EQ(driver.device->requestCount(SafetyWire::InitRequest), 1u);
    ASSERT_TRUE(driver.writeObjects({{SafetyGatewayDevice::OutputReferenceId, {0x34, 0x12}}}));
    Bytes output;
    // The 39 output words, read one by one, rebuild the 78-byte frame.
    for (uint16_t i = 0; i < SafetyGatewayDevice::LegacyOutputWords; ++i) {
        const auto word = driver.readObject(static_cast<uint16_t>(SafetyGatewayDevice::OutputId + i));
        ASSERT_TRUE(word.has_value());
        output.insert(output.end(), word->begin(), word->end());
    }
    const auto decoded = SafetyWire::parseOutputFrame(output);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->sequence, 0x1234);
    EXPECT_EQ(decoded->reply1[4], SafetyWire::InitReply);
    EXPECT_EQ(decoded->reply2[5], 2); // controller number
}

TEST(SafetyGatewayDevice, ControllersMayAnswerWithSubIdsOfTheirOwn)
{
    SafetyGatewayConfig config;
    // Only controller 2 answers with sub id 5; controller 1 keeps the device's sub id 0.
    config.answerSubIds = {std::nullopt, 5};
    GatewayDriver driver(config);
    const uint32_t address = driver.device->frameAddress();
    const uint32_t tag = driver.device->config().identity.safetyTag;
    const uint32_t counter = driver.init();
    auto output = driver.exchange(SafetyWire::readRequest(address, 156, 4, counter));
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(readLittleEndian(output->reply1, 0, 4), SafetyWire::frameAddress(tag, 0));
    EXPECT_EQ(readLittleEndian(output->reply2, 0, 4), SafetyWire::frameAddress(tag, 5));
    EXPECT_EQ(output->reply2[4], SafetyWire::ReadReply);
    // Both controllers read their own memory, seeded with the same defaults.
    EXPECT_EQ(dataOf(output->reply1), dataOf(output->reply2));
    // Requests still go to the device's own frame address.
    output = driver.exchange(SafetyWire::readRequest(SafetyWire::frameAddress(tag, 5), 156, 4, counter + 1));
    ASSERT_TRUE(output.has_value());
    // Controller 2 takes no requests at its own reply address, so its block stays zero.
    EXPECT_EQ(output->reply2, SafetyWire::Block{});
}

TEST(SafetyGatewayDevice, AnInitCounterFaultChangesOnlyItsSlot)
{
    GatewayDriver driver;
    SafetyGatewayFaults faults;
    // Index 1 is controller 2.
    faults.block[1].otherInitCounter = true;
    driver.device->setFaults(faults);
    const auto output = driver.exchange(SafetyWire::initRequest(driver.device->frameAddress(), 77));
    ASSERT_TRUE(output.has_value());
    // Controller 1 hands out the counter drawn for this init, and controller 2 hands out that
    // counter plus one.
    EXPECT_EQ(GatewayDriver::counterAt(output->reply1, 11), driver.device->lastInitCounter());
    EXPECT_EQ(GatewayDriver::counterAt(output->reply2, 11), *driver.device->lastInitCounter() + 1);
    // The CRC still fits: only a master that compares the two blocks notices.
    EXPECT_EQ(readLittleEndian(output->reply2, 15, 4), SafetyWire::crc32({output->reply2.data(), 15}));
}

TEST(ObjectServer, LosesTheWritesOfAnObjectOnTheLine)
{
    auto server = std::make_shared<ObjectServer>();
    auto device = std::make_shared<SafetyGatewayDevice>(std::make_shared<ManualClock>());
    device->attachTo(*server);
    ObjectServerFaults faults;
    // The first write that reaches InputId is lost.
    faults.loseWrites = ObjectServerFaults::LostWrites{SafetyGatewayDevice::InputId, 1};
    server->setFaults(faults);
    const auto write = ObjectWire::encodeFrame(
        ObjectWire::CmdWriteRequest,
        ObjectWire::encodeEntries({{SafetyGatewayDevice::InputId,
                                    SafetyWire::inputFrame(1, SafetyWire::toBlock(SafetyWire::initRequest(device->frameAddress(), 1)))}}));
    const auto read = ObjectWire::encodeFrame(ObjectWire::CmdReadRequest, ObjectWire::encodeIds({SafetyGatewayDevice::InputStateId}));

    // Reads pass; the first write of the object is lost, the next one arrives.
    EXPECT_FALSE(server->handleContainer(read, ObjectServer::Channel::Plain).lost);
    // The lost container never reaches the hook, so the device records no input frame.
    EXPECT_TRUE(server->handleContainer(write, ObjectServer::Channel::Plain).lost);
    EXPECT_EQ(server->containersLost(), 1u);
    EXPECT_EQ(device->inputFrames(), 0u);
    // The repeated write arrives, and the loss count stays at 1.
    const ContainerReply delivered = server->handleContainer(write, ObjectServer::Channel::Plain);
    EXPECT_FALSE(delivered.lost);
    EXPECT_EQ(ObjectWire::parseFrame(delivered.data)->command, ObjectWire::CmdWriteReply);
    EXPECT_EQ(device->inputFrames(), 1u);
    EXPECT_EQ(server->containersLost(), 1u);
}

// The simulator's Bluetooth LE packets, built here with the simulator's own encoding: what
// reaches the device, what it answers, and what each fault switch changes.

#include "sim/ble_packet_adapter.h"
#include "sim/little_endian.h"
#include "sim/plix_wire.h"
#include "support/byte_pattern.h"

#include <gtest/gtest.h>

using namespace Sim;
using Bytes = std::vector<uint8_t>;

namespace {

using TestSupport::pattern;

// The payload is 9 bytes: the type plus the number as 8 little-endian bytes.
Bytes replyGet(uint8_t seqNo, uint8_t type, uint64_t number)
{
    Bytes payload{type};
    appendLittleEndian(payload, number, 8);
    return BlePacketAdapter::encode(BlePacketAdapter::ReplyGet, seqNo, payload);
}

class BlePacketAdapterTest : public ::testing::Test {
protected:
    BlePacketAdapterTest()
    {
        // A 1000-byte reply is too long for one reply packet, so its rest must be fetched by
        // reply-get.
        device->setHandler(2, [](uint8_t, const Bytes&) { return ContainerReply{pattern(1000, 0x40), 0}; });
    }

    Bytes startPacket(const Bytes& container) const
    {
        const PlixWire::Split split{container.size(), 494};
        return PlixWire::startPacket(2, container.size(), container.data(), split.length(1));
    }

    // At the adapter's limit of 494; a larger size would make the adapter's constructor throw.
    std::shared_ptr<ContainerTransferDevice> device = std::make_shared<ContainerTransferDevice>(494);
    BlePacketAdapter adapter{device};
};

} // namespace

// A 3-byte payload gives the length field 0x03 0x00.
TEST_F(BlePacketAdapterTest, TheEncodingFollowsTheLayout)
{
    // Type, sequence number, length, payload, CRC-16/MODBUS of the rest, low byte first.
    EXPECT_EQ(BlePacketAdapter::encode(0, 1, {1, 2, 3}), (Bytes{0x00, 0x01, 0x03, 0x00, 0x01, 0x02, 0x03, 0x4E, 0x70}));
    // The 9-byte payload gives 0x09 0x00; type 0 and number 1 are followed by seven zero bytes.
    EXPECT_EQ(replyGet(7, 0, 1),
              (Bytes{0x05, 0x07, 0x09, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0x75}));
}

// The same 30-byte container is sent under three delivery modes; each answer carries the sequence
// number of the packet written.
TEST_F(BlePacketAdapterTest, AcknowledgementsBecomeAnswerTypesWithTheWrittenSequenceNumber)
{
    const Bytes container = pattern(30);
    device->setReplyDelivery(ReplyDelivery::OnRequest);
    // OnRequest keeps the reply back, so the answer is Complete with no payload.
    EXPECT_EQ(adapter.handleWrite(BlePacketAdapter::encode(0, 9, startPacket(container))),
              BlePacketAdapter::encode(BlePacketAdapter::Complete, 9, {}));
    device->setReplyDelivery(ReplyDelivery::WithCompleteAck);
    EXPECT_EQ(adapter.handleWrite(BlePacketAdapter::encode(0, 10, startPacket(container))),
              BlePacketAdapter::encode(BlePacketAdapter::CompleteWithReply, 10, device->replyPacket(2, 1)));
    device->setReplyDelivery(ReplyDelivery::WithAck);
    EXPECT_EQ(adapter.handleWrite(BlePacketAdapter::encode(0, 11, startPacket(container))),
              BlePacketAdapter::encode(BlePacketAdapter::AcceptedWithReply, 11, device->replyPacket(2, 1)));
    EXPECT_EQ(device->lastContainer(2), container);
    // The rest of the 1000-byte reply is fetched packet by packet.
    EXPECT_EQ(adapter.handleWrite(replyGet(12, 2, 2)),
              BlePacketAdapter::encode(BlePacketAdapter::ReplyData, 12, device->replyPacket(2, 2)));

    // The first packet of a longer container is accepted.
    const Bytes longer = pattern(900);
    // 900 bytes exceed one 494-byte packet, so the first packet is only Accepted.
    EXPECT_EQ(adapter.handleWrite(BlePacketAdapter::encode(0, 13, startPacket(longer))),
              BlePacketAdapter::encode(BlePacketAdapter::Accepted, 13, {}));
}

// A reply packet shorter than the 3 bytes reply data must have (an error packet) is filled up
// with zero bytes.
TEST_F(BlePacketAdapterTest, ErrorPacketsAreFilledUpToThreeBytes)
{
    // No reply of type 0 exists, so the device's 2-byte error packet is padded with one zero byte.
    const auto answer = adapter.handleWrite(replyGet(1, 0, 1)); // no reply of type 0
    EXPECT_EQ(answer, BlePacketAdapter::encode(BlePacketAdapter::ReplyData, 1,
                                               {PlixWire::KindError, PlixWire::WrongPacketOrder, 0x00}));
}

TEST_F(BlePacketAdapterTest, PacketsItCannotTakeAreAnsweredWithAnException)
{
    struct Row {
        const char* what;
        Bytes packet;
        Bytes answer;
    };
    Bytes badCrc = BlePacketAdapter::encode(0, 4, pattern(10));
    // Flips the low bit of the CRC's high byte.
    badCrc.back() ^= 1;
    Bytes longer = BlePacketAdapter::encode(0, 4, pattern(10));
    // The extra byte makes the size disagree with the length field of 10.
    longer.push_back(0);
    // The 5-byte packet still carries sequence number 4 in byte 1; the 1-byte packet gets 0.
    const std::vector<Row> rows{
        {"too short", {0x00, 0x04, 0x00, 0x00, 0x01}, BlePacketAdapter::encode(7, 4, {BlePacketAdapter::BadPacket})},
        {"one byte", {0x00}, BlePacketAdapter::encode(7, 0, {BlePacketAdapter::BadPacket})},
        {"wrong CRC", badCrc, BlePacketAdapter::encode(7, 4, {BlePacketAdapter::BadPacket})},
        {"length field off", longer, BlePacketAdapter::encode(7, 4, {BlePacketAdapter::BadPacket})},
        {"a device's type", BlePacketAdapter::encode(6, 4, pattern(3)),
         BlePacketAdapter::encode(7, 4, {BlePacketAdapter::UnknownType})},
        {"data of 2 bytes", BlePacketAdapter::encode(0, 4, pattern(2)),
         BlePacketAdapter::encode(7, 4, {BlePacketAdapter::BadLength})},
        {"reply-get of 8 bytes", BlePacketAdapter::encode(5, 4, pattern(8)),
         BlePacketAdapter::encode(7, 4, {BlePacketAdapter::BadLength})},
    };
    for (const auto& row : rows)
        EXPECT_EQ(adapter.handleWrite(row.packet), row.answer) << row.what;
    // None of these packets reached the device, although all of them were logged.
    EXPECT_EQ(device->containersReceived(), 0u);
    EXPECT_EQ(adapter.packets().size(), rows.size());
}

TEST_F(BlePacketAdapterTest, FaultSwitchesChangeTheAnswers)
{
    const Bytes container = pattern(30);
    const Bytes packet = BlePacketAdapter::encode(0, 5, startPacket(container));

    adapter.setFaults({.exception = 4});
    EXPECT_EQ(adapter.handleWrite(packet), BlePacketAdapter::encode(7, 5, {4}));
    EXPECT_EQ(device->containersReceived(), 0u); // refused before the device saw it

    adapter.setFaults({.answerType = 1});
    // Only the type changes; the empty payload of the Complete answer stays.
    EXPECT_EQ(adapter.handleWrite(packet), BlePacketAdapter::encode(1, 5, {}));

    adapter.setFaults({.corruptCrc = true});
    const auto corrupted = adapter.handleWrite(packet);
    ASSERT_TRUE(corrupted);
    EXPECT_NE(*corrupted, BlePacketAdapter::encode(4, 5, {}));
    // The header is intact; only the CRC differs.
    EXPECT_EQ(Bytes(corrupted->begin(), corrupted->begin() + 4), (Bytes{0x04, 0x05, 0x00, 0x00}));

    adapter.setFaults({.silent = true});
    // The device served the packet; only its answer is dropped.
    EXPECT_FALSE(adapter.handleWrite(packet));

    adapter.setFaults({.cannedAnswer = Bytes{1, 2, 3}});
    EXPECT_EQ(adapter.handleWrite(packet), (Bytes{1, 2, 3}));

    // Late answers: the first packet gets none, each later one the answer of the one before.
    adapter.setFaults({.answerLate = true});
    EXPECT_FALSE(adapter.handleWrite(BlePacketAdapter::encode(0, 20, startPacket(container))));
    // Packet 21 gets the held Complete of packet 20, and its own answer is held in turn.
    EXPECT_EQ(adapter.handleWrite(replyGet(21, 2, 1)), BlePacketAdapter::encode(BlePacketAdapter::Complete, 20, {}));
    // Clearing discards the held answer of packet 21, so packet 22 is answered directly.
    adapter.clearFaults();
    EXPECT_EQ(adapter.handleWrite(replyGet(22, 2, 1)),
              BlePacketAdapter::encode(BlePacketAdapter::ReplyData, 22, device->replyPacket(2, 1)));
}

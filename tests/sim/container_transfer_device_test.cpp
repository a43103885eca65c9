/*
 * Checks ContainerTransferDevice by feeding it packets built with the same PlixWire helpers, at a
 * 59-byte packet size. The DeviceTest fixture registers a handler on type 0 only. That handler
 * records every container it gets and returns the member reply, 120 bytes counting up from 0x80,
 * so a test changes the reply by assigning it before sending. DeviceRefusal runs a table of packet
 * sequences whose last packet must be refused. DeviceFaults starts each test with a finished
 * container, so a three-packet reply is ready to fetch.
 */
#include "sim/container_transfer_device.h"
#include "sim/little_endian.h"
#include "sim/plix_wire.h"
#include "support/byte_pattern.h"

#include <gtest/gtest.h>

using namespace Sim;
using namespace Sim::PlixWire;

namespace {

using TestSupport::pattern;

// The packets in which the tool sends a container, cut for the given packet size.
std::vector<std::vector<uint8_t>> packetsOf(const std::vector<uint8_t>& container, uint8_t type, uint64_t maxPacket)
{
    // Split cuts here exactly as the device cuts, so sizes and counts match on both sides.
    const Split split{container.size(), maxPacket};
    std::vector<std::vector<uint8_t>> packets;
    for (uint64_t n = 1; n <= split.packetCount(); ++n) {
        const uint8_t* data = container.data() + split.offset(n);
        // Packet 1 is a start packet and the rest are transfer packets; each carries the whole
        // container's size.
        packets.push_back(n == 1 ? startPacket(type, container.size(), data, split.length(n))
                                 : transferPacket(type, container.size(), n, data, split.length(n)));
    }
    return packets;
}

class DeviceTest : public ::testing::Test {
protected:
    // At 59 bytes a start packet carries 46 data bytes and a transfer packet 56, for the sizes
    // used here.
    static constexpr uint64_t MaxPacket = 59;

    DeviceTest()
    {
        // The handler returns reply as it stands when it is called, so assignments to reply before
        // a send take effect. It runs under the device's mutex and touches only the fixture.
        device.setHandler(0, [this](uint8_t type, const std::vector<uint8_t>& container) {
            handled.emplace_back(type, container);
            return reply;
        });
    }

    // Sends the container and returns every acknowledgement.
    std::vector<Acknowledgement> send(const std::vector<uint8_t>& container, uint8_t type = 0)
    {
        std::vector<Acknowledgement> acks;
        // Refused packets do not stop the loop; their acknowledgements are collected as well.
        for (const auto& packet : packetsOf(container, type, MaxPacket))
            acks.push_back(device.receivePacket(packet));
        return acks;
    }

    ContainerTransferDevice device{MaxPacket};
    ContainerReply reply{pattern(120, 0x80), 0};
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> handled;
};

// An error packet as the tests expect it: kind byte 0x02 followed by the code.
std::vector<uint8_t> refusal(uint8_t code)
{
    return {0x02, code};
}

} // namespace

TEST_F(DeviceTest, ReassemblesAContainerAndHandsItToTheHandler)
{
    const auto container = pattern(200);
    // 200 bytes make four packets: 46 + 56 + 56 + 42.
    const auto acks = send(container);

    ASSERT_EQ(acks.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(acks[i].code, Acknowledgement::Accepted) << i;
        EXPECT_TRUE(acks[i].replyData.empty());
    }
    EXPECT_EQ(acks[3].code, Acknowledgement::Complete);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].first, 0);
    EXPECT_EQ(handled[0].second, container);
    EXPECT_EQ(device.lastContainer(0), container);
    EXPECT_EQ(device.containersReceived(), 1u);
}

TEST_F(DeviceTest, LastAcknowledgementFollowsTheReplyDelivery)
{
    const std::vector<std::pair<ReplyDelivery, uint8_t>> rows{{ReplyDelivery::OnRequest, Acknowledgement::Complete},
                                                              {ReplyDelivery::WithCompleteAck,
                                                               Acknowledgement::CompleteWithReply},
                                                              {ReplyDelivery::WithAck, Acknowledgement::AcceptedWithReply}};
    // Each send starts a new container, which voids the previous reply, so the rows do not affect
    // each other.
    for (const auto& [delivery, code] : rows) {
        device.setReplyDelivery(delivery);
        const auto last = send(pattern(10)).back();
        EXPECT_EQ(last.code, code);
        if (delivery == ReplyDelivery::OnRequest) {
            EXPECT_TRUE(last.replyData.empty());
        } else {
            // Fetching packet 1 again gives the bytes the acknowledgement carried, because both
            // are encoded from the same stored reply.
            EXPECT_EQ(last.replyData, device.replyPacket(0, 1));
        }
    }
}

TEST_F(DeviceTest, CutsTheReplyWithTheLinksPacketSize)
{
    send(pattern(10));
    // 120 bytes at 59 per packet: 46, 56 and 18 data bytes.
    const auto first = device.replyPacket(0, 1);
    // The start header as startWith lays it out: kind 0, version 01 01, an 8-byte little-endian
    // size of 0x78 (120), type 0 and number 1. That is 13 bytes, leaving 46 of 59 for data.
    const std::vector<uint8_t> header{0x00, 0x01, 0x01, 0x78, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01};
    ASSERT_EQ(first.size(), 59u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), first.begin()));
    EXPECT_EQ(first[13], 0x80);

    const auto second = device.replyPacket(0, 2);
    ASSERT_EQ(second.size(), 59u);
    // The transfer header is kind 1, type 0 and a one-byte number 2, which leaves 56 bytes for
    // data.
    EXPECT_EQ(std::vector<uint8_t>(second.begin(), second.begin() + 3), (std::vector<uint8_t>{0x01, 0x00, 0x02}));
    EXPECT_EQ(second[3], 0x80 + 46);

    const auto third = device.replyPacket(0, 3);
    // 120 − 46 − 56 leaves 18 bytes, and the last packet is not filled up to 59.
    EXPECT_EQ(third.size(), 3u + 18u);
    EXPECT_EQ(third.back(), static_cast<uint8_t>(0x80 + 119));

    // Fetching again gives the same packet.
    EXPECT_EQ(device.replyPacket(0, 2), second);
}

TEST_F(DeviceTest, ReplyGetOutsideTheReplyGetsErrorPackets)
{
    EXPECT_EQ(device.replyPacket(0, 1), refusal(WrongPacketOrder)); // nothing received yet
    send(pattern(10));
    EXPECT_EQ(device.replyPacket(0, 0), refusal(WrongPacketOrder));
    EXPECT_EQ(device.replyPacket(0, 4), refusal(WrongPacketOrder));
    // Type 1 has no handler and no reply, yet still gets WrongPacketOrder; only types above 2 get
    // UnsupportedContainerType.
    EXPECT_EQ(device.replyPacket(1, 1), refusal(WrongPacketOrder));
    EXPECT_EQ(device.replyPacket(3, 1), refusal(UnsupportedContainerType));
}

TEST_F(DeviceTest, ANewStartPacketDiscardsTheOldReply)
{
    send(pattern(10));
    // Only the start packet of a two-packet container is sent; the old reply is gone before the
    // new container completes.
    device.receivePacket(packetsOf(pattern(100), 0, MaxPacket).front());
    EXPECT_EQ(device.replyPacket(0, 1), refusal(WrongPacketOrder));
}

TEST_F(DeviceTest, AnEmptyReplyIsAStartPacketAnnouncingNothing)
{
    reply = ContainerReply{};
    send(pattern(10));
    // For size 0 the number field is 8 bytes wide, so this start packet is 20 bytes with no data.
    const std::vector<uint8_t> expected{0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(device.replyPacket(0, 1), expected);
}

TEST_F(DeviceTest, HandlerErrorBecomesAnErrorPacketWithoutReply)
{
    reply = ContainerReply::error(ValidationFailed);
    const auto last = send(pattern(100)).back();
    EXPECT_EQ(last.code, Acknowledgement::AcceptedWithReply);
    EXPECT_EQ(last.replyData, refusal(ValidationFailed));
    EXPECT_EQ(device.replyPacket(0, 1), refusal(WrongPacketOrder));
}

TEST_F(DeviceTest, ContainerTypesAreReassembledIndependently)
{
    // The type-1 handler echoes its container back as the reply.
    device.setHandler(1, [](uint8_t, const std::vector<uint8_t>& c) { return ContainerReply{c, 0}; });
    const auto zero = packetsOf(pattern(100, 0), 0, MaxPacket);
    const auto one = packetsOf(pattern(100, 100), 1, MaxPacket);
    // 100 bytes make two packets: 46 data bytes, then 54.
    ASSERT_EQ(zero.size(), 2u);
    // The packets of the two types are interleaved; neither disturbs the other's reassembly.
    EXPECT_EQ(device.receivePacket(zero[0]).code, Acknowledgement::Accepted);
    EXPECT_EQ(device.receivePacket(one[0]).code, Acknowledgement::Accepted);
    EXPECT_EQ(device.receivePacket(zero[1]).code, Acknowledgement::Complete);
    EXPECT_EQ(device.receivePacket(one[1]).code, Acknowledgement::Complete);
    EXPECT_EQ(device.lastContainer(0), pattern(100, 0));
    EXPECT_EQ(device.lastContainer(1), pattern(100, 100));
}

struct RefusalRow {
    const char* name;
    std::vector<std::vector<uint8_t>> packets; // the last one is refused
    uint8_t code;
};

// Lets gtest name each table row by its label in test output.
void PrintTo(const RefusalRow& row, std::ostream* os)
{
    *os << row.name;
}

class DeviceRefusal : public DeviceTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(DeviceRefusal, AnswersWithTheErrorPacketAndDropsTheContainer)
{
    const auto& row = GetParam();
    Acknowledgement ack;
    for (const auto& packet : row.packets)
        ack = device.receivePacket(packet);
    EXPECT_EQ(ack.code, Acknowledgement::AcceptedWithReply);
    EXPECT_EQ(ack.replyData, refusal(row.code));
    EXPECT_TRUE(handled.empty());
    // Whatever was started is gone: its next packet is out of order.
    const auto next = packetsOf(pattern(200), 0, MaxPacket)[2];
    EXPECT_EQ(device.receivePacket(next).replyData, refusal(WrongPacketOrder));
}

namespace {

// A start packet written field by field, with the number in the width that the size implies.
std::vector<uint8_t> startWith(uint16_t version, uint64_t size, uint8_t type, uint8_t number, size_t dataLength)
{
    // Kind 0, then the version with its low byte first, the size, the type and the number.
    std::vector<uint8_t> p{0x00, static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8)};
    appendLittleEndian(p, size, 8);
    p.push_back(type);
    p.push_back(number);
    // Widens the one-byte number to numberWidth(size) bytes by appending zero high bytes.
    p.resize(p.size() + numberWidth(size) - 1, 0);
    p.resize(p.size() + dataLength, 0x55);
    return p;
}

// The four packets of a 200-byte type-0 container, used to build the order rows.
const auto container200 = packetsOf(pattern(200), 0, 59);

std::vector<uint8_t> shortened(std::vector<uint8_t> packet)
{
    packet.pop_back();
    return packet;
}

} // namespace

// A size of 46 fits the whole container into its start packet, so each such row differs from a
// valid packet only in the field it names. The row announcing 47 needs 46 data bytes in packet 1,
// so 45 is refused. The row for sizes above 10 MiB spells its start packet out byte by byte. Its
// size field is 01 00 A0, the same bytes the announced-size test uses for 10485761, and it has a
// 4-byte number field.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceRefusal,
    ::testing::Values(RefusalRow{"empty packet", {{}}, UnknownPacketIdentifier},
                      RefusalRow{"unknown kind", {{0x05, 0x00, 0x02}}, UnknownPacketIdentifier},
                      RefusalRow{"error packet from the tool", {{0x02, 0x04}}, UnknownPacketIdentifier},
                      RefusalRow{"other version", {startWith(0x0102, 46, 0, 1, 46)}, VersionMismatch},
                      RefusalRow{"container type 3", {startWith(0x0101, 46, 3, 1, 46)}, UnsupportedContainerType},
                      RefusalRow{"type without handler", {startWith(0x0101, 46, 1, 1, 46)}, UnsupportedContainerType},
                      RefusalRow{"size 0", {startWith(0x0101, 0, 0, 1, 0)}, UnsupportedContainerSize},
                      RefusalRow{"size above 10 MiB",
                                 {{0x00, 0x01, 0x01, 0x01, 0x00, 0xA0, 0, 0, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0xFF}},
                                 UnsupportedContainerSize},
                      RefusalRow{"start numbered 2", {startWith(0x0101, 46, 0, 2, 46)}, WrongPacketOrder},
                      RefusalRow{"start one byte short", {startWith(0x0101, 47, 0, 1, 45)}, ValidationFailed},
                      RefusalRow{"start too short for its header", {{0x00, 0x01, 0x01, 0x2E, 0x00}}, ValidationFailed},
                      RefusalRow{"transfer without start", {container200[1]}, WrongPacketOrder},
                      RefusalRow{"transfer out of order", {container200[0], container200[2]}, WrongPacketOrder},
                      RefusalRow{"repeated transfer", {container200[0], container200[1], container200[1]},
                                 WrongPacketOrder},
                      RefusalRow{"transfer one byte short", {container200[0], shortened(container200[1])},
                                 ValidationFailed},
                      RefusalRow{"transfer of type 3", {{0x01, 0x03, 0x02, 0x00}}, UnsupportedContainerType}));

TEST_F(DeviceTest, ConstructionNeedsRoomForTheLargestHeader)
{
    // 20 bytes is the largest start header, with an 8-byte number, and leaves no room for data.
    EXPECT_THROW(ContainerTransferDevice{20}, std::invalid_argument);
    EXPECT_NO_THROW(ContainerTransferDevice{21});
}

// Each fault switch changes exactly what it names.
class DeviceFaults : public DeviceTest {
protected:
    void SetUp() override { send(pattern(10)); } // a 120-byte reply in 3 packets is ready
};

TEST_F(DeviceFaults, ErrorOnReceiveRefusesThatPacketNumber)
{
    // The designated initializer leaves every other switch off.
    device.setFaults({.errorOnReceive = ContainerTransferFaults::PacketError{2, ReceiverBusy}});
    const auto acks = send(pattern(200));
    EXPECT_EQ(acks[0].code, Acknowledgement::Accepted);
    EXPECT_EQ(acks[1].replyData, refusal(ReceiverBusy));
    // Refusing packet 2 dropped the container, so packet 3 finds none started.
    EXPECT_EQ(acks[2].replyData, refusal(WrongPacketOrder));
}

TEST_F(DeviceFaults, EarlyCompleteAcknowledgesAMiddlePacketAsComplete)
{
    device.setFaults({.earlyCompleteAt = 2});
    const auto acks = send(pattern(200));
    // Only that packet's code changes; packet 3 is acknowledged as usual because reassembly went
    // on.
    EXPECT_EQ(acks[1].code, Acknowledgement::Complete);
    EXPECT_EQ(acks[2].code, Acknowledgement::Accepted);
}

TEST_F(DeviceFaults, ErrorOnReplyGetAnswersThatNumberWithAnErrorPacket)
{
    device.setFaults({.errorOnReplyGet = ContainerTransferFaults::PacketError{1, ValidationFailed}});
    EXPECT_EQ(device.replyPacket(0, 1), refusal(ValidationFailed));
    // Only reply-gets for number 1 are affected.
    EXPECT_EQ(device.replyPacket(0, 2)[0], KindTransfer);
}

TEST_F(DeviceFaults, WrongReplyTypeFromAPacketOn)
{
    device.setFaults({.wrongReplyType = ContainerTransferFaults::WrongType{2, 1}});
    // Index 11 is the type byte of the start header, which keeps the true type 0.
    EXPECT_EQ(device.replyPacket(0, 1)[11], 0);
    EXPECT_EQ(device.replyPacket(0, 2)[1], 1);
    EXPECT_EQ(device.replyPacket(0, 3)[1], 1);
}

TEST_F(DeviceFaults, AnnouncedSizeChangesTheHeaderAndTheNumberWidth)
{
    device.setFaults({.announcedReplySize = 10485761});
    const auto first = device.replyPacket(0, 1);
    // Bytes 3 to 10 carry the announced size instead of 120.
    EXPECT_EQ(std::vector<uint8_t>(first.begin() + 3, first.begin() + 11),
              (std::vector<uint8_t>{0x01, 0x00, 0xA0, 0x00, 0, 0, 0, 0}));
    // The number field grows to 4 bytes with the announced size, although the data are still cut
    // by the true size.
    EXPECT_EQ(std::vector<uint8_t>(first.begin() + 12, first.begin() + 16), (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(DeviceFaults, RelabelAndShortPacket)
{
    device.setFaults({.relabelReplyPacket = ContainerTransferFaults::Relabel{3, 2}, .shortReplyPacket = 2});
    const auto second = device.replyPacket(0, 2);
    const auto third = device.replyPacket(0, 3);
    // 59 bytes minus the one dropped data byte.
    EXPECT_EQ(second.size(), 58u);
    // The number byte at index 2 shows 2, while the length stays 3 + 18 because relabelling does
    // not change the cut.
    EXPECT_EQ(third[2], 2);
    EXPECT_EQ(third.size(), 21u);
    device.clearFaults();
    // With the faults cleared, packet 3 shows its true number again.
    EXPECT_EQ(device.replyPacket(0, 3)[2], 3);
}

// The simulator's USB frames, built here from the frame tables with the simulator's own packet
// codec: what reaches the device and what comes back.

#include "sim/little_endian.h"
#include "sim/plix_wire.h"
#include "sim/usb_frame_adapter.h"
#include "support/byte_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Sim;
using Bytes = std::vector<uint8_t>;

namespace {

using TestSupport::pattern;

// Builds a send request: the first byte is set and bytes 1 to 3 keep the zero fill, so a 30-byte
// packet gives a 34-byte frame with the packet starting at offset 4.
Bytes sendFrame(const Bytes& packet)
{
    Bytes frame(4 + packet.size(), 0x00);
    frame[0] = 0x10;
    std::copy(packet.begin(), packet.end(), frame.begin() + 4);
    return frame;
}

// Five header bytes plus the 8-byte packet number make the 13 bytes that the adapter requires of a
// reply-get; one byte fewer is the BadLength row below.
Bytes replyGetFrame(uint8_t type, uint64_t number)
{
    Bytes frame{0x11, 0x00, 0x00, 0x00, type};
    appendLittleEndian(frame, number, 8);
    return frame;
}

// Each test gets a device with 59-byte packets whose container type 2 always answers with 100
// bytes of pattern(100, 0x40) and code 0, so the expected reply can be rebuilt with the same
// pattern call.
class UsbFrameAdapterTest : public ::testing::Test {
protected:
    UsbFrameAdapterTest()
    {
        device->setHandler(2, [](uint8_t, const Bytes&) { return ContainerReply{pattern(100, 0x40), 0}; });
    }

    std::shared_ptr<ContainerTransferDevice> device = std::make_shared<ContainerTransferDevice>(59);
    UsbFrameAdapter adapter{device};
};

} // namespace

// The start packet carries the whole 30-byte container, so one send frame is enough and the
// device's last container of type 2 must equal it.
TEST_F(UsbFrameAdapterTest, ASendFrameDeliversItsPacketAndTheReplyIsFetchedPacketByPacket)
{
    const Bytes container = pattern(30);
    const Bytes start = PlixWire::startPacket(2, container.size(), container.data(), container.size());
    EXPECT_EQ(adapter.handleRequest(sendFrame(start)), (Bytes{0x00, 0x00, 0x00, 0x00, Acknowledgement::Complete}));
    EXPECT_EQ(device->lastContainer(2), container);

    // The 100-byte reply in packets of at most 59 bytes: the frames carry them unchanged.
    const PlixWire::Split split{100, 59};
    const Bytes reply = pattern(100, 0x40);
    // Packet numbers start at 1; each frame must be the four zero header bytes followed by exactly
    // the device's own packet of that number, and must stay within 64 bytes.
    for (uint64_t n = 1; n <= split.packetCount(); ++n) {
        const Bytes frame = adapter.handleRequest(replyGetFrame(2, n));
        ASSERT_GE(frame.size(), 4u);
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0x00, 0x00, 0x00, 0x00}));
        EXPECT_EQ(Bytes(frame.begin() + 4, frame.end()), device->replyPacket(2, n)) << n;
        EXPECT_LE(frame.size(), UsbFrameAdapter::MaxFrameSize);
    }
}

TEST_F(UsbFrameAdapterTest, AnAcknowledgementWithReplyDataCarriesTheReplysStartPacket)
{
    // With this delivery the send reply itself carries CompleteWithReply and, after it, the first
    // reply packet, so no reply-get is needed for it.
    device->setReplyDelivery(ReplyDelivery::WithCompleteAck);
    const Bytes container = pattern(8);
    const Bytes frame =
        adapter.handleRequest(sendFrame(PlixWire::startPacket(2, container.size(), container.data(), container.size())));
    ASSERT_GE(frame.size(), 5u);
    EXPECT_EQ(frame[4], Acknowledgement::CompleteWithReply);
    EXPECT_EQ(Bytes(frame.begin() + 5, frame.end()), device->replyPacket(2, 1));
}

TEST_F(UsbFrameAdapterTest, MalformedRequestsGetAProtocolError)
{
    struct Row {
        const char* what;
        Bytes request;
        uint8_t code;
    };
    // Each row breaks exactly one rule of the adapter's request checks; all must answer status 80
    // with the code in byte 3 and nothing after it.
    const std::vector<Row> rows{
        {"empty", {}, UsbFrameAdapter::UnknownRequest},
        {"short header", {0x10, 0x00, 0x00}, UsbFrameAdapter::UnknownRequest},
        {"unknown command", {0x12, 0x00, 0x00, 0x00, 0x01}, UsbFrameAdapter::UnknownRequest},
        {"header bytes not zero", {0x10, 0x00, 0x01, 0x00, 0x01}, UsbFrameAdapter::UnknownRequest},
        {"send without packet", {0x10, 0x00, 0x00, 0x00}, UsbFrameAdapter::BadLength},
        {"send of 60 bytes", sendFrame(pattern(60)), UsbFrameAdapter::BadLength},
        {"reply-get of 12 bytes", {0x11, 0x00, 0x00, 0x00, 0x02, 1, 0, 0, 0, 0, 0, 0}, UsbFrameAdapter::BadLength},
    };
    for (const auto& row : rows)
        EXPECT_EQ(adapter.handleRequest(row.request), (Bytes{0x80, 0x00, 0x00, row.code})) << row.what;
    // None of the rejected frames may reach the device.
    EXPECT_EQ(device->containersReceived(), 0u);
}

TEST_F(UsbFrameAdapterTest, FaultSwitchesShapeTheReplyFrame)
{
    const Bytes container = pattern(8);
    const Bytes request = sendFrame(PlixWire::startPacket(2, container.size(), container.data(), container.size()));

    // Each setFaults call replaces all switches, because the designated initializer leaves the
    // others empty, so only one switch acts on each request.
    adapter.setFaults({.protocolError = 9});
    EXPECT_EQ(adapter.handleRequest(request), (Bytes{0x80, 0x00, 0x00, 0x09}));
    adapter.setFaults({.cannedReply = Bytes{0x00, 0x00, 0x00, 0x00, 0x01, 0xAA}});
    EXPECT_EQ(adapter.handleRequest(request), (Bytes{0x00, 0x00, 0x00, 0x00, 0x01, 0xAA}));
    // A length of 3 cuts the reply inside its 4-byte header.
    adapter.setFaults({.truncateTo = 3});
    EXPECT_EQ(adapter.handleRequest(request), (Bytes{0x00, 0x00, 0x00}));
    adapter.setFaults({.ackCode = 7});
    EXPECT_EQ(adapter.handleRequest(request), (Bytes{0x00, 0x00, 0x00, 0x00, 0x07}));
    // All four requests are recorded, including those whose reply came from a fault switch.
    EXPECT_EQ(adapter.requests().size(), 4u);
}

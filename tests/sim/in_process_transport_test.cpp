/*
 * Drives an InProcessTransport against a device with 59-byte packets and a type-0 handler that
 * answers 1 2 3. It runs on a ManualClock, so latency is measured without sleeping. The tests
 * cover the mapping of reply delivery modes to send status bits, refusals carried as reply data,
 * the size limit, behaviour before init and the link fault switches.
 */
#include "sim/in_process_transport.h"
#include "sim/plix_wire.h"

#include <gtest/gtest.h>

using namespace Sim;

namespace {

class TransportTest : public ::testing::Test {
protected:
    TransportTest()
    {
        // Reply data 1 2 3 with error code 0, for container type 0.
        device->setHandler(0, [](uint8_t, const std::vector<uint8_t>&) { return ContainerReply{{1, 2, 3}, 0}; });
        EXPECT_TRUE(transport.init(connection).ok());
    }

    // A one-packet container of type 0.
    static std::vector<uint8_t> smallContainer()
    {
        const uint8_t data[] = {9, 9};
        return PlixWire::startPacket(0, 2, data, 2);
    }

    std::shared_ptr<ContainerTransferDevice> device = std::make_shared<ContainerTransferDevice>(59);
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InProcessTransport transport{device, clock};
    std::shared_ptr<Vexa::Connection> connection =
        std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim");
};

} // namespace

TEST_F(TransportTest, MapsTheDevicesAcknowledgementToTheSendStatus)
{
    using Vexa::ProtocolBase;
    // Only the delivery modes that hand the reply over with the acknowledgement set SendHasReply.
    // WithAck leaves out SendComplete.
    const std::vector<std::pair<ReplyDelivery, uint32_t>> rows{
        {ReplyDelivery::OnRequest, ProtocolBase::SendAccepted | ProtocolBase::SendComplete},
        {ReplyDelivery::WithCompleteAck,
         ProtocolBase::SendAccepted | ProtocolBase::SendHasReply | ProtocolBase::SendComplete},
        {ReplyDelivery::WithAck, ProtocolBase::SendAccepted | ProtocolBase::SendHasReply}};
    for (const auto& [delivery, status] : rows) {
        device->setReplyDelivery(delivery);
        EXPECT_EQ(transport.plixSend(smallContainer()), status);
        if ((status & ProtocolBase::SendHasReply) != 0) {
            // Reply data riding on the acknowledgement must equal what the device gives for reply
            // packet 1 of type 0.
            EXPECT_EQ(transport.lastReply(), device->replyPacket(0, 1));
        }
    }
}

TEST_F(TransportTest, ARefusalArrivesAsReplyData)
{
    // A one-byte packet 07 is refused by the device, and the refusal comes back as reply data 02
    // 01.
    EXPECT_EQ(transport.plixSend({0x07}), 3u);
    EXPECT_EQ(transport.lastReply(), (std::vector<uint8_t>{0x02, 0x01}));
}

TEST_F(TransportTest, KeepsTheLastReplyWhenTheStatusCarriesNone)
{
    transport.plixSend({0x07});
    device->setReplyDelivery(ReplyDelivery::OnRequest);
    // This status has no reply, so the earlier refusal stays as the last reply.
    EXPECT_EQ(transport.plixSend(smallContainer()), 5u);
    EXPECT_EQ(transport.lastReply(), (std::vector<uint8_t>{0x02, 0x01}));
}

TEST_F(TransportTest, ReplyGetStoresTheRequestedPacket)
{
    transport.plixSend(smallContainer());
    ASSERT_TRUE(transport.plixReplyGet(1, 0).ok());
    EXPECT_EQ(transport.lastReply(), device->replyPacket(0, 1));
    EXPECT_EQ(transport.replyRequests(), (std::vector<InProcessTransport::ReplyRequest>{{1, 0}}));
    EXPECT_EQ(transport.sentPackets(), std::vector<std::vector<uint8_t>>{smallContainer()});
}

TEST_F(TransportTest, RefusesPacketsAboveTheMaximumSize)
{
    EXPECT_EQ(transport.maxPacketSize(), 59);
    // Sixty bytes is one above the device's 59, so the packet is refused before the device sees
    // any container.
    EXPECT_EQ(transport.plixSend(std::vector<uint8_t>(60, 0)), 0u);
    EXPECT_EQ(device->containersReceived(), 0u);
}

TEST(InProcessTransport, NothingGoesThroughBeforeInit)
{
    auto device = std::make_shared<ContainerTransferDevice>(59);
    // Without a clock the transport uses the system clock; no latency is set here, so nothing
    // sleeps.
    InProcessTransport transport(device);
    EXPECT_FALSE(transport.isConnected());
    EXPECT_EQ(transport.plixSend({0x00}), 0u);
    EXPECT_FALSE(transport.plixReplyGet(1, 0).ok());
    // A null connection is refused, so the transport stays uninitialised.
    EXPECT_FALSE(transport.init(nullptr).ok());
}

TEST_F(TransportTest, ALinkThatIsDownFailsEveryExchange)
{
    transport.plixSend({0x07});
    transport.setLinkUp(false);
    EXPECT_FALSE(transport.isConnected());
    EXPECT_EQ(transport.plixSend(smallContainer()), 0u);
    EXPECT_FALSE(transport.plixReplyGet(1, 0).ok());
    // Failed exchanges leave the reply from before the drop in place.
    EXPECT_EQ(transport.lastReply(), (std::vector<uint8_t>{0x02, 0x01}));
    EXPECT_EQ(device->containersReceived(), 0u);
    transport.setLinkUp(true);
    EXPECT_NE(transport.plixSend(smallContainer()), 0u);
}

TEST_F(TransportTest, DropLinkAfterLetsThatManyExchangesThrough)
{
    // With a budget of 2, the send and the first reply request pass. The next exchange finds the
    // budget at 0 and takes the link down, so isConnected turns false as well.
    transport.dropLinkAfter(2);
    EXPECT_NE(transport.plixSend(smallContainer()), 0u);
    EXPECT_TRUE(transport.plixReplyGet(1, 0).ok());
    EXPECT_FALSE(transport.plixReplyGet(1, 0).ok());
    EXPECT_FALSE(transport.isConnected());
}

TEST_F(TransportTest, LatencyIsSpentOnTheInjectedClock)
{
    const auto before = clock->now();
    transport.setLatency(std::chrono::seconds(2));
    transport.plixSend(smallContainer());
    transport.plixReplyGet(1, 0);
    // Two exchanges at 2 s each come to 4 s, all spent on the manual clock.
    EXPECT_EQ(clock->paused(), std::chrono::seconds(4));
    EXPECT_EQ(clock->now() - before, std::chrono::seconds(4));
}

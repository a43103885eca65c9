/*
 * Drives PlixClient against a simulated container-transfer device over an in-process transport,
 * recording every packet sent and every reply packet requested. The client cuts a container into
 * packets no larger than the transport allows, sends them, then fetches and reassembles the reply,
 * keeping one reply buffer per container type. Fault settings on the device produce error packets,
 * early completion, wrong types, relabelled, short or padded packets. The tests check the request
 * sequence, lastError, the log lines and that a failed reply never replaces the last complete one.
 * A tiny hand-written transport covers packet sizes too small to carry a container.
 */
#include "link/plix_client.h"
#include "link/protocol_dummy.h"

#include "sim/container_transfer_device.h"
#include "sim/in_process_transport.h"
#include "support/byte_pattern.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using Sim::ContainerReply;
using Sim::ContainerTransferFaults;
using Sim::ReplyDelivery;
using Vexa::PlixClient;
using Request = Sim::InProcessTransport::ReplyRequest;

namespace {

using TestSupport::pattern;

// The client against a simulated device over the in-process transport. Each container
// type answers with the reply set for it.
class PlixClientTest : public ::testing::Test {
protected:
    // Every fixture test starts connected with 59-byte packets; tests needing other sizes call
    // connect again.
    PlixClientTest() { connect(59); }

    // Builds a fresh device, transport and client, so any earlier records and faults are gone.
    void connect(uint64_t maxPacket)
    {
        device = std::make_shared<Sim::ContainerTransferDevice>(maxPacket);
        // Handlers for types 0 to 2 read replies[t] at call time, so a test can change a reply
        // after connecting.
        for (uint8_t type = 0; type < 3; ++type)
            device->setHandler(type, [this](uint8_t t, const std::vector<uint8_t>&) {
                return ContainerReply{replies[t], 0};
            });
        transport = std::make_shared<Sim::InProcessTransport>(device);
        ASSERT_TRUE(transport->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim")).ok());
        client = std::make_shared<PlixClient>();
        ASSERT_TRUE(client->init(transport).ok());
    }

    // One whole exchange; the reply on success.
    std::optional<std::vector<uint8_t>> exchange(const std::vector<uint8_t>& container, plix_container_type_t type)
    {
        // The reply is fetched only if the send succeeded; either failure gives nullopt.
        if (!client->sendContainer(container, type).ok() || !client->receiveReply(type).ok())
            return std::nullopt;
        return client->replyDataGet(type);
    }

    // Sizes of every packet the transport was asked to send since the last clearRecords.
    std::vector<size_t> sentSizes() const
    {
        std::vector<size_t> sizes;
        for (const auto& packet : transport->sentPackets())
            sizes.push_back(packet.size());
        return sizes;
    }

    // Default replies per container type: 120, 120 and 4 bytes of pattern data.
    std::array<std::vector<uint8_t>, 3> replies{pattern(120, 0x80), pattern(120, 0x40), pattern(4, 0x20)};
    std::shared_ptr<Sim::ContainerTransferDevice> device;
    std::shared_ptr<Sim::InProcessTransport> transport;
    std::shared_ptr<PlixClient> client;
    // Captures log output so tests can match the client's messages.
    LogCapture log;
};

} // namespace

TEST_F(PlixClientTest, A200ByteContainerMakesFourPackets)
{
    const auto container = pattern(200);
    ASSERT_TRUE(client->sendContainer(container, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // With 59-byte packets, 200 bytes need three full packets and a 45-byte last one; sending
    // alone requests no reply packet.
    EXPECT_EQ(sentSizes(), (std::vector<size_t>{59, 59, 59, 45}));
    EXPECT_EQ(device->lastContainer(0), container);
    EXPECT_TRUE(transport->replyRequests().empty());
}

struct DeliveryRow {
    ReplyDelivery delivery;
    size_t replySize;
    // packetNumber of each reply request in order.
    std::vector<uint64_t> requested; // reply packets the client asks for
};

// Lets gtest print a row readably when a parameterized case fails.
void PrintTo(const DeliveryRow& row, std::ostream* os)
{
    *os << "delivery " << static_cast<int>(row.delivery) << ", reply of " << row.replySize << " bytes";
}

class PlixClientDelivery : public PlixClientTest, public ::testing::WithParamInterface<DeliveryRow> {};

TEST_P(PlixClientDelivery, TheReplyComesBackWhole)
{
    const auto& row = GetParam();
    device->setReplyDelivery(row.delivery);
    replies[0] = pattern(row.replySize, 0x80);

    // Whatever the delivery mode, the reassembled reply must equal the device's reply byte for
    // byte.
    EXPECT_EQ(exchange(pattern(200), PLIX_CONTAINER_OBJECT_ACCESS), replies[0]);
    std::vector<uint64_t> requested;
    for (const auto& request : transport->replyRequests()) {
        // Every fetch in these exchanges is for type 0, the object-access container.
        EXPECT_EQ(request.containerType, 0);
        requested.push_back(request.packetNumber);
    }
    EXPECT_EQ(requested, row.requested);
}

// A 120-byte reply takes three packets, so OnRequest asks for 1 to 3 while both acknowledgement
// modes skip packet 1; a 30-byte reply fits one packet, and an empty reply still needs packet 1
// fetched.
INSTANTIATE_TEST_SUITE_P(
    Table, PlixClientDelivery,
    ::testing::Values(DeliveryRow{ReplyDelivery::OnRequest, 120, {1, 2, 3}},
                      // The first reply packet rides on the last acknowledgement (status 7 and 3).
                      DeliveryRow{ReplyDelivery::WithCompleteAck, 120, {2, 3}},
                      DeliveryRow{ReplyDelivery::WithAck, 120, {2, 3}}, DeliveryRow{ReplyDelivery::OnRequest, 30, {1}},
                      DeliveryRow{ReplyDelivery::WithCompleteAck, 30, {}},
                      DeliveryRow{ReplyDelivery::OnRequest, 0, {1}}));

// A serial link fills every packet up to whole registers: the fill after a packet's range
// never becomes part of the reply, whichever way the reply arrives.
TEST_P(PlixClientDelivery, FillAfterEachPacketIsIgnored)
{
    const auto& row = GetParam();
    device->setReplyDelivery(row.delivery);
    // Padding makes each reply packet longer than its share; a correct result means the client
    // used only each packet's range.
    device->setFaults({.padReplyPackets = true});
    replies[0] = pattern(row.replySize, 0x80);

    EXPECT_EQ(exchange(pattern(200), PLIX_CONTAINER_OBJECT_ACCESS), replies[0]);
}

TEST_F(PlixClientTest, EachContainerTypeKeepsItsOwnReply)
{
    // Exchanges of three types in turn; afterwards the earlier types' buffers still hold their own
    // replies.
    EXPECT_EQ(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS), replies[0]);
    EXPECT_EQ(exchange(pattern(70), PLIX_CONTAINER_SECURE_SESSION), replies[1]);
    EXPECT_EQ(exchange(pattern(5), PLIX_CONTAINER_FIRMWARE_UPDATE), replies[2]);
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), replies[0]);
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_SECURE_SESSION), replies[1]);
    // The device saw the type-1 container exactly as sent.
    EXPECT_EQ(device->lastContainer(1), pattern(70));
}

TEST_F(PlixClientTest, LargeContainersUseWidePacketNumbers)
{
    // 286 packets means packet numbers above 255 are needed for this 70001-byte container.
    connect(251);
    replies[2] = pattern(70000, 7);
    const auto container = pattern(70001, 3);
    EXPECT_EQ(exchange(container, PLIX_CONTAINER_FIRMWARE_UPDATE), replies[2]);
    EXPECT_EQ(device->lastContainer(2), container);
    EXPECT_EQ(transport->sentPackets().size(), 286u);
}

TEST_F(PlixClientTest, AReplyOfExactlyTenMebibytesIsAccepted)
{
    // 494-byte packets keep the 10 MiB reply to a manageable packet count.
    connect(494);
    replies[0] = pattern(PlixClient::MaxReplySize, 1);
    const auto reply = exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS);
    ASSERT_TRUE(reply);
    // Comparing with == inside EXPECT_TRUE avoids printing two 10 MiB buffers on failure.
    EXPECT_TRUE(*reply == replies[0]);
}

TEST_F(PlixClientTest, AnAnnouncedReplyAboveTenMebibytesIsRefused)
{
    // The first exchange fills the type-0 buffer; clearRecords leaves only the refused exchange's
    // requests to check.
    ASSERT_TRUE(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS));
    transport->clearRecords();
    device->setFaults({.announcedReplySize = PlixClient::MaxReplySize + 1});

    EXPECT_FALSE(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS));
    // Only packet 1 of type 0 is requested; the announced size stops the client before any further
    // fetch.
    EXPECT_EQ(transport->replyRequests(), (std::vector<Request>{{1, 0}}));
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), replies[0]); // untouched
}

TEST_F(PlixClientTest, AnErrorPacketAsFirstReplyPacketNamesTheDevicesComplaint)
{
    // The device answers the request for reply packet 1 with an error packet carrying code 4.
    device->setFaults({.errorOnReplyGet = ContainerTransferFaults::PacketError{1, 4}});
    ASSERT_TRUE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // A device error is reported as its code, not as a transfer failure.
    EXPECT_EQ(client->lastError().plixCode, 4);
    EXPECT_FALSE(client->lastError().transfer);
    EXPECT_TRUE(log.contains("PlixClient::handleReplyError: ErrorCode 4 ValidationFailed"));
}

TEST_F(PlixClientTest, AnErrorPacketInTheMiddleOfAReplyStopsIt)
{
    // An error at packet 2 ends the reply after two requests; packet 3 is never asked for.
    device->setFaults({.errorOnReplyGet = ContainerTransferFaults::PacketError{2, 8}});
    EXPECT_FALSE(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS));
    EXPECT_EQ(client->lastError().plixCode, 8);
    EXPECT_TRUE(log.contains("PlixClient::receiveReply: handleReply failed"));
    EXPECT_TRUE(log.contains("                          packetNo 2 / 3"));
    EXPECT_EQ(transport->replyRequests().size(), 2u);
}

TEST_F(PlixClientTest, ADeviceRefusingAPacketFailsTheSend)
{
    // The device refuses the second of four packets, so sending stops there with code 6.
    device->setFaults({.errorOnReceive = ContainerTransferFaults::PacketError{2, 6}});
    EXPECT_FALSE(client->sendContainer(pattern(200), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(client->lastError().plixCode, 6);
    EXPECT_EQ(transport->sentPackets().size(), 2u);
    EXPECT_TRUE(log.contains("PlixClient::sendContainer(): handleReply() failed 1"));
    EXPECT_TRUE(log.contains("                             packetNo 2 / 4"));
}

TEST_F(PlixClientTest, AnEarlyCompleteFailsTheSend)
{
    // The device reports complete at packet 2 of 4; the client must not treat the container as
    // delivered.
    device->setFaults({.earlyCompleteAt = 2});
    EXPECT_FALSE(client->sendContainer(pattern(200), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(transport->sentPackets().size(), 2u);
    EXPECT_TRUE(log.contains("PlixClient::sendContainer(): Got an early Complete response"));
    // The early complete is a protocol failure, not a transport one.
    EXPECT_FALSE(client->lastError().transfer);
}

TEST_F(PlixClientTest, AReplyOfAnotherContainerTypeFails)
{
    struct Row {
        uint64_t fromPacket;
        QString line;
    };
    // Packet 1 and packet 2 go through different handlers, so each names its own function in the
    // log.
    for (const auto& row : {Row{1, "PlixClient::handleReplyStart: unexpected container type 1"},
                            Row{2, "PlixClient::handleReplyTransfer: unexpected container type 1"}}) {
        // The same fixture serves both rows; setFaults replaces the previous row's fault.
        device->setFaults({.wrongReplyType = ContainerTransferFaults::WrongType{row.fromPacket, 1}});
        EXPECT_FALSE(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS)) << row.fromPacket;
        EXPECT_TRUE(log.contains(row.line)) << row.fromPacket;
    }
}

TEST_F(PlixClientTest, AWrongTypeOnTheAcknowledgementFailsTheSend)
{
    // The reply start arrives with the last acknowledgement, so the wrong type is caught inside
    // sendContainer.
    device->setReplyDelivery(ReplyDelivery::WithCompleteAck);
    device->setFaults({.wrongReplyType = ContainerTransferFaults::WrongType{1, 2}});
    EXPECT_FALSE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("PlixClient::sendContainer(): handleReply() failed 3"));
}

// Reply packets are placed by the number they carry. A repeated, missing or short packet
// must fail the reply instead of leaving a range of zeros in a "complete" one.
struct ReassemblyRow {
    // Label printed for the row by PrintTo.
    const char* name;
    // Size of both the good and the faulty reply, fixing how many packets the reply spans.
    size_t replySize;
    ContainerTransferFaults faults;
    // Text the log must contain, matched with containsText.
    QString line;
};

void PrintTo(const ReassemblyRow& row, std::ostream* os)
{
    *os << row.name;
}

class PlixClientReassembly : public PlixClientTest, public ::testing::WithParamInterface<ReassemblyRow> {};

TEST_P(PlixClientReassembly, FailsTheReplyAndKeepsThePreviousOne)
{
    // A first, clean exchange of the same size gives the buffer a known previous reply.
    const auto previous = pattern(GetParam().replySize, 0x10);
    replies[0] = previous;
    ASSERT_EQ(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS), previous);

    replies[0] = pattern(GetParam().replySize, 0x80);
    device->setFaults(GetParam().faults);
    EXPECT_FALSE(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS));
    // On a miss, every captured log line is printed to help find the actual message.
    EXPECT_TRUE(log.containsText(GetParam().line)) << log.lines().join("\n").toStdString();
    // Nothing of the rejected reply shows: the buffer holds the last complete reply.
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), previous);
}

// With 59-byte packets a 120-byte reply splits 46, 56 and 18 bytes, and a 200-byte reply 46, 56,
// 56 and 42; the counts in the expected lines follow from that split.
INSTANTIATE_TEST_SUITE_P(
    Table, PlixClientReassembly,
    ::testing::Values(
        ReassemblyRow{"packet 3 repeats packet 2", 120,
                      {.relabelReplyPacket = ContainerTransferFaults::Relabel{3, 2}},
                      "PlixClient::handleReplyTransfer: packet arrived twice, packetNo 2 / 3"},
        ReassemblyRow{"packet 2 arrives as 3, then 3 again", 200,
                      {.relabelReplyPacket = ContainerTransferFaults::Relabel{2, 3}},
                      "PlixClient::handleReplyTransfer: packet arrived twice, packetNo 3 / 4"},
        ReassemblyRow{"a full packet in the last, shorter range", 120,
                      {.relabelReplyPacket = ContainerTransferFaults::Relabel{2, 3}},
                      "PlixClient::handleReplyTransfer: packet does not fill its range, packetNo 3 with 56 of 18"},
        ReassemblyRow{"packet number beyond the reply", 120,
                      {.relabelReplyPacket = ContainerTransferFaults::Relabel{3, 4}},
                      "PlixClient::handleReplyTransfer: packet number out of range, packetNo 4 / 3"},
        ReassemblyRow{"transfer packet numbered 1", 120,
                      {.relabelReplyPacket = ContainerTransferFaults::Relabel{2, 1}},
                      "PlixClient::handleReplyTransfer: packet number out of range, packetNo 1 / 3"},
        ReassemblyRow{"short transfer packet", 120,
                      {.shortReplyPacket = 2},
                      "PlixClient::handleReplyTransfer: packet does not fill its range, packetNo 2 with 55 of 56"},
        ReassemblyRow{"short start packet", 120,
                      {.shortReplyPacket = 1},
                      "PlixClient::handleReplyStart: packet does not fit the reply, packetNo 1 with 45 of 46"}));

TEST_F(PlixClientTest, ANewContainerDropsTheUnfetchedReplyOfItsType)
{
    // The first reply rides on the acknowledgement and is never fetched.
    device->setReplyDelivery(ReplyDelivery::WithCompleteAck);
    // The type-1 send gets its reply start with the acknowledgement, which is then left unfetched.
    ASSERT_TRUE(client->sendContainer(pattern(10), PLIX_CONTAINER_SECURE_SESSION).ok());

    device->setReplyDelivery(ReplyDelivery::OnRequest);
    replies[1] = pattern(30, 0x11);
    transport->clearRecords();
    EXPECT_EQ(exchange(pattern(10), PLIX_CONTAINER_SECURE_SESSION), replies[1]);
    // The new exchange fetches from packet 1 of type 1; the 30-byte reply fits in that one packet.
    EXPECT_EQ(transport->replyRequests(), (std::vector<Request>{{1, 1}}));
}

TEST_F(PlixClientTest, AReplyNeverBorrowsThePendingStartOfAnotherType)
{
    // The first exchange leaves a complete type-1 reply to fetch again.
    ASSERT_EQ(exchange(pattern(10), PLIX_CONTAINER_SECURE_SESSION), replies[1]);

    device->setReplyDelivery(ReplyDelivery::WithCompleteAck);
    replies[0] = pattern(200, 0x90);
    // The type-0 reply start now arrives with the acknowledgement and waits unfetched.
    ASSERT_TRUE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    transport->clearRecords();

    // The type-1 reply is fetched from its own start; the type-0 start stays pending.
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_SECURE_SESSION).ok());
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_SECURE_SESSION), replies[1]);
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), replies[0]);
    // Entries are packet number then type: type 1 fetches packets 1 to 3, then type 0 fetches 2 to
    // 4, since its packet 1 is already held.
    EXPECT_EQ(transport->replyRequests(),
              (std::vector<Request>{{1, 1}, {2, 1}, {3, 1}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(PlixClientTest, TransportFailuresSetTransferAndANewContainerClearsTheLastDeviceCode)
{
    // First a device error sets plixCode 4.
    device->setFaults({.errorOnReplyGet = ContainerTransferFaults::PacketError{1, 4}});
    EXPECT_FALSE(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS));
    EXPECT_EQ(client->lastError().plixCode, 4);
    device->clearFaults();

    // The device's old complaint is not the reason for this failure.
    transport->setLinkUp(false);
    // With the link down, the failure is a transfer failure and the old device code is cleared to
    // 0.
    EXPECT_FALSE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client->lastError().transfer);
    EXPECT_EQ(client->lastError().plixCode, 0);
    EXPECT_TRUE(log.contains("PlixClient::sendContainer(): Protocol::plixSend() failed"));

    // receiveReply fails at the first packet for the same reason.
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client->lastError().transfer);
    EXPECT_TRUE(log.contains("PlixClient::receiveReply: protocol failure (first packet)"));

    transport->setLinkUp(true);
    // A successful send clears the transfer flag.
    EXPECT_TRUE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_FALSE(client->lastError().transfer);
}

// A failure that no error packet caused, after one that did, carries no device code.
TEST_F(PlixClientTest, AFailureWithoutErrorPacketAfterOneWithReportsNoDeviceCode)
{
    // A refused first packet sets code 8.
    device->setFaults({.errorOnReceive = ContainerTransferFaults::PacketError{1, 8}});
    EXPECT_FALSE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(client->lastError().plixCode, 8);

    device->setFaults({.earlyCompleteAt = 2});
    // The early complete produces no error packet, so code 8 must not linger and the transfer flag
    // stays false.
    EXPECT_FALSE(client->sendContainer(pattern(200), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(client->lastError().plixCode, 0);
    EXPECT_FALSE(client->lastError().transfer);
}

TEST_F(PlixClientTest, ALinkLostInTheMiddleOfAReply)
{
    ASSERT_TRUE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // One reply packet gets through, then the link drops at packet 2 of 3.
    transport->dropLinkAfter(1);
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client->lastError().transfer);
    EXPECT_TRUE(log.contains("PlixClient::receiveReply: protocol failure"));
    EXPECT_TRUE(log.contains("                          packetNo 2 / 3"));
}

TEST_F(PlixClientTest, AnEmptyContainerIsNotSent)
{
    // An empty container fails at packet creation and reaches no transport.
    EXPECT_FALSE(client->sendContainer({}, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(transport->sentPackets().empty());
    EXPECT_TRUE(log.contains("PlixClient::sendContainer(): plix_PacketCreate() failed"));
}

TEST_F(PlixClientTest, InvalidContainerTypesAreRefused)
{
    // The invalid type is refused before any packet is sent or requested, and it has no reply
    // buffer.
    EXPECT_FALSE(client->sendContainer(pattern(10), PLIX_CONTAINER_INVALID).ok());
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_INVALID).ok());
    EXPECT_TRUE(client->replyDataGet(PLIX_CONTAINER_INVALID).empty());
    EXPECT_TRUE(transport->sentPackets().empty());
    EXPECT_TRUE(transport->replyRequests().empty());
}

TEST_F(PlixClientTest, PlainClientCannotLogInAndIsNotSecure)
{
    // Through the base interface, a plain client refuses login, returns code 1 from logout, is not
    // secure and has no server id.
    std::shared_ptr<Vexa::ContainerTransferClient> plain = client;
    EXPECT_EQ(plain->login(), LoginResult::Failed);
    EXPECT_EQ(plain->logout().code, 1);
    EXPECT_FALSE(plain->isSecure());
    EXPECT_TRUE(plain->serverId().empty());

    // Authentication and the certificate store set through the base pointer are read back through
    // the client, so both reach the same objects.
    plain->authentication().onPasswordRequested([] { return std::optional<std::string>("pw"); });
    EXPECT_EQ(client->authentication().requestPassword(), "pw");
    plain->certStore().setCertificate(CertificateStore::Certificate::Root, "root");
    EXPECT_EQ(client->certStore().getCertificate(CertificateStore::Certificate::Root), "root");
}

TEST_F(PlixClientTest, TimeSinceLastCommunicationStartsAtTheEpoch)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Before any exchange the last communication counts as the epoch, so the time since it is
    // about the current time since epoch, within five seconds.
    EXPECT_NEAR(static_cast<double>(client->timeSinceLastCommunication().count()),
                static_cast<double>(sinceEpoch.count()), 5.0);
    ASSERT_TRUE(client->sendContainer(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // A successful send updates the time of last communication.
    EXPECT_LT(client->timeSinceLastCommunication(), std::chrono::seconds(60));
}

TEST_F(PlixClientTest, InitReplacesTheTransport)
{
    // A second device that always answers type 0 with a single byte 1.
    auto otherDevice = std::make_shared<Sim::ContainerTransferDevice>(59);
    otherDevice->setHandler(0, [](uint8_t, const std::vector<uint8_t>&) { return ContainerReply{{1}, 0}; });
    auto other = std::make_shared<Sim::InProcessTransport>(otherDevice);
    ASSERT_TRUE(other->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::BLE, "other")).ok());
    ASSERT_TRUE(client->init(other).ok());

    EXPECT_EQ(exchange(pattern(10), PLIX_CONTAINER_OBJECT_ACCESS), (std::vector<uint8_t>{1}));
    // After init with the new transport, nothing reaches the fixture's transport.
    EXPECT_TRUE(transport->sentPackets().empty());
}

namespace {

// A transport whose packets cannot hold a container, or which has no packet size at all.
class TinyTransport : public Vexa::ProtocolBase {
public:
    // Reports a fixed packet size and counts calls; setSize changes it later.
    explicit TinyTransport(int32_t size)
        : m_size(size)
    {
    }
    Result init(std::shared_ptr<Vexa::Connection>) override { return Result::success(); }
    bool isConnected() override { return true; }
    int32_t maxPacketSize() override { return m_size; }
    // Counts the send and accepts it without delivering anything.
    uint32_t plixSend(const std::vector<uint8_t>&) override
    {
        ++sends;
        return SendAccepted;
    }
    // Fetches also increment sends, so the counter covers every transport call.
    Result plixReplyGet(uint64_t, plix_container_type_t) override
    {
        ++sends;
        return Result::failure();
    }
    std::vector<uint8_t> lastReply() override { return {}; }
    void setSize(int32_t size) { m_size = size; }

    // Sends and reply fetches made through this transport.
    int sends = 0;

private:
    int32_t m_size;
};

} // namespace

TEST(PlixClient, FailsClearlyWithoutAUsableTransport)
{
    LogCapture log;
    PlixClient client;
    // With no transport, send fails as a transfer error and receiveReply fails as well.
    EXPECT_FALSE(client.sendContainer({1, 2, 3}, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client.lastError().transfer);
    EXPECT_FALSE(client.receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("PlixClient::sendContainer(): no transport"));

    // Sizes 3, 0 and -1 must be refused before any transport call; init's result is ignored here
    // so the send itself is what gets checked.
    for (int32_t size : {3, 0, -1}) {
        auto tiny = std::make_shared<TinyTransport>(size);
        client.init(tiny);
        EXPECT_FALSE(client.sendContainer(std::vector<uint8_t>(200, 1), PLIX_CONTAINER_OBJECT_ACCESS).ok()) << size;
        EXPECT_EQ(tiny->sends, 0) << size;
    }
}

TEST(PlixClient, EveryExchangeThroughTheModbusTcpPlaceholderFails)
{
    auto connection = std::make_shared<Vexa::Connection>(Vexa::Connection::Type::ModbusTCP, "tcp");
    // create picks the transport for the connection type; init must succeed before the client sees
    // it.
    auto transport = Vexa::ProtocolBase::create(connection);
    ASSERT_TRUE(transport);
    ASSERT_TRUE(transport->init(connection).ok());
    PlixClient client;
    // Its 10-byte packets cannot even hold a start header: the client refuses the transport,
    // so nothing waits for the placeholder's pause.
    EXPECT_FALSE(client.init(transport).ok());

    // After the refused init, exchanges fail as transfer errors.
    EXPECT_FALSE(client.sendContainer({1, 2, 3}, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_FALSE(client.receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client.lastError().transfer);
}

// Packets that leave a start packet no room for data cannot carry a container: with them, a
// reply cut by the published split would come back scrambled and yet "complete". Every
// packet size below the largest start header plus one byte is refused.
TEST(PlixClient, RefusesTransportsWhosePacketsCannotCarryEveryContainer)
{
    LogCapture log;
    // The smallest packet size the client accepts.
    EXPECT_EQ(PlixClient::minPacketSize(), 21u);
    // Each size below 21 fails init, and later exchanges fail without any transport call.
    for (int32_t size : {13, 14, 16, 20}) {
        auto tiny = std::make_shared<TinyTransport>(size);
        PlixClient client;
        EXPECT_FALSE(client.init(tiny).ok()) << size;
        EXPECT_FALSE(client.sendContainer(std::vector<uint8_t>(25, 'A'), PLIX_CONTAINER_OBJECT_ACCESS).ok()) << size;
        EXPECT_FALSE(client.receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok()) << size;
        EXPECT_EQ(tiny->sends, 0) << size;
    }
    // The log names the first refused size and the minimum.
    EXPECT_TRUE(log.contains("PlixClient::init(): packets of 13 bytes cannot carry every container; at least 21 are needed"));

    auto smallest = std::make_shared<TinyTransport>(21);
    PlixClient client;
    EXPECT_TRUE(client.init(smallest).ok());
    EXPECT_TRUE(client.sendContainer(std::vector<uint8_t>(25, 'A'), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(smallest->sends, 2); // 8 and 17 bytes of data in packets of 21 bytes

    // A transport whose packets shrink after init is refused at the next exchange.
    smallest->setSize(13);
    // Resets the counter so only calls made after the shrink are counted.
    smallest->sends = 0;
    // Neither send nor fetch reaches the transport once its packets fall below 21 bytes.
    EXPECT_FALSE(client.sendContainer(std::vector<uint8_t>(25, 'A'), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_FALSE(client.receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(smallest->sends, 0);
}

// The Bluetooth LE transport over the simulated air: its GATT link to a simulated flame
// monitor (GattLinkDouble -> BlePeripheral -> BlePacketAdapter -> ContainerTransferDevice),
// the packets it writes, how it maps answers to the status word and the stored reply,
// sequence numbers, time-outs, reconnection after a loss and the end of the link.
//
// The transport runs its own Bluetooth thread with an event loop, as it does on a machine.

#include "link/connection_ble.h"
#include "link/plix_client.h"
#include "link/protocol_ble.h"

#include "sim/ble_air.h"
#include "sim/ble_packet_adapter.h"
#include "support/byte_pattern.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace std::chrono_literals;
using Sim::BleAir;
using Sim::BlePacketAdapter;
using Sim::ContainerReply;
using Sim::ReplyDelivery;
using Vexa::ConnectionBLE;
using Vexa::ProtocolBLE;
using Bytes = std::vector<uint8_t>;

namespace {

using TestSupport::pattern;

Bytes bytesOf(const QByteArray& array)
{
    return Bytes(array.begin(), array.end());
}

// Waits until condition holds; false after the limit (a broken test fails instead of hanging).
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A steady clock that moves only when told, readable from the Bluetooth thread.
class ManualTime {
public:
    std::chrono::steady_clock::time_point now() const
    {
        return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(m_ms.load());
    }
    void advance(std::chrono::milliseconds by) { m_ms += by.count(); }
    Vexa::OrvanBLE::TimeSource source()
    {
        return [this] { return now(); };
    }

private:
    std::atomic<int64_t> m_ms{3600000};
};

class ProtocolBleTest : public ::testing::Test {
protected:
    ProtocolBleTest()
    {
        air->add(monitor.peripheral);
        monitor.device->setHandler(PLIX_CONTAINER_FIRMWARE_UPDATE,
                                   [this](uint8_t, const Bytes&) { return ContainerReply{reply, 0}; });
    }

    std::shared_ptr<ConnectionBLE> connection() const
    {
        return std::make_shared<ConnectionBLE>(monitor.peripheral->advertisement(), air);
    }

    std::unique_ptr<ProtocolBLE> open(ProtocolBLE::Options options = {})
    {
        auto transport = std::make_unique<ProtocolBLE>(std::move(options));
        EXPECT_TRUE(transport->init(connection()).ok());
        return transport;
    }

    // The answer to the transport's next packet: exactly these bytes.
    void answerWith(uint8_t type, uint8_t seqNo, const Bytes& payload)
    {
        monitor.adapter->setFaults({.cannedAnswer = BlePacketAdapter::encode(type, seqNo, payload)});
    }

    LogCapture log;
    Bytes reply = pattern(1000, 0x30);
    Sim::BleFlameMonitor monitor{QBluetoothAddress(QStringLiteral("00:1B:44:11:3A:B7"))};
    std::shared_ptr<BleAir> air = std::make_shared<BleAir>();
};

} // namespace

TEST_F(ProtocolBleTest, InitConnectsAndSwitchesNotificationsOn)
{
    auto transport = open();
    EXPECT_TRUE(transport->isConnected());
    EXPECT_EQ(transport->maxPacketSize(), 494);
    EXPECT_EQ(transport->timeout(), 35000ms);
    EXPECT_EQ(monitor.peripheral->connectAttempts(), 1u);
    EXPECT_EQ(monitor.peripheral->descriptorWrites(), (std::vector<QByteArray>{QByteArray::fromHex("0100")}));
    const auto requests = monitor.peripheral->connectionRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].minimumInterval, 7.5);
    EXPECT_EQ(requests[0].maximumInterval, 7.5);
    EXPECT_EQ(requests[0].latency, 0);
    EXPECT_EQ(log.firstMissingInOrder(QStringList{"OrvanBLE::init: Controller connected. Search services...",
                                                  "ProtocolBLE::init(): finished successfully."}),
              QString());
    EXPECT_TRUE(monitor.peripheral->packetWrites().empty());
}

// Whole containers through the plain client, in every way the device hands out its reply;
// container and reply span several 494-byte packets.
TEST_F(ProtocolBleTest, ContainersRoundTripThroughThePacketsToTheDevice)
{
    auto transport = open();
    Vexa::PlixClient client;
    ASSERT_TRUE(client.init(std::shared_ptr<Vexa::ProtocolBase>(std::move(transport))).ok());

    for (const auto delivery : {ReplyDelivery::OnRequest, ReplyDelivery::WithCompleteAck, ReplyDelivery::WithAck}) {
        monitor.device->setReplyDelivery(delivery);
        const Bytes container = pattern(1200, static_cast<uint8_t>(delivery));
        ASSERT_TRUE(client.sendContainer(container, PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
        ASSERT_TRUE(client.receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
        EXPECT_EQ(monitor.device->lastContainer(PLIX_CONTAINER_FIRMWARE_UPDATE), container);
        EXPECT_EQ(client.replyDataGet(PLIX_CONTAINER_FIRMWARE_UPDATE), reply);
    }
    // One write per packet, numbered from 1 on.
    const auto writes = monitor.peripheral->packetWrites();
    ASSERT_FALSE(writes.empty());
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_LE(writes[i].size(), 500);
        EXPECT_EQ(static_cast<uint8_t>(writes[i][1]), static_cast<uint8_t>(i + 1)) << i;
    }
}

TEST_F(ProtocolBleTest, PacketsOutside3To494BytesAreNotWrittenAndStillCountASequenceNumber)
{
    auto transport = open();
    monitor.device->setReplyDelivery(ReplyDelivery::OnRequest);
    EXPECT_EQ(transport->plixSend(pattern(2)), 0u);
    EXPECT_EQ(transport->plixSend(pattern(495)), 0u);
    EXPECT_TRUE(log.contains("ProtocolBLE::plixSend: Packet Not Created"));
    EXPECT_TRUE(monitor.peripheral->packetWrites().empty());

    // The largest packet goes out as one write of 500 bytes, with the third number.
    const Bytes packet = pattern(494);
    EXPECT_NE(transport->plixSend(packet), 0u);
    const auto writes = monitor.peripheral->packetWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(bytesOf(writes[0]), BlePacketAdapter::encode(0, 3, packet));
}

TEST_F(ProtocolBleTest, AnswersToADataPacketMapToTheStatusWordAndTheStoredReply)
{
    struct Row {
        const char* what;
        Bytes answer; // with the sequence number of the exchange at [1]
        uint32_t status;
        Bytes lastReply; // 5A 5A 5A: stored before the row
        QString line;
    };
    const Bytes before{0x5A, 0x5A, 0x5A};
    const auto answer = [](uint8_t type, const Bytes& payload) { return BlePacketAdapter::encode(type, 0, payload); };
    std::vector<Row> rows{
        {"accepted with reply data", answer(1, {0xAA, 0xBB, 0xCC}), 3, {0xAA, 0xBB, 0xCC}, {}},
        {"accepted", answer(2, {}), 1, before, {}},
        {"complete with reply data", answer(3, {0xCC, 0xDD, 0xEE, 0xFF}), 7, {0xCC, 0xDD, 0xEE, 0xFF}, {}},
        {"complete", answer(4, {}), 5, before, {}},
        {"exception", answer(7, {9}), 0, before, "ProtocolBLE::plixSend: Exceptioncode 9"},
        {"a data packet", answer(0, {1, 2, 3}), 0, before, {}},
        {"a reply-get", answer(5, pattern(9)), 0, before, {}},
        {"reply data", answer(6, {1, 2, 3}), 0, before, {}},
        {"unknown type", answer(8, {}), 0, before, "ProtocolBLE::plixSend: Reply NotValid 2"},
        {"accepted with a payload", answer(2, {1}), 0, before, "ProtocolBLE::plixSend: Reply NotValid 4"},
    };
    auto transport = open();
    uint8_t seqNo = 0;
    for (auto& row : rows) {
        answerWith(1, ++seqNo, before);
        ASSERT_EQ(transport->plixSend(pattern(10)), 3u) << row.what;
        const qsizetype linesBefore = log.lines().size();
        row.answer = BlePacketAdapter::encode(row.answer[0], ++seqNo,
                                              Bytes(row.answer.begin() + 4, row.answer.end() - 2));
        monitor.adapter->setFaults({.cannedAnswer = row.answer});
        EXPECT_EQ(transport->plixSend(pattern(10)), row.status) << row.what;
        EXPECT_EQ(transport->lastReply(), row.lastReply) << row.what;
        const QStringList newLines = log.lines().mid(linesBefore);
        if (row.line.isEmpty()) {
            EXPECT_TRUE(newLines.filter("ProtocolBLE::").isEmpty()) << row.what << " " << newLines.join('|').toStdString();
        } else {
            EXPECT_TRUE(newLines.contains(row.line)) << row.what << " " << newLines.join('|').toStdString();
        }
    }
}

TEST_F(ProtocolBleTest, AnswersToAReplyGetMapToTheResultAndTheStoredReply)
{
    struct Row {
        const char* what;
        uint8_t type;
        Bytes payload;
        bool ok;
        Bytes lastReply;
        QString line;
    };
    const Bytes before{0x5A, 0x5A, 0x5A};
    const std::vector<Row> rows{
        {"reply data", 6, {1, 2, 3, 4}, true, {1, 2, 3, 4}, {}},
        {"exception", 7, {3}, false, before, "ProtocolBLE::plixReplyGet: Exceptioncode 3"},
        {"accepted with reply data", 1, {1, 2, 3}, false, before, "ProtocolBLE::plixReplyGet: Wrong replyType 1"},
        {"complete", 4, {}, false, before, "ProtocolBLE::plixReplyGet: Wrong replyType 4"},
    };
    auto transport = open();
    uint8_t seqNo = 0;
    for (const auto& row : rows) {
        answerWith(6, ++seqNo, before);
        ASSERT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()) << row.what;
        answerWith(row.type, ++seqNo, row.payload);
        EXPECT_EQ(transport->plixReplyGet(0x0102030405060708, PLIX_CONTAINER_FIRMWARE_UPDATE).ok(), row.ok)
            << row.what;
        EXPECT_EQ(transport->lastReply(), row.lastReply) << row.what;
        if (!row.line.isEmpty()) {
            EXPECT_TRUE(log.contains(row.line)) << row.what;
        }
        // The reply-get itself: type, packet number, container type and number as 8 bytes.
        EXPECT_EQ(bytesOf(monitor.peripheral->packetWrites().back()),
                  BlePacketAdapter::encode(5, seqNo, {2, 8, 7, 6, 5, 4, 3, 2, 1}));
    }
}

// Corrupted and misplaced answers: each fails the exchange, stores nothing, and the next
// exchange goes through.
TEST_F(ProtocolBleTest, AnswersThatFailTheCheckAreRefused)
{
    auto transport = open();
    const auto refused = [&](const char* what, Sim::BlePacketFaults faults, const QString& line) {
        monitor.adapter->clearFaults();
        ASSERT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()) << what;
        const Bytes stored = transport->lastReply();
        monitor.adapter->setFaults(std::move(faults));
        EXPECT_EQ(transport->plixSend(pattern(10)), 0u) << what;
        EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()) << what;
        EXPECT_EQ(transport->lastReply(), stored) << what;
        EXPECT_EQ(log.lines().filter(line).size(), 2) << what;
    };
    Sim::BlePacketFaults corrupted;
    corrupted.corruptCrc = true;
    refused("corrupted", corrupted, "ProtocolBLE::plixSend: Reply NotValid 1");
    Sim::BlePacketFaults unknownType;
    unknownType.answerType = 9;
    refused("unknown type", unknownType, "ProtocolBLE::plixSend: Reply NotValid 2");

    monitor.adapter->clearFaults();
    EXPECT_NE(transport->plixSend(pattern(10)), 0u);
}

// A device exception refuses the packet before the device takes it: the container is not
// delivered, the client fails, and the device is as before.
TEST_F(ProtocolBleTest, AnExceptionPacketFailsTheContainerAndDeliversNothing)
{
    auto transport = open();
    Vexa::PlixClient client;
    ASSERT_TRUE(client.init(std::shared_ptr<Vexa::ProtocolBase>(std::move(transport))).ok());
    monitor.adapter->setFaults({.exception = 6});
    EXPECT_FALSE(client.sendContainer(pattern(600), PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    EXPECT_TRUE(log.contains("ProtocolBLE::plixSend: Exceptioncode 6"));
    EXPECT_EQ(monitor.device->containersReceived(), 0u);
    EXPECT_FALSE(monitor.device->lastContainer(PLIX_CONTAINER_FIRMWARE_UPDATE));

    monitor.adapter->clearFaults();
    ASSERT_TRUE(client.sendContainer(pattern(600), PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    EXPECT_EQ(monitor.device->lastContainer(PLIX_CONTAINER_FIRMWARE_UPDATE), pattern(600));
}

// 128 containers of one packet with a fetched reply: 256 exchanges. The 256th packet carries
// sequence number 0, and its answer (echoing 0) is still matched.
TEST_F(ProtocolBleTest, SequenceNumbersWrapAfter255AndAnswersStillMatch)
{
    auto transport = open();
    Vexa::PlixClient client;
    ASSERT_TRUE(client.init(std::shared_ptr<Vexa::ProtocolBase>(std::move(transport))).ok());
    reply = pattern(20);
    for (int i = 0; i < 130; ++i) {
        ASSERT_TRUE(client.sendContainer(pattern(20, static_cast<uint8_t>(i)), PLIX_CONTAINER_FIRMWARE_UPDATE).ok()) << i;
        ASSERT_TRUE(client.receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok()) << i;
        EXPECT_EQ(client.replyDataGet(PLIX_CONTAINER_FIRMWARE_UPDATE), reply);
    }
    const auto writes = monitor.peripheral->packetWrites();
    ASSERT_EQ(writes.size(), 260u);
    EXPECT_EQ(static_cast<uint8_t>(writes[254][1]), 255);
    EXPECT_EQ(static_cast<uint8_t>(writes[255][1]), 0);
    EXPECT_EQ(static_cast<uint8_t>(writes[256][1]), 1);
}

TEST_F(ProtocolBleTest, WithoutAnAnswerAnExchangeEndsAfterTheTimeOut)
{
    auto transport = open({.timeout = 1000ms});
    ASSERT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    const Bytes stored = transport->lastReply();
    monitor.adapter->setFaults({.silent = true});
    EXPECT_EQ(transport->plixSend(pattern(10)), 0u);
    EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("ProtocolBLE::plixSend(): ReadTimeout"));
    EXPECT_TRUE(log.contains("ProtocolBLE::plixReplyGet: ReadTimeout"));
    EXPECT_EQ(transport->lastReply(), stored);
    EXPECT_TRUE(transport->isConnected());
}

// The answer to an exchange that timed out arrives during the next one: it carries the old
// sequence number and is refused; the link then goes on normally.
TEST_F(ProtocolBleTest, ALateAnswerIsRefusedByItsSequenceNumber)
{
    auto transport = open({.timeout = 1000ms});
    ASSERT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()); // number 1
    const Bytes stored = transport->lastReply();
    monitor.adapter->setFaults({.answerLate = true});
    EXPECT_EQ(transport->plixSend(pattern(10)), 0u); // number 2: no answer in time
    EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()); // number 3 gets 2's
    EXPECT_TRUE(log.contains("ProtocolBLE::plixSend: expected seq no 3 got 2"));
    EXPECT_EQ(transport->lastReply(), stored);

    monitor.adapter->clearFaults();
    EXPECT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
}

TEST_F(ProtocolBleTest, InitFailsForConnectionsItCannotOpen)
{
    struct Row {
        const char* what;
        Sim::BleLinkFaults faults;
    };
    const std::vector<Row> rows{
        {"notify characteristic without configuration descriptor", {.withoutNotifyDescriptor = true}},
        {"device without the service", {.withoutService = true}},
    };
    for (const auto& row : rows) {
        monitor.peripheral->setLinkFaults(row.faults);
        ProtocolBLE transport({.timeout = 300ms});
        EXPECT_FALSE(transport.init(connection()).ok()) << row.what;
        EXPECT_TRUE(log.contains("ProtocolBLE::init(): QLowEnergyService::NoError QLowEnergyController::NoError"))
            << row.what;
        EXPECT_EQ(transport.plixSend(pattern(10)), 0u) << row.what;
    }

    // Not a Bluetooth LE connection: refused at once, no link and no thread are made.
    ProtocolBLE transport;
    EXPECT_FALSE(transport.init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::BLE, "ble")).ok());
    EXPECT_FALSE(transport.isConnected());
    EXPECT_EQ(transport.plixSend(pattern(10)), 0u);
    EXPECT_TRUE(log.contains("ProtocolBLE::plixSend(): not initialised"));
    EXPECT_EQ(air->linksMade(), 2u);
}

TEST_F(ProtocolBleTest, AnExchangeWaitingWhenTheLinkDropsFailsAtOnce)
{
    auto transport = open();
    monitor.adapter->setFaults({.silent = true});
    auto pending = std::async(std::launch::async, [&] { return transport->plixSend(pattern(10)); });
    ASSERT_TRUE(eventually([&] { return monitor.peripheral->packetWrites().size() == 1; }));
    monitor.peripheral->dropLinks();
    // Far below the 35-second time-out.
    ASSERT_EQ(pending.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(pending.get(), 0u);
    EXPECT_TRUE(log.containsText("ProtocolBLE::plixSend(): ReadError"));
}

TEST_F(ProtocolBleTest, ALostLinkComesBackAfterAPauseAndCarriesPacketsAgain)
{
    auto transport = open({.reconnect = {.firstPause = 20ms, .longestPause = 40ms, .giveUpAfter = 60s}});
    monitor.peripheral->dropLinks();
    ASSERT_TRUE(eventually([&] { return monitor.peripheral->descriptorWrites().size() == 2; }));
    EXPECT_EQ(monitor.peripheral->connections(), 2u);
    EXPECT_TRUE(log.contains("OrvanBLE::init: controller disconnected. Reconnecting ... in 20 ms"));
    ASSERT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());

    // A second loss starts the pauses from the first again.
    monitor.peripheral->dropLinks();
    ASSERT_TRUE(eventually([&] { return monitor.peripheral->descriptorWrites().size() == 3; }));
    EXPECT_EQ(log.lines().filter("Reconnecting ... in 20 ms").size(), 2);
    EXPECT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
}

// While the device is away the transport waits between attempts instead of retrying at once
// in a loop.
TEST_F(ProtocolBleTest, NoReconnectAttemptBeforeThePauseHasPassed)
{
    auto transport = open({.reconnect = {.firstPause = 1h, .longestPause = 1h, .giveUpAfter = 2h}});
    monitor.peripheral->setLinkFaults({.outOfRange = true});
    monitor.peripheral->dropLinks();
    ASSERT_TRUE(eventually([&] { return log.containsText("Reconnecting ... in 3600000 ms"); }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(monitor.peripheral->connectAttempts(), 1u);
    EXPECT_FALSE(transport->isConnected());
    // Meanwhile exchanges fail at once: nothing can be written.
    EXPECT_EQ(transport->plixSend(pattern(10)), 0u);
    EXPECT_TRUE(log.contains("ProtocolBLE::plixSend(): ReadError QLowEnergyService::OperationError "
                             "QLowEnergyController::NoError"));
}

// Once the link has been down for the give-up time the transport stops trying and reports the
// loss: exchanges fail at once without a write. A new init starts over.
TEST_F(ProtocolBleTest, GivesUpAfterTheBoundAndReportsTheLoss)
{
    ManualTime time;
    auto transport =
        open({.reconnect = {.firstPause = 1ms, .longestPause = 2ms, .giveUpAfter = 10s}, .now = time.source()});
    monitor.peripheral->setLinkFaults({.outOfRange = true});
    monitor.peripheral->dropLinks();
    // Attempts go on with pauses while the clock stands still.
    ASSERT_TRUE(eventually([&] { return monitor.peripheral->connectAttempts() >= 5; }));
    EXPECT_FALSE(log.containsText("the device is lost"));

    time.advance(10s);
    ASSERT_TRUE(eventually([&] { return log.containsText("the device is lost"); }));
    const uint64_t attempts = monitor.peripheral->connectAttempts();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(monitor.peripheral->connectAttempts(), attempts);
    EXPECT_FALSE(transport->isConnected());

    const size_t writes = monitor.peripheral->packetWrites().size();
    EXPECT_EQ(transport->plixSend(pattern(10)), 0u);
    EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("ProtocolBLE::plixSend(): link lost"));
    EXPECT_TRUE(log.contains("ProtocolBLE::plixReplyGet(): link lost"));
    EXPECT_EQ(monitor.peripheral->packetWrites().size(), writes);

    monitor.peripheral->setLinkFaults({});
    ASSERT_TRUE(transport->init(connection()).ok());
    EXPECT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
}

// A device that is never in range: init fails once the transport gives up, well before its
// time-out.
TEST_F(ProtocolBleTest, InitFailsWhenTheDeviceNeverAnswers)
{
    monitor.peripheral->setLinkFaults({.outOfRange = true});
    ManualTime time;
    ProtocolBLE transport({.reconnect = {.firstPause = 1ms, .longestPause = 1ms, .giveUpAfter = 10s}, .now = time.source()});
    auto result = std::async(std::launch::async, [&] { return transport.init(connection()); });
    ASSERT_TRUE(eventually([&] { return monitor.peripheral->connectAttempts() >= 3; }));
    time.advance(10s);
    ASSERT_EQ(result.wait_for(20s), std::future_status::ready);
    EXPECT_FALSE(result.get().ok());
    EXPECT_TRUE(log.containsText("ProtocolBLE::init(): QLowEnergyService::NoError QLowEnergyController::ConnectionError"));
    EXPECT_FALSE(transport.isConnected());
}

TEST_F(ProtocolBleTest, TheEndOfTheTransportEndsTheLinkForGood)
{
    {
        auto transport = open({.reconnect = {.firstPause = 1ms, .longestPause = 1ms, .giveUpAfter = 60s}});
        EXPECT_EQ(monitor.peripheral->connectedLinks(), 1u);
    }
    EXPECT_EQ(monitor.peripheral->links(), 0u);
    EXPECT_EQ(monitor.peripheral->connectedLinks(), 0u);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(monitor.peripheral->connectAttempts(), 1u);
    EXPECT_FALSE(log.containsText("Reconnecting"));

    // Transports whose init never ran, or failed, end without a link to end.
    { ProtocolBLE unused; }
    {
        ProtocolBLE refused;
        EXPECT_FALSE(refused.init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "usb")).ok());
    }
    EXPECT_EQ(air->linksMade(), 1u);
}

// The Modbus RTU transport over a real serial line (a socat pseudo-terminal pair) to the
// simulated slave: the requests of functions 65 and 66, the mapping of the answers to the
// send status and the stored reply, the failures, and container round trips through the
// plain client: PlixClient -> ProtocolModbusRTU -> libmodbus port -> pty -> ModbusRtuSlave
// -> ContainerTransferDevice.

#include "link/connection_modbus_rtu.h"
#include "link/modbus_initializer.h"
#include "link/plix_client.h"
#include "link/protocol_modbus_rtu.h"

#include "sim/modbus_line.h"
#include "sim/modbus_rtu_slave.h"
#include "support/byte_pattern.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using Sim::ContainerReply;
using Sim::ModbusLine;
using Sim::ModbusSlaveFaults;
using Sim::ReplyDelivery;
using Vexa::ConnectionModbusRTU;
using Vexa::ProtocolModbusRTU;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

namespace {

constexpr uint8_t SlaveAddress = 28;

using TestSupport::pattern;

class ProtocolModbusRtuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(line.connect(*monitor.slave)) << "no serial line: scripts/install-deps.sh installs socat";
        ASSERT_TRUE(transport->init(std::make_shared<ConnectionModbusRTU>(ModbusLine::PortNumber, SlaveAddress)).ok());
    }

    // Echoes each firmware-update container reversed, so that round trips are checked byte by
    // byte.
    void echoReversed()
    {
        monitor.device->setHandler(PLIX_CONTAINER_FIRMWARE_UPDATE, [](uint8_t, const Bytes& container) {
            return ContainerReply{Bytes(container.rbegin(), container.rend()), 0};
        });
    }

    // A reply packet the device answers with (an error packet: nothing to fetch yet), as a
    // stored reply that later failures must leave alone.
    Bytes storeSomeReply()
    {
        EXPECT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
        const Bytes stored = transport->lastReply();
        EXPECT_FALSE(stored.empty());
        return stored;
    }

    ModbusLine line;
    Sim::ModbusFlameMonitor monitor;
    std::shared_ptr<ProtocolModbusRTU> transport = std::make_shared<ProtocolModbusRTU>(line.kit());
};

} // namespace

// 600 bytes out in three packets of function 65, the reversed 600 bytes back in three
// packets of function 66, fetched by number.
TEST_F(ProtocolModbusRtuTest, ContainerRoundTripInSeveralPacketsEachWay)
{
    echoReversed();
    Vexa::PlixClient client;
    ASSERT_TRUE(client.init(transport).ok());
    const Bytes container = pattern(600, 7);

    ASSERT_TRUE(client.sendContainer(container, PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    ASSERT_TRUE(client.receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    EXPECT_EQ(client.replyDataGet(PLIX_CONTAINER_FIRMWARE_UPDATE), Bytes(container.rbegin(), container.rend()));
    EXPECT_EQ(monitor.device->lastContainer(PLIX_CONTAINER_FIRMWARE_UPDATE), container);

    std::vector<uint64_t> fetched;
    size_t sends = 0;
    for (const auto& request : monitor.slave->requests()) {
        EXPECT_EQ(request.slave, SlaveAddress);
        if (request.function == ProtocolModbusRTU::SendPacketFunction) {
            ++sends;
            EXPECT_LE(request.data.size(), 251u);
            continue;
        }
        ASSERT_EQ(request.function, ProtocolModbusRTU::GetReplyFunction);
        ASSERT_EQ(request.data.size(), 9u);
        EXPECT_EQ(request.data[0], PLIX_CONTAINER_FIRMWARE_UPDATE);
        uint64_t number = 0;
        for (size_t i = 0; i < 8; ++i)
            number |= static_cast<uint64_t>(request.data[1 + i]) << (8 * i);
        fetched.push_back(number);
    }
    EXPECT_EQ(sends, 3u);
    EXPECT_EQ(fetched, (std::vector<uint64_t>{1, 2, 3}));
}

// A device that hands the reply's start packet back with the acknowledgement (status byte 1):
// the stored reply is the 250 bytes after the status byte, the packet followed by zero
// fill, and the client takes the data by the announced size.
TEST_F(ProtocolModbusRtuTest, StatusOneCarriesTheReplyInTheFixedBuffer)
{
    echoReversed();
    monitor.device->setReplyDelivery(ReplyDelivery::WithAck);
    Vexa::PlixClient client;
    ASSERT_TRUE(client.init(transport).ok());
    const Bytes container = pattern(40, 1);

    ASSERT_TRUE(client.sendContainer(container, PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    const Bytes stored = transport->lastReply();
    ASSERT_EQ(stored.size(), 250u);
    const Bytes reply(container.rbegin(), container.rend());
    // The reply's data ends the start packet; only zeros follow it.
    const auto end = std::search(stored.begin(), stored.end(), reply.begin(), reply.end());
    ASSERT_NE(end, stored.end());
    EXPECT_TRUE(std::all_of(end + static_cast<long>(reply.size()), stored.end(), [](uint8_t b) { return b == 0; }));

    ASSERT_TRUE(client.receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    EXPECT_EQ(client.replyDataGet(PLIX_CONTAINER_FIRMWARE_UPDATE), reply);
    for (const auto& request : monitor.slave->requests())
        EXPECT_EQ(request.function, ProtocolModbusRTU::SendPacketFunction);
}

// Status bytes as the device sends them. A stray packet is refused by the device with an
// error packet as reply data, so every status byte arrives with data behind it; only the
// codes with reply data store it.
TEST_F(ProtocolModbusRtuTest, StatusByteMapsToTheSendStatus)
{
    struct Row {
        uint8_t statusByte;
        uint32_t status;
        bool storesReply;
    };
    const std::vector<Row> rows{{0, 1, false}, {1, 3, true}, {2, 5, false}, {3, 7, true}, {9, 0, false}};
    for (const Row& row : rows) {
        monitor.slave->clearFaults();
        const Bytes before = storeSomeReply();
        monitor.slave->setFaults(ModbusSlaveFaults{.sendStatus = row.statusByte});
        EXPECT_EQ(transport->plixSend({0x7F, 0x01, 0x02}), row.status) << int(row.statusByte);
        const Bytes after = transport->lastReply();
        if (row.storesReply) {
            EXPECT_EQ(after.size(), 250u) << int(row.statusByte);
            EXPECT_NE(after, before) << int(row.statusByte);
        } else {
            EXPECT_EQ(after, before) << int(row.statusByte);
        }
    }
}

// 252 bytes fit one request; 253 are refused before anything reaches the line.
TEST_F(ProtocolModbusRtuTest, PacketAbove252BytesIsRefusedWithoutTraffic)
{
    EXPECT_EQ(transport->maxPacketSize(), 251);
    EXPECT_EQ(transport->plixSend(pattern(253)), 0u);
    EXPECT_NE(transport->plixSend(pattern(252)), 0u);

    const auto requests = monitor.slave->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data, pattern(252));
    EXPECT_EQ(monitor.slave->bytesReceived(), 256u); // address, function, 252 bytes, CRC
}

// The reply fetch names the container type and the packet number, and the stored reply is
// exactly as long as the response.
TEST_F(ProtocolModbusRtuTest, ReplyFetchNamesTypeAndNumberAndKeepsTheResponseLength)
{
    monitor.slave->setFaults(ModbusSlaveFaults{.responseDataSize = 40});
    ASSERT_TRUE(transport->plixReplyGet(2, PLIX_CONTAINER_SECURE_SESSION).ok());

    const auto requests = monitor.slave->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, 66);
    EXPECT_EQ(requests[0].data, (Bytes{0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    const Bytes stored = transport->lastReply();
    ASSERT_EQ(stored.size(), 40u);
    // The device's answer (an error packet, as nothing was sent) with the zero fill of the fault.
    const Bytes packet = monitor.device->replyPacket(PLIX_CONTAINER_SECURE_SESSION, 2);
    ASSERT_LE(packet.size(), 40u);
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), stored.begin()));
}

// A slave that does not answer: the send fails once the response time has passed, the fetch
// fails too, the stored reply stays, and the client reports a transfer failure.
TEST_F(ProtocolModbusRtuTest, SilentSlaveFailsAfterTheResponseTime)
{
    const Bytes before = storeSomeReply();
    transport->setResponseTime(300ms);
    monitor.slave->setFaults(ModbusSlaveFaults{.silent = true});
    LogCapture log;

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(transport->plixSend({0x7F, 0x01, 0x02}), 0u);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 10s);
    EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(transport->lastReply(), before);
    EXPECT_TRUE(log.contains("ProtocolModbusRTU::plixSend(): slave 28: no response within 300 ms")) << log.text().toStdString();

    Vexa::PlixClient client;
    ASSERT_TRUE(client.init(transport).ok());
    EXPECT_FALSE(client.sendContainer(pattern(10), PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    EXPECT_TRUE(client.lastError().transfer);

    // Once the slave answers again, so does the link.
    monitor.slave->clearFaults();
    echoReversed();
    ASSERT_TRUE(client.sendContainer(pattern(10), PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    ASSERT_TRUE(client.receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
}

// Answers the tool must not take: each fails the exchange and leaves the stored reply as it
// was; the next exchange after the fault works.
TEST_F(ProtocolModbusRtuTest, BrokenAnswersFailAndKeepTheStoredReply)
{
    struct Row {
        const char* name;
        ModbusSlaveFaults faults;
    };
    const std::vector<Row> rows{
        {"exception response", {.exception = 4}},
        {"wrong CRC", {.badCrc = true}},
        {"other slave address", {.replyAddress = 29}},
        {"other function code", {.replyFunction = 67}},
        {"no status byte", {.responseDataSize = 0}},
        {"longer than the buffer", {.responseDataSize = 252}},
    };
    for (const Row& row : rows) {
        monitor.slave->clearFaults();
        const Bytes before = storeSomeReply();
        monitor.slave->setFaults(row.faults);
        EXPECT_EQ(transport->plixSend({0x7F, 0x01, 0x02}), 0u) << row.name;
        // An empty response is a valid (empty) reply packet for a fetch; the others are not.
        if (row.faults.responseDataSize != std::optional<size_t>(0)) {
            EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()) << row.name;
        }
        EXPECT_EQ(transport->lastReply(), before) << row.name;
    }
    monitor.slave->clearFaults();
    EXPECT_NE(transport->plixSend({0x7F, 0x01, 0x02}), 0u);
}

TEST_F(ProtocolModbusRtuTest, InitTakesOnlyModbusConnectionsOnKnownPorts)
{
    ProtocolModbusRTU other(line.kit());
    EXPECT_FALSE(other.init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::ModbusRTU, "3-28")).ok());
    EXPECT_FALSE(other.init(std::make_shared<ConnectionModbusRTU>(4, SlaveAddress)).ok());
    EXPECT_EQ(other.plixSend({0x7F, 0x01, 0x02}), 0u);
    EXPECT_TRUE(monitor.slave->requests().empty());

    // A refused init closes the master opened before.
    EXPECT_FALSE(transport->init(std::make_shared<ConnectionModbusRTU>(4, SlaveAddress)).ok());
    EXPECT_EQ(transport->plixSend({0x7F, 0x01, 0x02}), 0u);
    EXPECT_TRUE(monitor.slave->requests().empty());
}

TEST(ConnectionModbusRTU, NameIsPortAndSlaveInDecimal)
{
    const std::vector<std::tuple<uint8_t, uint8_t, std::string>> rows{{3, 247, "3-247"}, {3, 28, "3-28"},
                                                                     {160, 100, "160-100"}, {0, 0, "0-0"}};
    for (const auto& [port, slave, name] : rows) {
        const ConnectionModbusRTU connection(port, slave);
        EXPECT_EQ(connection.uuid(), name);
        EXPECT_EQ(connection.portNumber(), port);
        EXPECT_EQ(connection.slaveAddress(), slave);
        EXPECT_EQ(connection.info().transport.index(), 2u);
    }
}

// Transports alive at the same time share the kit; once the last holder has gone, the next
// one sets the kit up anew.
TEST(ModbusInitializer, OneInstanceWhileAnyHolderLives)
{
    const uint64_t before = ModbusInitializerImpl::initialisations();
    {
        ProtocolModbusRTU first;
        ProtocolModbusRTU second;
        EXPECT_EQ(first.initializer(), second.initializer());
        EXPECT_EQ(ModbusInitializerImpl::instance(), first.initializer());
        EXPECT_EQ(ModbusInitializerImpl::initialisations(), before + 1);
    }
    ProtocolModbusRTU third;
    EXPECT_EQ(ModbusInitializerImpl::initialisations(), before + 2);
}

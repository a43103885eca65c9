// The USB transport on the simulated bus: its request frames, the mapping of reply frames to
// the status word and the stored reply, the handling of interface claims and handles, and
// container round trips through the plain client down to the simulated device.

#include "link/plix_client.h"
#include "link/protocol_usb.h"

#include "sim/usb_bus_double.h"
#include "sim/usb_frame_adapter.h"
#include "support/byte_pattern.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using Sim::ContainerReply;
using Sim::ReplyDelivery;
using Sim::UsbBusDouble;
using Sim::UsbDeviceFaults;
using Sim::UsbFlameMonitor;
using Vexa::Connection;
using Vexa::ConnectionUSB;
using Vexa::ProtocolUSB;
using Bytes = std::vector<uint8_t>;

namespace {

using TestSupport::pattern;

// Builds the frame a send is expected to put on the bus: byte 0 is 0x10, bytes 1 to 3 stay zero,
// and the packet follows from byte 4, so a 20-byte packet gives a 24-byte frame. The reply fetch
// frame checked at the end of the reply test starts with 0x11 instead.
Bytes sendFrame(const Bytes& packet)
{
    Bytes frame(4 + packet.size(), 0x00);
    frame[0] = 0x10;
    std::copy(packet.begin(), packet.end(), frame.begin() + 4);
    return frame;
}

// Two flame monitors on two buses; the transport under test talks to the first.
class ProtocolUsbTest : public ::testing::Test {
protected:
    // Both monitors are plugged before the bus is enumerated; the ids kept in first and second are
    // what connectionTo, the fault setters and the counters take.
    ProtocolUsbTest()
    {
        first = bus->plugFlameMonitor(0, monitor.adapter);
        second = bus->plugFlameMonitor(1, otherMonitor.adapter);
        bus->enumerate();
    }

    // The connection carries the enumerated device record, the bus that record names, and the
    // shared bus double itself.
    std::shared_ptr<ConnectionUSB> connectionTo(UsbBusDouble::DeviceId device)
    {
        struct usb_device* record = bus->record(device);
        return std::make_shared<ConnectionUSB>(record, record->bus, bus);
    }

    // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning
    // void; a failed init is reported and the caller gets the transport anyway.
    std::shared_ptr<ProtocolUSB> openFirst()
    {
        auto transport = std::make_shared<ProtocolUSB>();
        EXPECT_TRUE(transport->init(connectionTo(first)).ok());
        return transport;
    }

    UsbFlameMonitor monitor;
    UsbFlameMonitor otherMonitor;
    // Two buses, numbered 0 and 1 as the constructor's plugFlameMonitor calls use them.
    std::shared_ptr<UsbBusDouble> bus = std::make_shared<UsbBusDouble>(2);
    UsbBusDouble::DeviceId first = 0;
    UsbBusDouble::DeviceId second = 0;
    // Lives as long as the fixture, so every line logged during the test can be looked up with
    // contains().
    LogCapture log;
};

} // namespace

// A reply frame has four header bytes, then a status byte and its data. A first byte of 0x80 or
// 0x81 marks an error whose code is in byte 3. Status bytes 0, 1, 2 and 3 map to 1, 3, 5 and 7,
// and any other byte to 0. Only 1 and 3 replace the stored reply. A bare header fails without a
// log line, and three bytes fail as a read failure.
TEST_F(ProtocolUsbTest, SendRepliesMapToTheStatusWordAndTheStoredReply)
{
    struct Row {
        Bytes reply;
        uint32_t status;
        Bytes lastReply; // 5A: the reply stored before the row
        const char* line;
    };
    const std::vector<Row> rows{
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0xAA, 0xBB}, 3, {0xAA, 0xBB}, nullptr},
        {{0x00, 0x00, 0x00, 0x00, 0x03, 0xCC}, 7, {0xCC}, nullptr},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, 1, {0x5A}, nullptr},
        {{0x00, 0x00, 0x00, 0x00, 0x02}, 5, {0x5A}, nullptr},
        {{0x00, 0x00, 0x00, 0x00, 0x04, 0xAA}, 0, {0x5A}, nullptr},
        {{0x00, 0x00, 0x00, 0x00}, 0, {0x5A}, nullptr},
        {{0x80, 0x00, 0x00, 0x07}, 0, {0x5A}, "ProtocolUSB::plixSend() USB-Protocol error: 7"},
        {{0x81, 0x00, 0x00, 0x05, 0x01, 0xAA}, 0, {0x5A}, "ProtocolUSB::plixSend() USB-Protocol error: 5"},
        {{0x00, 0x00, 0x00}, 0, {0x5A}, "ProtocolUSB::plixSend(): read reply failed."},
    };
    auto transport = openFirst();
    const Bytes packet = pattern(20);
    for (const auto& row : rows) {
        // Primes each row: status byte 1 with data 5A gives status 3 and stores {0x5A}, the
        // baseline every row that expects 5A checks was left alone.
        monitor.adapter->setFaults({.cannedReply = Bytes{0x00, 0x00, 0x00, 0x00, 0x01, 0x5A}});
        ASSERT_EQ(transport->plixSend(packet), 3u);
        monitor.adapter->setFaults({.cannedReply = row.reply});
        EXPECT_EQ(transport->plixSend(packet), row.status) << testing::PrintToString(row.reply);
        EXPECT_EQ(transport->lastReply(), row.lastReply) << testing::PrintToString(row.reply);
        if (row.line) {
            EXPECT_TRUE(log.contains(row.line)) << row.line;
        }
    }
    // Every send used the same 20-byte packet, so the last request stands for all of them.
    EXPECT_EQ(monitor.adapter->requests().back(), sendFrame(packet));
    // The interface is claimed only for the length of an exchange.
    EXPECT_FALSE(bus->claimed(first));
}

// Unlike a send, a fetch reply has no status byte: the data follows the four header bytes
// directly, and a bare header is a valid, empty reply that clears the stored one.
TEST_F(ProtocolUsbTest, ReplyGetRepliesMapToTheResultAndTheStoredReply)
{
    struct Row {
        Bytes reply;
        bool ok;
        Bytes lastReply;
        const char* line;
    };
    const std::vector<Row> rows{
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x02}, true, {0x01, 0x02}, nullptr},
        {{0x00, 0x00, 0x00, 0x00}, true, {}, nullptr},
        {{0x80, 0x00, 0x00, 0x03, 0x01}, false, {0x5A}, "ProtocolUSB::plixReplyGet() USB-Protocol error: 3"},
        {{0x00, 0x00, 0x00}, false, {0x5A}, "ProtocolUSB::plixReplyGet(): read reply failed."},
    };
    auto transport = openFirst();
    for (const auto& row : rows) {
        // The header followed by 5A stores {0x5A} as the baseline.
        monitor.adapter->setFaults({.cannedReply = Bytes{0x00, 0x00, 0x00, 0x00, 0x5A}});
        ASSERT_TRUE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
        monitor.adapter->setFaults({.cannedReply = row.reply});
        // A packet number with eight distinct bytes lets the request check below see their order.
        EXPECT_EQ(transport->plixReplyGet(0x0102030405060708, PLIX_CONTAINER_FIRMWARE_UPDATE).ok(), row.ok)
            << testing::PrintToString(row.reply);
        EXPECT_EQ(transport->lastReply(), row.lastReply) << testing::PrintToString(row.reply);
        if (row.line) {
            EXPECT_TRUE(log.contains(row.line)) << row.line;
        }
    }
    // 0x11, three zeros, the container type byte, then the number least significant byte first:
    // 0x0102030405060708 goes out as 08 07 06 05 04 03 02 01.
    EXPECT_EQ(monitor.adapter->requests().back(),
              (Bytes{0x11, 0x00, 0x00, 0x00, 0x02, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
}

// Whole containers through the plain client, in every way the device can hand out its reply;
// the container and the reply span several 59-byte packets.
TEST_F(ProtocolUsbTest, ContainersRoundTripThroughTheFramesToTheDevice)
{
    // 150 bytes need three 59-byte packets (118 < 150 <= 177); the 200-byte container below needs
    // four (177 < 200 <= 236).
    const Bytes reply = pattern(150, 0x30);
    monitor.device->setHandler(PLIX_CONTAINER_FIRMWARE_UPDATE,
                               [&](uint8_t, const Bytes&) { return ContainerReply{reply, 0}; });
    auto transport = openFirst();
    Vexa::PlixClient client;
    ASSERT_TRUE(client.init(transport).ok());

    // Each delivery seeds its own pattern, so lastContainer proves that this round's container
    // arrived and not the previous one.
    for (const auto delivery : {ReplyDelivery::OnRequest, ReplyDelivery::WithCompleteAck, ReplyDelivery::WithAck}) {
        monitor.device->setReplyDelivery(delivery);
        const Bytes container = pattern(200, static_cast<uint8_t>(delivery));
        ASSERT_TRUE(client.sendContainer(container, PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
        ASSERT_TRUE(client.receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
        EXPECT_EQ(monitor.device->lastContainer(PLIX_CONTAINER_FIRMWARE_UPDATE), container);
        EXPECT_EQ(client.replyDataGet(PLIX_CONTAINER_FIRMWARE_UPDATE), reply);
    }
    // 63 is the four-byte frame header plus the 59-byte packet limit.
    for (const auto& request : monitor.adapter->requests())
        EXPECT_LE(request.size(), 63u);
    // Every transfer waits at most the transport's time-out; the interface is free again.
    for (const int timeout : bus->transferTimeouts())
        EXPECT_EQ(timeout, 35000);
    EXPECT_FALSE(bus->claimed(first));
    // The second flame monitor on the other bus never sees a request.
    EXPECT_TRUE(otherMonitor.adapter->requests().empty());
}

// A write result of 0 counts as a failure just like a negative one. Each row checks that both a
// send and a fetch fail and log, and that the interface is still released after the failure.
TEST_F(ProtocolUsbTest, TransferFailuresFailTheExchangeAndReleaseTheInterface)
{
    struct Row {
        UsbDeviceFaults faults;
        const char* what; // the log line's tail
    };
    const std::vector<Row> rows{
        {{.writeResult = 0}, "send failed."},
        {{.writeResult = -5}, "send failed."},
        {{.readFails = true}, "read reply failed."},
    };
    auto transport = openFirst();
    for (const auto& row : rows) {
        // The fault stays set for both the send and the fetch of the row.
        bus->setFaults(first, row.faults);
        EXPECT_EQ(transport->plixSend(pattern(10)), 0u) << row.what;
        EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()) << row.what;
        EXPECT_TRUE(log.contains(QStringLiteral("ProtocolUSB::plixSend(): ") + row.what)) << row.what;
        EXPECT_TRUE(log.contains(QStringLiteral("ProtocolUSB::plixReplyGet(): ") + row.what)) << row.what;
        EXPECT_FALSE(bus->claimed(first)) << row.what;
    }
    // The link works again once the fault is gone.
    bus->setFaults(first, {});
    EXPECT_NE(transport->plixSend(pattern(10)), 0u);
}

TEST_F(ProtocolUsbTest, PacketsThatDoNotFitARequestAreNotSent)
{
    auto transport = openFirst();
    // 60 bytes is one above the 59-byte limit, and an empty packet is refused too; neither
    // produces a request.
    EXPECT_EQ(transport->plixSend(pattern(60)), 0u);
    EXPECT_EQ(transport->plixSend({}), 0u);
    EXPECT_TRUE(monitor.adapter->requests().empty());
    EXPECT_EQ(transport->maxPacketSize(), 59);
}

// A claim that fails (device reset, another program) costs the exchange and opens this
// device afresh; the next exchange goes through on the new handle.
TEST_F(ProtocolUsbTest, AFailedClaimOpensTheSameDeviceAgain)
{
    auto transport = openFirst();
    // One failed claim: the send returns 0, the device is opened a second time, and the old handle
    // is closed, leaving exactly one.
    bus->setFaults(first, {.claimFailures = 1});
    EXPECT_EQ(transport->plixSend(pattern(10)), 0u);
    EXPECT_TRUE(monitor.adapter->requests().empty());
    EXPECT_EQ(bus->opens(first), 2u);
    EXPECT_EQ(bus->openHandles(), 1u); // the handle that was replaced is closed

    // The next exchange goes through on the new handle, and the device on the other bus is never
    // opened.
    EXPECT_NE(transport->plixSend(pattern(10)), 0u);
    EXPECT_EQ(monitor.adapter->requests().size(), 1u);
    EXPECT_EQ(bus->opens(second), 0u);
}

// Re-opening looks for this connection's device only: when it is gone or cannot be opened the
// transport fails, and never moves over to another flame monitor on the bus.
TEST_F(ProtocolUsbTest, ReopeningNeverMovesToAnotherFlameMonitor)
{
    struct Row {
        const char* what;
        bool unplug;
        UsbDeviceFaults faults;
    };
    const std::vector<Row> rows{
        {"unplugged", true, {}},
        {"cannot be opened", false, {.openFails = true, .claimFailures = 1}},
        {"refuses the configuration", false, {.configurationFails = true, .claimFailures = 1}},
    };
    // Each row builds its own pair of buses, so an unplug or a fault in one row cannot carry over
    // to the next.
    for (const auto& row : rows) {
        UsbFlameMonitor a;
        UsbFlameMonitor b;
        auto twoBuses = std::make_shared<UsbBusDouble>(2);
        const auto idA = twoBuses->plugFlameMonitor(0, a.adapter);
        const auto idB = twoBuses->plugFlameMonitor(1, b.adapter);
        twoBuses->enumerate();
        struct usb_device* record = twoBuses->record(idA);
        ProtocolUSB transport;
        ASSERT_TRUE(transport.init(std::make_shared<ConnectionUSB>(record, record->bus, twoBuses)).ok()) << row.what;

        if (row.unplug)
            twoBuses->unplug(idA);
        // In the last two rows, the single claim failure forces the re-open that then meets the
        // open or configuration fault.
        twoBuses->setFaults(idA, row.faults);
        // A second send checks that the transport stays failed, with no handle left open, instead
        // of recovering or moving to the other device.
        EXPECT_EQ(transport.plixSend(pattern(10)), 0u) << row.what;
        EXPECT_EQ(transport.plixSend(pattern(10)), 0u) << row.what;
        EXPECT_FALSE(transport.plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok()) << row.what;
        EXPECT_FALSE(transport.isConnected()) << row.what;
        EXPECT_EQ(twoBuses->opens(idB), 0u) << row.what;
        EXPECT_TRUE(b.adapter->requests().empty()) << row.what;
        EXPECT_EQ(twoBuses->openHandles(), 0u) << row.what;
    }
}

TEST_F(ProtocolUsbTest, InitOpensOnlyTheConnectionsDevice)
{
    // A failed open neither tries the device on the other bus nor leaves a handle behind.
    bus->setFaults(first, {.openFails = true});
    ProtocolUSB transport;
    EXPECT_FALSE(transport.init(connectionTo(first)).ok());
    EXPECT_EQ(bus->opens(second), 0u);
    EXPECT_EQ(bus->openHandles(), 0u);

    // The same transport object is initialised again after each refused init.
    bus->setFaults(first, {.configurationFails = true});
    EXPECT_FALSE(transport.init(connectionTo(first)).ok());
    EXPECT_EQ(bus->openHandles(), 0u); // the handle of the refused configuration is closed

    bus->setFaults(first, {});
    EXPECT_TRUE(transport.init(connectionTo(first)).ok());
    EXPECT_EQ(bus->configurations(first), 1u);
}

TEST_F(ProtocolUsbTest, InitRefusesOtherConnectionsWithoutTouchingUsb)
{
    // Snapshot of the bus call count: none of the three refused inits below (another connection
    // type, a USB connection without a device record, null) calls into the bus.
    const auto callsBefore = bus->calls();
    ProtocolUSB transport;
    EXPECT_FALSE(transport.init(std::make_shared<Connection>(Connection::Type::BLE, "ble")).ok());
    EXPECT_FALSE(transport.init(std::make_shared<Connection>(Connection::Type::USB, "not enumerated")).ok());
    EXPECT_FALSE(transport.init(nullptr).ok());
    EXPECT_EQ(bus->calls(), callsBefore);
    EXPECT_EQ(transport.plixSend(pattern(10)), 0u);
    EXPECT_FALSE(transport.plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_FALSE(transport.isConnected());
}

TEST_F(ProtocolUsbTest, AnInitThatIsRefusedLeavesTheTransportUnusable)
{
    auto transport = openFirst();
    // The refused init drops the handle of the earlier successful one, and the later send does not
    // open the old device again.
    EXPECT_FALSE(transport->init(std::make_shared<Connection>(Connection::Type::BLE, "ble")).ok());
    EXPECT_EQ(bus->openHandles(), 0u);
    EXPECT_EQ(transport->plixSend(pattern(10)), 0u);
    EXPECT_TRUE(monitor.adapter->requests().empty());
    EXPECT_EQ(bus->opens(first), 1u); // the earlier device is not opened again
}

TEST_F(ProtocolUsbTest, IsConnectedClaimsTheInterfaceAndReleasesIt)
{
    // isConnected claims the interface and releases it again; one failed claim makes it report
    // false, and the next call succeeds.
    auto transport = openFirst();
    EXPECT_TRUE(transport->isConnected());
    EXPECT_FALSE(bus->claimed(first));
    bus->setFaults(first, {.claimFailures = 1});
    EXPECT_FALSE(transport->isConnected());
    EXPECT_TRUE(transport->isConnected());
}

TEST_F(ProtocolUsbTest, HandlesAreClosedWhenReplacedAndWhenTheTransportEnds)
{
    auto transport = openFirst();
    // A second init on the same device closes the first handle, so only one stays open.
    ASSERT_TRUE(transport->init(connectionTo(first)).ok());
    EXPECT_EQ(bus->openHandles(), 1u);
    transport.reset();
    EXPECT_EQ(bus->openHandles(), 0u);

    transport = openFirst();
    // A failing close during destruction is logged; the destructor still completes.
    bus->setFaults(first, {.closeFails = true});
    transport.reset();
    EXPECT_TRUE(log.contains("~ProtocolUSB(): Failed to close USB-Device"));
}

TEST_F(ProtocolUsbTest, TheFactoryMakesTheUsbTransportForAUsbConnection)
{
    // The factory picks the USB transport from the connection; its 35000 ms timeout is the one
    // every transfer in the round-trip test waits with.
    auto transport = Vexa::ProtocolBase::create(connectionTo(first));
    ASSERT_TRUE(std::dynamic_pointer_cast<ProtocolUSB>(transport));
    EXPECT_EQ(transport->timeout(), std::chrono::milliseconds(35000));
    EXPECT_TRUE(transport->init(connectionTo(first)).ok());
}

TEST(ConnectionUsb, IsNamedByItsRecordsAndCarriesTheUsbAlternative)
{
    auto bus = std::make_shared<UsbBusDouble>(1);
    UsbFlameMonitor monitor;
    const auto id = bus->plugFlameMonitor(0, monitor.adapter);
    bus->enumerate();
    struct usb_device* record = bus->record(id);
    const ConnectionUSB connection(record, record->bus, bus);

    std::ostringstream expected;
    // The name is the record's address and its bus's address, printed as pointers and joined by a
    // dash.
    expected << static_cast<const void*>(record) << "-" << static_cast<const void*>(record->bus);
    EXPECT_EQ(connection.uuid(), expected.str());
    // Index 1 of the transport alternative is the USB one; the Modbus connection uses index 2.
    EXPECT_EQ(connection.info().transport.index(), 1u);
    EXPECT_EQ(connection.device(), record);
    EXPECT_TRUE(connection.isDevice(record));
}

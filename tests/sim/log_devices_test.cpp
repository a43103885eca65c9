// The simulated device's audit and message logs, spoken to with the simulator's own frames.

#include "sim/audit_log_device.h"
#include "sim/little_endian.h"
#include "sim/message_log_device.h"
#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/operating_time.h"

#include <gtest/gtest.h>

using namespace Sim;
using Bytes = std::vector<uint8_t>;

namespace {

// A 16-bit value as two little-endian bytes.
Bytes u16(uint16_t value) { return toLittleEndian(value, 2); }

class LogDevices : public ::testing::Test {
protected:
    LogDevices()
    {
        // Anonymous USB sessions get SecurityAdmin and Technician. AuditLogRefusals later drops
        // SecurityAdmin to provoke AccessDenied.
        server->setAnonymousRoles(Interface::Usb, RoleBits::SecurityAdmin | RoleBits::Technician);
    }

    // The exception code of the reply (0 for a normal reply) and the objects it read.
    std::pair<int, std::vector<ObjectWire::Entry>> send(uint8_t command, const Bytes& body)
    {
        // A full round trip through the server's own frame encoder and parser. -1 means the reply
        // did not parse; an exception reply yields its first body byte.
        const auto frame = ObjectWire::parseFrame(server->handleFrame(ObjectWire::encodeFrame(command, body)));
        if (!frame)
            return {-1, {}};
        if (frame->command == ObjectWire::CmdException)
            return {frame->body.at(0), {}};
        // Entries that do not parse give an empty list, so read returns fewer values than ids and
        // the comparison fails visibly.
        if (frame->command == ObjectWire::CmdReadReply)
            return {0, ObjectWire::parseEntries(frame->body).value_or(std::vector<ObjectWire::Entry>{})};
        return {0, {}};
    }
    int write(std::vector<ObjectWire::Entry> entries)
    {
        return send(ObjectWire::CmdWriteRequest, ObjectWire::encodeEntries(entries)).first;
    }
    std::vector<Bytes> read(const std::vector<uint16_t>& ids)
    {
        std::vector<Bytes> values;
        // Values follow the order of the reply's entries.
        for (const auto& entry : send(ObjectWire::CmdReadRequest, ObjectWire::encodeIds(ids)).second)
            values.push_back(entry.data);
        return values;
    }

    std::shared_ptr<ObjectServer> server = std::make_shared<ObjectServer>();
};

} // namespace

TEST_F(LogDevices, AuditLogListsNewestFirstThenZeros)
{
    AuditLogDevice log(server);
    ASSERT_TRUE(log.add({21, 1, 2, 1, 100, 5100, {7}}));
    ASSERT_TRUE(log.add({27, 1, 1, 1, 150, 5150, {}}));
    ASSERT_TRUE(log.add({33, 1, 2, 0, 200, 5200, {1, 2, 3}}));
    // add refuses an entry whose second field is 6 and one carrying 201 bytes of data.
    EXPECT_FALSE(log.add({33, 6, 0, 0, 0, 0, {}}));
    EXPECT_FALSE(log.add({33, 0, 0, 0, 0, 0, Bytes(201, 0)}));

    ASSERT_EQ(write({{11000, u16(1)}, {11001, u16(2)}}), 0);
    ASSERT_EQ(write({{11002, {1, 0}}}), 0);
    const std::vector<uint16_t> entry{11004, 11005, 11007, 11009, 11010};
    Bytes newest{1, 2, 3};
    newest.resize(200, 0);
    Bytes older{7};
    older.resize(200, 0);
    // The newest entry, 33, comes first. Its data is zero-padded to 200 bytes and 0x1450 is 5200.
    // The entry with 27 does not appear; its third field is 1, whereas 11001 was set to 2.
    EXPECT_EQ(read(entry), (std::vector<Bytes>{u16(33), {200, 0, 0, 0}, {0x50, 0x14, 0, 0}, u16(0), newest}));
    ASSERT_EQ(write({{11003, {1, 0}}}), 0);
    // One advance moves to the older entry 21, whose 5100 is 0x13EC.
    EXPECT_EQ(read(entry), (std::vector<Bytes>{u16(21), {100, 0, 0, 0}, {0xEC, 0x13, 0, 0}, u16(1), older}));
    ASSERT_EQ(write({{11003, {1, 0}}}), 0);
    // Past the last entry every field reads zero.
    EXPECT_EQ(read({11004, 11005, 11010}), (std::vector<Bytes>{u16(0), Bytes(4, 0), Bytes(200, 0)}));

    // With wrap-around on, advancing past the end returns to the newest entry. The counts are one
    // start write and three advance writes.
    log.setWrapsAround(true);
    ASSERT_EQ(write({{11003, {1, 0}}}), 0);
    EXPECT_EQ(read({11004}), std::vector<Bytes>{u16(33)});
    EXPECT_EQ(log.starts(), 1u);
    EXPECT_EQ(log.advances(), 3u);
}

// Each fault switch refuses with its code and leaves the iteration where it was.
TEST_F(LogDevices, AuditLogRefusals)
{
    AuditLogDevice log(server);
    ASSERT_TRUE(log.add({21, 0, 0, 1, 100, 0, {}}));
    // Refused filter values leave 11000 at 0, so a refused write changes nothing.
    EXPECT_EQ(write({{11000, u16(6)}}), ObjectWire::IllegalValue);
    EXPECT_EQ(write({{11001, u16(3)}}), ObjectWire::IllegalValue);
    EXPECT_EQ(server->value(11000), u16(0));

    // Each fault field names the exception code to answer with; setFaults({}) clears them all.
    log.setFaults({.refuseStart = ObjectWire::FunctionBusy});
    EXPECT_EQ(write({{11002, {1, 0}}}), ObjectWire::FunctionBusy);
    log.setFaults({});
    ASSERT_EQ(write({{11002, {1, 0}}}), 0);
    log.setFaults({.refuseNext = ObjectWire::InternalError});
    EXPECT_EQ(write({{11003, {1, 0}}}), ObjectWire::InternalError);
    log.setFaults({.refuseRead = ObjectWire::DeviceBusy});
    EXPECT_EQ(send(ObjectWire::CmdReadRequest, ObjectWire::encodeIds({11004})).first, ObjectWire::DeviceBusy);
    log.setFaults({});
    // The refused advance left the iteration on the first entry, 21.
    EXPECT_EQ(read({11004}), std::vector<Bytes>{u16(21)});

    // Without SecurityAdmin, both the start write and the read of the data object are denied.
    server->setAnonymousRoles(Interface::Usb, RoleBits::Technician);
    EXPECT_EQ(write({{11002, {1, 0}}}), ObjectWire::AccessDenied);
    EXPECT_EQ(send(ObjectWire::CmdReadRequest, ObjectWire::encodeIds({11010})).first, ObjectWire::AccessDenied);
}

TEST_F(LogDevices, MessageLogPages)
{
    MessageLogDevice log(server);
    // The operating time reads back at 2640 in little-endian order: 4, 3, 2, 1.
    setOperatingTime(*server, 0x01020304);
    for (uint16_t i = 0; i < 12; ++i)
        log.add({static_cast<uint16_t>(0x8000 | i), 500u + i});

    EXPECT_EQ(read({2640, 1296}), (std::vector<Bytes>{{4, 3, 2, 1}, u16(12)}));
    ASSERT_EQ(write({{1297, u16(1)}}), 0);
    // A page has ten slots of three ids each (1298 + 3 * 9 = 1325). Page 1 holds messages 10 and
    // 11 (times 510 = 0x1FE and 511 = 0x1FF) and zeros after them.
    EXPECT_EQ(read({1298, 1299, 1301, 1302, 1325, 1326}),
              (std::vector<Bytes>{u16(0x800A), {0xFE, 1, 0, 0}, u16(0x800B), {0xFF, 1, 0, 0}, u16(0), Bytes(4, 0)}));
    ASSERT_EQ(write({{1297, u16(0)}}), 0);
    // The last slot of page 0 holds message 9 with time 509 (0x1FD).
    EXPECT_EQ(read({1325, 1326}), (std::vector<Bytes>{u16(0x8009), {0xFD, 1, 0, 0}}));
    ASSERT_EQ(write({{1297, u16(7)}}), 0);
    // Page 7 lies beyond the twelve messages, so it reads zeros.
    EXPECT_EQ(read({1298}), std::vector<Bytes>{u16(0)});
    EXPECT_EQ(log.pageSelects(), 3u);
    EXPECT_EQ(log.pageReads(), 2u);

    // Selecting page 1 is refused while page 0 still works, and the refused select leaves 1297 at
    // 7.
    log.setFaults({.refuseSelectFrom = 1, .code = ObjectWire::IllegalValue});
    EXPECT_EQ(write({{1297, u16(1)}}), ObjectWire::IllegalValue);
    EXPECT_EQ(server->value(1297), u16(7));
    ASSERT_EQ(write({{1297, u16(0)}}), 0);
    // Page reads are refused from page 0 on, while the message count at 1296 stays readable.
    log.setFaults({.refuseReadFrom = 0, .code = ObjectWire::NotReadable});
    EXPECT_EQ(send(ObjectWire::CmdReadRequest, ObjectWire::encodeIds({1301})).first, ObjectWire::NotReadable);
    EXPECT_EQ(read({1296}), std::vector<Bytes>{u16(12)});
}

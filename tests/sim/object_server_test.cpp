/*
 * Drives ObjectServer through handleFrame, and once through a ContainerTransferDevice, with frames
 * built by ObjectWire or by hand, and checks the replies byte for byte or by their exception code.
 * Each test builds its own server, so roles, hooks, busy state and stored values set in one test
 * never reach another. The helpers below turn ids and entries into request frames and reduce a
 * reply to its exception code, so most checks need only one comparison.
 */
#include "sim/container_transfer_device.h"
#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/plix_wire.h"

#include "link/crc16.h"

#include <gtest/gtest.h>

using namespace Sim;
using Bytes = std::vector<uint8_t>;

namespace {

// Appends the CRC, low byte first, to bytes written out by hand.
Bytes withCrc(Bytes frame)
{
    // CRC-16/MODBUS over every byte written so far, appended low byte first as encodeFrame does,
    // so a frame written out by hand carries a CRC the server accepts.
    const uint16_t crc = crc16_modbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

Bytes readRequest(std::initializer_list<uint16_t> ids)
{
    // Uses encodeFrame's default version 0x0102; the body is the count followed by the ids, so
    // readRequest({}) gives a body holding only a zero count.
    return ObjectWire::encodeFrame(ObjectWire::CmdReadRequest, ObjectWire::encodeIds(ids));
}

Bytes writeRequest(std::vector<ObjectWire::Entry> entries)
{
    // Entries go out as id, size, data; the server compares each size with the object's own before
    // anything is stored.
    return ObjectWire::encodeFrame(ObjectWire::CmdWriteRequest, ObjectWire::encodeEntries(entries));
}

// The exception code of a reply, or -1 when it is no exception reply.
int exceptionOf(const Bytes& reply)
{
    // A reply that does not parse, carries another command or has a body other than one byte gives
    // -1; the reply's CRC flag is not looked at here.
    const auto frame = ObjectWire::parseFrame(reply);
    if (!frame || frame->command != ObjectWire::CmdException || frame->body.size() != 1)
        return -1;
    return frame->body[0];
}

} // namespace

TEST(ObjectServer, AnswersTheDocumentedReadRequestByteForByte)
{
    ObjectServer server;
    // Read of the one id 20, as written in the frame tables.
    const Bytes reply = server.handleFrame(withCrc({0x03, 0x02, 0x01, 0x04, 0x00, 0x01, 0x00, 0x14, 0x00}));
    // Read reply: L = 2 + 4 + 8, one entry {20, 8, device type code little-endian}.
    const Bytes expected = withCrc({0x04, 0x02, 0x01, 0x0E, 0x00, 0x01, 0x00, 0x14, 0x00, 0x08, 0x00,
                                    0x00, 0x60, 0x11, 0x61, 0x30, 0x72, 0x11, 0x00});
    // The request is command 3, version 0x0102 low byte first, L = 4, then count 1 and id 0x14;
    // the reply keeps the version, and its L of 0x0E, 14, is two bytes of count, four of id and
    // size, and the eight data bytes.
    EXPECT_EQ(reply, expected);
}

TEST(ObjectServer, IdentifyAnswersTheProfilesObjectsWithoutRoles)
{
    ObjectServer server;
    server.setAnonymousRoles(Interface::Usb, 0); // nothing readable, identify still works
    // Identify frame by hand: command 5, version 0x0102, L = 0 and an empty body.
    const auto frame = ObjectWire::parseFrame(server.handleFrame(withCrc({0x05, 0x02, 0x01, 0x00, 0x00})));
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(frame->crcValid);
    EXPECT_EQ(frame->command, ObjectWire::CmdIdentifyReply);
    const auto entries = ObjectWire::parseEntries(frame->body);
    ASSERT_TRUE(entries.has_value());
    std::vector<uint16_t> ids;
    for (const auto& entry : *entries)
        ids.push_back(entry.id);
    // Identify lists the profile's identify ids in their order, although the anonymous roles are
    // 0.
    EXPECT_EQ(ids, server.profile().identifyIds);
    EXPECT_EQ(entries->at(4).data, Bytes({'S', 'I', 'M', '0', '0', '0', '0', '0', '4', '2'}));

    // The same server refuses a read of id 20, which identify has just answered: only identify
    // skips the role check.
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({20}))), ObjectWire::AccessDenied);
}

TEST(ObjectServer, RefusesWithTheExceptionOfTheFirstFault)
{
    struct Row {
        const char* name;
        Bytes request;
        int code;
    };
    Bytes badCrc = readRequest({20});
    // Flipping the low bit of the last byte spoils the CRC's high byte while the size and L stay
    // right, so the CRC check is the one that fails.
    badCrc.back() ^= 1;
    Bytes longer = readRequest({20});
    // One byte more than L + 7: the size check comes before the CRC, so this is IllegalRequest
    // although the original CRC is still in place.
    longer.push_back(0);
    // Each row breaks one rule while the earlier checks pass: the version row gets a valid CRC
    // from encodeFrame, the count row announces two ids with one present, and command 4 is a
    // reply, not one of 1, 3 and 5.
    const Row rows[] = {
        {"crc", badCrc, ObjectWire::CrcError},
        {"byte count is not L + 7", longer, ObjectWire::IllegalRequest},
        {"too short", {0x03, 0x02}, ObjectWire::IllegalRequest},
        {"major version 2", ObjectWire::encodeFrame(3, ObjectWire::encodeIds({20}), 0x0202), ObjectWire::VersionError},
        {"command 7", ObjectWire::encodeFrame(7, {}), ObjectWire::UnknownCommand},
        {"reply command", ObjectWire::encodeFrame(4, ObjectWire::encodeIds({20})), ObjectWire::UnknownCommand},
        {"count without ids", ObjectWire::encodeFrame(3, {0x02, 0x00, 0x14, 0x00}), ObjectWire::IllegalRequest},
        {"empty read", readRequest({}), ObjectWire::IllegalRequest},
        {"unknown id", readRequest({20, 9999}), ObjectWire::UnknownId},
        {"write-only object", readRequest({6075}), ObjectWire::NotReadable},
        {"manufacturer's object", readRequest({38}), ObjectWire::AccessDenied},
        {"read-only object", writeRequest({{24, Bytes(10, 'X')}}), ObjectWire::NotWritable},
        {"wrong size", writeRequest({{521, Bytes{1}}}), ObjectWire::IllegalValue},
        {"function with 2", writeRequest({{1024, Bytes{2, 0}}}), ObjectWire::IllegalValue},
        {"function of another role", writeRequest({{6204, Bytes{1, 0}}}), ObjectWire::AccessDenied},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh server for each row, with the default profile and anonymous USB roles, so no row
        // depends on another.
        ObjectServer server;
        EXPECT_EQ(exceptionOf(server.handleFrame(row.request)), row.code);
    }
}

TEST(ObjectServer, MinorVersionIsNotCompared)
{
    ObjectServer server;
    // 0x0105 keeps major 01 and changes only the minor byte; the read is still served.
    const auto frame = ObjectWire::parseFrame(server.handleFrame(ObjectWire::encodeFrame(3, ObjectWire::encodeIds({20}), 0x0105)));
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->command, ObjectWire::CmdReadReply);
}

TEST(ObjectServer, WriteIsAllOrNothing)
{
    ObjectServer server;
    // 521 alone would pass, but 24 is read-only; every object is checked before anything is
    // stored, so 521 keeps the zero bytes that define gave it.
    EXPECT_EQ(exceptionOf(server.handleFrame(writeRequest({{521, Bytes{5, 0}}, {24, Bytes(10, 'X')}}))),
              ObjectWire::NotWritable);
    EXPECT_EQ(server.value(521), (Bytes{0, 0}));

    // Both objects are writable and given their two-byte size: the reply confirms the ids in
    // request order and both values are stored.
    const auto frame = ObjectWire::parseFrame(server.handleFrame(writeRequest({{521, Bytes{5, 0}}, {522, Bytes{9, 1}}})));
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->command, ObjectWire::CmdWriteReply);
    EXPECT_EQ(ObjectWire::parseIds(frame->body), (std::vector<uint16_t>{521, 522}));
    EXPECT_EQ(server.value(521), (Bytes{5, 0}));
    EXPECT_EQ(server.value(522), (Bytes{9, 1}));
}

TEST(ObjectServer, HooksSeeEarlierOperandsAndMayRefuseOrRefresh)
{
    ObjectServer server;
    // A trigger written after its operand in one request sees the operand already stored.
    std::optional<Bytes> operandSeenByTrigger;
    // The hook captures the server and calls value while the serving thread holds the store's
    // lock, which works because that mutex is recursive.
    server.setWriteHook(522, [&](uint16_t, const Bytes&) { operandSeenByTrigger = server.value(521); });
    ASSERT_EQ(exceptionOf(server.handleFrame(writeRequest({{521, Bytes{7, 0}}, {522, Bytes{1, 0}}}))), -1);
    EXPECT_EQ(operandSeenByTrigger, (Bytes{7, 0}));

    // A refusing check stores nothing of the request.
    server.setWriteCheck(522, [](uint16_t, const Bytes& bytes) { return bytes[0] == 9 ? uint8_t{ObjectWire::IllegalValue} : uint8_t{0}; });
    // The check refuses 9 for 522; it runs before anything is stored, so 521, first in the request
    // and valid on its own, keeps the 7 written before.
    EXPECT_EQ(exceptionOf(server.handleFrame(writeRequest({{521, Bytes{8, 0}}, {522, Bytes{9, 0}}}))), ObjectWire::IllegalValue);
    EXPECT_EQ(server.value(521), (Bytes{7, 0}));

    // A read hook refreshes the value before it is taken, or refuses the read.
    int reads = 0;
    // The hook stores a counter value before the value is taken, so the first read returns {1, 0}
    // and not the 7 written earlier.
    server.setReadHook(521, [&](uint16_t) { server.setValue(521, Bytes{static_cast<uint8_t>(++reads), 0}); return uint8_t{0}; });
    auto frame = ObjectWire::parseFrame(server.handleFrame(readRequest({521})));
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(ObjectWire::parseEntries(frame->body)->at(0).data, (Bytes{1, 0}));
    // A hook that returns a code refuses the read with that code; DeviceBusy is just the code
    // chosen here.
    server.setReadHook(521, [](uint16_t) { return uint8_t{ObjectWire::DeviceBusy}; });
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({521}))), ObjectWire::DeviceBusy);
}

TEST(ObjectServer, RolesComeFromTheSessionOrElseTheInterface)
{
    ObjectServer server;
    // Anonymous USB: Operator, Technician, USB.
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({521}))), -1);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({6070}))), ObjectWire::AccessDenied);

    // Anonymous Modbus: ControlSystem only reaches objects whose mask has it.
    server.setInterface(Interface::Modbus);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({0}))), -1);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({521}))), ObjectWire::AccessDenied);

    // handleFrame defaults to the session channel, so once session roles are set they replace the
    // Modbus anonymous roles: 6070 becomes readable and 0 is refused.
    server.setSessionRoles(RoleBits::SecurityUser);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({6070}))), -1);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({0}))), ObjectWire::AccessDenied);

    // Clearing the session roles returns to the anonymous roles of the current interface, still
    // Modbus.
    server.setSessionRoles(std::nullopt);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({0}))), -1);
}

// A container outside the secure session cannot borrow the rights of the session's login.
TEST(ObjectServer, PlainContainersAreServedWithTheAnonymousRolesOnly)
{
    ObjectServer server;
    server.setSessionRoles(RoleBits::SecurityAdmin);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({6500}), ObjectServer::Channel::Session)), -1);
    // Same server and session roles; only the channel differs, and the plain channel is served
    // with the anonymous USB roles, which reach 521 but not 6500.
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({6500}), ObjectServer::Channel::Plain)), ObjectWire::AccessDenied);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({521}), ObjectServer::Channel::Plain)), -1);

    // The same over the device's plain container type 0.
    ContainerTransferDevice device(64);
    // Held by a shared_ptr, as ObjectServer derives from enable_shared_from_this.
    auto attached = std::make_shared<ObjectServer>();
    attached->attachTo(device);
    attached->setSessionRoles(RoleBits::SecurityAdmin);
    const Bytes request = readRequest({6500}); // one packet each way
    // Container type 0 with the announced size equal to the data length, so the whole request
    // travels in the start packet and the container completes at once.
    ASSERT_EQ(device.receivePacket(PlixWire::startPacket(0, request.size(), request.data(), request.size())).code,
              Acknowledgement::Complete);
    const auto reply = PlixWire::parseStart(device.replyPacket(0, 1));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(exceptionOf(reply->data), ObjectWire::AccessDenied);
}

TEST(ObjectServer, WritingOneStartsAFunction)
{
    ObjectServer server;
    // Writing 1 with no action set starts the function and counts one execution.
    EXPECT_EQ(exceptionOf(server.handleFrame(writeRequest({{1024, Bytes{1, 0}}}))), -1);
    EXPECT_EQ(server.executions(1024), 1u);
    EXPECT_EQ(server.value(1024), (Bytes{0, 0})); // reads as idle

    server.setFunctionAction(1024, [] { return uint8_t{ObjectWire::FunctionBusy}; });
    EXPECT_EQ(exceptionOf(server.handleFrame(writeRequest({{1024, Bytes{1, 0}}}))), ObjectWire::FunctionBusy);
    // The action refused with FunctionBusy and the count stayed at 1: a refused start is not
    // counted.
    EXPECT_EQ(server.executions(1024), 1u);
}

TEST(ObjectServer, BusyDeviceRefusesEverything)
{
    ObjectServer server;
    server.setBusy(true);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({20}))), ObjectWire::DeviceBusy);
    // Identify, though exempt from roles, gets no exemption from the busy state.
    EXPECT_EQ(exceptionOf(server.handleFrame(withCrc({0x05, 0x02, 0x01, 0x00, 0x00}))), ObjectWire::DeviceBusy);
    server.setBusy(false);
    EXPECT_EQ(exceptionOf(server.handleFrame(readRequest({20}))), -1);
}

TEST(ObjectServer, ServesObjectAccessContainersOfTheDevice)
{
    auto server = std::make_shared<ObjectServer>();
    ContainerTransferDevice device(64);
    server->attachTo(device);
    const Bytes request = readRequest({20});
    // The acknowledgement is ignored; the test checks only that the frame reached the server
    // unchanged and was counted once.
    device.receivePacket(PlixWire::startPacket(0, request.size(), request.data(), request.size()));
    EXPECT_EQ(server->lastRequest(), request);
    EXPECT_EQ(server->framesHandled(), 1u);
}

// The simulated user database on its own: frames built with the simulator's codec, answered
// by the object server with the database attached.

#include "sim/little_endian.h"
#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/user_database.h"

#include <gtest/gtest.h>

using namespace Sim;
using Bytes = std::vector<uint8_t>;
using Entry = ObjectWire::Entry;

namespace {

// Makes a zero-filled fixed-size text field: "Night shift" in 82 bytes is 11 text bytes followed
// by 71 zeros. The value must not be longer than size, because the copy has no bounds check.
Bytes text(const std::string& value, size_t size)
{
    Bytes bytes(size, 0);
    std::copy(value.begin(), value.end(), bytes.begin());
    return bytes;
}

class UserDatabaseTest : public ::testing::Test {
protected:
    UserDatabaseTest()
        : server(std::make_shared<ObjectServer>())
        , users(std::make_shared<UserDatabase>())
    {
        users->attachTo(server);
        // The session channel's reads and writes run with these roles; reads on the Plain channel
        // go through the anonymous accounts instead.
        server->setSessionRoles(RoleBits::SecurityAdmin | RoleBits::SecurityUser);
    }

    // Management function: operands, slot, code and trigger in one write; nothing when the
    // write was refused, else the status the device reports.
    std::optional<uint16_t> run(uint16_t code, uint16_t slot, std::vector<Entry> operands = {}, uint16_t statusId = 9827)
    {
        // Slot, code and trigger go after the operands, so the trigger 9825 comes last in the
        // write and the function sees every operand written before it.
        operands.push_back({9815, toLittleEndian(slot, 2)});
        operands.push_back({9824, toLittleEndian(code, 2)});
        operands.push_back({9825, toLittleEndian(1, 2)});
        const auto reply = ObjectWire::parseFrame(server->handleFrame(
            ObjectWire::encodeFrame(ObjectWire::CmdWriteRequest, ObjectWire::encodeEntries(operands))));
        // A write the server refuses gives no reply of the write kind, so the status is not read
        // at all.
        if (!reply || reply->command != ObjectWire::CmdWriteReply)
            return std::nullopt;
        const auto status = read({statusId});
        // The status is two bytes, little-endian: bytes 04 00 read as 4 (InvalidArgument).
        return status ? std::optional<uint16_t>(static_cast<uint16_t>(status->at(0).data[0] | status->at(0).data[1] << 8))
                      : std::nullopt;
    }

    // The Plain channel reads without a login, so what it gets depends on the anonymous account of
    // the current interface.
    std::optional<std::vector<Entry>> read(std::vector<uint16_t> ids, ObjectServer::Channel channel = ObjectServer::Channel::Session)
    {
        const auto reply = ObjectWire::parseFrame(
            server->handleFrame(ObjectWire::encodeFrame(ObjectWire::CmdReadRequest, ObjectWire::encodeIds(ids)), channel));
        if (!reply || reply->command != ObjectWire::CmdReadReply)
            return std::nullopt;
        return ObjectWire::parseEntries(reply->body);
    }

    std::shared_ptr<ObjectServer> server;
    std::shared_ptr<UserDatabase> users;
};

} // namespace

TEST_F(UserDatabaseTest, CreateShowsTheAccountInItsObjects)
{
    EXPECT_EQ(run(12, 7, {{9621, text("Night shift", 82)}}), UserDatabase::Done);
    const auto entries = read({8143, 8184, 8185, 8188, 8190});
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->at(0).data, text("Night shift", 82));
    EXPECT_EQ(entries->at(1).data, toLittleEndian(0, 2)); // new accounts start disabled
    EXPECT_EQ(entries->at(2).data, toLittleEndian(0, 2)); // without password
    // Slot 6 is free, but slot 7 already holds this name.
    EXPECT_EQ(run(12, 6, {{9621, text("Night shift", 82)}}), UserDatabase::InvalidArgument); // name taken
    // Slots run from 0 to 7.
    EXPECT_EQ(run(12, 8, {{9621, text("Other", 82)}}), UserDatabase::InvalidArgument);       // no slot 8
    EXPECT_EQ(run(99, 0), UserDatabase::UnknownFunction);
}

TEST_F(UserDatabaseTest, PasswordRulesAndHistory)
{
    users->setUser(2, UserDatabase::User::named("Tech", 4).withPassword("first-pw"));
    // Minimum password length 6, so "five5" (5 characters) is too short.
    server->setValue(6505, toLittleEndian(6, 2));
    auto change = [&](const std::string& password) { return run(22, 2, {{9682, text(password, 258)}}, 9826); };
    EXPECT_EQ(change(""), UserDatabase::InvalidPassword);
    EXPECT_EQ(change("five5"), UserDatabase::InvalidPassword);
    EXPECT_EQ(change("first-pw"), UserDatabase::ReusedPassword);
    EXPECT_EQ(change("second"), UserDatabase::Changed);
    // History now: first-pw, second, third-pw. It holds three passwords, the current one included.
    EXPECT_EQ(change("third-pw"), UserDatabase::Changed);
    EXPECT_EQ(change("first-pw"), UserDatabase::ReusedPassword);
    // "fourth-pw" pushes out the oldest, leaving second, third-pw and fourth-pw.
    EXPECT_EQ(change("fourth-pw"), UserDatabase::Changed);
    // The history holds three passwords: the first one has dropped out.
    EXPECT_EQ(change("first-pw"), UserDatabase::Changed);
    EXPECT_TRUE(users->user(2)->hasPassword("first-pw"));
    // Slot 5 is free.
    EXPECT_EQ(run(22, 5, {{9682, text("for-nobody", 258)}}, 9826), UserDatabase::NoAccount);
    // The password operand does not stay on the device.
    EXPECT_EQ(server->value(9682), Bytes(258, 0));
}

TEST_F(UserDatabaseTest, BackupsOpenOnlyWithTheirKeyAndUnaltered)
{
    users->setUser(1, UserDatabase::User::named("Tech", 918).withPassword("tech-pw"));
    const Bytes key(16, 0x11);
    ASSERT_EQ(run(25, 1, {{9816, key}}), UserDatabase::Done);
    const Bytes backup = read({9828})->at(0).data;
    ASSERT_EQ(backup.size(), 512u);
    EXPECT_EQ(server->value(9816), Bytes(16, 0)); // the key is wiped

    // The wrong key fails the GCM check, so the restore is refused.
    EXPECT_EQ(run(29, 4, {{9816, Bytes(16, 0x12)}, {9828, backup}}), UserDatabase::Refused);
    Bytes altered = backup;
    // Byte 100 lies inside the encrypted record, which spans bytes 12 to 495, so the tag no longer
    // matches.
    altered[100] ^= 1;
    EXPECT_EQ(run(29, 4, {{9816, key}, {9828, altered}}), UserDatabase::Refused);
    EXPECT_FALSE(users->user(4).has_value());

    // Code 13 on slot 1 comes before the restore. The restored record carries the name "Tech", and
    // a name held by another slot is an invalid argument.
    ASSERT_EQ(run(13, 1), UserDatabase::Done);
    EXPECT_EQ(run(29, 4, {{9816, key}, {9828, backup}}), UserDatabase::Restored);
    ASSERT_TRUE(users->user(4).has_value());
    EXPECT_EQ(users->user(4)->roles, 918u);
    EXPECT_TRUE(users->user(4)->hasPassword("tech-pw"));
}

// The anonymous system accounts are what each interface may do without a login.
TEST_F(UserDatabaseTest, AnonymousAccountsDecidePlainAccess)
{
    // Over USB, Plain access is decided by anonymous account 5.
    server->setInterface(Interface::Usb);
    EXPECT_TRUE(read({20}, ObjectServer::Channel::Plain).has_value()); // Operator may read it
    ASSERT_EQ(run(6, 5), UserDatabase::Done);                           // disable Anonymous USB
    EXPECT_FALSE(read({20}, ObjectServer::Channel::Plain).has_value());
    ASSERT_EQ(run(5, 5), UserDatabase::Done);
    // Code 10 sets the account's roles from operand 9813, a 4-byte mask.
    ASSERT_EQ(run(10, 5, {{9813, toLittleEndian(RoleBits::ControlSystem, 4)}}), UserDatabase::Done);
    EXPECT_TRUE(read({20}, ObjectServer::Channel::Plain).has_value()); // ControlSystem may too
    ASSERT_EQ(run(10, 5, {{9813, toLittleEndian(RoleBits::Manufacturer, 4)}}), UserDatabase::Done);
    EXPECT_TRUE(read({0}, ObjectServer::Channel::Plain).has_value());
    EXPECT_FALSE(read({6500}, ObjectServer::Channel::Plain).has_value());
}

TEST_F(UserDatabaseTest, OwnObjectsFollowTheLoggedInUser)
{
    auto user = UserDatabase::User::named("Me", 0x10, UserDatabase::Enabled).withPassword("my-password");
    user.passwordExpiry = 12345;
    users->setUser(6, user);
    // With nobody logged in, the own objects read zero.
    EXPECT_EQ(read({6070, 6072, 6073})->at(0).data, toLittleEndian(0, 4));
    users->setLoggedInSlot(6);
    const auto own = read({6070, 6072, 6073});
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->at(0).data, toLittleEndian(0x10, 4));
    // Authentication status bit 0 shows the password is active.
    EXPECT_EQ(own->at(1).data, toLittleEndian(1, 2));
    EXPECT_EQ(own->at(2).data, toLittleEndian(12345, 4));

    // A direct write with 6075 first and the trigger 6204 last, so the hook reads the new
    // password.
    const auto reply = ObjectWire::parseFrame(server->handleFrame(ObjectWire::encodeFrame(
        ObjectWire::CmdWriteRequest,
        ObjectWire::encodeEntries({{6075, text("my-new-password", 258)}, {6204, toLittleEndian(1, 2)}}))));
    ASSERT_TRUE(reply && reply->command == ObjectWire::CmdWriteReply);
    EXPECT_EQ(read({6205})->at(0).data, toLittleEndian(UserDatabase::Changed, 2));
    EXPECT_TRUE(users->user(6)->hasPassword("my-new-password"));
}

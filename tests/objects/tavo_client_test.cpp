/*
 * Tests the plain object-access client against the simulated stack that SimLink builds: identify,
 * read, write and execute round trips, the exact request frames, the per-request object limit,
 * device exceptions, rejected replies, transport failures and what lastError keeps, plus
 * concurrent use and calls before or without init. The fixture opens one SimLink per test in
 * SetUp. Tables of faulty cases build a fresh SimLink for each row, so that faults, busy flags and
 * collected texts never carry over from one row to the next. The texts the client reports through
 * onResult are collected by SimLink and compared as whole ordered lists.
 */
#include "objects/tavo_client.h"

#include "sim_link.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Sim::ObjectServerFaults;
using Vexa::NetworkObject;
using Vexa::TavoClient;
using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;
using ObjectPtr = std::shared_ptr<NetworkObject>;

namespace {

class TavoClientTest : public ::testing::Test {
protected:
    // ASSERT inside SetUp stops the test before its body runs, so no test body ever runs on a
    // client whose init failed.
    void SetUp() override { ASSERT_TRUE(sim.open().ok()); }

    // Builds one object per id from the client's data map, in the order given; duplicate ids give
    // separate objects.
    std::vector<ObjectPtr> objects(std::initializer_list<uint16_t> ids) const
    {
        std::vector<ObjectPtr> list;
        for (const uint16_t id : ids)
            list.push_back(sim.object(id));
        return list;
    }

    // Objects filled with a marker, so that a change by a rejected reply shows.
    std::vector<ObjectPtr> markedObjects(std::initializer_list<uint16_t> ids) const
    {
        // The 0xEE marker is written at each object's own size, so allMarked can compare against
        // exactly the same bytes.
        auto list = objects(ids);
        for (auto& object : list)
            object->setData(Bytes(object->size(), 0xEE));
        return list;
    }

    // True only if every object still holds the 0xEE marker at its full size; true for an empty
    // list.
    static bool allMarked(const std::vector<ObjectPtr>& list)
    {
        for (const auto& object : list)
            if (object->data() != Bytes(object->size(), 0xEE))
                return false;
        return true;
    }

    // Shared by every TEST_F of this fixture; tests that need several links create local SimLinks
    // instead.
    SimLink sim;
};

} // namespace

TEST_F(TavoClientTest, IdentifyReadWriteAndExecuteAgreeWithTheDevice)
{
    const auto identity = sim.client->identifyDevice();
    ASSERT_EQ(identity.size(), sim.server->profile().identifyIds.size());
    for (size_t i = 0; i < identity.size(); ++i) {
        EXPECT_EQ(identity[i]->id(), sim.server->profile().identifyIds[i]);
        EXPECT_EQ(identity[i]->data(), sim.server->value(identity[i]->id()));
    }
    // Objects are looked up by id with get, so this check does not depend on the order of
    // identifyIds.
    EXPECT_EQ(identity.get(20)->to<uint64_t>(), 0x0011723061116000ull);
    EXPECT_EQ(identity.get(24)->to<std::string>(), "SIM0000042");
    EXPECT_EQ(identity.get(148)->type(), NetworkObject::DisplayType::Utf8String);

    // Each object read must come back equal to the server's stored value, so a shifted or
    // misassigned reply entry shows.
    const auto read = objects({0, 24, 129, 531, 2052});
    ASSERT_TRUE(sim.client->read(read).ok());
    for (const auto& object : read)
        EXPECT_EQ(object->data(), sim.server->value(object->id())) << object->id();

    auto setup = sim.object(521);
    ASSERT_TRUE(setup->fromString("7"));
    auto rangeStart = sim.object(531);
    ASSERT_TRUE(rangeStart->from(4.0f));
    // Both objects go into one write request; each stored value is then checked on the server
    // side.
    ASSERT_TRUE(sim.client->write({setup, rangeStart}).ok());
    EXPECT_EQ(sim.server->value(521), (Bytes{7, 0}));
    EXPECT_EQ(sim.server->value(531), rangeStart->data());

    ASSERT_TRUE(sim.client->execute(1038, sim.client->dataMap()).ok());
    EXPECT_EQ(sim.server->executions(1038), 1u);
    // A fully successful sequence leaves lastError equal to a default Error and reports no text at
    // all.
    EXPECT_EQ(sim.client->lastError(), TavoClient::Error{});
    EXPECT_TRUE(sim.texts().empty());
}

TEST_F(TavoClientTest, ReadRequestIsTheDocumentedFrame)
{
    ASSERT_TRUE(sim.client->read(objects({20})).ok());
    const Bytes request = sim.server->lastRequest();
    // A read request for one id is 11 bytes; only the first 9 are compared, and the last two are
    // left unchecked.
    ASSERT_EQ(request.size(), 11u);
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 9), (Bytes{0x03, 0x02, 0x01, 0x04, 0x00, 0x01, 0x00, 0x14, 0x00}));
}

TEST_F(TavoClientTest, ReadOfNothingSendsNothingAndClearsTheLastError)
{
    // The link is taken down first, so that lastError carries the transfer flag before the empty
    // calls below.
    sim.transport->setLinkUp(false);
    ASSERT_FALSE(sim.client->read(objects({20})).ok());
    ASSERT_TRUE(sim.client->lastError().transfer);
    const auto sent = sim.transport->sentPackets().size();

    // Empty lists succeed without sending: the transport's packet count stays the same, and
    // lastError returns to a default Error even though the previous request failed.
    EXPECT_TRUE(sim.client->read({}).ok());
    EXPECT_TRUE(sim.client->write({}).ok());
    EXPECT_EQ(sim.transport->sentPackets().size(), sent);
    EXPECT_EQ(sim.client->lastError(), TavoClient::Error{});
}

TEST_F(TavoClientTest, AtMost10922ObjectsGoInOneRequest)
{
    // Starts with 10923 null pointers; the loop then fills each slot with its own object of id
    // 128.
    std::vector<ObjectPtr> many(10923);
    for (auto& object : many)
        object = sim.object(128);
    EXPECT_FALSE(sim.client->read(many).ok());
    EXPECT_FALSE(sim.client->write(many).ok());
    EXPECT_EQ(sim.texts(), (Texts{"TavoClient::read: too many parameters: 10923 > 10922",
                                  "TavoClient::write: too many parameters: 10923 > 10922"}));
    // Neither oversized request reached the server: the limit is enforced before anything is sent.
    EXPECT_EQ(sim.server->framesHandled(), 0u);

    // The same id 10922 times: every object gets its own entry of the reply.
    many.pop_back();
    ASSERT_TRUE(sim.server->setValue(128, {0x1C, 0x00}));
    ASSERT_TRUE(sim.client->read(many).ok());
    // With one object fewer, the request is 9 header bytes plus 2 per object: 9 + 2 × 10922 =
    // 21853 bytes, the same sizing as the 11-byte request for a single id.
    EXPECT_EQ(sim.server->lastRequest().size(), 9u + 2u * 10922u);
    EXPECT_EQ(many.front()->data(), (Bytes{0x1C, 0x00}));
    EXPECT_EQ(many.back()->data(), (Bytes{0x1C, 0x00}));
}

TEST_F(TavoClientTest, WriteThatCannotBeFramedFails)
{
    // 2 + 4n + sizes above 65535 does not fit the length field.
    std::vector<ObjectPtr> big(300, NetworkObject::Create(6075, 258));
    EXPECT_FALSE(sim.client->write(big).ok());
    EXPECT_EQ(sim.texts(), Texts{"TavoClient::write: buildWriteRequest failed"});
    EXPECT_EQ(sim.server->framesHandled(), 0u);

    // A null object makes the read request impossible to build; only the last text is checked,
    // since the earlier write text is still collected.
    EXPECT_FALSE(sim.client->read({nullptr}).ok());
    EXPECT_EQ(sim.texts().back(), "TavoClient::read: buildReadRequest failed");
}

TEST_F(TavoClientTest, AccessDeniedOnReadGivesBothTextsAndOneExceptionCall)
{
    std::vector<TavoClient::Error> exceptions;
    // Counts exception callbacks, so the test can show that one denied read reports one exception,
    // not one per object.
    sim.client->onException([&](TavoClient::Error e) { exceptions.push_back(e); });

    // Manufacturing date: only the manufacturer may read it, not the anonymous USB roles.
    const auto read = markedObjects({20, 38});
    // Three texts are expected: the unexpected command code first, then the exception with its
    // name, then the read's own failure. The marked objects prove that nothing was written into
    // them.
    EXPECT_FALSE(sim.client->read(read).ok());
    EXPECT_EQ(sim.texts(), (Texts{"TavoClient::extractReadReply: unexpected command code",
                                  "TavoClient::extractReadReply: TAVO ExceptionCode 11 AccessDenied",
                                  "TavoClient::read: plixExtractReadReply failed"}));
    EXPECT_EQ(sim.client->lastError(), (TavoClient::Error{false, 0, 11}));
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].tavoCode, 11);
    EXPECT_TRUE(allMarked(read));
}

TEST_F(TavoClientTest, WriteExceptionReportsOnlyTheExceptionText)
{
    // The serial number is read-only.
    auto serial = sim.object(24);
    serial->fromString("X");
    EXPECT_FALSE(sim.client->write({serial}).ok());
    EXPECT_EQ(sim.texts(), (Texts{"TavoClient::checkWriteReply: TAVO ExceptionCode 9 NotWritable",
                                  "TavoClient::write: checkWriteReply failed"}));
    EXPECT_EQ(sim.client->lastError().tavoCode, 9);
    // The rejected write must leave the server's value at its initial value from the profile.
    EXPECT_EQ(sim.server->value(24), sim.server->profile().initialValues().at(24));
}

// One case of a device exception on read: arrange changes the fresh link before the read, and code
// and text are the expected tavoCode and the middle text.
struct ExceptionRow {
    const char* name;
    std::function<void(SimLink&)> arrange;
    uint16_t id;
    int code;
    const char* text;
};

TEST_F(TavoClientTest, DeviceExceptionsOnRead)
{
    // The last row uses code 13, which has no name, so its expected text ends in a trailing space
    // after the number.
    const ExceptionRow rows[] = {
        {"unknown id", [](SimLink&) {}, 9999, 3, "TavoClient::extractReadReply: TAVO ExceptionCode 3 UnknownID"},
        {"not readable", [](SimLink&) {}, 6075, 8, "TavoClient::extractReadReply: TAVO ExceptionCode 8 NotReadable"},
        {"busy", [](SimLink& s) { s.server->setBusy(true); }, 20, 10,
         "TavoClient::extractReadReply: TAVO ExceptionCode 10 DeviceBusy"},
        {"code without a name", [](SimLink& s) { s.server->setFaults({.exception = 13}); }, 20, 13,
         "TavoClient::extractReadReply: TAVO ExceptionCode 13 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new link for each row, because setBusy and setFaults would otherwise stay in effect
        // for the following rows.
        SimLink link;
        ASSERT_TRUE(link.open().ok());
        row.arrange(link);
        // Built with Create rather than through the data map, so the ids 9999 and 6075 can be
        // requested the same way as 20.
        auto object = NetworkObject::Create(row.id, 2);
        EXPECT_FALSE(link.client->read({object}).ok());
        EXPECT_EQ(link.texts(), (Texts{"TavoClient::extractReadReply: unexpected command code", row.text,
                                       "TavoClient::read: plixExtractReadReply failed"}));
        EXPECT_EQ(link.client->lastError().tavoCode, row.code);
    }
}

struct RejectedReadRow {
    const char* name;
    ObjectServerFaults faults;
    Texts texts;
};

// A rejected read reply must leave every object as it was, also the ones whose entries matched.
TEST_F(TavoClientTest, RejectedReadReplyLeavesTheObjectsUntouched)
{
    // Every row corrupts the reply in one way. The client must report the expected text, then the
    // read's own failure, and write into neither object.
    const RejectedReadRow rows[] = {
        {"bad crc", {.badCrc = true}, {"TavoClient::checkReadReply: crc mismatch"}},
        {"foreign id", {.relabel = ObjectServerFaults::Relabel{1, 130}}, {"TavoClient::checkReadReply: wrong list of NOs in reply"}},
        {"id twice, one missing", {.relabel = ObjectServerFaults::Relabel{1, 129}},
         {"TavoClient::checkReadReply: wrong list of NOs in reply"}},
        {"crc cut off", {.truncateBy = 2}, {"TavoClient::checkReadReply: crc mismatch"}},
        {"bytes after a matching crc", {.trailerBehindMatchingCrc = true}, {"TavoClient::checkReadReply: crc mismatch"}},
        {"header cut off", {.truncateBy = 18}, {"TavoClient::extractReadReply: illformed reply"}},
        {"major version 2", {.replyVersion = 0x0202}, {"TavoClient::extractReadReply: version mismatch"}},
        {"write reply instead", {.replyCommand = 2}, {"TavoClient::extractReadReply: unexpected command code"}},
        // Length, count, ids and CRC all right; only the entries' sizes differ from the objects'.
        {"entry sizes differ", {.shiftEntryByte = 0}, {"TavoClient::checkReadReply: wrong list of NOs in reply"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimLink link;
        ASSERT_TRUE(link.open().ok());
        // Faults are set before the read, so they apply to the reply of that read.
        link.server->setFaults(row.faults);
        // 129 and 128 have the same size, so a relabelled entry passes the size check. The
        // reply is 21 bytes long.
        auto list = std::vector<ObjectPtr>{link.object(129), link.object(128)};
        for (auto& object : list)
            object->setData(Bytes(object->size(), 0xEE));
        EXPECT_FALSE(link.client->read(list).ok());
        Texts expected = row.texts;
        expected.push_back("TavoClient::read: plixExtractReadReply failed");
        EXPECT_EQ(link.texts(), expected);
        // Also covers the rows where one entry still matched: the reply is rejected as a whole,
        // never applied in part.
        EXPECT_TRUE(allMarked(list));
    }
}

TEST_F(TavoClientTest, ReplyEntriesInAnotherOrderAreAccepted)
{
    // With the server's entries reversed, reads and writes must still succeed, so replies are
    // matched by id and not by position.
    sim.server->setFaults({.reverseEntries = true});
    const auto read = objects({20, 24, 129});
    ASSERT_TRUE(sim.client->read(read).ok());
    for (const auto& object : read)
        EXPECT_EQ(object->data(), sim.server->value(object->id()));

    auto first = sim.object(521);
    auto second = sim.object(522);
    first->fromString("3");
    second->fromString("250");
    EXPECT_TRUE(sim.client->write({first, second}).ok());
    // Neither the reordered read nor the reordered write may report any text.
    EXPECT_TRUE(sim.texts().empty());
}

TEST_F(TavoClientTest, WriteReplyIsCheckedByItsIdsNotItsCrc)
{
    auto setup = sim.object(521);
    // A write reply with a bad CRC is still accepted, in contrast to read and identify replies.
    sim.server->setFaults({.badCrc = true});
    EXPECT_TRUE(sim.client->write({setup}).ok());

    // Relabelling entry 0 to 522 makes the returned id list differ from the one sent, and that
    // alone fails the write.
    sim.server->setFaults({.relabel = ObjectServerFaults::Relabel{0, 522}});
    EXPECT_FALSE(sim.client->write({setup}).ok());
    EXPECT_EQ(sim.texts(), (Texts{"TavoClient::checkWriteReply: wrong list of NOs in reply",
                                  "TavoClient::write: checkWriteReply failed"}));
}

TEST_F(TavoClientTest, ExecuteOfAnythingButAFunctionSendsNothing)
{
    // 521 is not a function and 9999 is unknown; both are refused before anything is sent.
    for (const uint16_t id : {uint16_t{521}, uint16_t{9999}}) {
        EXPECT_FALSE(sim.client->execute(id, sim.client->dataMap()).ok()) << id;
    }
    // A null data map is refused as well; containersReceived then proves that none of the three
    // calls reached the device.
    EXPECT_FALSE(sim.client->execute(1024, nullptr).ok());
    EXPECT_EQ(sim.device->containersReceived(), 0u);
    EXPECT_TRUE(sim.texts().empty());
}

TEST_F(TavoClientTest, ExecuteWritesOneToTheFunction)
{
    ASSERT_TRUE(sim.client->execute(1024, sim.client->dataMap()).ok());
    const Bytes request = sim.server->lastRequest();
    // write request, one entry: id 1024, size 2, value 01 00
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 13),
              (Bytes{0x01, 0x02, 0x01, 0x08, 0x00, 0x01, 0x00, 0x00, 0x04, 0x02, 0x00, 0x01, 0x00}));
    // Each successful execute is counted once by the server.
    EXPECT_EQ(sim.server->executions(1024), 1u);

    // The function action returning 7 makes the device answer with exception code 7, which
    // lastError then carries as tavoCode.
    sim.server->setFunctionAction(1024, [] { return uint8_t{7}; });
    EXPECT_FALSE(sim.client->execute(1024, sim.client->dataMap()).ok());
    EXPECT_EQ(sim.client->lastError().tavoCode, 7);
}

TEST_F(TavoClientTest, TransportFailuresSetTheTransferError)
{
    sim.transport->setLinkUp(false);
    EXPECT_FALSE(sim.client->read(objects({20})).ok());
    // With the link down, the send fails with plix error 0 and lastError is {transfer, 0, 0}.
    EXPECT_EQ(sim.texts(), Texts{"TavoClient::read: plixSendContainer failed plix error 0"});
    EXPECT_EQ(sim.client->lastError(), (TavoClient::Error{true, 0, 0}));

    // takeTexts clears the collected texts, so the next expectation sees only the write's own
    // text.
    sim.takeTexts();
    sim.transport->setLinkUp(true);
    sim.transport->dropLinkAfter(1); // the container goes out, the reply never comes
    EXPECT_FALSE(sim.client->write(objects({521})).ok());
    EXPECT_EQ(sim.texts(), Texts{"TavoClient::write: plixReceiveReply failed"});
    EXPECT_TRUE(sim.client->lastError().transfer);
}

TEST_F(TavoClientTest, ErrorPacketGivesItsCodeWithoutTransferFlag)
{
    // An error packet with code 8 on receive makes the send report plix error 8 as a non-transfer
    // error.
    sim.device->setFaults({.errorOnReceive = Sim::ContainerTransferFaults::PacketError{1, 8}});
    EXPECT_FALSE(sim.client->read(objects({20})).ok());
    EXPECT_EQ(sim.texts(), Texts{"TavoClient::read: plixSendContainer failed plix error 8"});
    EXPECT_EQ(sim.client->lastError(), (TavoClient::Error{false, 8, 0}));
}

// The last error belongs to the last request: a reply rejected after a lost link must not
// still look like a transport failure.
TEST_F(TavoClientTest, LastErrorDescribesTheLastRequestOnly)
{
    sim.transport->setLinkUp(false);
    EXPECT_FALSE(sim.client->read(objects({20})).ok());
    sim.transport->setLinkUp(true);
    sim.server->setFaults({.badCrc = true});
    // A CRC failure after a transport failure resets lastError to the default, so the earlier
    // transfer flag does not remain.
    EXPECT_FALSE(sim.client->read(objects({20})).ok());
    EXPECT_EQ(sim.client->lastError(), TavoClient::Error{});

    sim.server->setFaults({.exception = 11});
    EXPECT_FALSE(sim.client->read(objects({20})).ok());
    sim.server->clearFaults();
    sim.transport->setLinkUp(false);
    EXPECT_FALSE(sim.client->read(objects({20})).ok());
    // The reverse order holds too: a device exception followed by a transport failure leaves only
    // the transfer flag, and tavoCode goes back to 0.
    EXPECT_EQ(sim.client->lastError(), (TavoClient::Error{true, 0, 0}));
}

TEST_F(TavoClientTest, IdentifyFailuresGiveAnEmptyList)
{
    struct Row {
        const char* name;
        ObjectServerFaults faults;
        Texts texts;
    };
    const Row rows[] = {
        {"bad crc", {.badCrc = true}, {"TavoClient::extractDeviceIdReply: crc mismatch"}},
        {"cut short", {.truncateBy = 5}, {"TavoClient::extractDeviceIdReply: crc mismatch"}},
        {"bytes after a matching crc", {.trailerBehindMatchingCrc = true}, {"TavoClient::extractDeviceIdReply: crc mismatch"}},
        {"exception", {.exception = 10},
         {"TavoClient::extractDeviceIdReply: unexpected command code",
          "TavoClient::extractDeviceIdReply: TAVO ExceptionCode 10 DeviceBusy"}},
        {"version", {.replyVersion = 0x0302}, {"TavoClient::extractDeviceIdReply: version mismatch"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimLink link;
        ASSERT_TRUE(link.open().ok());
        link.server->setFaults(row.faults);
        // Every identify failure gives an empty list instead of a partly filled one.
        EXPECT_TRUE(link.client->identifyDevice().empty());
        EXPECT_EQ(link.texts(), row.texts);
    }

    sim.transport->setLinkUp(false);
    LogCapture log;
    // A transport failure during identify goes only to the log, not to the result texts, and it
    // leaves lastError at the default, unlike read and write.
    EXPECT_TRUE(sim.client->identifyDevice().empty());
    EXPECT_TRUE(sim.texts().empty());
    EXPECT_TRUE(log.contains("TavoClient::identifyDevice: plixSendContainer failed"));
    EXPECT_EQ(sim.client->lastError(), TavoClient::Error{});
}

TEST_F(TavoClientTest, IdentifyEntryOfAnotherSizeLeavesZeroBytes)
{
    // The device serves its Bluetooth name with 10 bytes; the data map knows it with 18.
    sim.server->define({148, 10, Sim::RoleBits::Operator, 0});
    // The value has the device's 10 bytes, while the data map expects 18 for this id.
    ASSERT_TRUE(sim.server->setValue(148, Bytes(10, 'A')));
    const auto identity = sim.client->identifyDevice();
    ASSERT_TRUE(identity.has(148));
    // The entry is still listed, but its data is 18 zero bytes instead of the 10 'A' bytes.
    EXPECT_EQ(identity.get(148)->data(), Bytes(18, 0));
}

TEST_F(TavoClientTest, ResultTextsGoToTheCallbackAndToStandardOutput)
{
    testing::internal::CaptureStdout();
    // Id 38 is denied to the anonymous roles, which gives the same three texts as the denied read
    // above.
    sim.client->read(objects({38}));
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected;
    for (const auto& text : sim.texts())
        expected += text + "\n";
    // Standard output must hold exactly the callback's texts, in the same order, each followed by
    // a newline.
    EXPECT_EQ(out, expected);
    EXPECT_EQ(sim.texts().size(), 3u);
}

TEST_F(TavoClientTest, NestedCallFromACallbackIsRefused)
{
    std::optional<Result> nested;
    std::optional<LoginResult> nestedLogin;
    // The exception callback runs while the outer read is still in progress; both nested calls are
    // made from inside it.
    sim.client->onException([&](TavoClient::Error) {
        nested = sim.client->read(objects({20}));
        nestedLogin = sim.client->login();
    });
    const auto before = sim.server->framesHandled();
    EXPECT_FALSE(sim.client->read(objects({38})).ok());
    ASSERT_TRUE(nested.has_value());
    EXPECT_FALSE(nested->ok());
    EXPECT_EQ(nestedLogin, LoginResult::Failed);
    // Only the outer read reached the server, so the nested read and login were refused before
    // sending anything.
    EXPECT_EQ(sim.server->framesHandled(), before + 1);
    EXPECT_EQ(sim.texts().size(), 3u); // the refusals report nothing

    // Clearing the callback with an empty function restores normal use; a plain read works again.
    sim.client->onException({});
    EXPECT_TRUE(sim.client->read(objects({20})).ok());
}

// A clock whose pauses block until the test opens the gate: holds an exchange on the wire.
class BlockingClock : public Sim::Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
    // The first pause opens entered and then blocks until the test opens release. Neither gate
    // ever closes again, so once released, every later pause returns at once.
    void pause(std::chrono::milliseconds) override
    {
        entered.open();
        release.wait();
    }
    Gate entered;
    Gate release;
};

TEST(TavoClientThreads, IsCommunicatingWhileAnotherThreadReads)
{
    auto clock = std::make_shared<BlockingClock>();
    SimLink sim(clock);
    // Before init there is no link, and isCommunicating reports true.
    EXPECT_TRUE(sim.client->isCommunicating()); // no link yet
    ASSERT_TRUE(sim.open().ok());
    EXPECT_FALSE(sim.client->isCommunicating());

    // The test depends on this latency making the transport pause on the blocking clock, which
    // holds the read in the middle of its exchange.
    sim.transport->setLatency(std::chrono::milliseconds(1));
    std::atomic<bool> readOk{false};
    std::thread reader([&] { readOk = sim.client->read({sim.object(20)}).ok(); });
    // Once the reader is inside pause, the exchange is in progress, so isCommunicating must be
    // true at this moment.
    ASSERT_TRUE(clock->entered.wait());
    EXPECT_TRUE(sim.client->isCommunicating());
    clock->release.open();
    reader.join();
    EXPECT_TRUE(readOk);
    EXPECT_FALSE(sim.client->isCommunicating());
}

TEST(TavoClientThreads, ExchangesOfSeveralThreadsDoNotMix)
{
    SimLink sim;
    ASSERT_TRUE(sim.open().ok());
    std::atomic<int> failures{0};
    // Each round writes base + i and reads the value back through a separate object; if the two
    // threads' exchanges mixed, a read-back would differ.
    auto run = [&](uint16_t id, uint8_t base) {
        for (uint8_t i = 0; i < 25; ++i) {
            auto object = sim.object(id);
            object->setData({static_cast<uint8_t>(base + i), 0});
            auto back = sim.object(id);
            if (!sim.client->write({object}).ok() || !sim.client->read({back}).ok() || back->data() != object->data())
                ++failures;
            (void)sim.client->isCommunicating();
            (void)sim.client->lastError();
        }
    };
    // The two threads use different ids, so each one's read-back depends only on its own writes.
    std::thread a(run, 521, 0);
    std::thread b(run, 553, 100);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    // The last round writes base + 24: 0 + 24 = 24 for id 521 and 100 + 24 = 124 for id 553.
    EXPECT_EQ(sim.server->value(521), (Bytes{24, 0}));
    EXPECT_EQ(sim.server->value(553), (Bytes{124, 0}));
}

TEST(TavoClientSetup, OperationsBeforeInitFailClearly)
{
    SimLink sim;
    // Each call made before init reports its own "not initialised" text, in the order of the
    // calls.
    EXPECT_FALSE(sim.client->read({sim.object(20)}).ok());
    EXPECT_TRUE(sim.client->identifyDevice().empty());
    EXPECT_FALSE(sim.client->isSecure());
    EXPECT_EQ(sim.client->login(), LoginResult::Failed);
    EXPECT_FALSE(sim.client->logout().ok());
    TavoClient::AdminSetupError error = ZEK_ADMIN_ERRORCODE_0;
    EXPECT_FALSE(sim.client->setupAdminAccount("admin", "secret", error).ok());
    // A setup refused before init still sets the error output to AdminSetupNotAnswered.
    EXPECT_EQ(error, TavoClient::AdminSetupNotAnswered);
    EXPECT_EQ(sim.texts(), (Texts{"TavoClient::read: not initialised", "TavoClient::identifyDevice: not initialised",
                                  "TavoClient::login: not initialised", "TavoClient::logout: not initialised",
                                  "TavoClient::setupAdminAccount: not initialised"}));
    // Calls before init leave the transfer flag set in lastError.
    EXPECT_TRUE(sim.client->lastError().transfer);
}

TEST(TavoClientSetup, InitNeedsATransport)
{
    SimLink sim;
    // No transport serves a connection without link; a USB connection that no scan
    // enumerated has no device to open.
    EXPECT_FALSE(sim.client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::None, "none")).ok());
    // A null transport is refused with the same text as a connection that has no link.
    EXPECT_FALSE(sim.client->init(SimLink::connection(), nullptr).ok());
    EXPECT_FALSE(sim.client->init(SimLink::connection()).ok());
    EXPECT_EQ(sim.texts(), (Texts{"TavoClient::init: no transport for this connection",
                                  "TavoClient::init: no transport for this connection",
                                  "TavoClient::init: transport init failed"}));
    EXPECT_EQ(sim.client->containerTransferClient(), nullptr);

    // A failed init drops the link that was there.
    ASSERT_TRUE(sim.open().ok());
    EXPECT_NE(sim.client->containerTransferClient(), nullptr);
    // A failing init on a client that was already open drops the old link instead of keeping it.
    EXPECT_FALSE(sim.client->init(SimLink::connection(), nullptr).ok());
    EXPECT_EQ(sim.client->containerTransferClient(), nullptr);
}

// A device without a secure-session server answers the handshake with an error packet: the
// login and the admin setup fail and the plain link stays as it was.
TEST_F(TavoClientTest, WithoutASecureSessionLoginAndAdminSetupKeepThePlainLink)
{
    const auto plain = sim.client->containerTransferClient();
    // This SimLink has no secure-session server, so the handshake fails and login returns Failed.
    EXPECT_EQ(sim.client->login(), LoginResult::Failed);
    EXPECT_FALSE(sim.client->logout().ok()); // the plain client has nothing to log out of
    TavoClient::AdminSetupError error = ZEK_ADMIN_ERRORCODE_0;
    EXPECT_FALSE(sim.client->setupAdminAccount("admin", "secret", error).ok());
    EXPECT_EQ(error, TavoClient::AdminSetupNotAnswered);
    EXPECT_EQ(sim.texts(), (Texts{"TavoClient::login: secure session could not be established",
                                  "TavoClient::setupAdminAccount: secure session could not be established"}));
    EXPECT_EQ(sim.client->containerTransferClient(), plain);
    EXPECT_FALSE(sim.client->isSecure());
    // No frame reached the object server: the failed handshakes never got as far as object access.
    EXPECT_EQ(sim.server->framesHandled(), 0u);

    sim.takeTexts();
    // The plain link stays usable for reads after the failed secure attempts.
    EXPECT_TRUE(sim.client->read(objects({20})).ok());
}

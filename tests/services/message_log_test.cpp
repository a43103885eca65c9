// The message-log reader against the message log of a simulated device, through the request
// queue and the encrypted link of a logged-in session, and the decoder of message codes.

#include "services/message_log.h"
#include "services/message_log_reader.h"

#include "log_session.h"
#include "sim/message_log_device.h"
#include "sim/operating_time.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <any>
#include <set>
#include <stdexcept>
#include <vector>

using MessageLog::LogEntry;
using MessageLog::messageDecode;

namespace {

// One entry as the reader's callback delivers it: the message code, its time stamp, and the
// device's operating time at reading.
struct Entry {
    uint16_t code;
    uint32_t timeStamp;
    uint32_t now;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << "{0x" << std::hex << entry.code << std::dec << " at " << entry.timeStamp << ", now " << entry.now << "}";
}

// The result's value holds an optional TavoClient error. std::any_cast throws bad_any_cast if it
// holds any other type.
std::optional<Vexa::TavoClient::Error> errorOf(const Result& result)
{
    return std::any_cast<std::optional<Vexa::TavoClient::Error>>(result.value);
}

// What one readAll handed over.
struct Reading {
    Result result;
    std::vector<int> progress;
    std::vector<Entry> entries;
};

// Fixture: a logged-in session (Technician by default) and a message-log device hooked into its
// object server. The operating time is set to 86400, which every entry then carries as its current
// time.
class MessageLogTest : public ::testing::Test {
protected:
    explicit MessageLogTest(uint32_t roles = LogSession::Technician)
        : session(roles)
        , log(std::make_shared<Sim::MessageLogDevice>(session.rig.objectServer))
    {
        Sim::setOperatingTime(*session.rig.objectServer, 86400);
    }

    // Adds entries until the log holds `count`; entry i has code 0x0100 + i (bit 15 set on
    // every third) and time stamp 1000 + i.
    void fill(size_t count)
    {
        // m_filled persists, so calling fill again with a larger count adds only the missing
        // entries. This is how the table loop grows the log through 0, 1, 9, 10 and 25 entries.
        for (; m_filled < count; ++m_filled)
            log->add(device(m_filled));
    }
    static Sim::MessageEntry device(size_t i)
    {
        // For example, i = 2 gives 0x8102 and i = 3 gives 0x0103.
        const auto code = static_cast<uint16_t>(0x0100 + i + (i % 3 == 2 ? 0x8000 : 0));
        return {code, static_cast<uint32_t>(1000 + i)};
    }
    static std::vector<Entry> expected(size_t from, size_t to)
    {
        std::vector<Entry> entries;
        for (size_t i = from; i < to; ++i)
            entries.push_back({device(i).code, device(i).timeStamp, 86400});
        return entries;
    }

    Reading readAll(const std::shared_ptr<Vexa::DataMap>& map = {})
    {
        // A test can pass its own DataMap. Otherwise the client's map is used.
        MessageLogReader reader(session.service, map ? map : session.client->dataMap());
        Reading reading;
        reading.result = reader.readAll([&](int percent) { reading.progress.push_back(percent); },
                                        [&](uint16_t code, uint32_t time, uint32_t now) {
                                            reading.entries.push_back({code, time, now});
                                        });
        return reading;
    }

    // Counts requests that reached the object server, used to check how many frames a reading
    // cost.
    uint64_t frames() const { return session.rig.objectServer->framesHandled(); }

    LogSession session;
    std::shared_ptr<Sim::MessageLogDevice> log;

private:
    size_t m_filled = 0;
};

} // namespace

// Every entry in the device's order, a progress per entry (the share already handed over)
// framed by 0 and 100, and one request per page select and page read.
TEST_F(MessageLogTest, ReadsTheWholeLogPageByPage)
{
    struct Case {
        size_t count;
        std::vector<int> progress;
    };
    // Progress per entry is the share already handed over. With 9 entries the values are 0 to 88
    // in steps of 100/9, truncated. The first 0 is the start and the last value is the closing
    // 100.
    const std::vector<Case> table{
        {0, {0, 100}},
        {1, {0, 0, 100}},
        {9, {0, 0, 11, 22, 33, 44, 55, 66, 77, 88, 100}},
        {10, {0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {25, {0, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100}},
    };
    for (const auto& c : table) {
        fill(c.count);
        const auto before = frames();
        const auto reading = readAll();
        EXPECT_TRUE(reading.result.ok()) << c.count;
        EXPECT_EQ(reading.entries, expected(0, c.count)) << c.count;
        EXPECT_EQ(reading.progress, c.progress) << c.count;
        // One count read, plus a page select and a page read for each page, where pages = count/10
        // + 1. So 25 entries cost 1 + 2*3 = 7 frames, and 10 entries cost 5 because the empty page
        // after them is still read.
        EXPECT_EQ(frames() - before, 1 + 2 * (c.count / 10 + 1)) << c.count;
    }
    // The device's page pointer stays at the last page read.
    EXPECT_EQ(session.rig.objectServer->value(MessageLog::ObjectId::kPageSelect), (std::vector<uint8_t>{2, 0}));
}

// A request that fails ends the reading with a failure and a final 100; the entries of the
// pages before stay with the caller and nothing more is asked of the device.
TEST_F(MessageLogTest, FailedRequestStopsTheReading)
{
    fill(25);
    struct Case {
        const char* fault;
        Sim::MessageLogFaults faults;
        size_t entries;
        uint64_t requests;
    };
    // Refusing the select of page 1 leaves page 0's 10 entries and costs the count read, page 0's
    // select and read, and the refused select. An unreadable page 2 keeps 20 entries and costs two
    // full pages plus page 2's select and read.
    const std::vector<Case> table{
        {"page select of page 1 refused", {.refuseSelectFrom = 1, .code = 4}, 10, 1 + 2 + 1},
        {"page select of page 0 refused", {.refuseSelectFrom = 0, .code = 11}, 0, 1 + 1},
        {"page 2 unreadable", {.refuseReadFrom = 2, .code = 8}, 20, 1 + 4 + 2},
    };
    for (const auto& c : table) {
        log->setFaults(c.faults);
        const auto selectsBefore = log->pageSelects();
        const auto before = frames();
        const auto reading = readAll();
        EXPECT_EQ(reading.result.code, 1) << c.fault;
        ASSERT_TRUE(errorOf(reading.result).has_value()) << c.fault;
        EXPECT_EQ(errorOf(reading.result)->tavoCode, c.faults.code) << c.fault;
        EXPECT_EQ(reading.entries, expected(0, c.entries)) << c.fault;
        ASSERT_GE(reading.progress.size(), 2u) << c.fault;
        // One progress value per delivered entry, plus the starting 0 and the closing 100.
        EXPECT_EQ(reading.progress.size(), c.entries + 2) << c.fault;
        EXPECT_EQ(reading.progress.back(), 100) << c.fault;
        EXPECT_EQ(frames() - before, c.requests) << c.fault;
        // The device counts only the selects it accepted: a refused select adds none, while a
        // refused read follows a select that was accepted.
        EXPECT_EQ(log->pageSelects() - selectsBefore, c.entries / 10 + (c.faults.refuseReadFrom ? 1 : 0)) << c.fault;
    }
}

class MessageLogWithoutReadRole : public MessageLogTest {
protected:
    // SecurityAdmin alone lacks the read role of the log, so the very first read is refused.
    MessageLogWithoutReadRole()
        : MessageLogTest(LogSession::SecurityAdmin)
    {
    }
};

TEST_F(MessageLogWithoutReadRole, RefusedCountEndsAtOnce)
{
    fill(3);
    const auto reading = readAll();
    EXPECT_EQ(reading.result.code, 1);
    EXPECT_EQ(errorOf(reading.result)->tavoCode, 11); // AccessDenied
    EXPECT_TRUE(reading.entries.empty());
    EXPECT_EQ(reading.progress, (std::vector<int>{0, 100}));
    EXPECT_EQ(log->pageSelects(), 0u);
}

// An empty callback is one the caller does not want: the reading goes on without it.
TEST_F(MessageLogTest, EmptyCallbacksAreNotWanted)
{
    fill(12);
    MessageLogReader reader(session.service, session.client->dataMap());

    // Even with no callbacks, all 12 entries are read, which takes 2 pages.
    EXPECT_TRUE(reader.readAll({}, {}).ok());
    EXPECT_EQ(log->pageReads(), 2u);

    std::vector<int> progress;
    EXPECT_TRUE(reader.readAll([&](int percent) { progress.push_back(percent); }, {}).ok());
    // 12 entries plus the starting 0 and the closing 100.
    EXPECT_EQ(progress.size(), 14u);

    std::vector<uint16_t> codes;
    EXPECT_TRUE(reader.readAll({}, [&](uint16_t code, uint32_t, uint32_t) { codes.push_back(code); }).ok());
    EXPECT_EQ(codes.size(), 12u);
}

// A callback's exception reaches the caller; the reader can read again afterwards.
TEST_F(MessageLogTest, CallbackExceptionReachesTheCaller)
{
    fill(15);
    MessageLogReader reader(session.service, session.client->dataMap());
    size_t seen = 0;
    // The 12th entry is on the second page, so the exception leaves the reading midway.
    EXPECT_THROW(reader.readAll({},
                                [&](uint16_t, uint32_t, uint32_t) {
                                    if (++seen == 12)
                                        throw std::runtime_error("model gone");
                                }),
                 std::runtime_error);
    std::vector<Entry> entries;
    // A fresh reading starts again at page 0 and returns all 15 entries, so the aborted reading
    // left nothing behind that skips or repeats entries.
    EXPECT_TRUE(reader.readAll({}, [&](uint16_t code, uint32_t time, uint32_t now) { entries.push_back({code, time, now}); })
                    .ok());
    EXPECT_EQ(entries, expected(0, 15));
}

namespace {

// The compiled-in map without the page-select object.
class MapWithoutPageSelect : public Vexa::DataMap {
public:
    // Everything is delegated to the compiled-in map except kPageSelect, which reports size 0, an
    // Invalid type and no roles.
    bool supports(uint64_t code) const override { return m_base->supports(code); }
    std::string name(uint16_t id) const override { return m_base->name(id); }
    uint16_t size(uint16_t id) const override { return known(id) ? m_base->size(id) : 0; }
    Vexa::NetworkObject::DisplayType type(uint16_t id) const override
    {
        return known(id) ? m_base->type(id) : Vexa::NetworkObject::DisplayType::Invalid;
    }
    Roles readRoles(uint16_t id) const override { return known(id) ? m_base->readRoles(id) : Roles{}; }
    Roles writeRoles(uint16_t id) const override { return known(id) ? m_base->writeRoles(id) : Roles{}; }

private:
    static bool known(uint16_t id) { return id != MessageLog::ObjectId::kPageSelect; }
    std::shared_ptr<Vexa::DataMap> m_base = Vexa::DataMap::create();
};

} // namespace

TEST_F(MessageLogTest, InvalidObjectsAreReportedAndFail)
{
    fill(5);
    LogCapture capture;
    const auto reading = readAll(std::make_shared<MapWithoutPageSelect>());
    // Logged exactly once. The reading fails before any page select reaches the device.
    EXPECT_EQ(capture.lines().count(QStringLiteral("MessageLogReader: Network Opbjects Invalid")), 1);
    EXPECT_EQ(reading.result.code, 1);
    EXPECT_TRUE(reading.entries.empty());
    EXPECT_EQ(reading.progress, (std::vector<int>{0, 100}));
    EXPECT_EQ(log->pageSelects(), 0u);
}

TEST(MessageLogDecode, Codes)
{
    struct Case {
        uint16_t raw;
        LogEntry entry;
    };
    // Each row is raw, then bit, level, code, state and known. For 0x80C3, bit 15 set gives state
    // false, and code 195 is at least 192, so level 0 and bit 195 mod 64 = 3.
    const std::vector<Case> table{
        {0x80C3, {uint64_t{1} << 3, 0, 195, false, true}},
        {0x00C3, {uint64_t{1} << 3, 0, 195, true, true}},
        {0x0062, {uint64_t{1} << 34, 2, 98, std::nullopt, true}},
        {0x8062, {uint64_t{1} << 34, 2, 98, std::nullopt, true}},
        {0x0005, {uint64_t{1} << 5, 3, 5, true, false}},
        {0x00A0, {uint64_t{1} << 32, 1, 160, true, true}},
        {0x0140, {uint64_t{1} << 0, 0, 320, true, true}},
        {0x00CA, {uint64_t{1} << 10, 0, 202, true, false}},
        {0x0080, {uint64_t{1} << 0, 1, 128, true, false}},
        {0x0040, {uint64_t{1} << 0, 2, 64, true, false}},
        {0x007F, {uint64_t{1} << 63, 2, 127, true, false}},
        {0x0000, {uint64_t{1} << 0, 3, 0, std::nullopt, false}},
        {0x800B, {uint64_t{1} << 11, 3, 11, false, true}},
        {0xFFFF, {uint64_t{1} << 63, 0, 0x7FFF, false, false}},
    };
    for (const auto& c : table)
        EXPECT_EQ(messageDecode(c.raw), c.entry) << std::hex << c.raw;
}

// Every code against the lists of known messages and plain events, number by number.
TEST(MessageLogDecode, EveryCodeAgainstTheMessageLists)
{
    std::set<int> knownWarnings{82, 83, 85, 86, 89, 90, 91, 125};
    for (int n = 95; n <= 114; ++n)
        knownWarnings.insert(n);
    for (int n = 117; n <= 122; ++n)
        knownWarnings.insert(n);
    const std::set<int> knownInformation{1, 2, 3, 4, 8, 9, 10, 11};
    const std::set<int> plainInformation{0, 1, 2, 3, 8, 9, 10};

    // Checks all 65536 raw values. The low 15 bits are the number and bit 15 marks it cleared.
    // Numbers from 192 up are level 0, 128 to 191 level 1, 64 to 127 level 2, and below 64 level
    // 3. The bit is 1 shifted by the number modulo 64.
    for (uint32_t raw = 0; raw <= 0xFFFF; ++raw) {
        const int n = static_cast<int>(raw & 0x7FFF);
        const bool cleared = (raw & 0x8000) != 0;
        int level = 3;
        bool known = knownInformation.contains(n);
        bool plain = plainInformation.contains(n);
        if (n >= 192) {
            level = 0;
            // From 192 up, only numbers with n mod 64 at most 9 are known. So 0x0140 (320,
            // remainder 0) is known, while 0x7FFF (remainder 63) is not.
            known = n % 64 <= 9;
            plain = false;
        } else if (n >= 128) {
            level = 1;
            known = n >= 160 && n <= 167;
            plain = false;
        } else if (n >= 64) {
            level = 2;
            known = knownWarnings.contains(n);
            // Numbers 96 to 104 are plain events, which carry no state even though they are known
            // warnings.
            plain = n >= 96 && n <= 104;
        }
        const LogEntry entry = messageDecode(static_cast<uint16_t>(raw));
        ASSERT_EQ(entry.code, n) << raw;
        ASSERT_EQ(entry.level, level) << raw;
        ASSERT_EQ(entry.bit, uint64_t{1} << (n % 64)) << raw;
        ASSERT_EQ(entry.known, known) << raw;
        ASSERT_EQ(entry.state, plain ? std::nullopt : std::optional<bool>(!cleared)) << raw;
    }
}

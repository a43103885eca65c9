// The audit-log reader and the entry formatter against the audit log of a simulated device,
// through the request queue and the encrypted link of a logged-in session.

#include "services/audit_log_entry_formater.h"
#include "services/audit_log_reader.h"

#include "audit_log_text.h"

#include "log_session.h"
#include "sim/audit_log_device.h"
#include "sim/operating_time.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using AuditLog::Event;
using AuditLog::EventCategory;
using AuditLog::EventType;
using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

namespace {

using AuditLogText::Who;
using AuditLogText::withText;

struct Row {
    int32_t category;
    int32_t type;
    int32_t event;
    uint32_t timeStamp;
    uint32_t utc;
    int32_t state;
    std::string text;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{" << row.category << "/" << row.type << " event " << row.event << " at " << row.timeStamp << " utc "
               << row.utc << " state " << row.state << ": " << row.text << "}";
}

// The entry-data object's text part: the text, then the zero bytes that fill the object.
std::string filledText(const std::string& text) { return text + std::string(200 - text.size(), '\0'); }

std::optional<Vexa::TavoClient::Error> errorOf(const Result& result)
{
    return std::any_cast<std::optional<Vexa::TavoClient::Error>>(result.value);
}

// How a program reads the whole log: every category and type, each list newest first until
// its end (event 0) or until the device's iteration comes round: to an entry later than the
// one before, or to the list's newest entry again (a list whose entries share one time
// stamp, a list of one entry).
std::vector<Row> readWholeLog(AuditLog::Reader& reader, const AuditLog::EntryFormater& formater)
{
    std::vector<Row> rows;
    for (int32_t category = 0; category < AuditLog::kEventCategoryCount; ++category) {
        for (int32_t type = 0; type < AuditLog::kEventTypeCount; ++type) {
            if (!reader.begin(EventCategory{category}, EventType{type}).ok())
                continue;
            uint32_t previous = UINT32_MAX;
            std::optional<std::tuple<Event, uint32_t, uint32_t, Bytes>> newest;
            while (reader.read().ok()) {
                const auto data = reader.currentEntryData();
                const auto key = std::make_tuple(reader.currentEvent(), reader.currentTimeStamp(),
                                                 reader.currentTimeStampUTC(), Bytes(data.begin(), data.end()));
                if (reader.currentEvent() == Event::NoEvent || reader.currentTimeStamp() > previous || key == newest)
                    break;
                if (!newest)
                    newest = key;
                previous = reader.currentTimeStamp();
                rows.push_back({category, type, static_cast<int32_t>(reader.currentEvent()), reader.currentTimeStamp(),
                                reader.currentTimeStampUTC(), static_cast<int32_t>(reader.currentState()),
                                formater.format(reader.currentEvent(), reader.currentEntryData())});
                if (!reader.next().ok())
                    break;
            }
        }
    }
    return rows;
}

class AuditLogReaderTest : public ::testing::Test {
protected:
    explicit AuditLogReaderTest(uint32_t roles = LogSession::SecurityAdmin | LogSession::Technician)
        : session(roles)
        , log(std::make_shared<Sim::AuditLogDevice>(session.rig.objectServer))
        , reader(session.service, session.client->dataMap())
    {
    }

    void add(uint16_t category, uint16_t type, uint16_t event, uint32_t time, Bytes data = {}, uint16_t state = 1)
    {
        ASSERT_TRUE(log->add({event, category, type, state, time, 1700000000u + time, std::move(data)}));
    }

    LogSession session;
    std::shared_ptr<Sim::AuditLogDevice> log;
    AuditLog::Reader reader;
};

// A log with one entry of each data shape, spread over the lists, some lists empty.
class SeededAuditLogTest : public AuditLogReaderTest {
protected:
    void SetUp() override
    {
        add(0, 0, 21, 100);                                   // B: restart, older
        add(0, 0, 27, 180, {0x03, 0x00});                     // C: user login, newer
        add(0, 1, 2, 200, {0x02}, 0);                         // A
        add(0, 2, 28, 300, withText({}, "service"));          // D
        add(1, 0, 33, 400, {0x01});                           // E
        add(1, 1, 44, 500, {0x00, 0x05, 0x00});               // F
        add(1, 2, 46, 600, {0x02, 0x00, 0x00, 0x2A, 0x00});  // G
        add(2, 0, 61, 700, {0x00, 0x01, 0x00, 0x03, 0x00});  // H
        add(2, 1, 49, 800, withText({0x00, 0x03, 0x00, 0x02, 0x00}, "Key A"s + '\0'));  // I
        add(2, 2, 68, 900, {0x00, 0x01, 0x00, 0x01, 0x00, 0x04, 0, 0, 0, 0x06, 0, 0, 0}); // J
        add(3, 0, 69, 1000, {0x02, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0x05, 0, 0, 0});   // K
        add(3, 1, 80, 1100, {0x01, 0x02, 0x00, 0x05, 0x00});  // L
        add(3, 2, 85, 1200, {0x00, 0x07, 0x00});              // M
        add(4, 0, 11, 1300, {0x01});                          // not a known event
        add(4, 1, 60, 1400, withText({0x00, 0x02, 0x00, 0x02, 0x00}, "<b>x</b>"));
        add(5, 2, 29, 1500, withText({}, "<img src=x>&"));
        Sim::setOperatingTime(*session.rig.objectServer, 5000);
    }

    static std::vector<Row> expectedRows()
    {
        return {
            {0, 0, 27, 180, 1700000180, 1, Who + "UserAccount #3"},
            {0, 0, 21, 100, 1700000100, 1, ""},
            {0, 1, 2, 200, 1700000200, 0, "Controller: Safety controller 2"},
            {0, 2, 28, 300, 1700000300, 1, Who + filledText("service")},
            {1, 0, 33, 400, 1700000400, 1, "Interface: USB"},
            {1, 1, 44, 500, 1700000500, 1, Who + "UserAccount #5"},
            {1, 2, 46, 600, 1700000600, 1, Who + "Local <b><u>What:</u></b> Parameter #42"},
            {2, 0, 61, 700, 1700000700, 1, Who + "UserAccount #1 <b><u>Where:</u></b> Slot #3"},
            {2, 1, 49, 800, 1700000800, 1,
             Who + "UserAccount #3 <b><u>Where:</u></b> Slot #2<br><b><u>Name:</u></b> 'Key A'"},
            {2, 2, 68, 900, 1700000900, 1,
             Who + "UserAccount #1 <b><u>Where:</u></b> Slot #1<br><b><u>Change:</u></b> 4 -> 6"},
            {3, 0, 69, 1000, 1700001000, 1,
             Who + "Local <b><u>Where:</u></b> Slot #0<br><b><u>Change:</u></b> None -> 1,3"},
            {3, 1, 80, 1100, 1700001100, 1, "SystemAccount #2Slot #5"},
            {3, 2, 85, 1200, 1700001200, 1, "UserAccount #7"},
            {4, 0, 11, 1300, 1700001300, 1, "AuditLog Event #11"},
            {4, 1, 60, 1400, 1700001400, 1,
             Who + "UserAccount #2 <b><u>Where:</u></b> Slot #2<br><b><u>Name:</u></b> '&lt;b&gt;x&lt;/b&gt;'"},
            // The escaped text, then the zero bytes after the 12 bytes of the raw one.
            {5, 2, 29, 1500, 1700001500, 1, Who + "&lt;img src=x&gt;&amp;" + std::string(200 - 12, '\0')},
        };
    }
};

} // namespace

TEST_F(SeededAuditLogTest, WalksEveryListAndFormatsEachEntry)
{
    const AuditLog::EntryFormater formater;
    EXPECT_EQ(reader.currentTime(), 5000u);
    const auto rows = readWholeLog(reader, formater);
    EXPECT_EQ(rows, expectedRows());
    EXPECT_EQ(log->starts(), 18u);
}

TEST_F(SeededAuditLogTest, IterationThatComesRoundEndsAtTheOldestEntry)
{
    log->setWrapsAround(true);
    const AuditLog::EntryFormater formater;
    EXPECT_EQ(readWholeLog(reader, formater), expectedRows());
}

TEST_F(SeededAuditLogTest, ReadAfterTheEndGivesNoEventAndKeepsReading)
{
    ASSERT_TRUE(reader.begin(EventCategory{0}, EventType::Uncritical).ok());
    for (const auto expected : {Event::LoginUser, Event::Restart, Event::NoEvent, Event::NoEvent}) {
        ASSERT_TRUE(reader.read().ok());
        EXPECT_EQ(reader.currentEvent(), expected);
        ASSERT_TRUE(reader.next().ok());
    }
    EXPECT_EQ(reader.currentTimeStamp(), 0u);
    EXPECT_EQ(reader.currentEntryData().size(), 200u);
    // A new begin starts the list again at its newest entry.
    ASSERT_TRUE(reader.begin(EventCategory{0}, EventType::Uncritical).ok());
    ASSERT_TRUE(reader.read().ok());
    EXPECT_EQ(reader.currentEvent(), Event::LoginUser);
}

// Faults of the device and what the reader must do: fail, and keep what it had.
TEST_F(SeededAuditLogTest, DeviceRefusals)
{
    ASSERT_TRUE(reader.begin(EventCategory{2}, EventType::Relevant).ok());
    ASSERT_TRUE(reader.read().ok());
    const Bytes tokenAdd(reader.currentEntryData().begin(), reader.currentEntryData().end());
    ASSERT_EQ(reader.currentEvent(), Event::TokenAdd);

    // Refused entry read (FunctionBusy): the fields keep the entry before.
    log->setFaults({.refuseRead = 7});
    const Result read = reader.read();
    EXPECT_EQ(read.code, 1);
    EXPECT_EQ(reader.currentEvent(), Event::TokenAdd);
    EXPECT_EQ(reader.currentTimeStamp(), 800u);
    EXPECT_EQ(reader.currentTimeStampUTC(), 1700000800u);
    EXPECT_EQ(static_cast<int32_t>(reader.currentState()), 1);
    EXPECT_EQ(Bytes(reader.currentEntryData().begin(), reader.currentEntryData().end()), tokenAdd);

    // Refused advance: next fails with the device's code.
    log->setFaults({.refuseNext = 7});
    const Result next = reader.next();
    EXPECT_EQ(next.code, 1);
    ASSERT_TRUE(errorOf(next).has_value());
    EXPECT_EQ(errorOf(next)->tavoCode, 7);

    // Refused start: begin fails, the iteration does not start.
    log->setFaults({.refuseStart = 12});
    const auto startsBefore = log->starts();
    const Result begin = reader.begin(EventCategory{0}, EventType::Uncritical);
    EXPECT_EQ(begin.code, 1);
    ASSERT_TRUE(errorOf(begin).has_value());
    EXPECT_EQ(errorOf(begin)->tavoCode, 12);
    EXPECT_EQ(log->starts(), startsBefore);

    log->setFaults({});
    EXPECT_TRUE(reader.begin(EventCategory{0}, EventType::Uncritical).ok());
}

// A selection the device refuses is never followed by the start function.
TEST_F(SeededAuditLogTest, RefusedSelectionNeverStartsTheIteration)
{
    const std::vector<std::pair<int32_t, int32_t>> refused{{6, 0}, {0, 3}, {-1, 0}};
    for (const auto& [category, type] : refused) {
        const Result begin = reader.begin(EventCategory{category}, EventType{type});
        EXPECT_EQ(begin.code, 1) << category << "/" << type;
        EXPECT_FALSE(begin.value.has_value());
    }
    EXPECT_EQ(session.rig.objectServer->executions(AuditLog::ObjectId::kStartIteration), 0u);
    EXPECT_EQ(log->starts(), 0u);
}

class AuditLogWithoutAdminRole : public AuditLogReaderTest {
protected:
    AuditLogWithoutAdminRole()
        : AuditLogReaderTest(LogSession::Technician)
    {
    }
};

// Only the security administrator may read the log; the device's refusal reaches the caller.
TEST_F(AuditLogWithoutAdminRole, DeviceRefusesTheLog)
{
    add(0, 0, 21, 100);
    const Result begin = reader.begin(EventCategory{0}, EventType::Uncritical);
    EXPECT_EQ(begin.code, 1);
    EXPECT_FALSE(reader.read().ok());
    EXPECT_EQ(reader.currentEvent(), Event::NoEvent);
    EXPECT_TRUE(reader.currentEntryData().empty());
    const Result next = reader.next();
    ASSERT_TRUE(errorOf(next).has_value());
    EXPECT_EQ(errorOf(next)->tavoCode, 11); // AccessDenied
    EXPECT_EQ(log->starts(), 0u);
}

class AuditLogAdminOnly : public AuditLogReaderTest {
protected:
    AuditLogAdminOnly()
        : AuditLogReaderTest(LogSession::SecurityAdmin)
    {
    }
};

// The operating-time object is not the administrator's: a refused read is no time, not 0.
TEST_F(AuditLogAdminOnly, RefusedOperatingTimeIsEmpty)
{
    Sim::setOperatingTime(*session.rig.objectServer, 77);
    EXPECT_EQ(reader.currentTime(), std::nullopt);
    EXPECT_TRUE(reader.begin(EventCategory{0}, EventType::Uncritical).ok());
}

namespace {

// The compiled-in map with some objects given other sizes, as another device's map might.
class ResizedMap : public Vexa::DataMap {
public:
    explicit ResizedMap(std::map<uint16_t, uint16_t> sizes)
        : m_base(Vexa::DataMap::create())
        , m_sizes(std::move(sizes))
    {
    }
    bool supports(uint64_t code) const override { return m_base->supports(code); }
    std::string name(uint16_t id) const override { return m_base->name(id); }
    uint16_t size(uint16_t id) const override { return m_sizes.contains(id) ? m_sizes.at(id) : m_base->size(id); }
    Vexa::NetworkObject::DisplayType type(uint16_t id) const override
    {
        return m_sizes.contains(id) ? Vexa::NetworkObject::DisplayType::Blob : m_base->type(id);
    }
    Roles readRoles(uint16_t id) const override { return m_base->readRoles(id); }
    Roles writeRoles(uint16_t id) const override { return m_base->writeRoles(id); }

private:
    std::shared_ptr<Vexa::DataMap> m_base;
    std::map<uint16_t, uint16_t> m_sizes;
};

} // namespace

// Objects shorter than their fields read as 0; a selector that is not 16 bits wide is sent
// as it was made, not with the selection squeezed into it.
TEST_F(AuditLogReaderTest, ObjectsOfOtherSizes)
{
    using namespace AuditLog::ObjectId;
    auto& server = *session.rig.objectServer;
    const uint32_t admin = Sim::RoleBits::SecurityAdmin;
    server.define({kIterationCategory, 4, admin, admin});
    server.define({kEntryEvent, 1, admin, 0});
    server.define({kEntryOperatingTime, 2, admin, 0});
    server.define({kEntryState, 1, admin, 0});
    for (const uint16_t id : {kEntryEvent, kEntryOperatingTime, kEntryState})
        server.setReadHook(id, nullptr);
    ASSERT_TRUE(server.setValue(kIterationCategory, {9, 9, 9, 9}));
    ASSERT_TRUE(server.setValue(kEntryEvent, {27}));
    ASSERT_TRUE(server.setValue(kEntryOperatingTime, {0x34, 0x12}));
    ASSERT_TRUE(server.setValue(kEntryState, {1}));
    add(0, 2, 44, 500, {0x00, 0x05, 0x00});

    AuditLog::Reader resized(session.service, std::make_shared<ResizedMap>(std::map<uint16_t, uint16_t>{
                                                  {kIterationCategory, 4}, {kEntryEvent, 1},
                                                  {kEntryOperatingTime, 2}, {kEntryState, 1}}));
    ASSERT_TRUE(resized.begin(EventCategory{3}, EventType::Critical).ok());
    EXPECT_EQ(server.value(kIterationCategory), Bytes(4, 0));
    EXPECT_EQ(server.value(kIterationType), (Bytes{2, 0}));
    ASSERT_TRUE(resized.read().ok());
    EXPECT_EQ(resized.currentEvent(), Event::NoEvent);
    EXPECT_EQ(resized.currentTimeStamp(), 0u);
    EXPECT_EQ(static_cast<int32_t>(resized.currentState()), 0);
    EXPECT_EQ(resized.currentTimeStampUTC(), 1700000500u);
    ASSERT_EQ(resized.currentEntryData().size(), 200u);
    EXPECT_EQ(resized.currentEntryData()[1], 0x05);
}

namespace {

// A map that knows no object at all.
class EmptyMap : public ResizedMap {
public:
    EmptyMap()
        : ResizedMap({})
    {
    }
    uint16_t size(uint16_t) const override { return 0; }
    Vexa::NetworkObject::DisplayType type(uint16_t) const override { return Vexa::NetworkObject::DisplayType::Invalid; }
};

} // namespace

// An object the map does not know stops the reader before any request.
TEST_F(AuditLogReaderTest, UnknownObjectsFailWithoutRequests)
{
    Sim::setOperatingTime(*session.rig.objectServer, 9);
    AuditLog::Reader blind(session.service, std::make_shared<EmptyMap>());
    const auto frames = session.rig.objectServer->framesHandled();
    EXPECT_FALSE(blind.begin(EventCategory{0}, EventType::Uncritical).ok());
    EXPECT_FALSE(blind.read().ok());
    EXPECT_EQ(blind.currentTime(), std::nullopt);
    EXPECT_EQ(session.rig.objectServer->framesHandled(), frames);
}

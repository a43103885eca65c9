/*
 * Unit tests for EntryFormater. Each test builds its own formater, may install message, user-role
 * and token sources, and compares format(event, data) with the expected rich text over tables of
 * cases. kShapes groups event numbers by the text shape their data gives, so one data block can
 * check every known event while every other value must give the numbered fallback. Further tests
 * cover escaping of device text, empty and throwing sources, durations from seconds, and
 * formatting on several threads at once.
 */
#include "services/audit_log_entry_formater.h"

#include "audit_log_text.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using AuditLog::EntryFormater;
using AuditLog::Event;
using AuditLog::Message;
using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

namespace {

using AuditLogText::Who;
using AuditLogText::withText;

// One table row: a raw event number, the entry's bytes and the exact text expected.
struct FormatCase {
    int32_t event;
    Bytes data;
    std::string text;
};

// Takes a plain int32_t and casts it, so tables can hold values outside the known events, such as
// -3 or 96.
std::string format(const EntryFormater& formater, int32_t event, const Bytes& data)
{
    return formater.format(static_cast<Event>(event), data);
}

// The events of each line shape.
const std::vector<std::pair<char, std::vector<int32_t>>> kShapes{
    {'A', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {'B', {21, 30, 31, 32, 73, 94, 95}},
    {'C', {27}},
    {'D', {28, 29}},
    {'E', {33, 34}},
    {'F', {38, 44, 45}},
    {'G', {46, 47}},
    {'H', {50, 52, 53, 54, 55, 56, 57, 61, 63, 64, 65, 66, 67, 70, 71, 72}},
    {'I', {49, 51, 60, 62}},
    {'J', {58, 68}},
    {'K', {59, 69}},
    {'L', {78, 79, 80, 82, 83, 84}},
    {'M', {81, 85}},
};

} // namespace

TEST(AuditLogEntryFormater, DefaultTexts)
{
    // No sources are installed, so these rows pin down the built-in labels and how short or odd
    // data is shown.
    const EntryFormater formater;
    // Multi-byte fields are little-endian: in the event 46 row, bytes 0x2A, 0x01 give 0x012A =
    // 298, and bytes 0x09, 0x00 give account #9. A 16-bit field cut short by the data reads as
    // 65535, as the second event 27 row and the three-byte event 46 row show.
    const std::vector<FormatCase> table{
        {49, withText({0x00, 0x03, 0x00, 0x02, 0x00}, "Key A"s + '\0'),
         Who + "UserAccount #3 <b><u>Where:</u></b> Slot #2<br><b><u>Name:</u></b> 'Key A'"},
        {33, {0x01}, "Interface: USB"},
        {33, {0x07}, "Interface: "},
        {34, {}, "Interface: "},
        {2, {0x02}, "Controller: Safety controller 2"},
        {2, {0x00}, "Controller: Communication controller"},
        {1, {}, "Controller: "},
        {69, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00},
         Who + "Local <b><u>Where:</u></b> Slot #0<br><b><u>Change:</u></b> None -> 1,3"},
        {59, {0x01, 0x04, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00},
         Who + "SystemAccount #4 <b><u>Where:</u></b> Slot #1<br><b><u>Change:</u></b> 1,32 -> None"},
        {68, {0x00, 0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00},
         Who + "UserAccount #1 <b><u>Where:</u></b> Slot #1<br><b><u>Change:</u></b> 4 -> 6"},
        // Role masks missing from the data read as all ones, which the default shows signed.
        {58, {0x01, 0x00, 0x00, 0x03, 0x00},
         Who + "SystemAccount #0 <b><u>Where:</u></b> Slot #3<br><b><u>Change:</u></b> -1 -> -1"},
        {80, {0x01, 0x02, 0x00, 0x05, 0x00}, "SystemAccount #2Slot #5"},
        {81, {0x00, 0x07, 0x00}, "UserAccount #7"},
        {81, {0x03, 0x07, 0x00}, ""},
        {81, {0x00, 0x07}, ""},
        {46, {0x02, 0x00, 0x00}, Who + "Local <b><u>What:</u></b> Parameter #65535"},
        {46, {0x00, 0x09, 0x00, 0x2A, 0x01}, Who + "UserAccount #9 <b><u>What:</u></b> Parameter #298"},
        {27, {0x03, 0x00}, Who + "UserAccount #3"},
        {27, {0x03}, Who + "UserAccount #65535"},
        {28, withText({}, "svc"s + '\0' + 'x'), Who + "svc"s + '\0' + 'x'},
        {38, {0x05}, Who},
        {21, {0x01, 0x02}, ""},
        {0, {}, "Invalid Event"},
        {11, {}, "AuditLog Event #11"},
        {96, {0x00, 0x01, 0x00}, "AuditLog Event #96"},
        {-3, {}, "AuditLog Event #-3"},
    };
    for (const auto& c : table)
        EXPECT_EQ(format(formater, c.event, c.data), c.text) << "event " << c.event;
}

// One data block read through every line shape: each of the 60 events shows its shape's
// text, and every other value the fallback.
TEST(AuditLogEntryFormater, EveryEventHasItsShape)
{
    // Kind 1 and index 2, a 16-bit 5, 32-bit 6 and 65, a zero byte.
    const Bytes data{0x01, 0x02, 0x00, 0x05, 0x00, 0x06, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00};
    // Kind byte 1 and index bytes 0x02, 0x00 give "SystemAccount #2", and the 16-bit 5 at bytes
    // 3–4 becomes the slot.
    const std::string f = Who + "SystemAccount #2";
    const std::string h = f + " <b><u>Where:</u></b> Slot #5";
    // Shape C reads the first two bytes as one index, so 0x01, 0x02 gives 0x0201 = 513. Shape K
    // shows masks as 1-based bit lists: 6 has bits 1 and 2 set, giving "2,3", and 65 = 0x41 gives
    // "1,7". Shape I's name stops at the first zero byte after 0x06, while shape D keeps all 13
    // bytes.
    const std::map<char, std::string> texts{
        {'A', "Controller: Safety controller 1"},
        {'B', ""},
        {'C', Who + "UserAccount #513"},
        {'D', Who + std::string(data.begin(), data.end())},
        {'E', "Interface: USB"},
        {'F', f},
        {'G', f + " <b><u>What:</u></b> Parameter #5"},
        {'H', h},
        {'I', h + "<br><b><u>Name:</u></b> '\x06'"},
        {'J', h + "<br><b><u>Change:</u></b> 6 -> 65"},
        {'K', h + "<br><b><u>Change:</u></b> 2,3 -> 1,7"},
        {'L', "SystemAccount #2Slot #5"},
        {'M', "SystemAccount #2"},
    };

    const EntryFormater formater;
    // Event 0 is seeded as known because it gives "Invalid Event" rather than the numbered
    // fallback.
    std::set<int32_t> known{0};
    for (const auto& [shape, events] : kShapes) {
        for (const int32_t event : events) {
            known.insert(event);
            EXPECT_EQ(format(formater, event, data), texts.at(shape)) << "event " << event << ", shape " << shape;
        }
    }
    // The shapes list 59 events, which with event 0 makes 60, so any event listed under two shapes
    // would lower the count.
    ASSERT_EQ(known.size(), 60u);
    for (int32_t event = 0; event < 300; ++event) {
        if (!known.contains(event)) {
            EXPECT_EQ(format(formater, event, data), "AuditLog Event #" + std::to_string(event));
        }
    }
    EXPECT_EQ(format(formater, 0, data), "Invalid Event");
}

// Names and texts from the device go into rich text: their markup characters must stay
// characters.
TEST(AuditLogEntryFormater, DeviceTextsAreEscaped)
{
    const EntryFormater formater;
    const Bytes userSlot{0x00, 0x01, 0x00, 0x04, 0x00};
    const std::string nameLine = Who + "UserAccount #1 <b><u>Where:</u></b> Slot #4<br><b><u>Name:</u></b> '";
    const std::vector<FormatCase> table{
        {60, withText(userSlot, "<b>x</b>"), nameLine + "&lt;b&gt;x&lt;/b&gt;'"},
        {62, withText(userSlot, "<img src=\"http://host/a.png\">"), nameLine + "&lt;img src=\"http://host/a.png\"&gt;'"},
        {49, withText(userSlot, "R&D"s + '\0' + "<b>"), nameLine + "R&amp;D'"},
        {51, withText(userSlot, "&lt;"), nameLine + "&amp;lt;'"},
        {28, withText({}, "<a href=x>svc</a>"), Who + "&lt;a href=x&gt;svc&lt;/a&gt;"},
        {29, withText({}, "M&M"s + '\0' + "<"), Who + "M&amp;M"s + '\0' + "&lt;"},
    };
    for (const auto& c : table)
        EXPECT_EQ(format(formater, c.event, c.data), c.text) << "event " << c.event;
}

TEST(AuditLogEntryFormater, InstalledSources)
{
    EntryFormater formater;
    // Appended piece by piece: "[" + std::to_string(...) trips GCC 12's -Wrestrict at -O3.
    formater.setMessageFormater([](Message message) {
        std::string text = "[";
        text += std::to_string(static_cast<int>(message));
        text += ']';
        return text;
    });
    formater.setUserRoleFormater([](int roles) { return roles == 4 ? std::string("Technician") : std::string("?"); });
    formater.setTokenFormater([](int tokens) {
        std::string text = "T";
        text += std::to_string(tokens);
        return text;
    });

    // User kind 0, index 1, slot 2, old mask 0 and new mask 4.
    const Bytes change{0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    // Message numbers in brackets replace every built-in label. The event 68 row's role source
    // turns 4 into "Technician" and 2 into "?". The event 69 row's empty old mask gives message 12
    // instead of a token text.
    const std::vector<FormatCase> table{
        {68, change, "[0] [9]1 [2] [5]2<br>[4] ? -> Technician"},
        {69, change, "[0] [9]1 [2] [5]2<br>[4] [12] -> T4"},
        {33, {0x02}, "[7] [18]"},
        {3, {0x01}, "[6] [14]"},
        {80, {0x02, 0x01, 0x00, 0x03, 0x00}, "[11][5]3"},
    };
    for (const auto& c : table)
        EXPECT_EQ(format(formater, c.event, c.data), c.text) << "event " << c.event;
}

// An empty source is an unwanted one: the parts that use it give empty texts.
TEST(AuditLogEntryFormater, EmptySources)
{
    EntryFormater formater;
    formater.setMessageFormater({});
    formater.setUserRoleFormater({});
    formater.setTokenFormater({});
    // Kind 2 (local), slot 2, masks 1 and 4. With all three sources empty only the slot number and
    // the separators are left.
    const Bytes change{0x02, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    const std::vector<FormatCase> table{
        {33, {0x00}, " "},
        {68, change, "   2<br> "},
        {69, change, "   2<br> "},
        {0, {}, "Invalid Event"},
    };
    for (const auto& c : table)
        EXPECT_EQ(format(formater, c.event, c.data), c.text) << "event " << c.event;
}

TEST(AuditLogEntryFormater, ThrowingSourceGivesTheFallback)
{
    EntryFormater formater;
    // The token source throws on every call.
    formater.setTokenFormater([](int) -> std::string { throw std::runtime_error("no token names"); });
    const Bytes change{0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    // A throw from a source turns the whole entry into the numbered fallback, not a partial text.
    EXPECT_EQ(format(formater, 69, change), "AuditLog Event #69");
    // Event 33 never calls the token source, so the same formater still gives its usual text.
    EXPECT_EQ(format(formater, 33, {0x01}), "Interface: USB");
}

TEST(AuditLogEntryFormater, Durations)
{
    const EntryFormater formater;
    // Hours are not wrapped at 24. For example 3725 = 1·3600 + 2·60 + 5 gives "1:02:05", and
    // 4294967295 = 1193046·3600 + 28·60 + 15.
    const std::vector<std::pair<uint32_t, std::string>> table{
        {3725, "1:02:05"}, {0, "0:00:00"}, {360000, "100:00:00"}, {59, "0:00:59"},
        {3599, "0:59:59"}, {86399, "23:59:59"}, {4294967295u, "1193046:28:15"},
    };
    for (const auto& [seconds, text] : table)
        EXPECT_EQ(formater.format(seconds), text) << seconds;
}

// Threads that format at once, the first of them building the shared event table, each get
// their own entry's text.
TEST(AuditLogEntryFormater, ConcurrentFormatting)
{
    constexpr int Threads = 8;
    std::vector<std::string> texts(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // Each thread has its own formater whose role source multiplies by t, so a mixed-up source
        // would show up in the text.
        threads.emplace_back([t, &texts] {
            EntryFormater formater;
            formater.setUserRoleFormater([t](int roles) { return std::to_string(roles * t); });
            // User kind, index t, slot 0, masks 1 and 2, which the source shows as t and 2t.
            const Bytes data{0x00, static_cast<uint8_t>(t), 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
            // Formatting is repeated to widen the window in which threads overlap. Each thread
            // writes only its own texts slot.
            for (int i = 0; i < 50; ++i)
                texts[static_cast<size_t>(t)] = formater.format(Event::UserChangeRoles, data);
        });
    }
    // Joining before the checks makes every thread's final write visible here.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(texts[static_cast<size_t>(t)], Who + "UserAccount #" + std::to_string(t) +
                                                     " <b><u>Where:</u></b> Slot #0<br><b><u>Change:</u></b> " +
                                                     std::to_string(t) + " -> " + std::to_string(2 * t));
    }
}

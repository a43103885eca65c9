#include "shell/values/device_clock.h"
#include "shell/values/time.h"

#include "support/german_locale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <limits>
#include <optional>
#include <sstream>
#include <string>

using namespace std::chrono;

namespace {

struct TextCase {
    int64_t milliseconds;
    const char* text;    // toString of the time point
    const char* seconds; // toString of the seconds form of its whole seconds (floor)
    const char* custom;  // format "%d.%m.%Y %H:%M" of the time point
};

// Expected texts from GNU date 9.1:
//   date -u -d @<seconds with decimals> '+%F %T.%3N | %F %T | %d.%m.%Y %H:%M'
const TextCase kTexts[] = {
    {0, "1970-01-01 00:00:00.000", "1970-01-01 00:00:00", "01.01.1970 00:00"},
    {1709647629250, "2024-03-05 14:07:09.250", "2024-03-05 14:07:09", "05.03.2024 14:07"},
    {-1500, "1969-12-31 23:59:58.500", "1969-12-31 23:59:58", "31.12.1969 23:59"},
    {-1, "1969-12-31 23:59:59.999", "1969-12-31 23:59:59", "31.12.1969 23:59"},
    {1709164800999, "2024-02-29 00:00:00.999", "2024-02-29 00:00:00", "29.02.2024 00:00"},
    {951782400000, "2000-02-29 00:00:00.000", "2000-02-29 00:00:00", "29.02.2000 00:00"},
    {2147483647500, "2038-01-19 03:14:07.500", "2038-01-19 03:14:07", "19.01.2038 03:14"},
    {2147483648000, "2038-01-19 03:14:08.000", "2038-01-19 03:14:08", "19.01.2038 03:14"},
    {-2208988800000, "1900-01-01 00:00:00.000", "1900-01-01 00:00:00", "01.01.1900 00:00"},
    {4102444800123, "2100-01-01 00:00:00.123", "2100-01-01 00:00:00", "01.01.2100 00:00"},
    {253402300799999, "9999-12-31 23:59:59.999", "9999-12-31 23:59:59", "31.12.9999 23:59"},
    {-62135596800000, "0001-01-01 00:00:00.000", "0001-01-01 00:00:00", "01.01.0001 00:00"},
};

} // namespace

TEST(Time, TextFormsMatchGnuDate)
{
    for (const auto& c : kTexts) {
        const Time::Point point = Time::fromMSecsSinceEpoch(c.milliseconds);
        const Time::SecondsPoint seconds = floor<std::chrono::seconds>(point);
        EXPECT_EQ(Time::toString(point), QString::fromLatin1(c.text)) << c.milliseconds;
        EXPECT_EQ(Time::toString(seconds), QString::fromLatin1(c.seconds)) << c.milliseconds;
        EXPECT_EQ(Time::format(point, "%d.%m.%Y %H:%M"), c.custom) << c.milliseconds;
        EXPECT_EQ(Time::format(seconds, "%F %T %Z"), std::string(c.seconds) + " UTC") << c.milliseconds;
        // The text form reads back to the same millisecond.
        EXPECT_EQ(Time::fromString(QString::fromLatin1(c.text)), point) << c.text;
    }
}

// Under a German global locale a stream writes "09,250" and groups years as "2.024"; the
// history files must still hold the C form, or they read back as the epoch.
TEST(Time, TextFormsIgnoreTheGlobalLocale)
{
    GermanGlobalLocale german;
    std::ostringstream plain;
    plain << 9.25 << ' ' << 2024;
    ASSERT_EQ(plain.str(), "9,25 2.024"); // what the locale does to a stream

    for (const auto& c : kTexts) {
        const Time::Point point = Time::fromMSecsSinceEpoch(c.milliseconds);
        const Time::SecondsPoint seconds = floor<std::chrono::seconds>(point);
        EXPECT_EQ(Time::toString(point), QString::fromLatin1(c.text)) << c.milliseconds;
        EXPECT_EQ(Time::toString(seconds), QString::fromLatin1(c.seconds)) << c.milliseconds;
        EXPECT_EQ(Time::format(point, "%d.%m.%Y %H:%M"), c.custom) << c.milliseconds;
        EXPECT_EQ(Time::fromString(Time::toString(point)), point) << c.text;
        EXPECT_EQ(Time::parse(c.text, "%F %T"), point) << c.text;
    }
    EXPECT_EQ(Time::fromString(QStringLiteral("2024-03-05 14:07:09,250")).time_since_epoch().count(), 0);
}

TEST(Time, SecondsAndMillisecondsSinceEpoch)
{
    const std::pair<int64_t, int64_t> table[] = {
        {0, 0}, {999, 0}, {1000, 1}, {1709647629250, 1709647629}, {-1500, -1}, {-999, 0}, {-1000, -1},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max() / 1000},
    };
    for (const auto& [milliseconds, seconds] : table) {
        EXPECT_EQ(Time::fromMSecsSinceEpoch(milliseconds).time_since_epoch().count(), milliseconds);
        EXPECT_EQ(Time::toSeconds(Time::fromMSecsSinceEpoch(milliseconds)), seconds) << milliseconds;
    }
}

TEST(Time, NowIsTheSystemTimeInWholeMilliseconds)
{
    const auto before = floor<milliseconds>(system_clock::now());
    const Time::Point now = Time::now();
    const auto after = system_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(Time, ParsingAcceptsOnlyWholeTextsOfTheFormat)
{
    struct Case {
        const char* text;
        int64_t milliseconds; // 0: refused
    };
    const Case table[] = {
        {"2024-03-05 14:07:09", 1709647629000},
        {"2024-03-05 14:07:09.25", 1709647629250},
        {"2024-03-05 14:07:09.250", 1709647629250},
        {"2024-02-29 23:59:59.999", 1709251199999},
        // Texts that are not of the format, or only start like it.
        {"", 0},
        {"no date", 0},
        {"2024-03-05", 0},
        {"2024-03-05 14:07", 0},
        {" 2024-03-05 14:07:09", 0},
        {"2024-03-05 14:07:09x", 0},
        {"2024-03-05 14:07:09 ", 0},
        {"2024-03-05 14:07:09.2504", 0}, // more than three decimals
        // A date with an incomplete time: the date library would read the missing fields from
        // values it never set.
        {"2024-03-05 ", 0},
        {"2024-03-05 10:", 0},
        {"2024-03-05 10:00:", 0},
        {"2024-03-05 10:00:x", 0},
        {"2024-03-05 10:00:.5", 0},
        {"2024-03-05 10:00:05.", 0},
        {"2024-03-05 :00:05", 0},
        {"2024--05 10:00:05", 0},
        {"-03-05 10:00:05", 0},
        // Fields out of range and dates that do not exist.
        {"2024-13-05 14:07:09", 0},
        {"2024-00-05 14:07:09", 0},
        {"2024-03-32 14:07:09", 0},
        {"2024-02-31 14:07:09", 0},
        {"2023-02-29 00:00:00", 0},
        {"2024-03-05 24:00:00", 0},
        {"2024-03-05 14:60:00", 0},
        {"2024-03-05 14:07:60", 0},
    };
    for (const auto& c : table) {
        EXPECT_EQ(Time::fromString(QString::fromLatin1(c.text)).time_since_epoch().count(), c.milliseconds) << c.text;
        EXPECT_EQ(Time::parse(c.text, "%F %T").time_since_epoch().count(), c.milliseconds) << c.text;
    }
}

// A year before 0 was taken in, but the date library writes it as "0-24-01-05", which reads
// back as another time: a history file changed its dates on every load and save. Only years
// 0 to 9999 read, and every one of them reads back from the text the program writes.
TEST(Time, OnlyYearsTheTextFormHoldsAreRead)
{
    for (const char* text : {"-024-01-05 22:07:09.250", "-0024-01-05 22:07:09.250", "+2024-03-05 14:07:09"}) {
        EXPECT_EQ(Time::parse(text, "%F %T").time_since_epoch().count(), 0) << text;
        EXPECT_EQ(Time::parse(std::string(text).substr(0, 10), "%F").time_since_epoch().count(), 0) << text;
    }
    for (const char* text : {"0000-01-01 00:00:00.000", "0024-01-05 22:07:09.250", "9999-12-31 23:59:59.999"}) {
        const Time::Point point = Time::parse(text, "%F %T");
        EXPECT_NE(point, Time::Point{}) << text;
        EXPECT_EQ(Time::toString(point).toStdString(), text);
    }
}

namespace time_test {

// Fills the stack below the caller with all-ones bytes (not-a-number as a floating value), so
// that a parser reading a field it never set meets a value no integer holds: the sanitizer
// build then reports it instead of passing by chance on a zeroed stack.
__attribute__((noinline)) void fillStackWithOnes()
{
    volatile unsigned char bytes[16384];
    for (auto& b : bytes)
        b = 0xFF;
}

} // namespace time_test

TEST(Time, IncompleteTimesAreRefusedBeforeTheLibraryReadsThem)
{
    for (const char* text : {"2024-03-05 ", "2024-03-05 10:", "2024-03-05 10:00", "2024-03-05 10:00:",
                             "2024-03-05 10:00:x", "2024-03-05 1", "2024-03-05 10:0"}) {
        time_test::fillStackWithOnes();
        EXPECT_EQ(Time::parse(text, "%F %T").time_since_epoch().count(), 0) << text;
        time_test::fillStackWithOnes();
        EXPECT_EQ(Time::fromString(QString::fromLatin1(text)).time_since_epoch().count(), 0) << text;
    }
}

TEST(Time, ParsingWithOtherFormats)
{
    struct Case {
        const char* text;
        const char* format;
        int64_t milliseconds;
    };
    const Case table[] = {
        {"05.03.2024 14:07", "%d.%m.%Y %H:%M", 1709647620000},
        {"2024-03-05T14:07:09Z", "%FT%TZ", 1709647629000},
        {"2024-03-05 15:07:09 +0100", "%F %T %z", 1709647629000},
        {"2024-03-05 14:07:09 UTC", "%F %T %Z", 1709647629000},
        {"05.03.2024", "%d.%m.%Y", 1709596800000},
        {"05.03.2024 junk", "%d.%m.%Y", 0},
        {"31.02.2024", "%d.%m.%Y", 0},
        {"14:07:09", "%T", 0}, // a time of day without a date names no time point
        {"2024-03-05 15:07:09 +01", "%F %T %z", 1709647629000},
        {"2024-03-05 15:07:09 +010", "%F %T %z", 0},
        {"2024-03-05 15:07:09 ", "%F %T %Z", 0},
        {"2024-03-05 14:07", "%F %H:%M", 1709647620000},
        {"2024-03-05 14:", "%F %H:%M", 0},
        {"100% 05.03.2024", "100%% %d.%m.%Y", 1709596800000},
        // Directives whose form is not checked parse nothing.
        {"Mar 05 2024", "%b %d %Y", 0},
        {"2024-03-05", "%4Y-%m-%d", 0},
    };
    for (const auto& c : table)
        EXPECT_EQ(Time::parse(c.text, c.format).time_since_epoch().count(), c.milliseconds) << c.text;
}

class RelativeText : public ::testing::Test {
protected:
    void load(const char* language)
    {
        ASSERT_TRUE(m_translator.load(QStringLiteral("translation_%1").arg(QLatin1String(language)),
                                      QStringLiteral(KIVO_TRANSLATION_DIR)));
        QCoreApplication::installTranslator(&m_translator);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

    struct Case {
        uint32_t age; // now - time in seconds
        const char* text;
    };
    static constexpr uint32_t kNow = 1709647629;

    QTranslator m_translator;
};

TEST_F(RelativeText, EnglishAtEveryThreshold)
{
    load("en_US");
    const Case table[] = {
        {0, "just now"},
        {59, "just now"},
        {60, "a few minutes ago"},
        {299, "a few minutes ago"},
        {300, "5 minutes ago"},
        {3599, "59 minutes ago"},
        {3600, "1 hour ago"},
        {7200, "2 hours ago"},
        {86399, "23 hours ago"},
        {86400, "1 day ago"},
        {604799, "6 days ago"},
        {604800, "1 week ago"},
        {2591999, "4 weeks ago"},
        {2592000, "1 month ago"},
        {5184000, "2 months ago"},
        {31535999, "12 months ago"},
        {31536000, "1 year ago"},
        {63072000, "2 years ago"},
    };
    for (const auto& c : table)
        EXPECT_EQ(Time::relativeText(kNow, kNow - c.age), QString::fromLatin1(c.text)) << c.age;
    EXPECT_EQ(Time::relativeText(0xFFFFFFFFu, 0), "136 years ago");
}

TEST_F(RelativeText, GermanPluralForms)
{
    load("de_DE");
    const Case table[] = {
        {0, "gerade eben"},       {60, "vor wenigen Minuten"}, {300, "vor 5 Minuten"},  {3600, "vor 1 Stunde"},
        {7200, "vor 2 Stunden"},  {86400, "vor 1 Tag"},         {172800, "vor 2 Tagen"}, {604800, "vor 1 Woche"},
        {1209600, "vor 2 Wochen"}, {2592000, "vor 1 Monat"},    {31535999, "vor 12 Monaten"},
        {31536000, "vor 1 Jahr"}, {94608000, "vor 3 Jahren"},
    };
    for (const auto& c : table)
        EXPECT_EQ(Time::relativeText(kNow, kNow - c.age).toUtf8().toStdString(), c.text) << c.age;
}

// The difference is unsigned: a later time must not wrap into an age of decades.
TEST_F(RelativeText, LaterThanNowIsTheFuture)
{
    load("en_US");
    EXPECT_EQ(Time::relativeText(kNow, kNow + 1), "in the future");
    EXPECT_EQ(Time::relativeText(0, 0xFFFFFFFFu), "in the future");
    load("de_DE");
    EXPECT_EQ(Time::relativeText(kNow, kNow + 3600), "in der Zukunft");
}

TEST(DeviceClock, RelativeAndAbsoluteDeviceTimes)
{
    const DeviceClock clock{1000000, 100};
    const std::pair<uint32_t, std::optional<int64_t>> table[] = {
        {0, std::nullopt},
        {99, std::nullopt},
        {100, 1000100},
        {1577836800, 1577836800 + 1000000},
        {1577836801, 1577836801},
        {0xFFFFFFFFu, 0xFFFFFFFFll},
    };
    for (const auto& [deviceTime, utc] : table)
        EXPECT_EQ(clock.toUtc(deviceTime), utc) << deviceTime;

    // A device started after 2020 and connected at 2024-03-05 14:07:09 after an hour of
    // operation: its relative time 1800 was half an hour after its start.
    const DeviceClock connected{1709647629 - 3600, 0};
    EXPECT_EQ(connected.toUtc(1800), 1709647629 - 1800);
}

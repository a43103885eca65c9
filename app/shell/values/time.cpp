#include "shell/values/time.h"

#include <QCoreApplication>

#include <date/date.h>

#include <locale>
#include <sstream>
#include <string_view>

namespace Time {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Takes `least` to `most` digits at `at`; false when fewer than `least` are there.
bool takeDigits(std::string_view text, size_t& at, size_t least, size_t most)
{
    size_t count = 0;
    while (count < most && at < text.size() && isDigit(text[at])) {
        ++at;
        ++count;
    }
    return count >= least;
}

bool takeSign(std::string_view text, size_t& at)
{
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
        return true;
    }
    return false;
}

// Whether the text from `at` has the form of `format`, field by field, with the field widths
// the date library reads; `at` ends behind the matched text. The library reads an incomplete
// field (such as the seconds of "2024-03-05 10:00:") from a value it never set, so it only
// ever sees texts that passed here. A directive not listed is not checked and fails.
bool takeForm(std::string_view text, size_t& at, std::string_view format)
{
    for (size_t f = 0; f < format.size(); ++f) {
        if (format[f] != '%') {
            if (at >= text.size() || text[at] != format[f])
                return false;
            ++at;
            continue;
        }
        if (++f == format.size())
            return false;
        bool taken = false;
        switch (format[f]) {
        case '%':
            taken = at < text.size() && text[at++] == '%';
            break;
        case 'F':
            taken = takeForm(text, at, "%Y-%m-%d");
            break;
        case 'T':
            taken = takeForm(text, at, "%H:%M:%S");
            break;
        case 'Y':
            // Years 0 to 9999 only, without a sign: the date library writes a year before 0
            // as "0-24", which reads back as another time, so such a year is not taken in.
            taken = takeDigits(text, at, 1, 4);
            break;
        case 'm':
        case 'd':
        case 'H':
        case 'M':
            taken = takeDigits(text, at, 1, 2);
            break;
        case 'S':
            // Whole seconds, then up to three decimals (the resolution of a Point).
            taken = takeDigits(text, at, 1, 2);
            if (taken && at < text.size() && text[at] == '.')
                taken = takeDigits(text, ++at, 1, 3);
            break;
        case 'z': {
            // +hh or +hhmm
            const size_t start = at;
            taken = takeSign(text, at) && takeDigits(text, at, 2, 4) && at - start != 4;
            break;
        }
        case 'Z': {
            const size_t start = at;
            while (at < text.size()
                   && (isDigit(text[at]) || (text[at] >= 'A' && text[at] <= 'Z') || (text[at] >= 'a' && text[at] <= 'z')
                       || text[at] == '_' || text[at] == '/' || text[at] == '+' || text[at] == '-'))
                ++at;
            taken = at > start;
            break;
        }
        default:
            break;
        }
        if (!taken)
            return false;
    }
    return true;
}

bool hasFormOf(std::string_view text, std::string_view format)
{
    size_t at = 0;
    return takeForm(text, at, format) && at == text.size();
}

} // namespace

Point now()
{
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

Point fromMSecsSinceEpoch(int64_t milliseconds)
{
    return Point{std::chrono::milliseconds{milliseconds}};
}

int64_t toSeconds(Point point)
{
    // Integer division truncates toward zero, as the device log times expect (-1500 ms is -1 s).
    return point.time_since_epoch().count() / 1000;
}

Point fromString(const QString& text)
{
    return parse(text.toStdString(), "%F %T");
}

// GCC 12 reports the seconds variable inside the date library's parser as possibly
// uninitialised; when its read fails the parser also fails the stream and drops the value.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
Point parse(const std::string& text, const std::string& format)
{
    if (!hasFormOf(text, format))
        return Point{};
    std::istringstream stream(text);
    // Texts of the program are in the C form whatever the user's locale.
    stream.imbue(std::locale::classic());
    Point point{};
    stream >> date::parse(format, point);
    // The parser stops at the first character the format does not take; anything left over
    // means the text was not of that format.
    if (stream.fail() || stream.peek() != std::istringstream::traits_type::eof())
        return Point{};
    return point;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

QString toString(Point point)
{
    return QString::fromStdString(format(point, "%F %T"));
}

QString toString(SecondsPoint point)
{
    return QString::fromStdString(format(point, "%F %T"));
}

// The C locale: under a locale with a decimal comma the milliseconds would be written
// "09,250", which no reader of the history files takes back.
std::string format(Point point, const std::string& format)
{
    return date::format(std::locale::classic(), format, point);
}

std::string format(SecondsPoint point, const std::string& format)
{
    return date::format(std::locale::classic(), format, point);
}

Age ageOf(uint32_t now, uint32_t time)
{
    // Compared before subtracting: the unsigned difference of a later time would wrap into
    // an age of decades.
    if (time > now)
        return {Age::Unit::Future, 0};

    constexpr uint32_t kMinute = 60;
    constexpr uint32_t kHour = 3600;
    constexpr uint32_t kDay = 86400;
    constexpr uint32_t kWeek = 604800;
    constexpr uint32_t kMonth = 2592000; // 30 days
    constexpr uint32_t kYear = 31536000; // 365 days

    const uint32_t d = now - time;
    if (d < kMinute)
        return {Age::Unit::Moments, 0};
    if (d < 5 * kMinute)
        return {Age::Unit::FewMinutes, 0};
    if (d < kHour)
        return {Age::Unit::Minutes, d / kMinute};
    if (d < kDay)
        return {Age::Unit::Hours, d / kHour};
    if (d < kWeek)
        return {Age::Unit::Days, d / kDay};
    // Below 30 days the months would read "0 months ago": count weeks there.
    if (d < kMonth)
        return {Age::Unit::Weeks, d / kWeek};
    if (d < kYear)
        return {Age::Unit::Months, d / kMonth};
    return {Age::Unit::Years, d / kYear};
}

QString relativeText(uint32_t now, uint32_t time)
{
    const Age age = ageOf(now, time);
    const auto counted = [&age](const char* id) { return qtTrId(id, static_cast<int>(age.count)); };
    switch (age.unit) {
    case Age::Unit::Future:
        return qtTrId("label_time_diff_future");
    case Age::Unit::Moments:
        return qtTrId("label_time_diff_just_now");
    case Age::Unit::FewMinutes:
        return qtTrId("label_time_diff_minutes_ago");
    case Age::Unit::Minutes:
        return counted("label_time_diff_n_minutes_ago");
    case Age::Unit::Hours:
        return counted("label_time_diff_n_hours_ago");
    case Age::Unit::Days:
        return counted("label_time_diff_n_days_ago");
    case Age::Unit::Weeks:
        return counted("label_time_diff_n_weeks_ago");
    case Age::Unit::Months:
        return counted("label_time_diff_n_months_ago");
    case Age::Unit::Years:
        return counted("label_time_diff_n_years_ago");
    }
    return {};
}

} // namespace Time

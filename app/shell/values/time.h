#pragma once

// The program's time points and their text forms. Formatting and parsing follow the calendar
// conventions of the C++ chrono formatting ("%F" date, "%T" time, "%Z" the zone "UTC"); every
// text is in UTC and in the C form (decimal point ".") whatever the global locale.

#include <QString>

#include <chrono>
#include <cstdint>
#include <string>

namespace Time {

// Milliseconds since 1970-01-01 00:00:00 UTC.
using Point = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;
// Whole seconds since 1970, the resolution of device log times.
using SecondsPoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>;

// The system time, truncated to the millisecond.
Point now();
Point fromMSecsSinceEpoch(int64_t milliseconds);
// Seconds since 1970, the milliseconds divided by 1000 and truncated toward zero.
int64_t toSeconds(Point point);

// Parses "%F %T" (seconds with up to three decimals). The epoch when the text does not match
// the format as a whole: a partly parsed value is never returned.
Point fromString(const QString& text);
// Parses with the given format; the epoch when the whole text does not match it, or names a
// date or time that does not exist (month 13, hour 24, 31 February). Formats are made of
// literal characters and the directives %F, %T, %Y (years 0 to 9999, no sign), %m, %d, %H,
// %M, %S (up to three decimals), %z, %Z and %%; a format with any other directive parses
// nothing.
Point parse(const std::string& text, const std::string& format);

// "%F %T" with the milliseconds as three decimals: 2024-03-05 14:07:09.250.
QString toString(Point point);
// "%F %T" in whole seconds: 2024-03-05 14:07:09.
QString toString(SecondsPoint point);
std::string format(Point point, const std::string& format);
std::string format(SecondsPoint point, const std::string& format);

// How long ago `time` was at `now` (seconds each): the coarsest unit that still counts it,
// and how many of that unit. Below five minutes there is no count; below 30 days, weeks
// count in place of months; a month is 30 days and a year 365.
struct Age {
    enum class Unit { Future, Moments, FewMinutes, Minutes, Hours, Days, Weeks, Months, Years };
    Unit unit;
    uint32_t count; // of `unit`; 0 for Future, Moments and FewMinutes
};
Age ageOf(uint32_t now, uint32_t time);

// How long ago `time` was at `now` (seconds since 1970 each), as a translated label such as
// "5 minutes ago". A time later than now is "in the future".
QString relativeText(uint32_t now, uint32_t time);

} // namespace Time

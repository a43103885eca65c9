/*
 * Turns a recording row's time stamp into a time point. Text in the exact 23-character form with
 * valid fields is built directly with std::chrono calendar types; any other text, or any field out
 * of range, goes to Time::parse with "%F %T".
 */
#include "data/sample_time.h"

#include <chrono>

namespace SampleTime {

namespace {

// Reads count decimal digits starting at at into value and returns false at the first non-digit.
// Callers check the text's length first, so every index stays inside the text.
bool digitsAt(const std::string& text, size_t at, size_t count, int& value)
{
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

Time::Point parse(const std::string& text)
{
    // "YYYY-MM-DD HH:MM:SS.mmm": exactly 23 characters.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    const bool canonical = text.size() == 23 && text[4] == '-' && text[7] == '-' && text[10] == ' '
        && text[13] == ':' && text[16] == ':' && text[19] == '.' && digitsAt(text, 0, 4, year)
        && digitsAt(text, 5, 2, month) && digitsAt(text, 8, 2, day) && digitsAt(text, 11, 2, hour)
        && digitsAt(text, 14, 2, minute) && digitsAt(text, 17, 2, second) && digitsAt(text, 20, 3, millisecond);
    if (!canonical || hour > 23 || minute > 59 || second > 59)
        return Time::parse(text, "%F %T");

    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // ok() rejects impossible dates such as month 13 or day 30 of February, and those texts take
    // the Time::parse path instead.
    if (!date.ok())
        return Time::parse(text, "%F %T");
    return Time::Point{sys_days{date}.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}
                       + milliseconds{millisecond}};
}

} // namespace SampleTime

#include "shell/time.h"

#include <QCoreApplication>

#include <date/date.h>

#include <sstream>

namespace Time {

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
    std::istringstream stream(text);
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

std::string format(Point point, const std::string& format)
{
    return date::format(format, point);
}

std::string format(SecondsPoint point, const std::string& format)
{
    return date::format(format, point);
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

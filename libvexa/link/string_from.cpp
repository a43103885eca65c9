/*
 * Turns numeric codes and a running time into text. Each code table is indexed by the code, and
 * lookup returns an empty string for a negative code or one past the table's end. OperatingTime
 * splits seconds into years, days, hours and minutes and joins the translated, counted pieces with
 * spaces.
 */
#include "string_from.h"

#include <QCoreApplication>
#include <QString>
#include <array>
#include <string_view>

namespace {

template <size_t N>
std::string lookup(const std::array<std::string_view, N>& table, int code)
{
    if (code < 0 || static_cast<size_t>(code) >= N)
        return {};
    return std::string(table[static_cast<size_t>(code)]);
}

constexpr std::array<std::string_view, 9> kPlixExceptions{
    "NoError",      "UnknownPacketIdentifier", "VersionMissmatch",          "UnsupportedContainerType",
    "ValidationFailed", "WrongPacketOrder",    "ReceiverBusy",              "UnsupportedContainerSize",
    "ReceiverError",
};

constexpr std::array<std::string_view, 13> kTavoExceptions{
    "NoError",  "UnknownCommand", "VersionError", "UnknownID",  "IllegalValue", "IllegalRequest", "CRCError",
    "FunctionBusy", "NotReadable", "NotWritable",  "DeviceBusy", "AccessDenied", "InternalError",
};

constexpr std::array<std::string_view, 5> kSafetyExceptions{
    "IllegalValue", "IllegalAddress", "NoPermission", "ApprovalFailed", "ApplicationError",
};

constexpr std::array<std::string_view, 12> kOperatingModes{
    "Init",       "Maintenance", "Normal",         "Failure Shutdown", "Diagnose",    "Single Channel",
    "Reserved21", "Reserved22",  "Update Enabled", "Update Only",      "First Start", "Unknown",
};

// The count goes to qtTrId so the translation can pick a plural form.
QString translatedCount(const char* id, unsigned int n)
{
    return qtTrId(id, static_cast<int>(n));
}

} // namespace

namespace String::From {

std::string PlixException(int code) { return lookup(kPlixExceptions, code); }
std::string TavoException(int code) { return lookup(kTavoExceptions, code); }
std::string SafetyException(int code) { return lookup(kSafetyExceptions, code); }
std::string OperatingMode(int code) { return lookup(kOperatingModes, code); }

std::string OperatingTime(unsigned int seconds)
{
    // 365 × 86400 seconds: a year of 365 days, with leap days not counted.
    constexpr unsigned int kYear = 31536000;
    const unsigned int years = seconds / kYear;
    // Only the days within the current year count; 90061 seconds give 1 day, 1 hour and 1 minute,
    // and the last second is dropped.
    const unsigned int days = (seconds / 86400) % 365;
    const unsigned int hours = (seconds / 3600) % 24;
    const unsigned int minutes = (seconds / 60) % 60;

    QString text;
    // Years appear from one full year on and days only when nonzero, but hours and minutes are
    // always written, even as 0.
    if (seconds >= kYear)
        text += translatedCount("short_n_years", years) + QLatin1Char(' ');
    if (days != 0)
        text += translatedCount("short_n_days", days) + QLatin1Char(' ');
    text += translatedCount("short_n_hours", hours) + QLatin1Char(' ');
    text += translatedCount("short_n_minutes", minutes);
    return text.toStdString();
}

} // namespace String::From

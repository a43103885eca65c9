/*
 * Turns numbers from the interface into whole setting values, checks them against a range, and
 * logs each refusal.
 */
#include "setup/setting_limits.h"

#include <QDebug>

#include <cmath>

namespace SettingLimits {

std::optional<int64_t> whole(double value, Limits limits)
{
    if (!std::isfinite(value) || std::trunc(value) != value || value < double(limits.min) || value > double(limits.max))
        return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<int64_t> truncated(double value, Limits limits)
{
    // The range check comes before truncation. With limits 0 to 100, 99.9 gives 99, but -0.5 gives
    // nothing, although it would truncate to 0.
    if (!std::isfinite(value) || value < double(limits.min) || value > double(limits.max))
        return std::nullopt;
    return static_cast<int64_t>(std::trunc(value));
}

bool accepts(const char* caller, const char* what, int64_t value, Limits limits, std::optional<int64_t> held)
{
    // A value equal to held passes even when it lies outside limits.
    if (limits.contains(value) || (held && *held == value))
        return true;
    qDebug() << caller << "refused:" << what << value << "is outside" << limits.min << "to" << limits.max;
    return false;
}

} // namespace SettingLimits

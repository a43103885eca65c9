/*
 * A time below minimum gives none. A time up to kLatestRelativeTime adds base (100 with base 5000
 * gives 5100). Any later time is returned unchanged.
 */
#include "shell/values/device_clock.h"

std::optional<int64_t> DeviceClock::toUtc(uint32_t deviceTime) const
{
    if (deviceTime < minimum)
        return std::nullopt;
    if (deviceTime <= kLatestRelativeTime)
        return static_cast<int64_t>(deviceTime) + base;
    return static_cast<int64_t>(deviceTime);
}

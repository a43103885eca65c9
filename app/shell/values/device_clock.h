#pragma once

#include <cstdint>
#include <optional>

// Converts device times (seconds) into absolute times. A device without a set clock counts
// seconds from its start; one with a set clock holds seconds since 1970. Times up to
// 2020-01-01 00:00:00 UTC are taken as relative counts.
struct DeviceClock {
    // Seconds since 1970 at which the device's relative count was 0: the connection time minus
    // the device's operating time.
    int64_t base = 0;
    // The smallest device time that is valid.
    uint32_t minimum = 0;

    static constexpr uint32_t kLatestRelativeTime = 1577836800; // 2020-01-01 00:00:00 UTC

    // Seconds since 1970; none for a time below the minimum.
    std::optional<int64_t> toUtc(uint32_t deviceTime) const;

    bool operator==(const DeviceClock&) const = default;
};

#pragma once

// Plain records the data-poll worker fills from the device for the device-interaction hub:
// the settings of one measuring range, the temperature log, the device facts of the plot
// export and the caches of the device state loop.

#include "setup/safety_parameters.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

// The settings of one range that the status screen shows. The filters are stored one less
// than the device counts them (the device's first filter is 1).
struct RangeSafetySettings {
    uint16_t ffdt = 0;
    uint8_t irFilter = 0;
    uint8_t uvFilter = 0;
    uint8_t weightUV = 0;
    IntensityThresholds thresholds;
};

struct TemperatureLog {
    static constexpr size_t kLowCounters = 8;   // 3481, 3483, ..., 3495
    static constexpr size_t kHighCounters = 18; // 3505, 3507, ..., 3539

    float highestTemperature = 0.0f;
    float lowestTemperature = 0.0f;
    std::array<uint32_t, kLowCounters> lowTempLog{};
    std::array<uint32_t, kHighCounters> highTempLog{};
};

// What identifies the device in the header of a plot export.
struct DeviceInfo {
    std::string serialNumber;
    uint32_t safetyTag = 0;
    uint64_t deviceType = 0;
    uint64_t safetyDeviceId = 0;
    uint32_t firmwareVersionDS = 0;
    uint32_t firmwareVersionFM = 0;
    uint32_t bootLoaderVersion = 0;
    std::string appVersion;
    uint32_t userRoles = 0;
    bool valid = false;
};

// The last values the state loop reported, so that it reports only changes. The initial
// values are those no device reports in normal operation (11 is the unknown operating mode).
struct DeviceStateCache {
    static constexpr uint32_t kUnknownOperatingMode = 11;

    uint32_t deviceState = 0;
    uint32_t flameState = 0;
    uint32_t operatingMode = kUnknownOperatingMode;
    uint32_t operatingTime = 0;
    uint32_t utc = 0;
    float temperature = 0.0f;
    float temperatureMin = 0.0f;
    float temperatureMax = 0.0f;
    uint32_t relayCycles = std::numeric_limits<uint32_t>::max();
    std::array<uint64_t, 4> messages{std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max(),
                                     std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max()};
};

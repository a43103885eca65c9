#pragma once

// The live state of the connected flame monitor as the device-interaction hub shows it: the
// values the data-poll worker and the watchdog report, the texts and flags derived from them,
// the device type's capabilities and the per-range safety settings of the status screen.
//
// A plain value the hub holds as a member and uses only in the GUI thread. Every getter has
// the name and Qt type of the hub property that forwards to it. Every mutator returns which
// properties changed, so that the hub emits exactly those notify signals, in the order that
// LiveChanges::forEach gives.

#include "data/live/device_records.h"

#include "objects/device_type.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

struct ConnectedDeviceInfo;

// One notify signal of the hub. The numeric order is the order of emission.
enum class LiveChange : uint32_t {
    DeviceState = 1u << 0,                    // deviceStateChanged
    OperatingTime = 1u << 1,                  // operatingTimeChanged
    DeviceTemperature = 1u << 2,              // deviceTemperatureChanged
    RelaisSwitchCycles = 1u << 3,             // relaisSwitchCyclesChanged
    DeviceHealth = 1u << 4,                   // deviceHealthChanged
    Messages = 1u << 5,                       // messagesChanged
    NeedsDeviceRepairConfirmation = 1u << 6,  // needsDeviceRepairConfirmationChanged
    CurrentIntensity = 1u << 7,               // currentIntensityChanged
    ActiveRange = 1u << 8,                    // activeRangeChanged
    SafetySettings = 1u << 9,                 // safetySettingsChanged
    Staleness = 1u << 10,                     // liveValuesStaleChanged
};

// The set of notify signals a mutator asks for.
class LiveChanges {
public:
    constexpr LiveChanges() = default;
    constexpr LiveChanges(LiveChange change) : m_bits(static_cast<uint32_t>(change)) {}

    constexpr bool has(LiveChange change) const { return (m_bits & static_cast<uint32_t>(change)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr uint32_t bits() const { return m_bits; }
    constexpr LiveChanges& operator|=(LiveChanges other)
    {
        m_bits |= other.m_bits;
        return *this;
    }
    friend constexpr LiveChanges operator|(LiveChanges a, LiveChanges b) { return a |= b; }
    friend constexpr bool operator==(LiveChanges, LiveChanges) = default;

    // Calls emitOne for each change held, in emission order.
    template <typename F>
    void forEach(F&& emitOne) const
    {
        for (uint32_t bit = 1; bit != 0 && bit <= m_bits; bit <<= 1)
            if ((m_bits & bit) != 0)
                emitOne(static_cast<LiveChange>(bit));
    }

private:
    uint32_t m_bits = 0;
};

constexpr LiveChanges operator|(LiveChange a, LiveChange b) { return LiveChanges(a) | LiveChanges(b); }

class LiveDeviceState {
public:
    // The operating mode before the device reported one.
    static constexpr uint32_t kUnknownOperatingMode = 11;
    static constexpr int kRangeCount = 4;
    // Entry of a safetySettings list that was not read yet.
    static constexpr QLatin1String kNotLoaded{"???"};

    // Warning bits the hub evaluates itself.
    static constexpr uint64_t kWarningTemperatureHigh = 1ull << 18;
    static constexpr uint64_t kWarningSwitchCycleLimitNear = 1ull << 32;
    static constexpr uint64_t kWarningSwitchCycleLimitReached = 1ull << 33;
    static constexpr uint64_t kWarningTemperatureTooHighTooLong = 1ull << 45;
    static constexpr uint64_t kWarningErrorInDeviceHistory = 1ull << 46;
    static constexpr uint64_t kWarningInternalComError = 1ull << 48;
    // The operating mode in which an error in the device's history asks for a repair.
    static constexpr uint32_t kNormalOperatingMode = 2;

    // Why readDeviceSettings may not post a read.
    enum class SettingsRead {
        Allowed,
        InternalComError, // the device reports its internal communication error
        NoSuchRange,      // outside 0..3 or beyond the device type's ranges
    };

    LiveDeviceState();

    // ---- Set from the hub's record and connection ----
    // Keeps the record's device type, device name, safety tag and setup progress. The hub
    // emits deviceTypeChanged and safetyTagChanged itself, as its lifecycle says.
    void setDeviceRecord(const ConnectedDeviceInfo& record);
    // The device state word from the connection's message-presence flags.
    LiveChanges setMessagePresence(bool information, bool warning, bool simpleError, bool criticalError);
    // The repair confirmation's own read-back. Reports NeedsDeviceRepairConfirmation only when
    // the value changed; the hub's confirmation path emits its signal in any case.
    LiveChanges setNeedsDeviceRepairConfirmation(bool needed);

    // ---- The worker slots ----
    LiveChanges deviceStateHasChanged(int deviceState, int flameState, int operatingMode);
    LiveChanges remainingSingleChannelTimeHasChanged(bool hasRemainingTime, uint32_t remainingTime);
    // All seconds are unsigned 32-bit values; the worker's int arguments are passed on
    // bit for bit (static_cast<uint32_t>), so a UTC time past 2038 stays right.
    LiveChanges newOperatingTime(uint32_t time, uint32_t utc, uint32_t resetTime, uint32_t timeFlameOn,
                                 uint32_t timeFlameOff);
    LiveChanges newDeviceTemperatures(float current, float min, float max);
    LiveChanges newRelaisSwitchCycles(uint32_t switchCycles);
    LiveChanges newMessages(uint64_t info, uint64_t warnings, uint64_t simpleErrors, uint64_t criticalErrors);
    LiveChanges newIntensity(uint32_t intensity);
    // Nothing changes when the range is the stored one.
    LiveChanges newActiveRange(FlameMonitor::Range range);
    LiveChanges newActiveRange(int range);

    // Whether the values shown stopped updating: the last state poll could not read the
    // device, or none came in time. The values themselves are kept.
    LiveChanges setValuesStale(bool stale);

    // ---- Safety settings ----
    // Whether readDeviceSettings(range) may post the worker's read; the hub posts only
    // on Allowed.
    SettingsRead checkDeviceSettingsRead(int range) const;
    // The worker reported safetyParametersRead(range): takes the range's values from
    // rangeSettings (the worker's copy, DataPollWorker::rangeSettings), which is called
    // only for a range 0..3. A range outside 0..3 changes nothing.
    LiveChanges safetyParametersRead(int range, const std::function<RangeSafetySettings(int)>& rangeSettings);
    LiveChanges safetyParametersRead(int range, const RangeSafetySettings& settings);

    // ---- Property getters ----
    // A value the device has not reported (yet, or to the session's roles) is unknown, never 0:
    // the time texts are then empty, the temperatures NaN, and the flags below false.
    bool isFlameOn() const;
    bool hasError() const;
    bool hasWarning() const;
    bool hasInformation() const;
    int startAtStateTab() const;
    QString operationMode() const;
    int operationModeNumber() const;
    QString operatingTime() const;
    QString operatingTimeSec() const;
    QString utcTime() const;
    QString timeSinceReset() const;
    QString timeFlameOn() const;
    QString timeFlameOff() const;
    QString singleChannelCountDown() const;
    int deviceHealth() const;
    uint32_t relaisSwitchCycles() const { return m_relaisSwitchCycles; }
    bool relaisSwitchCyclesKnown() const { return m_relaisSwitchCyclesKnown; }
    bool flameStateKnown() const { return m_deviceStateKnown; }
    // The four message words have been reported; also what deviceHealth rests on.
    bool messagesKnown() const { return m_messagesKnown; }
    bool currentIntensityKnown() const { return m_currentIntensityKnown; }
    bool liveValuesStale() const { return m_valuesStale; }
    float deviceTemperature() const { return m_temperature; }
    float deviceTemperatureMin() const { return m_temperatureMin; }
    float deviceTemperatureMax() const { return m_temperatureMax; }
    QStringList messagesInformation() const { return m_messages[kInformation]; }
    QStringList messagesWarning() const { return m_messages[kWarning]; }
    QStringList messagesSimpleError() const { return m_messages[kSimpleError]; }
    QStringList messagesCriticalError() const { return m_messages[kCriticalError]; }
    bool internalComIsActive() const;
    uint32_t currentIntensity() const { return m_currentIntensity; }
    QVariantMap safetySettings() const { return m_safetySettings; }
    int activeRange() const { return static_cast<int>(m_activeRange); }
    QString safetyTag() const;
    QString deviceName() const { return m_deviceName; }
    bool isSecurityCertified() const;
    bool hasUISensor() const;
    bool hasUVFilter() const;
    bool hasIRFilter() const;
    int numberOfRanges() const;
    int numberOfOutputs() const;
    bool hasBLE() const;
    bool hasAutoLearn() const;
    bool hasHarmonicDetection() const;
    bool hasThresholds() const;
    bool needsDeviceRepairConfirmation() const { return m_needsDeviceRepairConfirmation; }

    // Raw values, for the hub's other features and for tests.
    uint32_t deviceStateWord() const { return m_deviceState; }
    uint32_t flameState() const { return m_flameState; }
    uint32_t operatingModeValue() const { return m_operatingMode; }
    uint64_t warningWord() const { return m_warnings; }
    std::optional<uint32_t> remainingSingleChannelTime() const { return m_remainingSingleChannelTime; }
    uint32_t utcSeconds() const { return m_utc; }

    // ---- The derivations, on plain values ----
    // "hh:mm:ss"; hours keep every digit above 99.
    static QString countDownText(uint32_t seconds);
    static int healthOf(uint64_t warnings);
    // One text per set bit, "name [number]", or the single "text_none" text.
    enum Level { kCriticalError = 0, kSimpleError = 1, kWarning = 2, kInformation = 3 };
    static QStringList messageTexts(Level level, uint64_t word);
    // UTC seconds since 1970 as "yyyy-MM-dd hh:mm:ss" in UTC.
    static QString utcText(int64_t secondsSinceEpoch);

private:
    FlameMonitor::DeviceType deviceType() const { return FlameMonitor::DeviceType(m_deviceType); }
    void setRangeEntry(const QString& key, int range, const QVariant& value);
    // The text while the device's times are known, else empty.
    QString knownTimeText(QString text) const;

    // Record facts.
    uint64_t m_deviceType = 0;
    QString m_deviceName;
    uint32_t m_safetyTag = 0;
    uint32_t m_setupProgress = 0;

    uint32_t m_deviceState = 0;
    uint32_t m_flameState = 0;
    uint32_t m_operatingMode = kUnknownOperatingMode;
    std::optional<uint32_t> m_remainingSingleChannelTime;
    uint32_t m_operatingTime = 0;
    uint32_t m_utc = 0;
    uint32_t m_resetTime = 0;
    uint32_t m_timeFlameOn = 0;
    uint32_t m_timeFlameOff = 0;
    float m_temperature = std::numeric_limits<float>::quiet_NaN();
    float m_temperatureMin = std::numeric_limits<float>::quiet_NaN();
    float m_temperatureMax = std::numeric_limits<float>::quiet_NaN();
    uint32_t m_relaisSwitchCycles = 0;
    bool m_deviceStateKnown = false;
    bool m_operatingTimeKnown = false;
    bool m_relaisSwitchCyclesKnown = false;
    bool m_messagesKnown = false;
    bool m_currentIntensityKnown = false;
    bool m_valuesStale = false;
    uint16_t m_activeRange = 0;
    uint64_t m_warnings = 0;
    std::array<QStringList, 4> m_messages;
    uint32_t m_currentIntensity = 0;
    bool m_needsDeviceRepairConfirmation = false;
    QVariantMap m_safetySettings;
};

/*
 * Holds the live flame-monitor values the hub shows and derives its property values from them.
 * Each mutator stores what the worker or the connection reported, sets the matching Known flag
 * where there is one, and returns the LiveChange bits to emit. The compare-first setters return
 * nothing for an unchanged value, while the worker slots always report. Time texts stay empty
 * until newOperatingTime has run. Message words become per-bit text lists, and the warning word
 * feeds deviceHealth, internalComIsActive and the repair confirmation. Per-range safety settings
 * live in one QVariantMap of kRangeCount-entry lists plus a parallel isLoaded list.
 */
#include "session/hub/live_device_state.h"

#include "session/connected_device_info.h"
#include "shell/text/device_message_text.h"

#include "link/string_from.h"

#include <QDateTime>

namespace {

// Keys of m_safetySettings; each value is a list indexed by range 0..kRangeCount-1.
const QString kLiveIsLoadedKey = QStringLiteral("isLoaded");
const QString kLiveFfdtsKey = QStringLiteral("ffdts");
const QString kLiveUiWeightsKey = QStringLiteral("uiWeights");
const QString kLiveUvFiltersKey = QStringLiteral("uvFilters");
const QString kLiveIrFiltersKey = QStringLiteral("irFilters");
const QString kLiveIntensityThresholdsKey = QStringLiteral("intensityThresholds");

// Bits of m_deviceState as setMessagePresence builds them and hasError, hasWarning and
// hasInformation test them; hasError accepts either error bit.
constexpr uint32_t kLiveStateInformation = 1;
constexpr uint32_t kLiveStateWarning = 2;
constexpr uint32_t kLiveStateSimpleError = 4;
constexpr uint32_t kLiveStateCriticalError = 8;
constexpr uint32_t kLiveFlameOn = 1;
// Setup progress bits that send the user to the state tab first.
constexpr uint32_t kLiveSetupProgressStateTab = 3;

// healthOf tests the reached set first, so a word holding bits of both sets yields 2, not 1.
constexpr uint64_t kLiveHealthLimitReached =
    LiveDeviceState::kWarningSwitchCycleLimitReached | LiveDeviceState::kWarningTemperatureTooHighTooLong;
constexpr uint64_t kLiveHealthLimitNear = LiveDeviceState::kWarningTemperatureHigh |
                                      LiveDeviceState::kWarningSwitchCycleLimitNear |
                                      LiveDeviceState::kWarningInternalComError;

// Four copies, one per stored range, matching kRangeCount.
QVariantList liveFourTimes(const QVariant& value) { return QVariantList{value, value, value, value}; }

QString liveDurationText(uint32_t seconds) { return QString::fromStdString(String::From::OperatingTime(seconds)); }

// Bounds a range to the stored lists only; the device type's own range count is checked separately
// where needed.
bool isLiveStoredRange(int range) { return range >= 0 && range < LiveDeviceState::kRangeCount; }

} // namespace

// Every key exists with four entries before any read, so the screen sees kNotLoaded and isLoaded
// false for each range rather than a missing key.
LiveDeviceState::LiveDeviceState()
{
    m_safetySettings.insert(kLiveIsLoadedKey, liveFourTimes(false));
    for (const QString& key : {kLiveFfdtsKey, kLiveUiWeightsKey, kLiveUvFiltersKey, kLiveIrFiltersKey, kLiveIntensityThresholdsKey})
        m_safetySettings.insert(key, liveFourTimes(QString(kNotLoaded)));
}

void LiveDeviceState::setDeviceRecord(const ConnectedDeviceInfo& record)
{
    m_deviceType = record.deviceType;
    m_deviceName = QString::fromStdString(record.deviceName);
    m_safetyTag = record.safetyTag;
    m_setupProgress = record.setupProgress;
}

// For example, warning and critical give 2 | 8 = 10. This word and deviceStateHasChanged write the
// same member, so whichever ran last wins.
LiveChanges LiveDeviceState::setMessagePresence(bool information, bool warning, bool simpleError, bool criticalError)
{
    const uint32_t word = (information ? kLiveStateInformation : 0) | (warning ? kLiveStateWarning : 0) |
                          (simpleError ? kLiveStateSimpleError : 0) | (criticalError ? kLiveStateCriticalError : 0);
    if (word == m_deviceState)
        return {};
    m_deviceState = word;
    return LiveChange::DeviceState;
}

LiveChanges LiveDeviceState::setNeedsDeviceRepairConfirmation(bool needed)
{
    if (needed == m_needsDeviceRepairConfirmation)
        return {};
    m_needsDeviceRepairConfirmation = needed;
    return LiveChange::NeedsDeviceRepairConfirmation;
}

// The ints are reinterpreted bit for bit. DeviceState is reported even when nothing differs.
LiveChanges LiveDeviceState::deviceStateHasChanged(int deviceState, int flameState, int operatingMode)
{
    m_deviceState = static_cast<uint32_t>(deviceState);
    m_flameState = static_cast<uint32_t>(flameState);
    m_operatingMode = static_cast<uint32_t>(operatingMode);
    m_deviceStateKnown = true;
    return LiveChange::DeviceState;
}

// nullopt makes singleChannelCountDown return an empty text.
LiveChanges LiveDeviceState::remainingSingleChannelTimeHasChanged(bool hasRemainingTime, uint32_t remainingTime)
{
    m_remainingSingleChannelTime = hasRemainingTime ? std::optional<uint32_t>(remainingTime) : std::nullopt;
    return LiveChange::OperatingTime;
}

LiveChanges LiveDeviceState::newOperatingTime(uint32_t time, uint32_t utc, uint32_t resetTime, uint32_t timeFlameOn,
                                              uint32_t timeFlameOff)
{
    m_operatingTime = time;
    m_utc = utc;
    m_resetTime = resetTime;
    m_timeFlameOn = timeFlameOn;
    m_timeFlameOff = timeFlameOff;
    m_operatingTimeKnown = true;
    return LiveChange::OperatingTime;
}

// No Known flag: the NaN defaults mark the temperatures as unknown until the first call.
LiveChanges LiveDeviceState::newDeviceTemperatures(float current, float min, float max)
{
    m_temperature = current;
    m_temperatureMin = min;
    m_temperatureMax = max;
    return LiveChange::DeviceTemperature | LiveChange::DeviceHealth;
}

LiveChanges LiveDeviceState::newRelaisSwitchCycles(uint32_t switchCycles)
{
    m_relaisSwitchCycles = switchCycles;
    m_relaisSwitchCyclesKnown = true;
    return LiveChange::RelaisSwitchCycles | LiveChange::DeviceHealth;
}

// All four lists are rebuilt on every call. Only the warnings word is kept raw, for deviceHealth
// and internalComIsActive.
LiveChanges LiveDeviceState::newMessages(uint64_t info, uint64_t warnings, uint64_t simpleErrors,
                                         uint64_t criticalErrors)
{
    m_messages[kCriticalError] = messageTexts(kCriticalError, criticalErrors);
    m_messages[kSimpleError] = messageTexts(kSimpleError, simpleErrors);
    m_messages[kWarning] = messageTexts(kWarning, warnings);
    m_messages[kInformation] = messageTexts(kInformation, info);
    m_warnings = warnings;
    m_messagesKnown = true;

    LiveChanges changes = LiveChange::DeviceHealth | LiveChange::Messages;
    // This uses the mode from the last deviceStateHasChanged. Messages that arrive before any
    // state report see kUnknownOperatingMode (11), so no repair is asked for. The flag's change
    // bit joins only when the flag flips.
    const bool needsRepair =
        (warnings & kWarningErrorInDeviceHistory) != 0 && m_operatingMode == kNormalOperatingMode;
    changes |= setNeedsDeviceRepairConfirmation(needsRepair);
    return changes;
}

LiveChanges LiveDeviceState::newIntensity(uint32_t intensity)
{
    m_currentIntensity = intensity;
    m_currentIntensityKnown = true;
    return LiveChange::CurrentIntensity;
}

LiveChanges LiveDeviceState::setValuesStale(bool stale)
{
    if (stale == m_valuesStale)
        return {};
    m_valuesStale = stale;
    return LiveChange::Staleness;
}

LiveChanges LiveDeviceState::newActiveRange(FlameMonitor::Range range)
{
    const auto value = static_cast<uint16_t>(range);
    if (value == m_activeRange)
        return {};
    m_activeRange = value;
    return LiveChange::ActiveRange;
}

// Values outside 0..0xFFFF are refused rather than cut to 16 bits; for example, 0x10000 changes
// nothing instead of becoming range 0.
LiveChanges LiveDeviceState::newActiveRange(int range)
{
    if (range < 0 || range > 0xFFFF)
        return {};
    return newActiveRange(static_cast<FlameMonitor::Range>(range));
}

// The range is checked before the communication state, so an invalid range reports NoSuchRange
// even while the internal communication error bit is set.
LiveDeviceState::SettingsRead LiveDeviceState::checkDeviceSettingsRead(int range) const
{
    if (!isLiveStoredRange(range) || range >= numberOfRanges())
        return SettingsRead::NoSuchRange;
    if (!internalComIsActive())
        return SettingsRead::InternalComError;
    return SettingsRead::Allowed;
}

LiveChanges LiveDeviceState::safetyParametersRead(int range,
                                                  const std::function<RangeSafetySettings(int)>& rangeSettings)
{
    // An empty function or a range outside 0..3 returns before rangeSettings is called.
    if (!isLiveStoredRange(range) || !rangeSettings)
        return {};
    return safetyParametersRead(range, rangeSettings(range));
}

LiveChanges LiveDeviceState::safetyParametersRead(int range, const RangeSafetySettings& settings)
{
    if (!isLiveStoredRange(range))
        return {};
    setRangeEntry(kLiveFfdtsKey, range, static_cast<int>(settings.ffdt));
    setRangeEntry(kLiveUiWeightsKey, range, static_cast<int>(settings.weightUV));
    // The worker keeps the filter as an index from 0; the device and the user count from 1.
    setRangeEntry(kLiveUvFiltersKey, range, static_cast<int>(static_cast<uint8_t>(settings.uvFilter + 1)));
    setRangeEntry(kLiveIrFiltersKey, range, static_cast<int>(static_cast<uint8_t>(settings.irFilter + 1)));
    setRangeEntry(kLiveIntensityThresholdsKey, range, static_cast<uint>(settings.thresholds.intensityThreshold()));
    return LiveChange::SafetySettings;
}

// Precondition: range is 0..3, which both callers check. A missing or wrong-sized list is rebuilt
// first, so the index stays in bounds. The range is marked loaded on the first field written, not
// after all five.
void LiveDeviceState::setRangeEntry(const QString& key, int range, const QVariant& value)
{
    QVariantList entries = m_safetySettings.value(key).toList();
    if (entries.size() != kRangeCount)
        entries = liveFourTimes(QString(kNotLoaded));
    entries[range] = value;
    m_safetySettings.insert(key, entries);

    QVariantList loaded = m_safetySettings.value(kLiveIsLoadedKey).toList();
    if (loaded.size() != kRangeCount)
        loaded = liveFourTimes(false);
    loaded[range] = true;
    m_safetySettings.insert(kLiveIsLoadedKey, loaded);
}

bool LiveDeviceState::isFlameOn() const { return (m_flameState & kLiveFlameOn) != 0; }
bool LiveDeviceState::hasError() const { return (m_deviceState & (kLiveStateSimpleError | kLiveStateCriticalError)) != 0; }
bool LiveDeviceState::hasWarning() const { return (m_deviceState & kLiveStateWarning) != 0; }
bool LiveDeviceState::hasInformation() const { return (m_deviceState & kLiveStateInformation) != 0; }

int LiveDeviceState::startAtStateTab() const
{
    // Returns 1 when any message-presence bit is set or setup progress has bit 0 or 1.
    return (m_deviceState != 0 || (m_setupProgress & kLiveSetupProgressStateTab) != 0) ? 1 : 0;
}

QString LiveDeviceState::operationMode() const
{
    return QString::fromStdString(String::From::OperatingMode(static_cast<int>(m_operatingMode)));
}

int LiveDeviceState::operationModeNumber() const { return static_cast<int>(m_operatingMode); }
QString LiveDeviceState::operatingTime() const { return knownTimeText(liveDurationText(m_operatingTime)); }

QString LiveDeviceState::operatingTimeSec() const
{
    // Only the seconds part of the operating time: 3725 s gives 5.
    return knownTimeText(qtTrId("label_n_seconds", static_cast<int>(m_operatingTime % 60)));
}

QString LiveDeviceState::utcTime() const { return knownTimeText(utcText(m_utc)); }
QString LiveDeviceState::timeSinceReset() const
{
    // Unsigned difference of the two counters: 5000 − 3200 gives 1800 s.
    return knownTimeText(liveDurationText(m_operatingTime - m_resetTime));
}
QString LiveDeviceState::timeFlameOn() const { return knownTimeText(liveDurationText(m_timeFlameOn)); }
QString LiveDeviceState::timeFlameOff() const { return knownTimeText(liveDurationText(m_timeFlameOff)); }

QString LiveDeviceState::knownTimeText(QString text) const
{
    // The text is formatted either way and dropped while no operating time has been reported.
    return m_operatingTimeKnown ? std::move(text) : QString();
}

QString LiveDeviceState::singleChannelCountDown() const
{
    return m_remainingSingleChannelTime ? countDownText(*m_remainingSingleChannelTime) : QString();
}

int LiveDeviceState::deviceHealth() const { return healthOf(m_warnings); }
// True while no warnings word has arrived, because m_warnings starts at 0.
bool LiveDeviceState::internalComIsActive() const { return (m_warnings & kWarningInternalComError) == 0; }
QString LiveDeviceState::safetyTag() const { return QString::number(m_safetyTag); }

// Each capability getter builds a DeviceType from the stored type code on every call, so the
// getters reflect the last setDeviceRecord; before it, the code is 0.
bool LiveDeviceState::isSecurityCertified() const { return deviceType().isSecurityCertified(); }
bool LiveDeviceState::hasUISensor() const { return deviceType().hasUIWeight(); }
bool LiveDeviceState::hasUVFilter() const { return deviceType().hasUVFilter(); }
bool LiveDeviceState::hasIRFilter() const { return deviceType().hasIRFilter(); }
int LiveDeviceState::numberOfRanges() const { return deviceType().numberOfRanges(); }
int LiveDeviceState::numberOfOutputs() const { return deviceType().numberOfOutputs(); }
bool LiveDeviceState::hasBLE() const { return deviceType().hasBluetooth(); }
bool LiveDeviceState::hasAutoLearn() const { return deviceType().hasAutoLern(); }
bool LiveDeviceState::hasHarmonicDetection() const { return deviceType().hasHarmonicDetection(); }
bool LiveDeviceState::hasThresholds() const { return deviceType().canSetupThresholds(); }

// For example, 3725 gives "01:02:05". Width 2 is only a minimum, so 360000 gives "100:00:00".
QString LiveDeviceState::countDownText(uint32_t seconds)
{
    const auto twoDigits = [](uint32_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3")
        .arg(twoDigits(seconds / 3600), twoDigits((seconds / 60) % 60), twoDigits(seconds % 60));
}

int LiveDeviceState::healthOf(uint64_t warnings)
{
    if ((warnings & kLiveHealthLimitReached) != 0)
        return 2;
    if ((warnings & kLiveHealthLimitNear) != 0)
        return 1;
    return 0;
}

// An empty word yields the single "text_none" entry. Bits are scanned from 0 upward, so texts come
// in bit order.
QStringList LiveDeviceState::messageTexts(Level level, uint64_t word)
{
    if (word == 0)
        return {qtTrId("text_none")};
    // Indexed by Level: critical 192, simple 128, warning 64, information 0. Warning bit 18 is
    // numbered [82].
    static constexpr int kNumberBase[] = {192, 128, 64, 0};
    QStringList texts;
    for (int i = 0; i < 64; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        if ((word & bit) == 0)
            continue;
        QString name;
        switch (level) {
        case kCriticalError:
            name = DeviceMessageText::criticalErrorName(bit);
            break;
        case kSimpleError:
            name = DeviceMessageText::simpleErrorName(bit);
            break;
        case kWarning:
            name = DeviceMessageText::warningName(bit);
            break;
        case kInformation:
            name = DeviceMessageText::informationName(bit);
            break;
        }
        texts.append(name + QStringLiteral(" [") + QString::number(i + kNumberBase[level]) + QLatin1Char(']'));
    }
    return texts;
}

QString LiveDeviceState::utcText(int64_t secondsSinceEpoch)
{
    // The parameter is 64-bit, so the unsigned 32-bit m_utc passed in stays positive above 2^31.
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

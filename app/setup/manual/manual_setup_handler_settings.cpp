// The setters of the proposed settings and the switch-on speed.

#include "setup/manual/manual_setup_handler.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using SettingLimits::accepts;
namespace Limits = SettingLimits::Assisted;

} // namespace

bool ManualSetupHandler::setFFDT(int range, float ffdt)
{
    // The screen passes seconds x 100; a fraction of 10 ms is dropped.
    const auto value = SettingLimits::truncated(ffdt, Limits::FFDT);
    if (!isRange(range) || !value) {
        qDebug() << "ManualSetupHandler::setFFDT(): refused: range" << range << "FFDT" << ffdt << "(FFDT"
                 << Limits::FFDT.min << "to" << Limits::FFDT.max << ")";
        return false;
    }
    m_proposedSettings.ranges[range].ffdt = static_cast<uint16_t>(*value);
    return true;
}

bool ManualSetupHandler::setFilterIR(int range, int filter)
{
    // When the range is bad, accepts is not called. Otherwise it checks the value against the
    // given limit, and the label and name it is passed describe a refusal.
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setFilterIR():", "filter", filter, Limits::Filter))
        return false;
    m_proposedSettings.ranges[range].filterIndexIR = static_cast<uint8_t>(filter);
    return true;
}

bool ManualSetupHandler::setFilterUV(int range, int filter)
{
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setFilterUV():", "filter", filter, Limits::Filter))
        return false;
    m_proposedSettings.ranges[range].filterIndexUV = static_cast<uint8_t>(filter);
    return true;
}

bool ManualSetupHandler::setUIWeight(int range, int uiWeight)
{
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setUIWeight():", "UV weight", uiWeight, Limits::UIWeight))
        return false;
    auto& weight = m_proposedSettings.ranges[range].uiWeight;
    // The flame/backlight distance is recomputed only when the weight actually changes, and it
    // uses the stored uint8_t value.
    if (weight != uiWeight) {
        weight = static_cast<uint8_t>(uiWeight);
        updateFlameBacklightDistance(weight);
    }
    return true;
}

bool ManualSetupHandler::setIntensityThreshold(int range, int threshold)
{
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setIntensityThreshold():", "intensity threshold", threshold,
                    Limits::IntensityThreshold))
        return false;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    // The threshold setter runs only when the value differs, so passing the current value leaves
    // the record as it is. The three setters below follow the same pattern.
    if (thresholds.intensityThreshold() != static_cast<uint32_t>(threshold))
        thresholds.setIntensityThreshold(static_cast<uint32_t>(threshold));
    return true;
}

bool ManualSetupHandler::setBlockIntensityThreshold(int range, int threshold)
{
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setBlockIntensityThreshold():", "block threshold", threshold,
                    Limits::BlockThreshold))
        return false;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    if (thresholds.blockThreshold() != threshold)
        thresholds.setBlockThreshold(static_cast<uint32_t>(threshold));
    return true;
}

bool ManualSetupHandler::setIntensityHysteresis(int range, int hysteresis)
{
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setIntensityHysteresis():", "intensity hysteresis", hysteresis,
                    Limits::IntensityHysteresis))
        return false;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    if (thresholds.intensityHysteresis() != hysteresis)
        thresholds.setIntensityHysteresis(static_cast<uint32_t>(hysteresis));
    return true;
}

bool ManualSetupHandler::setBlockIntensityHysteresis(int range, int hysteresis)
{
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setBlockIntensityHysteresis():", "block hysteresis", hysteresis,
                    Limits::BlockHysteresis))
        return false;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    if (thresholds.blockHysteresis() != static_cast<uint16_t>(hysteresis))
        thresholds.setBlockHysteresis(hysteresis);
    return true;
}

bool ManualSetupHandler::setSwitchOnTime(int range, int switchOnTime)
{
    // In ms, within what the switch-on speed offers.
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setSwitchOnTime():", "switch-on time", switchOnTime, Limits::SwitchOnTime))
        return false;
    m_proposedSettings.ranges[range].switchOnTime = static_cast<uint16_t>(switchOnTime);
    return true;
}

bool ManualSetupHandler::setSwitchOnStability(int range, int switchOnStability)
{
    if (!isRange(range)
        || !accepts("ManualSetupHandler::setSwitchOnStability():", "switch-on stability", switchOnStability,
                    Limits::SwitchOnStability))
        return false;
    m_proposedSettings.ranges[range].switchOnStability = static_cast<uint8_t>(switchOnStability);
    return true;
}

void ManualSetupHandler::setSystemSettings(uint32_t maxSingleChannelTime, uint8_t harmonicTestMode)
{
    m_proposedSettings.maxSingleChannelTime = maxSingleChannelTime;
    m_proposedSettings.harmonicTestMode = harmonicTestMode;
}

bool ManualSetupHandler::setOutputVariable(int outputIndex, int typeCode)
{
    if (!isOutput(outputIndex)
        || !accepts("ManualSetupHandler::setOutputVariable():", "type code", typeCode, Limits::OutputType))
        return false;
    // The type is stored before the range override below. A later setSignalRange can still change
    // the range of a ValuedIntensity output.
    m_proposedSettings.outputVariable[outputIndex] = static_cast<uint16_t>(typeCode);
    // The evaluated flame signal always spans 0 to 100.
    if (typeCode == SafetyParameters::ValuedIntensity)
        m_proposedSettings.outputRange[outputIndex] = {0.0f, 100.0f};
    return true;
}

bool ManualSetupHandler::setSignalRange(int outputIndex, double rangeMin, double rangeMax)
{
    // Both ends go through signalRangeEnd. If either fails, the whole call is refused and nothing
    // is stored.
    const std::optional<float> start = SafetyParameters::signalRangeEnd(rangeMin);
    const std::optional<float> end = SafetyParameters::signalRangeEnd(rangeMax);
    if (!isOutput(outputIndex) || !start || !end) {
        qDebug() << "ManualSetupHandler::setSignalRange(): refused: output" << outputIndex << "range" << rangeMin
                 << "to" << rangeMax;
        return false;
    }
    m_proposedSettings.outputRange[outputIndex] = {*start, *end};
    return true;
}

bool ManualSetupHandler::setIntegrationTime(int outputIndex, int integrationTime)
{
    if (!isOutput(outputIndex)
        || !accepts("ManualSetupHandler::setIntegrationTime():", "integration time", integrationTime,
                    Limits::IntegrationTime))
        return false;
    m_proposedSettings.outputIntegrationTime[outputIndex] = static_cast<uint16_t>(integrationTime);
    return true;
}

bool ManualSetupHandler::setErrorCurrent(int outputIndex, int errorCurrent)
{
    // Only the index is checked. The value is stored as given, converted to float, with no limit
    // check.
    if (!isCurrentOutput(outputIndex))
        return false;
    m_proposedSettings.outputErrorCurrent[outputIndex] = static_cast<float>(errorCurrent);
    return true;
}

bool ManualSetupHandler::setErrorCurrentEnabled(int outputIndex, bool enabled)
{
    if (!isCurrentOutput(outputIndex))
        return false;
    // Stored as one of the two failure-info codes, not as a bool.
    m_proposedSettings.failureInfoSetup[outputIndex] = enabled ? SafetyParameters::FailureInfoOn
                                                               : SafetyParameters::FailureInfoOff;
    return true;
}

bool ManualSetupHandler::setCurrentRange(int currentRange)
{
    if (currentRange != SafetyParameters::Range4to20mA && currentRange != SafetyParameters::Range0to20mA)
        return false;
    m_proposedSettings.currentRange = static_cast<uint16_t>(currentRange);
    return true;
}

// An invalid range changes nothing. Otherwise the switch-on time becomes index x 200 ms, clamped
// to the limits, and the block hysteresis is always overwritten. For index 1 and above it is set
// to 0, which replaces any value set earlier with setBlockIntensityHysteresis.
void ManualSetupHandler::changeStartupTimeIndex(int range, int index)
{
    if (!isRange(range))
        return;
    auto& settings = m_proposedSettings.ranges[range];
    const int64_t time = std::clamp<int64_t>(int64_t{index} * SwitchOnTimeStep, SwitchOnTimeMin, SwitchOnTimeMax);
    settings.switchOnTime = static_cast<uint16_t>(time);

    // Steps below 1 lower the block switch-on threshold by a third of its distance to the
    // switch-on threshold per step. The distance is taken from a block hysteresis of 0, so
    // that the same step always gives the same hysteresis.
    IntensityThresholds base = settings.thresholds;
    base.setBlockHysteresis(0);
    const uint32_t b = base.blockOnThreshold();
    const uint32_t o = base.onThreshold();
    int32_t hysteresis = 0;
    // The b > o test also keeps the unsigned subtraction b - o from wrapping.
    if (index < 1 && b > o) {
        // perStep is the gap as a percentage of b, divided by three. Example: b = 1200 and o = 900
        // give 25 / 3 = 8.33. Index 0 is one step, so ceil(8.33) = 9 and the hysteresis is -9;
        // index -1 is two steps, so ceil(16.67) = 17 and the hysteresis is -17.
        const float perStep = static_cast<float>(b - o) / static_cast<float>(b) / 3.0f * 100.0f;
        const float steps = static_cast<float>(std::abs(int64_t{index} - 1));
        // The magnitude is capped at 32768 before it is negated.
        hysteresis = -static_cast<int32_t>(std::min(std::ceil(steps * perStep), 32768.0f));
    }
    settings.thresholds.setBlockHysteresis(hysteresis);
}

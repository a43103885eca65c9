// The setters of the proposed settings and the switch-on speed.

#include "setup/manual/manual_setup_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ManualSetupHandler::setFFDT(int range, float ffdt)
{
    // The screen passes seconds x 100; a fraction of 10 ms is dropped.
    if (isRange(range) && std::isfinite(ffdt) && ffdt >= 0.0f && ffdt <= 65535.0f)
        m_proposedSettings.ranges[range].ffdt = static_cast<uint16_t>(std::trunc(ffdt));
}

void ManualSetupHandler::setFilterIR(int range, int filter)
{
    if (isRange(range) && filter >= 0 && filter < SafetyParameters::FilterCount)
        m_proposedSettings.ranges[range].filterIndexIR = static_cast<uint8_t>(filter);
}

void ManualSetupHandler::setFilterUV(int range, int filter)
{
    if (isRange(range) && filter >= 0 && filter < SafetyParameters::FilterCount)
        m_proposedSettings.ranges[range].filterIndexUV = static_cast<uint8_t>(filter);
}

void ManualSetupHandler::setUIWeight(int range, int uiWeight)
{
    if (!isRange(range) || uiWeight < 0 || uiWeight > 100)
        return;
    auto& weight = m_proposedSettings.ranges[range].uiWeight;
    if (weight == uiWeight)
        return;
    weight = static_cast<uint8_t>(uiWeight);
    updateFlameBacklightDistance(weight);
}

void ManualSetupHandler::setIntensityThreshold(int range, int threshold)
{
    if (!isRange(range) || threshold < 0)
        return;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    if (thresholds.intensityThreshold() != static_cast<uint32_t>(threshold))
        thresholds.setIntensityThreshold(static_cast<uint32_t>(threshold));
}

void ManualSetupHandler::setBlockIntensityThreshold(int range, int threshold)
{
    if (!isRange(range) || threshold < 0 || threshold > 0xFFFF)
        return;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    if (thresholds.blockThreshold() != threshold)
        thresholds.setBlockThreshold(static_cast<uint32_t>(threshold));
}

void ManualSetupHandler::setIntensityHysteresis(int range, int hysteresis)
{
    if (!isRange(range) || hysteresis < 0 || hysteresis > 0xFF)
        return;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    if (thresholds.intensityHysteresis() != hysteresis)
        thresholds.setIntensityHysteresis(static_cast<uint32_t>(hysteresis));
}

void ManualSetupHandler::setBlockIntensityHysteresis(int range, int hysteresis)
{
    if (!isRange(range) || hysteresis < INT16_MIN || hysteresis > INT16_MAX)
        return;
    auto& thresholds = m_proposedSettings.ranges[range].thresholds;
    if (thresholds.blockHysteresis() != static_cast<uint16_t>(hysteresis))
        thresholds.setBlockHysteresis(hysteresis);
}

void ManualSetupHandler::setSwitchOnTime(int range, int switchOnTime)
{
    // In ms, within what the switch-on speed offers.
    if (isRange(range) && switchOnTime >= SwitchOnTimeMin && switchOnTime <= SwitchOnTimeMax)
        m_proposedSettings.ranges[range].switchOnTime = static_cast<uint16_t>(switchOnTime);
}

void ManualSetupHandler::setSwitchOnStability(int range, int switchOnStability)
{
    if (isRange(range) && switchOnStability >= 0 && switchOnStability <= 100)
        m_proposedSettings.ranges[range].switchOnStability = static_cast<uint8_t>(switchOnStability);
}

void ManualSetupHandler::setSystemSettings(uint32_t maxSingleChannelTime, uint8_t harmonicTestMode)
{
    m_proposedSettings.maxSingleChannelTime = maxSingleChannelTime;
    m_proposedSettings.harmonicTestMode = harmonicTestMode;
}

void ManualSetupHandler::setOutputVariable(int outputIndex, int typeCode)
{
    if (!isOutput(outputIndex) || typeCode < 0 || typeCode > 0xFFFF)
        return;
    m_proposedSettings.outputVariable[outputIndex] = static_cast<uint16_t>(typeCode);
    // The evaluated flame signal always spans 0 to 100.
    if (typeCode == SafetyParameters::ValuedIntensity)
        m_proposedSettings.outputRange[outputIndex] = {0.0f, 100.0f};
}

void ManualSetupHandler::setSignalRange(int outputIndex, double rangeMin, double rangeMax)
{
    const std::optional<float> start = SafetyParameters::signalRangeEnd(rangeMin);
    const std::optional<float> end = SafetyParameters::signalRangeEnd(rangeMax);
    if (isOutput(outputIndex) && start && end)
        m_proposedSettings.outputRange[outputIndex] = {*start, *end};
}

void ManualSetupHandler::setIntegrationTime(int outputIndex, int integrationTime)
{
    if (isOutput(outputIndex) && integrationTime >= 0 && integrationTime <= 0xFFFF)
        m_proposedSettings.outputIntegrationTime[outputIndex] = static_cast<uint16_t>(integrationTime);
}

void ManualSetupHandler::setErrorCurrent(int outputIndex, int errorCurrent)
{
    if (isCurrentOutput(outputIndex))
        m_proposedSettings.outputErrorCurrent[outputIndex] = static_cast<float>(errorCurrent);
}

void ManualSetupHandler::setErrorCurrentEnabled(int outputIndex, bool enabled)
{
    if (isCurrentOutput(outputIndex))
        m_proposedSettings.failureInfoSetup[outputIndex] = enabled ? SafetyParameters::FailureInfoOn
                                                                   : SafetyParameters::FailureInfoOff;
}

void ManualSetupHandler::setCurrentRange(int currentRange)
{
    if (currentRange == SafetyParameters::Range4to20mA || currentRange == SafetyParameters::Range0to20mA)
        m_proposedSettings.currentRange = static_cast<uint16_t>(currentRange);
}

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
    if (index < 1 && b > o) {
        const float perStep = static_cast<float>(b - o) / static_cast<float>(b) / 3.0f * 100.0f;
        const float steps = static_cast<float>(std::abs(int64_t{index} - 1));
        hysteresis = -static_cast<int32_t>(std::min(std::ceil(steps * perStep), 32768.0f));
    }
    settings.thresholds.setBlockHysteresis(hysteresis);
}

/*
 * Computes the three derived thresholds of a measuring range and compares two whole setting
 * records. Each derived value is worked in double precision from the object's stored values at
 * full width, then goes through one conversion to unsigned 32 bits. The record comparison walks
 * identification, ranges, range-independent settings, filters, gain control and device settings in
 * turn, and stops at the first difference.
 */
#include "setup/safety_parameters.h"

#include <cmath>
#include <limits>

namespace {

// Truncates toward zero and takes the result as an unsigned 32-bit number, the way the
// thresholds are used. A negative or oversized value wraps modulo 2^32 instead of being
// undefined; NaN gives 0.
uint32_t toUnsigned32(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    constexpr double limit = 9.2e18; // inside the range of int64
    // Only values within the range of int64 go through the cast below; at or beyond ±9.2e18 the
    // result is 0.
    if (truncated >= limit || truncated <= -limit)
        return 0;
    // The value passes through int64 first, so -1.0 becomes -1 and then 4294967295.
    return static_cast<uint32_t>(static_cast<int64_t>(truncated));
}

} // namespace

uint32_t IntensityThresholds::onThreshold() const
{
    // Uses the stored hysteresis at full width, not the low byte the getter gives. With the
    // defaults: (10 / 100 + 1) × 8500 = 9350.
    return toUnsigned32((m_intensityHysteresis / 100.0 + 1.0) * m_intensityThreshold);
}

uint32_t IntensityThresholds::blockThresholdValue() const
{
    return toUnsigned32(m_blockThreshold / 100.0 * m_intensityThreshold);
}

uint32_t IntensityThresholds::blockOnThreshold() const
{
    // Starts from the block value after it was already truncated, so the fraction is cut twice.
    // Example: threshold 8501 and block 110 % give 9351 (from 9351.1); a block hysteresis of 10 %
    // then gives 9351 × 1.1 = 10286.1, so 10286.
    return toUnsigned32(blockThresholdValue() * (m_blockHysteresis / 100.0 + 1.0));
}

namespace SafetyParameters {

namespace {

bool rangeDiffers(const RangeSettings& a, const RangeSettings& b)
{
    // Compares every field except loadedGroups. The thresholds compare all four stored values at
    // full width.
    return a.ffdt != b.ffdt || a.filterIndexIR != b.filterIndexIR || a.filterIndexUV != b.filterIndexUV ||
           a.uiWeight != b.uiWeight || a.thresholds != b.thresholds || a.switchOnTime != b.switchOnTime ||
           a.switchOnStability != b.switchOnStability || a.pulseRateStartValue != b.pulseRateStartValue ||
           a.pulseRateEndValue != b.pulseRateEndValue || a.maxGainUV != b.maxGainUV || a.maxGainIR != b.maxGainIR;
}

template <typename T, size_t N>
bool anyDiffers(const std::array<T, N>& a, const std::array<T, N>& b)
{
    for (size_t i = 0; i < N; ++i)
        if (a[i] != b[i]) // floats: a NaN is never equal
            return true;
    return false;
}

} // namespace

bool All::operator!=(const All& other) const
{
    if (safetyTag != other.safetyTag || protocolRevision != other.protocolRevision ||
        dataRevision != other.dataRevision || deviceId != other.deviceId || firmwareVersion != other.firmwareVersion)
        return true;
    for (int r = 0; r < RangeCount; ++r)
        if (rangeDiffers(ranges[static_cast<size_t>(r)], other.ranges[static_cast<size_t>(r)]))
            return true;
    if (maxSingleChannelTime != other.maxSingleChannelTime || errorDisposalConf != other.errorDisposalConf ||
        nonVolatileLockout != other.nonVolatileLockout || harmonicTestMode != other.harmonicTestMode)
        return true;
    // Nested arrays compare element by element, so one differing coefficient or gain value is
    // enough.
    if (filters != other.filters || gainControl != other.gainControl)
        return true;
    if (modbusAddress != other.modbusAddress || modbusComSettings != other.modbusComSettings ||
        modbusTermination != other.modbusTermination || modbusOnlineTimeout != other.modbusOnlineTimeout ||
        usbOnlineTimeout != other.usbOnlineTimeout)
        return true;
    if (anyDiffers(outputVariable, other.outputVariable) ||
        anyDiffers(outputIntegrationTime, other.outputIntegrationTime))
        return true;
    for (int i = 0; i < VariableOutputCount; ++i) {
        const auto& a = outputRange[static_cast<size_t>(i)];
        const auto& b = other.outputRange[static_cast<size_t>(i)];
        // The bounds compare as floats: 0.0 and -0.0 count as equal, and a NaN bound always
        // differs.
        if (a.min != b.min || a.max != b.max)
            return true;
    }
    return currentRange != other.currentRange || anyDiffers(failureInfoSetup, other.failureInfoSetup) ||
           anyDiffers(outputErrorCurrent, other.outputErrorCurrent) ||
           anyDiffers(currentOutputChannel, other.currentOutputChannel);
}

} // namespace SafetyParameters

/*
 * Copies the settings record and takes the number of outputs and the sensor type from the decoded
 * device type. The per-output accessors map a current output to the variable-output configuration
 * it selects through currentOutputChannel, and return zero values when either step is out of
 * range.
 */
#include "setup/device_settings_task.h"

#include "objects/device_type.h"

#include <cmath>
#include <limits>

DeviceSettingsTask::DeviceSettingsTask(const SafetyParameters::All& settings, uint64_t deviceType)
    : BaseTask(TaskEnum::DEVICE_SETTINGS)
    , settings(settings)
{
    const FlameMonitor::DeviceType type(deviceType);
    m_numberOfOutputs = type.numberOfOutputs();
    m_sensorType = static_cast<int>(type.sensorType());
}

std::optional<size_t> DeviceSettingsTask::configurationOf(int index) const
{
    if (!isCurrentOutput(index))
        return std::nullopt;
    // The selector counts from 1: a selector of 3 means array index 2, and a selector of 0 means
    // no configuration.
    const uint16_t selector = settings.currentOutputChannel[static_cast<size_t>(index)];
    if (selector < 1 || selector > SafetyParameters::VariableOutputCount)
        return std::nullopt;
    return static_cast<size_t>(selector - 1);
}

int DeviceSettingsTask::outputVariable(int index) const
{
    const auto configuration = configurationOf(index);
    return configuration ? settings.outputVariable[*configuration] : 0;
}

int DeviceSettingsTask::outputIntegrationTime(int index) const
{
    const auto configuration = configurationOf(index);
    return configuration ? settings.outputIntegrationTime[*configuration] : 0;
}

float DeviceSettingsTask::outputRangeMin(int index) const
{
    const auto configuration = configurationOf(index);
    return configuration ? settings.outputRange[*configuration].min : 0.0f;
}

float DeviceSettingsTask::outputRangeMax(int index) const
{
    const auto configuration = configurationOf(index);
    return configuration ? settings.outputRange[*configuration].max : 0.0f;
}

int DeviceSettingsTask::outputErrorCurrent(int index) const
{
    if (!isCurrentOutput(index))
        return 0;
    const float current = settings.outputErrorCurrent[static_cast<size_t>(index)];
    // A value the int cannot hold (or NaN) is no current the interface can show.
    if (!std::isfinite(current) || std::fabs(current) >= static_cast<float>(std::numeric_limits<int>::max()))
        return 0;
    // Truncation toward zero: 20.7 gives 20 and -3.9 gives -3.
    return static_cast<int>(current);
}

bool DeviceSettingsTask::outputErrorCurrentEnabled(int index) const
{
    if (!isCurrentOutput(index))
        return false;
    // Any nonzero setup code counts as switched on.
    return settings.failureInfoSetup[static_cast<size_t>(index)] != 0;
}

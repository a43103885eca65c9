/*
 * Fills the step value: the first constructor copies the record and the range and takes every
 * capability from the device type once. The second constructor only fills the record with the
 * device type's defaults, so the range and the capabilities keep their member defaults.
 */
#include "setup/manual/manual_setup_task.h"

#include "setup/setup_utils.h"

#include "objects/device_type.h"

ManualSetupTask::ManualSetupTask(TaskEnum::Task type, const SafetyParameters::All& settings, int activeRange,
                                 uint64_t deviceType)
    : BaseTask(type)
    , m_settings(settings)
    , m_activeRange(activeRange)
{
    const FlameMonitor::DeviceType device(deviceType);
    m_numberOfRanges = device.numberOfRanges();
    m_numberOfOutputs = device.numberOfOutputs();
    m_hasUVChannel = device.hasUVChannel();
    m_hasIRChannel = device.hasIRChannel();
    m_hasUVFilter = device.hasUVFilter();
    m_hasIRFilter = device.hasIRFilter();
    m_sensorType = static_cast<int>(device.sensorType());
}

ManualSetupTask::ManualSetupTask(uint64_t deviceType)
{
    SetupUtils::setDefaultSettings(m_settings, deviceType);
}

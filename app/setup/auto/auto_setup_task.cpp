/*
 * Builds the step value that the handler announces, then fills it with either a suggestion or an
 * error. Both setters write the same m_hasSuggestion flag, so the later call decides what the
 * screen shows. The three has-queries take their answer from the device type, not from the
 * settings.
 */
#include "setup/auto/auto_setup_task.h"

#include "objects/device_type.h"

AutoSetupTask::AutoSetupTask(TaskEnum::Task type, const SafetyParameters::All& settings, uint64_t deviceType,
                             uint32_t activeRange)
    : BaseTask(type)
    , m_deviceType(deviceType)
    , m_activeRange(activeRange)
    , m_settings(settings)
{
}

void AutoSetupTask::setError(const QString& message, const QString& explanation)
{
    // Clears the flag but leaves the old suggested numbers in place, so readers must check
    // hasSuggestion before using them.
    m_hasSuggestion = false;
    m_errorMessage = message;
    m_errorExplanation = explanation;
}

void AutoSetupTask::setSuggestion(uint32_t filterUV, uint32_t filterIR, uint32_t uiWeight)
{
    m_hasSuggestion = true;
    m_suggestedFilterUV = filterUV;
    m_suggestedFilterIR = filterIR;
    m_suggestedUIWeight = uiWeight;
}

bool AutoSetupTask::hasFilterUV() const { return FlameMonitor::DeviceType(m_deviceType).hasUVFilter(); }
bool AutoSetupTask::hasFilterIR() const { return FlameMonitor::DeviceType(m_deviceType).hasIRFilter(); }
bool AutoSetupTask::hasUIWeight() const { return FlameMonitor::DeviceType(m_deviceType).hasUIWeight(); }

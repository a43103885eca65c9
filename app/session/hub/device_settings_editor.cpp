/*
 * Keeps two copies of the device's safety parameters: the set loaded from the device and an edited
 * set that every setter changes. Setters check their input and return false on refusal, leaving
 * the field unchanged. Current outputs reach their variable and range through a configuration
 * selector in currentOutputChannel, which is assigned on first use when it is zero.
 */
#include "session/hub/device_settings_editor.h"

#include "setup/setup_utils.h"

#include <QDebug>

#include <limits>

namespace {

// Accepts 0 to 65535 only, so 70000 and -1 are both refused.
bool fitsUint16(int value) { return value >= 0 && value <= std::numeric_limits<uint16_t>::max(); }

bool storeUint16(uint16_t& field, int value, const char* caller)
{
    if (!fitsUint16(value)) {
        qDebug() << caller << "refused: value" << value << "is outside 0 to 65535";
        return false;
    }
    field = static_cast<uint16_t>(value);
    return true;
}

} // namespace

void DeviceSettingsEditor::adoptLoaded(const SafetyParameters::All& settings)
{
    // Both copies start equal, so edits are measured against what the device holds.
    m_device = settings;
    m_edited = settings;
}

void DeviceSettingsEditor::loadDefaults(uint64_t deviceTypeCode) { SetupUtils::setDefaultSettings(m_edited, deviceTypeCode); }

bool DeviceSettingsEditor::setModbusAddress(int address)
{
    return storeUint16(m_edited.modbusAddress, address, "DeviceSettingsEditor::setModbusAddress():");
}

bool DeviceSettingsEditor::setModbusComSettings(int comSettings)
{
    return storeUint16(m_edited.modbusComSettings, comSettings, "DeviceSettingsEditor::setModbusComSettings():");
}

bool DeviceSettingsEditor::setModbusTermination(int termination)
{
    return storeUint16(m_edited.modbusTermination, termination, "DeviceSettingsEditor::setModbusTermination():");
}

bool DeviceSettingsEditor::setCurrentRange(int currentRange)
{
    return storeUint16(m_edited.currentRange, currentRange, "DeviceSettingsEditor::setCurrentRange():");
}

bool DeviceSettingsEditor::setErrorCurrent(int outputIndex, int errorCurrent)
{
    if (!isCurrentOutput(outputIndex))
        return false;
    // Only the output index is checked, and the integer is stored as a float without any range
    // test.
    m_edited.outputErrorCurrent[static_cast<size_t>(outputIndex)] = static_cast<float>(errorCurrent);
    return true;
}

bool DeviceSettingsEditor::setErrorCurrentEnabled(int outputIndex, bool enabled)
{
    if (!isCurrentOutput(outputIndex))
        return false;
    // Enabled writes 3 and disabled writes 0 into that output's failure info.
    m_edited.failureInfoSetup[static_cast<size_t>(outputIndex)] = enabled ? 3 : 0;
    return true;
}

uint16_t DeviceSettingsEditor::configurationFor(int index)
{
    auto& selectors = m_edited.currentOutputChannel;
    const auto own = static_cast<size_t>(index);
    // Valid only for index 0 or 1, which every caller ensures through isCurrentOutput first. For
    // example, if output 0 has selector 0 while output 1 uses 1, its preferred 1 is taken and it
    // gets 2. Output 1 falls back to 1 when output 0 uses 2.
    const size_t other = 1 - own;
    if (selectors[own] == 0) {
        // Its own configuration (output 0 -> 1, output 1 -> 2), unless the other output uses
        // that one; then the other output's natural one.
        const auto preferred = static_cast<uint16_t>(own + 1);
        selectors[own] = selectors[other] == preferred ? static_cast<uint16_t>(2 - own) : preferred;
    }
    // The selector is written into the edited set even when the caller later refuses.
    return selectors[own];
}

bool DeviceSettingsEditor::setOutputVariable(int outputIndex, int typeCode)
{
    if (!isCurrentOutput(outputIndex) || !fitsUint16(typeCode))
        return false;
    const uint16_t configuration = configurationFor(outputIndex);
    // A configuration outside 1 to VariableOutputCount is refused, and slot is the configuration
    // minus one.
    if (configuration < 1 || configuration > SafetyParameters::VariableOutputCount)
        return false;
    const size_t slot = configuration - 1u;
    m_edited.outputVariable[slot] = static_cast<uint16_t>(typeCode);
    // The evaluated flame signal forces the range of that slot to 0 to 100.
    if (typeCode == kEvaluatedFlameSignal)
        m_edited.outputRange[slot] = {0.0f, 100.0f};
    return true;
}

bool DeviceSettingsEditor::setSignalRange(int outputIndex, double rangeMin, double rangeMax)
{
    // Both ends are converted before the index is checked, and the setter is refused if either
    // conversion yields nothing.
    const std::optional<float> start = SafetyParameters::signalRangeEnd(rangeMin);
    const std::optional<float> end = SafetyParameters::signalRangeEnd(rangeMax);
    if (!isCurrentOutput(outputIndex) || !start || !end)
        return false;
    const uint16_t configuration = configurationFor(outputIndex);
    if (configuration < 1 || configuration > SafetyParameters::VariableOutputCount)
        return false;
    m_edited.outputRange[configuration - 1u] = {*start, *end};
    return true;
}

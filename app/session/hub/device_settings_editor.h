#pragma once

// The device's ordinary settings as last read from or written to the device, and the copy the
// device-settings screen edits. The setters take the interface's plain ints and refuse (false,
// nothing changed) a value outside the field's range and an output index other than 0 and 1,
// so that no value is cut short on its way into the record.

#include "setup/safety_parameters.h"

#include <cstdint>

class DeviceSettingsEditor {
public:
    // The type code of the evaluated flame signal, whose scale is fixed at 0 to 100.
    static constexpr int kEvaluatedFlameSignal = 0x1209;

    const SafetyParameters::All& deviceSettings() const { return m_device; }
    const SafetyParameters::All& editedSettings() const { return m_edited; }

    // Settings read from the device: both records follow them.
    void adoptLoaded(const SafetyParameters::All& settings);
    // A save the device confirmed: the device holds the edited settings now.
    void commitSaved() { m_device = m_edited; }
    // A save the device refused: the edits go, so that nothing shows a value the device does
    // not hold.
    void discardEdits() { m_edited = m_device; }
    // The defaults of the device type into the edited settings.
    void loadDefaults(uint64_t deviceTypeCode);

    bool setModbusAddress(int address);
    bool setModbusComSettings(int comSettings);
    bool setModbusTermination(int termination);
    bool setCurrentRange(int currentRange);
    bool setErrorCurrent(int outputIndex, int errorCurrent);
    bool setErrorCurrentEnabled(int outputIndex, bool enabled);
    // The variable that current output `outputIndex` shows; gives the output a configuration
    // of its own first when it has none.
    bool setOutputVariable(int outputIndex, int typeCode);
    // The scale of the variable that current output `outputIndex` shows; both ends as
    // SafetyParameters::signalRangeEnd takes them.
    bool setSignalRange(int outputIndex, double rangeMin, double rangeMax);

private:
    static bool isCurrentOutput(int index) { return index >= 0 && index < SafetyParameters::CurrentOutputCount; }
    // The configuration (1..4) that output `index` uses, allocating one when it has none.
    uint16_t configurationFor(int index);

    SafetyParameters::All m_device;
    SafetyParameters::All m_edited;
};

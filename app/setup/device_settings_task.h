#pragma once

#include "setup/safety_parameters.h"
#include "shell/framework/base_task.h"

#include <QMetaType>

#include <cstdint>
#include <optional>

// The ordinary device settings shown in the device-settings screen (DEVICE_SETTINGS): a copy
// of the device's settings record and the output facts of its device type. Its accessors are
// for the interface; `index` names current output 0 or 1, and any other index gives 0.
class DeviceSettingsTask : public BaseTask {
    Q_GADGET

public:
    static constexpr int DefaultNumberOfOutputs = 2;
    static constexpr int DefaultSensorType = 9;

    DeviceSettingsTask() = default;
    // Copies the record; the number of outputs and the sensor type come from the device type.
    DeviceSettingsTask(const SafetyParameters::All& settings, uint64_t deviceType);

    Q_INVOKABLE int sensorType() const { return m_sensorType; }
    Q_INVOKABLE int numberOfOutputs() const { return m_numberOfOutputs; }
    Q_INVOKABLE int modbusAddress() const { return settings.modbusAddress; }
    Q_INVOKABLE int modbusComSettings() const { return settings.modbusComSettings; }
    Q_INVOKABLE int modbusTermination() const { return settings.modbusTermination; }
    Q_INVOKABLE int currentRange() const { return settings.currentRange; }

    // Of the variable-output configuration (1..4) that current output `index` uses; 0 when the
    // index or its configuration number is out of range.
    Q_INVOKABLE int outputVariable(int index) const;
    Q_INVOKABLE int outputIntegrationTime(int index) const;
    Q_INVOKABLE float outputRangeMin(int index) const;
    Q_INVOKABLE float outputRangeMax(int index) const;

    // The error current of output `index` in mA, truncated toward zero.
    Q_INVOKABLE int outputErrorCurrent(int index) const;
    // Whether the output's failure information (error current) is switched on.
    Q_INVOKABLE bool outputErrorCurrentEnabled(int index) const;

    SafetyParameters::All settings;

private:
    // Index into the record's output arrays of the configuration that output `index` uses.
    std::optional<size_t> configurationOf(int index) const;
    static bool isCurrentOutput(int index) { return index >= 0 && index < SafetyParameters::CurrentOutputCount; }

    int m_numberOfOutputs = DefaultNumberOfOutputs;
    int m_sensorType = DefaultSensorType;
};

Q_DECLARE_METATYPE(DeviceSettingsTask)

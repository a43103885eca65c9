#pragma once

// The step values of the assisted (and the expert) setup: ManualSetupTask carries a settings
// record and the device's capabilities to a step screen; ManualSetupFinishTask carries the
// list of changes the final step is about to write.
//
// The getters do not check their argument: callers pass ranges below numberOfRanges and
// output indices below numberOfOutputs.

#include "setup/safety_parameters.h"
#include "shell/framework/base_task.h"

#include <QMetaType>

#include <cstdint>

class ParameterListModel;

class ManualSetupTask : public BaseTask {
    Q_GADGET

public:
    ManualSetupTask() = default;
    // The step's record, its range and the capabilities of the device type.
    ManualSetupTask(TaskEnum::Task type, const SafetyParameters::All& settings, int activeRange, uint64_t deviceType);
    // No step: the device type's default settings on range 0, the capabilities left at their
    // defaults.
    explicit ManualSetupTask(uint64_t deviceType);

    const SafetyParameters::All& settings() const { return m_settings; }

    Q_INVOKABLE int activeRange() const { return m_activeRange; }
    Q_INVOKABLE int numberOfRanges() const { return m_numberOfRanges; }
    Q_INVOKABLE int numberOfOutputs() const { return m_numberOfOutputs; }
    Q_INVOKABLE bool hasUVChannel() const { return m_hasUVChannel; }
    Q_INVOKABLE bool hasIRChannel() const { return m_hasIRChannel; }
    Q_INVOKABLE bool hasUVFilter() const { return m_hasUVFilter; }
    Q_INVOKABLE bool hasIRFilter() const { return m_hasIRFilter; }
    Q_INVOKABLE int sensorType() const { return m_sensorType; }

    Q_INVOKABLE uint maxSingleChannelTime() const { return m_settings.maxSingleChannelTime; }
    Q_INVOKABLE bool nonVolatileLockout() const { return m_settings.nonVolatileLockout != 0; }
    Q_INVOKABLE int harmonicTestMode() const { return m_settings.harmonicTestMode; }
    Q_INVOKABLE int ffdt(int range) const { return rangeAt(range).ffdt; }
    Q_INVOKABLE int uiWeight(int range) const { return rangeAt(range).uiWeight; }
    Q_INVOKABLE int filterIndexUV(int range) const { return rangeAt(range).filterIndexUV; }
    Q_INVOKABLE int filterIndexIR(int range) const { return rangeAt(range).filterIndexIR; }
    Q_INVOKABLE int filterUV(int range) const { return static_cast<uint8_t>(rangeAt(range).filterIndexUV + 1); }
    Q_INVOKABLE int filterIR(int range) const { return static_cast<uint8_t>(rangeAt(range).filterIndexIR + 1); }
    Q_INVOKABLE uint intensityThreshold(int range) const { return rangeAt(range).thresholds.intensityThreshold(); }
    Q_INVOKABLE uint blockThreshold(int range) const { return rangeAt(range).thresholds.blockThreshold(); }
    Q_INVOKABLE int intensityHysteresis(int range) const { return rangeAt(range).thresholds.intensityHysteresis(); }
    Q_INVOKABLE int blockHysteresis(int range) const { return static_cast<int16_t>(rangeAt(range).thresholds.blockHysteresis()); }
    Q_INVOKABLE int switchOnTime(int range) const { return rangeAt(range).switchOnTime; }
    Q_INVOKABLE int switchOnStability(int range) const { return rangeAt(range).switchOnStability; }
    Q_INVOKABLE int outputVariable(int index) const { return m_settings.outputVariable[static_cast<size_t>(index)]; }
    Q_INVOKABLE int outputIntegrationTime(int index) const { return m_settings.outputIntegrationTime[static_cast<size_t>(index)]; }
    Q_INVOKABLE int outputRangeMin(int index) const { return static_cast<int>(m_settings.outputRange[static_cast<size_t>(index)].min); }
    Q_INVOKABLE int outputRangeMax(int index) const { return static_cast<int>(m_settings.outputRange[static_cast<size_t>(index)].max); }
    Q_INVOKABLE int currentRange() const { return m_settings.currentRange; }
    Q_INVOKABLE int outputErrorCurrent(int index) const { return static_cast<int>(m_settings.outputErrorCurrent[static_cast<size_t>(index)]); }
    Q_INVOKABLE bool outputErrorCurrentEnabled(int index) const { return m_settings.failureInfoSetup[static_cast<size_t>(index)] != 0; }

private:
    const SafetyParameters::RangeSettings& rangeAt(int range) const { return m_settings.ranges[static_cast<size_t>(range)]; }

    SafetyParameters::All m_settings;
    int m_activeRange = 0;
    int m_numberOfRanges = 4;
    int m_numberOfOutputs = 2;
    bool m_hasUVChannel = false;
    bool m_hasIRChannel = false;
    bool m_hasUVFilter = false;
    bool m_hasIRFilter = false;
    int m_sensorType = 9;
};

// The final step: the changes about to be written, in a list model the handler owns.
class ManualSetupFinishTask : public BaseTask {
    Q_GADGET

public:
    ManualSetupFinishTask() = default;
    explicit ManualSetupFinishTask(ParameterListModel* model) : BaseTask(TaskEnum::FINISH_SETUP), m_model(model) {}

    Q_INVOKABLE ParameterListModel* parameterListModel() const { return m_model; }

private:
    ParameterListModel* m_model = nullptr;
};

Q_DECLARE_METATYPE(ManualSetupTask)
Q_DECLARE_METATYPE(ManualSetupFinishTask)

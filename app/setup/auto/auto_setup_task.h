/*
 * Declares the value type that travels with each setup screen. As a Q_GADGET declared with
 * Q_DECLARE_METATYPE it can be carried in a QVariant, and its invokable getters give QML read-only
 * access. The constructor takes a snapshot of the settings, the device type and the active range.
 * setError or setSuggestion then decides whether the suggestion fields or the error texts count.
 * Every current* getter reads the single range of that snapshot that range() picks.
 */
#pragma once

#include "setup/safety_parameters.h"
#include "shell/framework/base_task.h"

#include <QMetaType>
#include <QString>

#include <cstdint>

// The step value of the automatic setup: the step, the device's settings at the time of the
// announcement, and either a suggestion (filters and UV weight) or a warning. Its invokable
// methods describe the active range of `settings`.
class AutoSetupTask : public BaseTask {
    Q_GADGET

public:
    AutoSetupTask() = default;
    AutoSetupTask(TaskEnum::Task type, const SafetyParameters::All& settings, uint64_t deviceType, uint32_t activeRange);

    void setError(const QString& message, const QString& explanation);
    void setSuggestion(uint32_t filterUV, uint32_t filterIR, uint32_t uiWeight);

    Q_INVOKABLE bool hasFilterUV() const;
    Q_INVOKABLE bool hasFilterIR() const;
    Q_INVOKABLE bool hasUIWeight() const;
    Q_INVOKABLE bool hasSuggestion() const { return m_hasSuggestion; }
    Q_INVOKABLE QString errorMessage() const { return m_errorMessage; }
    Q_INVOKABLE QString errorExplanation() const { return m_errorExplanation; }
    Q_INVOKABLE int currentFFDT() const { return range().ffdt; }
    Q_INVOKABLE int currentFilterUV() const { return range().filterIndexUV; }
    Q_INVOKABLE int currentFilterIR() const { return range().filterIndexIR; }
    Q_INVOKABLE int currentUIWeight() const { return range().uiWeight; }
    Q_INVOKABLE uint currentThreshold() const { return range().thresholds.intensityThreshold(); }
    Q_INVOKABLE uint currentBlockThreshold() const { return range().thresholds.blockThreshold(); }
    Q_INVOKABLE uint suggestedFilterUV() const { return m_suggestedFilterUV; }
    Q_INVOKABLE uint suggestedFilterIR() const { return m_suggestedFilterIR; }
    Q_INVOKABLE uint suggestedUIWeight() const { return m_suggestedUIWeight; }

    uint64_t deviceType() const { return m_deviceType; }
    uint32_t activeRange() const { return m_activeRange; }
    const SafetyParameters::All& settings() const { return m_settings; }

private:
    // Takes the active range modulo RangeCount, so an index of RangeCount + 1 reads range 1
    // instead of reading past the array. A default-constructed task reads range 0.
    const SafetyParameters::RangeSettings& range() const { return m_settings.ranges[m_activeRange % SafetyParameters::RangeCount]; }

    // The raw device type number, which the has-queries in the .cpp file interpret.
    uint64_t m_deviceType = 0;
    uint32_t m_activeRange = 0;
    SafetyParameters::All m_settings;
    // Decides which of the two groups counts: both the suggestion fields and the error texts are
    // always kept, and only this flag switches between them.
    bool m_hasSuggestion = false;
    uint32_t m_suggestedFilterUV = 0;
    uint32_t m_suggestedFilterIR = 0;
    uint32_t m_suggestedUIWeight = 0;
    QString m_errorMessage;
    QString m_errorExplanation;
};

Q_DECLARE_METATYPE(AutoSetupTask)

#pragma once

// The GUI-thread side of the expert setup (QML element ExpertSetupHandler, module
// Handler.ExpertSetup 1.0): reads the device's safety settings once, announces them with
// SELECT_EXPERT_SETUP, takes the edited values through its setters, writes them with
// read-back and checksums, and announces FINISH_SETUP once the user confirmed the functional
// validation. The device work runs in its ExpertSetupWorker in the shared worker thread; the
// records change only here, in the GUI thread, and only while no job runs.

#include "setup/expert/expert_setup_worker.h"
#include "setup/manual/manual_setup_task.h"
#include "setup/safety_parameters.h"
#include "shell/framework/assisted_setup_task.h"
#include "shell/framework/base_handler.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class SafetyMaster;

class ExpertSetupHandler : public BaseHandler {
    Q_OBJECT
    Q_PROPERTY(float transferProgress READ transferProgress NOTIFY transferProgressChanged)
    Q_PROPERTY(float readBackProgress READ readBackProgress NOTIFY readBackProgressChanged)
    Q_PROPERTY(QString transferCheckSumWritten READ transferCheckSumWritten NOTIFY transferCheckSumChanged)
    Q_PROPERTY(QString transferCheckSumReadBack READ transferCheckSumReadBack NOTIFY transferCheckSumChanged)

public:
    ExpertSetupHandler();
    ~ExpertSetupHandler() override;

    // The waits of the workers that init creates (tests run them on a fake clock).
    void setWorkerTiming(ExpertSetupWorker::Timing timing) { m_workerTiming = std::move(timing); }

    Q_INVOKABLE void init(AssistedSetupTask task);
    Q_INVOKABLE void setKivoTime(uint32_t time);
    Q_INVOKABLE void setHarmonicDetection(bool enabled);
    // The per-range setters take a range 0..3 and the values the form's editors offer
    // (SettingLimits::Expert), or the value read from the device. Anything else is refused
    // whole (false, the range's settings unchanged, "Write failure: Illegal value." as the
    // worker error), and writeSettings writes nothing until that setter has taken a value for
    // that range again.
    Q_INVOKABLE bool setFFDT(int range, int ffdt);
    Q_INVOKABLE bool setThresholds(int range, uint32_t threshold, int hysteresis, int blockThreshold, int blockHysteresis);
    Q_INVOKABLE bool setFilter(int range, int filterUV, int filterIR, int uiWeight);
    Q_INVOKABLE bool setSwitchOn(int range, int time, int stability);
    Q_INVOKABLE void writeSettings();
    Q_INVOKABLE void confirmFunctionalValidation();
    // The device type's default settings, for the form's reset; the device is not touched.
    Q_INVOKABLE ManualSetupTask defaultSettings() const;

    float transferProgress() const { return m_transferProgress; }
    float readBackProgress() const { return m_readBackProgress; }
    QString transferCheckSumWritten() const { return m_transferCheckSumWritten; }
    QString transferCheckSumReadBack() const { return m_transferCheckSumReadBack; }

    // For the screen's form and the tests.
    const SafetyParameters::All& currentSettings() const { return m_currentSettings; }
    const SafetyParameters::All& editedSettings() const { return m_editedSettings; }
    bool jobRunning() const { return m_jobRunning; }

signals:
    void transferProgressChanged();
    void readBackProgressChanged();
    void transferCheckSumChanged();
    // The settings were read; the form may be filled from currentSettings.
    void settingsRead();
    // The settings could not be read: no settings task follows, so the form has nothing to show.
    void settingsReadFailed();
    // The write job ended with this outcome (its text is the worker error).
    void transferFinished(TransferResult result);

private slots:
    void setTransferProgress(float percent);
    void setReadBackProgress(float percent);
    void setTransferCheckSums(QString written, QString readBack);
    void finishTransfer(TransferResult result);

private:
    enum class Setter { FFDT, Thresholds, Filter, SwitchOn, Count };

    static bool isRange(int range) { return range >= 0 && range < SafetyParameters::RangeCount; }
    // Notes whether a per-range setter took its values; a refusal shows its text.
    bool noteOutcome(Setter setter, int range, bool accepted);
    bool hasRefusedValues() const;

    ExpertSetupWorker::Timing m_workerTiming;
    std::shared_ptr<SafetyMaster> m_safetyMaster;
    uint32_t m_activeRange = 0;
    uint64_t m_deviceType = 0;
    ExpertSetupWorker* m_worker = nullptr;
    bool m_jobRunning = false;
    // Per setter, bit r: its last call for range r was refused.
    std::array<uint8_t, static_cast<size_t>(Setter::Count)> m_refused{};
    SafetyParameters::All m_currentSettings;
    SafetyParameters::All m_editedSettings;
    float m_transferProgress = 0.0f;
    float m_readBackProgress = 0.0f;
    QString m_transferCheckSumWritten;
    QString m_transferCheckSumReadBack;
};

#pragma once

// Every device access of the assisted setup: the step reads that show the device's current
// values, the FFDT written when its step ends, the live intensity of the alignment step and
// the final settings transfer with verification, read-back and checksums.
//
// Lives in the shared worker thread and is driven only by the assisted-setup handler: the
// handler sets the task (setTask) and posts startTask or stopTask; WRITE_SETTINGS runs the
// transfer in duringTask, which startTask posts to itself.
//
// Records: the worker alone writes currentSettings (under m_recordMutex); the handler copies
// it out with currentSettings() after the step's signal. proposedSettings is handed in with
// setProposedSettings and copied out by the worker under the same mutex.
//
// Every device operation repeats after a failure not marked noRetry once the request service
// reports the connection again (polled every 500 ms, at most ConnectionWaitLimit), at most
// RetryLimit attempts in all, as the automatic setup does.

#include "setup/autolearn_data.h"
#include "setup/filter_data.h"
#include "setup/safety_parameters.h"
#include "setup/section_write.h"
#include "setup/transfer_result.h"
#include "shell/framework/base_worker.h"
#include "shell/framework/task_enum.h"

#include "shell/live/intensity_reader.h"
#include "link/result.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SafetyMaster;

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

class ManualSetupWorker : public BaseWorker {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds ConnectionPoll{500};
    static constexpr std::chrono::milliseconds ConnectionWaitLimit{60000};
    static constexpr std::chrono::milliseconds SectionPause = SectionWrite::SectionPause;
    static constexpr int LiveIntensityPeriodMs = 500;
    static constexpr int RetryLimit = 5;
    static constexpr int SafetyTries = 3;
    // Object 1038 "Save parameter" and object 3213 "All parameters CRC".
    static constexpr uint16_t SaveParameterFunction = 1038;
    static constexpr uint16_t ChecksumObject = 3213;

    explicit ManualSetupWorker(std::shared_ptr<SafetyMaster> safetyMaster);
    ~ManualSetupWorker() override;

    void setActiveRange(uint16_t range) { m_activeRange.store(range); }
    void setDeviceType(uint64_t deviceType) { m_deviceType.store(deviceType); }
    void setTask(TaskEnum::Task task);
    TaskEnum::Task task() const;
    void setProposedSettings(const SafetyParameters::All& settings);
    // The live samples the start-up tasks evaluate (intensity and block intensity, 10 ms
    // apart), handed in by the handler before it posts such a task.
    void setStartupSamples(std::vector<IntensityReader::Sample> samples);
    // Waits of the worker, replaceable so that tests run on a fake clock.
    void setSleep(std::function<void(std::chrono::milliseconds)> sleep) { m_sleep = std::move(sleep); }

    // Copies for the handler, taken after the matching signal.
    SafetyParameters::All currentSettings() const;
    SafetyParameters::All proposedSettings() const;
    std::shared_ptr<AutoLearn::Data> basisLearnData() const;
    std::shared_ptr<FilterData> filterData() const;
    bool liveIntensityRunning() const { return m_timerId.load() != -1; }

    // The step reads; each sends its signal on success. Public so that tests call them directly.
    Result readFFDT();
    Result readUIWeight();
    Result readFilters();
    Result readThresholds();
    Result readIntensityThreshold();
    Result readSystemSettings();
    Result readOutputSettings();
    Result readFilterData();
    Result readBasisLearnData();
    // Writes a changed FFDT of the active range to section 0, then 1900 ms later to section 1.
    Result writeFFDT();

signals:
    void taskStarted(TaskEnum::Task task);
    void taskStopped(TaskEnum::Task task);
    void currentIntensityChanged(int intensity);
    void intensityThresholdChanged(int range, uint32_t threshold);
    void currentFFDTChanged(int ffdt);
    void currentSystemSettingsChanged();
    void basisLearnDataChanged();
    void filterDataChanged();
    void currentFiltersChanged(int filterIR, int filterUV);
    void currentUIWeightChanged(int uiWeight);
    void currentThresholdsChanged(int intensityThreshold, int blockIntensityThreshold);
    void startupTimesChanged(int baseTime, int newTime);
    void outputSettingsChanged();
    void transferProgress(float percent);
    void readBackProgress(float percent);
    void transferChecksums(QString checksumWritten, QString checksumReadBack);
    void transferError(TransferResult result);
    // The text of a transfer failure, sent before transferError whenever it is not Success.
    void transferFailed(QString text);
    // The FFDT of the step could not be written; the final transfer writes it again.
    void ffdtWriteFailed(QString text);

public slots:
    void prepare() {}
    void startTask();
    void stopTask();
    void duringTask();
    void shutdown() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    template <typename Operation>
    Result underRetryRule(const char* what, Operation operation);
    template <typename Access>
    Result perRange(Access access);
    bool waitForConnection();
    void sleep(std::chrono::milliseconds duration) const;
    void startLiveIntensity();
    void stopLiveIntensity();
    int startupEvaluation() const;
    void storeCurrent(const std::function<void(SafetyParameters::All&)>& change);
    void transferSettings();

    mutable QMutex m_taskMutex;
    TaskEnum::Task m_task = TaskEnum::INVALID_TASK;
    std::shared_ptr<Vexa::TavoService> m_tavoService;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::shared_ptr<SafetyMaster> m_safetyMaster;
    std::atomic<uint64_t> m_deviceType{0};
    std::atomic<uint16_t> m_activeRange{0};
    std::shared_ptr<IntensityReader> m_intensityReader;
    std::atomic<int> m_timerId{-1};
    mutable QMutex m_recordMutex;
    SafetyParameters::All m_currentSettings;
    SafetyParameters::All m_proposedSettings;
    std::shared_ptr<AutoLearn::Data> m_basisLearnData;
    std::shared_ptr<FilterData> m_filterData;
    std::vector<IntensityReader::Sample> m_startupSamples;
    int m_baseStartupTime = -1;
    int m_newStartupTime = -1;
    std::function<void(std::chrono::milliseconds)> m_sleep;
};

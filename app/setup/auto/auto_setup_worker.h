#pragma once

// Every device access of the automatic setup: the FFDT change before a measurement, starting
// and reading the device's auto-learn measurement and storing it, loading stored measurements
// the user picked, the evaluation, and the transfer of the accepted settings with read-back,
// learn data, checksum comparison and the "setup done" bit of the control word.
//
// Lives in the shared worker thread and is driven only by AutoSetupHandler: the handler sets
// the task (setTask) and posts one of the step slots; each step answers with one queued
// signal carrying an ErrorCode. Only the tasks 53, 55, 58, 62 and 63 do anything; every other
// task reports success.
//
// Hand-over with the handler: the suggestion record and the reader (with its data) belong to
// the handler. The handler writes them, and proposedSettings, only before it posts the step
// that uses them and reads them only after the queued signal that ends that step; the worker
// touches them only inside its steps. Setters are atomic or are called before posting.
//
// Every device operation runs under one retry rule: success goes on; a failure marked
// noRetry ends it; any other failure waits for the request service to report the connection
// again (polled every 500 ms, at most ConnectionWaitLimit) and repeats, at most RetryLimit
// attempts in all. A bounded stop is logged and ends in the operation's error code.

#include "setup/autolearn_algorithm.h"
#include "setup/autolearn_data.h"
#include "setup/safety_parameters.h"
#include "setup/section_write.h"
#include "shell/framework/base_worker.h"
#include "shell/framework/promise_ref.h"
#include "shell/values/device_clock.h"

#include "link/result.h"
#include "objects/tavo_service.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

class SafetyMaster;

namespace AutoLearn {
class Reader;
}

namespace Vexa {
class DataMap;
}

class AutoSetupWorker : public BaseWorker {
    Q_OBJECT

public:
    // The stored measurement slots the user may choose: flame sets at 0-9, background sets at
    // 100-109.
    static constexpr uint32_t StorageSlotCount = 10;
    static constexpr uint32_t FlameSlotFirst = 0;
    static constexpr uint32_t BacklightSlotFirst = 100;

    enum ErrorCode : int {
        NoError = 0,
        ReadParamsFailed = 1,
        ChangeFfdtFailed = 2,
        StartMeasurementFailed = 3,
        ReadMeasurementFailed = 4,
        ReadStoredDataFailed = 5,
        NoStorageSlot = 6,
        StoreAutoLearnDataFailed = 7,
        WriteParamsFailed = 8,
        ValidateParamsFailed = 9,
        // The measurement was read but could not be stored in the chosen slot.
        StoreMeasurementFailed = 10,
        // Everything was written and verified, but the device did not take the "setup done"
        // bit of its control word.
        SetControlWordFailed = 11,
    };
    Q_ENUM(ErrorCode)

    // Waits of the worker, replaceable so that tests run on a fake clock.
    struct Timing {
        std::function<void(std::chrono::milliseconds)> sleep;
        std::function<int64_t()> nowSeconds; // seconds since 1970
    };

    static constexpr std::chrono::milliseconds ConnectionPoll{500};
    static constexpr std::chrono::milliseconds ConnectionWaitLimit{60000};
    static constexpr std::chrono::milliseconds SectionPause = SectionWrite::SectionPause;
    static constexpr std::chrono::milliseconds ChecksumPause{1500};
    static constexpr int TemperaturePollMs = 60000;
    static constexpr int RetryLimit = 5;
    static constexpr int SafetyTries = 3;

    // The suggestion record and the reader are shared with the handler, so that a step still
    // running when the handler goes never writes into freed memory.
    AutoSetupWorker(std::shared_ptr<AutoLearn::Algorithm::Suggestion> evaluationResult, std::shared_ptr<AutoLearn::Reader> reader,
                    std::shared_ptr<SafetyMaster> safetyMaster);
    ~AutoSetupWorker() override;

    void setTask(uint32_t task) { m_task.store(task); }
    void setSafetyTag(uint32_t tag) { m_safetyTag.store(tag); }
    void setActiveRange(uint16_t range) { m_activeRange.store(range); }
    // The device type code handed to the evaluation (that of the session's task).
    void setDeviceType(uint64_t deviceType) { m_deviceType.store(deviceType); }
    void setTiming(Timing timing);
    // The storage question waits for the user without a time limit: a question that gave up
    // would lose the measurement, a minute or more of burner operation. A test may bound it,
    // so that a broken test fails instead of hanging. Set before the step that asks.
    void setStorageQuestionLimit(std::optional<std::chrono::milliseconds> limit) { m_storageQuestionLimit = limit; }
    std::optional<std::chrono::milliseconds> storageQuestionLimit() const { return m_storageQuestionLimit; }
    // Nobody is left to answer (the handler goes, or replaces this worker): an open storage
    // question ends at once as declined, and so does every later one. Callable from any thread.
    void closeStorageQuestions();

    // Read by the handler after preparationFinished / readParamsFinished; written by the
    // handler only before it posts the step that uses proposedSettings.
    struct StoredInfo {
        uint32_t flameCount = 0;
        uint32_t backlightCount = 0;
        bool hasBasisFlame = false;
        bool hasBasisBacklight = false;
    };
    StoredInfo dataSetInfo() const { return m_dataSetInfo; }
    const SafetyParameters::All& currentSettings() const { return m_currentSettings; }
    const SafetyParameters::All& proposedSettings() const { return m_proposedSettings; }
    void setProposedSettings(const SafetyParameters::All& settings) { m_proposedSettings = settings; }
    DeviceClock deviceClock() const { return m_deviceClock; }
    bool paramsRead() const { return m_paramsRead; }
    bool temperaturePollRunning() const { return m_timerId.load() != -1; }
    float maxTemperature() const { return m_maxTemperature; }

signals:
    void preparationFinished(bool success);
    void beforeTaskFinished(AutoSetupWorker::ErrorCode code);
    void duringTaskFinished(AutoSetupWorker::ErrorCode code);
    void afterTaskFinished(AutoSetupWorker::ErrorCode code);
    void taskCanceled();
    void readParamsETA(int milliSeconds);
    void readParamsFinished(bool success);
    void transferProgress(float percent);
    void transferResult(QString checksumWritten, QString checksumReadBack);
    void autoLearnFinished(AutoLearn::Algorithm::ProcessError error);
    void storageSlotRequested(PromiseRef<size_t> promise, AutoLearn::MeasurementType type);
    void intensityCalculationStatus(int statusFlags);

public slots:
    void prepare();
    void beforeTask();
    void duringTask();
    void afterTask();
    void cancelTask();
    void shutdown() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    template <typename Operation>
    Result underRetryRule(const char* what, Operation operation);
    bool waitForConnection();
    void readAllParams();
    ErrorCode receiveMeasurement(AutoLearn::MeasurementType type);
    Result readTemperature();
    Result loadSelectedMeasurements();
    ErrorCode changeFfdt();
    ErrorCode transferSettings();
    // The user's answer to the storage question: a slot, or none; answered is false when
    // the question found no answer within a bound a test set.
    struct SlotAnswer {
        std::optional<size_t> slot;
        bool answered = false;
    };
    SlotAnswer askStorageSlot(AutoLearn::MeasurementType type);
    void beginProgress();
    void endProgress();
    void stopTemperaturePoll();
    void sleep(std::chrono::milliseconds duration) const;

    std::atomic<uint32_t> m_task{0};
    StoredInfo m_dataSetInfo;
    SafetyParameters::All m_currentSettings;
    SafetyParameters::All m_proposedSettings;
    bool m_paramsRead = false;
    std::atomic<uint32_t> m_safetyTag{0};
    std::atomic<uint16_t> m_activeRange{0};
    std::atomic<uint64_t> m_deviceType{0};
    std::shared_ptr<AutoLearn::Algorithm::Suggestion> m_evaluationResult;
    std::shared_ptr<AutoLearn::Reader> m_reader;
    std::shared_ptr<Vexa::TavoService> m_tavoService;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::shared_ptr<SafetyMaster> m_safetyMaster;
    std::atomic<int> m_timerId{-1};
    float m_maxTemperature = -std::numeric_limits<float>::infinity();
    DeviceClock m_deviceClock{0, 0};
    Timing m_timing;
    std::optional<std::chrono::milliseconds> m_storageQuestionLimit;
    // The question open now, so that closeStorageQuestions can end it from another thread.
    std::mutex m_questionMutex;
    PromiseRef<size_t> m_openQuestion;
    bool m_questionsClosed = false;
};

Q_DECLARE_METATYPE(AutoSetupWorker::ErrorCode)

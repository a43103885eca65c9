/*
 * Declares a QML-facing handler: the screens use its properties, invokable methods and signals,
 * and its public slots take what the workers report. Two complete SafetyParameters::All records
 * sit side by side, m_currentSettings and m_proposedSettings. The checked setters write into the
 * proposed record, either for a range the caller names or, through proposedRange, for
 * m_activeRange. The step position is kept in m_currentIndex and m_nextIndex, which start at -1,
 * next to m_ready and m_isLastTask. The auto-learn list, storage, recording and device-history
 * models stay null until the method that first needs each one creates it.
 */
#pragma once

// The GUI-thread side of the assisted setup (QML element ManualSetupHandler, module
// Handler.ManualSetup 1.0): the step list the device and the user's role allow, the user's
// choice of steps, the run through them with the worker, the device's values as read and the
// values the user proposes, auto-learn data from new measurements, the device's storage and
// the local history, and the final write.
//
// Step flow: start / nextSubTask post stopTask of the step being left; its taskStopped starts
// the next step; its taskStarted (after the step's reads) announces the step with nextTask.
// Device work runs only in the workers; their records are copied out after their signals.

#include "shell/live/plot_buffer.h"
#include "shell/live/intensity_reader.h"
#include "setup/autolearn_data.h"
#include "setup/manual/manual_setup_steps.h"
#include "setup/manual/manual_setup_worker.h"
#include "setup/models/autolearn_list_model.h"
#include "setup/models/filter_list_model.h"
#include "setup/safety_parameters.h"
#include "setup/setting_limits.h"
#include "setup/transfer_result.h"
#include "shell/framework/assisted_setup_task.h"
#include "shell/framework/base_handler.h"
#include "shell/values/time.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>

// Held only through pointers in this header, so a name declaration is enough here; the source
// files that create or call them include their headers.
class AutoLearnWorker;
class DataPollWorker;
class DeviceHistoryListModel;
class ParameterListModel;
class RecentDevicesWorker;
class RecordingListModel;

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

// addWorker, used whenever a worker is created, is called unqualified and so comes from this base.
class ManualSetupHandler : public BaseHandler {
    Q_OBJECT
    Q_PROPERTY(QStringList subTaskList READ subTaskList NOTIFY subTaskListChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool isLastTask READ isLastTask NOTIFY isLastTaskChanged)
    Q_PROPERTY(int currentTask READ currentTask NOTIFY currentTaskChanged)
    Q_PROPERTY(bool hasAutoLearnData READ hasAutoLearnData NOTIFY hasAutoLearnDataChanged)
    Q_PROPERTY(int currentIntensity READ currentIntensity NOTIFY currentIntensityChanged)
    Q_PROPERTY(FilterListModel* filterListModel READ filterListModel NOTIFY filterListModelChanged)
    Q_PROPERTY(int minFlame READ minFlame NOTIFY minFlameChanged)
    Q_PROPERTY(int maxBacklight READ maxBacklight NOTIFY maxBacklightChanged)
    Q_PROPERTY(float transferProgress READ transferProgress NOTIFY transferProgressChanged)
    Q_PROPERTY(float readBackProgress READ readBackProgress NOTIFY readBackProgressChanged)
    Q_PROPERTY(QString transferCheckSumWritten READ transferCheckSumWritten NOTIFY transferCheckSumWrittenChanged)
    Q_PROPERTY(QString transferCheckSumReadBack READ transferCheckSumReadBack NOTIFY transferCheckSumReadBackChanged)

public:
    // Each enumerator takes its value from ManualSetupSteps, so a value QML passes to
    // selectSubTask or subTaskIsSelected is already a step id and needs no mapping.
    enum SubTasks {
        ImproveAdjustment = ManualSetupSteps::ImproveAdjustment,
        SetFFDT = ManualSetupSteps::SetFFDT,
        FlameBacklightMeasurement = ManualSetupSteps::FlameBacklightMeasurement,
        LoadBasisLearnData = ManualSetupSteps::LoadBasisLearnData,
        Filter = ManualSetupSteps::Filter,
        UIWeight = ManualSetupSteps::UIWeight,
        OffThresholds = ManualSetupSteps::OffThresholds,
        OnThresholds = ManualSetupSteps::OnThresholds,
        Outputs = ManualSetupSteps::Outputs,
    };
    // Registers the enumerator names with the meta-object system, so QML can use them and
    // subTaskSelected can carry a SubTasks value.
    Q_ENUM(SubTasks)

    // Switch-on time of a speed step, in ms.
    static constexpr int SwitchOnTimeStep = 200;
    // Bounds of the clamp in changeStartupTimeIndex, converted from the assisted limits to int.
    // Example: index 3 gives 3 x 200 = 600 ms, and then the clamp keeps it within these two
    // bounds.
    static constexpr int SwitchOnTimeMin = static_cast<int>(SettingLimits::Assisted::SwitchOnTime.min);
    static constexpr int SwitchOnTimeMax = static_cast<int>(SettingLimits::Assisted::SwitchOnTime.max);
    // Live samples kept for the start-up evaluation.
    static constexpr int64_t StartupSampleWindowMs = 60'000;

    ManualSetupHandler();
    ~ManualSetupHandler() override;

    Q_INVOKABLE void init(AssistedSetupTask task);

    // The labels are read from m_steps on each access, so subTaskListChanged has to be emitted
    // whenever m_steps changes, or QML keeps showing the old list.
    QStringList subTaskList() const { return m_steps.labels(); }
    bool ready() const { return m_ready; }
    bool isLastTask() const { return m_isLastTask; }
    int currentTask() const { return m_currentIndex; }
    // Derived from the pointer alone: true as soon as a basis learn data record is held, with no
    // separate flag to keep in step.
    bool hasAutoLearnData() const { return m_basisLearnData != nullptr; }
    int currentIntensity() const { return m_currentIntensity; }
    // Returns the address of a member, so the model lives exactly as long as the handler, and QML
    // or any other caller must not delete it.
    FilterListModel* filterListModel() { return &m_filterListModel; }
    int minFlame() const;
    int maxBacklight() const;
    float transferProgress() const { return m_transferProgress; }
    float readBackProgress() const { return m_readBackProgress; }
    QString transferCheckSumWritten() const { return m_transferCheckSumWritten; }
    QString transferCheckSumReadBack() const { return m_transferCheckSumReadBack; }

    // For the tests and the stage: the state behind the screens.
    const ManualSetupSteps& steps() const { return m_steps; }
    int nextIndex() const { return m_nextIndex; }
    const SafetyParameters::All& currentSettings() const { return m_currentSettings; }
    const SafetyParameters::All& proposedSettings() const { return m_proposedSettings; }
    ManualSetupWorker* worker() const { return m_worker; }
    DataPollWorker* dataPollWorker() const { return m_dataPollWorker; }
    ParameterListModel* parameterListModel() const { return m_parameterListModel; }
    const PlotBuffer& plotBuffer() const { return m_plotBuffer; }
    int optimalUIWeight() const { return m_optimalUIWeight; }
    float flameBacklightDistance() const { return m_flameBacklightDistance; }
    int baseStartupTime() const { return m_baseStartupTime; }
    int newStartupTime() const { return m_newStartupTime; }
    // The waits of the assisted-setup worker that init creates (tests run them on a fake clock).
    void setWorkerSleep(std::function<void(std::chrono::milliseconds)> sleep) { m_workerSleep = std::move(sleep); }
    // How the data-poll worker that init creates waits (tests run it on a fake clock).
    void setDataPollTiming(std::function<void(std::chrono::milliseconds)> pause) { m_dataPollPause = std::move(pause); }

    Q_INVOKABLE void selectSubTask(ManualSetupHandler::SubTasks subTask, bool selected);
    Q_INVOKABLE bool subTaskIsSelected(ManualSetupHandler::SubTasks subTask) const;
    Q_INVOKABLE void start();
    Q_INVOKABLE void nextSubTask(int index);
    Q_INVOKABLE void writeSettings();
    Q_INVOKABLE void confirmFunctionalValidation();
    Q_INVOKABLE void confirmErrorDisposal();
    Q_INVOKABLE void changeStartupTimeIndex(int range, int index);
    Q_INVOKABLE void requestPlotData(QDateTime from, QDateTime to, float pointsPerSecond);

    // Setters of the proposed settings; ranges 0..3, outputs as stated per setter, values
    // within SettingLimits::Assisted. Anything else is refused (false) and leaves the record
    // unchanged.
    Q_INVOKABLE bool setFFDT(int range, float ffdt);
    Q_INVOKABLE bool setFilterIR(int range, int filter);
    Q_INVOKABLE bool setFilterUV(int range, int filter);
    Q_INVOKABLE bool setUIWeight(int range, int uiWeight);
    Q_INVOKABLE bool setIntensityThreshold(int range, int threshold);
    Q_INVOKABLE bool setBlockIntensityThreshold(int range, int threshold);
    Q_INVOKABLE bool setIntensityHysteresis(int range, int hysteresis);
    Q_INVOKABLE bool setBlockIntensityHysteresis(int range, int hysteresis);
    Q_INVOKABLE bool setSwitchOnTime(int range, int switchOnTime);
    Q_INVOKABLE bool setSwitchOnStability(int range, int switchOnStability);
    // Unlike the other setters, it stores both values as given, with no check and no return value.
    Q_INVOKABLE void setSystemSettings(uint32_t maxSingleChannelTime, uint8_t harmonicTestMode);
    Q_INVOKABLE bool setOutputVariable(int outputIndex, int typeCode);
    Q_INVOKABLE bool setSignalRange(int outputIndex, double rangeMin, double rangeMax);
    Q_INVOKABLE bool setIntegrationTime(int outputIndex, int integrationTime);
    Q_INVOKABLE bool setErrorCurrent(int outputIndex, int errorCurrent);
    Q_INVOKABLE bool setErrorCurrentEnabled(int outputIndex, bool enabled);
    // Accepts only the 4-20 mA and 0-20 mA range codes.
    Q_INVOKABLE bool setCurrentRange(int currentRange);

    // Auto-learn data (see manual_setup_handler_autolearn.cpp).
    Q_INVOKABLE AutoLearnListModel* autoLearnListModel();
    Q_INVOKABLE AutoLearnListModel* autoLearnStorageModel();
    // Null until getAutoLearnDataFromDeviceHistory first runs and creates it.
    Q_INVOKABLE DeviceHistoryListModel* deviceListModel() const { return m_deviceListModel; }
    Q_INVOKABLE RecordingListModel* recordingModelForSignalExtraction();
    Q_INVOKABLE void getAutoLearnDataFromNewFlameMeasurement();
    Q_INVOKABLE void getAutoLearnDataFromNewBacklightMeasurement();
    Q_INVOKABLE void getAutoLearnDataFromOldMeasurement();
    Q_INVOKABLE void getAutoLearnDataFromDeviceStorage();
    Q_INVOKABLE void getAutoLearnDataFromDeviceHistory();
    Q_INVOKABLE void startNewFlameMeasurement();
    Q_INVOKABLE void startNewBacklightMeasurement();
    Q_INVOKABLE void stopNewMeasurement(QString measurementName);
    Q_INVOKABLE void selectMeasurementForAutoLearnData();
    Q_INVOKABLE void selectStorageForAutoLearnData(QString id);
    Q_INVOKABLE void selectDeviceForAutoLearnData(QString uuid);
    Q_INVOKABLE void selectDeviceForRecordedSignal(QString uuid);
    Q_INVOKABLE void selectRecordedSignalForDataExtraction(QString uuid);
    Q_INVOKABLE void getAutoLearnDetails(QString uuid);
    Q_INVOKABLE void getAutoLearnStorageDetails(QString uuid);
    Q_INVOKABLE void getAutoLearnCombinedDetails();
    Q_INVOKABLE void removeAutoLearnEntry(QString uuid);

signals:
    void subTaskListChanged();
    void readyChanged();
    void isLastTaskChanged();
    void currentTaskChanged();
    void hasAutoLearnDataChanged(bool hasData);
    void currentIntensityChanged(int intensity);
    void filterListModelChanged();
    void minFlameChanged();
    void maxBacklightChanged();
    void transferProgressChanged();
    void readBackProgressChanged();
    void transferCheckSumWrittenChanged();
    void transferCheckSumReadBackChanged();
    void subTaskSelected(ManualSetupHandler::SubTasks subTask, bool selected);
    void replyPlotData(QDateTime time, QList<double> values);
    void autoLearnDataAdded();
    void setupFinished();
    void optimalUIWeightChanged(int uiWeight);
    void flameBacklightDistanceChanged(float distance);
    void baseStartupTimeChanged(int time);
    void newStartupTimeChanged(int time);

public slots:
    void workerTaskStarted(TaskEnum::Task task);
    void workerTaskStopped(TaskEnum::Task task);
    void updateFromWorkerIntensity(int intensity);
    void updateFromWorkerIntensityThreshold(int range, uint32_t threshold);
    void updateFromWorkerFFDT(int ffdt);
    void updateFromWorkerSystemSettings();
    void updateFromWorkerBasisLearnData();
    void updateFromWorkerFilterData();
    void updateFromWorkerFilters(int filterIR, int filterUV);
    void updateFromWorkerUIWeight(int uiWeight);
    void updateFromWorkerThresholds(int intensityThreshold, int blockThreshold);
    void updateFromWorkerStartupTimes(int baseTime, int newTime);
    void updateFromWorkerOutputSettings();
    void updateTransferProgress(float percent);
    void updateReadBackProgress(float percent);
    void updateTransferError(TransferResult result);
    void updateTransferResult(QString written, QString readBack);
    void newPlotValues(Time::Point now, QList<double> plotData);
    void updateAutoLearnStorageModel();

private:
    // Bounds checks shared by the setters. A negative or too-large index is refused before any
    // array is indexed.
    static bool isRange(int range) { return range >= 0 && range < SafetyParameters::RangeCount; }
    static bool isOutput(int index) { return index >= 0 && index < SafetyParameters::VariableOutputCount; }
    static bool isCurrentOutput(int index) { return index >= 0 && index < SafetyParameters::CurrentOutputCount; }
    // Index the ranges array with m_activeRange rather than a caller's range, so they are valid
    // only while m_activeRange is below SafetyParameters::RangeCount.
    SafetyParameters::RangeSettings& proposedRange() { return m_proposedSettings.ranges[m_activeRange]; }
    const SafetyParameters::RangeSettings& proposedRange() const { return m_proposedSettings.ranges[m_activeRange]; }
    // A step is current when its entry's task equals the task a worker signal names; before
    // the first step INVALID_TASK counts as current.
    bool isCurrent(TaskEnum::Task task) const;
    void setLastTaskFor(int index, bool notify = true);
    void recomputeReady();
    void handOverAndStop();
    void post(void (ManualSetupWorker::*slot)());
    void announce(TaskEnum::Task task);
    void sendTask(TaskEnum::Task task);
    void updateFlameBacklightDistance(uint8_t uiWeight);
    void addBasisDataOnce();
    void addToAutoLearnModel(const AutoLearn::Data& data);
    void startMeasurement(AutoLearn::MeasurementType type, TaskEnum::Task waitTask);
    void connectWorker();

    ManualSetupSteps m_steps;
    bool m_ready = false;
    bool m_isLastTask = false;
    // Starts at -1, before any step of m_steps is current.
    int m_currentIndex = -1;
    int m_nextIndex = -1;
    ManualSetupWorker* m_worker = nullptr;
    // Both shared pointers are handed to the AutoLearnWorker that autoLearnStorageModel creates.
    std::shared_ptr<Vexa::TavoService> m_tavoService;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    // The range given to each auto-learn model when it is created. proposedRange uses it, and so
    // does the basis learn data taken from a loaded device file; it is cast to uint16_t for the
    // AutoLearnWorker.
    uint32_t m_activeRange = 0;
    // Passed along with every record the filter model receives from the getAutoLearn...Details
    // methods.
    uint64_t m_deviceType = 0;
    int m_currentIntensity = 0;
    DataPollWorker* m_dataPollWorker = nullptr;
    PlotBuffer m_plotBuffer;
    std::deque<IntensityReader::Sample> m_startupSamples;
    SafetyParameters::All m_currentSettings;
    SafetyParameters::All m_proposedSettings;
    ParameterListModel* m_parameterListModel = nullptr;
    // Its presence alone drives the hasAutoLearnData property.
    std::shared_ptr<AutoLearn::Data> m_basisLearnData;
    // The basis learn data record already in the auto-learn list model.
    std::shared_ptr<AutoLearn::Data> m_basisLearnDataListed;
    // Created on first request with the handler as QObject parent, like the storage, recording and
    // device-history models.
    AutoLearnListModel* m_autoLearnListModel = nullptr;
    // Created together with the storage model and registered with addWorker; its ready signal
    // fills that model.
    AutoLearnWorker* m_autoLearnWorker = nullptr;
    AutoLearnListModel* m_autoLearnStorageModel = nullptr;
    FilterListModel m_filterListModel;
    RecentDevicesWorker* m_recentDevicesWorker = nullptr;
    DeviceHistoryListModel* m_deviceListModel = nullptr;
    RecordingListModel* m_recordingModel = nullptr;
    // Read when a stopped measurement's data arrive, to mark the record's comment with the kind of
    // measurement.
    AutoLearn::MeasurementType m_measurementType = AutoLearn::Flame;
    // At most one armed one-shot connection per kind.
    QMetaObject::Connection m_measurementStarted;
    // Each connection is dropped before it is armed again and from inside its own lambda, so a
    // repeated start or stop never runs its handler twice.
    QMetaObject::Connection m_measurementStopped;
    int m_optimalUIWeight = 0;
    float m_flameBacklightDistance = 0.0f;
    int m_baseStartupTime = -1;
    int m_newStartupTime = -1;
    float m_transferProgress = 0.0f;
    float m_readBackProgress = 0.0f;
    QString m_transferCheckSumWritten;
    QString m_transferCheckSumReadBack;
    std::function<void(std::chrono::milliseconds)> m_workerSleep;
    std::function<void(std::chrono::milliseconds)> m_dataPollPause;
};

// Registers the assisted setup's types for queued signals and the interface.
void registerManualSetupTypes();

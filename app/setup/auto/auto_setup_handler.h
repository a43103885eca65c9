#pragma once

// The GUI-thread side of the automatic setup (QML element AutoSetupHandler, module
// Handler.AutoSetup 1.0): the step list of the chosen variant, the settings as read and as
// edited on the result screen, suggestions and warnings from the evaluation, the rating of
// the edited settings, the storage-slot question, and the announcement of every screen with
// nextTask and an AutoSetupTask. Device work runs only in its two workers.
//
// Step flow: nextStep(task) posts afterTask of the step being left; its result starts
// beforeTask of the next step; that result announces the step and starts its duringTask.

#include "setup/auto/auto_setup_worker.h"
#include "setup/autolearn_algorithm.h"
#include "setup/autolearn_data.h"
#include "setup/models/autolearn_list_model.h"
#include "setup/models/filter_list_model.h"
#include "setup/safety_parameters.h"
#include "setup/setting_limits.h"
#include "shell/framework/assisted_setup_task.h"
#include "shell/framework/base_handler.h"
#include "shell/framework/promise_ref.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AutoLearnWorker;

namespace AutoLearn {
class Reader;
}

class AutoSetupHandler : public BaseHandler {
    Q_OBJECT
    Q_PROPERTY(AutoLearnListModel* autoLearnDataListModel READ autoLearnDataListModel NOTIFY autoLearnDataListModelChanged)
    Q_PROPERTY(FilterListModel* filterListModel READ filterListModel NOTIFY filterListModelChanged)
    Q_PROPERTY(bool hasStoredMeasurements READ hasStoredMeasurements NOTIFY hasStoredMeasurementsChanged)
    Q_PROPERTY(bool hasStoredFlameMeasurement READ hasStoredFlameMeasurement NOTIFY hasStoredMeasurementsChanged)
    Q_PROPERTY(bool hasStoredBacklightMeasurement READ hasStoredBacklightMeasurement NOTIFY hasStoredMeasurementsChanged)
    Q_PROPERTY(float ffdt READ ffdt WRITE setFfdt NOTIFY ffdtChanged)
    Q_PROPERTY(float currentFFDT READ currentFFDT NOTIFY ffdtChanged)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int uiWeight READ uiWeight WRITE setUiWeight NOTIFY uiWeightChanged)
    // Written as plain numbers, so that the setter sees a typed value as it is, not wrapped
    // into the parameter's width on its way in.
    Q_PROPERTY(double intensityThreshold READ intensityThreshold WRITE setIntensityThreshold NOTIFY intensityThresholdChanged)
    Q_PROPERTY(double blockThreshold READ blockThreshold WRITE setBlockThreshold NOTIFY blockThresholdChanged)
    Q_PROPERTY(uint suggestedIntensityThreshold READ suggestedIntensityThreshold NOTIFY suggestionChanged)
    Q_PROPERTY(uint suggestedBlockThreshold READ suggestedBlockThreshold NOTIFY suggestionChanged)
    Q_PROPERTY(bool hasSuggestedIntensityThreshold READ hasSuggestedIntensityThreshold NOTIFY suggestionChanged)
    Q_PROPERTY(int maxBacklight READ maxBacklight NOTIFY maxBacklightChanged)
    Q_PROPERTY(bool hasBacklightMeasurement READ hasBacklightMeasurement NOTIFY hasBacklightMeasurementChanged)
    Q_PROPERTY(int minFlame READ minFlame NOTIFY minFlameChanged)
    Q_PROPERTY(bool hasFlameMeasurement READ hasFlameMeasurement NOTIFY hasFlameMeasurementChanged)
    Q_PROPERTY(int settingsQuality READ settingsQuality NOTIFY settingsQualityChanged)
    Q_PROPERTY(int measurementETA READ measurementETA NOTIFY measurementETAChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorExplanation READ errorExplanation NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorCourseOfAction READ errorCourseOfAction NOTIFY errorMessageChanged)
    Q_PROPERTY(float transferProgress READ transferProgress NOTIFY transferProgressChanged)
    Q_PROPERTY(QString transferCheckSumWritten READ transferCheckSumWritten NOTIFY transferCheckSumWrittenChanged)
    Q_PROPERTY(QString transferCheckSumReadBack READ transferCheckSumReadBack NOTIFY transferCheckSumReadBackChanged)
    // A storage question waits for its answer; it ends with an answer, a decline, or the end
    // of the step that asked, and the screen closes its dialog then.
    Q_PROPERTY(bool storageRequestPending READ storageRequestPending NOTIFY storageRequestPendingChanged)

public:
    // The shortest recording whose data the evaluation takes, in whole seconds; the running
    // page calls the data sufficient only from then on.
    enum RecordingLimit { ShortestRecordingSeconds = AutoLearn::Algorithm::ShortestCountingRunSeconds };
    Q_ENUM(RecordingLimit)

    AutoSetupHandler();
    ~AutoSetupHandler() override;

    Q_INVOKABLE void init(AssistedSetupTask task);
    // The waits of the workers that init creates (tests run them on a fake clock).
    void setWorkerTiming(AutoSetupWorker::Timing timing) { m_workerTiming = std::move(timing); }
    // The stored sets whose slot the pending question may give away.
    Q_INVOKABLE AutoLearnListModel* slotSelectModel();

    AutoLearnListModel* autoLearnDataListModel() { return &m_storedDataModel; }
    FilterListModel* filterListModel() { return &m_filterListModel; }
    bool hasStoredMeasurements() const { return m_hasStoredFlame || m_hasStoredBacklight; }
    bool hasStoredFlameMeasurement() const { return m_hasStoredFlame; }
    bool hasStoredBacklightMeasurement() const { return m_hasStoredBacklight; }
    float ffdt() const { return edited().ffdt; }
    float currentFFDT() const { return current().ffdt; }
    int filter() const;
    int uiWeight() const { return edited().uiWeight; }
    uint intensityThreshold() const { return edited().thresholds.intensityThreshold(); }
    uint blockThreshold() const { return edited().thresholds.blockThreshold(); }
    uint suggestedIntensityThreshold() const;
    uint suggestedBlockThreshold() const;
    bool hasSuggestedIntensityThreshold() const { return m_suggestedThreshold.has_value(); }
    int maxBacklight() const;
    bool hasBacklightMeasurement() const { return m_data.backlight.valid; }
    int minFlame() const;
    bool hasFlameMeasurement() const { return m_data.flame.valid; }
    int settingsQuality() const { return m_settingsQuality; }
    int measurementETA() const { return m_measurementETA; }
    QString errorMessage() const { return m_errorMessage; }
    QString errorExplanation() const { return m_errorExplanation; }
    QString errorCourseOfAction() const { return m_errorCourseOfAction; }
    float transferProgress() const { return m_transferProgress; }
    QString transferCheckSumWritten() const { return m_transferCheckSumWritten; }
    QString transferCheckSumReadBack() const { return m_transferCheckSumReadBack; }
    bool storageRequestPending() const { return m_storageRequestPending; }

    // Each setter refuses a value the setting's parameter cannot hold (SettingLimits::Automatic):
    // the setting stays, workerError says why, and the notify signal lets the screen show the
    // value that stays.
    void setFfdt(float value);
    void setFilter(int value);
    void setUiWeight(int value);
    void setIntensityThreshold(double value);
    void setBlockThreshold(double value);

    // For the tests and the stage: the state behind the screens.
    const std::vector<uint32_t>& steps() const { return m_steps; }
    size_t stepIndex() const { return m_stepIndex; }
    uint32_t calcStatus() const { return m_calcStatus; }
    const SafetyParameters::All& currentSettings() const { return m_currentSettings; }
    const SafetyParameters::All& editedSettings() const { return m_editedSettings; }
    std::shared_ptr<AutoLearn::Reader> reader() const { return m_reader; }
    AutoSetupWorker* worker() const { return m_worker; }
    AutoLearnListModel* flameSlotModel() { return &m_flameSlotModel; }
    AutoLearnListModel* backlightSlotModel() { return &m_backlightSlotModel; }

    // The three warning texts (title, explanation, course of action) of an evaluation result.
    struct Warning {
        QString title;
        QString explanation;
        QString courseOfAction;
    };
    static Warning warningOf(int processError);
    // The text of a settings rating reason; empty for 0 and unknown reasons.
    static QString qualityReasonText(uint32_t reason);
    // The error text of a step result; empty for codes the step flow shows no text for.
    enum class Phase { Before, During, After };
    static QString stepErrorText(Phase phase, int code);

public slots:
    void startFlameMeasurement();
    void startBacklightMeasurement();
    void startBacklightOnlyMeasurement(bool addRecentRecording);
    void startFlameOnlyMeasurement(bool addRecentRecording);
    void startNoMeasurement();
    void selectStoredFlameMeasurement(QString uuid);
    void selectStoredBacklightMeasurement(QString uuid);
    void setCustomNameFlame(QString name);
    void setCustomNameBacklight(QString name);
    // A row of slotSelectModel(), or -1 (any index outside it) when the user declines.
    void setStorageSlotIndex(qlonglong index);
    void cancelStep(int currentTask);
    void nextStep(int currentTask);
    void rejectParameterTransfer();

signals:
    void stepCanceled();
    void hasStoredMeasurementsChanged();
    void ffdtChanged();
    void filterChanged();
    void autoLearnDataListModelChanged();
    void filterListModelChanged(FilterListModel* model);
    void uiWeightChanged();
    void intensityThresholdChanged();
    void blockThresholdChanged();
    void suggestionChanged();
    void maxBacklightChanged();
    void hasBacklightMeasurementChanged();
    void minFlameChanged();
    void hasFlameMeasurementChanged();
    void settingsQualityChanged();
    void measurementETAChanged();
    void errorMessageChanged();
    void transferProgressChanged();
    void transferCheckSumWrittenChanged();
    void transferCheckSumReadBackChanged();
    void storageSlotRequested();
    void storageRequestPendingChanged();

private slots:
    void preparationFinished(bool success);
    void nextStepBegin(AutoSetupWorker::ErrorCode code);
    void nextStepWorkFinished(AutoSetupWorker::ErrorCode code);
    void nextStepFinish(AutoSetupWorker::ErrorCode code);
    void updateETA(int milliSeconds);
    void updateCurrentParams(bool success);
    void updateTransferProgress(float percent);
    void updateTransferResult(QString written, QString readBack);
    void updateFromAutoLearn(AutoLearn::Algorithm::ProcessError error);
    void requestStorageSlot(PromiseRef<size_t> promise, AutoLearn::MeasurementType type);
    void updateIntensityCalculationStatus(int status);
    void updateAutoLearnStorageModel();

private:
    SafetyParameters::RangeSettings& edited() { return m_editedSettings.ranges[m_activeRange]; }
    const SafetyParameters::RangeSettings& edited() const { return m_editedSettings.ranges[m_activeRange]; }
    const SafetyParameters::RangeSettings& current() const { return m_currentSettings.ranges[m_activeRange]; }
    bool uvSelected() const { return edited().uiWeight >= 50; }
    void start(std::vector<uint32_t> steps);
    std::optional<size_t> positionOf(uint32_t task) const;
    void announceStep(bool withResult);
    void postToWorker(void (AutoSetupWorker::*step)());
    void setWarningTexts(int processError);
    void recomputeSuggestion();
    void updateSettingsQuality();
    void selectStored(const QString& uuid, AutoLearn::MeasurementType type);
    // Leaves the setting as it is: says why (workerError) and renotifies.
    void refuse(const char* setter, const char* nameId, double value, const SettingLimits::Limits& range,
                void (AutoSetupHandler::*notify)());
    void emitFigureSignals();
    // The pending storage question is over: no answer is awaited any more.
    void endStorageQuestion();

    AutoSetupWorker::Timing m_workerTiming;
    std::vector<uint32_t> m_steps;
    size_t m_stepIndex = 0;
    std::shared_ptr<AutoLearn::Algorithm::Suggestion> m_suggestion;
    std::shared_ptr<AutoLearn::Reader> m_reader;
    AutoSetupWorker* m_worker = nullptr;
    AutoLearnWorker* m_autoLearnWorker = nullptr;
    uint32_t m_activeRange = 0;
    uint64_t m_deviceType = 0;
    AutoLearnListModel m_storedDataModel;
    AutoLearnListModel m_flameSlotModel;
    AutoLearnListModel m_backlightSlotModel;
    FilterListModel m_filterListModel;
    AutoLearn::MeasurementType m_storageRequestType = AutoLearn::Flame;
    PromiseRef<size_t> m_storageRequest;
    bool m_storageRequestPending = false;
    bool m_hasStoredFlame = false;
    bool m_hasStoredBacklight = false;
    SafetyParameters::All m_currentSettings;
    SafetyParameters::All m_editedSettings;
    std::optional<uint32_t> m_suggestedThreshold;
    std::optional<uint16_t> m_suggestedBlockThreshold;
    AutoLearn::Data m_data;
    int m_autoLearnError = 0;
    uint32_t m_calcStatus = 0;
    int m_settingsQuality = 2;
    int m_measurementETA = 0;
    QString m_errorMessage;
    QString m_errorExplanation;
    QString m_errorCourseOfAction;
    float m_transferProgress = 0.0f;
    QString m_transferCheckSumWritten;
    QString m_transferCheckSumReadBack;
};

// Registers the automatic setup's types for queued signals and the interface.
void registerAutoSetupTypes();

/*
 * Drives an automatic setup run for the interface: it keeps an ordered list of task steps and
 * moves through it by posting each step's phases (after, before, during) to an AutoSetupWorker,
 * whose reports come back as signals handled here. A step ends with afterTask, whose report starts
 * the next entry's beforeTask, and that report announces the entry and posts its duringTask.
 * m_stepIndex is the shared cursor into m_steps, m_editedSettings holds the user's edits over
 * m_currentSettings, and m_data is the copy of the evaluated record used for figures and rating.
 * init must run before any start call, and a worker's storage question is held as a promise until
 * the interface answers or the step ends.
 */
#include "setup/auto/auto_setup_handler.h"

#include "setup/auto/auto_setup_task.h"
#include "setup/autolearn_reader.h"
#include "setup/autolearn_worker.h"
#include "setup/filter_data.h"
#include "setup/setting_limits.h"
#include "setup/setup_utils.h"
#include "shell/framework/task_enum.h"

#include "objects/device_type.h"

#include <QDebug>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

namespace Range = SettingLimits::Automatic;

// True only for an externally stored set whose position lies in the half-open range from first up
// to first plus StorageSlotCount; a set without a position is never a slot.
bool isSlotPosition(const AutoLearn::DataSet& set, uint32_t first)
{
    return set.storageKind == AutoLearn::External && set.storagePosition && *set.storagePosition >= first
        && *set.storagePosition < first + AutoSetupWorker::StorageSlotCount;
}

} // namespace

// Queued signals between the handler and its worker thread carry these types, and the interface
// reads the model pointers, so each must be known to Qt's meta-type system before the first
// connection is used.
void registerAutoSetupTypes()
{
    qRegisterMetaType<AutoSetupWorker::ErrorCode>("AutoSetupWorker::ErrorCode");
    qRegisterMetaType<AutoLearn::Algorithm::ProcessError>("AutoLearn::Algorithm::ProcessError");
    qRegisterMetaType<AutoLearn::MeasurementType>("AutoLearn::MeasurementType");
    qRegisterMetaType<PromiseRef<size_t>>("PromiseRef<size_t>");
    qRegisterMetaType<AutoSetupTask>("AutoSetupTask");
    qRegisterMetaType<FilterListModel*>("FilterListModel*");
    qRegisterMetaType<AutoLearnListModel*>("AutoLearnListModel*");
    qRegisterMetaType<AutoLearnListModel::DataRoles>("AutoLearnListModel::DataRoles");
}

// The suggestion is shared with every worker made in init, so the evaluation the worker fills in
// is read here through the same object.
AutoSetupHandler::AutoSetupHandler()
    : m_suggestion(std::make_shared<AutoLearn::Algorithm::Suggestion>())
{
    registerAutoSetupTypes();
    // The interface reaches the models through properties; they stay this handler's.
    QQmlEngine::setObjectOwnership(&m_storedDataModel, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&m_flameSlotModel, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&m_backlightSlotModel, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&m_filterListModel, QQmlEngine::CppOwnership);
}

AutoSetupHandler::~AutoSetupHandler()
{
    // A worker blocked on the storage question must not wait for a screen that is gone, nor
    // ask one whose question is still on its way here (the program's exit waits for the
    // worker thread after the interface is gone).
    if (m_worker)
        m_worker->closeStorageQuestions();
}

// With m_worker as context, the zero timer runs the step in the worker's own thread once its event
// loop gets to it; without a worker nothing is queued.
void AutoSetupHandler::postToWorker(void (AutoSetupWorker::*step)())
{
    if (m_worker)
        QTimer::singleShot(0, m_worker, step);
}

// Rebuilds the reader and both workers for a new task, so calling init again replaces the whole
// session rather than adding to it.
void AutoSetupHandler::init(AssistedSetupTask task)
{
    m_reader = std::make_shared<AutoLearn::Reader>(task.tavoService(), task.dataMap());
    // A worker of an earlier init may still run a step: it is shut down and deleted in its
    // own thread after that step, never from here.
    if (m_worker) {
        m_worker->closeStorageQuestions();
        releaseWorker(m_worker);
    }
    // Drops any promise still held from the previous worker, so a late answer from the screen
    // cannot reach a worker that is being released.
    endStorageQuestion();
    if (m_autoLearnWorker)
        releaseWorker(m_autoLearnWorker);
    m_worker = new AutoSetupWorker(m_suggestion, m_reader, task.safetyMaster());
    m_autoLearnWorker = new AutoLearnWorker(task.tavoService(), task.dataMap(), task.activeRange());
    // Timing is set before the worker is added, so it already applies when the worker starts.
    m_worker->setTiming(m_workerTiming);
    addWorker(m_worker);
    addWorker(m_autoLearnWorker);

    // Each report of the worker lands in one handler; those connected across threads are delivered
    // in the handler's thread.
    connect(m_worker, &AutoSetupWorker::taskCanceled, this, &AutoSetupHandler::stepCanceled);
    connect(m_worker, &AutoSetupWorker::preparationFinished, this, &AutoSetupHandler::preparationFinished);
    connect(m_worker, &AutoSetupWorker::afterTaskFinished, this, &AutoSetupHandler::nextStepBegin);
    connect(m_worker, &AutoSetupWorker::duringTaskFinished, this, &AutoSetupHandler::nextStepWorkFinished);
    connect(m_worker, &AutoSetupWorker::beforeTaskFinished, this, &AutoSetupHandler::nextStepFinish);
    connect(m_worker, &AutoSetupWorker::readParamsETA, this, &AutoSetupHandler::updateETA);
    connect(m_worker, &AutoSetupWorker::readParamsFinished, this, &AutoSetupHandler::updateCurrentParams);
    connect(m_worker, &AutoSetupWorker::transferProgress, this, &AutoSetupHandler::updateTransferProgress);
    connect(m_worker, &AutoSetupWorker::transferResult, this, &AutoSetupHandler::updateTransferResult);
    connect(m_worker, &AutoSetupWorker::autoLearnFinished, this, &AutoSetupHandler::updateFromAutoLearn);
    connect(m_worker, &AutoSetupWorker::storageSlotRequested, this, &AutoSetupHandler::requestStorageSlot);
    connect(m_worker, &AutoSetupWorker::intensityCalculationStatus, this,
            &AutoSetupHandler::updateIntensityCalculationStatus);
    connect(m_autoLearnWorker, &AutoLearnWorker::ready, this, &AutoSetupHandler::updateAutoLearnStorageModel);

    // Rows without data until a measurement has been evaluated.
    m_filterListModel.setFilterData(FilterData());

    // An out-of-range index wraps into the valid count instead of being refused, so every later
    // use of m_activeRange stays in range.
    m_activeRange = task.activeRange() % SafetyParameters::RangeCount;
    m_deviceType = task.deviceType();
    m_worker->setSafetyTag(task.safetyTag());
    m_worker->setActiveRange(static_cast<uint16_t>(m_activeRange));
    m_worker->setDeviceType(m_deviceType);
    m_storedDataModel.setActiveRange(static_cast<FlameMonitor::Range>(m_activeRange));
    // Preparation is posted after all settings above, so it runs with them; its result arrives in
    // preparationFinished.
    postToWorker(&AutoSetupWorker::prepare);
    setInitialized();
}

AutoLearnListModel* AutoSetupHandler::slotSelectModel()
{
    // Any request type other than Flame picks the backlight slots.
    return m_storageRequestType != AutoLearn::Flame ? &m_backlightSlotModel : &m_flameSlotModel;
}

// --- step lists and the step flow ---

void AutoSetupHandler::start(std::vector<uint32_t> steps)
{
    // The list is replaced and the first entry is treated as the step just completed: nextStep
    // posts its afterTask and moves the index to 1, so the worker's report starts the second
    // entry. Metadata of the stored sets is read in parallel and ends in
    // updateAutoLearnStorageModel.
    m_steps = std::move(steps);
    m_stepIndex = 0;
    if (m_autoLearnWorker)
        QTimer::singleShot(0, m_autoLearnWorker, &AutoLearnWorker::readAllMetaData);
    nextStep(static_cast<int>(m_steps.front()));
}

void AutoSetupHandler::startFlameMeasurement()
{
    using T = TaskEnum;
    // Flame first; the wait step lies between the two measurements.
    start({T::SELECT_AUTOMATIC_SETUP, T::AUTO_FLAME_MEASUREMENT, T::AUTO_WAIT_BACKLIGHT_MEASUREMENT,
           T::AUTO_BACKLIGHT_MEASUREMENT, T::APPROVE_AUTO_RESULT, T::FINISH_SETUP, T::RETURN_TO_AUTO_RESULT});
}

void AutoSetupHandler::startBacklightMeasurement()
{
    using T = TaskEnum;
    // The mirror of the flame-first list: background is measured first, then flame.
    start({T::SELECT_AUTOMATIC_SETUP, T::AUTO_BACKLIGHT_MEASUREMENT, T::AUTO_WAIT_FLAME_MEASUREMENT,
           T::AUTO_FLAME_MEASUREMENT, T::APPROVE_AUTO_RESULT, T::FINISH_SETUP, T::RETURN_TO_AUTO_RESULT});
}

void AutoSetupHandler::startFlameOnlyMeasurement(bool addRecentRecording)
{
    using T = TaskEnum;
    // The optional step lets the user pick a recorded background to pair with the new flame
    // measurement.
    std::vector<uint32_t> steps{T::SELECT_AUTOMATIC_SETUP, T::AUTO_FLAME_MEASUREMENT};
    if (addRecentRecording)
        steps.push_back(T::AUTO_SELECT_BACKLIGHT_MEASUREMENT);
    steps.insert(steps.end(), {T::APPROVE_AUTO_RESULT, T::FINISH_SETUP, T::RETURN_TO_AUTO_RESULT});
    start(std::move(steps));
}

void AutoSetupHandler::startBacklightOnlyMeasurement(bool addRecentRecording)
{
    using T = TaskEnum;
    // Same shape as the flame-only list, with a recorded flame set as the optional partner.
    std::vector<uint32_t> steps{T::SELECT_AUTOMATIC_SETUP, T::AUTO_BACKLIGHT_MEASUREMENT};
    if (addRecentRecording)
        steps.push_back(T::AUTO_SELECT_FLAME_MEASUREMENT);
    steps.insert(steps.end(), {T::APPROVE_AUTO_RESULT, T::FINISH_SETUP, T::RETURN_TO_AUTO_RESULT});
    start(std::move(steps));
}

void AutoSetupHandler::startNoMeasurement()
{
    using T = TaskEnum;
    std::vector<uint32_t> steps;
    // Six is the longest list this builds: one start step, up to two select steps and three
    // closing steps.
    steps.reserve(6);
    steps.push_back(T::AUTO_NO_MEASUREMENT);
    // These flags come from preparationFinished; before it has reported, both are false and no
    // select step is offered.
    if (m_hasStoredFlame)
        steps.push_back(T::AUTO_SELECT_FLAME_MEASUREMENT);
    if (m_hasStoredBacklight)
        steps.push_back(T::AUTO_SELECT_BACKLIGHT_MEASUREMENT);
    for (uint32_t step : {T::APPROVE_AUTO_RESULT, T::FINISH_SETUP, T::RETURN_TO_AUTO_RESULT})
        steps.push_back(step);
    start(std::move(steps));
}

// Returns the index of the first match, so with a step listed twice the later copy is never found.
std::optional<size_t> AutoSetupHandler::positionOf(uint32_t task) const
{
    const auto it = std::find(m_steps.begin(), m_steps.end(), task);
    if (it == m_steps.end())
        return std::nullopt;
    return static_cast<size_t>(it - m_steps.begin());
}

// The interface calls this when it leaves currentTask; the index moves past that task's position,
// and a task not in the list leaves the index unchanged.
void AutoSetupHandler::nextStep(int currentTask)
{
    if (!m_worker)
        return;
    m_worker->setTask(static_cast<uint32_t>(currentTask));
    postToWorker(&AutoSetupWorker::afterTask);
    if (const auto position = positionOf(static_cast<uint32_t>(currentTask)))
        m_stepIndex = *position + 1;
}

// Moves the index one back, clamped at zero: cancelling the entry at position 3 leaves the index
// at 2, and cancelling at position 0 leaves it at 0.
void AutoSetupHandler::cancelStep(int currentTask)
{
    if (!m_worker)
        return;
    m_worker->setTask(static_cast<uint32_t>(currentTask));
    postToWorker(&AutoSetupWorker::cancelTask);
    if (const auto position = positionOf(static_cast<uint32_t>(currentTask)))
        m_stepIndex = *position > 0 ? *position - 1 : 0;
}

void AutoSetupHandler::rejectParameterTransfer()
{
    // Jumps straight to the return step; if the list has none, the index becomes the list size,
    // and every later report is ignored because it is past the end.
    m_stepIndex = positionOf(TaskEnum::RETURN_TO_AUTO_RESULT).value_or(m_steps.size());
    if (!m_worker)
        return;
    m_worker->setTask(TaskEnum::RETURN_TO_AUTO_RESULT);
    // Only beforeTask is posted: the current step's afterTask is skipped, and the report of this
    // phase announces the return step through nextStepFinish.
    postToWorker(&AutoSetupWorker::beforeTask);
}

QString AutoSetupHandler::stepErrorText(Phase phase, int code)
{
    using W = AutoSetupWorker;
    // Each code gives text only in the phases where it is shown, and an empty string tells the
    // caller to show nothing. ChangeFfdtFailed, for example, shows text from the before and after
    // phases but none from the during phase; unknown codes are silent.
    switch (code) {
    case W::ReadParamsFailed:
        return qtTrId("text_autosetup_read_params_failed");
    case W::ChangeFfdtFailed:
        return phase == Phase::During ? QString() : qtTrId("text_autosetup_change_ffdt_failed");
    case W::StartMeasurementFailed:
        return phase == Phase::During ? QString() : qtTrId("text_autosetup_start_measurement_failed");
    case W::ReadStoredDataFailed:
        return phase == Phase::During ? QString() : qtTrId("text_autosetup_read_stored_data_failed");
    case W::NoStorageSlot:
        return phase == Phase::After ? qtTrId("text_autosetup_no_storage_slot") : QString();
    case W::StoreMeasurementFailed:
        return phase == Phase::After ? qtTrId("text_autosetup_store_measurement_failed") : QString();
    case W::StoreAutoLearnDataFailed:
        return phase == Phase::During ? qtTrId("text_autosetup_store_learn_data_failed") : QString();
    case W::WriteParamsFailed:
        return phase == Phase::During ? qtTrId("text_autosetup_write_params_failed") : QString();
    case W::ValidateParamsFailed:
        return phase == Phase::During ? qtTrId("text_autosetup_validate_params_failed") : QString();
    case W::SetControlWordFailed:
        return phase == Phase::During ? qtTrId("text_autosetup_control_word_failed") : QString();
    default:
        return {};
    }
}

void AutoSetupHandler::nextStepBegin(AutoSetupWorker::ErrorCode code)
{
    // The step that may have asked for a storage slot has ended, and with it its question.
    endStorageQuestion();
    // Past the end of the list, reports are ignored; this is how a jump beyond the last step stops
    // the flow.
    if (!m_worker || m_stepIndex >= m_steps.size())
        return;
    if (code == AutoSetupWorker::NoError) {
        // On success the worker is told the entry at the index, set by nextStep, and its before
        // phase is queued.
        m_worker->setTask(m_steps[m_stepIndex]);
        postToWorker(&AutoSetupWorker::beforeTask);
        return;
    }
    // On an error the next step is not posted, so the flow rests until the interface acts on the
    // message.
    if (const QString text = stepErrorText(Phase::After, code); !text.isEmpty())
        setWorkerError(text);
}

void AutoSetupHandler::nextStepFinish(AutoSetupWorker::ErrorCode code)
{
    if (!m_worker || m_stepIndex >= m_steps.size())
        return;
    if (code == AutoSetupWorker::NoError) {
        const uint32_t step = m_steps[m_stepIndex];
        if (step == TaskEnum::AUTO_FLAME_MEASUREMENT || step == TaskEnum::AUTO_BACKLIGHT_MEASUREMENT) {
            // A new measurement runs: what an earlier one reported no longer applies.
            m_calcStatus = 0;
            m_errorMessage.clear();
            m_errorExplanation.clear();
            m_errorCourseOfAction.clear();
            emit errorMessageChanged();
        }
        announceStep(true);
        return;
    }
    // On an error nothing is announced and the interface stays on its present step.
    if (const QString text = stepErrorText(Phase::Before, code); !text.isEmpty())
        setWorkerError(text);
}

void AutoSetupHandler::nextStepWorkFinished(AutoSetupWorker::ErrorCode code)
{
    // The during phase only reports problems; a success here needs no action.
    if (!m_worker || m_stepIndex >= m_steps.size() || code == AutoSetupWorker::NoError)
        return;
    if (const QString text = stepErrorText(Phase::During, code); !text.isEmpty())
        setWorkerError(text);
}

void AutoSetupHandler::announceStep(bool withResult)
{
    // Also called from the calculation report, so it must tolerate an index that has already run
    // past the list.
    if (m_stepIndex >= m_steps.size())
        return;
    const uint32_t step = m_steps[m_stepIndex];
    // The finishing step must see the user's edits, so they are handed to the worker before its
    // during phase is queued.
    if (step == TaskEnum::FINISH_SETUP && m_worker)
        m_worker->setProposedSettings(m_editedSettings);
    // The second part of the announced step. An early announcement (a calculation report)
    // comes while the worker still holds the measurement just ended: its second part would
    // start that measurement's temperature poll anew.
    if (m_worker)
        m_worker->setTask(step);
    postToWorker(&AutoSetupWorker::duringTask);
    // The announcement is built from the settings read from the device, not the edited ones.
    AutoSetupTask task(static_cast<TaskEnum::Task>(step), m_currentSettings, m_deviceType, m_activeRange);
    if (withResult) {
        // An evaluation error wins over the suggestion: the task then carries the error title and
        // explanation and no suggested filters or weight.
        if (m_autoLearnError != 0)
            task.setError(m_errorMessage, m_errorExplanation);
        else
            task.setSuggestion(edited().filterIndexUV, edited().filterIndexIR, edited().uiWeight);
    }
    emit nextTask(QVariant::fromValue(task));
}

// --- worker reports ---

void AutoSetupHandler::preparationFinished(bool success)
{
    // On failure the previous settings and stored-data flags stay as they were.
    if (!success || !m_worker)
        return;
    m_currentSettings = m_worker->currentSettings();
    // The edits restart from the device's settings, so any earlier edit is discarded.
    m_editedSettings = m_currentSettings;
    emit ffdtChanged();
    const auto info = m_worker->dataSetInfo();
    // A basis set counts as stored data even when no slot holds a set, so the select step can
    // still be offered.
    m_hasStoredFlame = info.flameCount > 0 || info.hasBasisFlame;
    m_hasStoredBacklight = info.backlightCount > 0 || info.hasBasisBacklight;
    emit hasStoredMeasurementsChanged();
}

void AutoSetupHandler::updateCurrentParams(bool success)
{
    if (!success || !m_worker)
        return;
    // Freshly read settings replace both copies, so unsaved edits are lost and each property is
    // re-announced.
    m_currentSettings = m_worker->currentSettings();
    m_editedSettings = m_currentSettings;
    emit ffdtChanged();
    emit filterChanged();
    emit uiWeightChanged();
    emit intensityThresholdChanged();
    // The written checksum is reset to the text for no value until the next transfer reports one.
    m_transferCheckSumWritten = SetupUtils::checksumText(std::nullopt);
    emit transferCheckSumWrittenChanged();
}

void AutoSetupHandler::updateETA(int milliSeconds)
{
    m_measurementETA = milliSeconds;
    emit measurementETAChanged();
}

void AutoSetupHandler::updateTransferProgress(float percent)
{
    m_transferProgress = percent;
    emit transferProgressChanged();
}

void AutoSetupHandler::updateTransferResult(QString written, QString readBack)
{
    // Each checksum signals only on a real change, so repeated progress reports do not repaint the
    // screen.
    if (written != m_transferCheckSumWritten) {
        m_transferCheckSumWritten = written;
        emit transferCheckSumWrittenChanged();
    }
    if (readBack != m_transferCheckSumReadBack) {
        m_transferCheckSumReadBack = readBack;
        emit transferCheckSumReadBackChanged();
    }
}

void AutoSetupHandler::updateAutoLearnStorageModel()
{
    // Runs on the auto-learn worker's ready report; without that worker the models keep their
    // rows.
    if (!m_autoLearnWorker)
        return;
    m_flameSlotModel.clear();
    m_backlightSlotModel.clear();
    m_storedDataModel.clear();
    // Without an AutoSetupWorker the models get a default clock.
    const DeviceClock clock = m_worker ? m_worker->deviceClock() : DeviceClock{};
    for (AutoLearnListModel* model : {&m_storedDataModel, &m_flameSlotModel, &m_backlightSlotModel}) {
        model->setTimeReference(clock);
        model->setCurrentOpTime(m_autoLearnWorker->operatingTime());
        emit model->currentOpTimeChanged();
    }
    // The stored-data model always starts with the no-measurement row, so its rows are offset by
    // one from the worker's data.
    m_storedDataModel.addDummyEntry(qtTrId("label_no_measurement"));
    for (size_t i = 0; i < m_autoLearnWorker->dataCount(); ++i) {
        const auto data = m_autoLearnWorker->data(i);
        // Entries the worker cannot supply are skipped, so model rows need not match the worker's
        // indices.
        if (!data)
            continue;
        // A set may appear in the stored model and in both slot models when both its parts occupy
        // slots.
        m_storedDataModel.addData(*data);
        // Only the tool's storage slots can be given away, never a basis set.
        if (isSlotPosition(data->flame, AutoSetupWorker::FlameSlotFirst))
            m_flameSlotModel.addData(*data);
        if (isSlotPosition(data->backlight, AutoSetupWorker::BacklightSlotFirst))
            m_backlightSlotModel.addData(*data);
    }
    emit autoLearnDataListModelChanged();
}

void AutoSetupHandler::requestStorageSlot(PromiseRef<size_t> promise, AutoLearn::MeasurementType type)
{
    // A new request replaces the previous promise and type; the pending signal fires only on the
    // change to pending, while storageSlotRequested fires for every request.
    m_storageRequestType = type;
    m_storageRequest = promise;
    if (!m_storageRequestPending) {
        m_storageRequestPending = true;
        emit storageRequestPendingChanged();
    }
    emit storageSlotRequested();
}

void AutoSetupHandler::setStorageSlotIndex(qlonglong index)
{
    // Without a pending question a late answer is ignored.
    if (!m_storageRequestPending)
        return;
    // The row stands for the slot its set occupies; the answer is that slot, not the row.
    const AutoLearnListModel* model = slotSelectModel();
    std::optional<size_t> slot;
    if (index >= 0 && index < model->rowCount()) {
        // The row is read from the model of the requested kind, and the position of the set of
        // that kind is used.
        const auto& set = model->entries()[static_cast<size_t>(index)].data.dataSet(m_storageRequestType);
        if (set.storagePosition)
            slot = static_cast<size_t>(*set.storagePosition % 100);
    }
    // An invalid row or a set without a position cancels the promise rather than answering it.
    if (slot)
        m_storageRequest.setValue(*slot);
    else
        m_storageRequest.cancel();
    endStorageQuestion();
}

void AutoSetupHandler::endStorageQuestion()
{
    // The promise is always dropped, but the pending signal fires only when a question was
    // pending, so a second call emits nothing.
    m_storageRequest = PromiseRef<size_t>();
    if (!m_storageRequestPending)
        return;
    m_storageRequestPending = false;
    emit storageRequestPendingChanged();
}

void AutoSetupHandler::selectStored(const QString& uuid, AutoLearn::MeasurementType type)
{
    // Before init there is no reader and the choice is ignored.
    if (!m_reader)
        return;
    const auto found = m_storedDataModel.findData(uuid);
    // A set of the other kind never stands in: a background set is no flame set.
    if (found && found->dataSet(type).valid) {
        qDebug() << (type == AutoLearn::Flame ? "AutoSetupHandler::selectStoredFlameMeasurement:"
                                              : "AutoSetupHandler::selectStoredBacklightMeasurement:")
                 << uuid;
        m_reader->setDataSet(type, found->dataSet(type));
        return;
    }
    m_reader->setDataSet(type, AutoLearn::DataSet{});
}

void AutoSetupHandler::selectStoredFlameMeasurement(QString uuid) { selectStored(uuid, AutoLearn::Flame); }

void AutoSetupHandler::selectStoredBacklightMeasurement(QString uuid) { selectStored(uuid, AutoLearn::Backlight); }

void AutoSetupHandler::setCustomNameFlame(QString name)
{
    // The name goes into the reader's record of the given kind; before init it is dropped.
    if (m_reader)
        m_reader->data()->setComment(name.toStdString(), AutoLearn::Flame);
}

void AutoSetupHandler::setCustomNameBacklight(QString name)
{
    if (m_reader)
        m_reader->data()->setComment(name.toStdString(), AutoLearn::Backlight);
}

// --- evaluation, editing and rating ---

AutoSetupHandler::Warning AutoSetupHandler::warningOf(int processError)
{
    // Maps each process error to a title, an explanation and a course of action; Success and any
    // other value give three empty texts, which clears the shown warning.
    switch (processError) {
    case AutoLearn::Algorithm::FfdtChanged:
        return {qtTrId("warning_autolearn_ffdt_changed"), qtTrId("warning_explanation_autolearn_ffdt_changed"),
                qtTrId("warning_coa_autolearn_ffdt_changed")};
    case AutoLearn::Algorithm::RangeChanged:
        return {qtTrId("warning_autolearn_range_changed"), qtTrId("warning_explanation_autolearn_range_changed"),
                qtTrId("warning_coa_autolearn_range_changed")};
    case AutoLearn::Algorithm::TooShort:
        return {qtTrId("warning_autolearn_too_short"), qtTrId("warning_explanation_autolearn_too_short"),
                qtTrId("warning_coa_autolearn_too_short")};
    case AutoLearn::Algorithm::TooLong:
        return {qtTrId("warning_autolearn_too_long"), qtTrId("warning_explanation_autolearn_too_long"),
                qtTrId("warning_coa_autolearn_too_long")};
    case AutoLearn::Algorithm::LowIntensity:
        return {qtTrId("warning_autolearn_low_intensity"), qtTrId("warning_explanation_autolearn_low_intensity"),
                qtTrId("warning_coa_autolearn_low_intensity")};
    case AutoLearn::Algorithm::LowIntensityDifference:
        return {qtTrId("warning_autolearn_low_intensity_difference"),
                qtTrId("warning_explanation_autolearn_low_intensity_difference"),
                qtTrId("warning_coa_autolearn_low_intensity_difference")};
    case AutoLearn::Algorithm::Unknown:
        return {qtTrId("warning_autolearn_unknown"), qtTrId("warning_explanation_autolearn_unknown"),
                qtTrId("warning_coa_autolearn_unknown")};
    default:
        return {};
    }
}

QString AutoSetupHandler::qualityReasonText(uint32_t reason)
{
    // Reason codes 1 to 6 each have a text; any other reason, including 0, gives an empty string.
    switch (reason) {
    case 1:
        return qtTrId("text_autosetup_quality_no_data");
    case 2:
        return qtTrId("text_autosetup_quality_flame_too_low");
    case 3:
        return qtTrId("text_autosetup_quality_difference_too_low");
    case 4:
        return qtTrId("text_autosetup_quality_threshold_above_flame");
    case 5:
        return qtTrId("text_autosetup_quality_threshold_below_backlight");
    case 6:
        return qtTrId("text_autosetup_quality_threshold_below_suggestion");
    default:
        return {};
    }
}

void AutoSetupHandler::setWarningTexts(int processError)
{
    // All three texts are overwritten together, so an error without a warning clears the
    // explanation and course of action as well.
    const Warning warning = warningOf(processError);
    m_errorMessage = warning.title;
    m_errorExplanation = warning.explanation;
    m_errorCourseOfAction = warning.courseOfAction;
}

void AutoSetupHandler::emitFigureSignals()
{
    // These four properties are derived from the selected filter, the weight and m_data, so each
    // edit of those must re-announce them.
    emit minFlameChanged();
    emit maxBacklightChanged();
    emit hasFlameMeasurementChanged();
    emit hasBacklightMeasurementChanged();
}

void AutoSetupHandler::updateFromAutoLearn(AutoLearn::Algorithm::ProcessError error)
{
    // The error is kept for announceStep and updateSettingsQuality, which both treat any nonzero
    // value as a failed evaluation.
    m_autoLearnError = static_cast<int>(error);
    setWarningTexts(m_autoLearnError);
    emit errorMessageChanged();
    if (error != AutoLearn::Algorithm::Success) {
        // Without a suggestion, the suggested thresholds fall back to the device's current ones.
        m_suggestedThreshold.reset();
        m_suggestedBlockThreshold.reset();
        emit suggestionChanged();
    } else {
        const AutoLearn::Algorithm::Suggestion& s = *m_suggestion;
        // On success the suggestion is copied into the edited settings; the current settings keep
        // the device's values.
        edited().uiWeight = s.uiWeight;
        emit uiWeightChanged();
        edited().filterIndexIR = s.filterIndexIR;
        edited().filterIndexUV = s.filterIndexUV;
        emit filterChanged();
        m_suggestedThreshold = s.intensityThreshold;
        m_suggestedBlockThreshold = s.blockThreshold;
        emit suggestionChanged();
        edited().thresholds.setIntensityThreshold(s.intensityThreshold);
        emit intensityThresholdChanged();
        edited().thresholds.setIntensityHysteresis(s.intensityHysteresis);
        edited().thresholds.setBlockThreshold(s.blockThreshold);
        edited().thresholds.setBlockHysteresis(s.blockHysteresis);
        emit blockThresholdChanged();
    }
    // The copy is taken here and before rating, since updateSettingsQuality and the figure getters
    // read m_data, never the reader.
    if (m_reader)
        m_data = *m_reader->data();
    emitFigureSignals();
    updateSettingsQuality();

    // The filter rows show the coefficients of the device's current settings, paired with the
    // evaluated data.
    FilterData filters;
    for (int f = 0; f < SafetyParameters::FilterCount; ++f)
        for (int k = 0; k < SafetyParameters::FilterCoefficientCount; ++k)
            filters.setCoefficient(f, k, m_currentSettings.filters[static_cast<size_t>(f)][static_cast<size_t>(k)]);
    m_filterListModel.setFilterData(filters);
    m_filterListModel.setAutoLearnData(m_data, m_deviceType);
    emit filterListModelChanged(&m_filterListModel);
}

// Which index is shown or edited depends on uvSelected, so one property serves both sensors.
int AutoSetupHandler::filter() const { return uvSelected() ? edited().filterIndexUV : edited().filterIndexIR; }

void AutoSetupHandler::setFilter(int value)
{
    // A value outside the filter range is refused; refuse re-announces filterChanged so the screen
    // returns to the kept value.
    const auto checked = SettingLimits::whole(value, Range::Filter);
    if (!checked)
        return refuse("AutoSetupHandler::setFilter():", uvSelected() ? "safety_param_name_filter_uv" : "safety_param_name_filter_ir",
                      value, Range::Filter, &AutoSetupHandler::filterChanged);
    uint8_t& field = uvSelected() ? edited().filterIndexUV : edited().filterIndexIR;
    const auto v = static_cast<uint8_t>(*checked);
    if (field != v) {
        field = v;
        emit filterChanged();
        emitFigureSignals();
    }
    // The suggestion is recomputed even when the filter did not change.
    recomputeSuggestion();
}

void AutoSetupHandler::setUiWeight(int value)
{
    // Unlike setFilter, an unchanged weight returns before the suggestion is recomputed.
    const auto checked = SettingLimits::whole(value, Range::UIWeight);
    if (!checked)
        return refuse("AutoSetupHandler::setUiWeight():", "safety_param_name_weight_uv", value, Range::UIWeight,
                      &AutoSetupHandler::uiWeightChanged);
    const auto v = static_cast<uint8_t>(*checked);
    if (edited().uiWeight == v)
        return;
    edited().uiWeight = v;
    emit uiWeightChanged();
    emit filterChanged();
    emitFigureSignals();
    recomputeSuggestion();
}

void AutoSetupHandler::recomputeSuggestion()
{
    // Recomputes the thresholds in the shared suggestion for the edited filters and weight.
    const auto result = AutoLearn::Algorithm::updateThresholds(*m_suggestion, edited().filterIndexUV,
                                                               edited().filterIndexIR, edited().uiWeight);
    if (result != AutoLearn::Algorithm::Success) {
        m_suggestedThreshold.reset();
        m_suggestedBlockThreshold.reset();
    } else {
        m_suggestedThreshold = m_suggestion->intensityThreshold;
        m_suggestedBlockThreshold = m_suggestion->blockThreshold;
        // The suggested values pass through the same range checks as user input, so a suggestion
        // outside the limits is refused with a message.
        setIntensityThreshold(m_suggestion->intensityThreshold);
        setBlockThreshold(m_suggestion->blockThreshold);
    }
    emit suggestionChanged();
    // The recomputation result replaces the evaluation error, so a success here clears an earlier
    // warning and an error sets a new one.
    m_autoLearnError = static_cast<int>(result);
    setWarningTexts(m_autoLearnError);
    emit errorMessageChanged();
    updateSettingsQuality();
}

void AutoSetupHandler::setIntensityThreshold(double value)
{
    // An accepted value is stored only if it differs, and each change triggers a new rating.
    const auto checked = SettingLimits::whole(value, Range::IntensityThreshold);
    if (!checked)
        return refuse("AutoSetupHandler::setIntensityThreshold():", "safety_param_name_threshold", value,
                      Range::IntensityThreshold, &AutoSetupHandler::intensityThresholdChanged);
    const auto v = static_cast<uint32_t>(*checked);
    if (edited().thresholds.intensityThreshold() == v)
        return;
    edited().thresholds.setIntensityThreshold(v);
    emit intensityThresholdChanged();
    updateSettingsQuality();
}

void AutoSetupHandler::setBlockThreshold(double value)
{
    // Checked against the block-threshold limits and stored in sixteen bits.
    const auto checked = SettingLimits::whole(value, Range::BlockThreshold);
    if (!checked)
        return refuse("AutoSetupHandler::setBlockThreshold():", "safety_param_name_block_threshold", value,
                      Range::BlockThreshold, &AutoSetupHandler::blockThresholdChanged);
    const auto v = static_cast<uint16_t>(*checked);
    if (edited().thresholds.blockThreshold() == v)
        return;
    edited().thresholds.setBlockThreshold(v);
    emit blockThresholdChanged();
    updateSettingsQuality();
}

void AutoSetupHandler::setFfdt(float value)
{
    // Uses the truncating check from SettingLimits rather than the whole-number one.
    const auto checked = SettingLimits::truncated(value, Range::FFDT);
    if (!checked)
        return refuse("AutoSetupHandler::setFfdt():", "safety_param_name_ffdt", value, Range::FFDT,
                      &AutoSetupHandler::ffdtChanged);
    const auto v = static_cast<uint16_t>(*checked);
    if (edited().ffdt == v)
        return;
    edited().ffdt = v;
    emit ffdtChanged();
    // The worker writes a changed FFDT before the next measurement.
    if (m_worker)
        m_worker->setProposedSettings(m_editedSettings);
}

void AutoSetupHandler::refuse(const char* setter, const char* nameId, double value, const SettingLimits::Limits& range,
                              void (AutoSetupHandler::*notify)())
{
    // Integral finite values below 1e15 print without an exponent: 1234567.0 shows as 1234567
    // instead of 1.23457e+06, while 2.5 stays 2.5.
    const auto number = [](double v) {
        return std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 1e15 ? QString::number(static_cast<qint64>(v))
                                                                             : QString::number(v);
    };
    qDebug() << setter << "refused" << value << "outside" << range.min << "to" << range.max;
    setWorkerError(qtTrId("text_autosetup_value_refused")
                       .arg(qtTrId(nameId), number(value), QString::number(range.min), QString::number(range.max)));
    // The screen shows the value that stays.
    emit(this->*notify)();
}

uint AutoSetupHandler::suggestedIntensityThreshold() const
{
    // Without a suggestion the property shows the device's current threshold.
    return m_suggestedThreshold.value_or(current().thresholds.intensityThreshold());
}

uint AutoSetupHandler::suggestedBlockThreshold() const
{
    return m_suggestedBlockThreshold.value_or(current().thresholds.blockThreshold());
}

int AutoSetupHandler::minFlame() const
{
    // A filter index beyond the learned table gives 0 instead of reading past it.
    const auto f = static_cast<size_t>(filter());
    if (f >= AutoLearn::FilterCount)
        return 0;
    const auto& s = m_data.flame.intensity[f];
    return static_cast<int>(uvSelected() ? s.uvMin : s.irMin);
}

int AutoSetupHandler::maxBacklight() const
{
    // Same bound check as minFlame, reading the background maximum of the selected sensor.
    const auto f = static_cast<size_t>(filter());
    if (f >= AutoLearn::FilterCount)
        return 0;
    const auto& s = m_data.backlight.intensity[f];
    return static_cast<int>(uvSelected() ? s.uvMax : s.irMax);
}

void AutoSetupHandler::updateSettingsQuality()
{
    // Rated when its inputs change, so that reading the property changes nothing.
    if (m_autoLearnError != 0) {
        // A failed evaluation is rated 2 without calling the rating, and the warning texts stay as
        // set.
        m_settingsQuality = 2;
        emit settingsQualityChanged();
        return;
    }
    const auto sensorType = static_cast<uint32_t>(FlameMonitor::DeviceType(m_deviceType).sensorType());
    // The copy taken when the evaluation ended: the reader's record belongs to the worker
    // thread while a step runs.
    const auto rating = AutoLearn::Algorithm::rateSettings(
        m_data, m_suggestedThreshold.value_or(0), edited().filterIndexIR,
        edited().filterIndexUV, edited().uiWeight, edited().thresholds.intensityThreshold(), sensorType);
    // Filter indices are logged one-based.
    qDebug() << "AutoSetupHandler::updateSettingsQuality(): Fir" << edited().filterIndexIR + 1 << "Fuv"
             << edited().filterIndexUV + 1 << "ui " << edited().uiWeight << "thr"
             << edited().thresholds.intensityThreshold() << "blk" << edited().thresholds.blockThreshold()
             << "settingsQuality" << rating.quality << rating.reason;
    m_settingsQuality = static_cast<int>(rating.quality);
    // The reason text replaces the shown message and may clear it when the reason has no text.
    const QString text = qualityReasonText(rating.reason);
    if (text != m_errorMessage) {
        m_errorMessage = text;
        emit errorMessageChanged();
    }
    emit settingsQualityChanged();
}

void AutoSetupHandler::updateIntensityCalculationStatus(int status)
{
    qDebug() << "AutoSetupHandler::updateIntensityCalculationStatus(): int calc status" << status;
    // Bits accumulate across reports until nextStepFinish clears them for a new measurement:
    // reports of 2 and then 4 leave 6, and both texts are shown.
    m_calcStatus |= static_cast<uint32_t>(status);
    m_errorExplanation.clear();
    // The explanation is rebuilt from every set bit in this table's order, separated by spaces, so
    // the order here is the order on screen.
    const struct {
        uint32_t bit;
        const char* id;
    } reasons[] = {{2, "text_autosetup_calc_ffdt_changed"},
                   {4, "text_autosetup_calc_range_changed"},
                   {1, "text_autosetup_calc_internal_error"}};
    for (const auto& reason : reasons) {
        if ((m_calcStatus & reason.bit) == 0)
            continue;
        m_errorMessage = qtTrId("text_autosetup_calc_failed");
        if (!m_errorExplanation.isEmpty())
            m_errorExplanation += QLatin1Char(' ');
        m_errorExplanation += qtTrId(reason.id);
    }
    // With no message held, nothing is announced.
    if (m_errorMessage.isEmpty())
        return;
    // The early announcement carries no result and posts the current step's during phase again.
    announceStep(false);
    emit errorMessageChanged();
}

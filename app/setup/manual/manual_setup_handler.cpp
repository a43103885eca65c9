/*
 * Drives the manual setup from the GUI thread. init builds the step list from the service's roles
 * and the device type, replaces both workers and posts prepare. start and nextSubTask pick the
 * next selected step and ask the worker to stop its task; workerTaskStopped then starts that step,
 * so the run advances only through taskStopped. m_currentSettings holds what the device reports,
 * with the active range's live values over it, while m_proposedSettings holds what is to be
 * written. Poll samples feed the plot buffer and a sliding window for the start-up evaluation.
 */
#include "setup/manual/manual_setup_handler.h"

#include "data/device_history_list_model.h"
#include "data/history/recent_devices_worker.h"
#include "data/live/data_poll_worker.h"
#include "data/parameters/parameter_list_model.h"
#include "data/recording_list_model.h"
#include "setup/autolearn_algorithm.h"
#include "setup/autolearn_worker.h"
#include "setup/manual/manual_setup_task.h"
#include "shell/framework/base_task.h"

#include "objects/tavo_service.h"

#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Queued signals between the worker thread and this one, and the QML side, need these types
// registered before any connection carries them.
void registerManualSetupTypes()
{
    qRegisterMetaType<TaskEnum::Task>("TaskEnum::Task");
    qRegisterMetaType<TransferResult>("TransferResult");
    qRegisterMetaType<Time::Point>("Time::Point");
    qRegisterMetaType<QList<double>>("QList<double>");
    qRegisterMetaType<uint32_t>("uint32_t");
    qRegisterMetaType<ManualSetupTask>("ManualSetupTask");
    qRegisterMetaType<ManualSetupFinishTask>("ManualSetupFinishTask");
    qRegisterMetaType<ManualSetupHandler::SubTasks>("ManualSetupHandler::SubTasks");
    qRegisterMetaType<FilterListModel*>("FilterListModel*");
    qRegisterMetaType<AutoLearnListModel*>("AutoLearnListModel*");
    qRegisterMetaType<DeviceHistoryListModel*>("DeviceHistoryListModel*");
    qRegisterMetaType<RecordingListModel*>("RecordingListModel*");
    qRegisterMetaType<ParameterListModel*>("ParameterListModel*");
}

ManualSetupHandler::ManualSetupHandler()
{
    registerManualSetupTypes();
    // The interface reaches the member model through a property; it stays this handler's.
    QQmlEngine::setObjectOwnership(&m_filterListModel, QQmlEngine::CppOwnership);
}

// The base class shuts every attached worker down and destroys it in its own thread.
ManualSetupHandler::~ManualSetupHandler() = default;

// --- set-up ---

void ManualSetupHandler::init(AssistedSetupTask task)
{
    m_tavoService = task.tavoService();
    m_dataMap = task.dataMap();
    // The modulo keeps the active range a valid index into the records; with four ranges, an
    // active range of 5 becomes 1.
    m_activeRange = task.activeRange() % SafetyParameters::RangeCount;
    m_deviceType = task.deviceType();

    // Without a service, the steps are built with no roles.
    const uint32_t roles = m_tavoService ? m_tavoService->activeRoles().toInt() : 0;
    m_steps.build(roles, m_deviceType);
    m_ready = false;
    m_isLastTask = false;
    // -1 in both indices means no step is current or next; isCurrent relies on this.
    m_currentIndex = -1;
    m_nextIndex = -1;
    emit subTaskListChanged();
    emit readyChanged();

    // Workers of an earlier init may still run a step or a poll: they are shut down and
    // deleted in their own thread after it, never from here.
    if (m_worker)
        releaseWorker(m_worker);
    // The previous poll worker is released the same way, so its samples stop arriving before the
    // new one is connected.
    if (m_dataPollWorker)
        releaseWorker(m_dataPollWorker);
    m_worker = new ManualSetupWorker(task.safetyMaster());
    // A sleep injected by tests reaches the worker before it is attached and starts running.
    if (m_workerSleep)
        m_worker->setSleep(m_workerSleep);
    m_worker->setActiveRange(static_cast<uint16_t>(m_activeRange));
    m_worker->setDeviceType(m_deviceType);
    addWorker(m_worker);
    connectWorker();

    // The poll worker shares the same master and waits m_dataPollPause between polls.
    m_dataPollWorker = new DataPollWorker(task.safetyMaster(), DataPollWorker::Timing{{}, m_dataPollPause, {}});
    m_dataPollWorker->setDeviceType(m_deviceType);
    addWorker(m_dataPollWorker);
    connect(m_dataPollWorker, &DataPollWorker::newPlotData, this, &ManualSetupHandler::newPlotValues);

    // Rows without data until the device's filter table has been read.
    m_filterListModel.setFilterData(FilterData());
    // prepare runs in the worker's thread once its event loop reaches it, after init has returned.
    post(&ManualSetupWorker::prepare);
    setInitialized();
}

void ManualSetupHandler::connectWorker()
{
    using W = ManualSetupWorker;
    using H = ManualSetupHandler;
    connect(m_worker, &W::taskStarted, this, &H::workerTaskStarted);
    connect(m_worker, &W::taskStopped, this, &H::workerTaskStopped);
    connect(m_worker, &W::currentIntensityChanged, this, &H::updateFromWorkerIntensity);
    connect(m_worker, &W::intensityThresholdChanged, this, &H::updateFromWorkerIntensityThreshold);
    connect(m_worker, &W::currentFFDTChanged, this, &H::updateFromWorkerFFDT);
    connect(m_worker, &W::currentSystemSettingsChanged, this, &H::updateFromWorkerSystemSettings);
    connect(m_worker, &W::basisLearnDataChanged, this, &H::updateFromWorkerBasisLearnData);
    connect(m_worker, &W::filterDataChanged, this, &H::updateFromWorkerFilterData);
    connect(m_worker, &W::currentFiltersChanged, this, &H::updateFromWorkerFilters);
    connect(m_worker, &W::currentUIWeightChanged, this, &H::updateFromWorkerUIWeight);
    connect(m_worker, &W::currentThresholdsChanged, this, &H::updateFromWorkerThresholds);
    connect(m_worker, &W::startupTimesChanged, this, &H::updateFromWorkerStartupTimes);
    connect(m_worker, &W::outputSettingsChanged, this, &H::updateFromWorkerOutputSettings);
    connect(m_worker, &W::transferProgress, this, &H::updateTransferProgress);
    connect(m_worker, &W::readBackProgress, this, &H::updateReadBackProgress);
    connect(m_worker, &W::transferError, this, &H::updateTransferError);
    connect(m_worker, &W::transferChecksums, this, &H::updateTransferResult);
    // A refused FFDT is shown; the final transfer writes it again.
    connect(m_worker, &W::ffdtWriteFailed, this, &BaseHandler::setWorkerError);
}

void ManualSetupHandler::post(void (ManualSetupWorker::*slot)())
{
    // Without a worker nothing is posted. A zero-delay single shot with the worker as context runs
    // the slot in the worker's thread.
    if (m_worker)
        QTimer::singleShot(0, m_worker, slot);
}

// --- selection and the run ---

void ManualSetupHandler::recomputeReady()
{
    // readyChanged is emitted only when the value really changes.
    const bool value = m_steps.ready();
    if (value == m_ready)
        return;
    m_ready = value;
    emit readyChanged();
}

void ManualSetupHandler::setLastTaskFor(int index, bool notify)
{
    // The value is stored even when notify is false, so a later call with the same value emits
    // nothing.
    const bool value = m_steps.isLast(index);
    if (value == m_isLastTask)
        return;
    m_isLastTask = value;
    if (notify)
        emit isLastTaskChanged();
}

void ManualSetupHandler::selectSubTask(ManualSetupHandler::SubTasks subTask, bool selected)
{
    const int index = static_cast<int>(subTask);
    if (!m_steps.isValid(index))
        return;
    // select returns the dependent steps whose selection followed this one; each is announced so
    // the interface can tick or untick them.
    const auto follow = m_steps.select(index, selected);
    recomputeReady();
    for (const auto& [dependent, value] : follow)
        emit subTaskSelected(static_cast<SubTasks>(dependent), value);
    // A change of selection can change which step is last, so the flag is recomputed for the
    // current step.
    setLastTaskFor(m_currentIndex);
}

bool ManualSetupHandler::subTaskIsSelected(ManualSetupHandler::SubTasks subTask) const
{
    return m_steps.isSelected(static_cast<int>(subTask));
}

void ManualSetupHandler::start()
{
    if (!m_ready || !m_worker)
        return;
    // The basis learn data come from the device exactly when no new measurement is wanted.
    m_steps.setSelected(ManualSetupSteps::LoadBasisLearnData,
                        !m_steps.isSelected(ManualSetupSteps::FlameBacklightMeasurement));
    // With m_currentIndex at -1, isCurrent accepts only INVALID_TASK, so a taskStopped for this
    // task is what moves the run to its first step.
    m_worker->setTask(TaskEnum::INVALID_TASK);
    m_isLastTask = false;
    m_currentIndex = -1;
    m_nextIndex = -1;
    const int first = m_steps.firstSelectedFrom(0);
    // When no step is selected, index 0 is used, and the check below starts nothing unless step 0
    // is selected.
    m_nextIndex = first >= 0 ? first : 0;
    setLastTaskFor(m_nextIndex);
    if (m_steps.isSelected(m_nextIndex))
        handOverAndStop();
}

void ManualSetupHandler::nextSubTask(int index)
{
    const int next = m_steps.firstSelectedFrom(index + 1);
    // The fallback index + 1 may lie past the last step or be unselected; in that case nothing is
    // stopped and the run halts here.
    m_nextIndex = next >= 0 ? next : index + 1;
    setLastTaskFor(m_nextIndex);
    if (m_steps.isSelected(m_nextIndex))
        handOverAndStop();
}

void ManualSetupHandler::handOverAndStop()
{
    if (!m_worker)
        return;
    // The worker receives the latest proposed settings before its task is stopped.
    m_worker->setProposedSettings(m_proposedSettings);
    post(&ManualSetupWorker::stopTask);
}

bool ManualSetupHandler::isCurrent(TaskEnum::Task task) const
{
    if (m_currentIndex == -1)
        return task == TaskEnum::INVALID_TASK;
    return m_steps.isValid(m_currentIndex) && m_steps.at(m_currentIndex).task == task;
}

void ManualSetupHandler::workerTaskStopped(TaskEnum::Task task)
{
    // A stop of a task other than the current one is ignored, and an invalid next index ends the
    // run.
    if (!isCurrent(task) || !m_steps.isValid(m_nextIndex) || !m_worker)
        return;
    m_currentIndex = m_nextIndex;
    const TaskEnum::Task next = m_steps.at(m_currentIndex).task;
    m_worker->setTask(next);
    // FINISH_SETUP and the start-up steps receive their inputs before startTask is posted, so the
    // task starts with them.
    if (next == TaskEnum::FINISH_SETUP)
        m_worker->setProposedSettings(m_proposedSettings);
    if (next == TaskEnum::READ_STARTUP_MEASUREMENT || next == TaskEnum::UPDATE_STARTUP_TIME)
        m_worker->setStartupSamples({m_startupSamples.begin(), m_startupSamples.end()});
    post(&ManualSetupWorker::startTask);
}

void ManualSetupHandler::workerTaskStarted(TaskEnum::Task task)
{
    // A start of a task other than the current one is not announced.
    if (!isCurrent(task))
        return;
    announce(task);
}

void ManualSetupHandler::announce(TaskEnum::Task task)
{
    if (task != TaskEnum::FINISH_SETUP) {
        emit nextTask(QVariant::fromValue(
            ManualSetupTask(task, m_currentSettings, static_cast<int>(m_activeRange), m_deviceType)));
        return;
    }
    // When nothing was changed, the setup finishes directly, without a parameter list.
    if (m_currentSettings == m_proposedSettings) {
        emit setupFinished();
        return;
    }
    // Created once, on the first finish with changes, and owned by this handler through Qt
    // parenting; later finishes refill its rows.
    if (!m_parameterListModel)
        m_parameterListModel = new ParameterListModel(this);
    m_parameterListModel->resetRows(m_currentSettings, m_proposedSettings, m_deviceType);
    emit nextTask(QVariant::fromValue(ManualSetupFinishTask(m_parameterListModel)));
}

void ManualSetupHandler::writeSettings()
{
    if (!m_worker)
        return;
    // m_currentIndex points at the Write step, so isCurrent judges the worker's later signals
    // against that step.
    m_currentIndex = ManualSetupSteps::Write;
    m_worker->setTask(TaskEnum::WRITE_SETTINGS);
    m_worker->setProposedSettings(m_proposedSettings);
    post(&ManualSetupWorker::startTask);
}

void ManualSetupHandler::confirmFunctionalValidation() { emit setupFinished(); }

// Only the proposed record changes, so unless the device already holds this value, the two records
// differ and FINISH_SETUP shows the parameter list.
void ManualSetupHandler::confirmErrorDisposal() { m_proposedSettings.errorDisposalConf = 0x33; }

void ManualSetupHandler::sendTask(TaskEnum::Task task) { emit nextTask(QVariant::fromValue(BaseTask(task))); }

// --- updates from the worker ---

void ManualSetupHandler::updateFromWorkerIntensity(int intensity)
{
    // The signal is emitted only when the intensity changes.
    if (intensity == m_currentIntensity)
        return;
    m_currentIntensity = intensity;
    emit currentIntensityChanged(intensity);
}

void ManualSetupHandler::updateFromWorkerIntensityThreshold(int range, uint32_t threshold)
{
    // Ranges outside the records are ignored; inside them, both records take the threshold.
    if (!isRange(range))
        return;
    m_currentSettings.ranges[range].thresholds.setIntensityThreshold(threshold);
    m_proposedSettings.ranges[range].thresholds.setIntensityThreshold(threshold);
}

void ManualSetupHandler::updateFromWorkerFFDT(int ffdt)
{
    if (!m_worker)
        return;
    // The device's values go into both records for every range, and then only the current record's
    // active range takes the live value. For example, a device FFDT of 3 and a live value of 5
    // leave the current record at 5 and the proposed one at 3.
    const auto read = m_worker->currentSettings();
    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        m_currentSettings.ranges[r].ffdt = read.ranges[r].ffdt;
        m_proposedSettings.ranges[r].ffdt = read.ranges[r].ffdt;
    }
    m_currentSettings.ranges[m_activeRange].ffdt = static_cast<uint16_t>(ffdt);
}

void ManualSetupHandler::updateFromWorkerFilters(int filterIR, int filterUV)
{
    if (!m_worker)
        return;
    const auto read = m_worker->currentSettings();
    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        for (auto* record : {&m_currentSettings, &m_proposedSettings}) {
            record->ranges[r].filterIndexIR = read.ranges[r].filterIndexIR;
            record->ranges[r].filterIndexUV = read.ranges[r].filterIndexUV;
        }
    }
    m_currentSettings.ranges[m_activeRange].filterIndexIR = static_cast<uint8_t>(filterIR);
    m_currentSettings.ranges[m_activeRange].filterIndexUV = static_cast<uint8_t>(filterUV);
}

void ManualSetupHandler::updateFromWorkerUIWeight(int uiWeight)
{
    if (!m_worker)
        return;
    const auto read = m_worker->currentSettings();
    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        const uint8_t weight = read.ranges[r].uiWeight;
        m_currentSettings.ranges[r].uiWeight = weight;
        // The proposed weight is replaced only where it differs, and the flame/backlight distance
        // is recomputed with that range's new weight.
        if (m_proposedSettings.ranges[r].uiWeight != weight) {
            m_proposedSettings.ranges[r].uiWeight = weight;
            updateFlameBacklightDistance(weight);
        }
    }
    m_currentSettings.ranges[m_activeRange].uiWeight = static_cast<uint8_t>(uiWeight);
}

void ManualSetupHandler::updateFromWorkerThresholds(int intensityThreshold, int blockThreshold)
{
    if (!m_worker)
        return;
    const auto read = m_worker->currentSettings();
    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        const IntensityThresholds& device = read.ranges[r].thresholds;
        m_currentSettings.ranges[r].thresholds = device;
        IntensityThresholds& proposed = m_proposedSettings.ranges[r].thresholds;
        // Each proposed value is set only where it differs from the device.
        if (proposed.intensityThreshold() != device.intensityThreshold())
            proposed.setIntensityThreshold(device.intensityThreshold());
        if (proposed.intensityHysteresis() != device.intensityHysteresis())
            proposed.setIntensityHysteresis(device.intensityHysteresis());
        if (proposed.blockThreshold() != device.blockThreshold())
            proposed.setBlockThreshold(device.blockThreshold());
        if (proposed.blockHysteresis() != device.blockHysteresis())
            proposed.setBlockHysteresis(static_cast<int16_t>(device.blockHysteresis()));
        for (auto* record : {&m_currentSettings, &m_proposedSettings}) {
            record->ranges[r].switchOnTime = read.ranges[r].switchOnTime;
            record->ranges[r].switchOnStability = read.ranges[r].switchOnStability;
        }
    }
    // The live thresholds go into the current record's active range only; the proposed record
    // keeps the device's values.
    IntensityThresholds& active = m_currentSettings.ranges[m_activeRange].thresholds;
    active.setIntensityThreshold(static_cast<uint32_t>(intensityThreshold));
    active.setBlockThreshold(static_cast<uint32_t>(blockThreshold));
}

void ManualSetupHandler::updateFromWorkerSystemSettings()
{
    if (!m_worker)
        return;
    const auto read = m_worker->currentSettings();
    // System settings have no live value, so both records take what the device reports.
    for (auto* record : {&m_currentSettings, &m_proposedSettings}) {
        record->maxSingleChannelTime = read.maxSingleChannelTime;
        record->errorDisposalConf = read.errorDisposalConf;
        record->nonVolatileLockout = read.nonVolatileLockout;
        record->harmonicTestMode = read.harmonicTestMode;
    }
}

void ManualSetupHandler::updateFromWorkerOutputSettings()
{
    if (!m_worker)
        return;
    const auto read = m_worker->currentSettings();
    for (auto* record : {&m_currentSettings, &m_proposedSettings}) {
        record->outputVariable = read.outputVariable;
        record->outputIntegrationTime = read.outputIntegrationTime;
        record->outputRange = read.outputRange;
        record->outputErrorCurrent = read.outputErrorCurrent;
        record->failureInfoSetup = read.failureInfoSetup;
        record->currentRange = read.currentRange;
    }
}

void ManualSetupHandler::updateFromWorkerFilterData()
{
    if (!m_worker)
        return;
    // The table is replaced only when the worker holds filter data.
    if (const auto filters = m_worker->filterData())
        m_filterListModel.setFilterData(*filters);
}

void ManualSetupHandler::updateFromWorkerBasisLearnData()
{
    if (!m_worker)
        return;
    m_basisLearnData = m_worker->basisLearnData();
    // A null pointer reports no data and stops here; the filter rows and the suggestion stay as
    // they were.
    emit hasAutoLearnDataChanged(m_basisLearnData != nullptr);
    if (!m_basisLearnData)
        return;
    m_filterListModel.setAutoLearnData(*m_basisLearnData, m_deviceType);
    AutoLearn::Algorithm::Suggestion suggestion;
    // If the algorithm fails, the previous optimal weight stays, and it is still emitted.
    if (AutoLearn::Algorithm::process(suggestion, *m_basisLearnData, m_deviceType) == AutoLearn::Algorithm::Success)
        m_optimalUIWeight = suggestion.uiWeight;
    emit optimalUIWeightChanged(m_optimalUIWeight);
    // The basis data are added only once the auto-learn model exists.
    if (m_autoLearnListModel)
        addBasisDataOnce();
}

void ManualSetupHandler::updateFromWorkerStartupTimes(int baseTime, int newTime)
{
    // Each start-up time is emitted only when it changes.
    if (baseTime != m_baseStartupTime) {
        m_baseStartupTime = baseTime;
        emit baseStartupTimeChanged(baseTime);
    }
    if (newTime != m_newStartupTime) {
        m_newStartupTime = newTime;
        emit newStartupTimeChanged(newTime);
    }
}

void ManualSetupHandler::updateTransferProgress(float percent)
{
    // Emitted on every call, even when the value is unchanged.
    m_transferProgress = percent;
    emit transferProgressChanged();
}

void ManualSetupHandler::updateReadBackProgress(float percent)
{
    m_readBackProgress = percent;
    emit readBackProgressChanged();
}

void ManualSetupHandler::updateTransferResult(QString written, QString readBack)
{
    // Each checksum text is emitted only when it changes.
    if (written != m_transferCheckSumWritten) {
        m_transferCheckSumWritten = written;
        emit transferCheckSumWrittenChanged();
    }
    if (readBack != m_transferCheckSumReadBack) {
        m_transferCheckSumReadBack = readBack;
        emit transferCheckSumReadBackChanged();
    }
}

void ManualSetupHandler::updateTransferError(TransferResult result) { setTransferError(*this, result); }

// --- derived values ---

int ManualSetupHandler::minFlame() const
{
    // Without basis learn data, the figure is 0.
    if (!m_basisLearnData)
        return 0;
    const auto& range = proposedRange();
    return static_cast<int>(m_basisLearnData->minFlame(range.filterIndexIR, range.filterIndexUV, range.uiWeight));
}

int ManualSetupHandler::maxBacklight() const
{
    if (!m_basisLearnData)
        return 0;
    const auto& range = proposedRange();
    return static_cast<int>(m_basisLearnData->maxBacklight(range.filterIndexIR, range.filterIndexUV, range.uiWeight));
}

void ManualSetupHandler::updateFlameBacklightDistance(uint8_t uiWeight)
{
    const auto& range = proposedRange();
    // Without basis learn data, the distance is 0, and it is emitted only when it changes.
    const float distance = m_basisLearnData
        ? static_cast<float>(m_basisLearnData->flameBacklightRatio(range.filterIndexIR, range.filterIndexUV, uiWeight))
        : 0.0f;
    if (distance == m_flameBacklightDistance)
        return;
    m_flameBacklightDistance = distance;
    emit flameBacklightDistanceChanged(distance);
}

// --- plots ---

void ManualSetupHandler::newPlotValues(Time::Point now, QList<double> plotData)
{
    // Every sample is buffered for the plots, including those with fewer than two values.
    m_plotBuffer.append(now, std::vector<double>(plotData.begin(), plotData.end()));
    // Samples that carry intensity and block intensity feed the start-up evaluation.
    if (plotData.size() < 2)
        return;
    // The time is in the clock's ticks, which requestPlotData treats as milliseconds.
    const int64_t time = now.time_since_epoch().count();
    // Negative readings are clamped to 0 before the conversion to unsigned.
    m_startupSamples.push_back({time, 0, static_cast<uint32_t>(std::max(0.0, plotData[0])),
                                static_cast<uint32_t>(std::max(0.0, plotData[1]))});
    // Samples at or before time − StartupSampleWindowMs are dropped from the front; with a window
    // of W, a sample at time − W goes, and one at time − W + 1 stays.
    while (!m_startupSamples.empty() && m_startupSamples.front().time <= time - StartupSampleWindowMs)
        m_startupSamples.pop_front();
}

void ManualSetupHandler::requestPlotData(QDateTime from, QDateTime to, float pointsPerSecond)
{
    // Only the first vector of each reply is passed on, with its time turned into a QDateTime from
    // milliseconds since the epoch.
    m_plotBuffer.requestPlotData(from, to, pointsPerSecond,
                                 [this](Time::Point time, std::vector<double> values, std::vector<double>, std::vector<double>) {
                                     emit replyPlotData(QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count()),
                                                        QList<double>(values.begin(), values.end()));
                                 });
}

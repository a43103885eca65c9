#include "setup/expert/expert_setup_handler.h"

#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"

#include "objects/safety_master.h"

#include <QDebug>
#include <QVariant>

ExpertSetupHandler::ExpertSetupHandler()
{
    qRegisterMetaType<TransferResult>("TransferResult");
    qRegisterMetaType<Result>("Result");
}

// BaseHandler's destructor shuts the worker down and destroys it in its own thread, after the
// job it may still run; the job holds its own reference to the safety master.
ExpertSetupHandler::~ExpertSetupHandler() = default;

void ExpertSetupHandler::init(AssistedSetupTask task)
{
    m_safetyMaster = task.safetyMaster();
    m_activeRange = task.activeRange();
    m_deviceType = task.deviceType();
    // Without a session there is nothing to read or write: the handler stays uninitialised,
    // so that the setup says it could not start instead of showing an empty form.
    if (!m_safetyMaster) {
        qDebug() << "ExpertSetupHandler::init(): task discarded, it holds no session";
        return;
    }

    // A worker of an earlier init may still run a job: it is shut down and deleted in its own
    // thread after that job, never from here.
    if (m_worker) {
        disconnect(m_worker, &ExpertSetupWorker::transferProgress, this, nullptr);
        disconnect(m_worker, &ExpertSetupWorker::readBackProgress, this, nullptr);
        disconnect(m_worker, &ExpertSetupWorker::transferCheckSums, this, nullptr);
        disconnect(m_worker, &ExpertSetupWorker::transferFinished, this, nullptr);
        releaseWorker(m_worker);
    }
    m_worker = new ExpertSetupWorker(m_safetyMaster, m_deviceType, m_workerTiming);
    addWorker(m_worker);
    connect(m_worker, &ExpertSetupWorker::transferProgress, this, &ExpertSetupHandler::setTransferProgress);
    connect(m_worker, &ExpertSetupWorker::readBackProgress, this, &ExpertSetupHandler::setReadBackProgress);
    connect(m_worker, &ExpertSetupWorker::transferCheckSums, this, &ExpertSetupHandler::setTransferCheckSums);
    connect(m_worker, &ExpertSetupWorker::transferFinished, this, &ExpertSetupHandler::finishTransfer);
    setInitialized();

    // The job fills its own record; the completion hands it over here, in the GUI thread.
    auto read = std::make_shared<SafetyParameters::All>();
    ExpertSetupWorker* worker = m_worker;
    connect(
        m_worker, &GenericWorker::finished, this,
        [this, worker, read](Result result) {
            if (worker != m_worker)
                return; // the read of a worker a later init replaced
            m_jobRunning = false;
            if (!result.ok()) {
                emit settingsReadFailed();
                return;
            }
            m_currentSettings = *read;
            m_editedSettings = m_currentSettings;
            emit settingsRead();
            // The screen fills its form from the task's record and capabilities.
            emit nextTask(QVariant::fromValue(ManualSetupTask(TaskEnum::SELECT_EXPERT_SETUP, m_currentSettings,
                                                              static_cast<int>(m_activeRange), m_deviceType)));
        },
        Qt::SingleShotConnection);
    m_jobRunning = true;
    m_worker->execute([worker, read](std::function<void(int)> progress) { return worker->readSettings(*read, progress); });
}

SafetyParameters::RangeSettings* ExpertSetupHandler::rangeOf(int range)
{
    if (range < 0 || range >= SafetyParameters::RangeCount)
        return nullptr;
    return &m_editedSettings.ranges[static_cast<size_t>(range)];
}

void ExpertSetupHandler::setKivoTime(uint32_t time) { m_editedSettings.maxSingleChannelTime = time; }

void ExpertSetupHandler::setHarmonicDetection(bool enabled) { m_editedSettings.harmonicTestMode = enabled ? 0 : 3; }

void ExpertSetupHandler::setFFDT(int range, int ffdt)
{
    if (auto* settings = rangeOf(range))
        settings->ffdt = static_cast<uint16_t>(ffdt);
}

void ExpertSetupHandler::setThresholds(int range, uint32_t threshold, int hysteresis, int blockThreshold, int blockHysteresis)
{
    if (auto* settings = rangeOf(range)) {
        settings->thresholds.setIntensityThreshold(threshold);
        settings->thresholds.setIntensityHysteresis(static_cast<uint32_t>(hysteresis));
        settings->thresholds.setBlockThreshold(static_cast<uint32_t>(blockThreshold));
        settings->thresholds.setBlockHysteresis(blockHysteresis);
    }
}

void ExpertSetupHandler::setFilter(int range, int filterUV, int filterIR, int uiWeight)
{
    // The form counts filters 1..10, the record from 0.
    if (auto* settings = rangeOf(range)) {
        settings->filterIndexUV = static_cast<uint8_t>(filterUV - 1);
        settings->filterIndexIR = static_cast<uint8_t>(filterIR - 1);
        settings->uiWeight = static_cast<uint8_t>(uiWeight);
    }
}

void ExpertSetupHandler::setSwitchOn(int range, int time, int stability)
{
    // time in ms, stability in %.
    if (auto* settings = rangeOf(range)) {
        settings->switchOnTime = static_cast<uint16_t>(time);
        settings->switchOnStability = static_cast<uint8_t>(stability);
    }
}

void ExpertSetupHandler::writeSettings()
{
    if (!m_worker || m_jobRunning)
        return;
    m_jobRunning = true;
    setWorkerError(QString());
    ExpertSetupWorker* worker = m_worker;
    // The job works on copies: the form may not change the records while it runs, and a copy
    // keeps it independent of this handler's lifetime.
    m_worker->execute([worker, current = m_currentSettings, edited = m_editedSettings] {
        return worker->writeSettings(current, edited);
    });
}

void ExpertSetupHandler::confirmFunctionalValidation()
{
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::FINISH_SETUP)));
}

ManualSetupTask ExpertSetupHandler::defaultSettings() const { return ManualSetupTask(m_deviceType); }

void ExpertSetupHandler::setTransferProgress(float percent)
{
    m_transferProgress = percent;
    emit transferProgressChanged();
}

void ExpertSetupHandler::setReadBackProgress(float percent)
{
    m_readBackProgress = percent;
    emit readBackProgressChanged();
}

void ExpertSetupHandler::setTransferCheckSums(QString written, QString readBack)
{
    m_transferCheckSumWritten = std::move(written);
    m_transferCheckSumReadBack = std::move(readBack);
    emit transferCheckSumChanged();
}

void ExpertSetupHandler::finishTransfer(TransferResult result)
{
    if (sender() != m_worker)
        return;
    m_jobRunning = false;
    setTransferError(*this, result);
    emit transferFinished(result);
}

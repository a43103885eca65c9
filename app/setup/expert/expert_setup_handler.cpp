#include "setup/expert/expert_setup_handler.h"

#include "setup/setting_limits.h"

#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"

#include "objects/safety_master.h"

#include <QDebug>
#include <QVariant>

#include <algorithm>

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
            m_refused.fill(0); // the form starts again from the values read
            emit settingsRead();
            // The screen fills its form from the task's record and capabilities.
            emit nextTask(QVariant::fromValue(ManualSetupTask(TaskEnum::SELECT_EXPERT_SETUP, m_currentSettings,
                                                              static_cast<int>(m_activeRange), m_deviceType)));
        },
        Qt::SingleShotConnection);
    m_jobRunning = true;
    m_worker->execute([worker, read](std::function<void(int)> progress) { return worker->readSettings(*read, progress); });
}

void ExpertSetupHandler::setKivoTime(uint32_t time) { m_editedSettings.maxSingleChannelTime = time; }

void ExpertSetupHandler::setHarmonicDetection(bool enabled) { m_editedSettings.harmonicTestMode = enabled ? 0 : 3; }

bool ExpertSetupHandler::noteOutcome(Setter setter, int range, bool accepted)
{
    auto& refused = m_refused[static_cast<size_t>(setter)];
    const auto bit = static_cast<uint8_t>(1u << range);
    refused = static_cast<uint8_t>(accepted ? refused & ~bit : refused | bit);
    if (!accepted)
        setTransferError(*this, TransferResult::WriteIllegalValue);
    return accepted;
}

bool ExpertSetupHandler::hasRefusedValues() const
{
    return std::any_of(m_refused.begin(), m_refused.end(), [](uint8_t ranges) { return ranges != 0; });
}

bool ExpertSetupHandler::setFFDT(int range, int ffdt)
{
    // In 1/100 s.
    if (!isRange(range))
        return false;
    const auto& held = m_currentSettings.ranges[static_cast<size_t>(range)];
    const bool accepted = SettingLimits::accepts("ExpertSetupHandler::setFFDT():", "FFDT", ffdt,
                                                 SettingLimits::Expert::FFDT, held.ffdt);
    if (accepted)
        m_editedSettings.ranges[static_cast<size_t>(range)].ffdt = static_cast<uint16_t>(ffdt);
    return noteOutcome(Setter::FFDT, range, accepted);
}

bool ExpertSetupHandler::setThresholds(int range, uint32_t threshold, int hysteresis, int blockThreshold, int blockHysteresis)
{
    using namespace SettingLimits;
    if (!isRange(range))
        return false;
    // Compared as the form shows the values read: the hysteresis as its low byte, the block
    // values as 16 bits, the block hysteresis sign-extended.
    const IntensityThresholds& held = m_currentSettings.ranges[static_cast<size_t>(range)].thresholds;
    const char* caller = "ExpertSetupHandler::setThresholds():";
    const bool accepted =
        accepts(caller, "intensity threshold", threshold, Expert::IntensityThreshold, held.intensityThreshold())
        && accepts(caller, "intensity hysteresis", hysteresis, Expert::IntensityHysteresis, held.intensityHysteresis())
        && accepts(caller, "block threshold", blockThreshold, Expert::BlockThreshold, held.blockThreshold())
        && accepts(caller, "block hysteresis", blockHysteresis, Expert::BlockHysteresis,
                   static_cast<int16_t>(held.blockHysteresis()));
    if (accepted) {
        auto& thresholds = m_editedSettings.ranges[static_cast<size_t>(range)].thresholds;
        thresholds.setIntensityThreshold(threshold);
        thresholds.setIntensityHysteresis(static_cast<uint32_t>(hysteresis));
        thresholds.setBlockThreshold(static_cast<uint32_t>(blockThreshold));
        thresholds.setBlockHysteresis(blockHysteresis);
    }
    return noteOutcome(Setter::Thresholds, range, accepted);
}

bool ExpertSetupHandler::setFilter(int range, int filterUV, int filterIR, int uiWeight)
{
    using namespace SettingLimits;
    if (!isRange(range))
        return false;
    // The form counts filters 1..10, the record from 0; a filter read shows as index + 1.
    const auto& held = m_currentSettings.ranges[static_cast<size_t>(range)];
    const char* caller = "ExpertSetupHandler::setFilter():";
    const bool accepted = accepts(caller, "UV filter", filterUV, Expert::Filter, uint8_t(held.filterIndexUV + 1))
        && accepts(caller, "IR filter", filterIR, Expert::Filter, uint8_t(held.filterIndexIR + 1))
        && accepts(caller, "UV weight", uiWeight, Expert::UIWeight, held.uiWeight);
    if (accepted) {
        auto& settings = m_editedSettings.ranges[static_cast<size_t>(range)];
        settings.filterIndexUV = static_cast<uint8_t>(filterUV - 1);
        settings.filterIndexIR = static_cast<uint8_t>(filterIR - 1);
        settings.uiWeight = static_cast<uint8_t>(uiWeight);
    }
    return noteOutcome(Setter::Filter, range, accepted);
}

bool ExpertSetupHandler::setSwitchOn(int range, int time, int stability)
{
    using namespace SettingLimits;
    // time in ms, stability in %.
    if (!isRange(range))
        return false;
    const auto& held = m_currentSettings.ranges[static_cast<size_t>(range)];
    const char* caller = "ExpertSetupHandler::setSwitchOn():";
    const bool accepted = accepts(caller, "switch-on time", time, Expert::SwitchOnTime, held.switchOnTime)
        && accepts(caller, "switch-on stability", stability, Expert::SwitchOnStability, held.switchOnStability);
    if (accepted) {
        auto& settings = m_editedSettings.ranges[static_cast<size_t>(range)];
        settings.switchOnTime = static_cast<uint16_t>(time);
        settings.switchOnStability = static_cast<uint8_t>(stability);
    }
    return noteOutcome(Setter::SwitchOn, range, accepted);
}

void ExpertSetupHandler::writeSettings()
{
    if (!m_worker || m_jobRunning)
        return;
    if (hasRefusedValues()) {
        // The device would not get what the user asked for: nothing is written.
        qDebug() << "ExpertSetupHandler::writeSettings(): refused, a value outside its range is still pending";
        setTransferError(*this, TransferResult::WriteIllegalValue);
        emit transferFinished(TransferResult::WriteIllegalValue);
        return;
    }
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

/*
 * Mirrors one firmware update run by FirmwareUpdateWorker into properties for the screens and
 * decides which stage comes next. init copies the task, creates the worker with the set
 * environment or the system one, and connects its reports with queued connections so they are
 * handled in the handler's thread. startUpdate asks the worker to prepare; its startUpdateDS and
 * startUpdateFM signals start each kind, and nextStep moves from the communication update to the
 * safety update or to finish. receiveStep updates the three step fields of a kind together.
 */
#include "session/firmware/firmware_update_handler.h"

#include "session/firmware/firmware_update_worker.h"

#include "link/version.h"

#include <QDebug>

FirmwareUpdateHandler::FirmwareUpdateHandler()
{
    // Chaining both signals to outcomeChanged keeps safetyUpdateWithheld and
    // safetyProcessorsDiffer notified, since both are computed from the steps and versions.
    connect(this, &FirmwareUpdateHandler::updateStepChanged, this, &FirmwareUpdateHandler::outcomeChanged);
    connect(this, &FirmwareUpdateHandler::versionChanged, this, &FirmwareUpdateHandler::outcomeChanged);
}

FirmwareUpdateHandler::~FirmwareUpdateHandler()
{
    if (m_worker)
        m_worker->cancel();
}

void FirmwareUpdateHandler::setWorkerEnvironment(FirmwareUpdate::Environment environment)
{
    m_environment = std::move(environment);
}

void FirmwareUpdateHandler::init(const FirmwareUpdateTask& task)
{
    if (m_worker) {
        qDebug() << "FirmwareUpdateHandler::init: already initialised";
        return;
    }
    // takeSafetyMaster may give null; init still goes on and the worker is then built with a null
    // session.
    m_safetyMaster = task.takeSafetyMaster();
    if (!m_safetyMaster)
        qDebug() << "FirmwareUpdateHandler::init: the device session is gone; the update cannot start";
    m_pathDS = task.fileDS;
    m_pathFM = task.fileFM;
    m_deviceName = task.deviceName;
    m_serialNumber = task.serialNumber;
    m_hasBLE = task.hasBLE;
    emit deviceInfoChanged();

    // All steps go to -1 before the first report, replacing the 0 that the updateStep fields start
    // with.
    m_updateStepDS = m_successStepDS = m_activeStepDS = -1;
    m_updateStepFM = m_successStepFM = m_activeStepFM = -1;

    // setWorkerEnvironment takes effect only when called before this line.
    m_worker = new FirmwareUpdateWorker(m_safetyMaster, m_hasBLE,
                                        m_environment ? *m_environment : FirmwareUpdate::Environment::system());
    addWorker(m_worker);

    const auto queued = Qt::QueuedConnection;
    connect(m_worker, &FirmwareUpdateWorker::startUpdateDS, this, &FirmwareUpdateHandler::startUpdateDS, queued);
    connect(m_worker, &FirmwareUpdateWorker::startUpdateFM, this, &FirmwareUpdateHandler::startUpdateFM, queued);
    // Each lambda binds the DS or FM fields into a Steps of references, so receiveStep writes the
    // handler's own fields.
    connect(
        m_worker, &FirmwareUpdateWorker::updateStepDSChanged, this,
        [this](int next, bool ok) { receiveStep({m_updateStepDS, m_successStepDS, m_activeStepDS}, next, ok); }, queued);
    connect(
        m_worker, &FirmwareUpdateWorker::updateStepFMChanged, this,
        [this](int next, bool ok) { receiveStep({m_updateStepFM, m_successStepFM, m_activeStepFM}, next, ok); }, queued);
    connect(
        m_worker, &FirmwareUpdateWorker::wrongFMConncted, this,
        [this](bool wrong) {
            m_wrongFMConnected = wrong;
            emit updateStepChanged();
        },
        queued);
    connect(m_worker, &FirmwareUpdateWorker::uploadProgress, this, &FirmwareUpdateHandler::updateUploadProgress, queued);
    connect(
        m_worker, &FirmwareUpdateWorker::versionDSChanged, this,
        [this](uint32_t wanted, uint32_t current) {
            m_versionDSwanted = Version::toString(wanted);
            m_versionDScurrent = Version::toString(current);
            emit versionChanged();
        },
        queued);
    connect(
        m_worker, &FirmwareUpdateWorker::versionFMChanged, this,
        [this](uint32_t wanted, uint32_t current) {
            m_versionFMwanted = Version::toString(wanted);
            m_versionFMcurrent = Version::toString(current);
            emit versionChanged();
        },
        queued);
    setInitialized();
}

void FirmwareUpdateHandler::receiveStep(Steps steps, int next, bool succeeded)
{
    if (succeeded) {
        // Example: update at 2 and a successful report of 3 give success 2, active 3 and update 3;
        // a failed report of 3 gives active -1 and update 3 while success stays 2.
        steps.success = steps.update;
        steps.active = next;
    } else {
        steps.active = -1;
    }
    steps.update = next;
    emit updateStepChanged();
}

void FirmwareUpdateHandler::startUpdate()
{
    if (!m_worker)
        return;
    m_fmStarted = m_dsStarted = false;
    const bool withDS = !m_pathDS.isEmpty();
    const bool withFM = !m_pathFM.isEmpty();
    if (withDS && withFM)
        m_worker->prepareUpdateAll(m_pathDS, m_pathFM);
    else if (withDS)
        m_worker->prepareUpdateDS(m_pathDS);
    else if (withFM)
        m_worker->prepareUpdateFM(m_pathFM);
}

void FirmwareUpdateHandler::startUpdateDS()
{
    if (!m_worker)
        return;
    // From here on holdsSession is false.
    m_safetyMaster.reset();
    m_activeStepDS = 0;
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::FIRMWARE_UPDATE_DS)));
    m_worker->runUpdateDS(m_pathDS);
    m_dsStarted = true;
}

void FirmwareUpdateHandler::startUpdateFM()
{
    if (!m_worker)
        return;
    m_safetyMaster.reset();
    m_activeStepFM = 0;
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::FIRMWARE_UPDATE_FM)));
    m_worker->runUpdateFM(m_pathFM);
    m_fmStarted = true;
    // Emitted here because m_fmStarted feeds safetyUpdateWithheld, and no step or version signal
    // marks that change.
    emit outcomeChanged();
}

bool FirmwareUpdateHandler::communicationUpdateSucceeded() const
{
    // Both the reached and the active step must be Check, so a failed check (active -1) does not
    // count, and an unread version (empty) never matches.
    return m_updateStepDS == FirmwareUpdateWorker::Check && m_activeStepDS == FirmwareUpdateWorker::Check
        && !m_versionDScurrent.isEmpty() && m_versionDScurrent == m_versionDSwanted;
}

bool FirmwareUpdateHandler::communicationUpdateFailed() const
{
    // A step was reported but none is active, so the last report was a failure; before any report
    // updateStep is -1 and this test stays false.
    const bool stepFailed = m_updateStepDS >= 0 && m_activeStepDS == -1;
    const bool otherVersion = m_updateStepDS == FirmwareUpdateWorker::Check && !m_versionDScurrent.isEmpty()
        && m_versionDScurrent != m_versionDSwanted;
    return stepFailed || otherVersion;
}

bool FirmwareUpdateHandler::safetyUpdateWithheld() const
{
    return bothKinds() && !m_fmStarted && communicationUpdateFailed();
}

bool FirmwareUpdateHandler::safetyProcessorsDiffer() const
{
    // Example: success at UploadFM1 or later, active -1 and update at ConnectFM2 or UploadFM2
    // return true; any active step other than -1 returns false.
    const bool firstUploaded = m_successStepFM >= FirmwareUpdateWorker::UploadFM1;
    const bool endedBeforeSecond = m_activeStepFM == -1
        && (m_updateStepFM == FirmwareUpdateWorker::ConnectFM2 || m_updateStepFM == FirmwareUpdateWorker::UploadFM2);
    return firstUploaded && endedBeforeSecond;
}

void FirmwareUpdateHandler::nextStep()
{
    // A further stage exists only with both kinds chosen and the safety update not yet started;
    // every other call ends the stage through finish.
    if (bothKinds() && !m_fmStarted) {
        if (!m_dsStarted)
            return startUpdateDS();
        // The safety firmware goes only onto a device whose communication firmware took the
        // new version; after a failed communication update the stage ends here.
        if (communicationUpdateSucceeded())
            return startUpdateFM();
        if (!communicationUpdateFailed()) {
            qDebug() << "FirmwareUpdateHandler::nextStep: the communication update is still running";
            return;
        }
        qDebug() << "FirmwareUpdateHandler::nextStep: the communication update failed; the safety update is not started";
    }
    finish();
}

void FirmwareUpdateHandler::finish()
{
    if (m_worker) {
        // Cancel comes first so that a running update is asked to stop before the worker is shut
        // down.
        m_worker->cancel();
        shutdownWorker(m_worker);
    }
    m_safetyMaster.reset();
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::FIRMWARE_UPDATE_FINISH)));
}

void FirmwareUpdateHandler::updateUploadProgress(int bytesSent, int bytesRemaining)
{
    const int total = bytesSent + bytesRemaining;
    // Example: 300 sent and 100 remaining give 75.0; with both zero the progress is 0 instead of a
    // division by zero.
    m_uploadProgress = total > 0 ? static_cast<float>(bytesSent) * 100.0f / static_cast<float>(total) : 0.0f;
    emit uploadProgressChanged();
}

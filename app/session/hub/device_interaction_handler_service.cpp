// The hub's firmware files and the manufacturer's service area: the update files are checked
// in the worker thread and the best of each part kept; the rights check and the hand-over
// open the firmware-update stage; the service area opens once the temperature log and the
// message counters were read. Everything here runs in the GUI thread.

#include "session/hub/device_interaction_handler.h"

#include "data/live/data_poll_worker.h"
#include "session/firmware/firmware_update_task.h"
#include "session/hub/service_task.h"
#include "shell/framework/generic_worker.h"
#include "shell/models/message_count_list_model.h"

#include "link/certificate_store.h"
#include "link/version.h"
#include "objects/device_type.h"
#include "objects/safety_gateway.h"
#include "objects/tavo_client.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>

namespace {

// Links on which every user may update the firmware: Bluetooth LE, USB and Modbus RTU, all
// of which need someone at the device.
bool isLocalLink(int connectionType)
{
    return connectionType == 0 || connectionType == 1 || connectionType == 2;
}

} // namespace

// ---- Firmware ----

QString DeviceInteractionHandler::firmwareVersionDS() const { return Version::toString(m_record.primaryFirmwareRevision); }

QString DeviceInteractionHandler::firmwareVersionBootloader() const
{
    return Version::toString(m_record.secondaryFirmwareRevision);
}

QString DeviceInteractionHandler::firmwareVersionFM() const
{
    return Version::toString(m_record.safetyKernelFirmwareVersion);
}

bool DeviceInteractionHandler::userCanDoFirmwareUpdate() const
{
    if ((m_loginManager.activeRoles().toInt() & kFirmwareUpdateRoles) != 0)
        return true;
    return m_connection && isLocalLink(connectionType());
}

void DeviceInteractionHandler::selectFirmwareUpdateFiles(QList<QUrl> files)
{
    if (!workersTakeJobs() || !m_client) {
        qDebug() << "DeviceInteractionHandler::selectFirmwareUpdateFiles(): refused without a session";
        return;
    }
    QStringList paths;
    for (const QUrl& url : files) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
        else
            qDebug() << "DeviceInteractionHandler::selectFirmwareUpdateFiles(): could not load" << url;
    }
    // Only the public firmware-signing certificate goes to the worker thread.
    const std::string certificate(m_client->certStore().getCertificate(CertificateStore::Certificate::ZekFw));

    if (!m_firmwareChecker) {
        m_firmwareChecker = new GenericWorker(std::chrono::milliseconds(0));
        addWorker(m_firmwareChecker);
        connect(m_firmwareChecker, &GenericWorker::finished, this, [this](Result) { firmwareFilesChecked(); });
    }
    const auto selection = std::make_shared<FirmwareSelection>();
    m_firmwareChecks.append(selection);
    m_firmwareChecker->execute([selection, paths, certificate]() -> Result {
        *selection = FirmwareSelection::choose(paths, certificate);
        return Result::success();
    });
}

// The checker answers its jobs in the order they were posted.
void DeviceInteractionHandler::firmwareFilesChecked()
{
    if (m_firmwareChecks.isEmpty())
        return;
    m_firmware = *m_firmwareChecks.takeFirst();
    emit firmwareInfoChanged();
}

void DeviceInteractionHandler::firmwareUpdate()
{
    if (!workersTakeJobs())
        return;
    const auto openFileSelection = [this] {
        emit nextTask(QVariant::fromValue(FirmwareUpdateTask(TaskEnum::FIRMWARE_UPDATE_SELECT_FILES, m_safetyMaster)));
    };
    if ((m_loginManager.activeRoles().toInt() & kFirmwareUpdateRoles) != 0) {
        openFileSelection();
        return;
    }
    m_loginManager.onBecameAdmin(openFileSelection);
    m_loginManager.requestSecurityAdmin();
}

void DeviceInteractionHandler::firmwareUpdateStart()
{
    if (!workersTakeJobs() || !m_gateway || !m_safetyMaster)
        return;
    // Every user of the gateway runs in the worker thread: the gateway leaves the request
    // service there, between their jobs and before the update stage's first one.
    QMetaObject::invokeMethod(
        m_dataPollWorker, [gateway = m_gateway] { gateway->disconnectFromTavoService(); }, Qt::QueuedConnection);

    // The update goes on in this session after the hub has disconnected.
    m_sessionHandedOn = true;
    FirmwareUpdateTask task(TaskEnum::FIRMWARE_UPDATE, m_safetyMaster);
    task.fileDS = m_firmware.communication.file;
    task.fileFM = m_firmware.safety.file;
    task.setDeviceInfo(m_customName, QString::number(m_record.safetyTag),
                       FlameMonitor::DeviceType(m_record.deviceType).hasBluetooth());
    emit nextTask(QVariant::fromValue(task));
}

// ---- Service area ----

void DeviceInteractionHandler::openOrvanServiceArea()
{
    if (!workersTakeJobs())
        return;
    if (!m_messageCounts)
        m_messageCounts = new MessageCountListModel(this);
    // One armed connection per kind: an opening whose reads never answered leaves nothing
    // behind that would open the area a second time.
    armOnce(m_temperatureLogRead, &DataPollWorker::temperatureLogRead, [this](Result result) { serviceLogRead(result); });
    armOnce(m_messageCounterRead, &DataPollWorker::messageCounterRead,
            [this](Result result) { serviceCountersRead(result); });
    m_dataPollWorker->readTemperatureLog();
}

void DeviceInteractionHandler::serviceLogRead(Result result)
{
    if (!result.ok() || !workersTakeJobs()) {
        QObject::disconnect(m_messageCounterRead);
        return;
    }
    m_dataPollWorker->updateMessageCountModel(m_messageCounts);
}

void DeviceInteractionHandler::serviceCountersRead(Result result)
{
    if (!result.ok() || !m_dataPollWorker)
        return;
    const TemperatureLog log = m_dataPollWorker->temperatureLog();
    ServiceTask task(TaskEnum::ORVAN_SERVICE_OPEN_AREA);
    std::copy(log.lowTempLog.begin(), log.lowTempLog.end(), task.lowTemperatureLog.begin());
    std::copy(log.highTempLog.begin(), log.highTempLog.end(), task.highTemperatureLog.begin());
    task.temperatureMax = log.highestTemperature;
    task.temperatureMin = log.lowestTemperature;
    task.messageCounts = m_messageCounts;
    emit nextTask(QVariant::fromValue(task));
}

void DeviceInteractionHandler::wireServiceArea()
{
    DataPollWorker* dp = m_dataPollWorker;
    connect(dp, &DataPollWorker::temperatureLogReset, this,
            [this](Result result) { reportServiceReset(QStringLiteral("temperatureLog"), result); });
    connect(dp, &DataPollWorker::messageCounterReset, this,
            [this](Result result) { reportServiceReset(QStringLiteral("messageCounter"), result); });
    connect(dp, &DataPollWorker::switchCyclesReset, this,
            [this](Result result) { reportServiceReset(QStringLiteral("switchCycles"), result); });
}

void DeviceInteractionHandler::reportServiceReset(const QString& reset, Result result)
{
    if (!result.ok())
        qWarning() << "DeviceInteractionHandler: the reset of" << reset << "failed with code" << result.code;
    emit serviceResetFinished(reset, result.ok());
}

void DeviceInteractionHandler::resetTemperatureLog()
{
    if (workersTakeJobs())
        m_dataPollWorker->resetTemperatureLog();
}

void DeviceInteractionHandler::resetMessageCounter()
{
    if (workersTakeJobs())
        m_dataPollWorker->resetMessageCounter();
}

void DeviceInteractionHandler::resetSwitchCycles()
{
    if (workersTakeJobs())
        m_dataPollWorker->resetSwitchCycles();
}

void DeviceInteractionHandler::confirmDeviceRepair()
{
    if (!workersTakeJobs())
        return;
    // Told also when the flag did not change: the screen waits for the read-back.
    armOnce(m_errorDisposalRead, &DataPollWorker::errorDisposalRead, [this](bool needsConfirmation) {
        m_live.setNeedsDeviceRepairConfirmation(needsConfirmation);
        emit needsDeviceRepairConfirmationChanged();
    });
    m_dataPollWorker->confirmErrorDisposal();
}

// The hub's plots, recordings, message log and audit log: the live plot history in the GUI
// thread, the recording and export jobs handed to the data-poll worker, the message-log export
// and the audit log behind the security administrator's role.

#include "session/hub/device_interaction_handler.h"

#include "data/device_file.h"
#include "data/live/data_poll_worker.h"
#include "data/message_log_export.h"
#include "data/plot_utils.h"
#include "session/users/audit_log_worker.h"
#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"

#include <QDebug>
#include <QTimer>
#include <QUuid>

#include <vector>

void DeviceInteractionHandler::wirePlots()
{
    connect(m_dataPollWorker, &DataPollWorker::newPlotData, this, &DeviceInteractionHandler::newPlotValues);
    connect(m_dataPollWorker, &DataPollWorker::plotDataExported, this, &DeviceInteractionHandler::plotDataExported);
    // A run that did not start, or ended on its own, records no more.
    connect(m_dataPollWorker, &DataPollWorker::plotPollFailed, this, [this] { setRecording(false); });
}

void DeviceInteractionHandler::setRecording(bool recording)
{
    if (m_recording == recording)
        return;
    m_recording = recording;
    emit isRecordingChanged();
}

bool DeviceInteractionHandler::plotVariablesSelected()
{
    if (m_recording) {
        // The running recording's part files have the columns it started with; rows of another
        // choice under them would be wrong data.
        qDebug() << "DeviceInteractionHandler::plotVariablesSelected(): refused, a recording is running";
        return false;
    }
    m_plotSelection = plotSelectionOf(*m_plotVariables);
    if (!workersTakeJobs())
        return false;
    m_dataPollWorker->setPlotVariables(m_plotSelection.displayMask, m_plotSelection.recordMask);
    // Selecting again before the worker answered must not open the plot screen twice.
    QObject::disconnect(m_plotPrepared);
    m_plotPrepared = connect(
        m_dataPollWorker, &DataPollWorker::plotPrepared, this,
        [this] { emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::PLOT_DATA))); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_dataPollWorker->preparePlot();
    return true;
}

bool DeviceInteractionHandler::startRecording()
{
    const bool anySelected = PlotUtils::csvColumnNames(m_plotBuffer, m_plotVariables);
    if (!anySelected || !workersTakeJobs())
        return false;
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::plotPollStart);
    setRecording(true);
    return true;
}

void DeviceInteractionHandler::stopRecording()
{
    setRecording(false);
    if (workersTakeJobs())
        QMetaObject::invokeMethod(m_dataPollWorker, &DataPollWorker::plotPollStop, Qt::QueuedConnection);
}

void DeviceInteractionHandler::cleaupRecording()
{
    if (workersTakeJobs())
        QMetaObject::invokeMethod(m_dataPollWorker, &DataPollWorker::plotPollCleanup, Qt::QueuedConnection);
}

void DeviceInteractionHandler::newPlotValues(Time::Point now, QList<double> plotData)
{
    m_plotBuffer.append(now, std::vector<double>(plotData.cbegin(), plotData.cend()));
}

void DeviceInteractionHandler::requestPlotData(QDateTime from, QDateTime to, float pointsPerSecond)
{
    m_plotBuffer.requestPlotData(from, to, pointsPerSecond,
                                 [this](Time::Point time, std::vector<double> values, std::vector<double> minimums,
                                        std::vector<double> maximums) {
                                     // Posted: the screen gets its points after the request returned.
                                     QMetaObject::invokeMethod(
                                         this,
                                         [this, time, values = std::move(values), minimums = std::move(minimums),
                                          maximums = std::move(maximums)] {
                                             emit replyPlotData(
                                                 QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count()),
                                                 QList<double>(values.cbegin(), values.cend()),
                                                 QList<double>(minimums.cbegin(), minimums.cend()),
                                                 QList<double>(maximums.cbegin(), maximums.cend()));
                                         },
                                         Qt::QueuedConnection);
                                 });
}

bool DeviceInteractionHandler::savePlotData(QString recordingName)
{
    if (!workersTakeJobs())
        return false;
    if (m_recordingSaved) {
        qDebug() << "DeviceInteractionHandler::savePlotData(): refused, the previous recording is still being saved";
        return false;
    }
    const QString recordingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_dataPollWorker->setRecordingInfo(recordingId, std::move(recordingName), QString::fromStdString(m_record.deviceId));
    m_recordingSaved = connect(
        m_dataPollWorker, &DataPollWorker::recordingIsSaved, this,
        // The connection ends when the worker answers (or goes): then the next save may start.
        [this, recordingId](Result result) { recordingSaved(recordingId, result.ok()); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::saveRecording);
    return true;
}

void DeviceInteractionHandler::recordingSaved(const QString& recordingId, bool saved)
{
    bool entered = false;
    if (saved) {
        DeviceFile file;
        if (!file.load(m_record.deviceId))
            file = newHistoryFile();
        file.setDateOfUsage(Time::now());
        file.addRecording(recordingId.toStdString());
        entered = file.save();
        if (!entered)
            qWarning() << "DeviceInteractionHandler::recordingSaved(): recording" << recordingId
                       << "could not be entered in the history file of device"
                       << QString::fromStdString(m_record.deviceId);
    }
    // A recording that the device's history does not list cannot be found again: a failure.
    emit recordingIsSaved(saved && entered);
}

void DeviceInteractionHandler::exportPlotData(QUrl filePath)
{
    if (workersTakeJobs())
        m_dataPollWorker->exportPlotData(std::move(filePath), m_user.userName());
    else
        emit plotDataExported(false);
}

void DeviceInteractionHandler::openMessageLog() { emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::MESSAGE_LOG))); }

void DeviceInteractionHandler::readMessageLog()
{
    if (workersTakeJobs())
        m_dataPollWorker->updateMessageLogModel(m_messageLog);
}

bool DeviceInteractionHandler::exportMessageLog(QUrl url)
{
    const ExportUtils::MessageLogDevice device{m_record.deviceType, m_record.deviceName, m_record.serialNumber};
    switch (ExportUtils::exportMessageLog(url, device, m_messageLog)) {
    case ExportUtils::MessageLogExport::Written:
        emit messageLogExported(true);
        return true;
    case ExportUtils::MessageLogExport::Failed:
        qDebug() << "DeviceInteractionHandler::exportMessageLog():" << url.toString() << "could not be written";
        emit messageLogExported(false);
        return false;
    case ExportUtils::MessageLogExport::NotALocalFile:
        qDebug() << "DeviceInteractionHandler::exportMessageLog(): refused" << url.toString()
                 << ", it is not a local file";
        emit messageLogExported(false);
        return false;
    case ExportUtils::MessageLogExport::UnknownSuffix:
        // Nothing is written; the user still learns that the export did not happen.
        qDebug() << "DeviceInteractionHandler::exportMessageLog(): no export for" << url.toString()
                 << ", the suffix is neither pdf nor csv";
        emit messageLogExported(false);
        return false;
    }
    return false;
}

void DeviceInteractionHandler::openAuditLog()
{
    if (!workersTakeJobs())
        return;
    // The login manager keeps one such action: asking again replaces it.
    m_loginManager.onBecameAdmin([this] { emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::AUDIT_LOG))); });
    m_loginManager.requestSecurityAdmin();
}

void DeviceInteractionHandler::updateAuditLog()
{
    if (m_auditLogWorker && workersTakeJobs())
        QTimer::singleShot(0, m_auditLogWorker, &AuditLogWorker::readAll);
}

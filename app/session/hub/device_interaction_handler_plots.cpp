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

#include <chrono>
#include <vector>

void DeviceInteractionHandler::wirePlots()
{
    connect(m_dataPollWorker, &DataPollWorker::newPlotData, this, &DeviceInteractionHandler::newPlotValues);
    connect(m_dataPollWorker, &DataPollWorker::plotDataExported, this, &DeviceInteractionHandler::plotDataExported);
    // The run writes part files from here on: they are the user's until saved or discarded.
    // (A run the user stopped before this came was marked so by the stop.)
    connect(m_dataPollWorker, &DataPollWorker::hasStarted, this, [this] {
        if (m_recording)
            setUnsavedRecording(true);
    });
    connect(m_dataPollWorker, &DataPollWorker::plotPollFailed, this,
            [this](quint64 run, DataPollWorker::RunEnd reason) { recordingRunEnded(run, static_cast<int>(reason)); });
}

void DeviceInteractionHandler::setRecording(bool recording)
{
    if (m_recording == recording)
        return;
    m_recording = recording;
    if (recording) {
        armPlotFreshness();
    } else {
        if (m_plotFreshnessTimer)
            m_plotFreshnessTimer->stop();
        setPlotValuesStale(false);
    }
    emit isRecordingChanged();
}

void DeviceInteractionHandler::setUnsavedRecording(bool unsaved)
{
    if (m_unsavedRecording == unsaved)
        return;
    m_unsavedRecording = unsaved;
    emit unsavedRecordingChanged();
}

void DeviceInteractionHandler::setRecordingEndReason(QString reason)
{
    if (m_recordingEndReason == reason)
        return;
    m_recordingEndReason = std::move(reason);
    emit recordingEndReasonChanged();
}

void DeviceInteractionHandler::setPlotValuesStale(bool stale)
{
    if (m_plotValuesStale == stale)
        return;
    m_plotValuesStale = stale;
    emit plotValuesStaleChanged();
}

// A link that stopped answering takes its retries' time before the worker gives up on it (a
// minute at most): the mark says so in the meantime.
void DeviceInteractionHandler::armPlotFreshness()
{
    if (!m_plotFreshnessTimer) {
        m_plotFreshnessTimer = new QTimer(this);
        m_plotFreshnessTimer->setSingleShot(true);
        connect(m_plotFreshnessTimer, &QTimer::timeout, this, [this] {
            if (m_recording)
                setPlotValuesStale(true);
        });
    }
    m_plotFreshnessTimer->start(m_liveFreshness);
}

void DeviceInteractionHandler::recordingRunEnded(quint64 run, int reason)
{
    // The end of a run the user already stopped, reported after a newer one was started, is
    // no news of the newer one.
    if (run != m_recordingRuns || !m_recording)
        return;
    QString text;
    switch (static_cast<DataPollWorker::RunEnd>(reason)) {
    case DataPollWorker::RunEnd::ValuesUnreadable:
        text = qtTrId("text_recording_values_unreadable");
        break;
    case DataPollWorker::RunEnd::SegmentsNotStarted:
        text = qtTrId("text_recording_segments_not_started");
        break;
    case DataPollWorker::RunEnd::MeasurementNotStarted:
        text = qtTrId("text_recording_measurement_not_started");
        break;
    case DataPollWorker::RunEnd::ServiceEnded:
        text = qtTrId("text_recording_session_ended");
        break;
    case DataPollWorker::RunEnd::LinkNotBack:
        text = qtTrId("text_recording_link_not_back")
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(DataPollWorker::kConnectionWaitLimit).count());
        break;
    }
    qDebug().noquote() << "DeviceInteractionHandler::recordingRunEnded():" << text;
    setRecordingEndReason(text);
    setRecording(false);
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
    if (m_recording)
        return true;
    if (m_unsavedRecording) {
        // A new run would leave the last one's rows behind: the user saves or discards first.
        qDebug() << "DeviceInteractionHandler::startRecording(): refused, the last recording is neither saved nor "
                    "discarded";
        return false;
    }
    if (!workersTakeJobs()) {
        setRecordingEndReason(qtTrId("text_recording_session_ended"));
        return false;
    }
    // The plot history belongs to the run that starts: the previous samples go.
    if (!PlotUtils::csvColumnNames(m_plotBuffer, m_plotVariables)) {
        setRecordingEndReason(qtTrId("text_recording_nothing_selected"));
        return false;
    }
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::plotPollStart);
    ++m_recordingRuns;
    setRecordingEndReason({});
    setRecording(true);
    return true;
}

void DeviceInteractionHandler::stopRecording()
{
    // A run the user stops before the worker answered its start has written part files all
    // the same once it runs: they wait for the user's word like any other.
    if (m_recording && workersTakeJobs())
        setUnsavedRecording(true);
    setRecordingEndReason({});
    setRecording(false);
    if (workersTakeJobs())
        QMetaObject::invokeMethod(m_dataPollWorker, &DataPollWorker::plotPollStop, Qt::QueuedConnection);
}

void DeviceInteractionHandler::cleaupRecording()
{
    if (!workersTakeJobs())
        return;
    QMetaObject::invokeMethod(m_dataPollWorker, &DataPollWorker::plotPollCleanup, Qt::QueuedConnection);
    setUnsavedRecording(false);
}

void DeviceInteractionHandler::newPlotValues(Time::Point now, QList<double> plotData)
{
    m_plotBuffer.append(now, std::vector<double>(plotData.cbegin(), plotData.cend()));
    if (!m_recording)
        return;
    setPlotValuesStale(false);
    armPlotFreshness();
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
    if (saved && entered && !m_recording)
        setUnsavedRecording(false);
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

/*
 * Serves the history screens from the local files. The worker reads the device files in its own
 * thread and hands each to addDevice. The other slots load a device, parameter or auto-learn file
 * on the GUI thread, fill the matching model and announce the screen through nextTask.
 * showRecording numbers each request in m_recordingRequest so that recordingLoaded drops older
 * answers. The m_currentRecording set there is what selectRecordedVariables plots and
 * exportRecording copies.
 */
#include "data/history/recent_devices_handler.h"

#include "data/autolearn_file.h"
#include "data/device_history_list_model.h"
#include "data/history/history_removal.h"
#include "data/history/recent_devices_task.h"
#include "data/history_id.h"
#include "data/parameter_file.h"
#include "data/parameters/parameter_list_model.h"
#include "data/parameters/parameter_report.h"
#include "data/recording_list_model.h"
#include "data/recording_task.h"
#include "setup/filter_data.h"
#include "shell/framework/task_enum.h"
#include "shell/models/plot_variable_list_model.h"

#include "objects/device_type.h"
#include "objects/plot_variables.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>
#include <QVariant>

// Refused exports and failed exports report the same text as the worker's own export failures.
const char* const RecentDevicesHandler::kExportFailedText = RecentDevicesWorker::kExportFailedText;

namespace {

// Truncates to whole milliseconds since the epoch, and fromMSecsSinceEpoch gives local time; for
// example, 1500.7 ms becomes 1500 ms.
QDateTime historyDate(Time::Point point)
{
    return QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch()).count());
}

// Ids from the interface become file names: only the canonical form gets that far.
bool acceptedId(const QString& id, const char* slot)
{
    if (HistoryId::isValid(id))
        return true;
    // A refusal is only logged; the calling slot then skips its load.
    qDebug().noquote() << "RecentDevicesHandler::" << slot << ": refused id" << id;
    return false;
}

// The variables a recording may show, in the order of the plot's list.
constexpr uint32_t kRecordedVariableOrder[] = {1, 2, 512, 16, 4, 8, 256};

} // namespace

RecentDevicesHandler::RecentDevicesHandler(QObject* parent)
    : RecentDevicesHandler(QString(), parent)
{
}

// The models are children of the handler. The worker gets no parent, because BaseHandler shuts it
// down and destroys it in its own thread.
RecentDevicesHandler::RecentDevicesHandler(const QString& deviceFolder, QObject* parent)
    : m_deviceListModel(new DeviceHistoryListModel(this))
    , m_deviceHistoryListModel(new DeviceHistoryListModel(this))
    , m_recordingListModel(new RecordingListModel(this))
    , m_parameterListModel(new ParameterListModel(this))
    , m_plotVariableListModel(new PlotVariableListModel(this))
    , m_worker(new RecentDevicesWorker(deviceFolder))
{
    setParent(parent);
    addWorker(m_worker);
    connect(m_worker, &RecentDevicesWorker::newDeviceListEntry, this, &RecentDevicesHandler::addDevice);
    connect(m_worker, &RecentDevicesWorker::recordingLoaded, this, &RecentDevicesHandler::recordingLoaded);
    // updateDeviceList is posted to the worker, so it runs in the worker's thread once the event
    // loop runs, not inside the constructor.
    QTimer::singleShot(0, m_worker, &RecentDevicesWorker::updateDeviceList);
    m_filterListModel.setFilterData(FilterData());
}

RecentDevicesHandler::~RecentDevicesHandler()
{
    // BaseHandler's destructor shuts the worker down and destroys it in its own thread.
}

void RecentDevicesHandler::addDevice(DeviceFilePtr device)
{
    m_deviceListModel->addEntry(std::move(device));
}

void RecentDevicesHandler::listHistoryOfDevice(const QString& deviceUUID)
{
    // The list is cleared first, so a refused id or a missing device file leaves it empty, with no
    // nextTask.
    m_deviceHistoryListModel->clear();
    if (!acceptedId(deviceUUID, "listHistoryOfDevice"))
        return;
    DeviceFile device;
    if (!device.load(deviceUUID.toStdString()))
        return;
    // Rows go in as recordings, then auto-learn sets, then parameter sets; records that fail to
    // load are skipped without a log.
    for (const auto& id : device.recordings) {
        RecordingFile recording;
        if (recording.load(id, RecordingFile::kDescriptionOnly))
            m_deviceHistoryListModel->addRecording(QString::fromStdString(recording.id),
                                                   QString::fromStdString(recording.userComment),
                                                   historyDate(recording.date));
    }
    for (const auto& id : device.autoLearnDataSets) {
        AutoLearn::File file;
        if (file.load(id))
            m_deviceHistoryListModel->addAutoLearnSet(QString::fromStdString(file.id),
                                                      QString::fromStdString(file.displayName), historyDate(file.date));
    }
    for (const auto& id : device.parameters) {
        ParameterFile set;
        if (set.load(id))
            m_deviceHistoryListModel->addParameterSet(QString::fromStdString(set.id()),
                                                      QString::fromStdString(set.displayName()), historyDate(set.date()));
    }
    emit nextTask(QVariant::fromValue(
        RecentDevicesTask(TaskEnum::HISTORY_LIST_DEVICE_DATA, QString::fromStdString(device.deviceName))));
}

void RecentDevicesHandler::showRecording(const QString& uuid)
{
    m_plotVariableListModel->clear();
    // The pre-increment gives each request a new number, and the plot list is cleared now so that
    // no stale variables show while loading.
    m_worker->loadRecording(++m_recordingRequest, uuid);
}

void RecentDevicesHandler::recordingLoaded(quint64 request, RecordingFilePtr recording, bool loaded)
{
    if (request != m_recordingRequest)
        return; // a later showRecording is under way
    // A missing recording becomes an empty RecordingFile, so the plot task always carries an
    // object.
    m_currentRecording = recording ? std::move(recording) : std::make_shared<RecordingFile>();
    if (loaded)
        setUpPlotVariables(*m_currentRecording);
    emit nextTask(QVariant::fromValue(RecordingTask(TaskEnum::HISTORY_VIEW_PLOT, m_currentRecording)));
}

void RecentDevicesHandler::setUpPlotVariables(const RecordingFile& recording)
{
    m_plotVariableListModel->setDeviceType(recording.deviceType);
    // The mask ORs the recorded variables' values. For example, variables 1 and 16 give 17, so ids
    // 1 and 16 are added checked and the other five unchecked, in the fixed order.
    uint32_t mask = 0;
    for (const auto variable : recording.recordedVariables())
        mask |= static_cast<uint32_t>(variable);
    for (const uint32_t id : kRecordedVariableOrder)
        m_plotVariableListModel->addVariable(id, (mask & id) != 0, PlotVariableListModel::axisOf(static_cast<int>(id)), true);
}

void RecentDevicesHandler::showParameter(const QString& uuid)
{
    if (!acceptedId(uuid, "showParameter"))
        return;
    ParameterFile set;
    if (!set.load(uuid.toStdString()))
        return;
    // exportParameter later reloads the set by this model's sourceUUID.
    m_parameterListModel->setParameterSet(set);
    emit nextTask(QVariant::fromValue(
        RecentDevicesTask(TaskEnum::HISTORY_VIEW_PARAMETERS, QString::fromStdString(set.displayName()))));
}

void RecentDevicesHandler::exportParameter(const QUrl& fileName)
{
    // Only a local file: any other URL would become a path such as "http:/host/...".
    if (!fileName.isLocalFile() || fileName.toLocalFile().isEmpty()) {
        qDebug().noquote() << "RecentDevicesHandler::exportParameter: refused target" << fileName.toString();
        reportExport(false);
        return;
    }
    ParameterFile set;
    DeviceFile device;
    // The set is read again from disk, and its owning device supplies the type, name and serial
    // number of the report; if either load fails, the export fails.
    if (!set.load(m_parameterListModel->sourceUUID().toStdString()) || !device.load(set.deviceId())) {
        reportExport(false);
        return;
    }
    const ParameterReport::DeviceInfo info{device.deviceTypeNumber, device.deviceName, device.serialNumber};
    // The report is written from the model's rows.
    reportExport(ParameterReport::writeStored(fileName.toLocalFile().toStdString(), info, *m_parameterListModel));
}

void RecentDevicesHandler::reportExport(bool written)
{
    setTaskSucceeded(written, written ? QString() : QString::fromUtf8(kExportFailedText));
}

void RecentDevicesHandler::showAutoLearnDataList(const QString& uuid)
{
    if (!acceptedId(uuid, "showAutoLearnDataList"))
        return;
    AutoLearn::File file;
    DeviceFile device;
    if (!file.load(uuid.toStdString()) || !device.load(file.deviceId))
        return;
    // The list is cleared only after both files have loaded, so a refused or missing id keeps the
    // previous list.
    m_autoLearnListModel.clear();
    m_autoLearnDeviceType = device.deviceTypeNumber;
    // Basis-learn data is indexed by range, and only ranges the device type offers are taken. For
    // example, range 2 is listed only when basisLearn has at least three entries and entry 2 is
    // set.
    for (const auto range : FlameMonitor::DeviceType(device.deviceTypeNumber).availableRanges()) {
        const auto index = static_cast<size_t>(range);
        if (index < file.basisLearn.size() && file.basisLearn[index])
            m_autoLearnListModel.addData(*file.basisLearn[index]);
    }
    for (size_t i = 0; i < file.autoLearn.size(); ++i) {
        if (const auto data = file.autoLearnData(i))
            m_autoLearnListModel.addData(*data);
    }
    emit nextTask(QVariant::fromValue(
        RecentDevicesTask(TaskEnum::HISTORY_VIEW_AUTOLEARN_DATA, QString::fromStdString(file.displayName))));
}

void RecentDevicesHandler::selectAutoLearnData(const QString& uuid)
{
    // An id that is not in the list changes nothing. The device type is the one of the last listed
    // file.
    if (const auto data = m_autoLearnListModel.findData(uuid))
        m_filterListModel.setAutoLearnData(*data, m_autoLearnDeviceType);
}

void RecentDevicesHandler::showRecordings(const QString& uuid)
{
    DeviceFile device;
    // Only an accepted device that loads refills the list; otherwise the previous list stays, but
    // the screen still opens.
    if (acceptedId(uuid, "showRecordings") && device.load(uuid.toStdString())) {
        m_recordingListModel->clear();
        const QString deviceName = QString::fromStdString(device.deviceName);
        for (const auto& id : device.recordings) {
            RecordingFile recording;
            // Loaded with samples, unlike in listHistoryOfDevice, because the whole recording is
            // handed to the list model.
            if (recording.load(id, RecordingFile::kWithSamples))
                m_recordingListModel->addRecording(recording, deviceName);
        }
    }
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::RECORDED_MEASUREMENT_DATA_MANAGER)));
}

void RecentDevicesHandler::deleteDeviceEntry(const QString& uuid)
{
    if (!acceptedId(uuid, "deleteDeviceEntry"))
        return;
    HistoryRemoval::removeDevice(uuid.toStdString());
}

void RecentDevicesHandler::deleteRecordingEntry(const QString& uuid)
{
    if (!acceptedId(uuid, "deleteRecordingEntry"))
        return;
    HistoryRemoval::removeRecording(uuid.toStdString());
}

void RecentDevicesHandler::selectRecordedVariables()
{
    // Before the first recordingLoaded, this plot task carries a null recording.
    emit nextTask(QVariant::fromValue(RecordingTask(TaskEnum::PLOT_DATA, m_currentRecording)));
}

void RecentDevicesHandler::exportRecording(const QUrl& uuid)
{
    // Nothing has been shown yet, so the export fails at once.
    if (!m_currentRecording) {
        reportExport(false);
        return;
    }
    // m_currentRecording changes only in recordingLoaded, so an export during a pending
    // showRecording copies the recording shown before.
    m_worker->exportRecording(QString::fromStdString(m_currentRecording->id), uuid);
}

void RecentDevicesHandler::renameRecording(const QString& uuid, const QString& newComment)
{
    qDebug() << "renameRecording" << uuid << newComment;
}

void RecentDevicesHandler::renameDeviceEntry(const QString& uuid, const QString& newComment)
{
    qDebug() << "renameDeviceEntry" << uuid << newComment;
}

void RecentDevicesHandler::transferParameters(const QString& uuid)
{
    qDebug() << "transferParameters" << uuid;
    ParameterFile set;
    // A refused or unloadable id leaves parameterListModel as it was, yet the transmission screen
    // still opens.
    if (acceptedId(uuid, "transferParameters") && set.load(uuid.toStdString()))
        m_parameterListModel->setParameterSet(set);
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::SAVED_DATA_TRANSMISSION)));
}

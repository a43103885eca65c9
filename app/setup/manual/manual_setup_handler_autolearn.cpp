// Auto-learn data of the assisted setup: new measurements through the handler's own
// data-poll worker, the device's stored sets, the local device history and recordings.

#include "setup/manual/manual_setup_handler.h"

#include "data/autolearn_file.h"
#include "data/device_file.h"
#include "data/device_history_list_model.h"
#include "data/history/recent_devices_worker.h"
#include "data/live/data_poll_worker.h"
#include "data/recording_file.h"
#include "data/recording_list_model.h"
#include "setup/autolearn_worker.h"

#include <QTimer>

// Creates the model on the first call, with the handler as parent and the range active at that
// moment; a later change of m_activeRange does not reach an existing model. Every call also offers
// the basis learn data to addBasisDataOnce.
AutoLearnListModel* ManualSetupHandler::autoLearnListModel()
{
    if (!m_autoLearnListModel) {
        m_autoLearnListModel = new AutoLearnListModel(this);
        m_autoLearnListModel->setActiveRange(static_cast<FlameMonitor::Range>(m_activeRange));
    }
    addBasisDataOnce();
    return m_autoLearnListModel;
}

void ManualSetupHandler::addBasisDataOnce()
{
    // The screens ask for the model every time they show it; the device's basis learn data
    // are one row, not one per visit.
    if (!m_autoLearnListModel || !m_basisLearnData || m_basisLearnData == m_basisLearnDataListed)
        return;
    m_autoLearnListModel->addData(*m_basisLearnData);
    m_basisLearnDataListed = m_basisLearnData;
}

// Goes through autoLearnListModel, so the model exists and any basis row is listed before the new
// record is added.
void ManualSetupHandler::addToAutoLearnModel(const AutoLearn::Data& data)
{
    autoLearnListModel()->addData(data);
}

// Only the first call builds the model and its worker. Later calls return the same model without
// reading the device again.
AutoLearnListModel* ManualSetupHandler::autoLearnStorageModel()
{
    if (m_autoLearnStorageModel)
        return m_autoLearnStorageModel;
    m_autoLearnStorageModel = new AutoLearnListModel(this);
    m_autoLearnStorageModel->setActiveRange(static_cast<FlameMonitor::Range>(m_activeRange));
    m_autoLearnWorker = new AutoLearnWorker(m_tavoService, m_dataMap, static_cast<uint16_t>(m_activeRange));
    addWorker(m_autoLearnWorker);
    connect(m_autoLearnWorker, &AutoLearnWorker::ready, this, &ManualSetupHandler::updateAutoLearnStorageModel);
    // The read is queued on the worker's event loop after the ready connection above is made, so
    // its result cannot arrive before the handler is listening.
    QTimer::singleShot(0, m_autoLearnWorker, &AutoLearnWorker::readAll);
    return m_autoLearnStorageModel;
}

// Appends each record the worker holds at the moment ready fires. Entries the worker returns empty
// are skipped.
void ManualSetupHandler::updateAutoLearnStorageModel()
{
    if (!m_autoLearnWorker || !m_autoLearnStorageModel)
        return;
    for (size_t i = 0; i < m_autoLearnWorker->dataCount(); ++i)
        if (const auto data = m_autoLearnWorker->data(i))
            m_autoLearnStorageModel->addData(*data);
}

RecordingListModel* ManualSetupHandler::recordingModelForSignalExtraction()
{
    if (!m_recordingModel)
        m_recordingModel = new RecordingListModel(this);
    return m_recordingModel;
}

void ManualSetupHandler::getAutoLearnDataFromNewFlameMeasurement() { sendTask(TaskEnum::MANUAL_FLAME_MEASUREMENT); }

void ManualSetupHandler::getAutoLearnDataFromNewBacklightMeasurement()
{
    sendTask(TaskEnum::MANUAL_BACKLIGHT_MEASUREMENT);
}

void ManualSetupHandler::getAutoLearnDataFromOldMeasurement() { sendTask(TaskEnum::SELECT_SOURCE_MEASUREMENT); }

void ManualSetupHandler::getAutoLearnDataFromDeviceStorage() { sendTask(TaskEnum::SELECT_AUTO_LEARN_DATA_ON_DEVICE); }

// Only the first call creates the history worker and its list model, connects them and queues the
// list update. Every call sends the selection task.
void ManualSetupHandler::getAutoLearnDataFromDeviceHistory()
{
    if (!m_recentDevicesWorker) {
        m_recentDevicesWorker = new RecentDevicesWorker();
        addWorker(m_recentDevicesWorker);
        m_deviceListModel = new DeviceHistoryListModel(this);
        connect(m_recentDevicesWorker, &RecentDevicesWorker::newDeviceListEntry, m_deviceListModel,
                &DeviceHistoryListModel::addEntry);
        QTimer::singleShot(0, m_recentDevicesWorker, &RecentDevicesWorker::updateDeviceList);
    }
    sendTask(TaskEnum::SELECT_SAVED_DEVICE_DATA);
}

// Without a data-poll worker nothing happens and no task is sent. Otherwise the worker is reset
// for the new kind of measurement, and waitTask is sent only after the worker reports hasStarted.
void ManualSetupHandler::startMeasurement(AutoLearn::MeasurementType type, TaskEnum::Task waitTask)
{
    if (!m_dataPollWorker)
        return;
    m_measurementType = type;
    m_dataPollWorker->setPlotVariables(0);
    m_dataPollWorker->resetAutoLearnData();
    m_dataPollWorker->setAutoLearnMeasurement(static_cast<uint32_t>(type));
    // Dropping an earlier one-shot first stops a previous start's wait task from also being sent.
    QObject::disconnect(m_measurementStarted);
    m_measurementStarted = connect(m_dataPollWorker, &DataPollWorker::hasStarted, this, [this, waitTask] {
        QObject::disconnect(m_measurementStarted);
        sendTask(waitTask);
    });
    // Queued on the worker's event loop, after the connection above exists.
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::plotPollStart);
}

void ManualSetupHandler::startNewFlameMeasurement()
{
    startMeasurement(AutoLearn::Flame, TaskEnum::MANUAL_WAIT_FLAME_MEASUREMENT);
}

void ManualSetupHandler::startNewBacklightMeasurement()
{
    startMeasurement(AutoLearn::Backlight, TaskEnum::MANUAL_WAIT_BACKLIGHT_MEASUREMENT);
}

void ManualSetupHandler::stopNewMeasurement(QString measurementName)
{
    if (!m_dataPollWorker)
        return;
    QObject::disconnect(m_measurementStopped);
    // The worker is captured as it is now, so the lambda reads the data of the worker that was
    // told to stop. m_measurementType, however, is read only when hasStopped fires.
    DataPollWorker* worker = m_dataPollWorker;
    m_measurementStopped = connect(worker, &DataPollWorker::hasStopped, this, [this, worker, measurementName] {
        QObject::disconnect(m_measurementStopped);
        const auto data = worker->autoLearnData();
        // With no data, nothing is listed and autoLearnDataAdded is not emitted.
        if (!data)
            return;
        AutoLearn::Data named = *data;
        named.setComment(measurementName.toStdString(), static_cast<int>(m_measurementType));
        addToAutoLearnModel(named);
        emit autoLearnDataAdded();
    });
    // Stop and cleanup are both queued to the worker's event loop rather than called directly from
    // this thread.
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::plotPollStop);
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::plotPollCleanup);
}

void ManualSetupHandler::selectMeasurementForAutoLearnData()
{
    if (m_dataPollWorker)
        if (const auto data = m_dataPollWorker->autoLearnData())
            addToAutoLearnModel(*data);
    // Emitted whether or not a record was added.
    emit autoLearnDataAdded();
}

void ManualSetupHandler::selectStorageForAutoLearnData(QString id)
{
    if (m_autoLearnStorageModel)
        if (const auto data = m_autoLearnStorageModel->findData(id))
            addToAutoLearnModel(*data);
    emit autoLearnDataAdded();
}

// A device file that fails to load leaves the list untouched. Otherwise the list is replaced by
// the device's sets: for each set file that loads, its basis learn data for the active range, then
// its auto-learn records. Each row added emits one autoLearnDataAdded.
void ManualSetupHandler::selectDeviceForAutoLearnData(QString uuid)
{
    DeviceFile device;
    if (!device.load(uuid.toStdString()))
        return;
    AutoLearnListModel* model = autoLearnListModel();
    model->clear();
    // The clear also removed the handler's own basis row. Forgetting it lets addBasisDataOnce list
    // that row again on the next call to autoLearnListModel.
    m_basisLearnDataListed.reset();
    for (const auto& id : device.autoLearnDataSets) {
        AutoLearn::File file;
        if (!file.load(id))
            continue;
        if (const auto& basis = file.basisLearn[m_activeRange]) {
            model->addData(*basis);
            emit autoLearnDataAdded();
        }
        for (const auto& data : file.autoLearn) {
            if (!data)
                continue;
            model->addData(*data);
            emit autoLearnDataAdded();
        }
    }
}

// The recording list is replaced and the selection task sent only when the device file loads.
// Recordings that fail to load are left out.
void ManualSetupHandler::selectDeviceForRecordedSignal(QString uuid)
{
    DeviceFile device;
    if (!device.load(uuid.toStdString()))
        return;
    RecordingListModel* model = recordingModelForSignalExtraction();
    model->clear();
    const QString deviceName = QString::fromStdString(device.deviceName);
    for (const auto& id : device.recordings) {
        RecordingFile recording;
        if (recording.load(id, RecordingFile::kWithSamples))
            model->addRecording(recording, deviceName);
    }
    sendTask(TaskEnum::SELECT_SOURCE_MEASUREMENT);
}

void ManualSetupHandler::selectRecordedSignalForDataExtraction(QString uuid)
{
    RecordingFile recording;
    if (recording.load(uuid.toStdString(), RecordingFile::kWithSamples))
        emit autoLearnDataAdded();
}

// An unknown uuid, or a list model not created yet, leaves the filter model as it was.
void ManualSetupHandler::getAutoLearnDetails(QString uuid)
{
    if (!m_autoLearnListModel)
        return;
    if (const auto data = m_autoLearnListModel->findData(uuid))
        m_filterListModel.setAutoLearnData(*data, m_deviceType);
}

void ManualSetupHandler::getAutoLearnStorageDetails(QString uuid)
{
    if (!m_autoLearnStorageModel)
        return;
    if (const auto data = m_autoLearnStorageModel->findData(uuid))
        m_filterListModel.setAutoLearnData(*data, m_deviceType);
}

// Gives the filter model one record merged from all listed rows.
void ManualSetupHandler::getAutoLearnCombinedDetails()
{
    if (m_autoLearnListModel)
        m_filterListModel.setAutoLearnData(m_autoLearnListModel->mergedData(), m_deviceType);
}

void ManualSetupHandler::removeAutoLearnEntry(QString uuid)
{
    if (m_autoLearnListModel)
        m_autoLearnListModel->removeEntry(uuid);
}

#pragma once

// The handler of the device-history screens: works on the local history files only, with no
// device connected. It lists every device with a device file (kept current by its worker's
// folder watch), lists the recordings, auto-learn sets and parameter sets of one device, shows
// one of them in the list models the screens read, and exports a recording as a CSV copy or a
// parameter set as a PDF report.
//
// Each step that opens a screen announces it with nextTask: a RecentDevicesTask with the
// screen's subtitle, or a RecordingTask carrying the recording to plot. Ids arriving from the
// interface are taken only in the canonical UUID form; anything else is refused like an id
// without files. A recording is read in the worker thread and handed over whole, so the GUI
// thread never parses a recording's samples.
//
// QML element RecentDevicesHandler (module Handler.RecentDevices 1.0). GUI thread only.

#include "data/device_file.h"
#include "data/device_history_list_model.h"
#include "data/history/recent_devices_worker.h"
#include "data/parameters/parameter_list_model.h"
#include "data/recording_file.h"
#include "data/recording_list_model.h"
#include "shell/models/plot_variable_list_model.h"
#include "shell/framework/base_handler.h"
#include "setup/models/autolearn_list_model.h"
#include "setup/models/filter_list_model.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>


class RecentDevicesHandler : public BaseHandler {
    Q_OBJECT
    Q_PROPERTY(DeviceHistoryListModel* deviceListModel READ deviceListModel NOTIFY deviceListModelChanged)
    Q_PROPERTY(DeviceHistoryListModel* deviceHistoryListModel READ deviceHistoryListModel NOTIFY deviceListModelChanged)
    Q_PROPERTY(RecordingListModel* recordingListModel READ recordingListModel NOTIFY recordingListModelChanged)
    Q_PROPERTY(ParameterListModel* parameterListModel READ parameterListModel NOTIFY parameterListModelChanged)
    Q_PROPERTY(PlotVariableListModel* plotVariableListModel READ plotVariableListModel NOTIFY plotVariableListModelChanged)
    Q_PROPERTY(AutoLearnListModel* autoLearnListModel READ autoLearnListModel NOTIFY autoLearnListModelChanged)
    Q_PROPERTY(FilterListModel* filterListModel READ filterListModel NOTIFY filterListModelChanged)

public:
    // The message of a refused or failed export.
    static const char* const kExportFailedText;

    // Watches the device-data folder, or `deviceFolder` when one is given (tests).
    explicit RecentDevicesHandler(QObject* parent = nullptr);
    RecentDevicesHandler(const QString& deviceFolder, QObject* parent);
    ~RecentDevicesHandler() override;

    DeviceHistoryListModel* deviceListModel() const { return m_deviceListModel; }
    DeviceHistoryListModel* deviceHistoryListModel() const { return m_deviceHistoryListModel; }
    RecordingListModel* recordingListModel() const { return m_recordingListModel; }
    ParameterListModel* parameterListModel() const { return m_parameterListModel; }
    PlotVariableListModel* plotVariableListModel() const { return m_plotVariableListModel; }
    AutoLearnListModel* autoLearnListModel() { return &m_autoLearnListModel; }
    FilterListModel* filterListModel() { return &m_filterListModel; }

    // The recording of the last showRecording once it has loaded (or failed to); empty before.
    std::shared_ptr<RecordingFile> currentRecording() const { return m_currentRecording; }
    uint64_t autoLearnDeviceType() const { return m_autoLearnDeviceType; }

signals:
    void deviceListModelChanged();
    void recordingListModelChanged();
    void parameterListModelChanged();
    void plotVariableListModelChanged();
    void autoLearnListModelChanged();
    void filterListModelChanged();

public slots:
    void listHistoryOfDevice(const QString& deviceUUID);
    // Loads the recording in the worker thread; once it is there, fills plotVariableListModel
    // and emits HISTORY_VIEW_PLOT, also when it did not load (the plot then has no data).
    // Only the last request counts.
    void showRecording(const QString& uuid);
    void showParameter(const QString& uuid);
    // Prints the report of the parameter set shown; the outcome shows as taskSucceeded.
    void exportParameter(const QUrl& fileName);
    void showAutoLearnDataList(const QString& uuid);
    void selectAutoLearnData(const QString& uuid);
    void showRecordings(const QString& uuid);
    // Deletes the device's file together with its recordings, parameter sets and auto-learn
    // files. Its row stays until the handler is created again.
    void deleteDeviceEntry(const QString& uuid);
    // Deletes the recording's files and removes it from its device file.
    void deleteRecordingEntry(const QString& uuid);
    void selectRecordedVariables();
    // Copies the samples of the recording shown to the local file `uuid` (the interface names
    // the target so); the outcome shows as taskSucceeded.
    void exportRecording(const QUrl& uuid);
    void renameRecording(const QString& uuid, const QString& newComment);
    void renameDeviceEntry(const QString& uuid, const QString& newComment);
    void transferParameters(const QString& uuid);

private slots:
    void addDevice(DeviceFilePtr device);
    void recordingLoaded(quint64 request, RecordingFilePtr recording, bool loaded);

private:
    void setUpPlotVariables(const RecordingFile& recording);
    void reportExport(bool written);

    DeviceHistoryListModel* m_deviceListModel;
    DeviceHistoryListModel* m_deviceHistoryListModel;
    RecordingListModel* m_recordingListModel;
    ParameterListModel* m_parameterListModel;
    PlotVariableListModel* m_plotVariableListModel;
    AutoLearnListModel m_autoLearnListModel;
    FilterListModel m_filterListModel;
    std::shared_ptr<RecordingFile> m_currentRecording;
    uint64_t m_autoLearnDeviceType = 0;
    quint64 m_recordingRequest = 0;
    RecentDevicesWorker* m_worker = nullptr;
};

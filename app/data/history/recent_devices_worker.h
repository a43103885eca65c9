#pragma once

// The worker behind the device-history lists, in the shared worker thread. It keeps a device
// list current: every readable device file of the device-data folder is announced once per
// scan with newDeviceListEntry (the receiver merges rows by device id), and a watcher on the
// folder rescans it whenever a file is added, removed or renamed there. It also copies a
// stored recording's samples to a file the user chose.
//
//   auto* worker = new RecentDevicesWorker();          // GUI thread, no parent
//   addWorker(worker);                                 // moves it into the worker thread
//   connect(worker, &RecentDevicesWorker::newDeviceListEntry, model, &DeviceHistoryListModel::addEntry);
//   QTimer::singleShot(0, worker, &RecentDevicesWorker::updateDeviceList);
//
// A scan hands each DeviceFile over through the queued signal and keeps no reference to it.

#include "data/device_file.h"
#include "data/recording_file.h"
#include "shell/framework/base_worker.h"

#include <QString>
#include <QUrl>

#include <memory>

class QFileSystemWatcher;

using RecordingFilePtr = std::shared_ptr<RecordingFile>;
Q_DECLARE_METATYPE(RecordingFilePtr)

class RecentDevicesWorker : public BaseWorker {
    Q_OBJECT

public:
    // The message of every failed export.
    static const char* const kExportFailedText;

    // Watches the device-data folder, or `folder` when one is given (tests).
    explicit RecentDevicesWorker(QString folder = {});
    ~RecentDevicesWorker() override;

    const QString& folder() const { return m_folder; }

    // Caller's thread: copies the samples of the recording `recordingId` to the local file
    // `target` in the worker thread and reports the outcome with taskSucceeded (message
    // "File could not be written." on failure). The id must be a canonical UUID and the target
    // a local file; anything else is refused with the same report. The source is opened first
    // and the target is replaced only once the whole copy is written, so a failed export
    // leaves an existing target untouched.
    void exportRecording(const QString& recordingId, const QUrl& target);
    // Caller's thread: reads the recording `recordingId` with its samples in the worker thread
    // and hands it over with recordingLoaded (a new record, also when it did not load).
    void loadRecording(quint64 request, const QString& recordingId);

signals:
    // One device file read successfully by a scan.
    void newDeviceListEntry(DeviceFilePtr device);
    // The answer to loadRecording; the worker keeps no reference to the record.
    void recordingLoaded(quint64 request, RecordingFilePtr recording, bool loaded);

public slots:
    // Scans the watched folder.
    void updateDeviceList();
    void shutdown() override;

private slots:
    // Emits newDeviceListEntry for every file directly in `path` that reads as a device file,
    // whatever its name.
    void updatePath(const QString& path);

private:
    void doExportRecording(const QString& recordingId, const QUrl& target);
    // The copy itself; true when the target is in place.
    static bool copyRecording(const QString& recordingId, const QUrl& target);

    QString m_folder;
    QFileSystemWatcher* m_watcher = nullptr;
};

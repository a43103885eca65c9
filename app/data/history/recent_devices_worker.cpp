/*
 * Scans a folder for readable device files and runs recording loads and exports as queued steps in
 * the worker's own thread. A directory watcher set up in the constructor feeds the same updatePath
 * scan that updateDeviceList starts, so each rescan announces every readable file again, not only
 * new ones. An export runs through copyRecording into a HistoryFileWriter, and its outcome comes
 * back through taskInProgress and taskSucceeded.
 */
#include "data/history/recent_devices_worker.h"

#include "data/history_file_writer.h"
#include "data/history_id.h"
#include "data/recording_file.h"
#include "shell/startup/standard_path.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

const char* const RecentDevicesWorker::kExportFailedText = "File could not be written.";

RecentDevicesWorker::RecentDevicesWorker(QString folder)
    : m_folder(folder.isEmpty() ? QString::fromStdString(std::string(StandardPath::deviceDataPath())) : std::move(folder))
    , m_watcher(new QFileSystemWatcher(this))
{
    // A failed watch is only logged: updateDeviceList still scans, but changes in the folder no
    // longer start a scan.
    if (!m_watcher->addPath(m_folder))
        qDebug().noquote() << "RecentDevicesWorker: cannot watch" << m_folder;
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &RecentDevicesWorker::updatePath);
}

RecentDevicesWorker::~RecentDevicesWorker() = default;

void RecentDevicesWorker::updateDeviceList()
{
    updatePath(m_folder);
}

void RecentDevicesWorker::updatePath(const QString& path)
{
    // Without flags the iterator lists only the folder's direct entries; files that fail
    // DeviceFile::read are skipped without a log line.
    QDirIterator entries(path);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (!entry.isFile())
            continue;
        auto device = std::make_shared<DeviceFile>();
        if (device->read(entry.absoluteFilePath().toStdString()))
            emit newDeviceListEntry(std::move(device));
    }
}

void RecentDevicesWorker::shutdown()
{
    emit hasShutdown();
}

void RecentDevicesWorker::exportRecording(const QString& recordingId, const QUrl& target)
{
    // The zero-delay timer on this object runs the copy in the worker's thread, not the caller's;
    // the id and URL are captured by value.
    QTimer::singleShot(0, this, [this, recordingId, target] { doExportRecording(recordingId, target); });
}

void RecentDevicesWorker::loadRecording(quint64 request, const QString& recordingId)
{
    QTimer::singleShot(0, this, [this, request, recordingId] {
        // The record is created even for a rejected id, so the receiver always gets a non-null
        // pointer, with loaded false.
        auto recording = std::make_shared<RecordingFile>();
        const bool loaded = HistoryId::isValid(recordingId)
            && recording->load(recordingId.toStdString(), RecordingFile::kWithSamples);
        emit recordingLoaded(request, std::move(recording), loaded);
    });
}

void RecentDevicesWorker::doExportRecording(const QString& recordingId, const QUrl& target)
{
    setBusy(true);
    emit taskInProgress(true);
    clearMessage();
    const bool written = copyRecording(recordingId, target);
    emit taskSucceeded(written, written ? QString() : QString::fromUtf8(kExportFailedText));
    emit taskInProgress(false);
    setBusy(false);
}

bool RecentDevicesWorker::copyRecording(const QString& recordingId, const QUrl& target)
{
    // Only a local file: any other URL would turn into a path such as "http:/host/...".
    if (!target.isLocalFile() || target.toLocalFile().isEmpty()) {
        qDebug().noquote() << "RecentDevicesWorker: export refused, not a local file:" << target.toString();
        return false;
    }
    if (!HistoryId::isValid(recordingId)) {
        qDebug().noquote() << "RecentDevicesWorker: export refused, no recording id:" << recordingId;
        return false;
    }
    // No name for the id counts as a failed export, without a log line.
    const auto base = RecordingFile::fileName(recordingId.toStdString());
    if (!base)
        return false;

    // The source first: a missing recording must not touch an existing target.
    QFile source(QString::fromStdString(*base + ".csv"));
    if (!source.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "RecentDevicesWorker: cannot open" << source.fileName();
        return false;
    }
    // The writer replaces the target only at commit, which is what keeps an existing target intact
    // when any later step fails.
    HistoryFileWriter writer(target.toLocalFile());
    if (!writer.open()) {
        qDebug().noquote() << "RecentDevicesWorker: cannot write" << target.toLocalFile();
        return false;
    }
    // Line by line, each line ended by "\n" whatever ended it in the source.
    while (!source.atEnd()) {
        QByteArray line = source.readLine();
        // A line ending in CR LF, or a last line with no ending at all, is written with a single
        // LF.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        line.append('\n');
        if (!writer.write(line))
            return false;
    }
    // A read error is checked before commit, so a copy cut short by it does not replace the
    // target.
    if (source.error() != QFileDevice::NoError)
        return false;
    return writer.commit();
}

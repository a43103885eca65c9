/*
 * Deletes history records on disk. removeRecording deletes a recording and drops its id from the
 * device file the recording names. removeDevice deletes every listed record that loads and names
 * this device as owner, then the device file itself. Records that name another owner are only
 * logged through logKept.
 */
#include "data/history/history_removal.h"

#include "data/autolearn_file.h"
#include "data/device_file.h"
#include "data/history_id.h"
#include "data/parameter_file.h"
#include "data/recording_file.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Deletes a single-file record after the file proved to hold `id`.
bool removeRecordFile(const std::optional<std::string>& path, std::string_view id, const char* caller)
{
    if (!path)
        return false;
    const QString name = QString::fromStdString(*path);
    // The && makes QFile::remove run only after mayDelete has agreed that the file holds this id.
    return HistoryId::mayDelete(name, id, caller) && QFile::remove(name);
}

void logKept(const char* kind, const std::string& id)
{
    qDebug().noquote() << "HistoryRemoval: kept" << kind << QString::fromStdString(id) << "(another owner)";
}

} // namespace

namespace HistoryRemoval {

bool removeRecording(std::string_view recordingId)
{
    if (!HistoryId::isValid(recordingId))
        return false;
    RecordingFile recording;
    // The description is read before the deletion, because afterwards the owning device id is gone
    // with the files; a failed load does not stop the deletion.
    const bool described = recording.load(recordingId, RecordingFile::kDescriptionOnly);
    if (!RecordingFile::remove(recordingId))
        return false;
    if (!described || recording.deviceId.empty())
        return true;
    DeviceFile device;
    if (!device.load(recording.deviceId))
        return true;
    auto& ids = device.recordings;
    const auto end = std::remove(ids.begin(), ids.end(), std::string(recordingId));
    // The device never listed the id, so its file is not rewritten.
    if (end == ids.end())
        return true;
    ids.erase(end, ids.end());
    // A failed save is only logged: the files are already gone, so the result stays true.
    if (!device.save())
        qDebug().noquote() << "HistoryRemoval: the device file still lists" << QString::fromUtf8(recordingId.data(), static_cast<qsizetype>(recordingId.size()));
    return true;
}

bool removeDevice(std::string_view deviceId)
{
    if (!HistoryId::isValid(deviceId))
        return false;
    DeviceFile device;
    // A device file that does not load has no lists to follow, so only its own removal is tried.
    if (!device.load(deviceId))
        return DeviceFile::remove(deviceId);

    for (const auto& id : device.recordings) {
        RecordingFile recording;
        if (!recording.load(id, RecordingFile::kDescriptionOnly))
            continue;
        // Recordings of other owners stay, and the result of each removal is ignored.
        if (recording.deviceId == device.id)
            RecordingFile::remove(id);
        else
            logKept("recording", id);
    }
    for (const auto& id : device.parameters) {
        ParameterFile set;
        if (!set.load(id))
            continue;
        if (set.deviceId() == device.id)
            removeRecordFile(ParameterFile::fileName(id), id, "HistoryRemoval");
        else
            logKept("parameter set", id);
    }
    for (const auto& id : device.autoLearnDataSets) {
        AutoLearn::File file;
        if (!file.load(id))
            continue;
        if (file.deviceId == device.id)
            removeRecordFile(AutoLearn::File::fileName(id), id, "HistoryRemoval");
        else
            logKept("auto-learn file", id);
    }
    return DeviceFile::remove(deviceId);
}

} // namespace HistoryRemoval

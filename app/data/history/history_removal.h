#pragma once

// Deleting history records without leaving references or orphans behind:
// a recording leaves its device's list with its files, and a device takes the recordings,
// parameter sets and auto-learn files it lists along with its own file. Only files that
// hold the record of the id they are named after, and (for a device's files) that name the
// device as their owner, are deleted; every other file stays.

#include <string_view>

namespace HistoryRemoval {

// Deletes rec_<id>.json and rec_<id>.csv and removes the id from the owning device file.
// False when the id is not canonical or the recording's files could not be deleted; the
// device file is then left as it was.
bool removeRecording(std::string_view recordingId);

// Deletes the device's recordings, parameter sets and auto-learn files, then its device file.
// False when the id is not canonical or the device file could not be deleted.
bool removeDevice(std::string_view deviceId);

} // namespace HistoryRemoval

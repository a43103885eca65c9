#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// A device history on disk for the history screens' tests, written through the program's own
// writers into the run's history folders (QML singleton HistoryFixture of Kivo.Test):
//
//   const ids = HistoryFixture.fill()
//   // ids.device: "Kessel Süd" with four entries, dated 2024-03-01 to 2024-03-04 (UTC):
//   //   ids.lowRecording   "Zündung"        recording, intensity only, peaking at 42
//   //   ids.autoLearn      "Lernlauf 1"     auto-learn file with flame data only
//   //   ids.highRecording  "Dauerlauf"      recording, intensity up to 180 and flame state
//   //   ids.parameters     "Werkseinstellung" parameter set
//   //   ids.missingRecording a recording the device file names but whose files do not exist
//   // ids.emptyDevice: "Leerer Brenner" without entries
//   verify(HistoryFixture.sameFiles(HistoryFixture.recordingCsv(ids.highRecording), exported))
class HistoryFixture : public QObject {
    Q_OBJECT

public:
    // The ids above; an empty map when a file could not be written.
    Q_INVOKABLE QVariantMap fill() const;
    // The sample file of a stored recording.
    Q_INVOKABLE QString recordingCsv(const QString& id) const;
    // True when both files exist and `cmp` finds them byte for byte equal.
    Q_INVOKABLE bool sameFiles(const QString& first, const QString& second) const;
    // A new empty folder in the run's home, writable or with read and execute rights only.
    Q_INVOKABLE QString newFolder(bool writable) const;
    // False for a process whose file permissions are not enforced (root).
    Q_INVOKABLE bool permissionsBind() const;
};

void registerHistoryTestTypes();

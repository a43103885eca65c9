#pragma once

// The one way the program writes its local history files (device files, parameter sets,
// auto-learn data, recordings) and its PDF reports: the content goes to a temporary file in the target's folder,
// which replaces the target by a rename only once every byte was written. A failed or
// interrupted write therefore leaves the previous file (or no file) in place, never a
// truncated one.
//
//   HistoryFileWriter writer(path);
//   bool ok = writer.open() && writer.write(header) && writer.write(rows) && writer.commit();
//
// Destroying a writer that was not committed discards the temporary file.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <string_view>

class HistoryFileWriter {
public:
    explicit HistoryFileWriter(const QString& path);
    HistoryFileWriter(const HistoryFileWriter&) = delete;
    HistoryFileWriter& operator=(const HistoryFileWriter&) = delete;

    // Creates the temporary file; false when the folder does not take it.
    bool open();
    // Appends bytes; false once any write failed (the writer then stays failed).
    bool write(std::string_view bytes);
    bool write(const QByteArray& bytes);
    // Flushes and renames onto the target; false when anything failed, the target untouched.
    bool commit();

    const QString& path() const { return m_path; }

    // The whole content in one go: open, write, commit.
    static bool writeFile(const QString& path, const QByteArray& content);

    // For tests: every write to a path that the predicate accepts fails, as on a full disk.
    // An empty predicate ends it. Process-wide; set it from the test's thread while no write runs.
    using FailurePredicate = std::function<bool(const QString& path)>;
    static void setWriteFailure(FailurePredicate failing);

private:
    QString m_path;
    QSaveFile m_file;
    bool m_failed = false;
};

// Makes writes to matching paths fail while it lives (tests).
class ScopedHistoryWriteFailure {
public:
    explicit ScopedHistoryWriteFailure(HistoryFileWriter::FailurePredicate failing)
    {
        HistoryFileWriter::setWriteFailure(std::move(failing));
    }
    ~ScopedHistoryWriteFailure() { HistoryFileWriter::setWriteFailure({}); }
    ScopedHistoryWriteFailure(const ScopedHistoryWriteFailure&) = delete;
    ScopedHistoryWriteFailure& operator=(const ScopedHistoryWriteFailure&) = delete;
};

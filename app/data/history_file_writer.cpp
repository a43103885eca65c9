/*
 * Implements the temporary-file-then-rename writer on QSaveFile, plus a process-wide failure hook
 * for tests. open, write and commit share the m_failed flag: once any step sets it, later writes
 * return false and commit cancels instead of renaming. The hook is a predicate kept in a
 * function-local static and read under a mutex on each non-empty write.
 */
#include "data/history_file_writer.h"

#include <QDebug>

#include <mutex>

namespace {

std::mutex& failureMutex()
{
    static std::mutex mutex;
    return mutex;
}

HistoryFileWriter::FailurePredicate& failurePredicate()
{
    static HistoryFileWriter::FailurePredicate predicate;
    return predicate;
}

bool writeIsMadeToFail(const QString& path)
{
    std::lock_guard lock(failureMutex());
    // An empty predicate means no injected failure; it is called while the lock is held, so
    // setWriteFailure cannot swap it mid-call.
    return failurePredicate() && failurePredicate()(path);
}

} // namespace

HistoryFileWriter::HistoryFileWriter(const QString& path)
    : m_path(path)
    , m_file(path)
{
}

bool HistoryFileWriter::open()
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        qDebug() << "HistoryFileWriter::open(): Could not write to" << m_path << m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

bool HistoryFileWriter::write(std::string_view bytes)
{
    if (m_failed || !m_file.isOpen())
        return false;
    // Empty input succeeds without touching the file or consulting the failure hook.
    if (bytes.empty())
        return true;
    const auto size = static_cast<qint64>(bytes.size());
    if (writeIsMadeToFail(m_path) || m_file.write(bytes.data(), size) != size) {
        qDebug() << "HistoryFileWriter::write(): write error on" << m_path << m_file.errorString();
        m_failed = true;
        // Cancelling makes the QSaveFile's later commit discard the temporary file instead of
        // replacing the target.
        m_file.cancelWriting();
        return false;
    }
    return true;
}

bool HistoryFileWriter::write(const QByteArray& bytes)
{
    return write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

bool HistoryFileWriter::commit()
{
    if (!m_file.isOpen())
        return false;
    if (m_failed) {
        m_file.cancelWriting();
        m_file.commit(); // a cancelled commit removes the temporary file
        return false;
    }
    if (!m_file.commit()) {
        qDebug() << "HistoryFileWriter::commit(): could not replace" << m_path << m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

bool HistoryFileWriter::writeFile(const QString& path, const QByteArray& content)
{
    HistoryFileWriter writer(path);
    return writer.open() && writer.write(content) && writer.commit();
}

void HistoryFileWriter::setWriteFailure(FailurePredicate failing)
{
    std::lock_guard lock(failureMutex());
    failurePredicate() = std::move(failing);
}

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <utility>

// Collects the debug lines written while it lives, for tests that check what was logged.
class LogCapture {
public:
    LogCapture()
    {
        std::lock_guard lock(mutex());
        active() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(m_previous);
        active() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A list of its own: a list shared with the one that other threads append to would be
    // reallocated under the reader (Qt checks the sharing without ordering the threads).
    QStringList lines() const
    {
        std::lock_guard lock(mutex());
        QStringList copy;
        copy.reserve(m_lines.size());
        for (const QString& line : std::as_const(m_lines))
            copy.append(line);
        return copy;
    }
    bool contains(const QString& line) const { return lines().contains(line); }
    // The first of the expected lines that was not logged after the ones before it; empty when
    // every line appears, in this order.
    template <typename Lines>
    QString firstMissingInOrder(const Lines& expected) const
    {
        const QStringList captured = lines();
        qsizetype at = -1;
        for (const auto& line : expected) {
            at = captured.indexOf(line, at + 1);
            if (at < 0)
                return line;
        }
        return {};
    }
    // Everything captured, one line each, ending with a line feed.
    QString text() const
    {
        QString all;
        for (const auto& line : lines())
            all += line + QLatin1Char('\n');
        return all;
    }
    bool containsText(const QString& text) const
    {
        for (const auto& line : lines())
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard lock(mutex());
        if (active())
            active()->m_lines.append(message);
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static LogCapture*& active()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

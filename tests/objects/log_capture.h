/*
 * Installs a static Qt message handler for the object's lifetime, appending each message plus a
 * newline to one shared string, and puts back the handler it replaced when destroyed.
 */
#pragma once

#include <QString>
#include <QtGlobal>

// Collects everything written to the Qt debug stream while it exists.
class LogCapture {
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { s_text.clear(); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QString& text() const { return s_text; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { s_text += message + '\n'; }

    static inline QString s_text;
    QtMessageHandler m_previous;
};

#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

// Two connected pseudo-terminals made by socat: a serial line between two ends of one test,
// reachable through links in a temporary folder. The link names are unique per process and
// stem, because serial ports are locked by name.
//
// socat is started with fork and exec rather than QProcess: Qt starts its children in a way
// that ThreadSanitizer cannot follow, after which it reports races in properly locked code of
// the tests that serve the line from a thread.
class PtyPair {
public:
    // `stem` starts the links' names; a and b end them.
    explicit PtyPair(const QString& stem = QStringLiteral("kivo_pty"));
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // True once socat has opened both ends and moves data between them.
    bool waitUntilReady();

    // Where an executable of the machine is, empty when it is not installed.
    static QString tool(const char* name);

    QString a;
    QString b;

private:
    QTemporaryDir m_dir;
    pid_t m_socat = -1;
    int m_notices = -1; // socat's standard error
};

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two connected pseudo-terminals made by socat: a serial line between two ends of one test,
// reachable through links in a temporary folder. The link names are unique per process and
// stem, because serial ports are locked by name.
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
    QProcess m_socat;
};

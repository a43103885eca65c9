#include "pty_pair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

PtyPair::PtyPair(const QString& stem)
{
    const QString prefix = m_dir.path() + QStringLiteral("/%1_%2_").arg(stem).arg(QCoreApplication::applicationPid());
    a = prefix + QStringLiteral("a");
    b = prefix + QStringLiteral("b");
    // Its notices come on standard error.
    m_socat.setReadChannel(QProcess::StandardError);
    m_socat.start(tool("socat"), {"-d", "-d", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
}

PtyPair::~PtyPair()
{
    m_socat.terminate();
    if (!m_socat.waitForFinished(5000))
        m_socat.kill();
    m_socat.waitForFinished(5000);
}

bool PtyPair::waitUntilReady()
{
    QByteArray notices;
    const QDeadlineTimer deadline(15000);
    while (!notices.contains("starting data transfer loop")) {
        if (deadline.hasExpired() || m_socat.state() == QProcess::NotRunning)
            return false;
        m_socat.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        notices += m_socat.readAll();
    }
    return true;
}

QString PtyPair::tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

/*
 * Runs lrzsz rb behind a socat pseudo-terminal as a bootloader. The constructor fixes the
 * process's folder and merges its output channels. start launches socat once, and socat hands the
 * far end of the pty to a shell that runs rb and echoes rb's exit code into a status file.
 * exitStatus and received judge the exchange only by that file. clear stops the process and
 * deletes both files so the next start begins afresh.
 */
#include "sim/rb_bootloader.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace Sim {

namespace {

constexpr const char* RbBootloaderStatusName = "rb.status";
// This is the upper bound on how long received polls for a complete status file.
constexpr auto RbBootloaderEndWait = std::chrono::seconds(10);

} // namespace

RbBootloader::RbBootloader(const QString& serialNumber)
    : m_pty(QStringLiteral("kivo_fw_") + serialNumber)
    , m_serialNumber(serialNumber)
    // rb's folder goes into a shell command: its name must hold no blank, which the default
    // name (after the application, "Kivo Studio" in the interface's tests) would.
    , m_folder(QDir::tempPath() + QStringLiteral("/kivo_rb_XXXXXX"))
{
    m_rb.setWorkingDirectory(m_folder.path());
    m_rb.setProcessChannelMode(QProcess::MergedChannels);
}

RbBootloader::~RbBootloader()
{
    if (m_rb.state() != QProcess::NotRunning) {
        m_rb.kill();
        m_rb.waitForFinished(5000);
    }
}

void RbBootloader::start()
{
    // The atomic exchange lets only the first call launch socat, even when calls race from
    // different threads.
    if (m_started.exchange(true))
        return;
    const QString folder = m_folder.path();
    // QProcess runs socat, not rb, so rb's own result is known only through the status file that
    // the shell writes after rb returns. rb's stderr goes to rb.log in the same folder.
    m_rb.start(PtyPair::tool("socat"),
               {"FILE:" + m_pty.b + ",raw,echo=0", "SYSTEM:rb -b 2>" + folder + "/rb.log; echo $? >" + folder + "/" +
                                                       QLatin1String(RbBootloaderStatusName)});
}

int RbBootloader::exitStatus(int waitMs)
{
    if (!m_started)
        return -1;
    // The wait's outcome is ignored: a status file that is missing, unreadable or not a number
    // gives -1.
    m_rb.waitForFinished(waitMs);
    QFile file(m_folder.filePath(QLatin1String(RbBootloaderStatusName)));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int status = file.readAll().trimmed().toInt(&ok);
    return ok ? status : -1;
}

QString RbBootloader::receivedPath() const { return m_folder.filePath(QLatin1String(ReceivedName)); }

std::optional<std::vector<uint8_t>> RbBootloader::received() const
{
    if (!m_started.load())
        return std::nullopt;
    // The shell writes the status right after rb ended: wait for it to be there and whole.
    const QString statusPath = m_folder.filePath(QLatin1String(RbBootloaderStatusName));
    const auto deadline = std::chrono::steady_clock::now() + RbBootloaderEndWait;
    QByteArray status;
    for (;;) {
        QFile file(statusPath);
        if (file.open(QIODevice::ReadOnly))
            status = file.readAll();
        // The newline from echo marks the file as whole. A partial or absent file keeps the loop
        // polling every 5 ms until the deadline.
        if (status.endsWith('\n') || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Only status "0" counts as success, so a timeout that leaves the status empty or cut short
    // also yields nothing.
    if (status.trimmed() != "0")
        return std::nullopt;
    QFile file(receivedPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void RbBootloader::clear()
{
    if (m_rb.state() != QProcess::NotRunning) {
        m_rb.kill();
        m_rb.waitForFinished(5000);
    }
    // Both files are removed so that a stale status or file from the last exchange is never read
    // after the next start.
    QDir(m_folder.path()).remove(QLatin1String(RbBootloaderStatusName));
    QDir(m_folder.path()).remove(QLatin1String(ReceivedName));
    m_started.store(false);
}

} // namespace Sim

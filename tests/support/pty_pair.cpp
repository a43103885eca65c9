/*
 * Starts socat as a child process that joins two pseudo-terminals and exposes them as links in the
 * temporary folder, then lets a test wait until socat reports that it moves data. socat's standard
 * error comes back through a pipe, the only channel the class reads. The destructor ends and reaps
 * the child, so no process outlives the object.
 */
#include "pty_pair.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Waits up to `limit` for the child to end; true when it did and was reaped.
bool reap(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        // A negative result means waitpid failed for this child, which also ends the wait and
        // counts as done.
        if (done == pid || done < 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

PtyPair::PtyPair(const QString& stem)
{
    const QString prefix = m_dir.path() + QStringLiteral("/%1_%2_").arg(stem).arg(QCoreApplication::applicationPid());
    a = prefix + QStringLiteral("a");
    b = prefix + QStringLiteral("b");

    const std::string socat = tool("socat").toStdString();
    int notices[2];
    // Without socat or a pipe, m_socat and m_notices stay -1, so waitUntilReady returns false and
    // the destructor does nothing.
    if (socat.empty() || pipe2(notices, O_CLOEXEC) != 0)
        return;
    // Everything the child needs is prepared before fork: it only calls dup2, execv and _exit.
    std::vector<std::string> arguments{"socat", "-d", "-d", "pty,raw,echo=0,link=" + a.toStdString(),
                                       "pty,raw,echo=0,link=" + b.toStdString()};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    m_socat = fork();
    if (m_socat == 0) {
        // The pipe's write end becomes socat's standard error; dup2 leaves that copy open across
        // exec although the pipe was made with O_CLOEXEC. If execv fails, _exit closes it and the
        // parent then reads end of file.
        dup2(notices[1], STDERR_FILENO);
        execv(socat.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop its write end, or a read would never see end of file after socat exits.
    close(notices[1]);
    if (m_socat < 0) {
        close(notices[0]);
        return;
    }
    m_notices = notices[0];
}

PtyPair::~PtyPair()
{
    if (m_socat > 0) {
        kill(m_socat, SIGTERM);
        // SIGTERM gets five seconds; after that, SIGKILL and a blocking wait make sure the child
        // is reaped.
        if (!reap(m_socat, std::chrono::milliseconds(5000))) {
            kill(m_socat, SIGKILL);
            waitpid(m_socat, nullptr, 0);
        }
    }
    if (m_notices >= 0)
        close(m_notices);
}

bool PtyPair::waitUntilReady()
{
    if (m_notices < 0)
        return false;
    std::string notices;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The notices that -d -d turns on arrive in pieces, so they are collected until the text
    // appears, and each poll waits only for what is left of the 15 seconds.
    while (notices.find("starting data transfer loop") == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{m_notices, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[512];
        const ssize_t n = read(m_notices, chunk, sizeof(chunk));
        if (n <= 0)
            return false; // socat ended
        notices.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

QString PtyPair::tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

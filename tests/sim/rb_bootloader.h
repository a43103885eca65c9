#pragma once

// A processor's bootloader on a real serial line: a socat pseudo-terminal pair whose near end
// is the port the tool opens, with lrzsz `rb` receiving at the far end in a folder of its own.
// rb's exit status tells whether the exchange was sound; what it stored is what the
// bootloader received.
//
// rb is started only when asked (start), once the sender has cleared the port: a first 'C'
// sent earlier would be cleared away, and rb asks again only after ten seconds.

#include "support/pty_pair.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace Sim {

class RbBootloader {
public:
    static constexpr const char* ReceivedName = "update.sfb";

    explicit RbBootloader(const QString& serialNumber);
    ~RbBootloader();
    RbBootloader(const RbBootloader&) = delete;
    RbBootloader& operator=(const RbBootloader&) = delete;

    bool waitUntilReady() { return m_pty.waitUntilReady(); }
    // The port the tool opens.
    QString location() const { return m_pty.a; }
    QString serialNumber() const { return m_serialNumber; }

    // Starts rb at the far end; once only.
    void start();
    bool started() const { return m_started.load(); }
    // rb's exit status once it ended (waiting up to `waitMs`), -1 when unknown.
    int exitStatus(int waitMs = 30000);
    // Where rb stores the file the tool sends.
    QString receivedPath() const;
    // The file rb received once rb ended with success; nothing when it failed or was never
    // started. Waits a little for a started rb to end (it ends right after the last
    // acknowledgement). Safe from any thread.
    std::optional<std::vector<uint8_t>> received() const;
    // Forgets the last exchange, so that the next start receives afresh.
    void clear();

private:
    PtyPair m_pty;
    QString m_serialNumber;
    QTemporaryDir m_folder;
    QProcess m_rb;
    std::atomic<bool> m_started{false};
};

} // namespace Sim

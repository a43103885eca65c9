#pragma once

// Runs one interface scanner in the shared worker thread: hands out each device it finds
// once (connectionAdded) and keeps the known ones fresh by giving them back to the scanner,
// one at a time in turn and at most one every 100 ms (connectionUpdated). A device the
// scanner no longer refreshes stays wherever it was shown but is not asked for again.
//
// The loop is a chain of posted passes. A pass that found no new device posts the next one
// after a short pause, so that a scanner that answers at once does not keep the shared
// thread spinning; a pass that found one goes on at once.

#include "shell/framework/base_worker.h"
#include "shell/models/connection_list_model.h" // Vexa::ConnectionPtr as a meta type

#include "link/connection.h"
#include "objects/interface_scanner.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class ScanWorker : public BaseWorker {
    Q_OBJECT

public:
    // A monotonic clock in milliseconds (tests give their own).
    using Clock = std::function<std::chrono::milliseconds()>;

    // The least time between two refreshes.
    static constexpr std::chrono::milliseconds UpdateInterval{100};
    // The pause before the next pass when a pass found no new device.
    static constexpr std::chrono::milliseconds IdlePause{5};

    ScanWorker();
    ~ScanWorker() override;

    // Set by the owner before it posts init.
    void setInterfaceType(int type) { m_interfaceType = type; }
    int interfaceType() const { return m_interfaceType; }
    // Before the first scan.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Readable from any thread.
    bool hasScanner() const { return m_hasScanner; }
    bool isScanning() const { return m_isScanning; }

signals:
    void initialized();
    void connectionAdded(Vexa::ConnectionPtr connection);
    void connectionUpdated(Vexa::ConnectionPtr connection);

public slots:
    // A new scanner for the interface type; the previous one goes. Emits initialized, also
    // when there is no scanner for the type.
    void init();
    void scanStart();
    void scanStop();
    // One pass of the loop.
    void scanNext();
    void shutdown() override;

private:
    void postNextPass(std::chrono::milliseconds delay);
    void setScanning(bool scanning);
    void dropScanner();

    std::unique_ptr<InterfaceScanner> m_scanner;
    std::atomic<int> m_interfaceType{static_cast<int>(Vexa::Connection::Type::None)};
    std::deque<Vexa::ConnectionPtr> m_updateQueue;
    Clock m_clock;
    std::chrono::milliseconds m_lastUpdate{0};
    // Passes posted for an earlier loop end when they find another number here.
    uint64_t m_loop = 0;
    std::atomic<bool> m_hasScanner{false};
    std::atomic<bool> m_isScanning{false};
};

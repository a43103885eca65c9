#pragma once

#include "link/result.h"
#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service_request.h"
#include "objects/user_roles.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vexa {

// The request queue in front of one object-access client. Any thread hands in requests; exec,
// on a thread the caller provides, runs them one by one on the client: periodic requests that
// are due first, then the others in the order they were handed in. While it runs it derives
// a connection state from the client's last error, counts errors and tells listeners.
//
// Every request, listener and request callback runs on the thread of exec. A synchronous
// read, write or execute must not be called from there: it would wait for itself.
class TavoService {
public:
    enum class ConnectionState : int32_t {
        NotRunning = 0,     // exec is not running
        Connected = 1,      // the last request did not fail in the transport
        ConnectionLost = 2, // the last request failed in the transport (or exception 13)
        SessionLost = 3,    // the secured link reported that the device lost the session
    };

    // Where the service reads the time (periodic requests) and how it waits after a lost
    // connection. Empty members use the system clock and a wait that stop interrupts.
    struct Timing {
        std::function<std::chrono::system_clock::time_point()> now;
        std::function<void(std::chrono::milliseconds)> pause;
    };

    static constexpr int32_t OneShotPriority = 1;
    static constexpr int32_t PeriodicPriority = 2;
    static constexpr std::chrono::milliseconds IdleWait{100};
    static constexpr std::chrono::milliseconds RetryPause{1000};
    // The exception code with which a device reports that it lost its link.
    static constexpr int32_t LinkLostException = 13;
    // The container-transfer error with which a device reports that it no longer knows the
    // secure session.
    static constexpr int32_t SessionUnknownPlixError = 8;

    TavoService(std::shared_ptr<TavoClient> client, std::shared_ptr<DataMap> map, Timing timing = {});
    TavoService(const TavoService&) = delete;
    TavoService& operator=(const TavoService&) = delete;

    // The service loop; returns after stop. Requests still queued then are cancelled.
    void exec();
    void stop();

    // Queues the request, or cancels it when exec is not running.
    void scheduleRequest(TavoServiceRequest request);
    // Runs the request every interval, first one interval from now, for the life of the
    // service; returns its id. A periodic request that is still waiting in the queue when it
    // is due again is not queued a second time, so a link slower than the polling cannot make
    // the queue grow without end.
    uint64_t scheduleRequestRegularly(TavoServiceRequest request, std::chrono::milliseconds interval);

    // Synchronous requests: the run's result, with a std::optional<TavoClient::Error> as value
    // (the client's last error after the run; empty when the request never ran).
    Result read(const std::vector<std::shared_ptr<NetworkObject>>& objects);
    Result write(const std::vector<std::shared_ptr<NetworkObject>>& objects);
    Result execute(uint16_t functionId);

    void onConnectionStateChanged(std::function<void(ConnectionState)> listener);
    void onErrorCounterChanged(std::function<void(uint64_t)> listener);

    ConnectionState state() const { return m_state.load(); }
    uint64_t errorCounter() const { return m_errorCounter.load(); }
    UserManagement::Roles activeRoles() const;
    std::shared_ptr<TavoClient> tavoClient() const { return m_client; }

private:
    // Queue order: higher priority first, then first in, first out.
    struct QueueKey {
        int32_t priority;
        uint64_t sequence;
        bool operator<(const QueueKey& other) const
        {
            return priority != other.priority ? priority > other.priority : sequence < other.sequence;
        }
    };
    struct QueueEntry {
        TavoServiceRequest request;
        std::chrono::system_clock::time_point enqueued;
        std::optional<uint64_t> periodicId; // set for the copy of a periodic request
    };
    struct PeriodicEntry {
        std::chrono::milliseconds interval;
        std::chrono::system_clock::time_point lastScheduled;
        TavoServiceRequest request;
    };

    void step();
    // Derives state and error count from a run and drops the request unless it is to run
    // again; true when the link was lost.
    bool settle(const QueueKey& key, const TavoServiceRequest& request, const TavoClient::Error& error);
    Result runSynchronously(TavoServiceRequest request);
    void enqueueLocked(int32_t priority, TavoServiceRequest request, std::chrono::system_clock::time_point now,
                       std::optional<uint64_t> periodicId = std::nullopt);
    bool isQueuedLocked(uint64_t periodicId) const;
    void removeEntry(const QueueKey& key);
    void setState(ConnectionState state);
    void countError();
    void pauseAfterLostConnection();
    std::chrono::system_clock::time_point now() const;

    const std::shared_ptr<TavoClient> m_client;
    const std::shared_ptr<DataMap> m_dataMap;
    const Timing m_timing;

    std::condition_variable m_wake;
    std::mutex m_queueMutex; // guards the queue, the periodic table and their counters
    std::map<QueueKey, QueueEntry> m_queue;
    uint64_t m_nextSequence = 0;
    std::map<uint64_t, PeriodicEntry> m_periodic;
    uint64_t m_nextPeriodicId = 0;

    std::atomic<bool> m_running{false};
    std::atomic<ConnectionState> m_state{ConnectionState::NotRunning};
    std::atomic<uint64_t> m_errorCounter{0};

    std::mutex m_listenerMutex; // listeners may be added while exec runs
    std::vector<std::function<void(ConnectionState)>> m_stateListeners;
    std::vector<std::function<void(uint64_t)>> m_errorCounterListeners;
};

using TavoServicePtr = std::shared_ptr<TavoService>;

} // namespace Vexa

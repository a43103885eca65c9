/*
 * Runs the request queue of one object-access client: exec calls step until stop clears m_running,
 * and each step queues due periodic requests, runs the queue's head on the client outside the
 * queue lock and lets settle turn the client's error into a connection state, an error count and
 * the entry's removal. The queue, the periodic table and m_running are shared with the scheduling
 * threads under m_queueMutex, and m_wake wakes the loop.
 */
#include "tavo_service.h"

#include <QDebug>

namespace Vexa {

TavoService::TavoService(std::shared_ptr<TavoClient> client, std::shared_ptr<DataMap> map, Timing timing)
    : m_client(std::move(client))
    , m_dataMap(std::move(map))
    , m_timing(std::move(timing))
{
}

std::chrono::system_clock::time_point TavoService::now() const
{
    return m_timing.now ? m_timing.now() : std::chrono::system_clock::now();
}

void TavoService::exec()
{
    if (!m_client) {
        qDebug() << "TavoService::exec(): no client; requests are cancelled";
        return;
    }
    m_running = true;
    // This is set without setState, so no listener hears Connected at start, and a first run that
    // succeeds tells them nothing.
    m_state = ConnectionState::Connected; // the listeners first hear of a change

    while (m_running)
        step();

    // Requests are cancelled only after the lock is released, so whatever a cancel calls may take
    // the queue lock again without blocking.
    std::map<QueueKey, QueueEntry> left;
    {
        std::lock_guard lock(m_queueMutex);
        left.swap(m_queue);
    }
    for (auto& [key, entry] : left)
        entry.request.cancel();
    setState(ConnectionState::NotRunning);
}

void TavoService::stop()
{
    {
        std::lock_guard lock(m_queueMutex);
        // The flag is cleared under the queue lock, so a wait in step or pauseAfterLostConnection
        // cannot check it just before it is cleared and then miss the notify.
        m_running = false;
    }
    m_wake.notify_all();
}

void TavoService::step()
{
    std::optional<QueueKey> key;
    std::optional<TavoServiceRequest> request; // a copy: the head stays queued while it runs
    {
        std::unique_lock lock(m_queueMutex);
        // The wait lasts at most IdleWait (100 ms) while the queue is empty, so due periodic
        // requests are still checked that often.
        if (m_queue.empty())
            m_wake.wait_for(lock, IdleWait, [this] { return !m_queue.empty() || !m_running; });
        const auto time = now();
        for (auto& [id, periodic] : m_periodic) {
            if (time - periodic.lastScheduled < periodic.interval)
                continue;
            // The next due time counts from this check: with an interval of 500 ms, a request
            // checked at 580 ms is due again at 1080 ms.
            periodic.lastScheduled = time;
            if (!isQueuedLocked(id))
                enqueueLocked(PeriodicPriority, periodic.request, time, id);
        }
        if (m_queue.empty())
            return;
        // operator< puts higher priority first, so a due periodic copy (priority 2) runs before
        // any one-shot request (priority 1).
        key = m_queue.begin()->first;
        request = m_queue.begin()->second.request;
    }

    // The outcome is settled before the requester hears of the run, so that a waiter that
    // wakes up finds the state and the error counter as the run left them.
    bool linkLost = false;
    // Only settle removes the entry, and it runs only when the request passes an error to this
    // callback.
    request->getExecuted(m_client, m_dataMap, [&](const TavoClient::Error& error) {
        linkLost = settle(*key, *request, error);
    });
    if (linkLost)
        pauseAfterLostConnection();
}

bool TavoService::settle(const QueueKey& key, const TavoServiceRequest& request, const TavoClient::Error& error)
{
    // While the link stays down, each retry of the same request counts one more error, one per
    // second.
    if (error.transfer || error.tavoCode == LinkLostException) {
        setState(ConnectionState::ConnectionLost);
        countError();
        // A read stays at the head and runs again after the pause; anything else was
        // reported as failed and must not reach the device later.
        if (!request.mayRunAgain())
            removeEntry(key);
        return true;
    }
    // Plix error 8 means a lost session only on a secure link; on a plain link it counts as an
    // ordinary failure below.
    if (m_client->isSecure() && error.plixCode == SessionUnknownPlixError) {
        setState(ConnectionState::SessionLost);
        removeEntry(key);
        countError();
        return false;
    }
    // An exception reply still counts as Connected: a tavoCode of 5 sets Connected and raises the
    // counter by one.
    setState(ConnectionState::Connected);
    removeEntry(key);
    if (error.plixCode != 0 || error.tavoCode != 0)
        countError();
    return false;
}

void TavoService::enqueueLocked(int32_t priority, TavoServiceRequest request,
                                std::chrono::system_clock::time_point time, std::optional<uint64_t> periodicId)
{
    // The sequence grows with each insert, so keys never repeat and equal priorities keep the
    // order they were queued in.
    m_queue.emplace(QueueKey{priority, m_nextSequence++}, QueueEntry{std::move(request), time, periodicId});
}

bool TavoService::isQueuedLocked(uint64_t periodicId) const
{
    for (const auto& [key, entry] : m_queue)
        if (entry.periodicId == periodicId)
            return true;
    return false;
}

// It takes the lock itself, since settle runs outside it.
void TavoService::removeEntry(const QueueKey& key)
{
    std::lock_guard lock(m_queueMutex);
    m_queue.erase(key);
}

void TavoService::pauseAfterLostConnection()
{
    // An injected pause replaces the wait, and stop does not cut it short.
    if (m_timing.pause) {
        m_timing.pause(RetryPause);
        return;
    }
    std::unique_lock lock(m_queueMutex);
    m_wake.wait_for(lock, RetryPause, [this] { return !m_running; });
}

void TavoService::setState(ConnectionState state)
{
    // exchange stores and compares in one step, so listeners hear only real changes; they are
    // copied and called outside the listener lock, so a listener can add listeners without
    // deadlock.
    if (m_state.exchange(state) == state)
        return;
    std::vector<std::function<void(ConnectionState)>> listeners;
    {
        std::lock_guard lock(m_listenerMutex);
        listeners = m_stateListeners;
    }
    for (const auto& listener : listeners)
        listener(state);
}

void TavoService::countError()
{
    const uint64_t count = ++m_errorCounter;
    std::vector<std::function<void(uint64_t)>> listeners;
    {
        std::lock_guard lock(m_listenerMutex);
        listeners = m_errorCounterListeners;
    }
    for (const auto& listener : listeners)
        listener(count);
}

void TavoService::scheduleRequest(TavoServiceRequest request)
{
    bool queued = false;
    {
        // Checked under the lock: exec empties the queue under it after the loop ended, so a
        // request is either queued before that or cancelled here, never left behind.
        std::lock_guard lock(m_queueMutex);
        if (m_running) {
            enqueueLocked(OneShotPriority, request, now());
            queued = true;
        }
    }
    if (!queued)
        request.cancel();
    m_wake.notify_all();
}

uint64_t TavoService::scheduleRequestRegularly(TavoServiceRequest request, std::chrono::milliseconds interval)
{
    std::lock_guard lock(m_queueMutex);
    while (m_periodic.count(m_nextPeriodicId) != 0)
        ++m_nextPeriodicId;
    const uint64_t id = m_nextPeriodicId++;
    m_periodic.emplace(id, PeriodicEntry{interval, now(), std::move(request)});
    return id;
}

Result TavoService::runSynchronously(TavoServiceRequest request)
{
    scheduleRequest(request);
    Result result = request.waitForReady();
    result.value = request.errorCode();
    return result;
}

Result TavoService::read(const std::vector<std::shared_ptr<NetworkObject>>& objects)
{
    return runSynchronously(TavoServiceRequest::Read(objects));
}

Result TavoService::write(const std::vector<std::shared_ptr<NetworkObject>>& objects)
{
    return runSynchronously(TavoServiceRequest::Write(objects));
}

Result TavoService::execute(uint16_t functionId)
{
    return runSynchronously(TavoServiceRequest::Execute(functionId));
}

void TavoService::onConnectionStateChanged(std::function<void(ConnectionState)> listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_stateListeners.push_back(std::move(listener));
}

void TavoService::onErrorCounterChanged(std::function<void(uint64_t)> listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_errorCounterListeners.push_back(std::move(listener));
}

UserManagement::Roles TavoService::activeRoles() const
{
    return m_client ? m_client->activeRoles() : UserManagement::Roles{};
}

} // namespace Vexa

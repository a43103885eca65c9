/*
 * Tests TavoService, a queue whose exec loop runs read, write, execute, login and logout requests
 * on its own thread against a simulated device link. The fixture gives the service a manual clock
 * and a SteppedPause, so each retry pause after a lost connection happens only when the test
 * allows it. It also records every connection state and error counter callback. The tests cover
 * synchronous and queued requests, device errors and lost links, ordering and periodic scheduling,
 * stopping and restarting the loop, merging requests, and reading state from several threads at
 * once.
 */
#include "objects/tavo_service.h"

#include "link/plix_client.h"

#include "sim_link.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <numeric>
#include <atomic>
#include <thread>

using Sim::ObjectServerFaults;
using Vexa::NetworkObject;
using Vexa::TavoClient;
using Vexa::TavoService;
using Vexa::TavoServiceRequest;
using State = TavoService::ConnectionState;
using Bytes = std::vector<uint8_t>;
using ObjectPtr = std::shared_ptr<NetworkObject>;
using namespace std::chrono_literals;

namespace {

// The service's pauses after a lost connection: each moves the manual clock on by the time
// asked for and then waits until the test lets the retry happen, so that every retry is a
// step the test takes.
class SteppedPause {
public:
    explicit SteppedPause(std::shared_ptr<Sim::ManualClock> clock)
        : m_clock(std::move(clock))
    {
    }

    // The clock moves on before the pause blocks, so periodic requests that fall due during the
    // pause are seen as due. Unless freeAll was called, each pause uses up one token from
    // allowOne, and a token granted before the pause starts is kept for it.
    void pause(std::chrono::milliseconds duration)
    {
        m_clock->pause(duration);
        std::unique_lock lock(m_mutex);
        m_requested.push_back(duration);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_free || m_allowed > 0; });
        if (!m_free)
            --m_allowed;
    }
    // The count is the running total of pauses since construction, not new pauses, so callers pass
    // cumulative numbers. Returns false if that total is not reached within 10 s.
    bool waitForPauses(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_requested.size() >= count; });
    }
    void allowOne()
    {
        std::lock_guard lock(m_mutex);
        ++m_allowed;
        m_changed.notify_all();
    }
    // Lets every pause, current and future, go on without a token. TearDown uses this so a service
    // thread held in a pause can reach stop.
    void freeAll()
    {
        std::lock_guard lock(m_mutex);
        m_free = true;
        m_changed.notify_all();
    }
    std::vector<std::chrono::milliseconds> requested() const
    {
        std::lock_guard lock(m_mutex);
        return m_requested;
    }

private:
    const std::shared_ptr<Sim::ManualClock> m_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::chrono::milliseconds> m_requested;
    size_t m_allowed = 0;
    bool m_free = false;
};

// Stands in for the secure session where only "the link is secured" matters: reports itself
// secure and passes every container through a plain client.
class SecureLabelledClient : public Vexa::ContainerTransferClient {
public:
    explicit SecureLabelledClient(std::shared_ptr<Vexa::PlixClient> inner)
        : m_inner(std::move(inner))
    {
    }
    std::chrono::seconds timeSinceLastCommunication() const override { return m_inner->timeSinceLastCommunication(); }
    Vexa::ContainerTransferError lastError() const override { return m_inner->lastError(); }
    LoginResult login() override { return LoginResult::Failed; }
    Vexa::Authenticator& authentication() override { return m_inner->authentication(); }
    CertificateStore& certStore() override { return m_inner->certStore(); }
    bool isSecure() const override { return true; }
    std::string serverId() const override { return "sim"; }
    Result logout() override { return Result::failure(); }
    Result sendContainer(const std::vector<uint8_t>& data, plix_container_type_t type) override
    {
        return m_inner->sendContainer(data, type);
    }
    Result receiveReply(plix_container_type_t type) override { return m_inner->receiveReply(type); }
    const std::vector<uint8_t>& replyDataGet(plix_container_type_t type) const override
    {
        return m_inner->replyDataGet(type);
    }

private:
    std::shared_ptr<Vexa::PlixClient> m_inner;
};

// Polls up to 10000 times with a 1 ms sleep, about 10 s in all, then checks once more, so a
// predicate that becomes true at the very end still counts.
template <typename Predicate>
bool waitUntil(Predicate predicate)
{
    for (int i = 0; i < 10000; ++i) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return predicate();
}

// The service puts an optional TavoClient::Error into Result::value. std::any_cast throws
// std::bad_any_cast if the value holds any other type.
std::optional<TavoClient::Error> errorOf(const Result& result)
{
    return std::any_cast<std::optional<TavoClient::Error>>(result.value);
}

class TavoServiceTest : public ::testing::Test {
protected:
    // pauses is built from clock, which works because clock is declared, and so constructed,
    // before pauses.
    TavoServiceTest()
        : clock(std::make_shared<Sim::ManualClock>())
        , pauses(clock)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(sim.open().ok());
        makeService();
    }

    // The state and counter callbacks run on the service thread, so they append under m_mutex, and
    // states() and counts() read copies under the same mutex.
    void makeService()
    {
        TavoService::Timing timing{[c = clock] { return c->now(); },
                                   [this](std::chrono::milliseconds d) { pauses.pause(d); }};
        service = std::make_shared<TavoService>(sim.client, sim.client->dataMap(), std::move(timing));
        service->onConnectionStateChanged([this](State state) {
            std::lock_guard lock(m_mutex);
            m_states.push_back(state);
        });
        service->onErrorCounterChanged([this](uint64_t count) {
            std::lock_guard lock(m_mutex);
            m_counts.push_back(count);
        });
    }

    // Gates and pauses are opened first. Otherwise a service thread held in the blocker callback
    // or in a retry pause might never get to see stop, and join would hang.
    void TearDown() override
    {
        pauses.freeAll();
        release.open();
        if (serviceThread.joinable()) {
            service->stop();
            serviceThread.join();
        }
    }

    void start()
    {
        // The lambda holds its own shared_ptr, so the service outlives the thread even if the
        // fixture's pointer is replaced. Waiting until the state leaves NotRunning matters because
        // requests scheduled before the loop runs fail at once.
        serviceThread = std::thread([s = service] { s->exec(); });
        ASSERT_TRUE(waitUntil([&] { return service->state() != State::NotRunning; }));
    }

    // Holds the service thread inside a request until `release` opens.
    void blockService()
    {
        TavoServiceRequest blocker;
        // The callback runs on the service thread and holds it. Every request scheduled afterwards
        // stays queued until release opens.
        blocker.whenReady([this](Result, const Vexa::NetworkObjectList&) {
            blocked.open();
            release.wait();
        });
        service->scheduleRequest(blocker);
        ASSERT_TRUE(blocked.wait());
    }

    std::vector<State> states() const
    {
        std::lock_guard lock(m_mutex);
        return m_states;
    }
    std::vector<uint64_t> counts() const
    {
        std::lock_guard lock(m_mutex);
        return m_counts;
    }

    // The value is stored low byte first in two bytes, for example 9 becomes {9, 0} and 0x0102
    // becomes {0x02, 0x01}.
    ObjectPtr object(uint16_t id, std::optional<uint16_t> value = std::nullopt) const
    {
        auto o = sim.object(id);
        if (value)
            o->setData({static_cast<uint8_t>(*value & 0xFF), static_cast<uint8_t>(*value >> 8)});
        return o;
    }

    SimLink sim;
    std::shared_ptr<Sim::ManualClock> clock;
    SteppedPause pauses;
    std::shared_ptr<TavoService> service;
    std::thread serviceThread;
    Gate blocked;
    Gate release;

private:
    mutable std::mutex m_mutex;
    std::vector<State> m_states;
    std::vector<uint64_t> m_counts;
};

} // namespace

TEST_F(TavoServiceTest, SynchronousRequestsAgreeWithTheDevice)
{
    start();
    const std::vector<ObjectPtr> read{object(20), object(24), object(531)};
    const Result result = service->read(read);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(errorOf(result), TavoClient::Error{});
    for (const auto& o : read)
        EXPECT_EQ(o->data(), sim.server->value(o->id()));

    // The sim stores the written value as the same two bytes that object() built.
    ASSERT_TRUE(service->write({object(521, 9)}).ok());
    EXPECT_EQ(sim.server->value(521), (Bytes{9, 0}));
    ASSERT_TRUE(service->execute(1024).ok());
    EXPECT_EQ(sim.server->executions(1024), 1u);

    // Not a function: nothing is sent, and it is no device error.
    const auto frames = sim.server->framesHandled();
    // Object 521 is written above as a plain value, so executing it fails before any frame is
    // sent.
    EXPECT_FALSE(service->execute(521).ok());
    EXPECT_EQ(sim.server->framesHandled(), frames);

    EXPECT_EQ(service->state(), State::Connected);
    EXPECT_EQ(service->errorCounter(), 0u);
    EXPECT_TRUE(states().empty());
}

TEST_F(TavoServiceTest, RequestsFailAtOnceWhileTheLoopIsNotRunning)
{
    bool called = false;
    // Nothing has called start, so the loop is not running.
    auto request = TavoServiceRequest::Read({object(20)});
    request.whenReady([&](Result, const Vexa::NetworkObjectList&) { called = true; });
    service->scheduleRequest(request);
    EXPECT_FALSE(request.waitForReady().ok());
    EXPECT_FALSE(called);

    const Result result = service->read({object(20)});
    EXPECT_FALSE(result.ok());
    // A nullopt error separates "the loop is not running" from a device or transfer error.
    EXPECT_EQ(errorOf(result), std::nullopt);
    EXPECT_EQ(sim.server->framesHandled(), 0u);
}

TEST_F(TavoServiceTest, AccessDeniedKeepsTheConnectionAndCountsOneError)
{
    start();
    const auto serviceThreadId = serviceThread.get_id();
    std::vector<TavoClient::Error> exceptions;
    std::vector<std::thread::id> callbackThreads;
    // In the sim, reading object 38 is refused with device code 11.
    auto request = TavoServiceRequest::Read({object(38)});
    request.onException([&](TavoClient::Error e) {
        exceptions.push_back(e);
        callbackThreads.push_back(std::this_thread::get_id());
    });
    request.whenReady([&](Result, const Vexa::NetworkObjectList&) { callbackThreads.push_back(std::this_thread::get_id()); });
    service->scheduleRequest(request);
    EXPECT_FALSE(request.waitForReady().ok());

    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].tavoCode, 11);
    EXPECT_EQ(request.errorCode(), (TavoClient::Error{false, 0, 11}));
    // Both callbacks run on the service thread, onException before whenReady.
    EXPECT_EQ(callbackThreads, (std::vector<std::thread::id>{serviceThreadId, serviceThreadId}));
    EXPECT_EQ(service->state(), State::Connected);
    EXPECT_EQ(service->errorCounter(), 1u);
    EXPECT_EQ(counts(), std::vector<uint64_t>{1});
    EXPECT_TRUE(states().empty());

    // The request was dropped: the next one runs at once.
    EXPECT_TRUE(service->read({object(20)}).ok());
    // Two frames in all, the refused read and this one, so the refused request was not sent again.
    EXPECT_EQ(sim.server->framesHandled(), 2u);
}

TEST_F(TavoServiceTest, LostLinkIsRetriedEverySecondUntilItIsBack)
{
    start();
    sim.transport->setLinkUp(false);
    std::mutex runsMutex;
    std::vector<bool> runs; // outcome of each run, on the service thread
    auto outcomes = [&] {
        std::lock_guard lock(runsMutex);
        return runs;
    };
    auto target = object(20);
    auto request = TavoServiceRequest::Read({target});
    request.whenReady([&](Result r, const Vexa::NetworkObjectList&) {
        std::lock_guard lock(runsMutex);
        runs.push_back(r.ok());
    });
    service->scheduleRequest(request);
    // waitForReady returns with the first run's failure, but the request stays queued and is
    // retried after each pause.
    EXPECT_FALSE(request.waitForReady().ok()); // the waiter hears the first run

    ASSERT_TRUE(pauses.waitForPauses(1));
    EXPECT_EQ(service->state(), State::ConnectionLost);
    EXPECT_EQ(service->errorCounter(), 1u);
    pauses.allowOne();
    ASSERT_TRUE(pauses.waitForPauses(2));
    // Each failed attempt adds one to the error counter, here once after each of the two tries.
    EXPECT_EQ(service->errorCounter(), 2u);

    sim.transport->setLinkUp(true);
    pauses.allowOne();
    ASSERT_TRUE(waitUntil([&] { return outcomes().size() == 3; }));
    EXPECT_EQ(service->state(), State::Connected);
    EXPECT_EQ(pauses.requested(), (std::vector<std::chrono::milliseconds>{1000ms, 1000ms}));
    EXPECT_EQ(states(), (std::vector<State>{State::ConnectionLost, State::Connected}));
    EXPECT_EQ(counts(), (std::vector<uint64_t>{1, 2}));
    // whenReady fires on every run, so the two failed runs are seen as well as the final
    // successful one.
    EXPECT_EQ(outcomes(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(target->data(), sim.server->value(20));
    EXPECT_TRUE(request.result()->ok());

    // Dropped after the successful run.
    EXPECT_TRUE(service->read({object(24)}).ok());
    // The server counts only frames that got through: the successful retry and this read.
    EXPECT_EQ(sim.server->framesHandled(), 2u);
}

// A write or function whose requester was told "failure" must never reach the device later.
// A waiter with a deadline gives up while the queue retries a lost link ahead of its
// request, and still hears the result when the request runs in time.
TEST_F(TavoServiceTest, AWaitWithADeadlineEndsWhileTheLinkIsLost)
{
    start();
    sim.transport->setLinkUp(false);
    auto first = TavoServiceRequest::Read({object(20)});
    service->scheduleRequest(first);
    EXPECT_FALSE(first.waitForReady().ok());
    ASSERT_TRUE(pauses.waitForPauses(1)); // the queue waits to retry, the link still down

    auto second = TavoServiceRequest::Read({object(24)});
    service->scheduleRequest(second);
    // A waitForReady with a deadline returns an empty optional when time runs out, while the
    // request stays queued behind the retried read.
    EXPECT_FALSE(second.waitForReady(50ms).has_value());

    sim.transport->setLinkUp(true);
    pauses.allowOne();
    const auto result = second.waitForReady(10s);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok());
}

TEST_F(TavoServiceTest, FailedWriteOrExecuteIsNeverAppliedLater)
{
    struct Row {
        const char* name;
        std::function<Result(TavoService&)> run;
        std::function<bool(Sim::ObjectServer&)> applied;
    };
    const Row rows[] = {
        {"write", [this](TavoService& s) { return s.write({object(521, 5)}); },
         [](Sim::ObjectServer& server) { return server.value(521) != Bytes{0, 0}; }},
        {"execute", [](TavoService& s) { return s.execute(1038); },
         [](Sim::ObjectServer& server) { return server.executions(1038) != 0; }},
    };
    start();
    size_t pausesSoFar = 0;
    // Each row loses the link for its own request. waitForPauses takes the running total, so
    // pausesSoFar grows by one per row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sim.transport->setLinkUp(false);
        const Result result = row.run(*service);
        EXPECT_FALSE(result.ok());
        // The transfer flag marks a failure of the link itself, not a refusal by the device.
        EXPECT_TRUE(errorOf(result)->transfer);
        ASSERT_TRUE(pauses.waitForPauses(++pausesSoFar));
        sim.transport->setLinkUp(true);
        pauses.allowOne();

        EXPECT_TRUE(service->read({object(20)}).ok());
        EXPECT_EQ(service->state(), State::Connected);
        // After the link is back, the failed write or execute was not replayed ahead of the read.
        EXPECT_FALSE(row.applied(*sim.server));
    }
    EXPECT_EQ(sim.server->framesHandled(), 2u); // the two reads only
}

TEST_F(TavoServiceTest, WriteQueuedBehindARetriedReadWaitsForTheLink)
{
    start();
    sim.transport->setLinkUp(false);
    service->scheduleRequest(TavoServiceRequest::Read({object(20)}));
    ASSERT_TRUE(pauses.waitForPauses(1));

    auto write = TavoServiceRequest::Write({object(521, 6)});
    // Unlike the failed write above, this write never ran while the link was down. It waits behind
    // the retried read and runs once the link returns.
    service->scheduleRequest(write);
    sim.transport->setLinkUp(true);
    pauses.allowOne();
    EXPECT_TRUE(write.waitForReady().ok());
    EXPECT_EQ(sim.server->value(521), (Bytes{6, 0}));
}

TEST_F(TavoServiceTest, EqualPriorityIsFirstInFirstOut)
{
    start();
    blockService();
    std::vector<int> order;
    for (int i = 0; i < 20; ++i) {
        auto write = TavoServiceRequest::Write({object(521, static_cast<uint16_t>(i))});
        write.whenReady([&order, i](Result, const Vexa::NetworkObjectList&) { order.push_back(i); });
        service->scheduleRequest(write);
    }
    release.open();
    // The read is queued after all the writes, so its return shows every write has already run.
    ASSERT_TRUE(service->read({object(20)}).ok());

    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    // The last write, with value 19, wins, which agrees with first-in-first-out order.
    EXPECT_EQ(sim.server->value(521), (Bytes{19, 0}));
}

TEST_F(TavoServiceTest, DuePeriodicRequestRunsBeforeOneShotRequests)
{
    start();
    blockService();
    std::vector<std::string> order;
    auto periodic = TavoServiceRequest::Read({object(20)});
    periodic.whenReady([&](Result, const Vexa::NetworkObjectList&) { order.push_back("periodic"); });
    // Ids from scheduleRequestRegularly start at 0 and count up, as the next test also shows.
    EXPECT_EQ(service->scheduleRequestRegularly(periodic, 1000ms), 0u);
    auto once = TavoServiceRequest::Read({object(24)});
    once.whenReady([&](Result, const Vexa::NetworkObjectList&) { order.push_back("once"); });
    service->scheduleRequest(once);
    // The periodic request becomes due while the one-shot request is already queued, yet it runs
    // first once the service is released.
    clock->advance(1000ms);
    release.open();
    ASSERT_TRUE(once.waitForReady().ok());
    EXPECT_EQ(order, (std::vector<std::string>{"periodic", "once"}));
}

TEST_F(TavoServiceTest, PeriodicRequestFirstRunsOneIntervalAfterItWasAdded)
{
    start();
    std::atomic<int> runs{0};
    auto periodic = TavoServiceRequest::Read({object(20)});
    periodic.whenReady([&](Result, const Vexa::NetworkObjectList&) { ++runs; });
    EXPECT_EQ(service->scheduleRequestRegularly(periodic, 1000ms), 0u);
    // Intervals of one hour never fall due here. These calls only show that the ids go on
    // counting.
    EXPECT_EQ(service->scheduleRequestRegularly(TavoServiceRequest::Read({object(24)}), 1h), 1u);
    EXPECT_EQ(service->scheduleRequestRegularly(TavoServiceRequest::Read({object(24)}), 1h), 2u);

    // A one-shot request after each clock step: a due periodic request would run before it.
    clock->advance(999ms);
    ASSERT_TRUE(service->read({object(129)}).ok());
    EXPECT_EQ(runs, 0);
    clock->advance(1ms);
    ASSERT_TRUE(service->read({object(129)}).ok());
    EXPECT_EQ(runs, 1);
    clock->advance(999ms);
    ASSERT_TRUE(service->read({object(129)}).ok());
    EXPECT_EQ(runs, 1);
    clock->advance(1ms);
    ASSERT_TRUE(service->read({object(129)}).ok());
    EXPECT_EQ(runs, 2);
}

// While the link is down the pauses move time on past each interval; the periodic request
// must not pile up copies that would all run once the link is back.
TEST_F(TavoServiceTest, PeriodicRequestIsNotQueuedAgainWhileItWaits)
{
    start();
    sim.transport->setLinkUp(false);
    std::atomic<int> successes{0};
    auto periodic = TavoServiceRequest::Read({object(20)});
    periodic.whenReady([&](Result r, const Vexa::NetworkObjectList&) { successes += r.ok() ? 1 : 0; });
    service->scheduleRequestRegularly(periodic, 1000ms);
    // Due now, and each of the five 1000 ms pauses moves the clock past another interval while the
    // link is down.
    clock->advance(1000ms);
    for (size_t n = 1; n <= 5; ++n) {
        ASSERT_TRUE(pauses.waitForPauses(n));
        if (n < 5)
            pauses.allowOne();
    }
    sim.transport->setLinkUp(true);
    pauses.allowOne();
    // This read is queued after the waiting periodic request, so when it returns that request has
    // run. Only one success means only one copy was queued.
    ASSERT_TRUE(service->read({object(24)}).ok());
    EXPECT_EQ(successes, 1);
}

TEST_F(TavoServiceTest, ReceiverErrorMeansSessionLostOnlyOnASecuredLink)
{
    struct Row {
        bool secured;
        State state;
    };
    for (const Row row : {Row{false, State::Connected}, Row{true, State::SessionLost}}) {
        SCOPED_TRACE(row.secured ? "secured" : "plain");
        SimLink link;
        // The secured link wraps a plain client in SecureLabelledClient, so the service sees a
        // secure session over the same simulated transport.
        if (row.secured) {
            ASSERT_TRUE(link.transport->init(SimLink::connection()).ok());
            auto plain = std::make_shared<Vexa::PlixClient>();
            plain->init(link.transport);
            ASSERT_TRUE(link.client->init(std::make_shared<SecureLabelledClient>(plain)).ok());
        } else {
            ASSERT_TRUE(link.open().ok());
        }
        TavoService queue(link.client, link.client->dataMap(),
                          {[c = clock] { return c->now(); }, [this](std::chrono::milliseconds d) { pauses.pause(d); }});
        std::thread loop([&] { queue.exec(); });
        ASSERT_TRUE(waitUntil([&] { return queue.state() != State::NotRunning; }));

        // Sets a receive fault on the device. The resulting error carries code 8 in its middle
        // field, as the next checks expect.
        link.device->setFaults({.errorOnReceive = Sim::ContainerTransferFaults::PacketError{1, 8}});
        const Result result = queue.read({link.object(20)});
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(errorOf(result), (TavoClient::Error{false, 8, 0}));
        EXPECT_EQ(queue.state(), row.state);
        EXPECT_EQ(queue.errorCounter(), 1u);

        // Dropped, not retried: the next request runs on a healthy link.
        link.device->clearFaults();
        EXPECT_TRUE(queue.read({link.object(20)}).ok());
        EXPECT_EQ(queue.state(), State::Connected);
        // No retry pause was requested, so this error drops the request rather than treating the
        // link as lost.
        EXPECT_TRUE(pauses.requested().empty());
        queue.stop();
        loop.join();
    }
}

TEST_F(TavoServiceTest, ExceptionThirteenCountsAsALostLink)
{
    start();
    // Device exception 13 is handled like a lost link: it leads to a retry pause and the
    // ConnectionLost state, unlike the access refusal with code 11.
    sim.server->setFaults({.exception = 13});
    EXPECT_FALSE(service->read({object(20)}).ok());
    ASSERT_TRUE(pauses.waitForPauses(1));
    EXPECT_EQ(service->state(), State::ConnectionLost);
    sim.server->clearFaults();
    pauses.allowOne();
    ASSERT_TRUE(waitUntil([&] { return service->state() == State::Connected; }));
    // The retry after clearFaults succeeds, so the counter stays at the one failure.
    EXPECT_EQ(service->errorCounter(), 1u);
}

TEST_F(TavoServiceTest, StopCancelsEveryQueuedRequest)
{
    start();
    blockService();
    std::atomic<int> readyCalls{0};
    std::vector<TavoServiceRequest> queued{TavoServiceRequest::Read({object(20)}),
                                           TavoServiceRequest::Write({object(521, 3)}),
                                           TavoServiceRequest::Execute(1024)};
    for (auto& request : queued) {
        request.whenReady([&](Result, const Vexa::NetworkObjectList&) { ++readyCalls; });
        service->scheduleRequest(request);
    }
    std::optional<Result> waiting;
    // A synchronous read on another thread, queued behind the blocker, which stop must also end.
    std::thread waiter([&] { waiting = service->read({object(24)}); });

    // stop comes before the blocker is released. The loop must cancel what is queued without
    // running any of it, so the server sees no frames.
    service->stop();
    release.open();
    serviceThread.join();
    waiter.join();

    for (auto& request : queued) {
        EXPECT_FALSE(request.waitForReady().ok());
        // A cancelled request has no error code, which separates it from device and transfer
        // failures.
        EXPECT_EQ(request.errorCode(), std::nullopt);
    }
    ASSERT_TRUE(waiting.has_value());
    EXPECT_FALSE(waiting->ok());
    EXPECT_EQ(errorOf(*waiting), std::nullopt);
    EXPECT_EQ(readyCalls, 0);
    EXPECT_EQ(service->state(), State::NotRunning);
    EXPECT_EQ(states(), std::vector<State>{State::NotRunning});
    EXPECT_EQ(sim.server->framesHandled(), 0u);
}

TEST_F(TavoServiceTest, ExecCanRunAgainAfterStop)
{
    start();
    service->stop();
    serviceThread.join();
    // Between exec runs, requests fail at once as they do before the first start.
    EXPECT_FALSE(service->read({object(20)}).ok());
    start();
    EXPECT_TRUE(service->read({object(20)}).ok());
    EXPECT_EQ(service->state(), State::Connected);
}

// Waiters wake for the stored result after the ready callbacks, never before them and never
// without a result: neither one already waiting nor one that starts waiting while the
// callbacks run, when the result is stored already.
TEST_F(TavoServiceTest, WaitersReturnAfterTheReadyCallbacksWithTheRunsResult)
{
    start();
    Gate inCallback;
    Gate finishCallback;
    std::atomic<bool> callbackDone{false};
    auto request = TavoServiceRequest::Read({object(20)});
    request.whenReady([&](Result, const Vexa::NetworkObjectList&) {
        inCallback.open();
        finishCallback.wait();
        callbackDone = true;
    });
    std::atomic<int> returned{0};
    std::array<std::optional<Result>, 2> results;
    auto wait = [&](size_t i) {
        results[i] = request.waitForReady();
        ++returned;
    };
    // The early waiter starts before the request is scheduled. The late one starts while the
    // callback is held, when the result is already stored.
    std::thread early(wait, 0);
    service->scheduleRequest(request);
    ASSERT_TRUE(inCallback.wait());
    EXPECT_TRUE(request.result().has_value());
    std::thread late(wait, 1);
    std::this_thread::sleep_for(50ms);
    // Neither waiter has returned while the ready callback is still held.
    EXPECT_EQ(returned, 0);
    finishCallback.open();
    early.join();
    late.join();
    EXPECT_TRUE(callbackDone);
    for (const auto& result : results) {
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->ok());
    }
}

TEST_F(TavoServiceTest, LoginAndLogoutRequestsRunOnTheClient)
{
    start();
    auto login = TavoServiceRequest::Login();
    service->scheduleRequest(login);
    // The plain sim offers no secure session, so login reports Failed with a default error code
    // rather than a device error.
    EXPECT_FALSE(login.waitForReady().ok());
    EXPECT_EQ(login.loginResult(), LoginResult::Failed);
    EXPECT_EQ(login.errorCode(), TavoClient::Error{});

    auto logout = TavoServiceRequest::Logout();
    service->scheduleRequest(logout);
    EXPECT_FALSE(logout.waitForReady().ok());
    // Logout gives no login result.
    EXPECT_EQ(logout.loginResult(), std::nullopt);
    // The plain device has no secure session to log in to, and a plain link nothing to log
    // out of.
    EXPECT_EQ(sim.texts(), (std::vector<std::string>{"TavoClient::login: secure session could not be established"}));
}

TEST_F(TavoServiceTest, ConsolidationFollowsTheKindsRules)
{
    // Each object is 300 bytes. Two of them are not merged, while small reads are.
    auto big = [] { return NetworkObject::Create(9000, 300); };
    struct Row {
        const char* name;
        TavoServiceRequest first;
        TavoServiceRequest second;
        bool merged;
    };
    const Row rows[] = {
        {"reads of 2 x 300 bytes", TavoServiceRequest::Read({big()}), TavoServiceRequest::Read({big()}), false},
        {"small reads", TavoServiceRequest::Read({object(20)}), TavoServiceRequest::Read({object(24)}), true},
        {"other functions", TavoServiceRequest::Execute(1024), TavoServiceRequest::Execute(1038), false},
        {"same function", TavoServiceRequest::Execute(1024), TavoServiceRequest::Execute(1024), true},
        {"logins", TavoServiceRequest::Login(), TavoServiceRequest::Login(), true},
        {"logouts", TavoServiceRequest::Logout(), TavoServiceRequest::Logout(), true},
        {"writes", TavoServiceRequest::Write({object(521)}), TavoServiceRequest::Write({object(522)}), false},
        {"read and write", TavoServiceRequest::Read({object(20)}), TavoServiceRequest::Write({object(521)}), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // tryConsolidateWith needs no running loop, and it leaves both requests as they were.
        EXPECT_EQ(row.first.tryConsolidateWith(row.second).has_value(), row.merged);
    }
}

TEST_F(TavoServiceTest, MergedReadRunsWithTheCallbacksOfBoth)
{
    start();
    auto first = TavoServiceRequest::Read({object(20)});
    auto second = TavoServiceRequest::Read({object(24), object(129)});
    std::vector<std::string> calls;
    first.whenReady([&](Result, const Vexa::NetworkObjectList&) { calls.push_back("first"); });
    second.whenReady([&](Result, const Vexa::NetworkObjectList&) { calls.push_back("second"); });
    auto merged = first.tryConsolidateWith(second);
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->objects().size(), 3u);
    // The merged request holds the first request's objects, then the second's.
    EXPECT_EQ(merged->objects()[1]->id(), 24);

    service->scheduleRequest(*merged);
    EXPECT_TRUE(merged->waitForReady().ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(second.objects()[0]->data(), sim.server->value(24)); // objects are shared
    EXPECT_EQ(first.result(), std::nullopt); // the originals are not told
}

// Every observer reads the service's and the requests' state while the service thread
// writes it; run under ThreadSanitizer this shows any unsynchronised access.
TEST_F(TavoServiceTest, StateAndResultsMayBeReadFromAnyThread)
{
    start();
    auto periodic = TavoServiceRequest::Read({object(20)});
    service->scheduleRequestRegularly(periodic, 10ms);
    std::atomic<bool> done{false};
    std::thread observer([&] {
        while (!done) {
            // The observer moves the clock 10 ms on every pass, so the 10 ms periodic request
            // keeps falling due while the other threads work.
            clock->advance(10ms);
            (void)service->state();
            (void)service->errorCounter();
            (void)service->activeRoles();
            (void)periodic.result();
            (void)periodic.errorCode();
            (void)periodic.loginResult();
            std::this_thread::yield();
        }
    });
    std::atomic<int> failures{0};
    auto writer = [&](uint16_t id) {
        for (uint16_t i = 0; i < 20; ++i)
            if (!service->write({object(id, i)}).ok())
                ++failures;
    };
    std::thread a(writer, 521);
    std::thread b(writer, 553);
    std::thread denied([&] {
        for (int i = 0; i < 5; ++i)
            if (service->read({object(38)}).ok())
                ++failures;
    });
    a.join();
    b.join();
    denied.join();
    EXPECT_TRUE(waitUntil([&] { return periodic.result().has_value(); }));
    done = true;
    observer.join();

    EXPECT_EQ(failures, 0);
    // Only the five refused reads of object 38 count as errors. Every write succeeded.
    EXPECT_EQ(service->errorCounter(), 5u);
    // Value 19 is thread a's last write to 521. Thread b writes to 553.
    EXPECT_EQ(sim.server->value(521), (Bytes{19, 0}));
}

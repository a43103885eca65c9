// The keep-alive watchdog against the simulated flame monitor over the logged-in session and
// its request queue: the test delivers the timer's beats itself, so ten seconds between beats
// cost no real time.

#include "session/hub/watch_dog_worker.h"

#include "objects/safety_rig.h"
#include "objects/network_object.h"

#include "sim/device_state_objects.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const TestPki::Pki& watchdogPki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

class WatchDogWorkerTest : public ::testing::Test {
protected:
    WatchDogWorkerTest()
        : session(watchdogPki())
        , objects(std::make_shared<Sim::DeviceStateObjects>())
        , worker(session.service, session.client->dataMap())
    {
        session.rig.transport->setLatency(std::chrono::milliseconds(0));
        objects->attachTo(server());
        // Each read of the range object served through the simulated server bumps the counter and
        // answers 0, so the tests can tell whether a beat actually went to the device. The counter
        // is atomic because the busy and lost-link tests have another thread running reads at the
        // same time.
        server().setReadHook(WatchDogWorker::kActiveRangeObject, [this](uint16_t) -> uint8_t {
            ++rangeReads;
            return 0;
        });
    }

    Sim::ObjectServer& server() { return *session.rig.objectServer; }

    // One beat of the running timer, as the event loop delivers it.
    void beat()
    {
        // The event carries the worker's own timer id, so the worker treats it as a real beat of
        // its running timer.
        QTimerEvent event(worker.timerId());
        // sendEvent delivers synchronously on the test thread, so the worker's beat handling has
        // finished when beat() returns, with no wait for the timer interval.
        QCoreApplication::sendEvent(&worker, &event);
    }

    QList<QAbstractEventDispatcher::TimerInfo> timers()
    {
        // Lists the timers the event dispatcher holds for the worker, with their id, interval and
        // type, so the tests can check the timer itself rather than trusting timerId().
        return QAbstractEventDispatcher::instance()->registeredTimers(&worker);
    }

    // Declared before worker so it is built first and destroyed last; the worker is constructed
    // from its service and data map.
    SessionSafetyRig session;
    std::shared_ptr<Sim::DeviceStateObjects> objects;
    std::atomic<int> rangeReads{0};
    WatchDogWorker worker;
};

TEST_F(WatchDogWorkerTest, KeepComAliveRunsOneCoarseTenSecondTimer)
{
    EXPECT_EQ(worker.timerId(), -1);
    // A second call must not start another timer: exactly one registered timer is expected
    // afterwards.
    worker.keepComAlive();
    worker.keepComAlive();
    ASSERT_EQ(timers().size(), 1);
    EXPECT_EQ(timers()[0].timerId, worker.timerId());
    EXPECT_EQ(timers()[0].interval, 10000);
    EXPECT_EQ(timers()[0].timerType, Qt::CoarseTimer);

    // A beat of another timer does nothing.
    QSignalSpy range(&worker, &WatchDogWorker::activeRangeChanged);
    QTimerEvent stale(worker.timerId() + 1000);
    QCoreApplication::sendEvent(&worker, &stale);
    EXPECT_EQ(range.count(), 0);
    EXPECT_EQ(rangeReads.load(), 0);
}

TEST_F(WatchDogWorkerTest, EveryBeatReportsTheRangeAndAnUnknownValueRepeatsTheLast)
{
    worker.keepComAlive();
    QSignalSpy range(&worker, &WatchDogWorker::activeRangeChanged);
    // Value 2 is expected to be reported as range C on every beat, with one device read per beat.
    ASSERT_TRUE(server().setValue(2056, Sim::DeviceStateObjects::u16(2)));
    beat();
    beat();
    beat();
    ASSERT_EQ(range.count(), 3);
    for (const auto& arguments : range)
        EXPECT_EQ(arguments[0].value<FlameMonitor::Range>(), FlameMonitor::Range::C);
    EXPECT_EQ(rangeReads.load(), 3);

    range.clear();
    ASSERT_TRUE(server().setValue(2056, Sim::DeviceStateObjects::u16(1)));
    beat();
    // Value 7 is expected to be reported as the previously known range B rather than dropped, so
    // there are still two signals for two beats.
    ASSERT_TRUE(server().setValue(2056, Sim::DeviceStateObjects::u16(7)));
    beat();
    ASSERT_EQ(range.count(), 2);
    EXPECT_EQ(range[0][0].value<FlameMonitor::Range>(), FlameMonitor::Range::B);
    EXPECT_EQ(range[1][0].value<FlameMonitor::Range>(), FlameMonitor::Range::B);
}

TEST_F(WatchDogWorkerTest, ABusyClientIsNeverInterrupted)
{
    worker.keepComAlive();
    QSignalSpy range(&worker, &WatchDogWorker::activeRangeChanged);
    // The simulated objects block any read of the hold object until released, which keeps the
    // client busy on the other thread.
    objects->holdReads(true);
    auto held = Vexa::NetworkObject::Create(Sim::DeviceStateObjects::kHoldObject, session.client->dataMap());
    std::thread other([&] { session.service->read({held}); });
    // Beats are sent only once the held read is in progress; before that the client might still
    // look idle.
    while (!objects->isHolding())
        std::this_thread::yield();
    // While the client is busy, no beat may read the range or report one.
    for (int i = 0; i < 3; ++i)
        beat();
    objects->holdReads(false);
    other.join();
    EXPECT_EQ(range.count(), 0);
    EXPECT_EQ(rangeReads.load(), 0);

    // Once the client is idle again the beat reads.
    beat();
    EXPECT_EQ(range.count(), 1);
}

TEST_F(WatchDogWorkerTest, ALostLinkSkipsTheBeatInsteadOfWaitingForTheRetries)
{
    worker.keepComAlive();
    // With the link down, the read on the other thread fails, and that failure is what moves the
    // service out of Connected.
    session.rig.transport->setLinkUp(false);
    auto probe = Vexa::NetworkObject::Create(2056, session.client->dataMap());
    // Only a failed request tells the service that the link is gone; the service then retries
    // the read on its own thread.
    std::thread lost([&] { session.service->read({probe}); });
    while (session.service->state() == Vexa::TavoService::ConnectionState::Connected)
        std::this_thread::yield();
    QSignalSpy range(&worker, &WatchDogWorker::activeRangeChanged);
    const int reads = rangeReads.load();
    const auto started = std::chrono::steady_clock::now();
    beat();
    // The beat must return quickly instead of waiting for the service's retries. It must also not
    // read the range or emit a signal.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(range.count(), 0);
    EXPECT_EQ(rangeReads.load(), reads);
    // Bringing the link back lets the retried read on the other thread complete so the join
    // returns.
    session.rig.transport->setLinkUp(true);
    lost.join();
}

TEST_F(WatchDogWorkerTest, ShutdownStopsTheTimerAndReleasesTheSession)
{
    QSignalSpy down(&worker, &WatchDogWorker::hasShutdown);
    // Shutting down a worker whose timer was never started still reports hasShutdown once.
    worker.shutdown();
    EXPECT_EQ(down.count(), 1);

    WatchDogWorker running(session.service, session.client->dataMap());
    running.keepComAlive();
    const long uses = session.service.use_count();
    QSignalSpy runningDown(&running, &WatchDogWorker::hasShutdown);
    running.shutdown();
    EXPECT_EQ(runningDown.count(), 1);
    EXPECT_EQ(running.timerId(), -1);
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&running).isEmpty());
    // Shutdown must drop the worker's own reference to the service: exactly one less use than
    // while it was running.
    EXPECT_EQ(session.service.use_count(), uses - 1);
}

} // namespace

// The handler/worker framework through real threads: a handler in the test's (GUI) thread,
// its workers in the shared worker thread, every report travelling as a queued signal.

#include "shell/framework/base_handler.h"
#include "shell/framework/base_worker.h"
#include "shell/framework/generic_worker.h"
#include "shell/framework/worker_thread.h"

#include "app/shell/queued_wait.h"
#include "support/qt_print.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using QueuedWait::kWaitMs;
using QueuedWait::waitUntil;

// TestHandler makes BaseHandler's protected worker-management and setter calls public so the tests
// can drive them. It also counts how often the allWorkersShutDown hook runs.
class TestHandler : public BaseHandler {
public:
    using BaseHandler::addWorker;
    using BaseHandler::releaseWorker;
    using BaseHandler::setInitialized;
    using BaseHandler::setWorkerError;
    using BaseHandler::shutdownWorker;

    // Read in the shutdown test, which expects exactly 1 after both workers report and still 1
    // after a stray extra report.
    int shutDownCalls = 0;

protected:
    void allWorkersShutDown() override { ++shutDownCalls; }
};

// A worker whose reports the test triggers; each call runs in the worker thread.
class ScriptedWorker : public BaseWorker {
    Q_OBJECT

public:
    // Reports the thread the destructor runs in, so tests can check that a worker is destroyed in
    // the worker thread. The guard matters because calling an empty std::function throws.
    ~ScriptedWorker() override
    {
        if (onDestroyed)
            onDestroyed(QThread::currentThread());
    }

    // QTimer::singleShot with this as context queues the step into the event loop of the thread
    // the worker lives in, which is the worker thread after addWorker. Steps run there one after
    // another, in posting order.
    void post(std::function<void(ScriptedWorker&)> step)
    {
        QTimer::singleShot(0, this, [this, step = std::move(step)] { step(*this); });
    }
    // setBusy is called in the worker thread, so the handler only sees the change once the
    // resulting report reaches its own thread.
    void reportBusy(bool busy)
    {
        post([busy](ScriptedWorker& w) { w.setBusy(busy); });
    }
    // Everything this worker emitted before reaches the handler before marker() arrives.
    void postMarker()
    {
        post([](ScriptedWorker& w) { emit w.marker(); });
    }

    // Called from the destructor in the worker thread, so the lambdas given here store into
    // atomics.
    std::function<void(QThread*)> onDestroyed;

signals:
    void marker();

public slots:
    // Records the thread before emitting hasShutdown, so a directly connected slot can already
    // read it. The atomic is needed because it is written in the worker thread and read in the
    // test's thread.
    void shutdown() override
    {
        shutdownThread = QThread::currentThread();
        emit hasShutdown();
    }

public:
    std::atomic<QThread*> shutdownThread{nullptr};
};

// Posts the marker and spins the test thread's loop until the marker arrives. Any report the
// worker emitted earlier was queued to this thread before the marker, so those reports have been
// handled once this returns.
void drain(ScriptedWorker& worker)
{
    // The receiver lives in the test's thread, so the cross-thread connection is queued. seen is
    // only touched in this thread, so a plain bool is enough.
    QObject receiver;
    bool seen = false;
    QObject::connect(&worker, &ScriptedWorker::marker, &receiver, [&] { seen = true; });
    worker.postMarker();
    ASSERT_TRUE(waitUntil([&] { return seen; }));
}

class WorkerFrameworkTest : public ::testing::Test {
protected:
    // Registering Result lets it travel as an argument of a queued signal between threads. The
    // shared worker thread is created once for the whole suite.
    static void SetUpTestSuite()
    {
        qRegisterMetaType<Result>("Result");
        WorkerThread::create();
    }
};

TEST_F(WorkerFrameworkTest, AddWorkerMovesItIntoTheOneWorkerThread)
{
    TestHandler handler;
    auto* first = new ScriptedWorker;
    auto* second = new ScriptedWorker;
    handler.addWorker(first);
    handler.addWorker(second);

    // Both workers land in the same thread, and that thread is not the test's.
    EXPECT_EQ(first->thread(), WorkerThread::thread());
    EXPECT_EQ(second->thread(), WorkerThread::thread());
    EXPECT_NE(WorkerThread::thread(), QThread::currentThread());
    EXPECT_TRUE(WorkerThread::thread()->isRunning());
    EXPECT_EQ(handler.workerCount(), 2);
}

// The handler's busy flag is busy-if-any-worker-is-busy. The first worker turning busy announces
// true (count 1), the second adds nothing, and only the last one going idle announces false (count
// 2).
TEST_F(WorkerFrameworkTest, TwoBusyWorkersMakeOneBusyPeriod)
{
    TestHandler handler;
    auto* first = new ScriptedWorker;
    auto* second = new ScriptedWorker;
    handler.addWorker(first);
    handler.addWorker(second);
    QSignalSpy busy(&handler, &BaseHandler::isBusyChanged);

    first->reportBusy(true);
    second->reportBusy(true);
    drain(*first);
    drain(*second);
    ASSERT_EQ(busy.count(), 1);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_TRUE(handler.isBusy());

    first->reportBusy(false);
    drain(*first);
    EXPECT_EQ(busy.count(), 1) << "one worker is still busy";
    EXPECT_TRUE(handler.isBusy());

    second->reportBusy(false);
    drain(*second);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_FALSE(handler.isBusy());
}

// Each setBusy repeat is ignored. Turning busy first empties the task message and notifies with
// the message already empty, and only then announces busy.
TEST_F(WorkerFrameworkTest, BecomingBusyClearsTheTaskMessageBeforeAnnouncingIt)
{
    TestHandler handler;
    handler.setTaskSucceeded(true, QStringLiteral("saved"));
    QStringList order;
    // The slot reads taskMessage at the time of the signal, which shows whether the clearing
    // happened before the notification.
    QObject::connect(&handler, &BaseHandler::taskSucceededChanged, [&] { order << "taskSucceededChanged:" + handler.taskMessage(); });
    QObject::connect(&handler, &BaseHandler::isBusyChanged, [&](bool b) { order << QStringLiteral("isBusyChanged:%1").arg(b); });

    handler.setBusy(true);
    handler.setBusy(true);
    handler.setBusy(false);
    handler.setBusy(false);

    EXPECT_EQ(order, (QStringList{"taskSucceededChanged:", "isBusyChanged:1", "isBusyChanged:0"}));
    EXPECT_TRUE(handler.taskSucceeded()) << "only the message is cleared";
}

TEST_F(WorkerFrameworkTest, SettersNotifyOnlyOnChangeExceptTheWorkerError)
{
    TestHandler handler;
    QSignalSpy outcome(&handler, &BaseHandler::taskSucceededChanged);
    QSignalSpy error(&handler, &BaseHandler::workerErrorChanged);
    QSignalSpy progress(&handler, &BaseHandler::progressChanged);
    QSignalSpy message(&handler, &BaseHandler::workMessageChanged);
    QSignalSpy inProgress(&handler, &BaseHandler::taskInProgressChanged);
    QSignalSpy initialized(&handler, &BaseHandler::isInitializedChanged);

    handler.setTaskSucceeded(false, QString()); // the initial values
    handler.setTaskSucceeded(true, QStringLiteral("done"));
    handler.setTaskSucceeded(true, QStringLiteral("done"));
    handler.setTaskSucceeded(true, QStringLiteral("other"));
    // Worked count: the first call equals the initial state and the repeat of "done" equals the
    // current state, so only "done" and the switch to "other" notify. That gives 2.
    EXPECT_EQ(outcome.count(), 2);

    handler.setWorkerError(QStringLiteral("lost"));
    handler.setWorkerError(QStringLiteral("lost"));
    // Unlike the other setters, the worker error notifies on every call, even with the same text.
    EXPECT_EQ(error.count(), 2);

    handler.setProgress(0);
    handler.setProgress(30);
    handler.setProgress(30);
    // setProgress(0) matches the initial progress, so only the step to 30 notifies.
    EXPECT_EQ(progress.count(), 1);

    handler.setWorkMessage(QStringLiteral("reading"));
    handler.setWorkMessage(QStringLiteral("reading"));
    EXPECT_EQ(message.count(), 1);

    handler.setTaskInProgress(false);
    handler.setTaskInProgress(true);
    EXPECT_EQ(inProgress.count(), 1);

    handler.setInitialized();
    EXPECT_TRUE(handler.isInitialized());
    EXPECT_EQ(initialized.count(), 1);
}

TEST_F(WorkerFrameworkTest, ConfirmingTheResultKeepsTheOutcomeAndDropsTheMessage)
{
    TestHandler handler;
    handler.setTaskSucceeded(true, QStringLiteral("Settings written"));
    QSignalSpy outcome(&handler, &BaseHandler::taskSucceededChanged);

    // Confirming notifies once, clears only the message and leaves the success flag as it was.
    handler.confirmTaskResult();

    EXPECT_EQ(outcome.count(), 1);
    EXPECT_TRUE(handler.taskSucceeded());
    EXPECT_TRUE(handler.taskMessage().isEmpty());
}

// Everything the interface sees of one GenericWorker job, in arrival order.
struct JobTrace {
    // Appended only from slots running in the test's thread: the handler's signals are emitted
    // there, and finished is delivered through the handler as context.
    QStringList events;
    Result finished;
    // Worker-thread times of the last progress report and of the end of the progress display.
    std::mutex mutex;
    std::chrono::steady_clock::time_point fullBarAt;
    std::chrono::steady_clock::time_point barOffAt;
};

void trace(TestHandler& handler, GenericWorker& worker, JobTrace& t)
{
    QObject::connect(&handler, &BaseHandler::taskInProgressChanged, [&] { t.events << QStringLiteral("taskInProgress:%1").arg(handler.taskInProgress()); });
    QObject::connect(&handler, &BaseHandler::isBusyChanged, [&](bool b) { t.events << QStringLiteral("busy:%1").arg(b); });
    QObject::connect(&handler, &BaseHandler::taskSucceededChanged, [&] { t.events << QStringLiteral("taskSucceededChanged:%1").arg(handler.taskSucceeded()); });
    QObject::connect(&handler, &BaseHandler::hasProgressChanged, [&](bool b) { t.events << QStringLiteral("hasProgress:%1").arg(b); });
    QObject::connect(&handler, &BaseHandler::progressChanged, [&](int p) { t.events << QStringLiteral("progress:%1").arg(p); });
    QObject::connect(&worker, &GenericWorker::finished, &handler, [&](const Result& r) {
        t.events << QStringLiteral("finished:%1").arg(r.code);
        t.finished = r;
    });
    // A direct connection takes the timestamp in the worker thread at the moment of emission, not
    // when a queued copy is handled later. This measures the real pause between the full bar and
    // its removal.
    QObject::connect(&worker, &BaseWorker::workProgress, &worker, [&](int p) {
        std::lock_guard lock(t.mutex);
        if (p == 100)
            t.fullBarAt = std::chrono::steady_clock::now();
    }, Qt::DirectConnection);
    QObject::connect(&worker, &BaseWorker::hasWorkProgressChanged, &worker, [&](bool on) {
        std::lock_guard lock(t.mutex);
        if (!on)
            t.barOffAt = std::chrono::steady_clock::now();
    }, Qt::DirectConnection);
}

struct JobCase {
    const char* name;
    // The job is given a callback it can call with a percentage, and it returns the Result the
    // worker reports.
    std::function<Result(std::function<void(int)>)> work;
    int expectedCode;
    bool expectedSucceeded;
};

// Lets gtest print a case by its name rather than dumping its bytes.
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class GenericWorkerJobTest : public WorkerFrameworkTest, public ::testing::WithParamInterface<JobCase> {};

TEST_P(GenericWorkerJobTest, ReportsInTheOrderTheInterfaceReliesOn)
{
    const JobCase& c = GetParam();
    // Given to the GenericWorker; the check at the end expects the 100 % bar to stay at least this
    // long before the progress display is switched off.
    constexpr auto kPause = 40ms;
    TestHandler handler;
    auto* worker = new GenericWorker(kPause);
    handler.addWorker(worker);
    JobTrace t;
    trace(handler, *worker, t);
    QSignalSpy task(&handler, &BaseHandler::taskInProgressChanged);

    worker->execute(c.work);
    // taskInProgressChanged fires once on start and once at the very end, so two emissions mean
    // the job's reports have all been handled.
    ASSERT_TRUE(waitUntil([&] { return task.count() == 2; })); // on, then off

    const QString succeeded = c.expectedSucceeded ? "1" : "0";
    // The order expected for a job reporting 40 %: the result arrives before the bar is filled to
    // 100 %, then the bar is hidden and reset, and busy is dropped. The outcome and taskInProgress
    // come last.
    const QStringList expected{
        "taskInProgress:1",
        "taskSucceededChanged:0", // becoming busy clears the last message first
        "busy:1",
        "hasProgress:1",
        "progress:40",
        QStringLiteral("finished:%1").arg(c.expectedCode),
        "progress:100",
        "hasProgress:0",
        "progress:0",
        "busy:0",
    };
    QStringList tail{"taskInProgress:0"};
    if (c.expectedSucceeded)
        tail.prepend("taskSucceededChanged:1"); // a failure leaves the outcome at its value, false
    EXPECT_EQ(t.events, expected + tail);
    EXPECT_EQ(handler.taskSucceeded(), c.expectedSucceeded);
    EXPECT_TRUE(handler.taskMessage().isEmpty());
    EXPECT_FALSE(handler.isBusy());
    EXPECT_EQ(t.finished.code, c.expectedCode);

    // The worker thread wrote both times under this mutex.
    std::lock_guard lock(t.mutex);
    EXPECT_GE(t.barOffAt - t.fullBarAt, kPause) << "the full bar stays for the pause";
}

// The thrown exception is expected to come out like a plain failure: code 1 and no success. The
// name generator makes each case's name its test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, GenericWorkerJobTest,
    ::testing::Values(
        JobCase{"success", [](std::function<void(int)> p) { p(40); return Result::success(); }, 0, true},
        JobCase{"failure", [](std::function<void(int)> p) { p(40); return Result::failure(); }, 1, false},
        JobCase{"exception", [](std::function<void(int)> p) -> Result { p(40); throw std::runtime_error("disk gone"); }, 1, false}),
    [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

// A job that never reports progress, run with no pause, changes neither busy nor taskInProgress.
// Only finished carries its Result, whose payload is stored as a std::any.
TEST_F(WorkerFrameworkTest, AJobWithoutProgressOnlyReportsItsResult)
{
    TestHandler handler;
    auto* worker = new GenericWorker(0ms);
    handler.addWorker(worker);
    QSignalSpy busy(&handler, &BaseHandler::isBusyChanged);
    QSignalSpy task(&handler, &BaseHandler::taskInProgressChanged);
    std::optional<Result> result;
    QObject::connect(worker, &GenericWorker::finished, &handler, [&](const Result& r) { result = r; });
    // Atomic because the job writes it in the worker thread.
    std::atomic<QThread*> ranIn{nullptr};

    worker->execute([&] {
        ranIn = QThread::currentThread();
        return Result::failure(std::string("payload"));
    });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));

    EXPECT_EQ(result->code, 1);
    EXPECT_EQ(std::any_cast<std::string>(result->value), "payload");
    EXPECT_EQ(ranIn.load(), WorkerThread::thread());
    EXPECT_EQ(busy.count(), 0);
    EXPECT_EQ(task.count(), 0);
}

TEST_F(WorkerFrameworkTest, PostedJobsRunInPostingOrder)
{
    TestHandler handler;
    auto* worker = new GenericWorker(0ms);
    handler.addWorker(worker);
    int finished = 0;
    QObject::connect(worker, &GenericWorker::finished, &handler, [&] { ++finished; });
    // Filled by the jobs in the worker thread, so it is guarded by the mutex below.
    std::vector<int> order;
    std::mutex mutex;
    for (int i = 0; i < 5; ++i)
        worker->execute([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            return Result::success();
        });
    ASSERT_TRUE(waitUntil([&] { return finished == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// workerCount drops as each worker's hasShutdown is handled, and allWorkersShutDown runs when it
// reaches zero.
TEST_F(WorkerFrameworkTest, AllWorkersShutDownRunsOnceAfterTheLastWorker)
{
    TestHandler handler;
    auto* first = new ScriptedWorker;
    auto* second = new ScriptedWorker;
    handler.addWorker(first);
    handler.addWorker(second);

    handler.shutdownWorker(first);
    drain(*first);
    EXPECT_EQ(handler.workerCount(), 1);
    EXPECT_EQ(handler.shutDownCalls, 0);

    handler.shutdownWorker(second);
    drain(*second);
    EXPECT_EQ(handler.workerCount(), 0);
    EXPECT_EQ(handler.shutDownCalls, 1);
    EXPECT_EQ(first->shutdownThread.load(), WorkerThread::thread());

    // A stray second report changes nothing.
    second->post([](ScriptedWorker& w) { emit w.hasShutdown(); });
    // The duplicate hasShutdown from an already removed worker must neither drop the count below
    // zero nor run the hook again.
    drain(*second);
    EXPECT_EQ(handler.workerCount(), 0);
    EXPECT_EQ(handler.shutDownCalls, 1);
}

TEST_F(WorkerFrameworkTest, ADestroyedHandlerShutsItsWorkersDownAndDestroysThemInTheirThread)
{
    std::atomic<QThread*> shutdownIn{nullptr};
    std::atomic<QThread*> destroyedIn{nullptr};
    std::atomic<int> jobsRun{0};
    // Outlives the handler's scope, so the queued destroyed notification still has a receiver in
    // this thread.
    QObject receiver;
    bool gone = false;
    {
        TestHandler handler;
        auto* worker = new ScriptedWorker;
        worker->onDestroyed = [&](QThread* t) { destroyedIn = t; };
        handler.addWorker(worker);
        // Queued, so gone is set in the test's thread after the worker thread has destroyed the
        // worker.
        QObject::connect(worker, &QObject::destroyed, &receiver, [&] { gone = true; }, Qt::QueuedConnection);
        // A job already posted still runs before the shutdown.
        worker->post([&](ScriptedWorker& w) {
            ++jobsRun;
            EXPECT_EQ(w.shutdownThread.load(), nullptr);
        });
        // A direct connection runs in the worker thread at the emission itself, where
        // shutdownThread has just been set.
        QObject::connect(worker, &BaseWorker::hasShutdown, worker, [&, worker] { shutdownIn = worker->shutdownThread.load(); }, Qt::DirectConnection);
    }
    ASSERT_TRUE(waitUntil([&] { return gone; }));
    EXPECT_EQ(jobsRun.load(), 1);
    EXPECT_EQ(shutdownIn.load(), WorkerThread::thread());
    EXPECT_EQ(destroyedIn.load(), WorkerThread::thread());
}

// At exit the worker thread first runs what handlers posted last: a worker released right
// before the end is still shut down and destroyed in its thread, not dropped.
TEST_F(WorkerFrameworkTest, FinishingPostedWorkShutsDownAndDestroysReleasedWorkers)
{
    std::atomic<QThread*> shutdownIn{nullptr};
    std::atomic<QThread*> destroyedIn{nullptr};
    {
        TestHandler handler;
        auto* worker = new ScriptedWorker;
        worker->onDestroyed = [&](QThread* t) { destroyedIn = t; };
        // Connected before addWorker moves the worker. The direct connection makes the slot run in
        // the worker thread when the handler's destruction leads to shutdown.
        QObject::connect(worker, &BaseWorker::hasShutdown, worker, [&, worker] { shutdownIn = worker->shutdownThread.load(); },
                         Qt::DirectConnection);
        handler.addWorker(worker);
    }

    // Must report success within kWaitMs. The checks below depend on the shutdown and the deletion
    // queued by the destroyed handler having run in the worker thread.
    ASSERT_TRUE(WorkerThread::finishPostedWork(kWaitMs));

    EXPECT_EQ(shutdownIn.load(), WorkerThread::thread());
    EXPECT_EQ(destroyedIn.load(), WorkerThread::thread());
}

} // namespace

#include "worker_framework_test.moc"

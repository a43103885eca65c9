// The assisted setup's worker as its handler runs it: in the shared worker thread, its steps
// posted there, the records handed over between the threads, against the simulated flame
// monitor on a fake clock.

#include "../auto/auto_setup_rig.h"
#include "manual_setup_cases.h"

#include "setup/manual/manual_setup_worker.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include "app/shell/queued_wait.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

namespace ManualSetupWorkerThreadTest {

constexpr uint16_t kThreadRange = 0;

// What the worker reports, taken in the worker thread under the test's own lock.
class ThreadReports {
public:
    void add(std::function<void(ThreadReports&)> change)
    {
        std::lock_guard lock(m_mutex);
        change(*this);
    }
    template <typename Value>
    Value read(Value ThreadReports::*member) const
    {
        std::lock_guard lock(m_mutex);
        return this->*member;
    }

    std::vector<TaskEnum::Task> started;
    std::vector<float> progress;
    std::vector<TransferResult> results;
    bool destroyed = false;

private:
    mutable std::mutex m_mutex;
};

// The transfer as the handler runs it: the worker in the shared worker thread, its steps posted
// there, the records handed over between the threads.
TEST(ManualSetupWorkerThread, TransferInTheSharedWorkerThread)
{
    WorkerThread::create();
    AutoSetupRig rig;
    FakeWaits waits;
    ThreadReports reports;
    auto* worker = new ManualSetupWorker(rig.master());
    worker->setSleep(waits.sleep());
    worker->setActiveRange(kThreadRange);
    worker->setDeviceType(0x0011723061112000ull);
    QObject::connect(
        worker, &ManualSetupWorker::taskStarted, worker,
        [&reports](TaskEnum::Task t) { reports.add([t](ThreadReports& r) { r.started.push_back(t); }); }, Qt::DirectConnection);
    QObject::connect(
        worker, &ManualSetupWorker::transferProgress, worker,
        [&reports](float p) { reports.add([p](ThreadReports& r) { r.progress.push_back(p); }); }, Qt::DirectConnection);
    QObject::connect(
        worker, &ManualSetupWorker::transferError, worker,
        [&reports](TransferResult t) { reports.add([t](ThreadReports& r) { r.results.push_back(t); }); }, Qt::DirectConnection);
    QObject::connect(
        worker, &QObject::destroyed, [&reports] { reports.add([](ThreadReports& r) { r.destroyed = true; }); });
    WorkerThread::adopt(worker);
    ASSERT_EQ(worker->thread(), WorkerThread::thread());

    // A step read first, so that the record holds the device's values.
    worker->setTask(TaskEnum::SET_FFDT);
    QMetaObject::invokeMethod(worker, "startTask", Qt::QueuedConnection);
    ASSERT_TRUE(QueuedWait::waitUntil([&] { return reports.read(&ThreadReports::started).size() == 1; }));
    const auto proposed = threeAndTwo(worker->currentSettings(), kThreadRange);

    worker->setProposedSettings(proposed);
    worker->setTask(TaskEnum::WRITE_SETTINGS);
    QMetaObject::invokeMethod(worker, "startTask", Qt::QueuedConnection);
    ASSERT_TRUE(QueuedWait::waitUntil([&] { return !reports.read(&ThreadReports::results).empty(); }));
    EXPECT_EQ(reports.read(&ThreadReports::results), std::vector<TransferResult>{TransferResult::Success});
    EXPECT_EQ(reports.read(&ThreadReports::started),
              (std::vector<TaskEnum::Task>{TaskEnum::SET_FFDT, TaskEnum::WRITE_SETTINGS}));
    const auto progress = reports.read(&ThreadReports::progress);
    ASSERT_EQ(progress.size(), 13u);
    EXPECT_EQ(progress[1], 10.0f);
    EXPECT_EQ(rig.deviceValue(SafetyParamId::FFDT, kThreadRange, SafetyDataMap::Section::Section1), proposed.ranges[kThreadRange].ffdt);
    EXPECT_EQ(rig.server().executions(ManualSetupWorker::SaveParameterFunction), 1u);

    // Shut down and destroyed in its own thread, before the simulated device goes.
    WorkerThread::requestShutdown(worker);
    worker->deleteLater();
    ASSERT_TRUE(QueuedWait::waitUntil([&] { return reports.read(&ThreadReports::destroyed); }));
}

} // namespace ManualSetupWorkerThreadTest

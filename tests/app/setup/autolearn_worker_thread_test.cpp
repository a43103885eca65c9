// The worker as a handler uses it: attached to the handler, living in the shared worker
// thread, its read posted there, `ready` arriving queued in the GUI thread, where the records
// are taken.

#include "autolearn_rig.h"

#include "setup/autolearn_worker.h"
#include "shell/framework/base_handler.h"
#include "shell/framework/worker_thread.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using Block = Sim::AutoLearnStorage::Block;

namespace {

class SetupHandler : public BaseHandler {
public:
    using BaseHandler::addWorker;
};

TEST(AutoLearnWorkerThread, ReadPostedIntoTheWorkerThreadReportsReadyInTheGuiThread)
{
    WorkerThread::create();
    AutoLearnRig rig;
    rig.storage->setSet(Block::External, 1001, AutoLearnSets::stored(1));
    rig.storage->setSet(Block::Internal, 100, AutoLearnSets::stored(2));

    SetupHandler handler;
    auto* worker = new AutoLearnWorker(rig.service(), rig.dataMap(), 1);
    handler.addWorker(worker);
    ASSERT_EQ(worker->thread(), WorkerThread::thread());

    bool ready = false;
    QThread* readyIn = nullptr;
    QObject::connect(worker, &AutoLearnWorker::ready, &handler, [&] {
        ready = true;
        readyIn = QThread::currentThread();
    });
    QMetaObject::invokeMethod(worker, &AutoLearnWorker::readAllMetaData, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, 20000));
    EXPECT_EQ(readyIn, QThread::currentThread());

    ASSERT_EQ(worker->dataCount(), AutoLearnWorker::RecordCount);
    EXPECT_EQ(worker->data(0)->flame.storagePosition, 1001u);
    EXPECT_TRUE(worker->data(3)->backlight.valid);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !handler.isBusy(); }, 20000));
}

} // namespace

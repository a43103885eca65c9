#include "shell/framework/worker_thread.h"

#include "shell/framework/base_worker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <memory>
#include <mutex>

namespace {

constexpr int kExitWaitMs = 10000;

class WorkerThreadHolder;
WorkerThreadHolder& holder();

// Holds the thread for the life of the process. It ends when the application object goes
// (or, without one, with the other static objects at exit): it asks the thread to quit and
// waits at most 10 s for it.
class WorkerThreadHolder {
public:
    ~WorkerThreadHolder() { stop(); }

    void stop()
    {
        if (!m_thread || m_thread->isFinished())
            return;
        m_thread->quit();
        if (!m_thread->wait(kExitWaitMs)) {
            qDebug() << "WorkerThread::~WorkerThread(): the worker thread did not end within" << kExitWaitMs << "ms";
            // Destroying a running QThread, or an object of it, aborts the process; leave
            // both to the exit instead.
            (void)m_anchor.release();
            (void)m_thread.release();
        }
    }

    QThread* get()
    {
        std::call_once(m_once, [this] {
            m_thread = std::make_unique<QThread>();
            m_thread->setObjectName(QStringLiteral("WorkerThread"));
            m_anchor = std::make_unique<QObject>();
            m_anchor->moveToThread(m_thread.get());
            m_thread->start(QThread::InheritPriority);
            // Returns once the thread's event loop runs, so that it starts while the
            // application object exists, however short the program's life.
            runPosted(-1);
            // Once the application object is gone, the thread no longer receives posted
            // calls: the shutdown() and the deletion of workers that handlers released at
            // the very end would be dropped. Let them run while it still exists.
            // The thread then ends at once, not with the static objects: its thread-local
            // objects (the cryptography library keeps some for the logins run here) must go
            // while the library's own static objects still exist.
            qAddPostRoutine([] {
                if (!WorkerThread::finishPostedWork(kExitWaitMs))
                    qDebug() << "WorkerThread: the worker thread is still busy at exit";
                holder().stop();
            });
        });
        return m_thread.get();
    }

    QThread* peek() const { return m_thread.get(); }

    // Posts a marker behind everything posted so far and waits until the thread has run it.
    bool runPosted(int timeoutMs)
    {
        auto done = std::make_shared<QSemaphore>();
        QTimer::singleShot(0, m_anchor.get(), [done] { done->release(); });
        return done->tryAcquire(1, timeoutMs);
    }

private:
    std::once_flag m_once;
    std::unique_ptr<QThread> m_thread;
    // Lives in the worker thread, as the receiver of markers; ends after the thread.
    std::unique_ptr<QObject> m_anchor;
};

WorkerThreadHolder& holder()
{
    static WorkerThreadHolder instance;
    return instance;
}

} // namespace

void WorkerThread::create() { holder().get(); }

QThread* WorkerThread::thread() { return holder().peek(); }

void WorkerThread::adopt(BaseWorker* worker)
{
    if (worker)
        worker->moveToThread(holder().get());
}

void WorkerThread::requestShutdown(BaseWorker* worker)
{
    if (!worker)
        return;
    QTimer::singleShot(0, worker, &BaseWorker::shutdown);
}

bool WorkerThread::finishPostedWork(int timeoutMs)
{
    if (!holder().peek() || QThread::currentThread() == holder().peek())
        return true;
    return holder().runPosted(timeoutMs);
}

#pragma once

// The one thread that runs every worker of every handler. Created once at start-up, before
// any handler exists; asked to quit and waited for (at most 10 s) when the process ends.
// When the application object goes, the thread first runs what is still posted to it (at
// most 10 s), so that workers released at the very end still shut down and are destroyed.
//
//   WorkerThread::create();
//   WorkerThread::adopt(worker);           // the worker now lives in the worker thread
//   WorkerThread::requestShutdown(worker); // runs worker->shutdown() after its posted jobs

class BaseWorker;
class QThread;

class WorkerThread {
public:
    WorkerThread() = delete;

    // Creates and starts the thread; does nothing when it already exists.
    static void create();
    // The thread, or nullptr before create.
    static QThread* thread();
    // Moves the worker into the worker thread (creating the thread when needed). Must be
    // called from the thread the worker lives in, i.e. the GUI thread that created it.
    static void adopt(BaseWorker* worker);
    // Posts the worker's shutdown() into its thread, behind the jobs already posted to it.
    static void requestShutdown(BaseWorker* worker);
    // Blocks until the thread has run every call posted to it before this one (true), or
    // timeoutMs has passed (false; -1 waits without limit). Needs the application object.
    static bool finishPostedWork(int timeoutMs);
};

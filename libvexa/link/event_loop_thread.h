#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

// ThreadSanitizer does not see the locks inside the Qt libraries (they are not instrumented),
// so a call handed to another thread through Qt's event queue would look like a race on the
// data it carries. The hand-over below tells it about the ordering that Qt provides.
#if defined(__SANITIZE_THREAD__)
#define VEXA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEXA_THREAD_SANITIZER 1
#endif
#endif

#ifdef VEXA_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace Vexa {

// A thread of its own with a running Qt event loop, for objects whose signals must be delivered
// while their owner blocks (the Bluetooth objects of a transport). Objects are moved into it
// with moveToThread(thread()) and driven with post(). The thread ends in stop(), after a last
// call that runs in it; stop() joins it.
class EventLoopThread {
public:
    EventLoopThread() = default;
    ~EventLoopThread();
    EventLoopThread(const EventLoopThread&) = delete;
    EventLoopThread& operator=(const EventLoopThread&) = delete;

    // Starts the thread and returns once its event loop can take calls; a running thread
    // stays as it is.
    void start();
    bool isRunning() const { return m_thread.joinable(); }
    // The thread's QThread, for moveToThread; null while not running.
    QThread* thread() const { return m_qthread; }

    // Runs last() in the thread (after every call posted before), ends the loop and waits for
    // the thread to finish. Nothing happens when it is not running.
    void stop(std::function<void()> last = {});

    // Runs f in the thread of context, through its event loop, after delay (calls with the same
    // delay keep their order). Dropped when context is destroyed first.
    template <typename F>
    static void post(QObject* context, F&& f, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
#ifdef VEXA_THREAD_SANITIZER
        __tsan_release(context);
        __tsan_ignore_thread_begin();
        auto call = [context, f = std::forward<F>(f)]() mutable {
            __tsan_acquire(context);
            f();
        };
#else
        auto call = std::forward<F>(f);
#endif
        if (delay.count() <= 0)
            QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
        else
            QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(call));
#ifdef VEXA_THREAD_SANITIZER
        __tsan_ignore_thread_end();
#endif
    }

private:
    std::thread m_thread;
    QThread* m_qthread = nullptr;
    QObject* m_anchor = nullptr; // lives in the thread; target of the final call
};

} // namespace Vexa

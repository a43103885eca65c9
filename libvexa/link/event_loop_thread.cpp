#include "event_loop_thread.h"

#include <QEventLoop>
#include <QThread>

namespace Vexa {

EventLoopThread::~EventLoopThread()
{
    stop();
}

void EventLoopThread::start()
{
    if (isRunning())
        return;
    std::promise<std::pair<QThread*, QObject*>> started;
    auto ready = started.get_future();
    m_thread = std::thread([&started] {
        QEventLoop loop;
        QObject anchor;
        started.set_value({QThread::currentThread(), &anchor});
        loop.exec();
    });
    const auto [thread, anchor] = ready.get();
    m_qthread = thread;
    m_anchor = anchor;
}

void EventLoopThread::stop(std::function<void()> last)
{
    if (!isRunning())
        return;
    // The last call waits until this thread has finished posting it: the thread's wake-up
    // channel, which posting writes to, is closed when the thread ends, and that order must be
    // visible to ThreadSanitizer as well.
    std::promise<void> posted;
    post(m_anchor, [last = std::move(last), posted = posted.get_future().share()] {
        posted.wait();
        if (last)
            last();
        QThread::currentThread()->exit(0);
    });
    posted.set_value();
    m_thread.join();
    m_qthread = nullptr;
    m_anchor = nullptr;
}

} // namespace Vexa

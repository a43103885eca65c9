#include "shell/framework/model_change_queue.h"

#include <QDebug>
#include <QObject>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int ModelChangeQueue::makeEventDescriptor() { return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

ModelChangeQueue::ModelChangeQueue(WakeDescriptorMaker makeWakeDescriptor)
    : m_owner(std::this_thread::get_id())
{
    m_wakeFd = makeWakeDescriptor();
    if (m_wakeFd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_wakeFd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { onWake(); });
    } else {
        // Changes from other threads still arrive, through Qt's event queue.
        qDebug() << "ModelChangeQueue::ModelChangeQueue(): no event descriptor:" << std::strerror(errno)
                 << "- waking the model's thread by queued calls";
        m_fallback = std::make_unique<QObject>();
    }
}

ModelChangeQueue::~ModelChangeQueue()
{
    m_notifier.reset();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void ModelChangeQueue::post(std::function<void()> change)
{
    if (inOwnerThread()) {
        drain();
        change();
        return;
    }
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_pending.empty();
        m_pending.push_back(std::move(change));
    }
    // A non-empty queue already has a wake on its way, or is being drained right now and the
    // drain takes this change as well.
    if (wasEmpty)
        wake();
}

void ModelChangeQueue::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_draining};
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(m_mutex);
            batch.swap(m_pending);
        }
        if (batch.empty())
            return;
        for (auto& change : batch)
            change();
    }
}

void ModelChangeQueue::wake()
{
    if (m_wakeFd >= 0) {
        const eventfd_t one = 1;
        // Fails only when the counter would overflow, and then a wake is pending anyway.
        if (::write(m_wakeFd, &one, sizeof one) < 0) {
        }
        return;
    }
    QMetaObject::invokeMethod(m_fallback.get(), [this] { drain(); }, Qt::QueuedConnection);
}

void ModelChangeQueue::onWake()
{
    // Reset the descriptor before taking the queue: a change queued after this read wakes
    // the loop again.
    eventfd_t count = 0;
    if (::read(m_wakeFd, &count, sizeof count) < 0) {
        // Nothing to reset: an earlier drain already took what this wake announced.
    }
    drain();
}

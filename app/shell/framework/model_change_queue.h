#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;
class QSocketNotifier;

// Brings changes of a list model from any thread into the thread the model lives in (the GUI
// thread), in the order they were handed over, so that every insert, reset and data change is
// announced where the views read the model.
//
// A change handed over in the model's own thread runs at once, after the changes other
// threads queued before it. A change from another thread is queued and runs from the model's
// event loop. The queue wakes that loop through an event file descriptor watched by a socket
// notifier of its own, and the changes themselves pass under a standard mutex: nothing of Qt's
// crosses the threads, so the hand-off is visible to the thread sanitizer as well.
//
// Create the queue in the model's thread (normally as a member of the model) and keep the
// model in that thread. Changes still queued when the queue goes are dropped; a writer must
// not hand over changes after the model is gone.
class ModelChangeQueue {
public:
    // Makes the non-blocking event descriptor that wakes the owner's thread: -1 with errno set
    // when there is none.
    using WakeDescriptorMaker = int (*)();
    static int makeEventDescriptor();

    explicit ModelChangeQueue(WakeDescriptorMaker makeWakeDescriptor = &makeEventDescriptor);
    ~ModelChangeQueue();
    ModelChangeQueue(const ModelChangeQueue&) = delete;
    ModelChangeQueue& operator=(const ModelChangeQueue&) = delete;

    // Any thread.
    void post(std::function<void()> change);
    // In the owner's thread: runs every change queued so far. A change that hands over a
    // further change from inside a running one has it run at once.
    void drain();
    bool inOwnerThread() const { return std::this_thread::get_id() == m_owner; }

private:
    void wake();
    void onWake();

    const std::thread::id m_owner;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
    int m_wakeFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Context of the queued-call wake used only when no event descriptor could be made.
    std::unique_ptr<QObject> m_fallback;
    bool m_draining = false;
};

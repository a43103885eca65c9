#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

// Blocks the calling thread in a local event loop until a signal arrives or a time-out
// passes. Signals from other threads reach the loop as queued connections.
class SignalWaiter {
public:
    SignalWaiter() = default;

    template <typename Sender, typename Signal>
    SignalWaiter(const Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_loop, &QEventLoop::quit);
    }

    SignalWaiter(const SignalWaiter&) = delete;
    SignalWaiter& operator=(const SignalWaiter&) = delete;

    void startTimeOut(std::chrono::milliseconds t);
    bool hasTimeOut() const;
    // The first function given stays connected; later calls only change the interval.
    void whileWaiting(std::chrono::milliseconds interval, std::function<void()> f);
    void wait();

private:
    QEventLoop m_loop;
    QTimer* m_timeOut = nullptr; // children of m_loop
    QTimer* m_periodic = nullptr;
};

/*
 * Runs a QEventLoop until a connected signal or a timer quits it. The time-out and periodic timers
 * are made on first use as children of the loop and then reused. wait runs the periodic timer only
 * while the loop runs.
 */
#include "signal_waiter.h"

void SignalWaiter::startTimeOut(std::chrono::milliseconds t)
{
    if (m_timeOut == nullptr) {
        m_timeOut = new QTimer(&m_loop);
        m_timeOut->setSingleShot(true);
        QObject::connect(m_timeOut, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    }
    // Starting a running timer begins the full time-out again.
    m_timeOut->start(t);
}

bool SignalWaiter::hasTimeOut() const
{
    // A fired single-shot timer is inactive and reports -1.
    return m_timeOut != nullptr && m_timeOut->remainingTime() < 1;
}

void SignalWaiter::whileWaiting(std::chrono::milliseconds interval, std::function<void()> f)
{
    if (m_periodic == nullptr) {
        m_periodic = new QTimer(&m_loop);
        QObject::connect(m_periodic, &QTimer::timeout, &m_loop, std::move(f));
    }
    m_periodic->setSingleShot(false);
    m_periodic->setInterval(interval);
}

void SignalWaiter::wait()
{
    if (m_periodic != nullptr)
        m_periodic->start();
    m_loop.exec();
    if (m_periodic != nullptr)
        m_periodic->stop();
}

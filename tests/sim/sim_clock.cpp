/*
 * Implements both clocks: SystemClock reads the wall clock and sleeps on pause, while ManualClock
 * keeps its own time under one mutex and moves only on pause or advance.
 */
#include "sim_clock.h"

#include <thread>

namespace Sim {

Clock::TimePoint SystemClock::now() const
{
    return std::chrono::system_clock::now();
}

void SystemClock::pause(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

ManualClock::ManualClock(TimePoint start)
    : m_now(start)
{
}

Clock::TimePoint ManualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void ManualClock::pause(std::chrono::milliseconds duration)
{
    std::lock_guard lock(m_mutex);
    m_now += duration;
    // Only pause adds to the running total, so advance moves time without counting as a wait.
    m_paused += duration;
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    std::lock_guard lock(m_mutex);
    m_now += duration;
}

std::chrono::milliseconds ManualClock::paused() const
{
    std::lock_guard lock(m_mutex);
    return m_paused;
}

} // namespace Sim

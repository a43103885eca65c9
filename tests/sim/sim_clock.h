#pragma once

#include <chrono>
#include <memory>
#include <mutex>

namespace Sim {

// Where the simulated device reads the time and waits. Tests inject a ManualClock so that
// waits of seconds (link latency, retry pauses, lockouts) cost no real time.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

// The real system clock; pause sleeps the calling thread.
class SystemClock : public Clock {
public:
    TimePoint now() const override;
    void pause(std::chrono::milliseconds duration) override;
};

// A clock that only moves when told: pause returns at once and moves it forward, as if the
// wait had passed. Safe to use from several threads.
class ManualClock : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{} + std::chrono::hours(24 * 365 * 50));

    TimePoint now() const override;
    void pause(std::chrono::milliseconds duration) override;
    void advance(std::chrono::milliseconds duration);
    // Sum of every pause so far.
    std::chrono::milliseconds paused() const;

private:
    mutable std::mutex m_mutex;
    TimePoint m_now;
    std::chrono::milliseconds m_paused{0};
};

} // namespace Sim

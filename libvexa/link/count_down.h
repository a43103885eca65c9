#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// A deadline on the system clock: start() arms it, remaining() counts down and turns
// negative once the deadline has passed. A clock of the caller's may stand in for the
// system clock (tests that run long waits on a clock of their own).
class CountDown {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit CountDown(std::chrono::microseconds defaultDuration, Clock clock = {});

    void start();
    void start(std::chrono::microseconds duration);
    std::chrono::milliseconds remaining() const;
    bool lapsed() const { return remaining().count() <= 0; }

private:
    int64_t nowTicks() const;

    Clock m_clock;
    int64_t m_startTicks = 0; // 100-ns ticks of the system clock
    std::chrono::microseconds m_running{0};
    std::chrono::microseconds m_default;
};

#pragma once

#include <chrono>
#include <cstdint>

// A deadline on the system clock: start() arms it, remaining() counts down and turns
// negative once the deadline has passed.
class CountDown {
public:
    explicit CountDown(std::chrono::microseconds defaultDuration);

    void start();
    void start(std::chrono::microseconds duration);
    std::chrono::milliseconds remaining() const;
    bool lapsed() const { return remaining().count() <= 0; }

private:
    int64_t m_startTicks = 0; // 100-ns ticks of the system clock
    std::chrono::microseconds m_running{0};
    std::chrono::microseconds m_default;
};

/*
 * Measures a deadline in 100-ns ticks. start() records the clock reading and the duration, and
 * remaining() subtracts the current reading from start plus duration.
 */
#include "count_down.h"

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

} // namespace

CountDown::CountDown(std::chrono::microseconds defaultDuration, Clock clock)
    : m_clock(std::move(clock))
    , m_default(defaultDuration)
{
}

int64_t CountDown::nowTicks() const
{
    // An empty clock falls back to the system clock.
    const auto now = m_clock ? m_clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count();
}

void CountDown::start()
{
    start(m_default);
}

void CountDown::start(std::chrono::microseconds duration)
{
    m_running = duration;
    m_startTicks = nowTicks();
}

std::chrono::milliseconds CountDown::remaining() const
{
    const int64_t deadline = m_startTicks + std::chrono::duration_cast<Ticks>(m_running).count();
    // 10,000 ticks make 1 ms, and the division truncates toward zero. So 9,999 ticks left give 0
    // ms, and lapsed() already reports true.
    return std::chrono::milliseconds((deadline - nowTicks()) / 10000);
}

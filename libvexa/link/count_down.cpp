#include "count_down.h"

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

int64_t nowTicks()
{
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

CountDown::CountDown(std::chrono::microseconds defaultDuration)
    : m_default(defaultDuration)
{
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
    return std::chrono::milliseconds((deadline - nowTicks()) / 10000);
}

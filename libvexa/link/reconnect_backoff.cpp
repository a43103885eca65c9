#include "reconnect_backoff.h"

#include <algorithm>

namespace Vexa {

void ReconnectBackoff::linkUp()
{
    m_lostAt.reset();
    m_attempts = 0;
}

std::optional<ReconnectBackoff::Milliseconds> ReconnectBackoff::nextPause(Clock::time_point now)
{
    if (!m_lostAt)
        m_lostAt = now;
    if (now - *m_lostAt >= m_policy.giveUpAfter)
        return std::nullopt;
    // Doubling stops once the longest pause is reached, so it cannot overflow.
    Milliseconds pause = m_policy.firstPause;
    for (uint32_t i = 0; i < m_attempts && pause < m_policy.longestPause; ++i)
        pause *= 2;
    ++m_attempts;
    return std::min(pause, m_policy.longestPause);
}

} // namespace Vexa

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Vexa {

// The pauses between reconnect attempts double from the first to the longest; after the
// give-up time since the loss no attempt follows.
struct ReconnectPolicy {
    std::chrono::milliseconds firstPause{250};
    std::chrono::milliseconds longestPause{5000};
    std::chrono::milliseconds giveUpAfter{60000};
};

// When to try again after a link was lost: the pauses between attempts double from the first
// to the longest one, and once the link has been down for the give-up time no attempt follows.
// A link that came back up starts the count afresh.
class ReconnectBackoff {
public:
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;

    using Policy = ReconnectPolicy;

    explicit ReconnectBackoff(Policy policy = {}) : m_policy(policy) {}

    // The link is up (again).
    void linkUp();
    // The pause before the next attempt, for a loss (or failed attempt) seen at now; nothing
    // when the link has been down too long. The first call after linkUp marks the loss.
    std::optional<Milliseconds> nextPause(Clock::time_point now);

    uint32_t attempts() const { return m_attempts; }
    const Policy& policy() const { return m_policy; }

private:
    Policy m_policy;
    std::optional<Clock::time_point> m_lostAt;
    uint32_t m_attempts = 0;
};

} // namespace Vexa

// Pauses between reconnect attempts: doubling up to the longest pause, the give-up bound
// counted from the loss, and a fresh count once the link is back.

#include "link/reconnect_backoff.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Vexa::ReconnectBackoff;

TEST(ReconnectBackoff, PausesDoubleUpToTheLongestAndStopAtTheGiveUpTime)
{
    ReconnectBackoff backoff({.firstPause = 250ms, .longestPause = 2000ms, .giveUpAfter = 10000ms});
    const auto lost = ReconnectBackoff::Clock::time_point{} + 1h;
    auto now = lost;
    std::vector<std::chrono::milliseconds> pauses;
    while (const auto pause = backoff.nextPause(now)) {
        pauses.push_back(*pause);
        now += *pause + 100ms; // each attempt takes a while to fail
        ASSERT_LT(pauses.size(), 100u) << "never gives up";
    }
    const std::vector<std::chrono::milliseconds> expected{250ms, 500ms, 1000ms, 2000ms, 2000ms, 2000ms, 2000ms};
    EXPECT_EQ(pauses, expected);
    EXPECT_GE(now - lost, 10000ms);
    EXPECT_EQ(backoff.attempts(), expected.size());
    // Once given up it stays so for this loss.
    EXPECT_FALSE(backoff.nextPause(now + 1h));
}

TEST(ReconnectBackoff, ALinkThatCameBackStartsAFreshCount)
{
    ReconnectBackoff backoff({.firstPause = 100ms, .longestPause = 5000ms, .giveUpAfter = 1000ms});
    const auto start = ReconnectBackoff::Clock::time_point{} + 1h;
    EXPECT_EQ(backoff.nextPause(start), 100ms);
    EXPECT_EQ(backoff.nextPause(start + 200ms), 200ms);
    backoff.linkUp();
    // A new loss long after the first: counted from its own start.
    EXPECT_EQ(backoff.nextPause(start + 1h), 100ms);
    EXPECT_EQ(backoff.nextPause(start + 1h + 999ms), 200ms);
    EXPECT_FALSE(backoff.nextPause(start + 1h + 1000ms));
}

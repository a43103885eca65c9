#include "link/count_down.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

TEST(CountDown, StartsWithTheWholeDurationAndTruncatesTowardZero)
{
    // A busy CI machine may pause the test between the calls, so the bound below leaves room
    // for that; what must hold is that the count starts at the full duration, never above it.
    CountDown c(5s);
    c.start();
    const auto left = c.remaining();
    EXPECT_LE(left, 5000ms);
    EXPECT_GT(left, 4000ms);
    EXPECT_FALSE(c.lapsed());

    // Less than one whole millisecond left already counts as lapsed.
    c.start(999us);
    EXPECT_LE(c.remaining().count(), 0);
    EXPECT_TRUE(c.lapsed());
}

TEST(CountDown, LapsesAfterTheDeadlineAndGoesNegative)
{
    CountDown c(1h);
    c.start(1ms);
    std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(c.lapsed());
    EXPECT_LT(c.remaining().count(), 0);
    c.start();
    EXPECT_FALSE(c.lapsed());
    EXPECT_GT(c.remaining(), 59min);
}

// With a clock of the caller's the count-down moves only when that clock does, and to the
// exact millisecond (truncated toward zero, as on the system clock).
TEST(CountDown, FollowsAnInjectedClock)
{
    auto now = std::chrono::system_clock::time_point{} + 1000h;
    CountDown c(5s, [&now] { return now; });
    c.start();
    EXPECT_EQ(c.remaining(), 5000ms);
    now += 4999ms + 500us;
    EXPECT_EQ(c.remaining(), 0ms);
    EXPECT_TRUE(c.lapsed());
    now += 1500us;
    EXPECT_EQ(c.remaining(), -1ms);
}

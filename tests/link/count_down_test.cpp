#include "link/count_down.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

TEST(CountDown, FiveMillisecondsReportsFiveAtOnce)
{
    CountDown c(5000us);
    c.start();
    const auto left = c.remaining().count();
    EXPECT_GE(left, 4);
    EXPECT_LE(left, 5);
    EXPECT_FALSE(c.lapsed());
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

/*
 * Checks SignalWaiter: wait() returns when the connected signal fires or when the time-out set by
 * startTimeOut runs out, hasTimeOut tells which of the two ended it, and whileWaiting runs a
 * function at a period for as long as the wait lasts.
 */
#include "link/signal_waiter.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace std::chrono_literals;

TEST(SignalWaiter, TimeOutStateBeforeDuringAndAfter)
{
    SignalWaiter waiter;
    EXPECT_FALSE(waiter.hasTimeOut());
    waiter.startTimeOut(10s);
    EXPECT_FALSE(waiter.hasTimeOut());
    // A later call restarts the same timer with the new time.
    waiter.startTimeOut(20ms);
    waiter.wait();
    EXPECT_TRUE(waiter.hasTimeOut());
}

TEST(SignalWaiter, SignalEndsTheWaitBeforeTheTimeOut)
{
    QTimer sender;
    sender.setSingleShot(true);
    SignalWaiter waiter(&sender, &QTimer::timeout);
    waiter.startTimeOut(10s);
    // The 1 ms single shot fires long before the 10 s time-out, so wait ends through the signal.
    sender.start(1ms);
    waiter.wait();
    EXPECT_FALSE(waiter.hasTimeOut());
}

TEST(SignalWaiter, FirstPeriodicFunctionStaysConnected)
{
    SignalWaiter waiter;
    int first = 0;
    int second = 0;
    // The second call keeps the first function but takes the new period: first runs every 5 ms,
    // more than twice in 100 ms though its own period is an hour, and second never runs.
    waiter.whileWaiting(1h, [&] { ++first; });
    waiter.whileWaiting(5ms, [&] { ++second; });
    waiter.startTimeOut(100ms);
    waiter.wait();
    EXPECT_GT(first, 2);
    EXPECT_EQ(second, 0);
}

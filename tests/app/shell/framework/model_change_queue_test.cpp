// The change queue's fallback: when no event descriptor can be had (the process is out of
// descriptors), changes from other threads still arrive, through Qt's event queue. Not in the
// threads test: that path hands over through Qt, which the thread sanitizer cannot follow.

#include "shell/framework/model_change_queue.h"

#include "app/shell/model_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace {

int noDescriptor()
{
    errno = EMFILE;
    return -1;
}

TEST(ModelChangeQueueFallbackTest, ChangesArriveWithoutAnEventDescriptor)
{
    LogCapture log;
    ModelChangeQueue queue(&noDescriptor);
    EXPECT_TRUE(log.containsText(QStringLiteral("ModelChangeQueue::ModelChangeQueue(): no event descriptor")))
        << log.text().toStdString();

    std::vector<int> applied;
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            queue.post([&applied, i] { applied.push_back(i); });
    }).join();
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(processEventsUntil([&] { return applied.size() == 3; }));
    EXPECT_EQ(applied, (std::vector<int>{0, 1, 2}));
}

} // namespace

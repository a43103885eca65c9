// The change queue's fallback: when no event descriptor can be had (the process is out of
// descriptors), changes from other threads still arrive, through Qt's event queue. Not in the
// threads test: that path hands over through Qt, which the thread sanitizer cannot follow.

#include "shell/model_change_queue.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

// Lowers the descriptor limit to the lowest free descriptor while it lives, so that the next
// descriptor the process asks for is refused.
class DescriptorsExhausted {
public:
    DescriptorsExhausted()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit = m_saved;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        m_applied = setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~DescriptorsExhausted() { setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

    bool applied() const { return m_applied; }

private:
    rlimit m_saved{};
    bool m_applied = false;
};

TEST(ModelChangeQueueFallbackTest, ChangesArriveWithoutAnEventDescriptor)
{
    LogCapture log;
    std::unique_ptr<ModelChangeQueue> queue;
    {
        DescriptorsExhausted exhausted;
        ASSERT_TRUE(exhausted.applied());
        queue = std::make_unique<ModelChangeQueue>();
    }
    EXPECT_TRUE(log.containsText(QStringLiteral("ModelChangeQueue::ModelChangeQueue(): no event descriptor")))
        << log.text().toStdString();

    std::vector<int> applied;
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            queue->post([&applied, i] { applied.push_back(i); });
    }).join();
    EXPECT_TRUE(processEventsUntil([&] { return applied.size() == 3; }));
    EXPECT_EQ(applied, (std::vector<int>{0, 1, 2}));
}

} // namespace

// The question's shared state under real contention, with plain threads that the thread
// sanitizer can follow: answers racing the asker's time-out, answers racing each other, and
// answers after the asker has gone.

#include "shell/framework/promise_ref.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct AskerOutcome {
    std::optional<int> value;
    std::string failure;
};

// Asks in a thread of its own: publishes the handle, waits at most limit, reports.
class Asker {
public:
    explicit Asker(std::chrono::microseconds limit)
        : m_thread([this, limit] {
            Question<int> question;
            m_handle.set_value(question.ref());
            AskerOutcome outcome;
            try {
                outcome.value = question.wait(std::chrono::duration_cast<std::chrono::milliseconds>(limit));
            } catch (const std::runtime_error& e) {
                outcome.failure = e.what();
            }
            m_outcome.set_value(outcome);
        })
    {
    }
    ~Asker() { m_thread.join(); }

    PromiseRef<int> handle() { return m_handleFuture.get(); }
    AskerOutcome outcome() { return m_outcomeFuture.get(); }

private:
    std::promise<PromiseRef<int>> m_handle;
    std::future<PromiseRef<int>> m_handleFuture = m_handle.get_future();
    std::promise<AskerOutcome> m_outcome;
    std::future<AskerOutcome> m_outcomeFuture = m_outcome.get_future();
    std::thread m_thread;
};

TEST(PromiseRefRaceTest, AnAnswerRacingTheTimeOutCountsExactlyWhenTheAskerGetsIt)
{
    std::mt19937 random(20240605);
    int answeredInTime = 0;
    int timedOut = 0;
    for (int round = 0; round < 300; ++round) {
        Asker asker(std::chrono::milliseconds(random() % 2));
        const PromiseRef<int> handle = asker.handle();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
        const bool counted = handle.setValue(round);
        const AskerOutcome outcome = asker.outcome();
        if (counted) {
            ASSERT_EQ(outcome.value, round) << "round " << round;
            ++answeredInTime;
        } else {
            ASSERT_FALSE(outcome.value.has_value()) << "round " << round;
            ASSERT_EQ(outcome.failure, "Time out") << "round " << round;
            ++timedOut;
        }
        EXPECT_FALSE(handle.isOpen());
    }
    // Not asserted: which side wins depends on the machine; both must be consistent.
    SUCCEED() << answeredInTime << " answered, " << timedOut << " timed out";
}

TEST(PromiseRefRaceTest, OfTwoRacingAnswersExactlyOneCounts)
{
    for (int round = 0; round < 200; ++round) {
        Asker asker(60s);
        const PromiseRef<int> handle = asker.handle();
        std::atomic<bool> go{false};
        std::atomic<int> winners{0};
        std::atomic<int> winningValue{-1};
        const auto click = [&](int value) {
            while (!go.load())
                std::this_thread::yield();
            if (value < 0 ? handle.cancel() : handle.setValue(value)) {
                ++winners;
                winningValue = value;
            }
        };
        std::thread first(click, 1);
        std::thread second(click, round % 2 ? 2 : -1); // an answer against an answer or a cancel
        go = true;
        first.join();
        second.join();

        const AskerOutcome outcome = asker.outcome();
        ASSERT_EQ(winners.load(), 1) << "round " << round;
        if (winningValue.load() < 0)
            ASSERT_EQ(outcome.failure, "User Canceled") << "round " << round;
        else
            ASSERT_EQ(outcome.value, winningValue.load()) << "round " << round;
    }
}

TEST(PromiseRefRaceTest, AnAnswerAfterTheAskerHasGoneIsIgnored)
{
    PromiseRef<int> kept;
    {
        Asker asker(1ms);
        kept = asker.handle();
        EXPECT_EQ(asker.outcome().failure, "Time out");
    } // the asking thread has ended, and with it the question on its stack

    EXPECT_FALSE(kept.isOpen());
    EXPECT_FALSE(kept.setValue(1));
    EXPECT_FALSE(kept.cancel());
}

} // namespace

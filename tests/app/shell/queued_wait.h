#pragma once

// Waiting in the test thread for what the worker thread delivers through queued signals.

#include <QTest>

#include <functional>

namespace QueuedWait {

// An upper bound for queued deliveries, never a pacing sleep.
inline constexpr int kWaitMs = 10000;

// Processes the test thread's events until the condition holds (false after kWaitMs). Signals
// of worker-thread objects are observed through receivers in the test thread, so they arrive
// queued and are counted here, never in the worker thread.
inline bool waitUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }

} // namespace QueuedWait

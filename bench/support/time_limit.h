#pragma once
// The time limit an interface benchmark states for its best iteration.
//
// Run by hand, a benchmark whose measured time reaches its limit stops with an error. The
// test run's smoke pass (KIVO_BENCH_SMOKE set) only checks that the benchmark runs through:
// there the limit is shown in the label, never failed on, since nothing in the tests is timed
// and a busy test machine would fail it by chance.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace KivoBench {

// measuredMs: the figure the limit is stated for (best or mean iteration), in its own counter.
inline void checkTimeLimit(benchmark::State& state, double measuredMs, double limitMs, const std::string& overLimitMessage)
{
    state.counters["limit_ms"] = limitMs;
    if (measuredMs < limitMs)
        return;
    if (std::getenv("KIVO_BENCH_SMOKE") != nullptr)
        state.SetLabel("over its limit (not checked in the smoke run): " + overLimitMessage);
    else
        state.SkipWithError(overLimitMessage.c_str());
}

} // namespace KivoBench

/*
 * Tests RunningStatistics, whose reset(x) starts over with x as the only sample and whose add
 * folds later samples into count, minimum, maximum and mean. A statistic without a first reset
 * must take its first add as the first sample rather than count its zero state. The last test
 * checks the running mean over a million normally distributed samples against a two-pass long
 * double reference.
 */
#include "shell/values/running_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

TEST(RunningStatistics, SmallCase)
{
    RunningStatistics statistics;
    // reset(2) counts as a sample, so two adds give a count of 3 and a mean of (2+4+9)/3 = 5.
    statistics.reset(2);
    statistics.add(4);
    statistics.add(9);
    EXPECT_EQ(statistics.count(), 3);
    EXPECT_EQ(statistics.minimum(), 2);
    EXPECT_EQ(statistics.maximum(), 9);
    EXPECT_EQ(statistics.mean(), 5);

    // reset starts over.
    statistics.reset(-1);
    EXPECT_EQ(statistics.count(), 1);
    EXPECT_EQ(statistics.minimum(), -1);
    EXPECT_EQ(statistics.maximum(), -1);
    EXPECT_EQ(statistics.mean(), -1);
}

// Without a first reset, the zeros of a new statistic must not count as a sample.
TEST(RunningStatistics, AddWithoutResetStartsWithTheFirstSample)
{
    RunningStatistics positive;
    positive.add(5);
    positive.add(7);
    EXPECT_EQ(positive.count(), 2);
    EXPECT_EQ(positive.minimum(), 5);
    EXPECT_EQ(positive.maximum(), 7);
    EXPECT_EQ(positive.mean(), 6);

    RunningStatistics negative;
    negative.add(-3);
    // Only a maximum of -3 shows the initial zero was not taken as a sample.
    EXPECT_EQ(negative.maximum(), -3);
}

// A million samples with a large offset against a two-pass mean accumulated in long double.
TEST(RunningStatistics, MeanOfAMillionSamplesAgainstATwoPassReference)
{
    constexpr uint64_t kSeed = 20240305;
    std::mt19937_64 generator(kSeed);
    // Mean 10000 with standard deviation 2500: the offset is large against the spread, which
    // strains a naive running mean.
    std::normal_distribution<double> distribution(1.0e4, 2.5e3);
    std::vector<double> samples(1000000);
    for (double& x : samples)
        x = distribution(generator);

    RunningStatistics statistics;
    // The first sample goes in through reset and the rest through add, so the count is exactly one
    // million.
    statistics.reset(samples.front());
    for (size_t i = 1; i < samples.size(); ++i)
        statistics.add(samples[i]);

    long double sum = 0;
    for (const double x : samples)
        sum += x;
    // The first pass gives an approximate mean. Summing the deviations from it and adding their
    // average corrects the rounding of that first division.
    const long double first = sum / samples.size();
    long double correction = 0;
    for (const double x : samples)
        correction += x - first;
    const long double reference = first + correction / samples.size();

    EXPECT_EQ(statistics.count(), 1000000);
    // A relative tolerance of 1e-9, about 1e-5 at a mean near 1e4.
    EXPECT_NEAR(statistics.mean(), static_cast<double>(reference), 1e-9 * std::fabs(static_cast<double>(reference)))
        << "seed " << kSeed;
    const auto [minimum, maximum] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_EQ(statistics.minimum(), *minimum);
    EXPECT_EQ(statistics.maximum(), *maximum);
}

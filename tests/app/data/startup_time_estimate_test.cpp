// The start-up time estimate over the live reader's samples.

#include "data/live/startup_time_estimate.h"
#include "setup/safety_parameters.h"
#include "shell/live/intensity_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EstimateStartupTime, Cases)
{
    using S = IntensityReader::Sample;
    const IntensityThresholds defaults; // both switch-on thresholds 9350
    const std::vector<S> example{{0, 0, 10000, 10000}, {0, 1, 10000, 10000}, {0, 2, 9000, 9000}};
    EXPECT_EQ(SetupUtils::estimateStartupTime(defaults, 50, 40, {}), 0u);
    EXPECT_EQ(SetupUtils::estimateStartupTime(defaults, 50, 40, example), 20u);
    // A window of no sample is never indexed.
    EXPECT_EQ(SetupUtils::estimateStartupTime(defaults, 9, 40, example), 0u);
    // Never steady: the time of every sample looked at.
    const std::vector<S> flame(5, S{0, 0, 10000, 10000});
    EXPECT_EQ(SetupUtils::estimateStartupTime(defaults, 50, 40, flame), 50u);
    // Stability 100 % of a window of 2 needs both entries above the block threshold.
    const std::vector<S> dip{{0, 0, 10000, 10000}, {0, 1, 9000, 9000}, {0, 2, 9000, 9000}};
    EXPECT_EQ(SetupUtils::estimateStartupTime(defaults, 20, 100, dip), 30u);
    EXPECT_EQ(SetupUtils::estimateStartupTime(defaults, 20, 50, dip), 10u);
}

} // namespace

// The evaluation's state as the program starts: a process of its own, so that no evaluation
// ran before.

#include "setup/autolearn_algorithm.h"

#include <gtest/gtest.h>

namespace Algo = AutoLearn::Algorithm;

TEST(AutoLearnFreshState, ThresholdUpdateBeforeAnyEvaluationIsTooShort)
{
    const Algo::Suggestion before{1, 2, 100, 3000, 10, 110, 0};
    Algo::Suggestion s = before;
    EXPECT_EQ(Algo::updateThresholds(s, 4, 5, 100), Algo::TooShort);
    EXPECT_EQ(s, before);
}

// The filter table: names, robustness figures and the bounds of its slots.

#include "setup/filter_data.h"

#include <gtest/gtest.h>

#include <string>

// A fresh table gives each of the ten slots a default name and a zero robustness figure.
TEST(FilterDataTest, NewTable)
{
    const FilterData data;
    for (int slot = 0; slot < 10; ++slot) {
        // Names are one-based, so slot 0 reads "Filter #1" and slot 9 reads "Filter #10".
        EXPECT_EQ(data.name(slot), "Filter #" + std::to_string(slot + 1));
        EXPECT_EQ(data.robustness(slot), 0);
    }
    // Slots outside 0 to 9 give an empty name and a zero figure.
    EXPECT_TRUE(data.name(10).empty());
    EXPECT_TRUE(data.name(-1).empty());
    EXPECT_EQ(data.robustness(10), 0);
    EXPECT_EQ(data.robustness(-1), 0);
}

TEST(FilterDataTest, RobustnessFromTheCoefficientSum)
{
    struct Case {
        uint16_t coefficient; // put in coefficient 0 (or all sixteen when spread)
        bool spread;
        int32_t figure;
    };
    // Sums 99, 100, 4080 (sixteen times 255), 1499 and 65535.
    const Case cases[] = {{99, false, 0}, {100, false, 1}, {255, true, 24}, {1499, false, 9}, {65535, false, 393}};
    for (const auto& c : cases) {
        FilterData data;
        for (int k = 0; k < (c.spread ? 16 : 1); ++k)
            data.setCoefficient(4, k, c.coefficient);
        // Printing the coefficient names the case that failed.
        EXPECT_EQ(data.robustness(4), c.figure) << c.coefficient;
        // Slot 5 stays at zero, so a write only reaches its own slot.
        EXPECT_EQ(data.robustness(5), 0);
    }
}

TEST(FilterDataTest, CoefficientsOutsideTheTableAreIgnored)
{
    FilterData data;
    data.setCoefficient(10, 0, 500);
    data.setCoefficient(-1, 0, 500);
    // Each slot's coefficients run from 0 to 15, so 16 and -1 fall outside.
    data.setCoefficient(0, 16, 500);
    data.setCoefficient(0, -1, 500);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(data.robustness(slot), 0) << slot;
    // Slot 9, coefficient 15 is the last valid cell, and a sum of 500 there gives a figure of 3.
    data.setCoefficient(9, 15, 500);
    EXPECT_EQ(data.coefficient(9, 15), 500);
    EXPECT_EQ(data.robustness(9), 3);
}

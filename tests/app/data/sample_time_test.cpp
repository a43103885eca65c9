/*
 * Checks that SampleTime::parse gives the same result as Time::parse with the "%F %T" format over
 * a table of valid, out-of-range and malformed texts, and pins one known value in milliseconds
 * since the epoch. It then reads back 2000 random times written by Time::toString.
 */
#include "data/sample_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

TEST(SampleTimeTest, AgreesWithTheGeneralParser)
{
    const char* texts[] = {
        "2024-03-05 14:07:09.250", "1970-01-01 00:00:00.000", "2024-02-29 23:59:59.999", "2023-02-29 12:00:00.000",
        "2024-13-01 00:00:00.000", "2024-00-10 00:00:00.000", "2024-04-31 00:00:00.000", "2024-03-05 24:00:00.000",
        "2024-03-05 14:60:00.000", "2024-03-05 14:07:60.000", "2024-03-05 14:07:09",     "2024-03-05 14:07:09.2",
        "2024-03-05T14:07:09.250", "2024-03-05 14:07:09,250", "2024-3-05 14:07:09.250",  "",
        "not a time at all here!", "2024-03-05 14:07:09.25x", "1969-12-31 23:59:59.999", "9999-12-31 23:59:59.999",
        "2024-03-05 14:07:09.250 ", "+024-03-05 14:07:09.250",
    };
    // Rejected texts count as well: both parsers must fail alike, so the specialised parser keeps
    // the general one's rules for every malformed input.
    for (const char* text : texts)
        EXPECT_EQ(SampleTime::parse(text), Time::parse(text, "%F %T")) << text;
    EXPECT_EQ(SampleTime::parse("2024-03-05 14:07:09.250").time_since_epoch().count(), 1709647629250);

    // Every written form of random times reads back to the same time.
    std::mt19937_64 random(42);
    // The fixed seed 42 makes the same 2000 times come up on every run, so a failure can be
    // repeated.
    for (int i = 0; i < 2000; ++i) {
        const auto ms = std::uniform_int_distribution<int64_t>(0, 4'102'444'800'000)(random); // 1970..2100
        const Time::Point point = Time::fromMSecsSinceEpoch(ms);
        const std::string text = Time::toString(point).toStdString();
        // ASSERT stops at the first mismatch and prints the text that failed to read back.
        ASSERT_EQ(SampleTime::parse(text), point) << text;
    }
}

} // namespace

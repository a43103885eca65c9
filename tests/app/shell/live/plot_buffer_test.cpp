/*
 * Unit tests of PlotBuffer. They cover the one-hour trim of append, set against appendKeepingAll
 * and removeBefore, which keep more. They also cover how setColumns resets the stored samples, the
 * bucketing of a time window into one mean, minimum and maximum per series, and how
 * requestPlotData takes QDateTime bounds. reduce gathers the callback's arguments into PlotPoints
 * in call order. indexedSamples stores each sample's index as its one value, so for a contiguous
 * bucket the minimum is its first index, the maximum its last, and the mean their midpoint.
 */
#include "shell/live/plot_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Time::Point;

// Turns a millisecond count since the epoch into the buffer's time point.
Point at(int64_t ms) { return Time::fromMSecsSinceEpoch(ms); }

struct PlotPoint {
    int64_t time;
    std::vector<double> means;
    std::vector<double> minimums;
    std::vector<double> maximums;
};

// The callback receives its vectors by value, so they are moved into the stored point without
// copying.
std::vector<PlotPoint> reduce(const PlotBuffer& buffer, int64_t from, int64_t to, float pointsPerSecond)
{
    std::vector<PlotPoint> points;
    buffer.reduceWindow(at(from), at(to), pointsPerSecond,
                        [&](Point time, std::vector<double> means, std::vector<double> minimums,
                            std::vector<double> maximums) {
                            points.push_back({time.time_since_epoch().count(), std::move(means), std::move(minimums),
                                              std::move(maximums)});
                        });
    return points;
}

// One series whose value is the sample's index, so a bucket's statistics name its samples.
PlotBuffer indexedSamples(const std::vector<int64_t>& times)
{
    PlotBuffer buffer;
    buffer.setColumns({"Time", "Intensity"});
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_TRUE(buffer.appendKeepingAll(at(times[i]), {static_cast<double>(i)}));
    return buffer;
}

// Gives count times at start, start + step, and so on, e.g. evenTimes(0, 100, 3) is {0, 100, 200}.
std::vector<int64_t> evenTimes(int64_t start, int64_t step, int count)
{
    std::vector<int64_t> times;
    for (int i = 0; i < count; ++i)
        times.push_back(start + step * i);
    return times;
}

// --- Live history: the one-hour trim -------------------------------------------------------

TEST(PlotBufferTest, AppendKeepsExactlyTheSamplesNewerThanOneHourBeforeTheNewest)
{
    constexpr int64_t kT = 1'700'000'000'000;
    PlotBuffer buffer;
    buffer.setColumns({"Time", "Intensity", "BlockIntensity"});
    // This sample is exactly one hour older than the newest at kT, and it goes. The one at kT -
    // 3'599'999 stays, so the trim keeps only times strictly newer than newest minus 3'600'000 ms.
    buffer.append(at(kT - 3'600'000), {1, 10});
    buffer.append(at(kT - 3'599'999), {2, 20});
    buffer.append(at(kT), {3, 30});

    ASSERT_EQ(buffer.sampleCount(), 2u);
    EXPECT_EQ(buffer.time().values.front(), at(kT - 3'599'999));
    EXPECT_EQ(buffer.series()[0].values, (std::deque<double>{2, 3}));
    EXPECT_EQ(buffer.series()[1].values, (std::deque<double>{20, 30}));
}

TEST(PlotBufferTest, ASampleWithTheWrongValueCountIsDroppedButStillTrims)
{
    constexpr int64_t kT = 1'700'000'000'000;
    PlotBuffer buffer;
    buffer.setColumns({"Time", "Intensity", "BlockIntensity"});
    buffer.append(at(kT - 3'600'000), {1, 10});
    buffer.append(at(kT - 1000), {2, 20});

    // The short sample is not stored, yet its time still trims: kT - 3'600'000 leaves and only the
    // sample at kT - 1000 remains.
    buffer.append(at(kT), {3}); // one value short

    ASSERT_EQ(buffer.sampleCount(), 1u);
    EXPECT_EQ(buffer.time().values.front(), at(kT - 1000));
    EXPECT_EQ(buffer.series()[0].values, (std::deque<double>{2}));
    EXPECT_EQ(buffer.series()[1].values, (std::deque<double>{20}));
    // Too many values are refused just as too few are, and appendKeepingAll reports the refusal
    // with false.
    EXPECT_FALSE(buffer.appendKeepingAll(at(kT), {3, 30, 300}));
    EXPECT_EQ(buffer.sampleCount(), 1u);
}

TEST(PlotBufferTest, StoredDataKeepsMoreThanAnHour)
{
    // 121 samples one minute apart span two hours, and appendKeepingAll keeps all of them.
    PlotBuffer buffer = indexedSamples(evenTimes(0, 60'000, 121)); // two hours, one per minute
    EXPECT_EQ(buffer.sampleCount(), 121u);
    // The sample at exactly 60'000 goes as well: two of 121 leave, and the first value left is
    // index 2.
    buffer.removeBefore(at(60'000));
    EXPECT_EQ(buffer.sampleCount(), 119u);
    EXPECT_EQ(buffer.series()[0].values.front(), 2.0);
}

// --- Columns ---------------------------------------------------------------------------------

TEST(PlotBufferTest, SetColumnsNamesTheColumnsAndStartsWithoutSamples)
{
    PlotBuffer buffer = indexedSamples({0, 100, 200});

    // An empty name list is ignored: the names and the three samples stay.
    buffer.setColumns({});
    EXPECT_EQ(buffer.columnNames(), (std::vector<std::string>{"Time", "Intensity"}));
    EXPECT_EQ(buffer.series()[0].values.size(), 3u);

    // New names drop every sample. Each name after the first gets an empty series.
    buffer.setColumns({"T", "A", "B"});
    EXPECT_EQ(buffer.columnNames(), (std::vector<std::string>{"T", "A", "B"}));
    EXPECT_TRUE(buffer.series()[0].values.empty());
    EXPECT_TRUE(buffer.series()[1].values.empty());
    EXPECT_EQ(buffer.sampleCount(), 0u) << "no time without its values";

    buffer.appendKeepingAll(at(300), {1, 2});
    // With a single name there is no series, and the buffer counts as empty.
    buffer.setColumns({"Only"});
    EXPECT_EQ(buffer.columnNames(), (std::vector<std::string>{"Only"}));
    EXPECT_TRUE(buffer.series().empty());
    EXPECT_TRUE(buffer.isEmpty());

    // clear leaves one empty column name instead of no names.
    buffer.clear();
    EXPECT_EQ(buffer.columnNames(), (std::vector<std::string>{""}));
    EXPECT_TRUE(buffer.isEmpty());
}

// New columns on a filled buffer, then everything that reads samples: the columns stay of one
// length, nothing reads past a series, and the buffer fills again from the new columns on.
TEST(PlotBufferTest, NewColumnsOnAFilledBufferKeepItConsistent)
{
    // The new names keep, raise and lower the series count, the last leaving times only.
    for (const std::vector<std::string>& names : std::vector<std::vector<std::string>>{
             {"Time", "Intensity"}, {"Time", "A", "B", "C"}, {"Time"}}) {
        PlotBuffer buffer = indexedSamples(evenTimes(0, 100, 600));
        buffer.setColumns(names);
        for (const auto& series : buffer.series())
            EXPECT_EQ(series.values.size(), buffer.sampleCount());
        int points = 0;
        const auto count = [&points](Time::Point, std::vector<double>, std::vector<double>, std::vector<double>) { ++points; };
        // Both reduction paths run on the emptied buffer and must call back nothing.
        buffer.reduceWindow(at(0), at(60'000), 2.0f, count);
        buffer.requestPlotData(QDateTime::fromMSecsSinceEpoch(0), QDateTime::fromMSecsSinceEpoch(60'000), 2.0f, count);
        EXPECT_EQ(points, 0);
        // removeBefore on the emptied buffer must likewise stay within the series it has.
        buffer.removeBefore(at(50));

        // One value per column after the time column, so the time-only set appends empty value
        // lists.
        const std::vector<double> values(names.size() - 1, 1.0);
        for (int64_t t = 0; t < 1000; t += 100)
            EXPECT_TRUE(buffer.appendKeepingAll(at(t), values));
        buffer.reduceWindow(at(0), at(1000), 2.0f, count);
        EXPECT_EQ(points, 2); // ten samples at 10 per second, two per second asked: buckets of 5
        for (const auto& series : buffer.series())
            EXPECT_EQ(series.values.size(), 10u);
    }
}

// --- Window reduction ------------------------------------------------------------------------

struct WindowCase {
    // Each case gives the sample times, a window in milliseconds, the rate asked for, and the
    // expected points.
    const char* name;
    std::vector<int64_t> times;
    int64_t from;
    int64_t to;
    float pointsPerSecond;
    // Per point: its time and the first and last sample index the bucket covers.
    std::vector<std::tuple<int64_t, int, int>> expected;
};

class ReduceWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ReduceWindowTest, BucketsAndTimesFollowTheSampleRate)
{
    const WindowCase& c = GetParam();
    const PlotBuffer buffer = indexedSamples(c.times);

    const auto points = reduce(buffer, c.from, c.to, c.pointsPerSecond);

    // Asserting the count first keeps the loop from indexing past the expected points.
    ASSERT_EQ(points.size(), c.expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [time, firstSample, lastSample] = c.expected[i];
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(points[i].time, time);
        ASSERT_EQ(points[i].means.size(), 1u);
        // The bucket holds consecutive indices, so its mean is the midpoint of its first and last
        // index, e.g. samples 0 to 4 give 2.
        EXPECT_DOUBLE_EQ(points[i].means[0], (firstSample + lastSample) / 2.0);
        EXPECT_EQ(points[i].minimums[0], firstSample);
        EXPECT_EQ(points[i].maximums[0], lastSample);
    }
}

std::vector<std::tuple<int64_t, int, int>> fiveSamplesPerPoint()
{
    // 601 samples 0..60000 ms at 10 per second, 2 points per second: k = 5, each point covers
    // five samples and carries the time of the sixth; the 601st sample belongs to no bucket.
    std::vector<std::tuple<int64_t, int, int>> points;
    for (int p = 0; p < 120; ++p)
        points.emplace_back((5 * p + 5) * 100, 5 * p, 5 * p + 4);
    return points;
}

// Each case is named by its name field. An empty expectation covers windows holding too few
// samples, reversed windows, a single repeated time, and rates that are zero, negative or NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReduceWindowTest,
    ::testing::Values(
        WindowCase{"sixtySecondsAtTwoPointsPerSecond", evenTimes(0, 100, 601), 0, 60'000, 2.0f, fiveSamplesPerPoint()},
        WindowCase{"elevenSamplesAtFivePointsPerSecond", evenTimes(0, 100, 11), 0, 1000, 5.0f,
                   {{200, 0, 1}, {400, 2, 3}, {600, 4, 5}, {800, 6, 7}, {1000, 8, 9}}},
        WindowCase{"twoSamplesGiveOnePointAtTheLater", {500, 800}, 0, 10'000, 1.0f, {{800, 0, 1}}},
        // The last bucket runs on past the window's end while the buffer has samples.
        WindowCase{"lastBucketReachesPastTheWindow", evenTimes(0, 100, 11), 0, 350, 4.0f,
                   {{300, 0, 2}, {400, 3, 5}}},
        // No reduction needed: one point per sample, none merged with its neighbour.
        WindowCase{"windowInsideTheBuffer", evenTimes(0, 100, 11), 250, 650, 20.0f,
                   {{400, 3, 3}, {500, 4, 4}, {600, 5, 5}, {700, 6, 6}}},
        WindowCase{"oneSample", {1000}, 0, 5000, 2.0f, {}},
        WindowCase{"windowAfterTheNewestSample", evenTimes(0, 100, 11), 1001, 5000, 2.0f, {}},
        WindowCase{"windowBetweenTwoSamples", {0, 1000, 2000}, 100, 900, 2.0f, {}},
        WindowCase{"emptyWindowBeforeTheData", {1000, 2000}, 0, 500, 2.0f, {}},
        // Every sample at one time: no rate, so no bucket size; nothing may be converted from infinity.
        WindowCase{"allSamplesAtOneTime", {700, 700, 700, 700}, 0, 1000, 2.0f, {}},
        WindowCase{"toBeforeFrom", evenTimes(0, 100, 11), 800, 200, 2.0f, {}},
        WindowCase{"zeroPointsPerSecond", evenTimes(0, 100, 11), 0, 1000, 0.0f, {}},
        WindowCase{"negativePointsPerSecond", evenTimes(0, 100, 11), 0, 1000, -3.0f, {}},
        WindowCase{"notANumberOfPointsPerSecond", evenTimes(0, 100, 11), 0, 1000,
                   std::numeric_limits<float>::quiet_NaN(), {}},
        // A bucket size far beyond the buffer: one bucket of everything.
        WindowCase{"tinyPointsPerSecond", evenTimes(0, 100, 11), 0, 1000, 1e-30f, {{1000, 0, 10}}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Series A and B are reduced separately, each bucket giving one mean, minimum and maximum per
// series.
TEST(PlotBufferTest, EverySeriesGetsItsOwnStatisticsAndNoSeriesStillGivesPoints)
{
    PlotBuffer buffer;
    buffer.setColumns({"Time", "A", "B"});
    buffer.appendKeepingAll(at(0), {1, -5});
    buffer.appendKeepingAll(at(100), {3, 7});
    buffer.appendKeepingAll(at(200), {8, 2});
    buffer.appendKeepingAll(at(300), {0, 0});
    buffer.appendKeepingAll(at(400), {4, 4});

    // 10 samples per second at 5 points per second: two samples per point.
    const auto points = reduce(buffer, 0, 400, 5.0f);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].time, 200);
    EXPECT_EQ(points[0].means, (std::vector<double>{2, 1}));
    EXPECT_EQ(points[0].minimums, (std::vector<double>{1, -5}));
    EXPECT_EQ(points[0].maximums, (std::vector<double>{3, 7}));
    EXPECT_EQ(points[1].time, 400);
    EXPECT_EQ(points[1].means, (std::vector<double>{4, 1}));
    EXPECT_EQ(points[1].minimums, (std::vector<double>{0, 0}));
    EXPECT_EQ(points[1].maximums, (std::vector<double>{8, 2}));

    // With no series, two samples 100 ms apart still give one point, its vectors empty.
    PlotBuffer timesOnly;
    timesOnly.setColumns({"Time"});
    timesOnly.appendKeepingAll(at(0), {});
    timesOnly.appendKeepingAll(at(100), {});
    const auto bare = reduce(timesOnly, 0, 100, 1.0f);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_TRUE(bare[0].means.empty());
}

TEST(PlotBufferTest, RequestPlotDataConvertsTheDateTimesAndSkipsAnEmptyBuffer)
{
    int calls = 0;
    const auto count = [&](Point, std::vector<double>, std::vector<double>, std::vector<double>) { ++calls; };
    PlotBuffer buffer;
    buffer.setColumns({"Time", "Intensity"});
    // A buffer with columns but no samples never calls back.
    buffer.requestPlotData(QDateTime::fromMSecsSinceEpoch(0), QDateTime::fromMSecsSinceEpoch(10'000), 2.0f, count);
    EXPECT_EQ(calls, 0);

    buffer = indexedSamples(evenTimes(1'700'000'000'000, 100, 11));
    std::vector<int64_t> times;
    // The start is given in UTC and the end in local time. Both name instants since the epoch, so
    // the window is the same eleven samples at 5 points per second as the matching case, shifted
    // by the offset.
    buffer.requestPlotData(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC),
                           QDateTime::fromMSecsSinceEpoch(1'700'000'001'000), 5.0f,
                           [&](Point t, std::vector<double>, std::vector<double>, std::vector<double>) {
                               times.push_back(t.time_since_epoch().count() - 1'700'000'000'000);
                           });
    EXPECT_EQ(times, (std::vector<int64_t>{200, 400, 600, 800, 1000}));
}

} // namespace

// Auto-learn data sets: merging, the weighted values and the demonstration values.

#include "setup/autolearn_data.h"

#include "shell/values/time.h"

#include <gtest/gtest.h>

#include <functional>

using namespace AutoLearn;

namespace {

DataSet validSet(uint16_t range = 0)
{
    DataSet s;
    s.valid = true;
    s.range = range;
    s.duration = 120;
    s.date = 1000;
    s.comment = "a";
    s.temperature = 20.0f;
    return s;
}

// Indexes 0 and 1 pick the flame and the background set, so 2 and -1 are both out of range. The
// const and non-const lookups must each give a default set for them, even when both real sets are
// valid.
TEST(AutoLearnData, WrongIndexGivesADefaultSet)
{
    Data data;
    data.flame = validSet();
    data.backlight = validSet();
    const Data& constData = data;
    for (const int index : {2, -1}) {
        EXPECT_EQ(data.dataSet(index), DataSet{}) << index;
        EXPECT_EQ(constData.dataSet(index), DataSet{}) << index;
    }
    // Writes to an out-of-range index are dropped. setDataSet(2) leaves nothing behind, and
    // setComment with index 5 touches neither set, so the flame comment stays "a".
    data.setDataSet(2, validSet());
    data.setComment("x", 5);
    EXPECT_EQ(data.dataSet(2), DataSet{});
    EXPECT_EQ(data.flame.comment, "a");
}

// Each case starts from two copies of validSet. prepare() alters them, then b is merged into a
// copy of a. The case checks the returned code and then the merged set against the untouched a and
// b.
TEST(AutoLearnData, MergeRules)
{
    struct Case {
        const char* name;
        std::function<void(DataSet& a, DataSet& b)> prepare;
        int code;
        std::function<void(const DataSet& merged, const DataSet& a, const DataSet& b)> check;
    };
    // Writes the same min, max and average into both the UV and the IR fields of filter 3 and of
    // block filter 7. That way a check on any channel or table sees the merge rule at work.
    const auto entry = [](DataSet& s, uint32_t avg, uint32_t min, uint32_t max) {
        s.intensity[3] = {min, max, avg, min, max, avg};
        s.blockIntensity[7] = {min, max, avg, min, max, avg};
    };
    const Case cases[] = {
        {"means 10 and 4", [&](DataSet& a, DataSet& b) { entry(a, 10, 0, 0); entry(b, 4, 0, 0); }, 0,
         [](const DataSet& m, const DataSet&, const DataSet&) {
             // The mean of 10 and 4 is 7. In the cases below, 5 and 10 give 7.5, which is cut to 7
             // whichever side holds the larger value. The largest pair, 0xFFFFFFFF and 0xFFFFFFFD,
             // must give 0xFFFFFFFE even though their sum does not fit in 32 bits.
             EXPECT_EQ(m.intensity[3].uvAvg, 7u);
             EXPECT_EQ(m.blockIntensity[7].irAvg, 7u);
         }},
        {"means 4 and 10", [&](DataSet& a, DataSet& b) { entry(a, 4, 0, 0); entry(b, 10, 0, 0); }, 0,
         [](const DataSet& m, const DataSet&, const DataSet&) { EXPECT_EQ(m.intensity[3].irAvg, 7u); }},
        {"means 5 and 10", [&](DataSet& a, DataSet& b) { entry(a, 5, 0, 0); entry(b, 10, 0, 0); }, 0,
         [](const DataSet& m, const DataSet&, const DataSet&) { EXPECT_EQ(m.intensity[3].uvAvg, 7u); }},
        {"means 10 and 5 round down too", [&](DataSet& a, DataSet& b) { entry(a, 10, 0, 0); entry(b, 5, 0, 0); }, 0,
         [](const DataSet& m, const DataSet&, const DataSet&) { EXPECT_EQ(m.intensity[3].uvAvg, 7u); }},
        {"largest means do not overflow",
         [&](DataSet& a, DataSet& b) { entry(a, 0xFFFFFFFF, 0, 0); entry(b, 0xFFFFFFFD, 0, 0); }, 0,
         [](const DataSet& m, const DataSet&, const DataSet&) { EXPECT_EQ(m.intensity[3].uvAvg, 0xFFFFFFFEu); }},
        {"minima smaller, maxima larger", [&](DataSet& a, DataSet& b) { entry(a, 0, 5, 50); entry(b, 0, 3, 70); }, 0,
         [](const DataSet& m, const DataSet&, const DataSet&) {
             // The minima 5 and 3 merge to 3 and the maxima 50 and 70 merge to 70, on both
             // channels and in both tables.
             EXPECT_EQ(m.intensity[3].uvMin, 3u);
             EXPECT_EQ(m.intensity[3].irMin, 3u);
             EXPECT_EQ(m.blockIntensity[7].uvMax, 70u);
             EXPECT_EQ(m.blockIntensity[7].irMax, 70u);
         }},
        {"durations 120 and 90, temperatures 35.5 and 20.0",
         [](DataSet& a, DataSet& b) {
             a.duration = 120;
             b.duration = 90;
             a.temperature = 35.5f;
             b.temperature = 20.0f;
         },
         0,
         [](const DataSet& m, const DataSet&, const DataSet&) {
             // The shorter duration is kept (120 and 90 give 90), while the higher temperature
             // wins (35.5).
             EXPECT_EQ(m.duration, 90);
             EXPECT_EQ(m.temperature, 35.5f);
         }},
        {"the higher temperature wins from either side",
         [](DataSet& a, DataSet& b) {
             // Here the higher temperature sits on the incoming side: -3.0 against 21.5 gives
             // 21.5.
             a.temperature = -3.0f;
             b.temperature = 21.5f;
         },
         0,
         [](const DataSet& m, const DataSet&, const DataSet&) { EXPECT_EQ(m.temperature, 21.5f); }},
        {"kind, position, loaded flag and comment of this set stay",
         [](DataSet& a, DataSet& b) {
             // The storage kind, position, loaded flag and comment of the set merged into are
             // kept, whatever b carries.
             a.storageKind = External;
             a.storagePosition = 3;
             b.storageKind = Internal;
             b.storagePosition = 101;
             b.intensitiesLoaded = true;
             b.comment = "b";
         },
         0,
         [](const DataSet& m, const DataSet&, const DataSet&) {
             EXPECT_EQ(m.storageKind, External);
             EXPECT_EQ(m.storagePosition, 3u);
             EXPECT_FALSE(m.intensitiesLoaded);
             EXPECT_EQ(m.comment, "a");
             EXPECT_TRUE(m.valid);
         }},
        {"ranges A and B", [](DataSet&, DataSet& b) { b.range = 1; }, 1,
         [](const DataSet& m, const DataSet& a, const DataSet&) { EXPECT_EQ(m, a); }},
        {"a valid set into an empty one is copied whole",
         [](DataSet& a, DataSet& b) {
             // An empty target takes b whole, including b's storage fields, loaded flag and
             // comment. The merged set therefore equals b.
             a = DataSet{};
             b.storageKind = Internal;
             b.storagePosition = 100;
             b.intensitiesLoaded = true;
             b.comment = "kept";
         },
         0, [](const DataSet& m, const DataSet&, const DataSet& b) { EXPECT_EQ(m, b); }},
        {"an empty set changes nothing", [](DataSet&, DataSet& b) { b.valid = false; b.range = 3; }, 0,
         [](const DataSet& m, const DataSet& a, const DataSet&) { EXPECT_EQ(m, a); }},
        {"two empty sets stay empty", [](DataSet& a, DataSet& b) { a = DataSet{}; b = DataSet{}; }, 0,
         [](const DataSet& m, const DataSet&, const DataSet&) { EXPECT_EQ(m, DataSet{}); }},
    };
    // The loop stops at the first case that has failed, so one broken rule does not flood the
    // output. ADD_FAILURE names the case.
    for (const auto& c : cases) {
        DataSet a = validSet();
        DataSet b = validSet();
        c.prepare(a, b);
        // The merge runs on a copy, so the check can still compare the result with the unchanged
        // a.
        DataSet merged = a;
        EXPECT_EQ(merged.merge(b).code, c.code) << c.name;
        c.check(merged, a, b);
        if (HasFailure()) {
            ADD_FAILURE() << c.name;
            return;
        }
    }
}

// Merging two valid sets stamps the date with the current time in seconds, replacing 1000. The
// reading is bracketed by clock readings taken before and after.
TEST(AutoLearnData, MergingTwoValidSetsDatesTheResultNow)
{
    DataSet a = validSet();
    const int64_t before = Time::toSeconds(Time::now());
    ASSERT_TRUE(a.merge(validSet()).ok());
    EXPECT_GE(int64_t{a.date}, before);
    EXPECT_LE(int64_t{a.date}, Time::toSeconds(Time::now()));
}

// The flame sets differ in range (0 against 1), so the flame merge fails with code 1. The
// background is not tried, although its shorter duration 10 would otherwise be taken.
TEST(AutoLearnData, RecordMergeStopsAtTheFirstFailure)
{
    Data a;
    a.flame = validSet(0);
    a.backlight = validSet(0);
    Data b = a;
    b.flame.range = 1;
    b.backlight.duration = 10;
    const Data before = a;
    EXPECT_EQ(a.merge(b).code, 1);
    EXPECT_EQ(a, before); // the background was not merged either

    // A failing background merge keeps the flame set merged.
    Data c = before;
    // Here the flame merge succeeds (120 and 30 give 30) and the background fails on range 0
    // against 2. The flame is merged before the background, and nothing is rolled back.
    Data d = before;
    d.flame.duration = 30;
    d.backlight.range = 2;
    EXPECT_EQ(c.merge(d).code, 1);
    EXPECT_EQ(c.flame.duration, 30);
    EXPECT_EQ(c.backlight, before.backlight);
}

// The arguments are the IR filter index, the UV filter index and the UV share in percent. Take
// weight 25: 0.25×100 + 0.75×300 = 250 and 0.25×400 + 0.75×900 = 775. The ratio is cut to 3, from
// 775/250 = 3.1 or from 0.25×4 + 0.75×3 = 3.25 alike.
TEST(AutoLearnData, WeightedValues)
{
    Data d;
    d.flame.intensity[2] = {400, 0, 0, 0, 0, 0};  // uvMin of filter index 2
    d.flame.intensity[7] = {0, 0, 0, 900, 0, 0};  // irMin of filter index 7
    d.backlight.intensity[2] = {0, 100, 0, 0, 0, 0}; // uvMax
    d.backlight.intensity[7] = {0, 0, 0, 0, 300, 0}; // irMax
    struct Case {
        uint8_t weight;
        uint32_t maxBacklight, minFlame, ratio;
    };
    const Case cases[] = {
        {100, 100, 400, 4}, // UV alone
        {0, 300, 900, 3},   // IR alone
        {50, 200, 650, 3},  // 3.5 is the ratio itself, cut to 3
        {25, 250, 775, 3},
    };
    for (const auto& c : cases) {
        // The weight is printed as an int, because a uint8_t would stream as a character.
        EXPECT_EQ(d.maxBacklight(7, 2, c.weight), c.maxBacklight) << int{c.weight};
        EXPECT_EQ(d.minFlame(7, 2, c.weight), c.minFlame) << int{c.weight};
        EXPECT_EQ(d.flameBacklightRatio(7, 2, c.weight), c.ratio) << int{c.weight};
    }
}

TEST(AutoLearnData, WeightedValuesAtTheirEdges)
{
    Data d;
    d.flame.intensity[0].uvMin = 37;
    d.flame.intensity[0].irMin = 1000;
    d.backlight.intensity[0].irMax = 10;
    // At weight 100 only UV counts: flame UV minimum 37 over a background of 0 (counted as 1)
    // gives 37. At weight 0, 1000 / 10 gives 100.
    EXPECT_EQ(d.flameBacklightRatio(0, 0, 100), 37u); // a background of 0 counts as 1
    EXPECT_EQ(d.flameBacklightRatio(0, 0, 0), 100u);
    // Filter indexes run 0 to 9. An IR index of 10 or 12, or a UV index of 255, yields 0 instead
    // of reading past the tables.
    EXPECT_EQ(d.maxBacklight(10, 0, 0), 0u); // no such filter
    EXPECT_EQ(d.minFlame(0, 255, 100), 0u);
    EXPECT_EQ(d.flameBacklightRatio(12, 0, 100), 0u);
    EXPECT_EQ(d.minFlame(0, 0, 200), 0u); // a negative IR share gives 0, never a wrapped value
}

// Twenty rounds cover several random draws. fillRandom must mark both sets valid, draw only flame
// minima and background maxima in 50 to 200, and leave the range, duration, date and comments as
// they were.
TEST(AutoLearnData, RandomDemonstrationValues)
{
    for (int round = 0; round < 20; ++round) {
        Data d;
        d.flame.range = 2;
        d.flame.duration = 77;
        d.flame.date = 123;
        d.flame.comment = "flame";
        d.backlight.comment = "background";
        d.fillRandom();
        EXPECT_TRUE(d.flame.valid);
        EXPECT_TRUE(d.backlight.valid);
        EXPECT_EQ(d.flame.range, 2);
        EXPECT_EQ(d.flame.duration, 77);
        EXPECT_EQ(d.flame.date, 123u);
        EXPECT_EQ(d.flame.comment, "flame");
        EXPECT_EQ(d.backlight.comment, "background");
        for (size_t i = 0; i < 10; ++i) {
            for (const uint32_t v : {d.flame.intensity[i].irMin, d.flame.intensity[i].uvMin,
                                     d.backlight.intensity[i].irMax, d.backlight.intensity[i].uvMax}) {
                EXPECT_GE(v, 50u);
                EXPECT_LE(v, 200u);
            }
            // Only those four fields are drawn.
            EXPECT_EQ(d.flame.intensity[i].uvMax, 0u);
            EXPECT_EQ(d.backlight.intensity[i].uvMin, 0u);
            EXPECT_EQ(d.flame.blockIntensity[i], FilterStatistics{});
        }
    }
}

} // namespace

// The auto-learn evaluation and the rating on hand-worked cases: every case of the rules, the
// temperature classes at their edges, the inputs that would divide by zero, and two threads
// evaluating at once.

#include "autolearn_cases.h"

#include "setup/autolearn_algorithm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using namespace AutoLearn;
namespace Algo = AutoLearn::Algorithm;
using AutoLearnCases::deviceType;
using AutoLearnCases::example;

namespace {

// A suggestion filled with values that none of the cases expect, so comparing against it after a
// failed call shows that the call left its output unchanged.
const Algo::Suggestion kUntouched{9, 9, 9, 9999, 99, 999, 99};

// One row of the rule table: sensorType goes through deviceType, change edits a fresh copy of the
// worked example (empty means the example as it is), and suggestion is compared only when outcome
// is Success.
struct ProcessCase {
    const char* name;
    uint32_t sensorType;
    std::function<void(Data&)> change;
    Algo::ProcessError outcome;
    Algo::Suggestion suggestion; // on Success
};

// Sensor type 0 with a background block UV maximum of 200 at filter index 3 and the
// background at the given temperature.
std::function<void(Data&)> typeZeroAt(float backgroundTemperature)
{
    // The temperature is captured by value because the returned function is called long after
    // typeZeroAt has returned.
    return [backgroundTemperature](Data& d) {
        d.backlight.blockIntensity[3].uvMax = 200;
        d.backlight.temperature = backgroundTemperature;
    };
}

// Sensor type 6, both runs long: UV ratio 214 at every filter (the first wins), IR ratio 1000
// at filter index 2, so IR alone is weighted.
void infraredWins(Data& d)
{
    // All ten filter indices get the same flame and background values, so the UV ratio ties at
    // every filter and the first filter wins.
    for (size_t i = 0; i < 10; ++i) {
        d.flame.intensity[i] = {3000, 3000, 0, 0, 0, 0};
        d.backlight.intensity[i] = {0, 1000, 0, 0, 500, 0};
    }
    // Raising only the IR minimum at index 2 makes that filter the IR candidate, while the block
    // changes below set which block maxima feed the block threshold.
    d.flame.intensity[2].irMin = 8000;
    d.backlight.blockIntensity[4].uvMax = 0;
    d.backlight.blockIntensity[2].irMax = 5000;
}

// Each row starts from the worked example, so a row's change is the only difference from the first
// row's expected suggestion.
TEST(AutoLearnProcess, EveryCaseOfTheRules)
{
    // The sensor type 0 rows probe the temperature class edges: -0.5 °C truncates to 0 and lands
    // in class b with 30 °C, 31 and 60.9 °C give class c, 61 °C gives class d, and 1e30 stays in
    // d. The class moves the threshold (150, 180, 190, 240) and the block threshold (173, 177,
    // 178, 183).
    const ProcessCase cases[] = {
        {"worked example", 2, {}, Algo::Success, {4, 5, 100, 2000, 10, 110, 0}},
        {"background 30 s, flame maxima 9000", 2,
         [](Data& d) {
             // A 30 s background run moves the suggested UV filter to 0 and the threshold to 1500,
             // while the weight and block threshold stay as in the worked example.
             d.backlight.duration = 30;
             for (auto& e : d.flame.intensity)
                 e.uvMax = 9000;
         },
         Algo::Success, {0, 5, 100, 1500, 10, 110, 0}},
        {"sensor type 0", 0, typeZeroAt(25.0f), Algo::Success, {3, 5, 100, 180, 10, 177, 0}},
        {"sensor type 0, background at 30 °C (class b)", 0, typeZeroAt(30.0f), Algo::Success,
         {3, 5, 100, 180, 10, 177, 0}},
        {"sensor type 0, background at -0.5 °C truncates to 0 (class b)", 0, typeZeroAt(-0.5f), Algo::Success,
         {3, 5, 100, 180, 10, 177, 0}},
        {"sensor type 0, background at -5 °C (class a)", 0, typeZeroAt(-5.0f), Algo::Success,
         {3, 5, 100, 150, 10, 173, 0}},
        {"sensor type 0, background at 31 °C (class c)", 0, typeZeroAt(31.0f), Algo::Success,
         {3, 5, 100, 190, 10, 178, 0}},
        {"sensor type 0, background at 60.9 °C (class c)", 0, typeZeroAt(60.9f), Algo::Success,
         {3, 5, 100, 190, 10, 178, 0}},
        {"sensor type 0, background at 61 °C (class d)", 0, typeZeroAt(61.0f), Algo::Success,
         {3, 5, 100, 240, 10, 183, 0}},
        {"sensor type 0, background at 1e30 °C is held to the top class", 0, typeZeroAt(1e30f), Algo::Success,
         {3, 5, 100, 240, 10, 183, 0}},
        {"sensor type 6, IR has the better ratio", 6, infraredWins, Algo::Success, {0, 2, 0, 4000, 10, 156, 0}},
        {"sensor type 6, background alone", 6,
         [](Data& d) {
             // A flame duration of 0 on sensor type 6 still succeeds, so the evaluation can rest
             // on the background run alone.
             d.flame.duration = 0;
             d.backlight.blockIntensity[4].uvMax = 0;
         },
         Algo::Success, {5, 5, 100, 1400, 10, 110, 0}},
        {"both durations exactly 60 s", 2,
         [](Data& d) {
             // Exactly 60 s for both runs is still rejected as too short.
             d.flame.duration = 60;
             d.backlight.duration = 60;
         },
         Algo::TooShort, {}},
        {"flame minima at or below the background", 2,
         [](Data& d) {
             // Each flame minimum equals the background maximum at the same filter, leaving no
             // positive difference at any filter.
             for (size_t i = 0; i < 10; ++i)
                 d.flame.intensity[i].uvMin = d.backlight.intensity[i].uvMax;
         },
         Algo::LowIntensityDifference, {}},
        {"ratio above 100 but not above the limit", 2,
         [](Data& d) {
             // A background maximum of 3000 everywhere keeps the ratio above 100 but at or under
             // the acceptance limit, which is still rejected.
             for (size_t i = 0; i < 10; ++i)
                 d.backlight.intensity[i].uvMax = 3000;
         },
         Algo::LowIntensityDifference, {}},
        {"sensor type 5, flame alone and too weak", 5,
         [](Data& d) {
             // With no background run, sensor type 5 is judged on the flame alone, and IR values
             // of 100 fall under the 800 IR floor that intensityLimits gives types 4 and 5.
             d.backlight.duration = 0;
             for (auto& e : d.flame.intensity)
                 e.irMin = e.irMax = 100;
         },
         Algo::LowIntensity, {}},
        // No floor and no background: the ratio has no reference.
        {"sensor type 4 (no UV floor), background UV maximum 0", 4, {}, Algo::LowIntensityDifference, {}},
        {"unknown sensor type, background UV maximum 0", 9, {}, Algo::LowIntensityDifference, {}},
    };
    for (const auto& c : cases) {
        Data data = example();
        if (c.change)
            c.change(data);
        // Starting from kUntouched lets the next check prove that a failed evaluation writes
        // nothing into the output.
        Algo::Suggestion out = kUntouched;
        EXPECT_EQ(Algo::process(out, data, deviceType(c.sensorType)), c.outcome) << c.name;
        EXPECT_EQ(out, c.outcome == Algo::Success ? c.suggestion : kUntouched) << c.name;
    }
}

TEST(AutoLearnProcess, ThresholdsForOtherFiltersAndWeights)
{
    // updateThresholds works from the state of the last process call, so a successful evaluation
    // has to run first.
    Algo::Suggestion first;
    ASSERT_EQ(Algo::process(first, example(), deviceType(2)), Algo::Success);

    struct Case {
        uint8_t uv, ir, weight;
        Algo::ProcessError outcome;
        uint32_t threshold;
        uint16_t block;
    };
    // Filter indices 10 (UV) and 200 (IR) are out of range and give Unknown rather than a rating
    // error; UV filter 3 has too small a difference in the worked example.
    const Case cases[] = {
        {4, 5, 100, Algo::Success, 2000, 110},
        {2, 5, 100, Algo::Success, 3000, 110},
        {3, 5, 100, Algo::LowIntensityDifference, 0, 0},
        // Weight 0 on a UV-only type: no IR floor and no IR background to compare with.
        {4, 5, 0, Algo::LowIntensityDifference, 0, 0},
        {10, 5, 100, Algo::Unknown, 0, 0},
        {4, 200, 100, Algo::Unknown, 0, 0},
    };
    for (const auto& c : cases) {
        Algo::Suggestion s = kUntouched;
        EXPECT_EQ(Algo::updateThresholds(s, c.uv, c.ir, c.weight), c.outcome) << int{c.uv} << "/" << int{c.weight};
        // Only the threshold and hysteresis fields may change, so the filter and weight fields
        // must keep kUntouched's values.
        Algo::Suggestion expected = kUntouched;
        if (c.outcome == Algo::Success) {
            expected.intensityThreshold = c.threshold;
            expected.intensityHysteresis = 10;
            expected.blockThreshold = c.block;
            expected.blockHysteresis = 0;
        }
        EXPECT_EQ(s, expected) << int{c.uv} << "/" << int{c.weight};
    }
}

TEST(AutoLearnProcess, ThresholdUpdateUsesTheStateOfTheLastEvaluationEvenAFailedOne)
{
    Algo::Suggestion s;
    ASSERT_EQ(Algo::process(s, example(), deviceType(2)), Algo::Success);
    Data shortRun = example();
    shortRun.flame.duration = 10;
    shortRun.backlight.duration = 10;
    // This failed run replaces the stored state, so the following update reports TooShort even
    // though s still holds the earlier successful suggestion.
    ASSERT_EQ(Algo::process(s, shortRun, deviceType(2)), Algo::TooShort);
    EXPECT_EQ(Algo::updateThresholds(s, 4, 5, 100), Algo::TooShort);
}

// Two threads evaluate different data at once; each must get its own data's result, which
// needs the evaluation to be serialised.
TEST(AutoLearnProcess, ConcurrentEvaluationsDoNotMix)
{
    Data typeZero = example();
    typeZero.backlight.blockIntensity[3].uvMax = 200;
    // Each thread repeats its evaluation 2000 times and counts every wrong outcome into its own
    // counter, so the two threads share no result variable.
    const auto run = [](const Data& data, uint32_t sensorType, Algo::Suggestion expected, int& wrong) {
        for (int i = 0; i < 2000; ++i) {
            Algo::Suggestion out;
            if (Algo::process(out, data, deviceType(sensorType)) != Algo::Success || out != expected)
                ++wrong;
        }
    };
    int wrongA = 0;
    int wrongB = 0;
    // These expected suggestions match the single-threaded rows for the worked example and for
    // sensor type 0 at 25 °C.
    std::thread a(run, example(), 2, Algo::Suggestion{4, 5, 100, 2000, 10, 110, 0}, std::ref(wrongA));
    std::thread b(run, typeZero, 0, Algo::Suggestion{3, 5, 100, 180, 10, 177, 0}, std::ref(wrongB));
    a.join();
    b.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
}

TEST(AutoLearnRating, SettingsAgainstTheWorkedExample)
{
    const Data data = example();
    struct Case {
        uint32_t threshold;
        Algo::Rating rating;
    };
    // FM 4000, BM 800, floor 1400: ratio 285.7; suggested threshold 2000.
    for (const auto& c : {Case{4000, {1, 4}}, Case{2000, {0, 0}}, Case{1000, {1, 6}}, Case{500, {2, 5}}})
        EXPECT_EQ(Algo::rateSettings(data, 2000, 5, 4, 100, c.threshold, 2), c.rating) << c.threshold;
}

TEST(AutoLearnRating, SingleFilters)
{
    const Data data = example();
    struct Case {
        uint8_t filter;
        Algo::Rating rating;
    };
    // Ratios 250, about 142.9 and exactly 100.
    for (const auto& c : {Case{2, {0, 0}}, Case{1, {1, 3}}, Case{6, {2, 3}}})
        EXPECT_EQ(Algo::rateFilterUV(data, c.filter, 2), c.rating) << int{c.filter};
    // IR is all 0: the IR limit 800 over itself is a ratio of 100.
    EXPECT_EQ(Algo::rateFilterIR(data, 0, 6), (Algo::Rating{2, 3}));
}

TEST(AutoLearnRating, WhichSetsExistAndEdges)
{
    struct Case {
        const char* name;
        std::function<void(Data&)> change;
        uint32_t suggested, threshold, sensorType;
        uint8_t uvFilter, weight;
        Algo::Rating rating;
    };
    // An index of 11 is out of range and rates {2, 1}, the same as having no valid measurement at
    // all.
    const Case cases[] = {
        {"no valid set", [](Data& d) { d.flame.valid = d.backlight.valid = false; }, 2000, 2000, 2, 4, 100, {2, 1}},
        {"flame only, threshold at the flame minimum", [](Data& d) { d.backlight.valid = false; }, 2000, 4000, 2, 4,
         100, {2, 4}},
        {"flame only, below the suggestion", [](Data& d) { d.backlight.valid = false; }, 2000, 1999, 2, 4, 100, {1, 6}},
        {"flame only, strong flame", [](Data& d) { d.backlight.valid = false; }, 2000, 2000, 2, 4, 100, {0, 0}},
        {"flame only, weak flame", [](Data& d) { d.backlight.valid = false; }, 1500, 1500, 2, 1, 100, {2, 2}},
        {"background only, at the suggestion", [](Data& d) { d.flame.valid = false; }, 2000, 2000, 2, 4, 100, {0, 0}},
        {"background only, above the background", [](Data& d) { d.flame.valid = false; }, 2000, 800, 2, 4, 100,
         {1, 6}},
        {"background only, below the background", [](Data& d) { d.flame.valid = false; }, 2000, 799, 2, 4, 100,
         {2, 5}},
        // Sensor type 0 weighted to IR has a limit of 0: 0 over 0 is no ratio, n over 0 an
        // unbounded one.
        {"limit 0, flame and background 0", {}, 0, 0, 0, 4, 0, {2, 3}},
        {"limit 0, flame over a background of 0", [](Data& d) { d.flame.intensity[5].irMin = 50; }, 0, 0, 0, 4, 0,
         {0, 0}},
        {"filter index 11", {}, 2000, 2000, 2, 11, 100, {2, 1}},
    };
    for (const auto& c : cases) {
        Data data = example();
        if (c.change)
            c.change(data);
        // The hysteresis argument stays at 5 for every row, so the rating differences come only
        // from the row's fields and data change.
        EXPECT_EQ(Algo::rateSettings(data, c.suggested, 5, c.uvFilter, c.weight, c.threshold, c.sensorType), c.rating)
            << c.name;
    }
}

TEST(AutoLearnRating, IntensityLimits)
{
    using Limits = std::pair<uint32_t, uint32_t>;
    // Each pair is the UV limit, then the IR limit: types 0 and 1 use a UV floor of 42, types 2
    // and 3 use 1400, types 4 and 5 have only the IR limit of 800, and types 6 and 255 have both.
    const std::pair<uint32_t, Limits> cases[] = {
        {0, {42, 0}},    {1, {42, 0}},    {2, {1400, 0}},   {3, {1400, 0}}, {4, {0, 800}},
        {5, {0, 800}},   {6, {1400, 800}}, {255, {1400, 800}},
    };
    for (const auto& [type, limits] : cases)
        EXPECT_EQ(Algo::intensityLimits(type), limits) << type;
}

} // namespace

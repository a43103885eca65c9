// The evaluation, the settings rating and the merge against an outside reference: a Python
// model written from the rules alone agrees with the program on every field of 10^4 data sets
// from a seeded generator. The generator leans on the places where the rules branch: the
// 60-second limit, the temperature classes, floors of 0, equal ratios, zero backgrounds,
// ranges that differ.

#include "autolearn_cases.h"

#include "setup/autolearn_algorithm.h"
#include "setup/autolearn_data.h"

#include "shell/values/time.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace AutoLearn;
namespace Algo = AutoLearn::Algorithm;

namespace {

// Every case goes to one model process in a single input, and the comparison loop stops after five
// mismatches, so this count sets the run's length but not the size of a failure report.
constexpr int kCases = 10000;
// A fixed seed gives the same cases on every run, so a case index in a failure message names the
// same input again.
constexpr uint32_t kSeed = 20240611;

// All draws come from the one engine in call order, so adding, removing or reordering any draw
// changes every later case even with the same seed.
class Generator {
public:
    explicit Generator(uint32_t seed) : m_rng(seed) {}

    // Draws an index uniformly over the list and returns that element, so each listed value is
    // equally likely; the list needs at least one value.
    uint32_t pick(std::initializer_list<uint32_t> values)
    {
        std::uniform_int_distribution<size_t> d(0, values.size() - 1);
        return *(values.begin() + d(m_rng));
    }
    uint32_t between(uint32_t low, uint32_t high) { return std::uniform_int_distribution<uint32_t>(low, high)(m_rng); }
    // True when a draw from 1 to 100 is at most percent: chance(60) holds for 60 of the 100
    // outcomes, chance(0) never, chance(100) always.
    bool chance(int percent) { return between(1, 100) <= static_cast<uint32_t>(percent); }

    float temperature()
    {
        // Sixty percent of temperatures come from this fixed list, so many sets land exactly on
        // these values; the rest are uniform in [-40, 100).
        static constexpr std::array<float, 13> special{-20.7f, -0.5f, 0.0f, 25.0f, 30.0f, 30.9f, 31.0f,
                                                       45.0f, 60.0f, 60.5f, 61.0f, 80.0f, 1e30f};
        if (chance(60))
            return special[between(0, special.size() - 1)];
        return std::uniform_real_distribution<float>(-40.0f, 100.0f)(m_rng);
    }

    // A scale of 0 gives only zeros; otherwise 8 percent of draws are forced to 0 and the rest are
    // uniform over 0..scale inclusive, so zero values stay common at every scale.
    uint32_t intensity(uint32_t scale) { return scale == 0 || chance(8) ? 0 : between(0, scale); }

    // Flame-like sets get the larger scales, up to 4000000000 near the top of uint32_t; durations
    // of 60 and 61 straddle the 60-second limit, 2 percent are negative from -1 to -100, and half
    // the sets have no storage position.
    DataSet set(bool flameLike)
    {
        DataSet s;
        s.valid = chance(80);
        s.duration = static_cast<int64_t>(pick({0, 30, 60, 61, 120, 3600}));
        if (chance(2))
            s.duration = -static_cast<int64_t>(between(1, 100));
        s.temperature = temperature();
        s.range = static_cast<uint16_t>(between(0, 1));
        s.date = between(0, 1000000000);
        s.storageKind = pick({0, 1, 2, 4});
        if (chance(50))
            s.storagePosition = between(0, 1103);
        s.intensitiesLoaded = chance(50);
        // Built apart and moved in: "c" + std::to_string trips GCC 12's -Wrestrict at -O3.
        std::string comment = std::to_string(between(0, 999));
        comment.insert(comment.begin(), 'c');
        s.comment = std::move(comment);
        const uint32_t scale = flameLike ? pick({0, 100, 3000, 8000, 20000, 4000000000u})
                                         : pick({0, 50, 500, 2000, 20000});
        for (FilterTable* table : {&s.intensity, &s.blockIntensity})
            for (auto& e : *table) {
                e.uvMin = intensity(scale);
                // Max is the larger of the minimum and a fresh draw, so it is never below min,
                // while the average is drawn on its own and may lie outside them.
                e.uvMax = std::max(e.uvMin, intensity(scale));
                e.uvAvg = intensity(scale);
                e.irMin = intensity(scale);
                e.irMax = std::max(e.irMin, intensity(scale));
                e.irAvg = intensity(scale);
            }
        return s;
    }

private:
    std::mt19937 m_rng;
};

// %.9g gives enough significant digits for any float to read back to the same value, so the model
// sees exactly the program's temperature; 30.9f, for example, prints as 30.8999996.
std::string temperatureText(float t)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(t));
    return buffer;
}

// A set as the model reads and prints it; `now` prints the date as "now".
std::string setText(const DataSet& s, bool now = false)
{
    std::ostringstream out;
    out << (s.valid ? 1 : 0) << ' ' << s.duration << ' ' << temperatureText(s.temperature) << ' ' << s.range << ' ';
    if (now)
        out << "now";
    else
        out << s.date;
    // An absent storage position prints as -1. The comment is 'c' plus digits, one token with no
    // spaces, so the fields after it keep their places for the model.
    out << ' ' << s.storageKind << ' ' << (s.storagePosition ? static_cast<int64_t>(*s.storagePosition) : -1) << ' '
        << (s.intensitiesLoaded ? 1 : 0) << ' ' << s.comment;
    for (const FilterTable* table : {&s.intensity, &s.blockIntensity})
        for (const auto& e : *table)
            out << ' ' << e.uvMin << ' ' << e.uvMax << ' ' << e.uvAvg << ' ' << e.irMin << ' ' << e.irMax << ' '
                << e.irAvg;
    return out.str();
}

// One line of model input: the sensor type, the data pair, the update and rating arguments and a
// second pair to merge, written by input() in this order.
struct Case {
    uint32_t sensorType;
    Data data;
    uint8_t updUV, updIR, updW;
    uint32_t suggested;
    uint8_t rateIR, rateUV, rateW;
    uint32_t threshold, rateSensor;
    Data other;

    std::string input() const
    {
        std::ostringstream out;
        // The uint8_t fields go through int{} because streaming a uint8_t writes it as a character
        // rather than a number.
        out << sensorType << ' ' << setText(data.flame) << ' ' << setText(data.backlight) << ' ' << int{updUV} << ' '
            << int{updIR} << ' ' << int{updW} << ' ' << suggested << ' ' << int{rateIR} << ' ' << int{rateUV} << ' '
            << int{rateW} << ' ' << threshold << ' ' << rateSensor << ' ' << setText(other.flame) << ' '
            << setText(other.backlight);
        return out.str();
    }
};

Case makeCase(Generator& g)
{
    Case c;
    c.sensorType = g.pick({0, 1, 2, 3, 4, 5, 6, 9});
    c.data.flame = g.set(true);
    c.data.backlight = g.set(false);
    // Copying filter 0's background maxima into every filter gives all filters one background; the
    // minima stay as drawn.
    if (g.chance(20)) // the same background per filter makes equal ratios
        for (auto& e : c.data.backlight.intensity) {
            e.uvMax = c.data.backlight.intensity[0].uvMax;
            e.irMax = c.data.backlight.intensity[0].irMax;
        }
    // 10 for updUV and 11 for rateUV lie just past the 0..9 drawn otherwise, so a few cases carry
    // an index outside that span.
    c.updUV = static_cast<uint8_t>(g.chance(3) ? 10 : g.between(0, 9));
    c.updIR = static_cast<uint8_t>(g.between(0, 9));
    c.updW = static_cast<uint8_t>(g.chance(70) ? g.pick({0, 100}) : g.between(0, 100));
    c.suggested = g.chance(30) ? 0 : g.between(0, 10000);
    c.rateIR = static_cast<uint8_t>(g.between(0, 9));
    c.rateUV = static_cast<uint8_t>(g.chance(3) ? 11 : g.between(0, 9));
    c.rateW = static_cast<uint8_t>(g.chance(70) ? g.pick({0, 100}) : g.between(0, 100));
    c.threshold = g.chance(20) ? 0 : g.between(0, 12000);
    c.rateSensor = g.pick({0, 1, 2, 3, 4, 5, 6, 7});
    c.other.flame = g.set(true);
    c.other.backlight = g.set(false);
    return c;
}

std::string suggestionText(const Algo::Suggestion& s)
{
    std::ostringstream out;
    out << int{s.filterIndexUV} << ' ' << int{s.filterIndexIR} << ' ' << int{s.uiWeight} << ' '
        << s.intensityThreshold << ' ' << int{s.intensityHysteresis} << ' ' << s.blockThreshold << ' '
        << s.blockHysteresis;
    return out.str();
}

// What the program gives for a case, in the model's output form.
std::string programOutput(const Case& c)
{
    // Every suggestion field starts at a distinct known value, so an outcome that leaves a field
    // unwritten prints that value, and the model must print the same.
    const Algo::Suggestion sentinel{1, 2, 3, 4, 5, 6, 7};
    Algo::Suggestion s = sentinel;
    const auto outcome = Algo::process(s, c.data, AutoLearnCases::deviceType(c.sensorType));
    std::ostringstream out;
    out << "P " << outcome << ' ' << suggestionText(s);

    // The update runs on the suggestion that process just produced, so its printed thresholds
    // depend on both steps.
    const auto updated = Algo::updateThresholds(s, c.updUV, c.updIR, c.updW);
    out << " | U " << updated << ' ' << s.intensityThreshold << ' ' << int{s.intensityHysteresis} << ' '
        << s.blockThreshold << ' ' << s.blockHysteresis;

    const auto rating = Algo::rateSettings(c.data, c.suggested, c.rateIR, c.rateUV, c.rateW, c.threshold, c.rateSensor);
    out << " | R " << rating.quality << ' ' << rating.reason;

    // Merging into a copy keeps c.data as drawn, so the failure message prints the case's input
    // unchanged.
    Data merged = c.data;
    const int64_t before = Time::toSeconds(Time::now());
    const Result result = merged.merge(c.other);
    const int64_t after = Time::toSeconds(Time::now());
    // Generated dates lie far before now: a date within the merge's time is the merge's "now".
    const auto isNow = [&](const DataSet& set) { return set.date >= before && set.date <= after; };
    out << " | M " << result.code << ' ' << setText(merged.flame, isNow(merged.flame)) << ' '
        << setText(merged.backlight, isNow(merged.backlight));
    return out.str();
}

// Starts the script once and feeds it every case on standard input, one line each; if it does not
// start within 30 s the result is empty and the test's size assertion fails.
std::vector<std::string> runModel(const std::string& input)
{
    QProcess process;
    process.start(QStringLiteral(KIVO_PYTHON), QStringList{QStringLiteral(KIVO_AUTOLEARN_REFERENCE_SCRIPT)});
    if (!process.waitForStarted(30000))
        return {};
    process.write(QByteArray::fromStdString(input));
    // Closing the write channel ends the script's standard input, so a script reading to end of
    // input can finish.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    std::istringstream output(process.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    return lines;
}

TEST(AutoLearnReference, ProgramAgreesWithTheModelOnGeneratedDataSets)
{
    Generator generator(kSeed);
    std::vector<Case> cases;
    std::string input;
    for (int i = 0; i < kCases; ++i) {
        cases.push_back(makeCase(generator));
        input += cases.back().input() + '\n';
    }
    const auto expected = runModel(input);
    // Lines are matched to cases by index, so the model must answer one line per case in case
    // order.
    ASSERT_EQ(expected.size(), cases.size());

    int mismatches = 0;
    std::array<int, 8> outcomes{};
    // Stops after five mismatches to keep the report short; outcomes are counted only over the
    // cases compared.
    for (size_t i = 0; i < cases.size() && mismatches < 5; ++i) {
        const std::string actual = programOutput(cases[i]);
        // Output starts "P " and then the outcome, so its third character is the outcome digit;
        // this holds for outcomes 0 to 7, the array's size.
        outcomes[static_cast<size_t>(actual[2] - '0')]++;
        if (actual != expected[i]) {
            ++mismatches;
            ADD_FAILURE() << "case " << i << "\n input:    " << cases[i].input() << "\n program:  " << actual
                          << "\n model:    " << expected[i];
        }
    }
    // The generator reaches every outcome the evaluation produces.
    for (const int outcome : {0, 3, 5, 6})
        EXPECT_GT(outcomes[static_cast<size_t>(outcome)], 100) << "outcome " << outcome;
}

} // namespace

// The window reduction against a brute-force Python model of its bucket rule, on random
// buffers: uneven and repeated times, zero to three series, windows inside, around and
// outside the data, and a spread of point rates.

#include "shell/live/plot_buffer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

namespace {

// A fixed seed makes every run build the same buffers and windows, so a disagreement reported by
// the model can be reproduced.
constexpr uint64_t kSeed = 0x7107B0F5;
// The final check looks for the literal text "1000 cases, 0 disagree", so this count and that text
// must change together.
constexpr int kBuffers = 1000;

// Turns a column of doubles into the JSON array form that the cases file carries.
QJsonArray toArray(const std::vector<double>& values)
{
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    return array;
}

TEST(PlotBufferPythonTest, ReductionAgreesWithTheBruteForceModel)
{
    std::mt19937_64 random(kSeed);
    // Both bounds are inclusive, so pick(0, 3) == 0 holds one time in four.
    const auto pick = [&](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    // Half of the buffers take one of these rates and the other half a uniform draw. The listed
    // ones reach from far below the samples' rate to far above it.
    const std::vector<float> rates{0.05f, 0.5f, 1.0f, 2.0f, 3.3f, 5.0f, 10.0f, 37.5f, 200.0f};

    QJsonArray cases;
    for (int b = 0; b < kBuffers; ++b) {
        // A count of zero gives an empty buffer, and zero series gives samples that carry a time
        // only.
        const int count = static_cast<int>(pick(0, 80));
        const int seriesCount = static_cast<int>(pick(0, 3));
        // About one buffer in 31 keeps every sample at the starting time, the case with no sample
        // rate.
        const bool oneTime = pick(0, 30) == 0;
        std::vector<std::string> names{"Time"};
        for (int s = 0; s < seriesCount; ++s)
            names.push_back(std::string("S").append(std::to_string(s))); // "S" + ... trips GCC 12 at -O3
        PlotBuffer buffer;
        buffer.setColumns(names);

        std::vector<int64_t> times;
        std::vector<std::vector<double>> series(static_cast<size_t>(seriesCount));
        int64_t t = 1'700'000'000'000 + pick(0, 1'000'000);
        for (int i = 0; i < count; ++i) {
            if (!oneTime) {
                const int64_t kind = pick(0, 9);
                // Steps by kind: 0 repeats the last time (one in ten), 1 adds one millisecond, 2
                // to 5 add 100 ms (four in ten), and 6 to 9 add a random 0 to 5000 ms. The first
                // sample is stepped as well.
                t += kind == 0 ? 0 : kind == 1 ? 1 : kind < 6 ? 100 : pick(0, 5000);
            }
            std::vector<double> values;
            for (auto& column : series) {
                const double v = std::uniform_real_distribution<double>(-1000.0, 1000.0)(random);
                column.push_back(v);
                values.push_back(v);
            }
            times.push_back(t);
            // appendKeepingAll stores every sample, so the Python model sees the same samples as
            // the buffer.
            buffer.appendKeepingAll(Time::fromMSecsSinceEpoch(t), values);
        }

        // Windows around the data, sometimes exactly on sample times, sometimes reversed.
        const int64_t low = times.empty() ? 1'700'000'000'000 : times.front();
        // An empty buffer still gets a 1000 ms span to draw its window bounds around.
        const int64_t high = times.empty() ? low + 1000 : times.back();
        // One bound in four, when there are samples, lands exactly on a sample time. The others
        // fall anywhere from 2 s before the first sample to 2 s after the last.
        const auto bound = [&]() {
            if (!times.empty() && pick(0, 3) == 0)
                return times[static_cast<size_t>(pick(0, count - 1))];
            return pick(low - 2000, high + 2000);
        };
        int64_t from = bound();
        int64_t to = bound();
        // Nine cases in ten are put in order. The rest keep whatever order was drawn, so reversed
        // windows are compared too.
        if (pick(0, 9) != 0 && to < from)
            std::swap(from, to);
        const float pps = pick(0, 1) == 0 ? rates[static_cast<size_t>(pick(0, static_cast<int64_t>(rates.size()) - 1))]
                                          : std::uniform_real_distribution<float>(0.01f, 100.0f)(random);

        QJsonArray points;
        // Each point's time goes into JSON as a double. Millisecond counts near 1.7e12 lie far
        // below 2^53, so they stay exact.
        buffer.reduceWindow(Time::fromMSecsSinceEpoch(from), Time::fromMSecsSinceEpoch(to), pps,
                            [&](Time::Point time, std::vector<double> means, std::vector<double> minimums,
                                std::vector<double> maximums) {
                                points.append(QJsonObject{{"t", static_cast<double>(time.time_since_epoch().count())},
                                                          {"mean", toArray(means)},
                                                          {"min", toArray(minimums)},
                                                          {"max", toArray(maximums)}});
                            });

        QJsonArray timeArray;
        for (const int64_t v : times)
            timeArray.append(static_cast<double>(v));
        QJsonArray seriesArray;
        for (const auto& column : series)
            seriesArray.append(toArray(column));
        // Each case carries its inputs beside the C++ output, so the model can recompute the
        // points and compare them one by one.
        cases.append(QJsonObject{{"times", timeArray},
                                 {"series", seriesArray},
                                 {"from", static_cast<double>(from)},
                                 {"to", static_cast<double>(to)},
                                 {"pps", static_cast<double>(pps)},
                                 {"points", points}});
    }

    // The directory and the cases file are removed when dir goes out of scope at the end of the
    // test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("cases.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"cases", cases}}).toJson(QJsonDocument::Compact));
    file.close();

    QProcess python;
    // The interpreter and the model script come from compile-time macros. The script gets the
    // cases file as its only argument.
    python.start(QStringLiteral(KIVO_PYTHON), {QStringLiteral(KIVO_REDUCE_WINDOW_MODEL), file.fileName()});
    // The run gets up to 60 s, and a timeout fails the test before the exit state is read.
    ASSERT_TRUE(python.waitForFinished(60000));
    // Standard output and error are joined so that a failing expectation prints everything the
    // model wrote.
    const QString output = QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
    EXPECT_EQ(python.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(python.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("1000 cases, 0 disagree"))) << output.toStdString();
}

} // namespace

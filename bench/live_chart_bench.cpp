// The live data chart under live load: samples into eight series with minimum/maximum
// companions and envelopes, on simulated time. The chart runs on a clock of the benchmark's
// own, so simulated minutes take as long as the work does.
// Every half second of simulated time (the live plot screen's period) the GUI thread appends
// the half second's samples, moves the window (resetTimeRange) and renders a frame (software
// scene graph, offscreen, in this thread); the GUI thread's CPU time of such a step is one
// frame time.
//
//   BM_LiveChart/<rate>/<seconds>   counters: "frame_p99_ms", "frame_max_ms" (GUI-thread
//                            CPU time per step), "within_16ms" (1 when the p99 is below
//                            16 ms), "max_points" (the most points one series held),
//                            "window_points" (what the window can hold: 60 s x rate + 1),
//                            "lost" (samples inside the window missing from a series);
//                            fails when a sample was lost or a series outgrew the window

#include "bench_interface.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QQuickWindow>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kSeries = 8;
constexpr int64_t kStepMs = 500; // the plot screen's request period
constexpr int64_t kWindowMs = 60000;
constexpr int64_t kStartMs = 1767225600000; // 2026-01-01 00:00:00 UTC
constexpr double kFrameBudgetMs = 16.0;

// The chart in a window, with the main window's font loaders that its texts find by id.
constexpr const char* kChart = R"(
    property real simulatedNow: 0
    property alias chart: chart
    function pointCount(name) { return chart.series(name).count }
    function firstX(name) { const s = chart.series(name); return s.count > 0 ? s.at(0).x : 0 }
    width: 1000
    height: 600
    visible: true
    LiveDataChart {
        id: chart
        anchors.fill: parent
        currentTimeMs: function() { return simulatedNow }
    }
)";

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A made-up but varied intensity of series s at sample n.
double sampleValue(int s, int64_t n)
{
    return 100.0 + 40.0 * s + 30.0 * std::sin(static_cast<double>(n) / (20.0 + s));
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

QVariant callQml(QObject* object, const char* function, const QVariant& argument)
{
    QVariant result;
    QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
    return result;
}

struct RunResult {
    std::vector<double> frameMs;
    int64_t maxPoints = 0;
    int64_t lost = 0;
    bool created = false;
};

RunResult runChart(int64_t samplesPerSecond, int64_t runMs)
{
    const int64_t samplePeriodMs = 1000 / samplesPerSecond;
    RunResult result;
    KivoBench::QmlInterface ui(KivoBench::document("Window", {"QtQuick.Window", "\"qrc:/complex_controls\""}, kChart), "qrc:/bench/live_chart_bench.qml");
    std::unique_ptr<QObject> root(ui.component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QObject* chart = root ? root->property("chart").value<QObject*>() : nullptr;
    if (!window || !chart)
        return result;
    result.created = true;

    root->setProperty("simulatedNow", static_cast<double>(kStartMs));
    QMetaObject::invokeMethod(chart, "resetTimeRange");
    for (int s = 0; s < kSeries; ++s)
        QMetaObject::invokeMethod(chart, "addLineSeries", Q_ARG(QVariant, QStringLiteral("series%1").arg(s)),
                                  Q_ARG(QVariant, 0), Q_ARG(QVariant, QStringLiteral("#5cbae6")),
                                  Q_ARG(QVariant, static_cast<int>(Qt::SolidLine)), Q_ARG(QVariant, true),
                                  Q_ARG(QVariant, QStringLiteral("S%1").arg(s)));
    QMetaObject::invokeMethod(chart, "togglePlotEnvelope", Q_ARG(QVariant, true));

    int64_t nextSample = 0;
    for (int64_t now = kStartMs + kStepMs; now <= kStartMs + runMs; now += kStepMs) {
        const double started = threadCpuMs();
        for (; kStartMs + nextSample * samplePeriodMs <= now; ++nextSample) {
            QVariantList values;
            QVariantList minimums;
            QVariantList maximums;
            for (int s = 0; s < kSeries; ++s) {
                const double v = sampleValue(s, nextSample);
                values.append(v);
                minimums.append(v - 5.0);
                maximums.append(v + 5.0);
            }
            QMetaObject::invokeMethod(chart, "addValues",
                                      Q_ARG(QVariant, QDateTime::fromMSecsSinceEpoch(kStartMs + nextSample * samplePeriodMs)),
                                      Q_ARG(QVariant, values), Q_ARG(QVariant, minimums), Q_ARG(QVariant, maximums));
        }
        root->setProperty("simulatedNow", static_cast<double>(now));
        QMetaObject::invokeMethod(chart, "resetTimeRange");
        QCoreApplication::processEvents();
        (void)window->grabWindow();
        result.frameMs.push_back(threadCpuMs() - started);

        // What a series must hold: every sample of the window [now - 60 s, now].
        const int64_t windowStart = now - kWindowMs;
        const int64_t firstInside = std::max<int64_t>(0, (windowStart - kStartMs + samplePeriodMs - 1) / samplePeriodMs);
        const int64_t inside = nextSample - firstInside;
        for (int s = 0; s < kSeries; ++s) {
            const QVariant name = QStringLiteral("series%1").arg(s);
            const int64_t points = callQml(root.get(), "pointCount", name).toLongLong();
            const auto firstX = static_cast<int64_t>(callQml(root.get(), "firstX", name).toDouble());
            result.maxPoints = std::max(result.maxPoints, points);
            // A series may keep one point before the window until its next append.
            const int64_t held = firstX < windowStart ? points - 1 : points;
            result.lost += std::max<int64_t>(0, inside - held);
        }
    }
    return result;
}

// Arguments: samples per second, simulated seconds.
void BM_LiveChart(benchmark::State& state)
{
    const int64_t samplesPerSecond = state.range(0);
    const int64_t runMs = state.range(1) * 1000;
    RunResult last;
    for (auto _ : state)
        last = runChart(samplesPerSecond, runMs);
    if (!last.created) {
        state.SkipWithError("the chart could not be created");
        return;
    }
    const int64_t windowPoints = kWindowMs * samplesPerSecond / 1000 + 1;
    // Between two appends the moved window may leave a step's points before it.
    const int64_t pointsBound = windowPoints + kStepMs * samplesPerSecond / 1000;
    const double p99 = percentile(last.frameMs, 0.99);
    state.counters["frame_p99_ms"] = p99;
    state.counters["frame_max_ms"] = percentile(last.frameMs, 1.0);
    state.counters["within_16ms"] = p99 < kFrameBudgetMs ? 1 : 0;
    state.counters["max_points"] = static_cast<double>(last.maxPoints);
    state.counters["window_points"] = static_cast<double>(windowPoints);
    state.counters["lost"] = static_cast<double>(last.lost);
    if (last.lost > 0)
        state.SkipWithError("samples inside the window were lost");
    else if (last.maxPoints > pointsBound)
        state.SkipWithError("a series held more points than its window");
}

} // namespace

// The live plot screen's own load (about a third of the plot's pixels per second, 4 points per
// second at 700 px) over a window and a half; then the raw sample rate, 100 per second, for
// 10 s. Each append makes Qt Charts rebuild the geometry of the whole series (and of its
// envelope), and each frame renders the chart's scene into an image, so a step's cost grows
// with the points held: ten simulated minutes at 100 per second would take hours.
BENCHMARK(BM_LiveChart)->Args({4, 90})->Args({100, 10})->Unit(benchmark::kMillisecond)->Iterations(1);

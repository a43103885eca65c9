// The live plot page under ten minutes of live plotting of the per-filter intensities: 20
// lines (10 UV, 10 IR) with their minimum/maximum companions, on simulated time. The page's
// chart runs on a clock of the benchmark's own, so simulated minutes take as long as the work
// does. Every half second of simulated time (the page's tick) the GUI thread takes the points
// the hub replies at a third of the chart's pixel rate, moves the window and renders a frame
// (offscreen, in this thread); the GUI thread's CPU time of such a step is one frame time.
//
//   BM_PlotScreen/<seconds>   counters: "frame_median_ms", "frame_p99_ms" (GUI-thread CPU
//                             time per step), "within_16ms" (1 when the median is below
//                             16 ms), "lines" (the page's lines), "rss_growth_kb" (resident
//                             memory from the first full window to the end); fails when the
//                             page does not draw 20 lines, the median is 16 ms or more, or the
//                             memory keeps growing once the window is full. The test run's
//                             smoke pass plots 130 s and only labels a slow median.

#include "shell/models/plot_variable_list_model.h"

#include "bench_interface.h"
#include "time_limit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QQmlContext>
#include <QQuickWindow>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int64_t kStepMs = 500; // the plot page's tick
constexpr int64_t kWindowMs = 60000;
constexpr int64_t kStartMs = 1767225600000; // 2026-01-01 00:00:00 UTC
constexpr double kFrameBudgetMs = 16.0;
constexpr int64_t kRssSlackKb = 8 * 1024;
constexpr uint64_t kUvAndIrDevice = 0x0011723061116000ull;
constexpr uint32_t kTechnician = 4;

// The page in a window, with the main window's font loaders that its texts find by id.
constexpr const char* kPage = R"(
    property real simulatedNow: 0
    property alias page: page
    width: 1000
    height: 700
    visible: true
    ScreenPlotData {
        id: page
        anchors.fill: parent
        plotVariables: benchVariables
        Component.onCompleted: chart.currentTimeMs = function() { return simulatedNow }
    }
    function lineCount() {
        let lines = 0
        for (let i = 0; i < page.chart.count; ++i) {
            const name = page.chart.series(i).name
            if (!page.chart.isCompanionName(name))
                ++lines
        }
        return lines
    }
    function pointsPerSecond() { return page.chart.pointsPerSecond }
)";

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

int64_t residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4 : 0;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

struct RunResult {
    std::vector<double> frameMs;
    int lines = 0;
    int64_t rssAtFullWindowKb = 0;
    int64_t rssAtEndKb = 0;
    bool created = false;
};

RunResult runPage(int64_t runMs)
{
    RunResult result;
    KivoBench::QmlInterface ui(KivoBench::document("Window", {"QtQuick.Window", "\"qrc:/screens\""}, kPage), "qrc:/bench/plot_screen_bench.qml");
    PlotVariableListModel variables;
    variables.setDeviceType(kUvAndIrDevice);
    variables.setUserRoles(kTechnician);
    const int selectedRole = variables.roleNames().key("isSelected");
    const int groupRole = variables.roleNames().key("groupEntries");
    for (int row = 0; row < variables.rowCount(); ++row) {
        const QModelIndex index = variables.index(row, 0);
        variables.setData(index, !variables.data(index, groupRole).toStringList().isEmpty(), selectedRole);
    }
    ui.engine.rootContext()->setContextProperty(QStringLiteral("benchVariables"), &variables);

    std::unique_ptr<QObject> root(ui.component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QObject* page = root ? root->property("page").value<QObject*>() : nullptr;
    QObject* chart = page ? page->property("chart").value<QObject*>() : nullptr;
    if (!window || !chart)
        return result;
    result.created = true;
    QVariant lines;
    QMetaObject::invokeMethod(root.get(), "lineCount", Q_RETURN_ARG(QVariant, lines));
    result.lines = lines.toInt();

    root->setProperty("simulatedNow", static_cast<double>(kStartMs));
    QMetaObject::invokeMethod(chart, "resetTimeRange");
    QVariant pixelRate;
    QMetaObject::invokeMethod(root.get(), "pointsPerSecond", Q_RETURN_ARG(QVariant, pixelRate));
    // The hub's reply: a third of the chart's pixel rate, at least one point per tick.
    const double pointsPerSecond = std::max(2.0, pixelRate.toDouble() / 3.0);
    const auto pointPeriodMs = static_cast<int64_t>(1000.0 / pointsPerSecond);

    int64_t nextPoint = 0;
    for (int64_t now = kStartMs + kStepMs; now <= kStartMs + runMs; now += kStepMs) {
        const double started = threadCpuMs();
        for (; kStartMs + nextPoint * pointPeriodMs <= now; ++nextPoint) {
            QVariantList values;
            QVariantList minimums;
            QVariantList maximums;
            for (int line = 0; line < result.lines; ++line) {
                const double v = 200.0 + 30.0 * line + 50.0 * std::sin(static_cast<double>(nextPoint) / (10.0 + line));
                values.append(v);
                minimums.append(v - 10.0);
                maximums.append(v + 10.0);
            }
            QMetaObject::invokeMethod(page, "addData",
                                      Q_ARG(QVariant, QDateTime::fromMSecsSinceEpoch(kStartMs + nextPoint * pointPeriodMs)),
                                      Q_ARG(QVariant, values), Q_ARG(QVariant, minimums), Q_ARG(QVariant, maximums));
        }
        root->setProperty("simulatedNow", static_cast<double>(now));
        QMetaObject::invokeMethod(chart, "resetTimeRange");
        QCoreApplication::processEvents();
        (void)window->grabWindow();
        result.frameMs.push_back(threadCpuMs() - started);
        // Once a second window has passed, every series holds a full window.
        if (now == kStartMs + 2 * kWindowMs)
            result.rssAtFullWindowKb = residentKb();
    }
    result.rssAtEndKb = residentKb();
    return result;
}

// Argument: simulated seconds.
void BM_PlotScreen(benchmark::State& state)
{
    // The test run's smoke pass only checks that the page runs through with its 20 lines: a
    // little more than the two windows after which memory is compared.
    const bool smoke = std::getenv("KIVO_BENCH_SMOKE") != nullptr;
    const int64_t runMs = smoke ? 2 * kWindowMs + 10000 : state.range(0) * 1000;
    RunResult last;
    for (auto _ : state)
        last = runPage(runMs);
    if (!last.created) {
        state.SkipWithError("the plot page could not be created");
        return;
    }
    const double median = percentile(last.frameMs, 0.5);
    const int64_t growth = last.rssAtFullWindowKb > 0 ? last.rssAtEndKb - last.rssAtFullWindowKb : 0;
    state.counters["frame_median_ms"] = median;
    state.counters["frame_p99_ms"] = percentile(last.frameMs, 0.99);
    state.counters["within_16ms"] = median < kFrameBudgetMs ? 1 : 0;
    state.counters["lines"] = last.lines;
    state.counters["rss_growth_kb"] = static_cast<double>(growth);
    // The counters are not shown for a run that fails: the figures go with its message.
    const std::string figures = " (median " + std::to_string(median) + " ms, " + std::to_string(last.lines) + " lines, " +
                                std::to_string(growth) + " kB more)";
    if (last.lines != 20)
        state.SkipWithError(("the page does not draw one line per filter" + figures).c_str());
    else if (growth > kRssSlackKb)
        state.SkipWithError(("memory keeps growing once the window is full" + figures).c_str());
    else
        KivoBench::checkTimeLimit(state, median, kFrameBudgetMs, "the median frame takes 16 ms or more" + figures);
}

} // namespace

// Ten minutes of live plotting.
BENCHMARK(BM_PlotScreen)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);

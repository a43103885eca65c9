// Opening the flame-off threshold dialog: the dialog is created, given guides, a suggestion and
// a rating as the automatic setup's result page gives them, opened, and its first frame is
// rendered with the chart laid out and the handle on the threshold line (software scene graph,
// offscreen, in this thread). The slide-in animation that follows is a fixed 250 ms and is not
// counted.
//
//   BM_OpenThresholdDialog   counters: "open_mean_ms", "open_p90_ms", "open_max_ms" (wall
//                            time per opening), "within_100ms" (1 when the p90 is below
//                            100 ms); fails when the dialog or its chart did not come up

#include "bench_interface.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QRectF>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kBudgetMs = 100.0;

constexpr const char* kDialogWindow = R"(
    id: window
    width: 1000
    height: 700
    visible: true
    Component {
        id: dialogComponent
        DialogSetAvgFlameOffThreshold {
            showGuides: true
            thresholdValue: 4200
            minFlame: 8200
            maxBacklight: 1300
            suggestedThreshold: 3900
            hasSuggestedThreshold: true
            settingsQuality: 1
            settingsMessage: "The background is strong."
        }
    }
    property var dialog: null
    function openDialog() {
        dialog = dialogComponent.createObject(window.contentItem)
        dialog.open()
    }
    // The chart has its plot area and the handle's centre stands on the threshold line.
    function dialogReady() {
        if (!dialog || !dialog.visible)
            return false
        const plot = dialog.chart.plotArea
        if (plot.height <= 0)
            return false
        const centre = dialog.handle.y + dialog.handle.height / 2
        const lineY = plot.y + plot.height - (dialog.thresholdValue - dialog.yAxis.min) * plot.height
                      / (dialog.yAxis.max - dialog.yAxis.min)
        return Math.abs(centre - lineY) < 1
    }
    function closeDialog() {
        dialog.destroy()
        dialog = null
    }
)";

bool callBool(QObject* object, const char* function)
{
    QVariant result;
    QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
    return result.toBool();
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

void BM_OpenThresholdDialog(benchmark::State& state)
{
    KivoBench::QmlInterface ui(KivoBench::document("Window", {"QtQuick.Window", "\"qrc:/dialogs\""}, kDialogWindow), "qrc:/bench/threshold_dialog_bench.qml");
    std::unique_ptr<QObject> root(ui.component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        state.SkipWithError("the window could not be created");
        return;
    }
    (void)window->grabWindow();

    std::vector<double> openMs;
    bool failed = false;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        QMetaObject::invokeMethod(root.get(), "openDialog");
        // Layout settles over a few event rounds; each round renders a frame.
        bool ready = false;
        for (int round = 0; round < 50 && !ready; ++round) {
            QCoreApplication::processEvents();
            (void)window->grabWindow();
            ready = callBool(root.get(), "dialogReady");
        }
        openMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        failed = failed || !ready;
        state.PauseTiming();
        QMetaObject::invokeMethod(root.get(), "closeDialog");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    double sum = 0.0;
    for (double ms : openMs)
        sum += ms;
    const double p90 = percentile(openMs, 0.9);
    state.counters["open_mean_ms"] = openMs.empty() ? 0.0 : sum / static_cast<double>(openMs.size());
    state.counters["open_p90_ms"] = p90;
    state.counters["open_max_ms"] = percentile(openMs, 1.0);
    state.counters["within_100ms"] = p90 < kBudgetMs ? 1 : 0;
    if (failed)
        state.SkipWithError("the dialog's chart did not come up");
}

} // namespace

BENCHMARK(BM_OpenThresholdDialog)->Unit(benchmark::kMillisecond)->Iterations(20);

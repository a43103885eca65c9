// The parameter list with a long parameter set: 700 rows of a stored set in the real list
// model, shown by the interface's ParameterListView (editable) in an offscreen window and
// scrolled to the middle. Each step edits a row on screen through the view's editor: it opens
// the editor and renders that frame, puts the text into the field, then submits (Enter) and
// renders a frame (software scene graph, in this thread). The GUI thread's CPU time from
// Enter to the rendered frame is the step's time. The run's first edit, which shows the
// editor for the first time, is reported on its own ("first_edit_ms", opening included);
// the percentiles are over the 300 edits after it.
//
//   BM_ParameterListEdit/<rows>   counters: "edit_p99_ms", "edit_max_ms", "step_median_ms"
//                            (GUI-thread CPU time from Enter to the frame), "render_median_ms"
//                            (of which the frame), "open_p99_ms" (opening the editor to its
//                            frame), "within_16ms" (1 when the edit p99 is below 16 ms),
//                            "shown" (edits whose value the row showed in that frame),
//                            "kept_position" (1 when the list never moved); fails when an edit
//                            was not on screen in its frame or the list moved

#include "data/parameter_file.h"
#include "data/parameters/parameter_list_model.h"

#include "bench_interface.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kEdits = 300;
constexpr double kFrameBudgetMs = 16.0;

// The view in a window, with the main window's font loaders that its texts find by id.
constexpr const char* kView = R"(
    property alias view: view
    width: 500
    height: 800
    visible: true
    ParameterListView {
        id: view
        anchors.fill: parent
        isEditable: true
        parameterListModel: benchModel
    }
)";

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

// A stored set of ordinary device objects, ids 1 to rows, each with its own value.
ParameterFile longSet(int rows)
{
    ParameterFile set;
    for (int i = 1; i <= rows; ++i)
        set.addEntry(ParameterFile::Key{static_cast<uint16_t>(i)}, std::to_string(1000 + i));
    return set;
}

// The value text the view's row of the model's row shows, empty when it is not on screen.
QString shownValue(QObject* list, int row)
{
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
    QObject* value = item ? item->findChild<QObject*>(QStringLiteral("parameterValue")) : nullptr;
    return value ? value->property("text").toString() : QString();
}

struct RunResult {
    std::vector<double> stepMs;
    std::vector<double> renderMs;
    std::vector<double> openMs;
    int shown = 0;
    double firstEditMs = 0.0;
    bool firstShown = false;
    bool keptPosition = true;
    bool created = false;
};

RunResult runEdits(int rows)
{
    RunResult result;
    KivoBench::QmlInterface ui(KivoBench::document("Window", {"QtQuick.Window", "\"qrc:/complex_controls\""}, kView), "qrc:/bench/parameter_list_bench.qml");
    ParameterListModel model;
    model.setParameterSet(longSet(rows));
    ui.engine.rootContext()->setContextProperty(QStringLiteral("benchModel"), &model);
    std::unique_ptr<QObject> root(ui.component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QObject* view = root ? root->property("view").value<QObject*>() : nullptr;
    QObject* list = view ? view->findChild<QObject*>(QStringLiteral("parameterListView")) : nullptr;
    QObject* field = view ? view->findChild<QObject*>(QStringLiteral("parameterEditorField")) : nullptr;
    if (!window || !list || !field || model.rowCount() != rows)
        return result;
    result.created = true;

    // The middle of the list, as a user would have scrolled there.
    const int middle = rows / 2;
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, middle), Q_ARG(int, 1 /* ListView.Beginning */));
    QCoreApplication::processEvents();
    (void)window->grabWindow();
    const double contentY = list->property("contentY").toDouble();

    // Edit e (0 is the first of the run, counted apart: the editor is shown for the first time).
    const auto edit = [&](int e) {
        const int row = middle + e % 6;
        const QString text = QString::number(50000 + e);
        // The user opens the editor (a frame of its own) and types.
        const double opening = threadCpuMs();
        QMetaObject::invokeMethod(view, "startEdit", Q_ARG(QVariant, row));
        QCoreApplication::processEvents();
        (void)window->grabWindow();
        const double opened = threadCpuMs();
        field->setProperty("text", text);
        // Enter: from here to the frame that shows the value.
        const double started = threadCpuMs();
        QMetaObject::invokeMethod(view, "submitEdit");
        QCoreApplication::processEvents();
        const double edited = threadCpuMs();
        (void)window->grabWindow();
        const double finished = threadCpuMs();
        const bool shown = shownValue(list, row).endsWith(QStringLiteral(" -> ") + text);
        result.keptPosition = result.keptPosition && list->property("contentY").toDouble() == contentY;
        return std::tuple{finished - started, finished - edited, opened - opening, shown};
    };
    const auto [firstMs, firstRenderMs, firstOpenMs, firstShown] = edit(0);
    result.firstEditMs = firstMs + firstOpenMs;
    result.firstShown = firstShown;
    for (int e = 1; e <= kEdits; ++e) {
        const auto [stepMs, renderMs, openMs, shown] = edit(e);
        result.stepMs.push_back(stepMs);
        result.renderMs.push_back(renderMs);
        result.openMs.push_back(openMs);
        result.shown += shown ? 1 : 0;
    }
    return result;
}

// Argument: rows of the list.
void BM_ParameterListEdit(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    RunResult last;
    for (auto _ : state)
        last = runEdits(rows);
    if (!last.created) {
        state.SkipWithError("the list could not be created");
        return;
    }
    const double p99 = percentile(last.stepMs, 0.99);
    state.counters["edit_p99_ms"] = p99;
    state.counters["edit_max_ms"] = percentile(last.stepMs, 1.0);
    state.counters["render_median_ms"] = percentile(last.renderMs, 0.5);
    state.counters["step_median_ms"] = percentile(last.stepMs, 0.5);
    state.counters["within_16ms"] = p99 < kFrameBudgetMs ? 1 : 0;
    state.counters["first_edit_ms"] = last.firstEditMs;
    state.counters["open_p99_ms"] = percentile(last.openMs, 0.99);
    state.counters["shown"] = last.shown + (last.firstShown ? 1 : 0);
    state.counters["kept_position"] = last.keptPosition ? 1 : 0;
    if (last.shown != kEdits || !last.firstShown)
        state.SkipWithError("an edited value was not on screen in its frame");
    else if (!last.keptPosition)
        state.SkipWithError("the list moved");
}

} // namespace

BENCHMARK(BM_ParameterListEdit)->Arg(700)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening a stored recording of one hour in the device-history tab: from the user's choice of
// the entry to the first frame that shows its plot. The history stage is created in an
// offscreen window with the real handler; the recording (10 samples a second, intensity and
// flame state) is written at run time into a temporary application-data folder. The handler
// reads it in its worker, the stage reduces it to the chart's width and fills the chart. It
// must stay under 1 s.
//
//   BM_OpenStoredHourRecording   "fastest_ms" the best iteration, which must stay under
//                                "limit_ms", "slowest_ms" the worst; "points" the points drawn

#include "data/export_utils.h"
#include "data/recording_file.h"
#include "shell/framework/worker_thread.h"
#include "shell/startup/standard_path.h"

#include "bench_interface.h"
#include "time_limit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Times the span from asking the handler to show a stored recording until a frame has been swapped
// with the plot page on top. Interface builds everything once per run, in this order: it points
// the data home at its own temporary folder, starts the worker thread, writes the recording, then
// creates the stage and shows the window while counting swapped frames. Each pass calls
// showRecording and pumps the event loop through waitFor until the plot page is current and a new
// frame has come. With timing paused, it then counts the drawn points and clears the stack.
constexpr double kLimitMs = 1000.0;
constexpr const char* kRecordingId = "6a2b3c4d-0000-4000-8000-0000000000aa";
// 36000 samples at 100 ms apart span 3,600,000 ms, one hour.
constexpr int kSamples = 36000;

// plotPoints sums the point counts of every series on the current page's chart; it returns 0 while
// there is no page or chart.
const char* const kHistoryStage = R"(
    width: 500
    height: 800
    property alias history: stage
    function plotPoints() {
        const page = stage.stack.currentItem
        let points = 0
        for (let i = 0; page && page.chart && i < page.chart.count; ++i)
            points += page.chart.series(i).count
        return points
    }
    StageRecentDevices { id: stage; anchors.fill: parent }
)";

// Between checks, a fresh event loop runs for about 1 ms so that queued signals, worker results
// and frame swaps get delivered; the result is false once more than deadlineMs have passed with
// the condition still false.
bool waitFor(const std::function<bool()>& condition, int deadlineMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadlineMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool writeHourRecording()
{
    const std::string folder(StandardPath::recordingDataPath());
    {
        // The inner scope closes the stream, so the file is flushed before the recording is saved.
        std::ofstream out(folder + "temp_part0001.csv", std::ios::binary);
        ExportUtils::writeCsvLine(out, {"Time", "Intensity", "StateFlameOnOff"});
        // Intensity cycles through 0 to 4095; the flame state flips every 600 samples, which is
        // every minute at 100 ms per row.
        for (int i = 0; i < kSamples; ++i)
            ExportUtils::appendCsvRow(out, Time::fromMSecsSinceEpoch(1'709'280'000'000 + 100 * int64_t{i}),
                                      {std::to_string(i % 4096), (i / 600) % 2 == 0 ? "1" : "0"});
    }
    RecordingFile recording;
    recording.setId(kRecordingId);
    recording.setUserComment("Eine Stunde");
    recording.setDate(Time::fromMSecsSinceEpoch(1'709'280'000'000));
    return recording.save();
}

struct Interface {
    Interface()
    {
        // This must come before StandardPath::init so the resolved paths fall inside home, which
        // as a member is already constructed here.
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        StandardPath::init();
        if (qEnvironmentVariableIsEmpty("KIVO_BENCH_DEBUG"))
            QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        // The worker thread is created before the QML stage and its handler exist.
        WorkerThread::create();
        written = writeHourRecording();
        qml = std::make_unique<KivoBench::QmlInterface>(KivoBench::document("Item", {"\"qrc:/stages\""}, kHistoryStage), "qrc:/history_plot_bench.qml");
        root.reset(qobject_cast<QQuickItem*>(qml->component.create()));
        if (!root)
            return;
        window.resize(500, 800);
        root->setParentItem(window.contentItem());
        // frames lets the wait tell whether a frame was swapped after the request.
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
        window.show();
        stage = root->property("history").value<QObject*>();
        handler = stage ? stage->property("handler").value<QObject*>() : nullptr;
        stack = stage ? stage->property("stack").value<QObject*>() : nullptr;
    }

    bool ready() const { return written && root && handler && stack; }
    int depth() const { return stack->property("depth").toInt(); }

    // Flushing deferred deletions right after clear destroys the plot page before the next pass;
    // the stack must then be back at depth 1.
    bool backToDevices()
    {
        QMetaObject::invokeMethod(stack, "clear");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return depth() == 1;
    }

    QTemporaryDir home;
    bool written = false;
    std::unique_ptr<KivoBench::QmlInterface> qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QObject* stage = nullptr;
    QObject* handler = nullptr;
    QObject* stack = nullptr;
    int frames = 0;
};

void BM_OpenStoredHourRecording(benchmark::State& state)
{
    Interface ui;
    if (!ui.ready()) {
        state.SkipWithError(ui.written ? ui.qml->component.errorString().toStdString().c_str()
                                       : "the recording could not be written");
        return;
    }
    // Starting at 1e9 ms puts the first real pass below it.
    double fastestMs = 1e9;
    double slowestMs = 0;
    int points = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(ui.handler, "showRecording", Q_ARG(QString, QString::fromLatin1(kRecordingId)));
        // Counting frames from here means only a frame swapped after the request ends the wait.
        const int framesBefore = ui.frames;
        const bool shown = waitFor([&ui, framesBefore] {
            QObject* current = ui.stack->property("currentItem").value<QObject*>();
            return ui.depth() == 2 && current && current->objectName() == QLatin1String("screenHistoryViewPlot")
                   && ui.frames > framesBefore;
        });
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        // Pausing right after the measurement keeps the point count and the teardown out of the
        // timed span.
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the plot was not drawn");
            return;
        }
        QVariant drawn;
        QMetaObject::invokeMethod(ui.root.get(), "plotPoints", Q_RETURN_ARG(QVariant, drawn));
        points = drawn.toInt();
        fastestMs = std::min(fastestMs, ms);
        slowestMs = std::max(slowestMs, ms);
        if (!ui.backToDevices()) {
            state.SkipWithError("the plot was not left");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["fastest_ms"] = fastestMs;
    state.counters["slowest_ms"] = slowestMs;
    state.counters["points"] = points;
    if (points == 0)
        state.SkipWithError("the plot shows no points");
    else
        KivoBench::checkTimeLimit(state, fastestMs, kLimitMs, "the recording opens in 1 s or more");
}
// Three passes; each opens the recording anew after the previous plot page was deleted.
BENCHMARK(BM_OpenStoredHourRecording)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Building the connection overview's grid: 200 connection rows of every link type and device
// state, each in a plain row, created from their compiled component and laid out in a window
// (polished as before a frame, through a render control, so no drawing is timed). The found
// devices of a busy plant fill such a grid at once.
//
//   BM_BuildConnectionGrid   time to create the 200 rows and lay them out; "rows" the rows made

#include "bench_interface.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQuickItem>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 200;

// A row is a Connection inside a ListItem, as the connection overview places it.
constexpr const char* kRowComponent = R"(
    width: 1600
    height: 1200
    component Row: ListItem {
        required property int index
        width: AppStyle.defaultListItemWidth
        Connection {
            objectName: "connectionRow"
            connectionType: index % 4
            signalQuality: index % 4
            deviceType: index % 3 === 0 ? 0 : 1
            displayName: "Burner " + index
            deviceName: "KIVO Flame Monitor"
            deviceSN: "SIM" + (1000000 + index)
            modbusRTUComport: "ttyUSB" + (index % 8)
            slaveAddress: 28 + index
            rtuOverTCP: index % 8 === 3
            flameOn: index % 2 === 0
            hasWarning: index % 5 === 0
            hasError: index % 7 === 0
            hasCriticalError: index % 11 === 0
            hasInformation: index % 3 === 0
        }
    }
)";

QByteArray gridDocument(const char* grid)
{
    return KivoBench::document("Item", {"Kivo.Style", "\"qrc:/complex_controls\""}, QByteArray(kRowComponent) + grid);
}

// Every row made at once: what a grid costs when all of its rows are on screen.
constexpr const char* kEveryRowGrid = R"(
    Grid {
        objectName: "grid"
        columns: 3
        spacing: AppStyle.standardMargin
        Repeater {
            model: 200
            Row {}
        }
    }
)";

// The connection overview's own grid: a view that makes the rows it shows (and its cache).
constexpr const char* kOverviewGrid = R"(
    AdjustingGridView {
        objectName: "grid"
        anchors.fill: parent
        model: 200
        delegate: Row {}
    }
)";

struct Interface {
    explicit Interface(const char* grid)
        : qml(gridDocument(grid), "qrc:/connection_rows_bench.qml")
    {
    }

    KivoBench::QmlInterface qml;
    KivoBench::RenderControlWindow view{QSize(1600, 1200)};
};

// The rows below an item, found through the visual tree: a view's delegates have no object
// parent.
int countRows(const QQuickItem* item)
{
    int rows = item->objectName() == QLatin1String("connectionRow") ? 1 : 0;
    for (const QQuickItem* child : item->childItems())
        rows += countRows(child);
    return rows;
}

// Builds the document's grid once per iteration, up to the first frame's layout; returns the
// rows the grid made.
int buildGrid(benchmark::State& state, const char* grid)
{
    Interface ui(grid);
    if (!ui.qml.component.isReady()) {
        state.SkipWithError(ui.qml.component.errorString().toStdString().c_str());
        return -1;
    }
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<QObject> root(ui.qml.component.create());
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item) {
            state.SkipWithError(ui.qml.component.errorString().toStdString().c_str());
            return -1;
        }
        item->setParentItem(ui.view.window.contentItem());
        // Every layout, positioner and view settles, as before the first frame that shows the grid.
        ui.view.renderControl.polishItems();
        rows = countRows(item);
        state.PauseTiming();
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    return rows;
}

void BM_BuildConnectionGrid(benchmark::State& state)
{
    if (buildGrid(state, kEveryRowGrid) != kRows)
        state.SkipWithError("not every row was made");
}
BENCHMARK(BM_BuildConnectionGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildConnectionOverviewGrid(benchmark::State& state)
{
    if (buildGrid(state, kOverviewGrid) <= 0)
        state.SkipWithError("the view made no row");
}
BENCHMARK(BM_BuildConnectionOverviewGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

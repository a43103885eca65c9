// Building the connection overview's grid: 200 connection rows of every link type and device
// state, each in a plain row, created from their compiled component and laid out in a window
// (polished as before a frame, through a render control, so no drawing is timed). The found
// devices of a busy plant fill such a grid at once.
//
//   BM_BuildConnectionGrid   time to create the 200 rows and lay them out; "rows" the rows made

#include "shell/text/translator.h"
#include "studio.h"

#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 200;

// The root declares the font loaders that every text of the interface reaches by id. A row is
// a Connection inside a ListItem, as the connection overview places it.
#define KIVO_BENCH_ROOT_OPEN \
    "import QtQuick\n" \
    "import Kivo.Style\n" \
    "import \"qrc:/complex_controls\"\n" \
    "Item {\n" \
    "    width: 1600\n" \
    "    height: 1200\n" \
    "    FontLoader { id: standardFont; source: \"qrc:/font/NotoSansDisplay-Regular.ttf\" }\n" \
    "    FontLoader { id: standardFontLight; source: \"qrc:/font/NotoSansDisplay-Light.ttf\" }\n" \
    "    FontLoader { id: standardFontMedium; source: \"qrc:/font/NotoSansDisplay-Medium.ttf\" }\n" \
    "    FontLoader { id: monoFont; source: \"qrc:/font/NotoMono-Regular.ttf\" }\n" \
    "    component Row: ListItem {\n" \
    "        required property int index\n" \
    "        width: AppStyle.defaultListItemWidth\n" \
    "        Connection {\n" \
    "            objectName: \"connectionRow\"\n" \
    "            connectionType: index % 4\n" \
    "            signalQuality: index % 4\n" \
    "            deviceType: index % 3 === 0 ? 0 : 1\n" \
    "            displayName: \"Burner \" + index\n" \
    "            deviceName: \"KIVO Flame Monitor\"\n" \
    "            deviceSN: \"SIM\" + (1000000 + index)\n" \
    "            modbusRTUComport: \"ttyUSB\" + (index % 8)\n" \
    "            slaveAddress: 28 + index\n" \
    "            rtuOverTCP: index % 8 === 3\n" \
    "            flameOn: index % 2 === 0\n" \
    "            hasWarning: index % 5 === 0\n" \
    "            hasError: index % 7 === 0\n" \
    "            hasCriticalError: index % 11 === 0\n" \
    "            hasInformation: index % 3 === 0\n" \
    "        }\n" \
    "    }\n"

// Every row made at once: what a grid costs when all of its rows are on screen.
const char* const kEveryRowDocument = KIVO_BENCH_ROOT_OPEN R"(
    Grid {
        objectName: "grid"
        columns: 3
        spacing: AppStyle.standardMargin
        Repeater {
            model: 200
            Row {}
        }
    }
}
)";

// The connection overview's own grid: a view that makes the rows it shows (and its cache).
const char* const kOverviewDocument = KIVO_BENCH_ROOT_OPEN R"(
    AdjustingGridView {
        objectName: "grid"
        anchors.fill: parent
        model: 200
        delegate: Row {}
    }
}
)";

struct Interface {
    explicit Interface(const char* document)
    {
        translator = std::make_unique<Translator>(&engine);
        publishStudioContext(engine, translator.get(), studioMainArguments(QStringLiteral("ProductionPKI"), false));
        component = std::make_unique<QQmlComponent>(&engine);
        component->setData(document, QUrl(QStringLiteral("qrc:/connection_rows_bench.qml")));
        window.resize(1600, 1200);
    }

    QQmlEngine engine;
    std::unique_ptr<Translator> translator;
    std::unique_ptr<QQmlComponent> component;
    QQuickRenderControl renderControl;
    QQuickWindow window{&renderControl};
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
int buildGrid(benchmark::State& state, const char* document)
{
    Interface ui(document);
    if (!ui.component->isReady()) {
        state.SkipWithError(ui.component->errorString().toStdString().c_str());
        return -1;
    }
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<QObject> root(ui.component->create());
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item) {
            state.SkipWithError(ui.component->errorString().toStdString().c_str());
            return -1;
        }
        item->setParentItem(ui.window.contentItem());
        // Every layout, positioner and view settles, as before the first frame that shows the grid.
        ui.renderControl.polishItems();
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
    if (buildGrid(state, kEveryRowDocument) != kRows)
        state.SkipWithError("not every row was made");
}
BENCHMARK(BM_BuildConnectionGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildConnectionOverviewGrid(benchmark::State& state)
{
    if (buildGrid(state, kOverviewDocument) <= 0)
        state.SkipWithError("the view made no row");
}
BENCHMARK(BM_BuildConnectionOverviewGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Building the connection overview's grid: 200 connection rows of every link type and device
// state, each in a plain row, created from their compiled component and laid out in a window
// (polished as before a frame, through a render control, so no drawing is timed). The found
// devices of a busy plant fill such a grid at once.
//
//   BM_BuildConnectionGrid   time to create the 200 rows and lay them out; "rows" the rows made

#include "shell/text/translator.h"
#include "studio.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 200;

// The root declares the font loaders that every text of the interface reaches by id.
const char* const kGridDocument = R"(
import QtQuick
import Kivo.Style
import "qrc:/complex_controls"

Item {
    width: 1600
    height: 1200
    FontLoader { id: standardFont; source: "qrc:/font/NotoSansDisplay-Regular.ttf" }
    FontLoader { id: standardFontLight; source: "qrc:/font/NotoSansDisplay-Light.ttf" }
    FontLoader { id: standardFontMedium; source: "qrc:/font/NotoSansDisplay-Medium.ttf" }
    FontLoader { id: monoFont; source: "qrc:/font/NotoMono-Regular.ttf" }

    Grid {
        objectName: "grid"
        columns: 3
        spacing: AppStyle.standardMargin
        Repeater {
            model: 200
            Rectangle {
                required property int index
                width: AppStyle.defaultListItemWidth
                height: row.implicitHeight + 2 * AppStyle.standardMargin
                radius: AppStyle.standardRadius
                color: AppStyle.colorPrimary
                Connection {
                    id: row
                    x: AppStyle.standardMargin
                    y: AppStyle.standardMargin
                    width: parent.width - 2 * AppStyle.standardMargin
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
        }
    }
}
)";

struct Interface {
    Interface()
    {
        registerStudioTypes();
        translator = std::make_unique<Translator>(&engine);
        publishStudioContext(engine, translator.get(), studioMainArguments(QStringLiteral("ProductionPKI"), false));
        component = std::make_unique<QQmlComponent>(&engine);
        component->setData(kGridDocument, QUrl(QStringLiteral("qrc:/connection_rows_bench.qml")));
        window.resize(1600, 1200);
    }

    QQmlEngine engine;
    std::unique_ptr<Translator> translator;
    std::unique_ptr<QQmlComponent> component;
    QQuickRenderControl renderControl;
    QQuickWindow window{&renderControl};
};

void BM_BuildConnectionGrid(benchmark::State& state)
{
    Interface ui;
    if (!ui.component->isReady()) {
        state.SkipWithError(ui.component->errorString().toStdString().c_str());
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<QObject> root(ui.component->create());
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item) {
            state.SkipWithError(ui.component->errorString().toStdString().c_str());
            return;
        }
        item->setParentItem(ui.window.contentItem());
        // Every layout and positioner settles, as before the first frame that shows the grid.
        ui.renderControl.polishItems();
        auto* grid = item->findChild<QQuickItem*>(QStringLiteral("grid"));
        rows = grid ? static_cast<int>(grid->childItems().size()) - 1 : 0; // less the repeater
        state.PauseTiming();
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    if (rows != kRows)
        state.SkipWithError("not every row was made");
}
BENCHMARK(BM_BuildConnectionGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The style keeps its settings in a store of this run only.
    QTemporaryDir settingsStore;
    qputenv("XDG_CONFIG_HOME", settingsStore.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    // The style's settings store needs the program's names.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("orvan.example"));
    QCoreApplication::setApplicationName(QStringLiteral("connection_rows_bench"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

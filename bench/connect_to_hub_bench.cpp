// From the connect dialog's acceptance to the first frame that shows the device-interaction
// hub: the user waits this long after "connected" before the hub appears. The program's main
// stage is created in an offscreen window with the real handlers; its connection stage
// connects to the simulated flame monitor before each iteration (untimed), then the dialog is
// accepted and the clock runs until the window has drawn the hub. It must stay under 300 ms.
//
//   BM_ConnectDialogAcceptedToHubFrame   "fastest_ms" the best iteration, which must stay
//                                        under "limit_ms", "slowest_ms" the worst (the first)

#include "simulated_monitor.h"

#include "shell/framework/worker_thread.h"
#include "shell/startup/standard_path.h"

#include "bench_interface.h"
#include "time_limit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr double kLimitMs = 300.0;

// The main stage as the main window holds it, with the font loaders its texts reach by id; the
// hubs it opens are prepared for the simulated monitor before their init.
const char* const kMainStage = R"(
    width: 500
    height: 650
    property alias connection: main.connectionStage
    StageMain {
        id: main
        anchors.fill: parent
        hubStageFactory: Component {
            StageDeviceInteraction { Component.onCompleted: benchMonitor.prepareHub(handler) }
        }
    }
)";

// Runs the event loop until the condition holds; false after the deadline.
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

struct Interface {
    Interface()
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        StandardPath::init();
        if (qEnvironmentVariableIsEmpty("KIVO_BENCH_DEBUG"))
            QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        WorkerThread::create();
        qml = std::make_unique<KivoBench::QmlInterface>(KivoBench::document("Item", {"\"qrc:/stages\""}, kMainStage), "qrc:/connect_to_hub_bench.qml");
        qml->engine.rootContext()->setContextProperty(QStringLiteral("benchMonitor"), &monitor);
        root.reset(qobject_cast<QQuickItem*>(qml->component.create()));
        if (!root)
            return;
        window.resize(500, 650);
        root->setParentItem(window.contentItem());
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
        window.show();
        connection = root->property("connection").value<QObject*>();
        handler = connection ? connection->property("handler").value<QObject*>() : nullptr;
        stack = connection ? connection->property("stack").value<QObject*>() : nullptr;
        dialog = connection ? connection->property("connectDialog").value<QObject*>() : nullptr;
    }

    bool ready() const { return root && handler && stack && dialog; }
    int depth() const { return stack->property("depth").toInt(); }
    bool flag(const char* name) const { return handler->property(name).toBool(); }

    // The list of the monitor's interface, then one connection that ends connected; untimed.
    bool connect()
    {
        if (depth() < 2) {
            QMetaObject::invokeMethod(handler, "usbSelected");
            if (!waitFor([this] { return depth() == 2; }))
                return false;
        }
        QObject* model = handler->property("connectionListModel").value<QObject*>();
        if (!waitFor([model] {
                int rows = 0;
                QMetaObject::invokeMethod(model, "rowCount", Q_RETURN_ARG(int, rows));
                return rows == 1;
            }))
            return false;
        QMetaObject::invokeMethod(handler, "scanStop");
        QMetaObject::invokeMethod(handler, "connectionSelected", Q_ARG(int, 0), Q_ARG(bool, false));
        return waitFor([this] { return !flag("isConnecting") && flag("isConnected"); })
               && dialog->property("visible").toBool();
    }

    // Back to the device list: the hub disconnects and goes.
    bool leaveHub()
    {
        QObject* hub = stack->property("currentItem").value<QObject*>();
        if (hub)
            QMetaObject::invokeMethod(hub, "leave");
        const bool back = waitFor([this] { return depth() == 2; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return back;
    }

    QTemporaryDir home;
    SimulatedMonitor monitor;
    std::unique_ptr<KivoBench::QmlInterface> qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QObject* connection = nullptr;
    QObject* handler = nullptr;
    QObject* stack = nullptr;
    QObject* dialog = nullptr;
    int frames = 0;
};

void BM_ConnectDialogAcceptedToHubFrame(benchmark::State& state)
{
    Interface ui;
    if (!ui.ready()) {
        state.SkipWithError(ui.qml->component.errorString().toStdString().c_str());
        return;
    }
    if (!ui.monitor.serve(ui.handler)) {
        state.SkipWithError("the simulated monitor did not serve the connection handler");
        return;
    }
    double fastestMs = 1e9;
    double slowestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!ui.connect()) {
            state.SkipWithError("the simulated monitor did not connect");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(ui.dialog, "accept");
        const int framesBefore = ui.frames;
        const bool shown = waitFor([&ui, framesBefore] {
            QObject* current = ui.stack->property("currentItem").value<QObject*>();
            return ui.depth() == 3 && current && current->objectName() == QLatin1String("stageDeviceInteraction")
                   && ui.frames > framesBefore;
        });
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the hub was not drawn");
            return;
        }
        fastestMs = std::min(fastestMs, ms);
        slowestMs = std::max(slowestMs, ms);
        if (!ui.leaveHub()) {
            state.SkipWithError("the hub was not left");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["fastest_ms"] = fastestMs;
    state.counters["slowest_ms"] = slowestMs;
    KivoBench::checkTimeLimit(state, fastestMs, kLimitMs, "the hub appears 300 ms or more after the dialog's acceptance");
}

BENCHMARK(BM_ConnectDialogAcceptedToHubFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

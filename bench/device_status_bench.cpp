// One state poll on the Status tab: the values a poll brings (intensity, times, counters,
// temperatures, the active range's settings, messages) are handed to the status page as its
// handler's property changes would hand them, and the page is laid out as before its next
// frame (polished through a render control, so no drawing is timed). A poll comes every
// 500 ms; its update must cost the GUI thread under 5 ms.
//
//   BM_StatusPollUpdate   time to apply one poll and lay the page out; "mean_ms" over all
//                         iterations, which must stay under "limit_ms", and "slowest_ms"
//
// The page has every section open (the most it ever lays out) and two ranges, range A read.

#include "bench_interface.h"
#include "time_limit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlContext>
#include <QQuickItem>

#include <algorithm>
#include <memory>

namespace {

constexpr double kLimitMs = 5.0;

// The handler's side as the hub binds it; applyPoll(n) changes what a poll changes.
constexpr const char* kStatusPage = R"(
    id: root
    width: 500
    height: 1600

    QtObject {
        id: h
        property real currentIntensity: 0
        property string operatingTime: ""
        property string operatingTimeSec: ""
        property string timeFlameOn: ""
        property string timeFlameOff: ""
        property real relaisSwitchCycles: 0
        property real deviceTemperature: 0
        property real deviceTemperatureMax: 0
        property bool hasWarning: false
        property var messagesWarning: ["None"]
        property var safetySettings: ({ isLoaded: [true, false, false, false], ffdts: [100, "???", "???", "???"],
                                        intensityThresholds: [8000, "???", "???", "???"], uiWeights: [50, "???", "???", "???"],
                                        uvFilters: [1, "???", "???", "???"], irFilters: [1, "???", "???", "???"] })
    }

    function openSections() {
        for (const name of ["operationSection", "healthSection", "settingsSection", "infoSection"])
            find(page, name).showExtension = true
    }
    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return item.contentItem && item.contentItem !== item ? find(item.contentItem, name) : null
    }

    function applyPoll(n) {
        h.currentIntensity = 9000 + (n % 50) * 37
        h.operatingTime = "2y 14d 3h " + (n % 60) + "min"
        h.operatingTimeSec = (n % 60) + " seconds"
        h.timeFlameOn = "1y 3d " + (n % 24) + "h"
        h.timeFlameOff = "1y 11d " + (n % 24) + "h"
        h.relaisSwitchCycles = 120000 + n
        h.deviceTemperature = 40 + (n % 10) / 4
        h.deviceTemperatureMax = 71.5
        h.hasWarning = n % 2 === 1
        h.messagesWarning = n % 2 === 1 ? ["Flame signal weak [84]"] : ["None"]
        h.safetySettings = { isLoaded: [true, false, false, false], ffdts: [100 + n % 3, "???", "???", "???"],
                             intensityThresholds: [8000 + n % 7, "???", "???", "???"], uiWeights: [50, "???", "???", "???"],
                             uvFilters: [1 + n % 2, "???", "???", "???"], irFilters: [1, "???", "???", "???"] }
        return page.intensity === h.currentIntensity
    }

    ScreenDeviceStatus {
        id: page
        anchors.fill: parent
        readonly property var settings: h.safetySettings
        operationMode: "Normal"
        operationModeNum: 2
        numberOfRanges: 2
        hasUISensor: true
        hasUVFilter: true
        hasIRFilter: true
        hasTemperatureHistory: true
        deviceName: "Boiler 7"
        serialNumber: "#1234567"
        intensity: h.currentIntensity
        operatingTime: h.operatingTime
        operatingTimeSeconds: h.operatingTimeSec
        timeFlameOn: h.timeFlameOn
        timeFlameOff: h.timeFlameOff
        relaisSwitchCycles: h.relaisSwitchCycles
        deviceTemperature: h.deviceTemperature
        deviceTemperatureMax: h.deviceTemperatureMax
        hasWarning: h.hasWarning
        messageWarning: h.messagesWarning
        settingsLoaded: settings["isLoaded"]
        ffdt: settings["ffdts"]
        threshold: settings["intensityThresholds"]
        uiWeight: settings["uiWeights"]
        uvFilter: settings["uvFilters"]
        irFilter: settings["irFilters"]
    }
)";

void BM_StatusPollUpdate(benchmark::State& state)
{
    KivoBench::QmlInterface ui(KivoBench::document("Item", {"Kivo.Style", "\"qrc:/screens\""}, kStatusPage),
                               "qrc:/device_status_bench.qml");
    KivoBench::RenderControlWindow view(QSize(500, 1600));
    QQuickRenderControl& renderControl = view.renderControl;
    std::unique_ptr<QObject> root(ui.component.beginCreate(ui.engine.rootContext()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        state.SkipWithError(ui.component.errorString().toStdString().c_str());
        return;
    }
    item->setParentItem(view.window.contentItem());
    ui.component.completeCreate();
    QMetaObject::invokeMethod(item, "openSections");
    // The sections unfold with an animation; the first polls lay out the open page.
    for (int n = 0; n < 3; ++n) {
        QMetaObject::invokeMethod(item, "applyPoll", Q_ARG(QVariant, n));
        renderControl.polishItems();
    }

    int poll = 3;
    double totalMs = 0;
    double slowestMs = 0;
    int64_t polls = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QVariant applied;
        QMetaObject::invokeMethod(item, "applyPoll", Q_RETURN_ARG(QVariant, applied), Q_ARG(QVariant, poll++));
        renderControl.polishItems();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        totalMs += ms;
        slowestMs = std::max(slowestMs, ms);
        ++polls;
        if (!applied.toBool()) {
            state.SkipWithError("the page did not take the poll's values");
            return;
        }
    }
    const double meanMs = polls > 0 ? totalMs / static_cast<double>(polls) : 0;
    state.counters["mean_ms"] = meanMs;
    state.counters["slowest_ms"] = slowestMs;
    KivoBench::checkTimeLimit(state, meanMs, kLimitMs, "a status poll costs the GUI thread 5 ms or more");
}

BENCHMARK(BM_StatusPollUpdate)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

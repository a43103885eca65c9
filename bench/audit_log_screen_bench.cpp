// The audit-log screen over 10 000 events: what one change of the user's filter or sort costs
// the GUI thread, from the bar's report (or the rating box's check) to the laid-out grid
// (polished through a render control, so no drawing is timed). The bar's 500 ms delay is not
// work and is left out: each change is reported at once. It must stay under 100 ms.
//
//   BM_AuditLogChange/<name>   time of one change; "fastest_ms" the best iteration, which
//                              must stay under "limit_ms", and "slowest_ms" the worst
//
// Each row flips between two states, so that every iteration is a real change.

#include "shell/models/audit_log_list_model.h"

#include "bench_interface.h"
#include "time_limit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr double kLimitMs = 100.0;
constexpr int kEvents = 10000;

struct ChangeRow {
    const char* name;
    // A function of the document's root that makes the change for step 0 or 1.
    const char* change;
};

const ChangeRow kChanges[] = {
    {"critical_filter", "change"},
    {"name_text", "typeName"},
    {"sort_by_name", "sortByName"},
    {"sort_by_time", "sortByTime"},
};

constexpr const char* kScreen = R"(
    width: 800
    height: 1000

    function findIn(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const parts = item.data || []
        for (let i = 0; i < parts.length; ++i) {
            const found = findIn(parts[i], name)
            if (found)
                return found
        }
        return null
    }
    property var barItem: null
    function bar() { return barItem }
    // Untimed: finds the bar once.
    function prepare() {
        barItem = findIn(screen, "auditLogSortFilterBar")
        return barItem !== null
    }
    function box(role) {
        const column = bar().filterItem
        for (let i = 0; i < column.children.length; ++i) {
            if (column.children[i].objectName === "filterChoice_" + role)
                return column.children[i]
        }
        return null
    }
    // Each returns the rows shown after the change.
    function change(step) {
        box(AuditLogListModel.IsCritical).checked = step === 0
        return screen.sortFilterModel.rowCount()
    }
    function typeName(step) {
        bar().filterPattern = step === 0 ? "login" : ""
        bar().sortFilterChanged()
        return screen.sortFilterModel.rowCount()
    }
    function sortByName(step) {
        bar().sortBy(step === 0 ? SortFilterModel.Ascending : SortFilterModel.Descending, AuditLogListModel.EventName)
        bar().sortFilterChanged()
        return screen.sortFilterModel.rowCount()
    }
    function sortByTime(step) {
        bar().sortBy(step === 0 ? SortFilterModel.Ascending : SortFilterModel.Descending, AuditLogListModel.TimeStamp)
        bar().sortFilterChanged()
        return screen.sortFilterModel.rowCount()
    }

    ScreenAuditLog {
        id: screen
        anchors.fill: parent
        auditLogModel: events
    }
)";

struct Interface {
    Interface()
    {
        const char* names[] = {"Restart", "User login", "Service login", "Parameter changed", "Update complete"};
        events.setCurrentTime(kEvents * 10);
        for (int i = 0; i < kEvents; ++i) {
            // Times out of order, so that every sort moves rows.
            const auto time = static_cast<uint32_t>((i * 7919) % (kEvents * 10));
            events.addEvent(i % 6, static_cast<uint32_t>(i % 3), i % 2 == 0 ? 1u : 0u, QString::fromLatin1(names[i % 5]),
                            time, 0, QStringLiteral("<b>Who:</b> Admin"));
        }
        QCoreApplication::processEvents();
        qml.engine.rootContext()->setContextProperty(QStringLiteral("events"), &events);
    }

    AuditLogListModel events;
    KivoBench::QmlInterface qml{KivoBench::document("Item", {"Kivo.Models", "\"qrc:/screens\""}, kScreen),
                                "qrc:/audit_log_screen_bench.qml"};
    KivoBench::RenderControlWindow view{QSize(800, 1000)};
};

void BM_AuditLogChange(benchmark::State& state, const ChangeRow& row)
{
    Interface ui;
    if (ui.events.rowCount() != kEvents) {
        state.SkipWithError("the events did not reach the model");
        return;
    }
    std::unique_ptr<QObject> root(ui.qml.component.beginCreate(ui.qml.engine.rootContext()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        state.SkipWithError(ui.qml.component.errorString().toStdString().c_str());
        return;
    }
    item->setParentItem(ui.view.window.contentItem());
    ui.qml.component.completeCreate();
    ui.view.renderControl.polishItems();
    QVariant prepared;
    QMetaObject::invokeMethod(item, "prepare", Q_RETURN_ARG(QVariant, prepared));
    if (!prepared.toBool()) {
        state.SkipWithError("the screen has no sort and filter bar");
        return;
    }

    double fastestMs = 1e9;
    double slowestMs = 0;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QVariant shown;
        QMetaObject::invokeMethod(item, row.change, Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, step));
        ui.view.renderControl.polishItems();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        fastestMs = std::min(fastestMs, ms);
        slowestMs = std::max(slowestMs, ms);
        if (shown.toInt() <= 0) {
            state.SkipWithError("no event shown after the change");
            return;
        }
        step = 1 - step;
    }
    state.counters["fastest_ms"] = fastestMs;
    state.counters["slowest_ms"] = slowestMs;
    KivoBench::checkTimeLimit(state, fastestMs, kLimitMs, "a change costs 100 ms or more");
}

// One benchmark per row of the table.
[[maybe_unused]] const bool kRegistered = [] {
    for (const ChangeRow& row : kChanges) {
        benchmark::RegisterBenchmark((std::string("BM_AuditLogChange/") + row.name).c_str(), BM_AuditLogChange, row)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(6);
    }
    return true;
}();

} // namespace

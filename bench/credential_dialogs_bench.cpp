// Opening the credential dialogs: each dialog, declared as its owner declares it, is created
// in an offscreen window, opened and laid out as before its first frame (polished through a
// render control, so no drawing is timed). The user waits this long between the question and
// the dialog; it must stay under 100 ms. The opening slide (250 ms) is an animation after that.
//
//   BM_OpenDialog/<name>   time to create, open and lay out the dialog; "fastest_ms" the best
//                          iteration, which must stay under "limit_ms", and "slowest_ms" the
//                          worst (the first, with the dialog's own pictures not yet cached)
//
// Before the first row the program's common state is made as its window would have made it
// (fonts, common pictures), untimed.
//
// The dialogs are a table: a new dialog is one more row.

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

struct DialogRow {
    const char* name;
    // The dialog as its owner declares it, with id "dialog"; what the owner sets before open().
    const char* declaration;
    const char* beforeOpening;
};

const DialogRow kDialogs[] = {
    {"DialogAddToken",
     "DialogAddToken { id: dialog; name: \"Phone\" }",
     "dialog.tokenSecret = \"JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP\""},
    {"DialogConnectDevice",
     "DialogConnectDevice { id: dialog; customDeviceName: \"Boiler 7\"; loginMessage: \"\" }",
     ""},
    {"DialogFirstConnect",
     "DialogFirstConnect { id: dialog }",
     "dialog.customDeviceName = \"Boiler 7\""},
    {"PopupSwitchUserNonSecure",
     "PopupSwitchUserNonSecure { id: dialog; parent: Overlay.overlay; certificateButtonText: \"Manufacturer\" }",
     ""},
    {"DialogUserLogin", "DialogUserLogin { id: dialog }", ""},
    {"DialogUserLoginNonSecure",
     "DialogUserLoginNonSecure { id: dialog; userName: \"Admin\"; canDoRecovery: true }",
     ""},
    {"DialogPinUnlock", "DialogPinUnlock { id: dialog; retries: 3 }", ""},
    {"DialogRecoveryLogin", "DialogRecoveryLogin { id: dialog; onCheckPassword: passwordCheck = 26 }", ""},
    {"DialogAdminSetup",
     "DialogAdminSetup { id: dialog; defaultAccountName: \"\"; onCheckPassword: passwordCheck = 26 }",
     ""},
};

// The dialog in a root item that opens it as its owner would; the controls' folder is imported
// as well when `withControls` (the warm-up's plain dialog holds one of them).
QByteArray documentFor(const DialogRow& row, bool withControls = false)
{
    const QByteArray body = QByteArray("    width: 800\n"
                                       "    height: 1000\n"
                                       "    function openDialog() {\n"
                                       "        ")
                            + row.beforeOpening
                            + "\n"
                              "        dialog.open()\n"
                              "        return dialog.visible\n"
                              "    }\n"
                              "    "
                            + row.declaration;
    if (withControls)
        return KivoBench::document("Item", {"QtQuick.Controls", "Kivo.Style", "\"qrc:/simple_controls\"", "\"qrc:/dialogs\""}, body);
    return KivoBench::document("Item", {"QtQuick.Controls", "Kivo.Style", "\"qrc:/dialogs\""}, body);
}

struct Interface {
    explicit Interface(const QByteArray& document)
        : qml(document, "qrc:/credential_dialogs_bench.qml")
    {
    }

    KivoBench::QmlInterface qml;
    KivoBench::RenderControlWindow view{QSize(800, 1000)};
};

// What the program has done before any dialog opens: drawn its window with texts and
// pictures, so fonts and the common pictures are loaded. Done once, untimed.
void warmUp()
{
    const DialogRow plainDialog{"CustomDialog",
                                "CustomDialog { id: dialog; dialogTitle: \"Warm\"; rejectButtonVisible: true;"
                                " rejectButtonText: \"Cancel\"; rejectButtonIcon: \"qrc:/img/close.svg\";"
                                " TextPrimary { text: \"Warm\" } }",
                                ""};
    Interface ui(documentFor(plainDialog, true));
    std::unique_ptr<QObject> root(ui.qml.component.beginCreate(ui.qml.engine.rootContext()));
    if (auto* item = qobject_cast<QQuickItem*>(root.get()))
        item->setParentItem(ui.view.window.contentItem());
    ui.qml.component.completeCreate();
    if (root) {
        QMetaObject::invokeMethod(root.get(), "openDialog");
        ui.view.renderControl.polishItems();
    }
    root.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenDialog(benchmark::State& state, const DialogRow& row)
{
    static const bool warm = (warmUp(), true);
    (void)warm;
    Interface ui(documentFor(row));
    if (!ui.qml.component.isReady()) {
        state.SkipWithError(ui.qml.component.errorString().toStdString().c_str());
        return;
    }
    double fastestMs = 1e9;
    double slowestMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // In the window before its bindings settle, so the dialog finds the window's overlay.
        std::unique_ptr<QObject> root(ui.qml.component.beginCreate(ui.qml.engine.rootContext()));
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item) {
            state.SkipWithError(ui.qml.component.errorString().toStdString().c_str());
            return;
        }
        item->setParentItem(ui.view.window.contentItem());
        ui.qml.component.completeCreate();
        QVariant shown;
        QMetaObject::invokeMethod(item, "openDialog", Q_RETURN_ARG(QVariant, shown));
        ui.view.renderControl.polishItems();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        fastestMs = std::min(fastestMs, ms);
        slowestMs = std::max(slowestMs, ms);
        if (!shown.toBool()) {
            state.SkipWithError("the dialog did not open");
            return;
        }
        state.PauseTiming();
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["fastest_ms"] = fastestMs;
    state.counters["slowest_ms"] = slowestMs;
    KivoBench::checkTimeLimit(state, fastestMs, kLimitMs, "the dialog opens in 100 ms or more");
}

// One benchmark per row of the table.
[[maybe_unused]] const bool kRegistered = [] {
    for (const DialogRow& row : kDialogs) {
        benchmark::RegisterBenchmark((std::string("BM_OpenDialog/") + row.name).c_str(), BM_OpenDialog, row)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

} // namespace

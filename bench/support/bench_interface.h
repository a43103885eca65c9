#pragma once
// What the interface benchmarks build their part of the interface in.
//
//   const QByteArray document = KivoBench::document("Item", {"\"qrc:/screens\""}, R"(
//       width: 500
//       ScreenX { anchors.fill: parent }
//   )");
//   KivoBench::QmlInterface ui(document, "qrc:/bench/x_bench.qml");
//   KivoBench::RenderControlWindow window(QSize(500, 800));   // laid out, never drawn
//   std::unique_ptr<QObject> root(ui.component.create());

#include "shell/text/translator.h"

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QSize>

#include <initializer_list>

namespace KivoBench {

// A benchmark's QML document: QtQuick and the given imports (each as after "import "), then
// the root object of that type with the main window's four font loaders, which every text of
// the interface reaches by id, then the root's body and its closing brace.
QByteArray document(const char* rootType, std::initializer_list<const char*> imports, const QByteArray& body);

// The engine as the program's main window prepares it (the program's context and translator,
// not dark), with a benchmark's document compiled into a component, not yet created. Context
// properties the document names go into engine.rootContext() before the creation.
class QmlInterface {
public:
    QmlInterface(const QByteArray& document, const char* url);
    QmlInterface(const QmlInterface&) = delete;
    QmlInterface& operator=(const QmlInterface&) = delete;

    QQmlEngine engine;
    Translator translator{&engine};
    QQmlComponent component{&engine};
};

// An offscreen window that is laid out (renderControl.polishItems()) but never drawn, so that
// no drawing is timed.
class RenderControlWindow {
public:
    explicit RenderControlWindow(QSize size);
    RenderControlWindow(const RenderControlWindow&) = delete;
    RenderControlWindow& operator=(const RenderControlWindow&) = delete;

    QQuickRenderControl renderControl;
    QQuickWindow window{&renderControl};
};

} // namespace KivoBench

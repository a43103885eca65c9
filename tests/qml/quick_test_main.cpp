// The one test program of the interface's Quick Test suites: kivo_studio's application object
// (a QApplication, as Qt Charts needs), its graphics settings and control style, then Quick
// Test over the file named by -input. QuickTestSetup prepares the engine. The exit status is
// the number of failed checks, or 1 when the QML engine warned during a run whose checks passed.

#include "quick_test_setup.h"

#include <QApplication>
#include <QDebug>
#include <QQuickStyle>
#include <QStyleHints>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

int main(int argc, char** argv)
{
    // The threaded render loop advances animations by one display refresh per frame; under
    // Xvfb nothing paces the frames, so animations would run many times faster than the clock
    // and every timing check would be meaningless. The basic loop times them by the clock.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QApplication app(argc, argv);
    // A focused text field shows its cursor steadily instead of blinking, so that a screenshot
    // does not depend on the moment of its grab.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QuickTestSetup setup;
    const int failed = quick_test_main_with_setup(argc, argv, "kivo_qml", KIVO_QML_TEST_DIR, &setup);
    if (setup.qmlWarnings().isEmpty())
        return failed;
    qWarning().noquote() << "FAIL: the QML engine warned" << setup.qmlWarnings().size() << "time(s):";
    for (const QString& warning : setup.qmlWarnings())
        qWarning().noquote() << "  " << warning;
    return failed != 0 ? failed : 1;
}

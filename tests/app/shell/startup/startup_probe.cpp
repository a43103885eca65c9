// kivo_studio's start-up with two test hooks, set through the environment:
//   KIVO_PROBE_ROOT        a root document to load instead of "qrc:/main.qml";
//   KIVO_PROBE_SCREENSHOT  once the splash shows the start failure and its ring has
//                          collapsed, grab the window into this PNG file and quit;
//   KIVO_PROBE_REFERENCE   with KIVO_PROBE_SCREENSHOT: compare the grab with this image and
//                          exit with 4 when they differ beyond the tolerance;
//   KIVO_PROBE_BREAK_INTERFACE=1  the interface document (MainWindow.qml) cannot be found;
//   KIVO_PROBE_LICENCE     "accept" or "exit": wait for the licence dialog with its document
//                          shown, report it and click that button; "absent": once the main
//                          stage has initialised, report that no licence dialog is open and
//                          which tab is in front, then quit.
//   KIVO_PROBE_DRIVER_STAND_IN  path of a module standing in for a graphics driver: before the
//                          start it is opened, keeps memory in its static data and is closed;
//   KIVO_PROBE_LEAK=1      loses a block of the program's own memory before the start, which
//                          the leak check of a sanitizer build must report.
// The probe prints whether it carries a leak check ("probe: leak check built in: yes").
// Everything else is the program's own start-up, run by the program's own function.

#include "studio.h"
#include "support/picture_comparison.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define KIVO_PROBE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVO_PROBE_LEAK_CHECK 1
#endif
#endif
#ifndef KIVO_PROBE_LEAK_CHECK
#define KIVO_PROBE_LEAK_CHECK 0
#endif

namespace {

constexpr int kPollMs = 50;
constexpr qint64 kDeadlineMs = 60000;
const QString kFailureText = QStringLiteral("Failed to start :(");

bool matches(const QImage& shot, const QImage& reference)
{
    const PictureComparison::Outcome outcome = PictureComparison::compare(shot, reference);
    qInfo().noquote() << "probe: compared with the reference:" << outcome.describe();
    return outcome.matches;
}

void screenshotWhenFailed(QQmlApplicationEngine& engine, const QString& file, const QString& reference)
{
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    auto* timer = new QTimer(&engine);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, &engine, [=] {
        auto* text = window ? window->findChild<QQuickItem*>(QStringLiteral("splashText")) : nullptr;
        auto* ring = window ? window->findChild<QQuickItem*>(QStringLiteral("ballRing")) : nullptr;
        auto* splash = window ? window->findChild<QQuickItem*>(QStringLiteral("splash")) : nullptr;
        const bool settled = text && ring && splash && text->property("text").toString() == kFailureText
                             && ring->opacity() == 0.0 && ring->property("radius").toInt() == 0
                             && ring->property("ballSize").toInt() == 0 && splash->opacity() == 1.0;
        if (!settled) {
            if (clock->elapsed() > kDeadlineMs) {
                qWarning() << "probe: the splash never settled on the failure text";
                QCoreApplication::exit(3);
            }
            return;
        }
        timer->stop();
        const QImage shot = window->grabWindow();
        if (!shot.save(file)) {
            qWarning() << "probe: cannot write" << file;
            QCoreApplication::exit(5);
            return;
        }
        qInfo() << "probe: screenshot" << shot.size();
        if (!reference.isEmpty() && !matches(shot, QImage(reference))) {
            QCoreApplication::exit(4);
            return;
        }
        QCoreApplication::quit();
    });
    timer->start(kPollMs);
}

// Sends every request for the interface document to a file that does not exist.
class BreakInterface : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType) override
    {
        return url == QUrl(QStringLiteral("qrc:/MainWindow.qml")) ? QUrl(QStringLiteral("qrc:/MainWindow.missing.qml")) : url;
    }
};

QQuickItem* itemNamed(QObject* root, const char* name) { return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr; }

void clickItem(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Follows the main stage's licence check (see KIVO_PROBE_LICENCE).
void driveLicence(QQmlApplicationEngine& engine, const QString& mode)
{
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QObject* owner = &engine;
    auto* timer = new QTimer(owner);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto settledSince = std::make_shared<qint64>(-1);
    QObject::connect(timer, &QTimer::timeout, owner, [=] {
        if (clock->elapsed() > kDeadlineMs) {
            qWarning() << "probe: the licence check never reached the expected state";
            QCoreApplication::exit(6);
            return;
        }
        QObject* dialog = window->findChild<QObject*>(QStringLiteral("licenseDialog"));
        QQuickItem* splash = itemNamed(window, "splash");
        if (!dialog || !splash)
            return;
        if (mode == QLatin1String("absent")) {
            // init() runs as the splash has faded; give it a moment to open what it opens.
            if (splash->opacity() > 0.0)
                return;
            if (*settledSince < 0)
                *settledSince = clock->elapsed();
            if (clock->elapsed() - *settledSince < 1000)
                return;
            timer->stop();
            QQuickItem* swipe = itemNamed(window, "mainSwipe");
            QQuickItem* loader = itemNamed(window, "titleLoader");
            auto* header = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
            QQuickItem* title = itemNamed(header, "pageTitleText");
            qInfo().noquote() << "probe: licence dialog visible" << dialog->property("visible").toBool() << "tab"
                              << (swipe ? swipe->property("currentIndex").toInt() : -1) << "header"
                              << (header ? header->objectName() : QString()) << "title"
                              << (title ? title->property("text").toString() : QString());
            QCoreApplication::quit();
            return;
        }
        QQuickItem* accept = itemNamed(dialog, "dialogAcceptButton");
        QQuickItem* reject = itemNamed(dialog, "dialogRejectButton");
        if (!dialog->property("opened").toBool() || !accept || !reject || !accept->isEnabled())
            return;
        timer->stop();
        qInfo().noquote() << "probe: licence dialog shown, height" << dialog->property("height").toInt() << "of"
                          << window->height() << "accept" << accept->property("text").toString() << "reject"
                          << reject->property("text").toString() << "pages" << dialog->property("pageCount").toInt()
                          << "document" << dialog->property("documentSource").toUrl().fileName() << "title"
                          << dialog->property("dialogTitle").toString();
        clickItem(window, mode == QLatin1String("accept") ? accept : reject);
        if (mode == QLatin1String("accept")) {
            // The program goes on; quit once the dialog has closed (the settings are written
            // as the program ends).
            auto* closed = new QTimer(owner);
            QObject::connect(closed, &QTimer::timeout, owner, [=] {
                if (dialog->property("visible").toBool())
                    return;
                closed->stop();
                qInfo() << "probe: licence dialog closed";
                QCoreApplication::quit();
            });
            closed->start(kPollMs);
        }
    });
    timer->start(kPollMs);
}

// Opens the driver stand-in, lets it keep memory and closes it, as a graphics driver is
// opened and closed around the program's run.
bool runDriverStandIn(const QString& path)
{
    void* module = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qWarning() << "probe: cannot open the driver stand-in:" << dlerror();
        return false;
    }
    auto* allocate = reinterpret_cast<void (*)()>(dlsym(module, "kivo_driver_stand_in_allocate"));
    if (!allocate) {
        qWarning() << "probe: the driver stand-in has no allocation function";
        dlclose(module);
        return false;
    }
    allocate();
    dlclose(module);
    qInfo() << "probe: driver stand-in opened, allocated and closed";
    return true;
}

// Loses a block of the program's own memory. It is allocated on a thread that has ended by
// the time the leak check runs, so no stale copy of the pointer on a live stack hides it.
void loseMemoryOnPurpose()
{
    std::thread([] {
        static char* volatile block = nullptr;
        block = new char[64];
        block[0] = 1;
        block = nullptr;
    }).join();
    qInfo() << "probe: lost 64 bytes on purpose";
}

} // namespace

int main(int argc, char** argv)
{
    qInfo() << "probe: leak check built in:" << (KIVO_PROBE_LEAK_CHECK ? "yes" : "no");
    const QString driverStandIn = qEnvironmentVariable("KIVO_PROBE_DRIVER_STAND_IN");
    if (!driverStandIn.isEmpty() && !runDriverStandIn(driverStandIn))
        return 7;
    if (qEnvironmentVariableIntValue("KIVO_PROBE_LEAK") == 1)
        loseMemoryOnPurpose();
    StudioOptions options;
    const QString root = qEnvironmentVariable("KIVO_PROBE_ROOT");
    if (!root.isEmpty())
        options.rootDocument = QUrl(root);
    const QString screenshot = qEnvironmentVariable("KIVO_PROBE_SCREENSHOT");
    const QString reference = qEnvironmentVariable("KIVO_PROBE_REFERENCE");
    const QString licence = qEnvironmentVariable("KIVO_PROBE_LICENCE");
    if (!screenshot.isEmpty())
        options.afterLoad = [screenshot, reference](QQmlApplicationEngine& engine) { screenshotWhenFailed(engine, screenshot, reference); };
    else if (!licence.isEmpty())
        options.afterLoad = [licence](QQmlApplicationEngine& engine) { driveLicence(engine, licence); };
    if (qEnvironmentVariableIntValue("KIVO_PROBE_BREAK_INTERFACE") == 1)
        options.beforeLoad = [](QQmlApplicationEngine& engine) {
            static BreakInterface interceptor;
            engine.addUrlInterceptor(&interceptor);
        };
    return runKivoStudio(argc, argv, options);
}

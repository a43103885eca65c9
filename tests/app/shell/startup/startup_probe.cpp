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
// Everything else is the program's own start-up, run by the program's own function.

#include "studio.h"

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
#include <memory>

namespace {

constexpr int kPollMs = 50;
constexpr qint64 kDeadlineMs = 60000;
const QString kFailureText = QStringLiteral("Failed to start :(");

// Pixels whose channels differ by more than kChannelTolerance count as different; the images
// match when at most kMaxDifferentShare of them do (fonts may render a little differently).
constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferentShare = 0.01;

bool matches(const QImage& shot, const QImage& reference)
{
    if (shot.size() != reference.size()) {
        qWarning() << "probe: screenshot" << shot.size() << "reference" << reference.size();
        return false;
    }
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    qint64 different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > kChannelTolerance || std::abs(qGreen(p) - qGreen(q)) > kChannelTolerance
                || std::abs(qBlue(p) - qBlue(q)) > kChannelTolerance)
                ++different;
        }
    const double share = double(different) / double(qint64(a.width()) * a.height());
    qInfo() << "probe: pixels differing from the reference:" << different << "share" << share;
    return share <= kMaxDifferentShare;
}

void screenshotWhenFailed(QQmlApplicationEngine& engine, const QString& file, const QString& reference)
{
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    auto* timer = new QTimer(&engine);
    auto* clock = new QElapsedTimer;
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
        delete clock;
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
    auto* clock = new QElapsedTimer;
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

} // namespace

int main(int argc, char** argv)
{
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

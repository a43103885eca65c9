// kivo_studio's start-up with two test hooks, set through the environment:
//   KIVO_PROBE_ROOT        a root document to load instead of "qrc:/main.qml";
//   KIVO_PROBE_SCREENSHOT  once the splash shows the start failure and its ring has
//                          collapsed, grab the window into this PNG file and quit;
//   KIVO_PROBE_REFERENCE   with KIVO_PROBE_SCREENSHOT: compare the grab with this image and
//                          exit with 4 when they differ beyond the tolerance.
// Everything else is the program's own start-up, run by the program's own function.

#include "studio.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    StudioOptions options;
    const QString root = qEnvironmentVariable("KIVO_PROBE_ROOT");
    if (!root.isEmpty())
        options.rootDocument = QUrl(root);
    const QString screenshot = qEnvironmentVariable("KIVO_PROBE_SCREENSHOT");
    const QString reference = qEnvironmentVariable("KIVO_PROBE_REFERENCE");
    if (!screenshot.isEmpty())
        options.afterLoad = [screenshot, reference](QQmlApplicationEngine& engine) { screenshotWhenFailed(engine, screenshot, reference); };
    return runKivoStudio(argc, argv, options);
}

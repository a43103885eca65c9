/*
 * Backs the TestSupport singleton that QML tests call for main arguments, the settings store, task
 * values, glyph lookups and screenshot checks, and registers every Kivo.Test type. A screenshot
 * check grabs the item with grabItem and its texts with ScreenTexts::collect. compareWithReference
 * writes both into the screenshot folder, then either renews the references or has compareScreens
 * judge them against the reference files. When the pictures differ it leaves a difference picture.
 * waitForStillPicture grabs repeatedly until nothing changes, and checkStillScreenshot compares
 * its last grab. attach must run before mainArguments or setMainArguments, which read the engine's
 * root context.
 */
#include "test_support.h"

#include "autolearn_list_support.h"
#include "autolearn_support.h"
#include "credential_support.h"
#include "credentials_support.h"
#include "device_status_support.h"
#include "hub_session_support.h"
#include "login_dialogs_support.h"
#include "log_screens_support.h"
#include "output_settings_support.h"
#include "device_file_support.h"
#include "device_settings_support.h"
#include "intensity_support.h"
#include "job_handler.h"
#include "live_plot_support.h"
#include "parameter_list_support.h"
#include "settings_copy_support.h"
#include "plot_firmware_support.h"
#include "expert_setup_support.h"
#include "firmware_journey_support.h"
#include "simulated_interfaces.h"
#include "simulated_monitor.h"
#include "sort_filter_support.h"
#include "history_support.h"
#include "auto_setup_screens_support.h"
#include "auto_setup_journey_support.h"
#include "user_database_support.h"
#include "service_card_support.h"
#include "device_time_plot_support.h"

#include "session/device_interaction_task.h"
#include "session/firmware/firmware_update_task.h"
#include "screen_texts.h"
#include "support/picture_comparison.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QSettings>
#include <QTextLayout>
#include <QTest>
#include <QtQml>

#include <algorithm>
#include <cstring>

namespace {

// Read anew on each call; when KIVO_SCREENSHOT_DIR is unset, grabs go to "screenshots" under the
// current working directory.
QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("KIVO_SCREENSHOT_DIR");
    return dir.isEmpty() ? QDir::current().filePath(QStringLiteral("screenshots")) : dir;
}

// Empty when unset; compareWithReference then reports every reference as missing instead of
// looking in the current directory.
QString referenceDir() { return qEnvironmentVariable("KIVO_SCREENSHOT_REFERENCE_DIR"); }

// A count of -1 marks one that is unknown, as when nothing was grabbed; a size mismatch still
// reports the total.
QVariantMap screenshotResult(bool ok, const QString& message, const QString& file, qint64 different = -1, qint64 total = -1)
{
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("message"), message},
            {QStringLiteral("file"), file},
            {QStringLiteral("different"), different},
            {QStringLiteral("total"), total}};
}

// The item's part of its window, with the excluded items painted over in one flat colour.
QImage grabItem(QQuickItem* item, const QVariantList& excludedItems)
{
    QQuickWindow* window = item->window();
    const QImage full = window->grabWindow();
    // Scene coordinates are logical, the grab is in device pixels: at ratio 2, an item at scene
    // (10, 20) sized 100x50 is cut from (20, 40) sized 200x100.
    const qreal ratio = full.devicePixelRatio();
    const auto toPixels = [ratio](const QRectF& r) {
        return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
    };
    QImage shot = full.copy(toPixels(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))));
    // With ratio 1 the painter works in the shot's own pixels, the same units toPixels gives for
    // the excluded rectangles.
    shot.setDevicePixelRatio(1.0);
    // The item's top-left in device pixels; subtracting it moves each excluded rectangle from
    // window to shot coordinates.
    const QPoint origin = toPixels(item->mapRectToScene(QRectF(0, 0, 1, 1))).topLeft();
    QPainter painter(&shot);
    for (const QVariant& v : excludedItems) {
        auto* excluded = qobject_cast<QQuickItem*>(v.value<QObject*>());
        if (!excluded)
            continue;
        const QRect r = toPixels(excluded->mapRectToScene(QRectF(0, 0, excluded->width(), excluded->height())));
        painter.fillRect(r.translated(-origin), QColor(0x80, 0x80, 0x80));
    }
    // Grabs compared with one another in waitForStillPicture, and with reference files, are all
    // brought to this one format.
    return shot.convertToFormat(QImage::Format_RGB32);
}

// Whether an image of the item or its descendants is still being loaded (asynchronous or remote).
bool imageLoading(const QQuickItem* item)
{
    // QQuickImageBase::Loading
    constexpr int kLoading = 2;
    // The image type is recognised by class name and its status read as a property, so no header
    // of that class is needed.
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == kLoading)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    // Depth-first over the child items; any_of stops at the first image that is still loading.
    return std::any_of(children.cbegin(), children.cend(), [](const QQuickItem* child) { return imageLoading(child); });
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // Truncate drops an earlier run's content; a short write counts as failure, just as a failed
    // open does.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

// Parses a line such as "Threads:\t12" into 12: the text after the prefix is trimmed and
// converted. The result is -1 when the file cannot be opened, has no such line or holds no number.
int TestSupport::threadCount() const
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray prefix("Threads:");
    // readLine returns an empty array only at the end of the file, since every line read keeps its
    // newline.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(prefix)) {
            bool ok = false;
            const int count = line.mid(prefix.size()).trimmed().toInt(&ok);
            return ok ? count : -1;
        }
    return -1;
}

// An empty name falls back to QLocale::system(); any other name goes to the QLocale constructor.
void TestSupport::setDefaultLocale(const QString& name) { QLocale::setDefault(name.isEmpty() ? QLocale::system() : QLocale(name)); }

TestSupport* TestSupport::instance()
{
    // Created once on first use and never deleted; registerQuickTestTypes hands this same object
    // to QML, so C++ and QML share its engine pointer.
    static TestSupport* support = new TestSupport;
    return support;
}

void TestSupport::attach(QQmlEngine* engine) { m_engine = engine; }

// Merges rather than replaces: {a: 1, b: 2} with overrides {b: 3} republishes {a: 1, b: 3}. Keys
// not overridden are kept.
void TestSupport::setMainArguments(const QVariantMap& overrides)
{
    QVariantMap arguments = mainArguments();
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        arguments[it.key()] = it.value();
    // The whole map is set again as the context property, so bindings on mainArguments see the
    // change at once.
    m_engine->rootContext()->setContextProperty(QStringLiteral("mainArguments"), arguments);
}

QVariantMap TestSupport::mainArguments() const
{
    // An unset context property converts to an empty map.
    return m_engine->rootContext()->contextProperty(QStringLiteral("mainArguments")).toMap();
}

// A default QSettings uses the application's organisation and name, the same store the interface
// writes to.
QVariant TestSupport::storedSetting(const QString& key) const { return QSettings().value(key); }

QString TestSupport::settingsFile() const { return QSettings().fileName(); }

void TestSupport::storeSetting(const QString& key, const QVariant& value)
{
    QSettings settings;
    settings.setValue(key, value);
    // sync puts the value on disk at once, so another QSettings object or a later read of the file
    // sees it.
    settings.sync();
}

void TestSupport::removeSetting(const QString& key)
{
    QSettings settings;
    settings.remove(key);
    settings.sync();
}

QVariant TestSupport::emptyDeviceInteractionTask() const { return QVariant::fromValue(DeviceInteractionTask()); }

QVariant TestSupport::deviceInteractionTaskWithoutSession() const
{
    // Built with null pointers and an empty device info, a task that has no session.
    return QVariant::fromValue(DeviceInteractionTask(nullptr, ConnectedDeviceInfo(), nullptr, nullptr));
}

QVariant TestSupport::emptyFirmwareUpdateTask() const { return QVariant::fromValue(FirmwareUpdateTask()); }

QVariantMap TestSupport::checkScreenshot(QQuickItem* item, const QString& name, const QVariantList& excludedItems)
{
    // Fails without writing any file, so an earlier grab of the same name stays as it was.
    if (!item || !item->window())
        return screenshotResult(false, QStringLiteral("no item in a window to grab for ") + name, QString());
    return compareWithReference(grabItem(item, excludedItems), ScreenTexts::collect(item, excludedItems), name);
}

QVariantMap TestSupport::checkStillScreenshot(QQuickItem* item, const QString& name, const QVariantList& excludedItems,
                                              int timeoutMs)
{
    if (!item || !item->window())
        return screenshotResult(false, QStringLiteral("no item in a window to grab for ") + name, QString());
    QImage picture;
    // The private overload hands back the last grab of the wait through picture, which saves one
    // more grab.
    const QVariantMap wait = waitForStillPicture(item, excludedItems, timeoutMs, &picture);
    // A picture that never held still is compared as it stands, grabbed anew.
    if (!wait.value(QStringLiteral("still")).toBool())
        picture = grabItem(item, excludedItems);
    return compareWithReference(picture, ScreenTexts::collect(item, excludedItems), name);
}

// Returns an empty map when there is nothing to grab; compareCaptures then finds no picture and
// reports that it is not a capture.
QVariantMap TestSupport::captureScreen(QQuickItem* item, const QVariantList& excludedItems)
{
    if (!item || !item->window())
        return {};
    return {{QStringLiteral("picture"), grabItem(item, excludedItems)},
            {QStringLiteral("texts"), ScreenTexts::collect(item, excludedItems)}};
}

QVariantMap TestSupport::compareCaptures(const QVariantMap& shown, const QVariantMap& expected)
{
    const QImage shot = shown.value(QStringLiteral("picture")).value<QImage>();
    const QImage reference = expected.value(QStringLiteral("picture")).value<QImage>();
    if (shot.isNull() || reference.isNull())
        return screenshotResult(false, QStringLiteral("not a capture of captureScreen"), QString());
    // An empty file name is passed because neither capture has been written to disk.
    QVariantMap result = compareScreens(shot, shown.value(QStringLiteral("texts")).toStringList(), reference,
                                        expected.value(QStringLiteral("texts")).toStringList(), QString());
    // take removes textDifference from the map, so only its wording, appended after "; ", reaches
    // the caller.
    const QString textDifference = result.take(QStringLiteral("textDifference")).toString();
    if (!textDifference.isEmpty())
        result.insert(QStringLiteral("message"), result.value(QStringLiteral("message")).toString() + QStringLiteral("; ") + textDifference);
    return result;
}

QVariantMap TestSupport::compareScreens(const QImage& shot, const QStringList& texts, const QImage& expected,
                                        const QStringList& expectedTexts, const QString& file)
{
    // The total is computed before the size check, so a mismatch still reports it: a 200x100 shot
    // gives 20000.
    const qint64 total = qint64(shot.width()) * shot.height();
    // On a size mismatch neither pictures nor texts are compared, so picturesMatch, textsMatch and
    // textDifference are absent.
    if (expected.size() != shot.size())
        return screenshotResult(false,
                                QStringLiteral("size %1x%2, the reference is %3x%4")
                                    .arg(shot.width())
                                    .arg(shot.height())
                                    .arg(expected.width())
                                    .arg(expected.height()),
                                file, -1, total);
    const PictureComparison::Outcome outcome = PictureComparison::compare(shot, expected);
    const QString textDifference = ScreenTexts::difference(texts, expectedTexts);
    // ok needs both a matching picture and identical texts; the message describes only the picture
    // comparison.
    QVariantMap result = screenshotResult(outcome.matches && textDifference.isEmpty(), outcome.describe(), file,
                                          outcome.differing, total);
    result.insert(QStringLiteral("picturesMatch"), outcome.matches);
    result.insert(QStringLiteral("textsMatch"), textDifference.isEmpty());
    result.insert(QStringLiteral("textDifference"), textDifference);
    return result;
}

QVariantMap TestSupport::compareWithReference(const QImage& shot, const QStringList& texts, const QString& name)
{
    // The grab is written before any reference is looked at, so it stays for inspection when the
    // reference is missing or differs.
    QDir().mkpath(screenshotDir());
    const QString file = QDir(screenshotDir()).filePath(name + QStringLiteral(".png"));
    const QString textFile = QDir(screenshotDir()).filePath(name + QStringLiteral(".txt"));
    // A null shot fails here before save is tried; the picture and its texts are written as a
    // pair.
    if (shot.isNull() || !shot.save(file) || !writeFile(textFile, ScreenTexts::toFileContent(texts)))
        return screenshotResult(false, QStringLiteral("cannot write the screenshot ") + file, file);

    const QString reference = QDir(referenceDir()).filePath(name + QStringLiteral(".png"));
    const QString referenceTexts = QDir(referenceDir()).filePath(name + QStringLiteral(".txt"));
    // Only the value 1 renews. The old files are removed first because QFile::copy does not
    // overwrite an existing file.
    if (qEnvironmentVariableIntValue("KIVO_RENEW_REFERENCES") == 1) {
        QDir().mkpath(referenceDir());
        QFile::remove(reference);
        QFile::remove(referenceTexts);
        const bool copied = QFile::copy(file, reference) && QFile::copy(textFile, referenceTexts);
        return screenshotResult(copied, (copied ? QStringLiteral("renewed ") : QStringLiteral("cannot renew ")) + reference, file);
    }
    // Both the picture and its texts must exist, and an empty reference folder fails as well.
    for (const QString& needed : {reference, referenceTexts})
        if (referenceDir().isEmpty() || !QFileInfo::exists(needed))
            return screenshotResult(false,
                                    QStringLiteral("no reference %1 (renew the references with tests/qml/renew_references.sh)").arg(needed),
                                    file);
    QFile expectedTexts(referenceTexts);
    if (!expectedTexts.open(QIODevice::ReadOnly))
        return screenshotResult(false, QStringLiteral("cannot read the reference ") + referenceTexts, file);
    // A reference that cannot be read gives a null image, whose 0x0 size fails compareScreens'
    // size check.
    const QImage expected(reference);
    QVariantMap result = compareScreens(shot, texts, expected, ScreenTexts::fromFileContent(expectedTexts.readAll()), file);

    const QString difference = QDir(screenshotDir()).filePath(name + QStringLiteral("-difference.png"));
    const bool picturesMatch = result.value(QStringLiteral("picturesMatch")).toBool();
    // Removing the file when the pictures match, or when sizes differ and no pixel comparison is
    // possible, keeps a stale difference picture from an earlier run from lingering.
    if (picturesMatch || expected.size() != shot.size())
        QFile::remove(difference);
    else
        PictureComparison::differenceImage(shot, expected).save(difference);
    const QString textDifference = result.take(QStringLiteral("textDifference")).toString();
    // Reads like "<grab>: <outcome> from <reference>", followed by the difference picture when the
    // pictures differ and the two text files when the texts do.
    result.insert(QStringLiteral("message"),
                  QStringLiteral("%1: %2 from %3%4%5")
                      .arg(file, result.value(QStringLiteral("message")).toString(), reference,
                           picturesMatch ? QString() : QStringLiteral(" (differing pixels in red: %1)").arg(difference),
                           textDifference.isEmpty() ? QString()
                                                    : QStringLiteral("; %1 (%2, the texts shown are in %3)")
                                                          .arg(textDifference, referenceTexts, textFile)));
    return result;
}

QVariantMap TestSupport::waitForStillPicture(QQuickItem* item, const QVariantList& excludedItems, int timeoutMs)
{
    return waitForStillPicture(item, excludedItems, timeoutMs, nullptr);
}

QVariantMap TestSupport::waitForStillPicture(QQuickItem* item, const QVariantList& excludedItems, int timeoutMs,
                                             QImage* lastPicture)
{
    // Without a window nothing is grabbed: still is false and both counters are zero.
    if (!item || !item->window())
        return {{QStringLiteral("still"), false}, {QStringLiteral("waited"), 0}, {QStringLiteral("grabs"), 0}};
    QElapsedTimer clock;
    clock.start();
    QImage last = grabItem(item, excludedItems);
    qint64 changedAt = clock.elapsed();
    int grabs = 1;
    bool still = false;
    // The timeout is only checked at the top of the loop, so a wait can run about one interval
    // past timeoutMs.
    while (!still && clock.elapsed() < timeoutMs) {
        QTest::qWait(kStillPictureIntervalMs);
        QImage next = grabItem(item, excludedItems);
        ++grabs;
        // Popups live in the window's overlay, outside the item: look at the whole window.
        if (next != last || imageLoading(item->window()->contentItem()))
            changedAt = clock.elapsed();
        else
            still = clock.elapsed() - changedAt >= kStillPictureQuietMs;
        // The newest grab becomes the one the next grab is compared with, and the one handed back
        // through lastPicture.
        last = std::move(next);
    }
    if (lastPicture)
        *lastPicture = std::move(last);
    return {{QStringLiteral("still"), still}, {QStringLiteral("waited"), clock.elapsed()}, {QStringLiteral("grabs"), grabs}};
}

QVariantList TestSupport::glyphSources(const QString& text, const QString& family) const
{
    QVariantList sources;
    // Each code point is laid out alone, so a character outside the basic plane, such as an emoji,
    // stays one entry and is not split into two UTF-16 units.
    for (const char32_t character : text.toUcs4()) {
        QTextLayout layout(QString::fromUcs4(&character, 1), QFont(family));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QString source;
        bool hasGlyph = false;
        // Font fallback may put the character in a font other than family. When there are several
        // runs the last one decides, and with none the family is empty and hasGlyph false.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            source = run.rawFont().familyName();
            // Glyph index 0 is a font's missing-glyph shape, so a run containing it draws a box
            // rather than the character.
            hasGlyph = !run.glyphIndexes().isEmpty() && !run.glyphIndexes().contains(0);
        }
        sources.append(QVariantMap{{QStringLiteral("family"), source}, {QStringLiteral("hasGlyph"), hasGlyph}});
    }
    return sources;
}

void registerQuickTestTypes()
{
    // The existing instance is registered, so QML gets the object that attach and the C++ side
    // use.
    qmlRegisterSingletonInstance("Kivo.Test", 1, 0, "TestSupport", TestSupport::instance());
    qmlRegisterType<JobHandler>("Kivo.Test", 1, 0, "JobHandler");
    qmlRegisterType<SimulatedMonitor>("Kivo.Test", 1, 0, "SimulatedMonitor");
    qmlRegisterType<SimulatedInterfaces>("Kivo.Test", 1, 0, "SimulatedInterfaces");
    registerIntensityTestTypes();
    registerAutoLearnTestTypes();
    registerAutoLearnListTestTypes();
    registerOutputSettingsTestTypes();
    registerDeviceFileSupport();
    registerSortFilterSupport();
    registerCredentialsTestTypes();
    registerLoginDialogsTestTypes();
    qmlRegisterType<LivePlotMonitor>("Kivo.Test", 1, 0, "LivePlotMonitor");
    registerParameterListTestTypes();
    registerCredentialTestTypes();
    registerHubSessionTestTypes();
    registerSettingsCopyTestTypes();
    registerHistoryTestTypes();
    registerLogScreensTestTypes();
    registerDeviceStatusTestTypes();
    registerDeviceSettingsTestTypes();
    registerPlotFirmwareTestTypes();
    registerExpertSetupTestTypes();
    registerAutoSetupScreensTestTypes();
    registerFirmwareJourneyTestTypes();
    registerAutoSetupJourneyTestTypes();
    registerUserDatabaseTestTypes();
    registerServiceCardTestTypes();
    registerDeviceTimePlotTestTypes();
}

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QImage;
class QQmlEngine;
class QQuickItem;

// What the interface tests need beyond Quick Test, as the singleton TestSupport of the QML
// module Kivo.Test:
//
//   TestSupport.setMainArguments({ developerExtensions: true })   // published at once
//   const shot = TestSupport.checkScreenshot(page, "buttons_light_en", [spinner])
//   verify(shot.ok, shot.message)
//
// Screenshots: the item's part of its window is grabbed and written to the output folder
// (KIVO_SCREENSHOT_DIR), then compared with the committed reference of the same name
// (KIVO_SCREENSHOT_REFERENCE_DIR) by PictureComparison (tests/support): a changed, added or
// missing word fails, scattered pixels that one renderer shades differently pass. A failing
// comparison leaves a picture of the differing pixels next to the grab. The texts shown in
// the item (ScreenTexts, screen_texts.h) are written beside the grab as <name>.txt and must
// equal the reference's <name>.txt character by character: a lost sign or a comma for a point
// is too few pixels for the picture. Excluded items (animations, clocks) are painted over in
// one flat colour first and their texts left out. With KIVO_RENEW_REFERENCES=1 the grab and
// its texts replace the reference instead.
class TestSupport : public QObject {
    Q_OBJECT

public:
    static TestSupport* instance();
    void attach(QQmlEngine* engine);

    // The published mainArguments, with the given entries replaced.
    Q_INVOKABLE void setMainArguments(const QVariantMap& overrides);
    Q_INVOKABLE QVariantMap mainArguments() const;

    // A value of the settings store the interface writes to (a temporary one for the run).
    // The threads of this process now (Linux: /proc/self/status), -1 when unknown.
    Q_INVOKABLE int threadCount() const;
    // The locale Qt.locale() gives, as the system's language would set it; "" is the system's.
    Q_INVOKABLE void setDefaultLocale(const QString& name);
    Q_INVOKABLE QVariant storedSetting(const QString& key) const;
    Q_INVOKABLE QString settingsFile() const;
    // Writes or removes a value of that store at once, as an earlier run would have left it.
    Q_INVOKABLE void storeSetting(const QString& key, const QVariant& value);
    Q_INVOKABLE void removeSetting(const QString& key);

    // Task values as the handlers hand them on, default-constructed (not valid).
    Q_INVOKABLE QVariant emptyDeviceInteractionTask() const;
    // A DEVICE_INTERACTION task that carries no session (a hub discards it).
    Q_INVOKABLE QVariant deviceInteractionTaskWithoutSession() const;
    Q_INVOKABLE QVariant emptyFirmwareUpdateTask() const;

    // The value of an environment variable (empty when unset).
    Q_INVOKABLE QString environment(const QString& name) const { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

    // Result map: ok (bool), message (string), different (pixels), total (pixels), file,
    // picturesMatch and textsMatch (bool; absent when the sizes differ).
    Q_INVOKABLE QVariantMap checkScreenshot(QQuickItem* item, const QString& name,
                                            const QVariantList& excludedItems = {});

    // Waits until the item's picture holds still: grabs it every kStillPictureIntervalMs until
    // it has not changed (excluded items painted over) for kStillPictureQuietMs and no image of
    // its window is still loading, for at most timeoutMs. A transition, a fade or a late image
    // shows as a change; the quiet time covers what a view starts a moment after it was laid
    // out (a list moving to its current item). Result map: still (bool), waited (ms), grabs.
    Q_INVOKABLE QVariantMap waitForStillPicture(QQuickItem* item, const QVariantList& excludedItems = {},
                                                int timeoutMs = 3000);
    // waitForStillPicture, then checkScreenshot of the picture that held still (the last grab
    // of the wait, not one more); a picture that never held still is grabbed anew.
    Q_INVOKABLE QVariantMap checkStillScreenshot(QQuickItem* item, const QString& name,
                                                 const QVariantList& excludedItems = {}, int timeoutMs = 3000);

    // The picture and the texts a screenshot check compares ({ picture, texts }), taken in the
    // test itself; compareCaptures compares two of them by the same rule as the references,
    // with the result map of checkScreenshot.
    Q_INVOKABLE QVariantMap captureScreen(QQuickItem* item, const QVariantList& excludedItems = {});
    Q_INVOKABLE QVariantMap compareCaptures(const QVariantMap& shown, const QVariantMap& expected);

    // For each character of text laid out in the family: the family of the font that draws it
    // and whether that font has a glyph for it ({ family, hasGlyph }).
    Q_INVOKABLE QVariantList glyphSources(const QString& text, const QString& family) const;

    // Longer than an animation tick (16 ms), so that a running animation moves between grabs.
    static constexpr int kStillPictureIntervalMs = 50;
    static constexpr int kStillPictureQuietMs = 300;

private:
    QVariantMap waitForStillPicture(QQuickItem* item, const QVariantList& excludedItems, int timeoutMs,
                                    QImage* lastPicture);
    QVariantMap compareWithReference(const QImage& shot, const QStringList& texts, const QString& name);
    // The result map of checkScreenshot without its file names, and textDifference (empty
    // when the texts match) for the caller's message.
    static QVariantMap compareScreens(const QImage& shot, const QStringList& texts, const QImage& expected,
                                      const QStringList& expectedTexts, const QString& file);

    QQmlEngine* m_engine = nullptr;
};

// Registers the module Kivo.Test: TestSupport and the test types (JobHandler, SimulatedMonitor).
void registerQuickTestTypes();

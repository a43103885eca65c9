#pragma once

#include <QObject>
#include <QString>

// The clipboard as the token enrolment dialog uses it (QML "Kivo.Utils" 1.0): a secret the
// user copied must not stay behind once the dialog is gone, but whatever else the user put
// on the clipboard since then is left alone.
class SecretClipboard : public QObject {
    Q_OBJECT

public:
    explicit SecretClipboard(QObject* parent = nullptr);

    // Whether the clipboard (or the X11 selection) holds exactly this text.
    Q_INVOKABLE bool holds(const QString& text) const;
    // Empties the clipboard and the selection where they hold this text; an empty text
    // forgets nothing.
    Q_INVOKABLE void forget(const QString& text) const;
};

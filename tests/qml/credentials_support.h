#pragma once

#include <QObject>
#include <QString>

class QQuickItem;

// Typing of any text into the focused item of an item's window, as a keyboard delivers it: a
// key press and release per character carrying that character (QML element KeyTyping of
// Kivo.Test). Quick Test's keyClick only takes characters of Latin-1 it can map to a key.
//
//   KeyTyping { id: typing }
//   typing.type(field, "ä".repeat(129))
class KeyTyping : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // False when the item has no window.
    Q_INVOKABLE bool type(QQuickItem* item, const QString& text) const;
};

// Registers the types above in Kivo.Test.
void registerCredentialsTestTypes();

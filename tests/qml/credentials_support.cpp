/*
 * Types text into the focused item of an item's window: for each character a key press and a
 * release carrying that text, with no key code.
 */
#include "credentials_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

bool KeyTyping::type(QQuickItem* item, const QString& text) const
{
    if (!item || !item->window())
        return false;
    QQuickWindow* window = item->window();
    // Iterates UTF-16 units, so a character beyond the BMP goes as two surrogate events.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(window, &release);
    }
    return true;
}

void registerCredentialsTestTypes()
{
    qmlRegisterType<KeyTyping>("Kivo.Test", 1, 0, "KeyTyping");
}

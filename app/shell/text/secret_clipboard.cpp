/*
 * Tests for, and removes, one exact text on the clipboard and the selection. holds and forget
 * share holdsIn, so a mode is cleared only where its whole text equals the given one, and other
 * content is left alone.
 */
#include "shell/text/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

bool holdsIn(const QClipboard& clipboard, QClipboard::Mode mode, const QString& text)
{
    // Where the platform has no selection, it counts as not holding the text, so it is neither
    // read nor cleared.
    if (mode == QClipboard::Selection && !clipboard.supportsSelection())
        return false;
    return clipboard.text(mode) == text;
}

} // namespace

SecretClipboard::SecretClipboard(QObject* parent)
    : QObject(parent)
{
}

bool SecretClipboard::holds(const QString& text) const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || text.isEmpty())
        return false;
    return holdsIn(*clipboard, QClipboard::Clipboard, text) || holdsIn(*clipboard, QClipboard::Selection, text);
}

void SecretClipboard::forget(const QString& text) const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || text.isEmpty())
        return;
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (holdsIn(*clipboard, mode, text))
            clipboard->clear(mode);
    }
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QQuickItem;

// The texts a screenshot shows, checked beside its picture. The picture comparison forgives a
// few differing pixels, and a lost minus sign, a comma for a point or a full stop more in a
// small or faded value is no more than that; the texts are compared character by character.
//
// Collected are the texts of every Text (its text), TextInput (its displayed text: a password
// shows as its mask) and TextEdit of the item's window that is shown: visible, not transparent,
// not inside an excluded item, and at least partly inside the item and every clipping item
// around the text. Popups count where they cover the item. The list is sorted, so that rows a
// view created in another order read alike (their places are the picture's to check).
namespace ScreenTexts {

QStringList collect(QQuickItem* item, const QVariantList& excludedItems);

// One text a line, in double quotes and escaped (\n, \", \\, \uXXXX), as a reference
// file holds them; and back.
QByteArray toFileContent(const QStringList& texts);
QStringList fromFileContent(const QByteArray& content);

// Empty when both hold the same texts; otherwise which texts are shown but not expected and
// which are expected but not shown.
QString difference(const QStringList& shown, const QStringList& expected);

} // namespace ScreenTexts

#include "screen_texts.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace ScreenTexts {
namespace {

// A text as one line of a reference file: in double quotes (spaces at its ends stay in sight
// of the reader and of editors that trim lines), with line breaks, control characters, quotes
// and backslashes escaped.
QString quotedLine(const QString& text)
{
    QString line = QStringLiteral("\"");
    line.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"') {
            line += QLatin1Char('\\');
            line += c;
        } else if (c == u'\n') {
            line += QStringLiteral("\\n");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            line += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            line += c;
        }
    }
    return line + QLatin1Char('"');
}

// The text of a line quotedLine wrote; a line in no other form stays as it is (and so matches
// no text shown).
QString unquotedLine(const QString& line)
{
    if (line.size() < 2 || !line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1Char('"')))
        return line;
    QString text;
    for (qsizetype i = 1; i < line.size() - 1; ++i) {
        const QChar c = line.at(i);
        if (c != u'\\' || i + 1 >= line.size() - 1) {
            text += c;
            continue;
        }
        const QChar next = line.at(++i);
        if (next == u'n') {
            text += QLatin1Char('\n');
        } else if (next == u'u' && i + 4 < line.size() - 1) {
            text += QChar(line.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else {
            text += next;
        }
    }
    return text;
}

// What a text item shows; empty for any other item.
QString shownText(const QQuickItem* item)
{
    if (item->inherits("QQuickTextInput"))
        return item->property("displayText").toString();
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit"))
        return item->property("text").toString();
    return {};
}

QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The list or grid whose content `item` is, if it is one.
QQuickItem* viewOfContent(const QQuickItem* item)
{
    QQuickItem* parent = item->parentItem();
    if (!parent || !parent->inherits("QQuickItemView"))
        return nullptr;
    return parent->property("contentItem").value<QQuickItem*>() == item ? parent : nullptr;
}

// The delegates a view has in place now. A delegate it let go (kept for reuse, or no longer
// wanted) stays in the scene where it last was, still "visible" but no longer drawn.
QSet<const QQuickItem*> delegatesInPlace(QQuickItem* view)
{
    QSet<const QQuickItem*> placed;
    const int count = view->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* delegate = nullptr;
        if (QMetaObject::invokeMethod(view, "itemAtIndex", Qt::DirectConnection, Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, i)) && delegate)
            placed.insert(delegate);
    }
    return placed;
}

// Whether `child` of a view's content is a part the view shows besides its rows (the header,
// the footer, the highlight or a section heading), whatever its type.
bool isViewPart(const QQuickItem* view, const QQuickItem* child)
{
    for (const char* part : {"headerItem", "footerItem", "highlightItem"}) {
        if (view->property(part).value<QQuickItem*>() == child)
            return true;
    }
    // A section heading takes its section as a required property.
    return child->property("section").isValid();
}

class Collector {
public:
    explicit Collector(const QVariantList& excludedItems)
    {
        for (const QVariant& v : excludedItems)
            if (const auto* excluded = qobject_cast<const QQuickItem*>(v.value<QObject*>()))
                m_excluded.insert(excluded);
    }

    // `area` is the part of the scene still shown at this item: the grabbed item less what
    // clipping items around it cut away.
    void visit(const QQuickItem* item, QRectF area)
    {
        if (!item->isVisible() || item->opacity() <= 0 || m_excluded.contains(item))
            return;
        if (item->clip())
            area &= sceneRect(item);
        if (area.isEmpty())
            return;
        const QString text = shownText(item);
        // The bounding rectangle of a text covers what overflows the item's own size.
        if (!text.isEmpty() && area.intersects(item->mapRectToScene(item->boundingRect())))
            m_texts.append(text);
        const QList<QQuickItem*> children = item->childItems();
        QQuickItem* view = viewOfContent(item);
        const QSet<const QQuickItem*> placed = view ? delegatesInPlace(view) : QSet<const QQuickItem*>{};
        QSet<const QMetaObject*> rowTypes;
        for (const QQuickItem* row : placed)
            rowTypes.insert(row->metaObject());
        for (const QQuickItem* child : children) {
            // A row the view let go is one of its rows' type that it no longer has in place.
            if (view && !placed.contains(child) && rowTypes.contains(child->metaObject()) && !isViewPart(view, child))
                continue;
            visit(child, area);
        }
    }

    QStringList texts() const { return m_texts; }

private:
    QSet<const QQuickItem*> m_excluded;
    QStringList m_texts;
};

QString quoted(const QStringList& texts)
{
    if (texts.isEmpty())
        return QStringLiteral("none");
    QStringList shown;
    for (const QString& text : texts)
        shown.append(quotedLine(text));
    return shown.join(QStringLiteral(", "));
}

} // namespace

QStringList collect(QQuickItem* item, const QVariantList& excludedItems)
{
    if (!item || !item->window())
        return {};
    Collector collector(excludedItems);
    // From the window's content, not the item: popups live in its overlay.
    collector.visit(item->window()->contentItem(), sceneRect(item));
    QStringList texts = collector.texts();
    texts.sort();
    return texts;
}

QByteArray toFileContent(const QStringList& texts)
{
    QByteArray content;
    for (const QString& text : texts)
        content += quotedLine(text).toUtf8() + '\n';
    return content;
}

QStringList fromFileContent(const QByteArray& content)
{
    QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList texts;
    for (const QString& line : lines)
        texts.append(unquotedLine(line));
    return texts;
}

QString difference(const QStringList& shown, const QStringList& expected)
{
    QStringList a = shown;
    QStringList b = expected;
    a.sort();
    b.sort();
    QStringList onlyShown;
    QStringList onlyExpected;
    std::set_difference(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(onlyShown));
    std::set_difference(b.cbegin(), b.cend(), a.cbegin(), a.cend(), std::back_inserter(onlyExpected));
    if (onlyShown.isEmpty() && onlyExpected.isEmpty())
        return {};
    return QStringLiteral("texts shown but not in the reference: %1; in the reference but not shown: %2")
        .arg(quoted(onlyShown), quoted(onlyExpected));
}

} // namespace ScreenTexts

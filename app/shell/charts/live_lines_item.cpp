/*
 * Paints chosen chart line series itself, over the chart, as thin strokes. addSeries records each
 * series with a shown flag and connects its point, pen, colour and axis-range changes and the
 * chart's plot-area change to update(). paint maps every point through the chart into item
 * coordinates, clips to the plot area, cuts dashed pens into solid pieces with dashesOf and draws
 * each piece as one stroke or four offset thin strokes. Series are held through QPointer, so a
 * destroyed one is skipped when painting and no longer matches in lookups.
 */
#include "shell/charts/live_lines_item.h"

#include <QAbstractAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>
#include <QXYSeries>

#include <QLineF>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// The dashes of a polyline: pieces along it of the pattern's lengths (drawn, left out, ...),
// from its first point.
std::vector<QPolygonF> dashesOf(const QPolygonF& line, const QList<qreal>& pattern)
{
    std::vector<QPolygonF> dashes;
    // The pattern's total is its period; an empty or non-positive one cannot be walked.
    const double total = std::accumulate(pattern.cbegin(), pattern.cend(), 0.0);
    // Too few points or no usable pattern give the whole line as one piece, drawn solid.
    if (line.size() < 2 || pattern.isEmpty() || total <= 0.0) {
        dashes.push_back(line);
        return dashes;
    }
    // part indexes the pattern, even parts being drawn and odd ones left out; left is what remains
    // of the current part.
    qsizetype part = 0;
    double left = pattern.front();
    QPolygonF dash{line.front()};
    for (qsizetype i = 1; i < line.size(); ++i) {
        QPointF from = line[i - 1];
        const QPointF to = line[i];
        double length = QLineF(from, to).length();
        // For pattern {4, 2} and a straight segment from 0 to 10: a cut at 4 ends the dash 0 to 4,
        // a cut at 6 starts the next, and 4 remaining is not above left 4, so 10 closes the dash 6
        // to 10. The strict comparison also keeps length above zero for the division.
        while (length > left) {
            const QPointF cut = from + (to - from) * (left / length);
            if (part % 2 == 0) {
                dash.append(cut);
                dashes.push_back(std::move(dash));
                dash = QPolygonF();
            } else {
                dash = QPolygonF{cut};
            }
            length -= left;
            from = cut;
            part = (part + 1) % pattern.size();
            left = pattern[part];
        }
        left -= length;
        if (part % 2 == 0)
            dash.append(to);
    }
    // A dash that only has its starting point (the line ended right at a cut) is dropped.
    if (part % 2 == 0 && dash.size() > 1)
        dashes.push_back(std::move(dash));
    return dashes;
}

} // namespace

LiveLinesItem::LiveLinesItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

bool LiveLinesItem::addSeries(QObject* series)
{
    auto* xy = qobject_cast<QXYSeries*>(series);
    // A series outside a chart cannot be mapped to positions, so it is refused.
    if (!xy || !xy->chart())
        return false;
    m_lines.push_back(Line{xy, true});
    const auto repaint = &QQuickItem::update;
    connect(xy, &QXYSeries::pointAdded, this, repaint);
    connect(xy, &QXYSeries::pointRemoved, this, repaint);
    connect(xy, &QXYSeries::pointsRemoved, this, repaint);
    connect(xy, &QXYSeries::pointReplaced, this, repaint);
    connect(xy, &QXYSeries::pointsReplaced, this, repaint);
    connect(xy, &QXYSeries::penChanged, this, repaint);
    connect(xy, &QXYSeries::colorChanged, this, repaint);
    // A destroyed series empties its QPointer, and the repaint drops its line from the picture.
    connect(xy, &QObject::destroyed, this, repaint);
    watchAxes(xy);
    // m_chart follows the chart of the latest series added; UniqueConnection keeps one
    // plotAreaChanged connection to a chart met again.
    if (m_chart != xy->chart()) {
        m_chart = xy->chart();
        connect(m_chart, &QChart::plotAreaChanged, this, repaint, Qt::UniqueConnection);
    }
    update();
    emit seriesCountChanged();
    return true;
}

int LiveLinesItem::seriesCount() const
{
    // Entries of destroyed series stay in m_lines but are not counted.
    return static_cast<int>(
        std::count_if(m_lines.cbegin(), m_lines.cend(), [](const Line& line) { return !line.series.isNull(); }));
}

std::vector<LiveLinesItem::Line>::const_iterator LiveLinesItem::lineOf(const QObject* series) const
{
    // A null series never matches, not even the empty entries of destroyed series.
    return std::find_if(m_lines.cbegin(), m_lines.cend(),
                        [series](const Line& line) { return series && line.series == series; });
}

bool LiveLinesItem::setShown(QObject* series, bool shown)
{
    const auto found = lineOf(series);
    if (found == m_lines.cend())
        return false;
    // The const iterator is turned into an index to reach the entry for writing.
    auto& line = m_lines[static_cast<std::size_t>(found - m_lines.cbegin())];
    if (line.shown != shown) {
        line.shown = shown;
        update();
    }
    return true;
}

bool LiveLinesItem::isShown(QObject* series) const
{
    const auto found = lineOf(series);
    return found != m_lines.cend() && found->shown;
}

void LiveLinesItem::watchAxes(QXYSeries* series)
{
    const auto repaint = &QQuickItem::update;
    for (QAbstractAxis* axis : series->attachedAxes()) {
        // The category axes are value axes as well.
        if (auto* value = qobject_cast<QValueAxis*>(axis))
            connect(value, &QValueAxis::rangeChanged, this, repaint, Qt::UniqueConnection);
        else if (auto* time = qobject_cast<QDateTimeAxis*>(axis))
            connect(time, &QDateTimeAxis::rangeChanged, this, repaint, Qt::UniqueConnection);
    }
}

void LiveLinesItem::paint(QPainter* painter)
{
    if (!m_chart)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Points outside the axes' range map outside the plot area; the clip keeps them from being
    // drawn over the chart's frame.
    painter->setClipRect(m_chart->plotArea());
    for (const Line& line : m_lines) {
        // Destroyed, hidden and empty series are skipped.
        if (line.series && line.shown && line.series->count() > 0)
            paintSeries(painter, line.series);
    }
}

void LiveLinesItem::paintSeries(QPainter* painter, QXYSeries* series) const
{
    // Each data point is mapped with its own series' axes into chart coordinates, which are the
    // item's since it covers the chart from its top-left corner.
    const QList<QPointF> points = series->points();
    QPolygonF line;
    line.reserve(points.size());
    for (const QPointF& point : points)
        line.append(m_chart->mapToPosition(point, series));

    const QPen wide = series->pen();
    // Pens thinner than a pixel are drawn one pixel wide.
    const double width = std::max(1.0, wide.widthF());
    QPen thin(wide.color(), 1.0);
    // Flat caps keep the ends of each dash where dashesOf cut them.
    thin.setCapStyle(Qt::FlatCap);
    thin.setJoinStyle(Qt::RoundJoin);
    painter->setPen(thin);
    // A styled pen's pattern counts in pen widths. The dashes are cut here and drawn solid: the
    // thin strokes set apart would not dash alike.
    std::vector<QPolygonF> pieces;
    if (wide.style() == Qt::SolidLine) {
        pieces.push_back(std::move(line));
    } else {
        QList<qreal> pattern = wide.dashPattern();
        for (qreal& length : pattern)
            length *= width;
        pieces = dashesOf(line, pattern);
    }
    // Thin strokes a little more than half a pixel around the line fill its width.
    const double spread = (width - 1.0) * 0.4;
    const std::array<QPointF, 4> offsets{QPointF(-spread, -spread), QPointF(spread, -spread), QPointF(-spread, spread),
                                         QPointF(spread, spread)};
    for (const QPolygonF& piece : pieces) {
        // Below a tenth of a pixel the four strokes would overlap, so one stroke is drawn.
        if (spread < 0.1) {
            painter->drawPolyline(piece);
            continue;
        }
        for (const QPointF& offset : offsets)
            painter->drawPolyline(piece.translated(offset));
    }
}

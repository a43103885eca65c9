/*
 * Changes chart series' points and a date-time axis's range while holding back the chart's
 * redraws, then lets each changed series redraw once. append and removeBefore change a series with
 * its signals blocked and mark it pending through markPending, which queues a single flush on the
 * event loop. flush replaces each pending series' points with themselves, which makes the chart
 * take them up. setTimeRange drops from the pending list the series on an axis whose range moved,
 * and setDrawn keeps series in m_undrawn out of the pending list until they are drawn again.
 */
#include "shell/charts/series_update_batch.h"

#include <QDateTimeAxis>
#include <QSignalBlocker>
#include <QXYSeries>

#include <algorithm>

SeriesUpdateBatch::SeriesUpdateBatch(QObject* parent)
    : QObject(parent)
{
}

bool SeriesUpdateBatch::append(QObject* series, double x, double y)
{
    auto* xy = qobject_cast<QXYSeries*>(series);
    if (!xy)
        return false;
    {
        // With the series' signals blocked the chart does not recompute for this point;
        // markPending makes up for it later.
        const QSignalBlocker quiet(xy);
        xy->append(x, y);
    }
    markPending(xy);
    return true;
}

int SeriesUpdateBatch::removeBefore(QObject* series, double start)
{
    auto* xy = qobject_cast<QXYSeries*>(series);
    // Nothing goes when the series is empty or its first point already lies at or after start.
    if (!xy || xy->count() == 0 || xy->at(0).x() >= start)
        return 0;
    const QList<QPointF> points = xy->points();
    // The first point is known to lie before start, so the search begins at the second.
    const auto inside = std::find_if(points.cbegin() + 1, points.cend(),
                                     [start](const QPointF& p) { return p.x() >= start; });
    if (inside == points.cend())
        return 0;
    // The index of the first point inside is the count before it: x values {1, 2, 5, 7} with start
    // 4 remove 2.
    const auto count = static_cast<int>(inside - points.cbegin());
    {
        const QSignalBlocker quiet(xy);
        xy->removePoints(0, count);
    }
    markPending(xy);
    return count;
}

void SeriesUpdateBatch::setTimeRange(QObject* axis, const QDateTime& min, const QDateTime& max)
{
    auto* timeAxis = qobject_cast<QDateTimeAxis*>(axis);
    if (!timeAxis)
        return;
    // The old ends are read before setRange so the change can be compared.
    const auto oldMin = static_cast<qreal>(timeAxis->min().toMSecsSinceEpoch());
    const auto oldMax = static_cast<qreal>(timeAxis->max().toMSecsSinceEpoch());
    timeAxis->setRange(min, max);
    // The chart's domains take a range as changed by this very comparison, and then redraw
    // every series from its current points.
    const bool moved = !qFuzzyCompare(oldMin, static_cast<qreal>(min.toMSecsSinceEpoch()))
                       || !qFuzzyCompare(oldMax, static_cast<qreal>(max.toMSecsSinceEpoch()));
    if (!moved)
        return;
    std::vector<QPointer<QXYSeries>> elsewhere;
    for (const auto& series : m_pending) {
        // Series destroyed meanwhile are dropped from the list too.
        if (series && !series->attachedAxes().contains(timeAxis))
            elsewhere.push_back(series);
    }
    if (elsewhere.size() != m_pending.size()) {
        m_pending.swap(elsewhere);
        emit pendingCountChanged();
    }
}

void SeriesUpdateBatch::setDrawn(QObject* series, bool drawn)
{
    auto* xy = qobject_cast<QXYSeries*>(series);
    if (!xy || drawn == isDrawn(xy))
        return;
    // Entries of series destroyed meanwhile go as well.
    std::erase_if(m_undrawn, [xy](const QPointer<QXYSeries>& p) { return !p || p == xy; });
    if (drawn) {
        // A series drawn again may hold points it took while undrawn, so it redraws them at the
        // next flush.
        markPending(xy);
        return;
    }
    m_undrawn.emplace_back(xy);
    const auto before = m_pending.size();
    // An undrawn series must not redraw, so it leaves the pending list.
    std::erase_if(m_pending, [xy](const QPointer<QXYSeries>& p) { return p == xy; });
    if (m_pending.size() != before)
        emit pendingCountChanged();
}

bool SeriesUpdateBatch::isDrawn(const QXYSeries* series) const
{
    return std::none_of(m_undrawn.cbegin(), m_undrawn.cend(),
                        [series](const QPointer<QXYSeries>& p) { return p == series; });
}

void SeriesUpdateBatch::flush()
{
    // Cleared first, so a change made during flush queues a new flush.
    m_flushQueued = false;
    if (m_pending.empty())
        return;
    std::vector<QPointer<QXYSeries>> pending;
    // The list is emptied before the replacements, so pendingCount is 0 afterwards and a series
    // marked again during them waits for the next flush.
    pending.swap(m_pending);
    for (const auto& series : pending) {
        // Replacing the points with themselves is the one change that redraws them all.
        if (series) {
            const QList<QPointF> points = series->points();
            series->replace(points);
        }
    }
    emit pendingCountChanged();
}

void SeriesUpdateBatch::markPending(QXYSeries* series)
{
    // Undrawn series take their points but are never queued.
    if (!isDrawn(series))
        return;
    const bool known = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                   [series](const QPointer<QXYSeries>& p) { return p == series; });
    if (!known) {
        m_pending.emplace_back(series);
        emit pendingCountChanged();
    }
    // However many changes come before the event loop runs, one flush is queued.
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &SeriesUpdateBatch::flush, Qt::QueuedConnection);
    }
}

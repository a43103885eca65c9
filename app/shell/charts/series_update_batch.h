#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <vector>

QT_BEGIN_NAMESPACE
class QXYSeries;
QT_END_NAMESPACE

// Point changes of chart series, redrawn once per frame. Qt Charts recomputes a series' whole
// geometry (pixel points and outline) on every single append or removal, so a live chart fed
// point by point pays for its full window many times per frame. The batch changes the points
// at once, so the series' data is always current, but tells the chart only once, from the
// event loop (flush), or not at all when a move of the time window redraws every series anyway.
// A change made to a pending series by other means must come after flush().
class SeriesUpdateBatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)

public:
    explicit SeriesUpdateBatch(QObject* parent = nullptr);

    // Appends (x, y) to the series; false when the object is no XY series.
    Q_INVOKABLE bool append(QObject* series, double x, double y);
    // When the first point lies before start: removes the points up to the first one at or
    // after start. A series wholly before start keeps its points. Returns the number removed.
    Q_INVOKABLE int removeBefore(QObject* series, double start);
    // Sets both ends of a date-time axis in one step (one redraw instead of two). When the
    // range moved, every series on it was just redrawn, so nothing is pending any more.
    Q_INVOKABLE void setTimeRange(QObject* axis, const QDateTime& min, const QDateTime& max);
    // A series that is not drawn (the companions of a hidden envelope) takes its points
    // without redrawing; drawn again, it redraws them at the next flush. All are drawn at first.
    Q_INVOKABLE void setDrawn(QObject* series, bool drawn);
    // Lets every pending series redraw its current points.
    Q_INVOKABLE void flush();

    int pendingCount() const { return static_cast<int>(m_pending.size()); }

signals:
    void pendingCountChanged();

private:
    void markPending(QXYSeries* series);
    bool isDrawn(const QXYSeries* series) const;

    std::vector<QPointer<QXYSeries>> m_pending;
    std::vector<QPointer<QXYSeries>> m_undrawn;
    bool m_flushQueued = false;
};

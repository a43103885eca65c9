#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
class QXYSeries;
QT_END_NAMESPACE

// The live chart's lines, painted over the chart. Qt Charts outlines a wide antialiased pen for
// every line on every move of the time window, which costs most of a frame with 20 lines; this
// item draws each line as a few thin antialiased strokes set apart by less than a pixel, which
// looks alike at a fraction of the cost. The series stay in the chart with their points, pen
// and axes but hidden (the software renderer draws a shown series itself, whatever its colour or
// opacity), so whether a line is shown is kept here (setShown). The item repaints when their
// points, pen, axes, shown state or the plot area change. It must cover the chart from its top
// left corner.
class LiveLinesItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY seriesCountChanged)
public:
    explicit LiveLinesItem(QQuickItem* parent = nullptr);

    // Draws the line series from now on, shown; false when the object is no XY series in a chart.
    Q_INVOKABLE bool addSeries(QObject* series);
    // Shows or hides a line of addSeries; false for any other object.
    Q_INVOKABLE bool setShown(QObject* series, bool shown);
    // Whether a line of addSeries is shown; false for any other object.
    Q_INVOKABLE bool isShown(QObject* series) const;
    int seriesCount() const;

    void paint(QPainter* painter) override;

signals:
    void seriesCountChanged();

private:
    void watchAxes(QXYSeries* series);
    void paintSeries(QPainter* painter, QXYSeries* series) const;

    struct Line {
        QPointer<QXYSeries> series;
        bool shown = true;
    };
    std::vector<Line>::const_iterator lineOf(const QObject* series) const;

    std::vector<Line> m_lines;
    QPointer<QChart> m_chart;
};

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
// looks alike at a fraction of the cost. The series stay in the chart with their points and
// axes (the chart does not draw them: useOpenGL, which the software renderer skips); the item
// reads them and repaints when their points, pen, visibility, axes or the plot area change.
// The item must cover the chart from its top left corner.
class LiveLinesItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY seriesCountChanged)
public:
    explicit LiveLinesItem(QQuickItem* parent = nullptr);

    // Draws the line series from now on; false when the object is no XY series in a chart.
    Q_INVOKABLE bool addSeries(QObject* series);
    int seriesCount() const;

    void paint(QPainter* painter) override;

signals:
    void seriesCountChanged();

private:
    void watchAxes(QXYSeries* series);
    void paintSeries(QPainter* painter, QXYSeries* series) const;

    std::vector<QPointer<QXYSeries>> m_series;
    QPointer<QChart> m_chart;
};

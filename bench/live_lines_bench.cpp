// What one frame of the live chart's 20 lines costs the GUI thread, drawn three ways, so that a
// leaner way of drawing is measured before the chart changes. The size and the data are the
// plot page's: a 1000 x 560 chart picture, 20 lines (10 solid, 10 dashed) of 2.5 px, a point
// every third pixel, the window moving by half a second (a few pixels) per frame.
//
//   BM_QtChartsLines          Qt Charts as the chart view draws it: the chart's scene (time and
//                             value axes with their grid, 20 line series) rendered into a
//                             cleared transparent picture after the new points and the move.
//   BM_PaintedLines/<aa>/<opaque>/<dashed>/<width>
//                             the lines painted with QPainter as polylines of the visible
//                             points over the grid, the picture cleared each frame; aa: 1 when
//                             antialiased, opaque: 1 when the picture has no alpha (cleared to
//                             the background colour instead of transparent), dashed: 1 when the
//                             IR half is dashed, width: the pen's width in tenths of a pixel.
//   BM_StackedThinLines       as BM_PaintedLines/1/0/1/25, each line drawn as four thin strokes
//                             set apart by a little more than half a pixel.
//   BM_ScrolledLines/<aa>     a picture of the lines kept between frames: a move of the window
//                             shifts it by whole pixels and only the uncovered columns are
//                             painted; the still part (background, grid) lies under it.
//
// Every variant ends by drawing its picture into a window-sized picture, as the software scene
// graph does. cpu_time is the GUI thread's time per frame.
//
// What it showed (gcc -O2, load ~2): Qt Charts 17 ms; painted with the same 2.5 px
// antialiased pen 11.5 ms (opaque or transparent picture alike, dashes alike): the wide pen's
// outline and its antialiased filling are the cost, not the chart. A 1 px antialiased pen
// 0.7 ms, a 2 px pen without antialiasing 3.6 ms, four 1 px strokes around the line 1.7 ms
// (looks like the wide pen), only the uncovered columns of a shifted picture 0.4 ms. The
// intensity axis rescales on most frames of the plot page, so a full redraw is the common case
// there and shifting alone does not carry the frame.

#include <benchmark/benchmark.h>

#include <QChart>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QValueAxis>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 20;
constexpr QSize kPicture(1000, 560);
constexpr QRect kPlot(60, 20, 900, 500);
constexpr int64_t kWindowMs = 60000;
constexpr int64_t kStepMs = 500;
// A point every third pixel of the plot's width.
constexpr int64_t kPointPeriodMs = kWindowMs * 3 / 900;
constexpr double kValueMax = 900.0;
constexpr int64_t kStartMs = 1767225600000;

QColor lineColor(int line)
{
    return QColor::fromHsv((line * 360 / kLines) % 360, 200, 200);
}

double valueAt(int line, int64_t point)
{
    return 200.0 + 30.0 * line + 50.0 * std::sin(static_cast<double>(point) / (10.0 + line));
}

// The points of one line inside the window, as the chart's buffer holds them.
struct Line {
    std::deque<QPointF> points; // x: ms since the start
};

// Appends the points up to `now` and drops those that left the window.
struct Feed {
    int64_t nextPoint = 0;
    int64_t now = 0;

    template <typename Append, typename Drop>
    void advance(Append append, Drop drop)
    {
        now += kStepMs;
        for (; nextPoint * kPointPeriodMs <= now; ++nextPoint) {
            for (int line = 0; line < kLines; ++line)
                append(line, static_cast<double>(nextPoint * kPointPeriodMs), valueAt(line, nextPoint));
        }
        drop(static_cast<double>(now - kWindowMs));
    }
};

// The chart's pen: 2.5 px, the IR half dashed. Without antialiasing a 2 px pen, the nearest
// whole width that looks alike.
QPen linePen(int line, bool antialiased, bool dashed = true, double width = 2.5)
{
    QPen pen(lineColor(line), antialiased ? width : 2.0);
    pen.setStyle(dashed && line >= kLines / 2 ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawGrid(QPainter& painter)
{
    painter.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 1.0));
    for (int i = 0; i <= 6; ++i) {
        const int x = kPlot.left() + i * kPlot.width() / 6;
        painter.drawLine(x, kPlot.top(), x, kPlot.bottom());
    }
    for (int i = 0; i <= 5; ++i) {
        const int y = kPlot.top() + i * kPlot.height() / 5;
        painter.drawLine(kPlot.left(), y, kPlot.right(), y);
    }
}

// Whether a run still fills its first window, which is not measured. The test run's smoke pass
// only checks that every variant runs through, and skips it.
bool fillingWindow(int64_t nowMs)
{
    static const bool smoke = std::getenv("KIVO_BENCH_SMOKE") != nullptr;
    return !smoke && nowMs < kWindowMs;
}

// With KIVO_LIVE_LINES_PICTURES set to a folder, the last frame of a run goes there as
// <name>_<arguments>.png, so that the ways of drawing can be compared by eye.
void keepPicture(const char* name, const benchmark::State& state, int arguments, const QImage& picture)
{
    const QString folder = qEnvironmentVariable("KIVO_LIVE_LINES_PICTURES");
    if (folder.isEmpty())
        return;
    QString file = folder + QLatin1Char('/') + QLatin1String(name);
    for (int i = 0; i < arguments; ++i)
        file += QLatin1Char('_') + QString::number(state.range(i));
    picture.save(file + QStringLiteral(".png"));
}

// The window-sized picture the scene graph draws into: its background, then the chart's
// pictures blended in.
void compose(QImage& window, std::initializer_list<const QImage*> pictures)
{
    window.fill(Qt::white);
    QPainter painter(&window);
    for (const QImage* picture : pictures)
        painter.drawImage(0, 0, *picture);
}

void BM_QtChartsLines(benchmark::State& state)
{
    QGraphicsScene scene;
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->resize(kPicture);
    scene.addItem(chart);
    auto* axisX = new QDateTimeAxis;
    auto* axisY = new QValueAxis;
    axisY->setRange(0, kValueMax);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    std::vector<QLineSeries*> series;
    for (int line = 0; line < kLines; ++line) {
        auto* s = new QLineSeries;
        chart->addSeries(s);
        s->attachAxis(axisX);
        s->attachAxis(axisY);
        s->setPen(linePen(line, true));
        series.push_back(s);
    }
    QImage picture(kPicture, QImage::Format_ARGB32_Premultiplied);
    QImage window(kPicture, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::white);
    Feed feed;
    auto frame = [&] {
        feed.advance([&](int line, double x, double y) { series[line]->append(kStartMs + x, y); },
                     [&](double start) {
                         for (QLineSeries* s : series) {
                             int old = 0;
                             while (old < s->count() && s->at(old).x() < kStartMs + start)
                                 ++old;
                             if (old > 0)
                                 s->removePoints(0, old);
                         }
                     });
        axisX->setRange(QDateTime::fromMSecsSinceEpoch(kStartMs + feed.now - kWindowMs),
                        QDateTime::fromMSecsSinceEpoch(kStartMs + feed.now));
        QCoreApplication::processEvents();
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), kPicture), QRectF(QPointF(0, 0), kPicture));
        painter.end();
        compose(window, {&picture});
    };
    while (fillingWindow(feed.now))
        frame();
    for (auto _ : state)
        frame();
    keepPicture("qt_charts", state, 0, window);
    state.counters["points_per_line"] = series.front()->count();
}

// Maps the window's times and the value range to the plot's pixels.
struct Mapping {
    double start = 0;
    double toX(double ms) const { return kPlot.left() + (ms - start) * kPlot.width() / kWindowMs; }
    static double toY(double v) { return kPlot.bottom() - v * kPlot.height() / kValueMax; }
    // Replaces `out` with the points from `first` to `last` in pixels.
    template <typename It>
    void toPolyline(It first, It last, QPolygonF& out) const
    {
        out.clear();
        for (; first != last; ++first)
            out.append(QPointF(toX(first->x()), toY(first->y())));
    }
};

struct PaintedLines {
    std::vector<Line> lines{kLines};
    Feed feed;

    void advance()
    {
        feed.advance([&](int line, double x, double y) { lines[line].points.emplace_back(x, y); },
                     [&](double start) {
                         // The point before the window stays, so the line reaches the left edge.
                         for (Line& l : lines) {
                             while (l.points.size() > 1 && l.points[1].x() < start)
                                 l.points.pop_front();
                         }
                     });
    }

    Mapping mapping() const { return Mapping{static_cast<double>(feed.now - kWindowMs)}; }
};

void BM_PaintedLines(benchmark::State& state)
{
    const bool antialiased = state.range(0) != 0;
    const bool opaque = state.range(1) != 0;
    const bool dashed = state.range(2) != 0;
    const double width = static_cast<double>(state.range(3)) / 10.0;
    PaintedLines data;
    QImage picture(kPicture, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    QImage window(kPicture, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::white);
    QPolygonF polyline;
    auto frame = [&] {
        data.advance();
        picture.fill(opaque ? Qt::white : Qt::transparent);
        QPainter painter(&picture);
        drawGrid(painter);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setClipRect(kPlot);
        const Mapping map = data.mapping();
        for (int line = 0; line < kLines; ++line) {
            map.toPolyline(data.lines[line].points.cbegin(), data.lines[line].points.cend(), polyline);
            painter.setPen(linePen(line, antialiased, dashed, width));
            painter.drawPolyline(polyline);
        }
        painter.end();
        compose(window, {&picture});
    };
    while (fillingWindow(data.feed.now))
        frame();
    for (auto _ : state)
        frame();
    keepPicture("painted", state, 4, window);
}

// A line about 2.5 px wide from four antialiased 1 px strokes set apart by ±0.6 px in both
// directions: the thin-pen rasterizer, not the outline of a wide pen.
void BM_StackedThinLines(benchmark::State& state)
{
    PaintedLines data;
    QImage picture(kPicture, QImage::Format_ARGB32_Premultiplied);
    QImage window(kPicture, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::white);
    QPolygonF polyline;
    const QPointF offsets[] = {{-0.6, -0.6}, {0.6, -0.6}, {-0.6, 0.6}, {0.6, 0.6}};
    auto frame = [&] {
        data.advance();
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        drawGrid(painter);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(kPlot);
        const Mapping map = data.mapping();
        for (int line = 0; line < kLines; ++line) {
            map.toPolyline(data.lines[line].points.cbegin(), data.lines[line].points.cend(), polyline);
            QPen pen = linePen(line, true, true, 1.0);
            // Dashes of the wide pen's length in pixels.
            if (pen.style() == Qt::DashLine)
                pen.setDashPattern({4.0 * 2.5, 2.0 * 2.5});
            painter.setPen(pen);
            for (const QPointF& offset : offsets)
                painter.drawPolyline(polyline.translated(offset));
        }
        painter.end();
        compose(window, {&picture});
    };
    while (fillingWindow(data.feed.now))
        frame();
    for (auto _ : state)
        frame();
    keepPicture("stacked_thin", state, 0, window);
}

// Moves the picture's pixels inside `area` left by `dx` and clears the uncovered columns.
void shiftLeft(QImage& picture, const QRect& area, int dx)
{
    const int bytesPerPixel = picture.depth() / 8;
    const int keep = std::max(0, area.width() - dx);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar* row = picture.scanLine(y) + area.left() * bytesPerPixel;
        std::memmove(row, row + dx * bytesPerPixel, static_cast<size_t>(keep * bytesPerPixel));
        std::memset(row + keep * bytesPerPixel, 0, static_cast<size_t>((area.width() - keep) * bytesPerPixel));
    }
}

void BM_ScrolledLines(benchmark::State& state)
{
    const bool antialiased = state.range(0) != 0;
    PaintedLines data;
    QImage lines(kPicture, QImage::Format_ARGB32_Premultiplied);
    lines.fill(Qt::transparent);
    // The chart's still part (background, axes, grid), drawn again only when an axis changes.
    QImage still(kPicture, QImage::Format_RGB32);
    still.fill(Qt::white);
    {
        QPainter painter(&still);
        drawGrid(painter);
    }
    QImage window(kPicture, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::white);
    // The pixel the window's start stood at, in whole pixels since the start of the run.
    int64_t shiftedPixels = static_cast<int64_t>(std::floor(static_cast<double>(-kWindowMs) * kPlot.width() / kWindowMs));
    QPolygonF polyline;
    auto frame = [&] {
        data.advance();
        const double pixelsPerMs = static_cast<double>(kPlot.width()) / kWindowMs;
        const auto wanted = static_cast<int64_t>(std::floor(static_cast<double>(data.feed.now - kWindowMs) * pixelsPerMs));
        const int dx = static_cast<int>(std::clamp<int64_t>(wanted - shiftedPixels, 0, kPlot.width()));
        shiftedPixels = wanted;
        shiftLeft(lines, kPlot, dx);
        // The uncovered columns and a few before them, where the last segment's end was cut.
        const int margin = 4;
        const QRect fresh(kPlot.right() - dx - margin, kPlot.top(), dx + margin + 1, kPlot.height());
        QPainter painter(&lines);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(fresh, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setClipRect(fresh);
        // Whole-pixel shifts keep the picture on the pixel grid of the window's start.
        const Mapping map{static_cast<double>(shiftedPixels) / pixelsPerMs};
        const double freshStartMs = map.start + (fresh.left() - kPlot.left() - 3.0 * 3) / pixelsPerMs;
        for (int line = 0; line < kLines; ++line) {
            const std::deque<QPointF>& points = data.lines[line].points;
            if (points.empty())
                continue;
            auto first = std::lower_bound(points.begin(), points.end(), freshStartMs,
                                          [](const QPointF& p, double ms) { return p.x() < ms; });
            if (first != points.begin())
                --first;
            map.toPolyline(first, points.end(), polyline);
            QPen pen = linePen(line, antialiased);
            // The dashes keep their place along the time axis as the picture moves.
            if (pen.style() == Qt::DashLine)
                pen.setDashOffset(std::fmod(map.toX(first->x()) - kPlot.left() + static_cast<double>(shiftedPixels), 6.0 * pen.widthF()) / pen.widthF());
            painter.setPen(pen);
            painter.drawPolyline(polyline);
        }
        painter.end();
        compose(window, {&still, &lines});
    };
    while (fillingWindow(data.feed.now))
        frame();
    for (auto _ : state)
        frame();
    keepPicture("scrolled", state, 1, window);
}

} // namespace

BENCHMARK(BM_QtChartsLines)->Unit(benchmark::kMillisecond);
// Arguments: antialiased, opaque, IR lines dashed, pen width in tenths of a pixel.
BENCHMARK(BM_PaintedLines)
    ->Args({1, 0, 1, 25})
    ->Args({1, 1, 1, 25})
    ->Args({1, 0, 0, 25})
    ->Args({1, 0, 1, 10})
    ->Args({1, 0, 0, 10})
    ->Args({0, 0, 1, 20})
    ->Args({0, 1, 1, 20})
    ->Args({0, 0, 0, 20})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackedThinLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrolledLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

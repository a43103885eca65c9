#pragma once

// The program's table of plot samples: one time column and one value column per plotted
// variable, all of equal length (sample i is entry i of every column), times non-decreasing
// from front to back. It serves as the live plot history of a device session (append keeps
// the last hour), as the contents of a stored recording (loaded whole) and as the source and
// result of playback. reduceWindow turns a time window into plot points: buckets of
// consecutive samples, each reported with the mean, minimum and maximum of every column.
//
//   PlotBuffer buffer;
//   buffer.setColumns({"Time", "Intensity"});
//   buffer.append(Time::now(), {42.0});
//   buffer.reduceWindow(from, to, 2.0f, [](Time::Point t, auto means, auto mins, auto maxs) { ... });

#include "shell/values/time.h"

#include <QDateTime>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// One named column of values, oldest first.
struct PlotSeries {
    std::string name;
    std::deque<double> values;
};

// The time column: sample times, oldest first.
struct PlotTimeColumn {
    std::string name;
    std::deque<Time::Point> values;
};

class PlotBuffer {
public:
    // (time, means, minimums, maximums): one entry per series, in column order.
    using PointCallback = std::function<void(Time::Point time, std::vector<double> values,
                                             std::vector<double> minimums, std::vector<double> maximums)>;

    // How much history a live buffer keeps.
    static constexpr std::chrono::milliseconds kLiveHistory{3'600'000};

    // Live history: adds the sample when it has one value per series (else drops it), then in
    // every case removes the samples not newer than time - kLiveHistory.
    void append(Time::Point time, const std::vector<double>& values);
    // Stored data: adds the sample when it has one value per series and keeps everything.
    // False when the sample was dropped.
    bool appendKeepingAll(Time::Point time, const std::vector<double>& values);
    // Removes from the front of every column the samples whose time is <= cutoff.
    void removeBefore(Time::Point cutoff);

    // reduceWindow over [from, to] given as date-times; no callback on an empty buffer.
    void requestPlotData(const QDateTime& from, const QDateTime& to, float pointsPerSecond,
                         const PointCallback& callback) const;
    // Calls the callback once per plot point of the window, in time order. No point when the
    // window holds fewer than two samples, spans no time, or pointsPerSecond is not positive.
    void reduceWindow(Time::Point from, Time::Point to, float pointsPerSecond, const PointCallback& callback) const;

    // names[0] names the time column, names[1..] the series; every sample is removed (times
    // and values), so the columns stay of equal length. An empty list changes nothing.
    void setColumns(const std::vector<std::string>& names);
    // The time column's name, then every series' name.
    std::vector<std::string> columnNames() const;
    // Empties everything: names, times and series.
    void clear();

    const PlotTimeColumn& time() const { return m_time; }
    const std::vector<PlotSeries>& series() const { return m_series; }
    size_t sampleCount() const { return m_time.values.size(); }
    bool isEmpty() const { return m_time.values.empty(); }

private:
    PlotTimeColumn m_time;
    std::vector<PlotSeries> m_series;
};

#include "shell/live/plot_buffer.h"

#include "shell/values/running_statistics.h"

#include <algorithm>
#include <cmath>

void PlotBuffer::append(Time::Point time, const std::vector<double>& values)
{
    appendKeepingAll(time, values);
    removeBefore(time - kLiveHistory);
}

bool PlotBuffer::appendKeepingAll(Time::Point time, const std::vector<double>& values)
{
    if (values.size() != m_series.size())
        return false;
    m_time.values.push_back(time);
    for (size_t i = 0; i < values.size(); ++i)
        m_series[i].values.push_back(values[i]);
    return true;
}

void PlotBuffer::removeBefore(Time::Point cutoff)
{
    auto& times = m_time.values;
    const auto end = std::upper_bound(times.begin(), times.end(), cutoff);
    const auto count = end - times.begin();
    if (count == 0)
        return;
    times.erase(times.begin(), end);
    for (auto& s : m_series)
        s.values.erase(s.values.begin(), s.values.begin() + count);
}

void PlotBuffer::requestPlotData(const QDateTime& from, const QDateTime& to, float pointsPerSecond,
                                 const PointCallback& callback) const
{
    if (isEmpty())
        return;
    reduceWindow(Time::fromMSecsSinceEpoch(from.toMSecsSinceEpoch()),
                 Time::fromMSecsSinceEpoch(to.toMSecsSinceEpoch()), pointsPerSecond, callback);
}

void PlotBuffer::reduceWindow(Time::Point from, Time::Point to, float pointsPerSecond,
                              const PointCallback& callback) const
{
    const auto& t = m_time.values;
    const size_t n = t.size();
    if (n == 0)
        return;
    const size_t first = static_cast<size_t>(std::lower_bound(t.begin(), t.end(), from) - t.begin());
    size_t last = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), to) - t.begin());
    if (first == n)
        return;
    if (last == n)
        last = n - 1;
    // Also covers a window with to < from, where last lies before first.
    if (last <= first)
        return;

    // The sample rate of the window decides how many samples go into one point. A window whose
    // samples all share one time has no rate (the division would give infinity, which no int
    // holds), and a non-positive rate request has no meaningful bucket size: no point.
    const int64_t span = (t[last] - t[first]).count();
    if (span <= 0 || !(pointsPerSecond > 0.0f))
        return;
    // Single-precision arithmetic on purpose: it fixes the bucket size the plot has always shown.
    const float rate = static_cast<float>(last - first) * 1000.0f / static_cast<float>(span);
    const float samplesPerPoint = std::ceil(rate / pointsPerSecond);
    if (!(samplesPerPoint >= 1.0f))
        return;
    // A bucket never holds more than the whole buffer; capping keeps the int conversion defined
    // for a tiny pointsPerSecond and changes no result.
    const size_t k = samplesPerPoint >= static_cast<float>(n) ? n : static_cast<size_t>(samplesPerPoint);

    // Each bucket holds k samples, so a window that needs no reduction (k = 1) keeps one point
    // per sample instead of merging pairs.
    std::vector<RunningStatistics> statistics(m_series.size());
    size_t p = first;
    while (p != last) {
        for (size_t s = 0; s < m_series.size(); ++s) {
            const auto& values = m_series[s].values;
            RunningStatistics& stats = statistics[s];
            stats.reset(values[p]);
            // The bucket runs on past `last` while the stored data has samples.
            const size_t end = std::min(n, p + k);
            for (size_t j = p + 1; j < end; ++j)
                stats.add(values[j]);
        }
        p = std::min(p + k, last);

        std::vector<double> means;
        std::vector<double> minimums;
        std::vector<double> maximums;
        means.reserve(statistics.size());
        minimums.reserve(statistics.size());
        maximums.reserve(statistics.size());
        for (const auto& stats : statistics) {
            means.push_back(stats.mean());
            minimums.push_back(stats.minimum());
            maximums.push_back(stats.maximum());
        }
        callback(t[p], std::move(means), std::move(minimums), std::move(maximums));
    }
}

void PlotBuffer::setColumns(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    // The series lose their values, so the times go too: a time without its values would
    // make sample i name entries that the series no longer have.
    m_time.name = names[0];
    m_time.values.clear();
    m_series.resize(names.size() - 1);
    for (size_t i = 0; i < m_series.size(); ++i) {
        m_series[i].name = names[i + 1];
        m_series[i].values.clear();
    }
}

std::vector<std::string> PlotBuffer::columnNames() const
{
    std::vector<std::string> names;
    names.reserve(m_series.size() + 1);
    names.push_back(m_time.name);
    for (const auto& s : m_series)
        names.push_back(s.name);
    return names;
}

void PlotBuffer::clear()
{
    m_time.name.clear();
    m_time.values.clear();
    m_series.clear();
}

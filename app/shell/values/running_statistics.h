#pragma once

// Minimum, maximum and mean of a stream of samples, kept in constant space; the plot data
// reduction keeps one per bucket. The mean is updated incrementally, so it stays accurate
// over long streams where a running sum would lose precision.
class RunningStatistics {
public:
    // Starts over with x as the only sample.
    void reset(double x);
    // Adds a sample; on a statistic without samples this is the same as reset(x).
    void add(double x);

    int count() const { return m_count; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double mean() const { return m_mean; }

private:
    int m_count = 0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_mean = 0.0;
};

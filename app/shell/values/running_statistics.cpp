#include "shell/values/running_statistics.h"

void RunningStatistics::reset(double x)
{
    m_count = 1;
    m_minimum = x;
    m_maximum = x;
    m_mean = x;
}

void RunningStatistics::add(double x)
{
    // Without a first sample the zero minimum, maximum and mean would count as data.
    if (m_count == 0) {
        reset(x);
        return;
    }
    ++m_count;
    m_mean += (x - m_mean) / m_count;
    if (x < m_minimum)
        m_minimum = x;
    if (x > m_maximum)
        m_maximum = x;
}

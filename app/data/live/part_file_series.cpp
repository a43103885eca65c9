/*
 * Names the parts of a recording by fixed windows of the clock's count. The constructor and reset
 * store the window that holds now, so isWindowOver is true at once, and nextFileName moves the
 * index to that window's end.
 */
#include "data/live/part_file_series.h"

#include <filesystem>

PartFileSeries::PartFileSeries(std::string directory, std::string fileName, Time::Point now)
    : m_directory(std::move(directory))
    , m_fileName(std::move(fileName))
    , m_windowIndex(now.time_since_epoch().count() / kWindowMs)
{
}

void PartFileSeries::reset(std::string directory, Time::Point now)
{
    m_directory = std::move(directory);
    m_windowIndex = now.time_since_epoch().count() / kWindowMs;
    m_counter = 0;
}

std::string PartFileSeries::nextFileName(Time::Point now)
{
    // E.g. now = 30,000,000: (30,000,000 + 28,800,000) / 28,800,000 = 2, so the part ends at
    // 57,600,000.
    m_windowIndex = (now.time_since_epoch().count() + kWindowMs) / kWindowMs;
    ++m_counter;
    const std::filesystem::path name(m_fileName);
    std::string number = std::to_string(m_counter);
    // Counter 12 gives "0012"; from 10000 on the number simply grows longer.
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), '0');
    return m_directory + "/" + name.stem().string() + "_part" + number + name.extension().string();
}

bool PartFileSeries::isWindowOver(Time::Point now) const
{
    return m_windowIndex * kWindowMs <= now.time_since_epoch().count();
}

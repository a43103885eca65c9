#pragma once

// Names the part files of one recording run: "temp_part0001.csv", "temp_part0002.csv", ... in
// the run's own folder. A part covers at most one 8-hour UTC window (00:00, 08:00, 16:00):
// when the window of the open part is over, the next part begins.

#include "shell/values/time.h"

#include <cstdint>
#include <string>

class PartFileSeries {
public:
    static constexpr int64_t kWindowMs = 28'800'000;

    // directory without a trailing separator; fileName the template whose stem and extension
    // form the part names.
    PartFileSeries(std::string directory, std::string fileName, Time::Point now);

    // A new run: part numbers start again at 1.
    void reset(std::string directory, Time::Point now);
    // The path of the next part; its window is the one that holds now.
    std::string nextFileName(Time::Point now);
    // True once now has reached the end of the current part's window.
    bool isWindowOver(Time::Point now) const;

    const std::string& directory() const { return m_directory; }
    int32_t counter() const { return m_counter; }
    int64_t windowIndex() const { return m_windowIndex; }

private:
    std::string m_directory;
    std::string m_fileName;
    int64_t m_windowIndex = 0;
    int32_t m_counter = 0;
};

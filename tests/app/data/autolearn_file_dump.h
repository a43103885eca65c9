/*
 * Turns an auto-learn file record into text, one line per record field, one per list entry and one
 * per basis range. Two processes, or a record and its reloaded copy, can then be compared as plain
 * strings.
 */
#pragma once

// Every field of an auto-learn file record as text, one line each, so that two processes can
// compare what they hold.

#include "data/autolearn_file.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace AutoLearnFileDump {

inline std::string set(const AutoLearn::DataSet& s)
{
    std::ostringstream out;
    char temperature[32];
    // Nine significant digits are enough to give back any float exactly, so two floats print the
    // same text only when they are equal.
    std::snprintf(temperature, sizeof temperature, "%.9g", static_cast<double>(s.temperature));
    out << "valid=" << s.valid << " kind=" << s.storageKind << " position="
        << (s.storagePosition ? std::to_string(*s.storagePosition) : std::string("none"))
        << " loaded=" << s.intensitiesLoaded << " date=" << s.date << " duration=" << s.duration
        << " range=" << s.range << " temperature=" << temperature << " comment=[" << s.comment << "]";
    // Each table follows a bar, with its ten rows written as six comma-separated statistics.
    for (const auto* table : {&s.intensity, &s.blockIntensity}) {
        out << " |";
        for (const auto& e : *table)
            out << ' ' << e.uvMin << ',' << e.uvMax << ',' << e.uvAvg << ',' << e.irMin << ',' << e.irMax << ','
                << e.irAvg;
    }
    return out.str();
}

inline std::string data(const std::shared_ptr<AutoLearn::Data>& d)
{
    // A null entry, such as a basis range without data, prints as "none".
    if (!d)
        return "none\n";
    return "  flame " + set(d->flame) + "\n  backlight " + set(d->backlight) + "\n";
}

inline std::string file(const AutoLearn::File& f)
{
    std::ostringstream out;
    out << "id=" << f.id << "\ndevice=" << f.deviceId << "\nname=[" << f.displayName
        << "]\ndate=" << f.date.time_since_epoch().count() << "\nentries=" << f.autoLearn.size() << "\n";
    for (size_t i = 0; i < f.autoLearn.size(); ++i)
        out << "entry " << i << "\n" << data(f.autoLearn[i]);
    for (size_t r = 0; r < f.basisLearn.size(); ++r)
        out << "range " << r << " " << data(f.basisLearn[r]);
    return out.str();
}

} // namespace AutoLearnFileDump

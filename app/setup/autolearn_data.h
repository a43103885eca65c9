#pragma once

// What one auto-learn run of a flame monitor learned: for each of the ten digital filters the
// minimum, maximum and mean intensity of the UV and the IR channel, once while the burner
// burns (the flame set) and once while it does not (the background or "backlight" set), with
// the run's date, duration, temperature, range and comment.
//
// Plain values: copies are deep. The record is filled in the worker thread and handed to the
// GUI thread only after the worker's step has ended, so nothing here locks.

#include "link/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace AutoLearn {

// Where a data set came from.
enum StorageKind : uint32_t {
    NoStorage = 0,   // empty, or built by the program
    Internal = 1,    // the device's own auto-learn storage
    External = 2,    // the device's storage for sets written by a tool
    Measurement = 4, // a live measurement read by the program
};

// Index of a set in Data: the same numbers pick the flame or the background measurement.
enum MeasurementType : int { Flame = 0, Backlight = 1 };

constexpr int FilterCount = 10;

// Statistics of one filter over the learning time, in the device's intensity units.
struct FilterStatistics {
    uint32_t uvMin = 0;
    uint32_t uvMax = 0;
    uint32_t uvAvg = 0;
    uint32_t irMin = 0;
    uint32_t irMax = 0;
    uint32_t irAvg = 0;

    bool operator==(const FilterStatistics&) const = default;
};

using FilterTable = std::array<FilterStatistics, FilterCount>; // index = filter number - 1

struct DataSet {
    uint32_t storageKind = NoStorage;
    std::optional<uint32_t> storagePosition; // the device's position number of a stored set
    bool valid = false;                      // holds learned data
    bool intensitiesLoaded = false;          // the two tables were read or measured
    // Seconds since 1970 (UTC), or seconds of device operating time below 1577836801.
    uint32_t date = 0;
    int64_t duration = 0; // seconds
    uint16_t range = 0;   // 0..3 for ranges A..D
    std::string comment;  // UTF-8
    float temperature = 0.0f; // °C
    FilterTable intensity{};
    FilterTable blockIntensity{}; // from which the block threshold is derived

    bool operator==(const DataSet&) const = default;

    // Merges other into this set:
    // - this set not valid: becomes a copy of other when other is valid;
    // - other not valid: nothing changes;
    // - both valid, other range: nothing changes, failure (code 1);
    // - both valid, same range: date = now (UTC seconds), the shorter duration, the higher
    //   temperature, the smaller minima, the larger maxima, the means' midpoint rounded down;
    //   kind, position, loaded flag and comment stay.
    Result merge(const DataSet& other);
};

class Data {
public:
    DataSet flame;     // index 0, burner on
    DataSet backlight; // index 1, background radiation, burner off

    bool operator==(const Data&) const = default;

    // 0 the flame set, 1 the background set; any other index a shared empty set, which
    // callers only read.
    DataSet& dataSet(int index);
    const DataSet& dataSet(int index) const;
    // Sets 0 and 1 only; other indexes do nothing.
    void setDataSet(int index, const DataSet& set);
    void setComment(std::string comment, int index);

    // Flame set into flame set and, when that succeeded, background into background; the
    // first failure or success.
    Result merge(const Data& other);

    // UV/IR-weighted values of the intensity table for filter indexes 0..9 and a UV weight
    // in percent (0 IR only, 100 UV only); 32-bit float arithmetic truncated to an integer.
    // An index above 9 gives 0.
    uint32_t maxBacklight(uint8_t irFilter, uint8_t uvFilter, uint8_t uiWeight) const;
    uint32_t minFlame(uint8_t irFilter, uint8_t uvFilter, uint8_t uiWeight) const;
    // Flame minimum over background maximum per channel, weighted: the ratio itself (3.7
    // gives 3). A background maximum of 0 counts as 1: below one intensity unit the
    // background does not shrink the ratio further.
    uint32_t flameBacklightRatio(uint8_t irFilter, uint8_t uvFilter, uint8_t uiWeight) const;

    // Demonstration values before any measurement: flame IR and UV minima, background IR and
    // UV maxima drawn uniformly from 50..200; both sets become valid, nothing else changes.
    void fillRandom();
};

} // namespace AutoLearn

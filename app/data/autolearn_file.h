#pragma once

// Learned intensity data of one device, kept in the auto-learn folder as
// "autolearn_<id>.json": a list of auto-learn measurements and, per range A to D, the device's
// basis learn data. One JSON object in the indented form of Qt's writer (members sorted):
//
//   "Version" "00.01", "ID", "DeviceID", "DisplayName", "Date" ("%F %T" UTC, milliseconds),
//   "AutoLearn": [{"Flame": set, "Backlight": set}, ...],
//   "BasisLearn": {"RangeA": {"Flame": set, "Backlight": set}, ..., "RangeD": {...}}
//
// A set is {} when it holds no valid data, else {"Comment", "Date" (seconds since 1970,
// unsigned), "Duration", "Temperature", "Range", "Intensity", "BlockIntensity"}, each table
// {"IR": {"Min", "Max", "Avg"}, "UV": {...}} of ten integers, element i for filter i + 1.
//
// Every file name is built only from an id of the canonical UUID form (HistoryId); a file that
// names another id than the one it was loaded under is neither loaded nor replaced. Saving goes
// through the history-file writer, so a failed write leaves the previous file whole.

#include "setup/autolearn_data.h"
#include "shell/values/time.h"

#include <QJsonObject>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AutoLearn {

class File {
public:
    static constexpr size_t RangeCount = 4;

    // Auto-learn folder + "autolearn_" + id + ".json"; no value for an id that is not a
    // canonical UUID.
    static std::optional<std::string> fileName(std::string_view id);

    // Reads the file of `id`; false when it cannot be read, is not JSON, or names another id.
    bool load(std::string_view id);
    // Fills the record from a file: the list is replaced, a basis-learn range only when the
    // file holds data for it. False, the record unchanged, when the file cannot be read, is no
    // JSON or holds a temperature beyond the float range.
    bool read(const std::string& path);
    // Writes the record to the file of `id`; false (the previous file stays) when the id is not
    // canonical, the file holds the record of another id, a temperature is not a finite number
    // (JSON has no such number) or the write fails.
    bool save() const;

    // A copy of list entry `index`, empty when index >= the list's size.
    std::shared_ptr<Data> autoLearnData(size_t index) const;
    // Replaces the basis learn data of range 0..3; other ranges are ignored.
    void setBasisLearnData(uint16_t range, std::shared_ptr<Data> data);

    void setId(std::string value) { id = std::move(value); }
    void setDeviceId(std::string value) { deviceId = std::move(value); }
    void setDisplayName(std::string value) { displayName = std::move(value); }
    void setDate(Time::Point value) { date = value; }

    // Set `index` (0 flame, 1 backlight) of data from a data-set object; false (the set
    // unchanged) when the object is empty, data is empty, the index names no set or the
    // temperature is a number beyond the float range.
    static bool readDataSet(int index, const QJsonObject& object, std::shared_ptr<Data>& data);
    // The data-set object of set `index`; no value when data is empty or the set not valid.
    static std::optional<QJsonObject> writeDataSet(int index, const std::shared_ptr<Data>& data);

    std::string id;
    std::string deviceId;
    std::string displayName; // UTF-8
    Time::Point date{};
    std::vector<std::shared_ptr<Data>> autoLearn;
    std::array<std::shared_ptr<Data>, RangeCount> basisLearn{};
};

} // namespace AutoLearn

#pragma once

// The local history record of one flame monitor: who the device is, when it was last used and
// the ids of the recordings, parameter sets and auto-learn data sets stored for it. Each record
// is the file "dev_<id>.json" in the device-data folder, written only through HistoryFileWriter
// (temporary file, then rename), so a crash or a full disk never leaves half a record.
//
//   DeviceFile record;
//   if (!record.load(deviceId)) { record.setId(deviceId); record.setSerialNumber(...); ... }
//   record.addRecording(recordingId);
//   record.save();
//
// Ids become part of file names, so every path is built only from a canonical UUID text
// (HistoryId). remove() and save() touch only the file whose name and content carry the same id.

#include "shell/values/time.h"

#include <QMetaType>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DeviceFile;
using DeviceFilePtr = std::shared_ptr<DeviceFile>;

class DeviceFile {
public:
    // Written into every file; a file with any other version is not read.
    static constexpr std::string_view formatVersion = "00.02";

    // Bits of selectedGroups and the keys of the selection map the interface sends.
    struct GroupKey {
        uint32_t bit;
        const char* key;
    };
    static constexpr GroupKey groupKeys[] = {
        {1, "safetyCommon"},        {2, "safetyRangeIndependent"}, {4, "safetyRangeA"},
        {8, "safetyRangeB"},        {16, "safetyRangeC"},          {32, "safetyRangeD"},
        {64, "safetyFilter"},       {128, "safetyGainControl"},    {256, "busSettings"},
        {512, "currentOutputSettings"}, {1024, "measurements"},
    };
    static constexpr uint32_t kDefaultSelectedGroups = 255;

    // Device-data folder + "dev_" + id + ".json"; no value for an id that is not a canonical UUID.
    static std::optional<std::string> fileName(std::string_view id);
    // The id of the stored record of this device: the first record with the same serial number
    // and device type, else the first with the same serial number. An empty serial number
    // matches nothing, and records whose id is not a canonical UUID are not taken.
    static std::optional<std::string> findDeviceId(std::string_view serialNumber, uint64_t deviceTypeCode);
    // Deletes "dev_<id>.json" when it holds the record of that id; false otherwise.
    static bool remove(std::string_view id);
    // Every file of the device-data folder that reads as a record, in the file system's order.
    static std::vector<DeviceFilePtr> readAll();

    // read(fileName(id)).
    bool load(std::string_view id);
    // Fills the record from any file; false (record untouched) when it cannot be opened, is no
    // JSON or has another version.
    bool read(const std::string& path);
    // Writes the record to fileName(id). False when the id is not canonical, when that file
    // holds the record of another id, or when the write fails; the previous file then stays.
    bool save() const;

    void setId(std::string value) { id = std::move(value); }
    void setDateOfUsage(Time::Point value) { dateOfUsage = value; }
    void setDeviceName(std::string value) { deviceName = std::move(value); }
    // An empty name stores the model designation of the code.
    void setDeviceType(uint64_t code, std::string name);
    void setSerialNumber(std::string value) { serialNumber = std::move(value); }
    void setSafetyTag(uint32_t value) { safetyTag = value; }
    void addRecording(std::string value) { recordings.push_back(std::move(value)); }
    void addParameterSet(std::string value) { parameters.push_back(std::move(value)); }
    void addAutoLearnDataSet(std::string value) { autoLearnDataSets.push_back(std::move(value)); }
    // Sets the bit of every key whose value converts to true; missing keys count as false.
    void setSelectedGroups(const QVariantMap& selection);

    // The index-th id of a list, empty past its end.
    std::string_view recording(size_t index) const;
    std::string_view parameterSet(size_t index) const;
    std::string_view autoLearnDataSet(size_t index) const;

    std::string id;
    Time::Point dateOfUsage{};
    std::string deviceName;  // UTF-8
    std::string displayName; // UTF-8
    uint64_t deviceTypeNumber = 0;
    std::string deviceType; // UTF-8
    std::string serialNumber;
    uint32_t safetyTag = 0;
    std::vector<std::string> parameters;
    std::vector<std::string> autoLearnDataSets;
    std::vector<std::string> recordings;
    // Not stored: the setting groups of a save-all request.
    uint32_t selectedGroups = kDefaultSelectedGroups;
};

Q_DECLARE_METATYPE(DeviceFilePtr)

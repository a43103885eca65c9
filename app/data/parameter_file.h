#pragma once

// A saved snapshot of a device's settings: device objects (bus and current-output settings),
// safety parameters (common, range-independent, per measuring range, gain control) and the ten
// filter amplitude tables, each value kept as display text, either as one value or as an old
// and a new value. Kept as "par_<id>.json" in the parameter-data folder and written only
// through HistoryFileWriter.
//
//   ParameterFile set;
//   set.setId(HistoryId::create().toStdString());
//   set.setGroups(device.selectedGroups);
//   set.setParameters(settings, settings);   // one value per entry
//   set.save();
//
// Restore writes currentValue(i) of each entry back to the device, so every text reads back
// to the value it was made from.

#include "setup/safety_parameters.h"
#include "shell/values/time.h"

#include "objects/device_type.h"
#include "objects/safety_data_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class ParameterFile {
public:
    // A safety parameter of one measuring range, or range-independent without a range.
    struct SafetyKey {
        SafetyParamId id{};
        std::optional<FlameMonitor::Range> range;
        bool operator==(const SafetyKey&) const = default;
    };
    // What an entry is about; the index is the entry's kind: 0 none, 1 device object id,
    // 2 common safety parameter, 3 safety parameter.
    using Key = std::variant<std::monostate, uint16_t, CommonParamId, SafetyKey>;

    struct Entry {
        Key key;
        std::string value; // the only value, or the old one when newValue is present
        std::optional<std::string> newValue;
    };

    static constexpr int kFilterSlots = SafetyParameters::FilterCount;
    static constexpr int kFilterAmplitudes = SafetyParameters::FilterCoefficientCount;
    using Amplitudes = std::array<uint8_t, kFilterAmplitudes>;
    struct FilterPair {
        Amplitudes oldValue{};
        Amplitudes newValue{};
    };
    // Why a file's amplitude table is no table of sixteen bytes: its first element that is
    // missing, no whole number, or a whole number outside 0..255.
    struct AmplitudeFault {
        enum class Kind { Missing, NotANumber, OutOfRange };
        Kind kind = Kind::Missing;
        size_t index = 0;
        std::string text; // the element as the file holds it; empty when missing
        bool operator==(const AmplitudeFault&) const = default;
    };

    // Group bits of groups(), shared with the device file's group selection.
    enum Group : uint32_t {
        SafetyCommon = 1,
        SafetyRangeIndependent = 2,
        SafetyRangeA = 4, // B, C, D: 8, 16, 32
        SafetyFilter = 64,
        SafetyGainControl = 128,
        BusSettings = 256,
        CurrentOutputSettings = 512,
        Measurements = 1024,
    };
    static constexpr uint32_t kDefaultGroups = 255;

    // Parameter-data folder + "par_" + id + ".json"; no value for an id that is not a
    // canonical UUID.
    static std::optional<std::string> fileName(std::string_view id);

    // read(fileName(id)); expects a new set.
    bool load(std::string_view id);
    // Appends the file's entries and takes its filters; false when it cannot be opened or is
    // no JSON (the set then stays as it was).
    bool read(const std::string& path);
    // Writes the set to fileName(id); false when the id is not canonical, when that file holds
    // the set of another id, or when the write fails; the previous file then stays.
    bool save() const;

    // Appends entries and fills filter slots for every group set in groups(), in the fixed
    // group order; the same record twice gives one value per entry.
    void setParameters(const SafetyParameters::All& oldRecord, const SafetyParameters::All& newRecord);

    void addEntry(Key key, std::string value);
    void addEntry(Key key, std::string oldValue, std::string newValue);
    // One value when old and new are equal, else both; floats differ when either is NaN.
    void addValue(const Key& key, uint8_t oldValue, uint8_t newValue);
    void addValue(const Key& key, uint16_t oldValue, uint16_t newValue);
    void addValue(const Key& key, uint32_t oldValue, uint32_t newValue);
    void addValue(const Key& key, float oldValue, float newValue);

    // The display text of a value: device objects in plain decimal (floats in the shortest
    // text that reads back to the same float), safety parameters as the safety data map
    // writes them; empty for no key or a width the parameter does not have.
    static std::string valueText(const Key& key, uint8_t value);
    static std::string valueText(const Key& key, int16_t value);
    static std::string valueText(const Key& key, uint16_t value);
    static std::string valueText(const Key& key, uint32_t value);
    static std::string valueText(const Key& key, float value);
    static std::string valueText(const Key& key, uint64_t value);

    void setId(std::string value) { m_id = std::move(value); }
    void setDeviceId(std::string value) { m_deviceId = std::move(value); }
    void setDisplayName(std::string value) { m_displayName = std::move(value); }
    void setDate(Time::Point value) { m_date = value; }
    void setGroups(uint32_t value) { m_groups = value; }
    const std::string& id() const { return m_id; }
    const std::string& deviceId() const { return m_deviceId; }
    const std::string& displayName() const { return m_displayName; }
    Time::Point date() const { return m_date; }
    uint32_t groups() const { return m_groups; }
    size_t size() const { return m_entries.size(); }
    const std::vector<Entry>& entries() const { return m_entries; }

    // The none key, or empty texts, past the last entry.
    Key parameterKey(size_t index) const;
    std::string_view value(size_t index) const;
    // The new value when the entry has one, else its value.
    std::string_view currentValue(size_t index) const;

    bool hasFilter(size_t slot) const;
    // 0 for a slot above 9 or without filter, or an index above 15. A damaged table of a file
    // reads with each element cut to 8 bits and missing or unreadable ones 0; filterFault says
    // what was wrong with the new amplitudes (those a restore writes).
    uint8_t filterOldValue(size_t slot, size_t index) const;
    uint8_t filterNewValue(size_t slot, size_t index) const;
    std::optional<AmplitudeFault> filterFault(size_t slot) const;
    // Makes the slot present with these amplitudes; slots above 9 are ignored.
    void setFilter(size_t slot, const FilterPair& filter);

private:
    template <typename T>
    void addCompared(const Key& key, T oldValue, T newValue);
    template <typename T>
    static std::string safetyValueText(const Key& key, T value);

    std::string m_id;
    std::string m_deviceId;
    std::string m_displayName;
    Time::Point m_date{};
    uint32_t m_groups = kDefaultGroups;
    std::vector<Entry> m_entries;
    std::array<std::optional<FilterPair>, kFilterSlots> m_filters{};
    std::array<std::optional<AmplitudeFault>, kFilterSlots> m_filterFaults{};
};

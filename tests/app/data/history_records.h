#pragma once

// History records with values at the edges of their fields, and a text dump of every stored
// field, shared by the tests and the helper process that reads files back in a fresh process
// (and rewrites a large device file until it is killed).

#include "data/device_file.h"
#include "data/parameter_file.h"

#include <QString>

#include <cstdio>
#include <sstream>
#include <string>
#include <variant>

namespace HistoryRecords {

inline constexpr const char* kDeviceId = "5a0c3f3e-9b1d-4c7a-8e2f-6d4b1a9c0e11";
inline constexpr const char* kParameterId = "c1d2e3f4-a5b6-4c7d-8e9f-0a1b2c3d4e5f";
inline constexpr const char* kLargeDeviceId = "0b7e2a4c-1d3f-4e5a-9b6c-7d8e9f0a1b2c";
inline constexpr uint64_t kDeviceType = 0x0011723061116000ull;
inline constexpr int64_t kDateOfUsage = 1'709'279'999'250; // 2024-03-01 07:59:59.250 UTC
// float(4294967293) = 2^32: six significant digits would bring it back as 4294969856.
inline constexpr float kLargeRangeEnd = 4294967293.0f;

// The n-th id of a generated list: a canonical UUID text.
inline std::string listId(int list, int n)
{
    char text[37];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", static_cast<unsigned>(list), static_cast<unsigned>(n));
    return text;
}

inline DeviceFile device()
{
    DeviceFile record;
    record.setId(kDeviceId);
    record.setDateOfUsage(Time::fromMSecsSinceEpoch(kDateOfUsage));
    record.setDeviceName("Brenner Süd – Kessel 3 \"Ost\"");
    record.displayName = "Zweitname ÄÖÜ";
    record.setDeviceType(kDeviceType, "");
    record.setSerialNumber("SN-0042-Ω");
    record.setSafetyTag(0xFFFFFFFFu);
    record.addRecording(listId(1, 1));
    record.addRecording(listId(1, 2));
    record.addParameterSet(kParameterId);
    record.addAutoLearnDataSet(listId(3, 1));
    return record;
}

// A device file of about a megabyte; version 0 and 1 differ in name and list length.
inline DeviceFile largeDevice(int version)
{
    DeviceFile record;
    record.setId(kLargeDeviceId);
    record.setDateOfUsage(Time::fromMSecsSinceEpoch(kDateOfUsage + version));
    record.setDeviceName(version == 0 ? "Kessel alt" : "Kessel neu");
    record.setDeviceType(kDeviceType, "");
    record.setSerialNumber("SN-LARGE");
    record.setSafetyTag(0x80000000u + static_cast<uint32_t>(version));
    for (int i = 0; i < 20000 + version; ++i)
        record.addRecording(listId(7, i));
    return record;
}

// Settings before and after a change: a safety tag with all bits set, changed values in range
// A, the gain control, the filter of slot 3 and an output range ending near 2^32.
inline SafetyParameters::All settingsBefore()
{
    SafetyParameters::All settings;
    settings.safetyTag = 0xFFFFFFFFu;
    settings.deviceId = 0x0011723061116000ull;
    settings.dataRevision = 0x0102;
    settings.protocolRevision = 0x0304;
    settings.maxSingleChannelTime = 82200;
    settings.nonVolatileLockout = 1;
    for (size_t r = 0; r < settings.ranges.size(); ++r) {
        settings.ranges[r].filterIndexIR = static_cast<uint8_t>(r);
        settings.ranges[r].filterIndexUV = static_cast<uint8_t>(9 - r);
        settings.ranges[r].pulseRateEndValue = 4294967293u;
        settings.ranges[r].thresholds.setBlockHysteresis(-5);
    }
    for (size_t f = 0; f < settings.filters.size(); ++f)
        for (size_t c = 0; c < settings.filters[f].size(); ++c)
            settings.filters[f][c] = static_cast<uint8_t>(f * 16 + c);
    for (size_t g = 0; g < settings.gainControl.size(); ++g)
        settings.gainControl[g] = static_cast<uint16_t>(100 + g);
    settings.outputRange[0] = {0.5f, kLargeRangeEnd};
    settings.outputErrorCurrent = {21.5f, 3.6f};
    return settings;
}

inline SafetyParameters::All settingsAfter()
{
    SafetyParameters::All settings = settingsBefore();
    settings.ranges[0].ffdt = 250;
    settings.ranges[0].filterIndexIR = 7;
    settings.gainControl[4] = 4242;
    settings.filters[3][15] = 255;
    settings.outputRange[0].max = 100.0f;
    return settings;
}

// Every group, device settings included.
inline constexpr uint32_t kAllGroups = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128 | 256 | 512;

inline ParameterFile parameters()
{
    ParameterFile set;
    set.setId(kParameterId);
    set.setDeviceId(kDeviceId);
    set.setDisplayName("Vor der Inbetriebnahme – ÄÖÜ");
    set.setDate(Time::fromMSecsSinceEpoch(kDateOfUsage + 1));
    set.setGroups(kAllGroups);
    set.setParameters(settingsBefore(), settingsAfter());
    return set;
}

// The set as reading its file gives it back: entries in the order of the file's arrays
// ("Parameters", "Common", "RangeIndependent", "RangeA" to "RangeD"), each in set order.
inline ParameterFile inFileOrder(const ParameterFile& set)
{
    ParameterFile ordered;
    ordered.setId(set.id());
    ordered.setDeviceId(set.deviceId());
    ordered.setDisplayName(set.displayName());
    ordered.setDate(set.date());
    const auto array = [](const ParameterFile::Key& key) {
        if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key))
            return safety->range ? 3 + static_cast<int>(*safety->range) : 2;
        return static_cast<int>(key.index()) - 1; // device objects 0, common 1
    };
    for (int a = 0; a < 7; ++a)
        for (const auto& entry : set.entries())
            if (array(entry.key) == a) {
                if (entry.newValue)
                    ordered.addEntry(entry.key, entry.value, *entry.newValue);
                else
                    ordered.addEntry(entry.key, entry.value);
            }
    for (size_t slot = 0; slot < ParameterFile::kFilterSlots; ++slot) {
        if (!set.hasFilter(slot))
            continue;
        ParameterFile::FilterPair pair;
        for (size_t c = 0; c < ParameterFile::kFilterAmplitudes; ++c) {
            pair.oldValue[c] = set.filterOldValue(slot, c);
            pair.newValue[c] = set.filterNewValue(slot, c);
        }
        ordered.setFilter(slot, pair);
    }
    return ordered;
}

inline std::string join(const std::vector<std::string>& list)
{
    std::string text;
    for (const auto& element : list)
        text += element + ",";
    return text;
}

// Every stored field, one per line (selectedGroups is not stored).
inline std::string dump(const DeviceFile& record)
{
    std::ostringstream out;
    out << "id=" << record.id << "\n"
        << "dateOfUsage=" << record.dateOfUsage.time_since_epoch().count() << "\n"
        << "deviceName=" << record.deviceName << "\n"
        << "displayName=" << record.displayName << "\n"
        << "deviceTypeNumber=" << std::hex << record.deviceTypeNumber << std::dec << "\n"
        << "deviceType=" << record.deviceType << "\n"
        << "serialNumber=" << record.serialNumber << "\n"
        << "safetyTag=" << record.safetyTag << "\n"
        << "recordings=" << join(record.recordings) << "\n"
        << "parameters=" << join(record.parameters) << "\n"
        << "autoLearnDataSets=" << join(record.autoLearnDataSets) << "\n";
    return out.str();
}

inline std::string keyText(const ParameterFile::Key& key)
{
    std::ostringstream out;
    out << "kind " << key.index();
    if (const auto* object = std::get_if<uint16_t>(&key))
        out << " object " << *object;
    if (const auto* common = std::get_if<CommonParamId>(&key))
        out << " common " << static_cast<int>(*common);
    if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key)) {
        out << " safety " << static_cast<int>(safety->id);
        if (safety->range)
            out << " range " << static_cast<int>(*safety->range);
    }
    return out.str();
}

// Every stored field (groups() is not stored).
inline std::string dump(const ParameterFile& set)
{
    std::ostringstream out;
    out << "id=" << set.id() << "\n"
        << "deviceId=" << set.deviceId() << "\n"
        << "displayName=" << set.displayName() << "\n"
        << "date=" << set.date().time_since_epoch().count() << "\n";
    for (size_t i = 0; i < set.size(); ++i) {
        const ParameterFile::Entry& entry = set.entries()[i];
        out << "entry " << i << ": " << keyText(entry.key) << " value=" << entry.value;
        if (entry.newValue)
            out << " new=" << *entry.newValue;
        out << "\n";
    }
    for (size_t slot = 0; slot < ParameterFile::kFilterSlots; ++slot) {
        if (!set.hasFilter(slot))
            continue;
        out << "filter " << slot << ":";
        for (size_t c = 0; c < ParameterFile::kFilterAmplitudes; ++c)
            out << " " << int(set.filterOldValue(slot, c)) << "/" << int(set.filterNewValue(slot, c));
        out << "\n";
    }
    return out.str();
}

} // namespace HistoryRecords

#pragma once
// The parameter report: a device's settings as a PDF document, built as HTML and printed by
// ExportUtils::printHtmlToPdf. A header with the device's identity and the current time, then
// one section per parameter group, each a table of parameter name and value text.
//
// writeChanges prints two settings records with fixed sections (a value that differs shows
// "old -> new"); writeStored prints the rows of a parameter list, grouped by category.
// Every text that comes from the device, a file or the user is HTML-escaped.
//
// Both run synchronously in the calling thread and keep no state; printing needs a
// QGuiApplication.
#include "setup/safety_parameters.h"

#include "objects/safety_data_map.h"

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <string>

class ParameterListModel;
namespace Parameter {
class Naming;
}

namespace ParameterReport {

// The three facts of the device the header shows.
struct DeviceInfo {
    uint64_t deviceTypeCode = 0;
    std::string deviceName;
    std::string serialNumber;
};

bool writeChanges(const std::string& fileName, const DeviceInfo& device, SafetyParameters::All oldRecord,
                  SafetyParameters::All newRecord);
bool writeStored(const std::string& fileName, const DeviceInfo& device, const ParameterListModel& model);

// The HTML the two builders hand to the printer.
QString changesHtml(const DeviceInfo& device, const SafetyParameters::All& oldRecord,
                    const SafetyParameters::All& newRecord);
QString storedHtml(const DeviceInfo& device, const ParameterListModel& model);

void writeHeader(QTextStream& stream, const DeviceInfo& device);

// Value texts of a safety parameter and of a device object; empty where the tables have none.
QString valueText(SafetyParamId id, int64_t value);
QString valueText(uint16_t objectId, uint32_t value);
QString valueText(uint16_t objectId, float value);

} // namespace ParameterReport

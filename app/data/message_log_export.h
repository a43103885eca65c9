#pragma once

// The device's message log, as read into a MessageLogListModel, exported for the user: a
// semicolon-separated CSV file or a PDF document, each headed by the device's name, type and
// serial number, its operating time and the time the log was read.
//
// Every text that comes from the device is data, never markup or a formula: the PDF's HTML
// escapes it and loads no resources, and a CSV text field that a spreadsheet would take for a
// formula ("=", "+", "-", "@" first) is written with a leading "'"; the header's device texts
// get the same guard and stay on their comment line. Both run in the model's (GUI) thread and
// read it through its item interface.

#include <QUrl>

#include <cstdint>
#include <ostream>
#include <string>

class MessageLogListModel;

namespace ExportUtils {

// The connected device as the export's header names it.
struct MessageLogDevice {
    uint64_t deviceTypeCode = 0;
    std::string deviceName;
    std::string serialNumber;
};

// "# ", the text and "\n": one line (line breaks become blanks) and one CSV field (quoted as a
// whole when it holds ";" or '"').
void writeCommentLine(std::ostream& stream, const std::string& text);

// False when the file cannot be created or writing it failed.
bool writeMessageLogCsv(const std::string& path, const MessageLogDevice& device, const MessageLogListModel* model);
// False when the document could not be printed or written (an earlier file stays).
bool writeMessageLogPdf(const std::string& path, const MessageLogDevice& device, const MessageLogListModel* model);

enum class MessageLogExport { Written, Failed, NotALocalFile, UnknownSuffix };
// The export the user chose by the file's suffix (any case): "pdf" or "csv". Only a local file
// is a target.
MessageLogExport exportMessageLog(const QUrl& url, const MessageLogDevice& device, const MessageLogListModel* model);

} // namespace ExportUtils

/*
 * Writes a message-log model as CSV or as HTML printed to PDF, after exportMessageLog picks the
 * format from the URL's suffix. Both writers take the same five header pairs from logHeader and
 * read every row through logRow, which pulls each role from the model's data(). They differ in how
 * they guard texts: CSV through logCsvText and the field quoting of the CSV helpers, PDF by
 * escaping every text with html().
 */
#include "data/message_log_export.h"

#include "data/export_utils.h"
#include "shell/models/message_log_list_model.h"

#include "link/string_from.h"
#include "objects/device_type.h"

#include <QFileInfo>
#include <QString>

#include <array>
#include <fstream>
#include <utility>
#include <vector>

namespace ExportUtils {

namespace {

// qtTrId looks the id up in the loaded translations, so the labels follow the interface language.
QString logText(const char* id) { return qtTrId(id); }

// A type the model does not define gives an empty cell rather than a number.
std::string logTypeText(int type)
{
    switch (type) {
    case MessageLogListModel::Event:
        return logText("label_event").toStdString();
    case MessageLogListModel::StateSet:
        return logText("label_state_set").toStdString();
    case MessageLogListModel::StateCleared:
        return logText("label_state_cleared").toStdString();
    default:
        return {};
    }
}

std::string logLevelText(int level)
{
    switch (level) {
    case MessageLogListModel::CriticalError:
        return logText("label_message_type_critical_error").toStdString();
    case MessageLogListModel::SimpleError:
        return logText("label_message_type_simple_error").toStdString();
    case MessageLogListModel::Warning:
        return logText("label_message_type_warning").toStdString();
    case MessageLogListModel::Information:
        return logText("label_message_type_information").toStdString();
    default:
        return {};
    }
}

// The five header lines: translated label and value.
std::vector<std::pair<std::string, std::string>> logHeader(const MessageLogDevice& device,
                                                           const MessageLogListModel& model)
{
    // Cuts the sub-second part of the read time, so the system time line shows whole seconds.
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(model.currentTimeTakenAt());
    return {
        {logText("label_device_name").toStdString(), device.deviceName},
        {logText("lable_device_type").toStdString(), Vexa::DeviceType(device.deviceTypeCode).toString()},
        {logText("label_serial_number").toStdString(), device.serialNumber},
        {logText("label_operating_time").toStdString(), String::From::OperatingTime(model.currentTime())},
        {logText("label_system_time").toStdString(), Time::format(seconds, "%F %T")},
    };
}

struct LogRow {
    std::string type;
    std::string level;
    std::string number;
    std::string name;
    uint32_t operatingTime = 0;
    std::string utc;
    int rebootCount = 0;
};

// Reads the row in column 0; each field comes from its own model role and becomes text here, so
// both formats show the same strings.
LogRow logRow(const MessageLogListModel& model, int row)
{
    const QModelIndex index = model.index(row, 0);
    LogRow entry;
    entry.type = logTypeText(model.data(index, MessageLogListModel::TypeOfEntry).toInt());
    entry.level = logLevelText(model.data(index, MessageLogListModel::LevelOfEntry).toInt());
    entry.number = std::to_string(model.data(index, MessageLogListModel::MessageNumber).toInt());
    entry.name = model.data(index, MessageLogListModel::MessageName).toString().toStdString();
    entry.operatingTime = model.data(index, MessageLogListModel::TimeStampRaw).toUInt();
    entry.utc = model.data(index, MessageLogListModel::UtcTime).toString().toStdString();
    entry.rebootCount = model.data(index, MessageLogListModel::RebootCounter).toInt();
    return entry;
}

// A text a spreadsheet would read as a formula keeps its characters behind a "'".
std::string logCsvText(const std::string& text)
{
    // E.g. "-5 °C" becomes "'-5 °C"; an empty text stays empty.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
        return "'" + text;
    return text;
}

QString html(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

} // namespace

void writeCommentLine(std::ostream& stream, const std::string& text)
{
    // A comment stays one line and one field: a line break would start a row of its own, a ";"
    // a cell of its own, either outside the guard of the values.
    stream << csvField("# " + oneLine(text)) << "\n";
}

bool writeMessageLogCsv(const std::string& path, const MessageLogDevice& device, const MessageLogListModel* model)
{
    // A null model fails before the file is opened, so an existing file is not truncated.
    if (!model)
        return false;
    // trunc replaces any earlier file at the path.
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out.is_open())
        return false;
    // The device's texts in the header are guarded as the entries' texts are.
    for (const auto& [label, value] : logHeader(device, *model))
        writeCommentLine(out, label + ": " + logCsvText(value));
    // writeCsvLine and appendCsvLine quote a field with ";", '"' or a line break.
    writeCsvLine(out, {"Type", "Level", "MessageNumber", "MessageName", "OperatingTime [sec]", "UTC-Time"});
    // The type, level, name and UTC texts pass through logCsvText; the message number and
    // operating time are written as formatted integers.
    for (int row = 0; row < model->rowCount(); ++row) {
        const LogRow entry = logRow(*model, row);
        appendCsvLine(out, {logCsvText(entry.type), logCsvText(entry.level), entry.number, logCsvText(entry.name),
                            std::to_string(entry.operatingTime), logCsvText(entry.utc)});
    }
    // Closing flushes the stream, so a failed final write shows in fail() and the function returns
    // false.
    out.close();
    return !out.fail();
}

bool writeMessageLogPdf(const std::string& path, const MessageLogDevice& device, const MessageLogListModel* model)
{
    if (!model)
        return false;
    QString text;
    text += QStringLiteral("<h1>") + logText("title_message_log_export").toHtmlEscaped() + QStringLiteral("</h1>");
    text += QStringLiteral("<table>");
    for (const auto& [label, value] : logHeader(device, *model))
        text += QStringLiteral("<tr><td><b>") + html(label) + QStringLiteral("</b></td><td>") + html(value)
            + QStringLiteral("</td></tr>");
    text += QStringLiteral("</table><hr>");
    // Starts at 0, so the first entry also gets a rule when its reboot count is not 0; after that
    // a rule marks each change of the count between neighbouring rows.
    int previousReboots = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const LogRow entry = logRow(*model, row);
        if (entry.rebootCount != previousReboots) {
            text += QStringLiteral("<hr>"); // a new boot cycle of the device
            previousReboots = entry.rebootCount;
        }
        // Entries are numbered from 1 in model order, e.g. row 0 gives "1. ".
        text += QStringLiteral("<h3>%1. ").arg(row + 1) + html(entry.name) + QStringLiteral(" [#")
            + html(entry.number) + QStringLiteral("]</h3>");
        text += QStringLiteral("<p>") + html(entry.type) + QStringLiteral(": ") + html(entry.level)
            + QStringLiteral("</p>");
        text += QStringLiteral("<p align='right'>") + html(String::From::OperatingTime(entry.operatingTime))
            + QStringLiteral(" - \U0001F551 ") + (entry.utc.empty() ? QStringLiteral("??:??:??") : html(entry.utc))
            + QStringLiteral("</p>");
    }
    // printHtmlToPdf gets the whole document as one HTML string, and its result is this function's
    // result.
    return printHtmlToPdf(path, text.toStdString());
}

MessageLogExport exportMessageLog(const QUrl& url, const MessageLogDevice& device, const MessageLogListModel* model)
{
    // Checked first, so a URL that is not a local file is refused whatever its suffix.
    if (!url.isLocalFile())
        return MessageLogExport::NotALocalFile;
    const QString path = url.toLocalFile();
    // Lower-cased, so "Log.PDF" and "log.pdf" both pick the PDF writer; a file without a suffix
    // gives UnknownSuffix.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return writeMessageLogPdf(path.toStdString(), device, model) ? MessageLogExport::Written
                                                                     : MessageLogExport::Failed;
    if (suffix == QLatin1String("csv"))
        return writeMessageLogCsv(path.toStdString(), device, model) ? MessageLogExport::Written
                                                                     : MessageLogExport::Failed;
    return MessageLogExport::UnknownSuffix;
}

} // namespace ExportUtils

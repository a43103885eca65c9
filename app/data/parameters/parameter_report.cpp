/*
 * Builds HTML reports of a device's parameters and prints them to PDF files through
 * ExportUtils::printHtmlToPdf. Both reports open with writeHeader's table of device name, type,
 * serial number and the current system time. changesHtml compares two safety parameter records
 * section by section: RowWriter turns each setting into a table row named by Parameter::Naming and
 * formatted by the valueText overloads, showing one value when old and new agree and "old -> new"
 * otherwise. storedHtml instead reads a ParameterListModel's rows, groups them by category and
 * puts old and new value in separate cells.
 */
#include "data/parameters/parameter_report.h"

#include "data/export_utils.h"
#include "data/parameters/parameter_list_model.h"
#include "shell/text/parameter_naming.h"
#include "shell/values/time.h"

#include "objects/device_type.h"

#include <cmath>
#include <map>
#include <vector>

namespace ParameterReport {

namespace {

QString reportEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Six significant digits in the shortest of fixed or exponent form: 0.1f gives "0.1" and 1234567
// gives "1.23457e+06".
QString reportFloatText(float value) { return QString::number(static_cast<double>(value), 'g', 6); }

QString reportTableRow(const QString& name, const QString& value)
{
    return QStringLiteral("<tr><td><b>") + name + QStringLiteral("</b></td><td>") + value + QStringLiteral("</td></tr>");
}

// Appends the rows of one report built from two records.
class RowWriter {
public:
    explicit RowWriter(QTextStream& stream)
        : m_stream(stream)
    {
    }

    template <typename T>
    void safety(SafetyParamId id, T oldValue, T newValue)
    {
        // The equality test runs in T before both sides widen to int64_t, so the valueText
        // overload for safety ids always takes the integer form.
        write(m_naming.safetyParameterName(id), oldValue == newValue, valueText(id, static_cast<int64_t>(oldValue)),
              valueText(id, static_cast<int64_t>(newValue)));
    }

    void object(uint16_t id, uint16_t oldValue, uint16_t newValue)
    {
        // Widening to uint32_t selects the integer valueText overload for object ids; the float
        // overload below handles float fields.
        write(m_naming.parameterName(id), oldValue == newValue, valueText(id, uint32_t{oldValue}),
              valueText(id, uint32_t{newValue}));
    }

    // Floats compare as floats: a value that is not a number never equals.
    void object(uint16_t id, float oldValue, float newValue)
    {
        write(m_naming.parameterName(id), oldValue == newValue, valueText(id, oldValue), valueText(id, newValue));
    }

    void section(uint32_t group) { m_stream << "<h3>" << reportEscaped(m_naming.groupName(group)) << "</h3><table>"; }
    void endSection() { m_stream << "</table><br><hr>"; }

private:
    void write(const QString& name, bool equal, const QString& oldText, const QString& newText)
    {
        // Each part is escaped on its own and the arrow is written already escaped, so the joined
        // text is not escaped twice. Old 5 and new 7 show as "5 -&gt; 7", which renders as "5 ->
        // 7".
        const QString value = equal ? reportEscaped(newText) : reportEscaped(oldText) + QStringLiteral(" -&gt; ") + reportEscaped(newText);
        m_stream << reportTableRow(reportEscaped(name), value);
    }

    QTextStream& m_stream;
    Parameter::Naming m_naming;
};

// The variable output (0..3) that feeds a current output, or none for a channel outside 1..4.
std::optional<size_t> variableOutputOf(uint16_t channel)
{
    // Channels are 1-based: channel 3 gives variable output 2, while channel 0 or anything above
    // VariableOutputCount gives none.
    if (channel < 1 || channel > SafetyParameters::VariableOutputCount)
        return std::nullopt;
    return static_cast<size_t>(channel - 1);
}

void writeCurrentOutputs(RowWriter& rows, const SafetyParameters::All& o, const SafetyParameters::All& n,
                         const FlameMonitor::DeviceType& type)
{
    // Error current and failure info ids for current outputs 0 and 1, indexed by the output
    // number.
    constexpr uint16_t kErrorCurrent[] = {778, 837};
    constexpr uint16_t kFailureInfo[] = {780, 839};
    // The loop stops at whichever is smaller, the device type's output count or
    // CurrentOutputCount.
    for (int i = 0; i < type.numberOfOutputs() && i < SafetyParameters::CurrentOutputCount; ++i) {
        const auto output = static_cast<size_t>(i);
        // Each output's ids lie 32 apart: output 1 uses 553, 563 and 565 for variable, range
        // minimum and range maximum.
        const auto base = static_cast<uint16_t>(32 * i);
        const auto oldK = variableOutputOf(o.currentOutputChannel[output]);
        const auto newK = variableOutputOf(n.currentOutputChannel[output]);
        // A channel outside 1..4 names no variable output: its rows are left out.
        if (oldK && newK) {
            // Old and new values are each looked up through their own record's channel, so a
            // changed channel compares the variable outputs it pointed to before and after. If
            // either channel is invalid, all three rows are left out.
            rows.object(static_cast<uint16_t>(521 + base), o.outputVariable[*oldK], n.outputVariable[*newK]);
            rows.object(static_cast<uint16_t>(531 + base), o.outputRange[*oldK].min, n.outputRange[*newK].min);
            rows.object(static_cast<uint16_t>(533 + base), o.outputRange[*oldK].max, n.outputRange[*newK].max);
        }
        rows.object(kErrorCurrent[i], o.outputErrorCurrent[output], n.outputErrorCurrent[output]);
        rows.object(kFailureInfo[i], o.failureInfoSetup[output], n.failureInfoSetup[output]);
    }
    // Written once after the loop, whatever number of outputs the device type has.
    rows.object(2080, o.currentRange, n.currentRange);
}

} // namespace

void writeHeader(QTextStream& stream, const DeviceInfo& device)
{
    // The time is taken when the report is written, formatted with "%F %T".
    const auto now = Time::now();
    stream << "<h1>" << reportEscaped(qtTrId("title_parameter_report")) << "</h1>"
           << "<table>"
           << reportTableRow(reportEscaped(qtTrId("label_device_name")), reportEscaped(QString::fromStdString(device.deviceName)))
           << reportTableRow(reportEscaped(qtTrId("lable_device_type")),
                       reportEscaped(QString::fromStdString(Vexa::DeviceType(device.deviceTypeCode).toString())))
           << reportTableRow(reportEscaped(qtTrId("label_serial_number")), reportEscaped(QString::fromStdString(device.serialNumber)))
           << reportTableRow(reportEscaped(qtTrId("label_system_time")), reportEscaped(QString::fromStdString(Time::format(now, "%F %T"))))
           << "</table><hr>";
}

QString changesHtml(const DeviceInfo& device, const SafetyParameters::All& o, const SafetyParameters::All& n)
{
    QString html;
    QTextStream stream(&html);
    writeHeader(stream, device);
    RowWriter rows(stream);

    // Group 2 holds the safety settings that do not depend on a range.
    rows.section(2);
    rows.safety(SafetyParamId::KivoTime, o.maxSingleChannelTime, n.maxSingleChannelTime);
    rows.safety(SafetyParamId::HarmonicTestDisable, o.harmonicTestMode, n.harmonicTestMode);
    rows.safety(SafetyParamId::NonVolatileLockOut, o.nonVolatileLockout, n.nonVolatileLockout);
    rows.endSection();

    const FlameMonitor::DeviceType type(device.deviceTypeCode);
    for (const FlameMonitor::Range range : type.availableRanges()) {
        const auto r = static_cast<size_t>(range);
        // Skips any range the device type reports beyond the record's ranges array, keeping the
        // index in bounds.
        if (r >= SafetyParameters::RangeCount)
            continue;
        const auto& a = o.ranges[r];
        const auto& b = n.ranges[r];
        // Each range gets its own group id, 4 shifted left by the range index: index 0 gives 4 and
        // index 2 gives 16.
        rows.section(4u << r);
        rows.safety(SafetyParamId::FFDT, a.ffdt, b.ffdt);
        rows.safety(SafetyParamId::IntensityThreshold, a.thresholds.intensityThreshold(), b.thresholds.intensityThreshold());
        rows.safety(SafetyParamId::IntensityThresholdHysteresis, a.thresholds.intensityHysteresis(),
                    b.thresholds.intensityHysteresis());
        rows.safety(SafetyParamId::BlockIntensityThreshold, a.thresholds.blockThreshold(), b.thresholds.blockThreshold());
        rows.safety(SafetyParamId::BlockIntensityHysteresis, static_cast<int16_t>(a.thresholds.blockHysteresis()),
                    static_cast<int16_t>(b.thresholds.blockHysteresis()));
        // Filter indexes are kept 0-based and shown 1-based: index 0 prints as "#1".
        rows.safety(SafetyParamId::FilterUV, static_cast<uint8_t>(a.filterIndexUV + 1), static_cast<uint8_t>(b.filterIndexUV + 1));
        rows.safety(SafetyParamId::FilterIR, static_cast<uint8_t>(a.filterIndexIR + 1), static_cast<uint8_t>(b.filterIndexIR + 1));
        rows.safety(SafetyParamId::WeightUV, a.uiWeight, b.uiWeight);
        rows.safety(SafetyParamId::TurnOnTime, a.switchOnTime, b.switchOnTime);
        rows.safety(SafetyParamId::TurnOnStability, a.switchOnStability, b.switchOnStability);
        rows.endSection();
    }

    rows.section(Parameter::Naming::kBusSettings);
    rows.object(128, o.modbusAddress, n.modbusAddress);
    rows.object(133, o.modbusComSettings, n.modbusComSettings);
    rows.object(138, o.modbusTermination, n.modbusTermination);
    rows.object(135, o.modbusOnlineTimeout, n.modbusOnlineTimeout);
    rows.object(136, o.usbOnlineTimeout, n.usbOnlineTimeout);
    rows.endSection();

    rows.section(Parameter::Naming::kCurrentOutputSettings);
    writeCurrentOutputs(rows, o, n, type);
    rows.endSection();
    // Flushing moves the stream's buffered text into html before it is returned.
    stream.flush();
    return html;
}

QString storedHtml(const DeviceInfo& device, const ParameterListModel& model)
{
    // Categories in ascending byte order of their texts; rows keep the model's order.
    std::map<QByteArray, std::pair<QString, std::vector<QString>>> categories;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const QString name = reportEscaped(model.data(index, ParameterListModel::DisplayName).toString());
        // Old and new texts come from data(), so range-dependent rows show the slot of the model's
        // selected range.
        const QString category = model.data(index, ParameterListModel::Category).toString();
        const QString oldText = model.data(index, ParameterListModel::OldValue).toString();
        const QString newText = model.data(index, ParameterListModel::NewValue).toString();
        const QString head = QStringLiteral("<tr><td><b>") + name + QStringLiteral(":</b>&nbsp;&nbsp;</td><td>");
        // The test compares displayed texts: differing values fill two cells, equal ones show the
        // new value and an empty third cell.
        const QString text = oldText != newText
                                 ? head + reportEscaped(oldText) + QStringLiteral("</td><td>") + reportEscaped(newText) + QStringLiteral("</td></tr>")
                                 : head + reportEscaped(newText) + QStringLiteral("</td><td></td></tr>");
        // operator[] creates a category the first time its text is seen; later rows append to the
        // same list.
        auto& entry = categories[category.toUtf8()];
        entry.first = category;
        entry.second.push_back(text);
    }
    QString html;
    QTextStream stream(&html);
    writeHeader(stream, device);
    for (const auto& [key, entry] : categories) {
        stream << "<h3>" << reportEscaped(entry.first) << "</h3><table>";
        for (const QString& text : entry.second)
            stream << text;
        stream << "</table><br><hr>";
    }
    stream.flush();
    return html;
}

bool writeChanges(const std::string& fileName, const DeviceInfo& device, SafetyParameters::All oldRecord,
                  SafetyParameters::All newRecord)
{
    // The records are taken by value. The result is whatever printHtmlToPdf reports for writing
    // the file.
    return ExportUtils::printHtmlToPdf(fileName, changesHtml(device, oldRecord, newRecord).toStdString());
}

bool writeStored(const std::string& fileName, const DeviceInfo& device, const ParameterListModel& model)
{
    return ExportUtils::printHtmlToPdf(fileName, storedHtml(device, model).toStdString());
}

// Formats a safety parameter's integer value with its unit; ids without a format here give empty
// text.
QString valueText(SafetyParamId id, int64_t value)
{
    const int number = static_cast<int>(id);
    const QString plain = QString::number(value);
    switch (id) {
    case SafetyParamId::IntensityThreshold:
    case SafetyParamId::MaxGainUV:
    case SafetyParamId::MaxGainIR:
    case SafetyParamId::PulseRateStartValue:
    case SafetyParamId::PulseRateEndValue:
        return plain;
    case SafetyParamId::FilterUV:
    case SafetyParamId::FilterIR:
        return QStringLiteral("#") + plain;
    case SafetyParamId::WeightUV:
    case SafetyParamId::TurnOnStability:
    case SafetyParamId::IntensityThresholdHysteresis:
    case SafetyParamId::BlockIntensityThreshold:
    case SafetyParamId::BlockIntensityHysteresis:
        return plain + QStringLiteral("%");
    case SafetyParamId::FFDT:
    case SafetyParamId::TurnOnTime:
        // Stored in hundredths of a second: 150 gives "1.5s".
        return reportFloatText(static_cast<float>(static_cast<double>(value) / 100.0)) + QStringLiteral("s");
    case SafetyParamId::KivoTime:
        return plain + QStringLiteral("s");
    case SafetyParamId::NonVolatileLockOut:
        return value != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case SafetyParamId::HarmonicTestDisable:
        // Only the value 3 reads as disabled; every other value reads as enabled.
        return value == 3 ? QStringLiteral("disabled") : QStringLiteral("enabled");
    default:
        break;
    }
    // Even ids from 916 to 954 show the plain number; any other unlisted id gives empty text.
    if (number >= 916 && number <= 954 && number % 2 == 0)
        return plain;
    return {};
}

QString valueText(uint16_t objectId, uint32_t value)
{
    switch (objectId) {
    case 133: {
        constexpr int kBaud[] = {9600, 19200, 38400, 57600};
        const char* const kParity[] = {"No Parity", "", "Odd Parity", "Even Parity"};
        // Bits 0–1 pick the baud rate, bit 8 the stop bits and bits 9–10 the parity. For example,
        // 0x501 gives "19200 Baud, Odd Parity, 2 Stop bits".
        const QString stopBits = (value & 0x100) ? QStringLiteral("2 Stop bits") : QStringLiteral("1 Stop bit");
        return QStringLiteral("%1 Baud, %2, %3")
            .arg(kBaud[value & 3])
            .arg(QLatin1String(kParity[(value >> 9) & 3]))
            .arg(stopBits);
    }
    case 135:
    case 136:
        return QString::number(value) + QStringLiteral("s");
    case 138:
        // Only exactly 1 reads as enabled here, unlike the failure info ids below, where any
        // nonzero value does.
        return value == 1 ? qtTrId("label_enabled") : qtTrId("label_disabled");
    case 521:
    case 553:
    case 585:
    case 617:
        // The value selects the output variable's label; any value not listed reads as unknown.
        switch (value) {
        case 0:
            return qtTrId("label_output_none");
        case 4617:
            return qtTrId("label_output_rated");
        case 4620:
            return qtTrId("label_output_raw");
        default:
            return qtTrId("label_output_unknown");
        }
    case 778:
    case 837:
    case 845:
    case 853:
        return QString::number(value) + QStringLiteral("mA");
    case 780:
    case 839:
    case 847:
    case 855:
        return value == 0 ? qtTrId("label_disabled") : qtTrId("label_enabled");
    case 2080:
        // Values other than 0 and 1 give empty text.
        return value == 0 ? QStringLiteral("4 - 20mA") : value == 1 ? QStringLiteral("0 - 20mA") : QString();
    default:
        return QString::number(value);
    }
}

QString valueText(uint16_t objectId, float value)
{
    switch (objectId) {
    case 135:
    case 136:
        return reportFloatText(value) + QStringLiteral("s");
    case 138:
        // Only exactly 1.0 reads as enabled.
        return value == 1.0f ? qtTrId("label_enabled") : qtTrId("label_disabled");
    case 778:
    case 837:
    case 845:
    case 853:
        return reportFloatText(value) + QStringLiteral("mA");
    // These ids have no float form here and give empty text.
    case 133:
    case 521:
    case 780:
    case 839:
    case 847:
    case 855:
    case 2080:
        return {};
    default:
        // Float ids without a case of their own print as bare numbers with no unit.
        return reportFloatText(value);
    }
}

} // namespace ParameterReport

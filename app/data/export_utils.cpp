#include "data/export_utils.h"

#include "data/history_file_writer.h"

#include <QBuffer>
#include <QDebug>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

#include <date/date.h>

#include <algorithm>

namespace ExportUtils {

namespace {

// A report is laid out from the program's own HTML only: an image or style sheet named in it
// (say in a text from the device) is never loaded, from disk or anywhere else.
class SelfContainedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

void writeFields(std::ostream& stream, const std::vector<std::string>& fields)
{
    bool first = true;
    for (const auto& field : fields) {
        if (!first)
            stream << ';';
        first = false;
        stream << csvField(field);
    }
}

// The HTML laid out as a rich-text document and printed with the PDF writer's defaults; empty
// when it could not be printed.
QByteArray renderPdf(const QString& html, const QString& fileName)
{
    // Layout and painting need the font database of a GUI application; without one Qt aborts.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        qDebug() << "ExportUtils::printHtmlToPdf(): no GUI application, cannot print" << fileName;
        return {};
    }
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        SelfContainedDocument document;
        document.setHtml(html);
        // print() says nothing when its painter cannot start; then nothing is written.
        document.print(&writer);
    } // the writer finishes the PDF when it is destroyed
    return pdf;
}

} // namespace

std::string csvField(const std::string& field)
{
    if (field.find_first_of(";\"\r\n") == std::string::npos)
        return field;
    std::string quoted;
    quoted.reserve(field.size() + 2);
    quoted += '"';
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

bool printHtmlToPdf(const std::string& path, const std::string& html)
{
    const QString fileName = QString::fromStdString(path);
    const QByteArray pdf = renderPdf(QString::fromStdString(html), fileName);
    // A document that could not be printed replaces nothing: the earlier file stays.
    if (pdf.isEmpty()) {
        qDebug() << "ExportUtils::printHtmlToPdf(): printing failed for" << fileName;
        return false;
    }
    if (!HistoryFileWriter::writeFile(fileName, pdf)) {
        qDebug() << "ExportUtils::printHtmlToPdf(): Could not write" << fileName;
        return false;
    }
    return true;
}

void writeCsvLine(std::ostream& stream, const std::vector<std::string>& fields)
{
    writeFields(stream, fields);
    imbueDecimalPoint(stream);
}

void appendCsvLine(std::ostream& stream, const std::vector<std::string>& fields)
{
    stream << '\n';
    writeFields(stream, fields);
}

void appendCsvRow(std::ostream& stream, Time::Point time, const std::vector<std::string>& cells)
{
    // Formatted in the classic locale, whatever the global one: a global locale with digit
    // grouping would otherwise change the year and the decimal point of the time stamp.
    std::string text = date::format(std::locale::classic(), "%F %T", time);
    const char decimalPoint = std::use_facet<std::numpunct<char>>(stream.getloc()).decimal_point();
    if (const auto dot = text.rfind('.'); dot != std::string::npos)
        text[dot] = decimalPoint;
    stream << '\n' << text;
    for (const auto& cell : cells)
        stream << ';' << csvField(cell);
}

void imbueDecimalPoint(std::ostream& stream)
{
    stream.imbue(std::locale(stream.getloc(), new PunctuationFacet<char, 46>));
}

} // namespace ExportUtils

#include "data/export_utils.h"

#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <date/date.h>

namespace ExportUtils {

namespace {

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

bool printHtmlToPdf(const std::string& path, const std::string& html)
{
    const QString fileName = QString::fromStdString(path);
    // Layout and painting need the font database of a GUI application; without one Qt aborts.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        qDebug() << "ExportUtils::printHtmlToPdf(): no GUI application, cannot print" << fileName;
        return false;
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "ExportUtils::printHtmlToPdf(): Could not open" << fileName << file.errorString();
        return false;
    }

    {
        QPdfWriter writer(&file);
        QTextDocument document;
        document.setHtml(QString::fromStdString(html));
        // print() says nothing when its painter cannot start; then the file stays empty.
        document.print(&writer);
    } // the writer finishes the PDF when it is destroyed

    if (file.error() != QFileDevice::NoError || file.size() == 0) {
        qDebug() << "ExportUtils::printHtmlToPdf(): printing failed for" << fileName << file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        qDebug() << "ExportUtils::printHtmlToPdf(): Could not write" << fileName << file.errorString();
        return false;
    }
    if (QFileInfo(fileName).size() <= 0) {
        qDebug() << "ExportUtils::printHtmlToPdf(): no file in place at" << fileName;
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

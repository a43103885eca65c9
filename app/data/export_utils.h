#pragma once

// Helpers shared by every CSV and PDF writer of the program.
//
// CSV convention: fields separated by ";", "." as decimal point whatever the user's locale,
// a header line without line end and "\n" before every further line, so a file has no line
// end after its last line:
//
//   std::ofstream out(path);
//   ExportUtils::writeCsvLine(out, {"Time", "Intensity"});   // also switches to "." decimals
//   ExportUtils::appendCsvRow(out, time, {"123"});
//
// A field is written as it is unless it holds ";", '"', a carriage return or a line feed;
// such a field is quoted as in RFC 4180 (enclosed in '"', inner '"' doubled), so that it
// cannot split or shift the columns of its line.

#include "shell/values/time.h"

#include <locale>
#include <ostream>
#include <string>
#include <vector>

// Numeric punctuation of the classic "C" locale with the given decimal point and no digit
// grouping; PunctuationFacet<char, 46> keeps "." as the decimal point.
template <typename CharT, CharT DecimalPoint>
class PunctuationFacet : public std::numpunct<CharT> {
public:
    explicit PunctuationFacet(size_t refs = 0)
        : std::numpunct<CharT>(refs)
    {
    }

protected:
    CharT do_decimal_point() const override { return DecimalPoint; }
    std::string do_grouping() const override { return {}; }
};

namespace ExportUtils {

// Lays the HTML out as a rich-text document and prints it to a PDF file with the PDF writer's
// default page size, resolution and margins. The document is printed first and then written
// with the atomic file writer: true only when the printing gave a document and the file is in
// place; a failure of either leaves an earlier file of that name untouched. Needs a
// QGuiApplication (fonts); without one the printing fails.
bool printHtmlToPdf(const std::string& path, const std::string& html);

// The fields joined by ";" without line end, then "." as decimal point for the stream.
void writeCsvLine(std::ostream& stream, const std::vector<std::string>& fields);
// "\n" and the fields joined by ";".
void appendCsvLine(std::ostream& stream, const std::vector<std::string>& fields);
// "\n", the time as "%F %T" in UTC with milliseconds (the stream's decimal point), then ";" and
// each cell.
void appendCsvRow(std::ostream& stream, Time::Point time, const std::vector<std::string>& cells);
// The stream's locale with "." as decimal point and no digit grouping.
void imbueDecimalPoint(std::ostream& stream);

// One field as it is written: quoted only when it holds ";", '"', '\r' or '\n'.
std::string csvField(const std::string& field);
// The text with each carriage return and line feed made a blank, for a header value that must
// stay on its line.
std::string oneLine(std::string text);

} // namespace ExportUtils

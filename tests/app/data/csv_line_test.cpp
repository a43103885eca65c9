#include "data/export_utils.h"

#include "support/german_locale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <locale>
#include <sstream>
#include <string>

namespace {

const Time::Point kTime = Time::fromMSecsSinceEpoch(1'709'279'999'250); // 2024-03-01 07:59:59.250

TEST(CsvLineTest, WritersKeepPointDecimalsUnderAGermanLocale)
{
    GermanGlobalLocale german;
    std::ostringstream plain;
    plain << 1234.5;
    ASSERT_EQ(plain.str(), "1.234,5"); // what a stream would write without the writers

    std::ostringstream out;
    ExportUtils::writeCsvLine(out, {"Time", "Intensity"});
    out << ";" << 1234.5;
    ExportUtils::appendCsvRow(out, kTime, {"1", "2"});
    ExportUtils::appendCsvLine(out, {"a", "b"});
    EXPECT_EQ(out.str(), "Time;Intensity;1234.5\n2024-03-01 07:59:59.250;1;2\na;b");

    std::ostringstream empty;
    ExportUtils::writeCsvLine(empty, {});
    EXPECT_EQ(empty.str(), "");
    empty << 0.25;
    EXPECT_EQ(empty.str(), "0.25");
}

TEST(CsvLineTest, RowsCarryTheStreamsDecimalPoint)
{
    std::ostringstream out;
    ExportUtils::appendCsvRow(out, kTime, {});
    EXPECT_EQ(out.str(), "\n2024-03-01 07:59:59.250");

    std::ostringstream german;
    german.imbue(std::locale(std::locale::classic(), new GermanPunctuation));
    ExportUtils::appendCsvRow(german, kTime, {"x"});
    EXPECT_EQ(german.str(), "\n2024-03-01 07:59:59,250;x");

    ExportUtils::imbueDecimalPoint(german);
    german << ";" << 1234.5;
    EXPECT_EQ(german.str(), "\n2024-03-01 07:59:59,250;x;1234.5");
}

// A field that holds the separator, a quote or a line break is quoted, so the columns stay in
// place; every other field is written exactly as before.
TEST(CsvLineTest, OnlyFieldsThatNeedItAreQuoted)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"with space, comma", "with space, comma"},
        {"Zündung", "Zündung"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
    };
    for (const auto& [field, written] : cases) {
        EXPECT_EQ(ExportUtils::csvField(field), written) << field;
        std::ostringstream line;
        ExportUtils::appendCsvLine(line, {field, "next"});
        EXPECT_EQ(line.str(), "\n" + written + ";next");
    }
    std::ostringstream header;
    ExportUtils::writeCsvLine(header, {"Time", "a;b"});
    ExportUtils::appendCsvRow(header, kTime, {"x\"y"});
    EXPECT_EQ(header.str(), "Time;\"a;b\"\n2024-03-01 07:59:59.250;\"x\"\"y\"");
}

// Without a GUI application nothing can be printed: no file appears, and an earlier report
// of that name is left as it was rather than replaced by an empty one.
TEST(CsvLineTest, PdfPrintingNeedsAGuiApplication)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("report.pdf").toStdString();
    EXPECT_FALSE(ExportUtils::printHtmlToPdf(path, "<p>text</p>"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    const QString earlier = dir.filePath("earlier.pdf");
    const QByteArray earlierContent("%PDF-1.4 an earlier report");
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlierContent);
    }
    EXPECT_FALSE(ExportUtils::printHtmlToPdf(earlier.toStdString(), "<p>text</p>"));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlierContent);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.pdf"});
}

} // namespace

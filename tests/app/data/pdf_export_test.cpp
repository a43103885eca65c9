/*
 * Checks ExportUtils::printHtmlToPdf by printing HTML to a file, then reading the file back with
 * Poppler's pdfinfo and pdftotext, whose paths come from build-time macros. A print must fail for
 * a folder that does not exist and for a path under a plain file. When writes are made to fail
 * over an existing report, the old bytes must stay and no extra file may remain.
 */
#include "data/export_utils.h"
#include "data/history_file_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs a tool for up to 30 s and returns its standard output followed by its standard error. On
// timeout it returns "<timeout>" and leaves *exitCode as it was.
QString run(const char* program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("<timeout>");
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

TEST(PdfExportTest, PrintsHtmlThatPopplerReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    // The umlaut in "Zündung" checks that non-ASCII text survives into the PDF and back out of
    // pdftotext.
    ASSERT_TRUE(ExportUtils::printHtmlToPdf(path.toStdString(),
                                            "<h1>Parameter report</h1><p>Serial number 4711</p>"
                                            "<table><tr><td>Intensity threshold</td><td>Zündung 35.5</td></tr></table>"));

    int code = -1;
    const QString info = run(KIVO_PDFINFO, {path}, &code);
    EXPECT_EQ(code, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:"))) << info.toStdString();

    // "-" makes pdftotext write the text to standard output, which run() captures.
    const QString text = run(KIVO_PDFTOTEXT, {path, QStringLiteral("-")}, &code);
    EXPECT_EQ(code, 0) << text.toStdString();
    for (const char* expected : {"Parameter report", "Serial number 4711", "Intensity threshold", "Zündung 35.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in:\n" << text.toStdString();
}

TEST(PdfExportTest, APathThatCannotBeWrittenFails)
{
    QTemporaryDir dir;
    // The folder "missing" is never created, so the file cannot be opened.
    const QString missingFolder = dir.filePath("missing/report.pdf");
    EXPECT_FALSE(ExportUtils::printHtmlToPdf(missingFolder.toStdString(), "<p>x</p>"));
    EXPECT_FALSE(QFile::exists(missingFolder));

    const QString notAFolder = dir.filePath("file");
    // Creates an empty plain file, so the path below tries to use a file as a folder.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    EXPECT_FALSE(ExportUtils::printHtmlToPdf((notAFolder + "/report.pdf").toStdString(), "<p>x</p>"));
}

// A report printed again over an earlier one, while the disk refuses the write: the earlier
// report stays whole and no temporary file is left behind.
TEST(PdfExportTest, AFailedWriteLeavesTheEarlierReport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    ASSERT_TRUE(ExportUtils::printHtmlToPdf(path.toStdString(), "<p>First report</p>"));
    QFile first(path);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray earlier = first.readAll();
    first.close();
    ASSERT_TRUE(earlier.startsWith("%PDF-"));

    {
        // The predicate returns true for every path, so each write inside this block is refused.
        // The block ends before the file is read back.
        ScopedHistoryWriteFailure full([](const QString&) { return true; });
        EXPECT_FALSE(ExportUtils::printHtmlToPdf(path.toStdString(), "<p>Second report</p>"));
    }
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), earlier);
    // Hidden files are listed too, so a leftover hidden temporary file would also fail the check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
}

} // namespace

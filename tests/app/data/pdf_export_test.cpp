#include "data/export_utils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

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
    ASSERT_TRUE(ExportUtils::printHtmlToPdf(path.toStdString(),
                                            "<h1>Parameter report</h1><p>Serial number 4711</p>"
                                            "<table><tr><td>Intensity threshold</td><td>Zündung 35.5</td></tr></table>"));

    int code = -1;
    const QString info = run(KIVO_PDFINFO, {path}, &code);
    EXPECT_EQ(code, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:"))) << info.toStdString();

    const QString text = run(KIVO_PDFTOTEXT, {path, QStringLiteral("-")}, &code);
    EXPECT_EQ(code, 0) << text.toStdString();
    for (const char* expected : {"Parameter report", "Serial number 4711", "Intensity threshold", "Zündung 35.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in:\n" << text.toStdString();
}

TEST(PdfExportTest, APathThatCannotBeWrittenFails)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath("missing/report.pdf");
    EXPECT_FALSE(ExportUtils::printHtmlToPdf(missingFolder.toStdString(), "<p>x</p>"));
    EXPECT_FALSE(QFile::exists(missingFolder));

    const QString notAFolder = dir.filePath("file");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    EXPECT_FALSE(ExportUtils::printHtmlToPdf((notAFolder + "/report.pdf").toStdString(), "<p>x</p>"));
}

} // namespace

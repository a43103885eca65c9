// The message-log exports checked from outside: the CSV file by Python's csv module, the PDF
// by poppler's pdfinfo and pdftotext.

#include "data/message_log_export.h"
#include "shell/models/message_log_list_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A message name that a spreadsheet would run and an HTML view would render.
constexpr const char* kHostileName = "=HYPERLINK(\"http://x\";\"<b>x</b>\")<img src='/etc/hostname'>";
// 2024-03-01 10:00:00 UTC: when the log was read.
constexpr int64_t kLogReadAt = 1709287200000;

QString logRun(const char* program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("<timeout>");
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The English table, with one message name replaced by a hostile text.
class HostileNames : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        if (QLatin1String(sourceText) == QLatin1String("critical_error_mc_periferal"))
            return QString::fromUtf8(name);
        return {};
    }

    std::string name = kHostileName;
};

class MessageLogExportTest : public ::testing::Test {
protected:
    MessageLogExportTest()
    {
        EXPECT_TRUE(english.load(QStringLiteral("translation_en_US"), QStringLiteral(KIVO_TRANSLATION_DIR)));
        QCoreApplication::installTranslator(&english);
        QCoreApplication::installTranslator(&hostile);
        model.setClock([] { return Time::Point{std::chrono::milliseconds(kLogReadAt)}; });
        device.deviceTypeCode = 0x0011723061116000ull;
        device.deviceName = "<b>x</b>";
        device.serialNumber = "SIM0000042";
    }
    ~MessageLogExportTest() override
    {
        QCoreApplication::removeTranslator(&hostile);
        QCoreApplication::removeTranslator(&english);
    }

    // Three entries: the device's start (known time), then, older and from before that start,
    // a cleared warning 70 and the hostile critical error (no UTC time).
    void fillThree()
    {
        model.setCurrentTime(4000);
        model.addEntry(1, 3990);
        model.addEntry(0x8000 | 70, 3600);
        model.addEntry(192, 100);
        QCoreApplication::processEvents();
        ASSERT_EQ(model.rowCount(), 3);
    }

    std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    // Python's csv module: one output line per row, its fields joined by "|", then "rows=N".
    std::string pythonCsv(const std::string& file) const
    {
        int code = -1;
        const QString out =
            logRun(KIVO_PYTHON,
                   {QStringLiteral("-c"),
                    QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline=''),delimiter=';'))\n"
                                   "[print('|'.join(r)) for r in rows]\nprint('rows=%d' % len(rows))"),
                    QString::fromStdString(file)},
                   &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        return out.toStdString();
    }

    QTemporaryDir dir;
    QTranslator english;
    HostileNames hostile;
    MessageLogListModel model;
    ExportUtils::MessageLogDevice device;
};

TEST_F(MessageLogExportTest, CsvReadByPython)
{
    fillThree();
    ASSERT_TRUE(ExportUtils::writeMessageLogCsv(path("log.csv"), device, &model));
    std::ifstream in(path("log.csv"), std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    const std::string bytes = raw.str();
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.back(), '\n');
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 8); // nine lines

    const std::string rows = pythonCsv(path("log.csv"));
    // Each label ends with its own colon, then the separator ": ".
    const std::string head = "# Device name:: <b>x</b>\n"
                             "# Device Type:: 0011.7230.6111.6000\n"
                             "# Serial number:: SIM0000042\n"
                             "# Time of operation:: 1h 6m\n"
                             "# System time:: 2024-03-01 10:00:00\n"
                             "Type|Level|MessageNumber|MessageName|OperatingTime [sec]|UTC-Time\n"
                             "Event|Information|1|";
    EXPECT_EQ(rows.substr(0, head.size()), head) << rows;
    EXPECT_NE(rows.find("|3990|2024-03-01 09:59:50\nState reset|Warning|70|"), std::string::npos) << rows;
    EXPECT_NE(rows.find("|3600|\n"), std::string::npos) << rows;
    // The hostile name is one field, kept as text behind a "'".
    EXPECT_NE(rows.find("|192|'" + std::string(kHostileName) + "|100|\nrows=9"), std::string::npos) << rows;
}

// Every character a spreadsheet starts a formula with keeps a text field a text. One file per
// character, all read by one Python run: the rows of each and the name of its last entry.
TEST_F(MessageLogExportTest, EveryFormulaStartIsGuarded)
{
    const std::vector<std::string> starts{"=", "+", "-", "@"};
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral("import csv,sys\nfor f in sys.argv[1:]:\n"
                                         "    rows=list(csv.reader(open(f,newline=''),delimiter=';'))\n"
                                         "    print('%d %s' % (len(rows), rows[-1][3]))")};
    std::string expected;
    for (size_t i = 0; i < starts.size(); ++i) {
        hostile.name = starts[i] + "1+cmd|' /C calc'!A0";
        model.clear();
        fillThree();
        const std::string file = path(("formula" + std::to_string(i) + ".csv").c_str());
        ASSERT_TRUE(ExportUtils::writeMessageLogCsv(file, device, &model));
        arguments << QString::fromStdString(file);
        expected += "9 '" + hostile.name + "\n";
    }
    int code = -1;
    const std::string read = logRun(KIVO_PYTHON, arguments, &code).toStdString();
    EXPECT_EQ(code, 0) << read;
    EXPECT_EQ(read, expected);
}

// The device's texts in the header: a line break does not start a row of its own and a ";"
// no cell of its own; each header line is one field, starting with "#", and a device text
// that looks like a formula is guarded as in the entries.
TEST_F(MessageLogExportTest, DeviceTextsStayInTheirHeaderLine)
{
    device.deviceName = "Burner 7\n=HYPERLINK(\"http://x\";\"y\")";
    device.serialNumber = "=1+2\r\n@SUM(A1;A2)";
    fillThree();
    ASSERT_TRUE(ExportUtils::writeMessageLogCsv(path("header.csv"), device, &model));
    const std::string rows = pythonCsv(path("header.csv"));
    const std::string head = "# Device name:: Burner 7 =HYPERLINK(\"http://x\";\"y\")\n"
                             "# Device Type:: 0011.7230.6111.6000\n"
                             "# Serial number:: '=1+2  @SUM(A1;A2)\n"
                             "# Time of operation:: 1h 6m\n";
    EXPECT_EQ(rows.substr(0, head.size()), head) << rows;
    EXPECT_NE(rows.find("\nrows=9"), std::string::npos) << rows;
}

TEST_F(MessageLogExportTest, AnEmptyLogEndsWithTheColumnHeader)
{
    ASSERT_TRUE(ExportUtils::writeMessageLogCsv(path("empty.csv"), device, &model));
    const std::string rows = pythonCsv(path("empty.csv"));
    EXPECT_NE(rows.find("Type|Level|MessageNumber|MessageName|OperatingTime [sec]|UTC-Time\nrows=6"), std::string::npos)
        << rows;
}

TEST_F(MessageLogExportTest, PdfReadByPoppler)
{
    fillThree();
    ASSERT_TRUE(ExportUtils::writeMessageLogPdf(path("log.pdf"), device, &model));
    int code = -1;
    const QString info = logRun(KIVO_PDFINFO, {QString::fromStdString(path("log.pdf"))}, &code);
    EXPECT_EQ(code, 0) << info.toStdString();
    const std::string text =
        logRun(KIVO_PDFTOTEXT, {QString::fromStdString(path("log.pdf")), QStringLiteral("-")}, &code).toStdString();
    EXPECT_EQ(code, 0);
    EXPECT_NE(text.find("Tolvane - Message log"), std::string::npos) << text;
    EXPECT_NE(text.find("Device name:"), std::string::npos) << text;
    EXPECT_NE(text.find("<b>x</b>"), std::string::npos) << text; // the device name as it is
    EXPECT_NE(text.find("[#70]"), std::string::npos) << text;
    EXPECT_NE(text.find("??:??:??"), std::string::npos) << text;
    EXPECT_NE(text.find("<img src='/etc/hostname'>"), std::string::npos) << text;
    // The clock face: poppler extracts no text for it, but the document must carry a font
    // that has it (not a blank box): a family fontconfig lists for U+1F551 is embedded.
    const QString fonts = logRun(KIVO_PDFFONTS, {QString::fromStdString(path("log.pdf"))}, &code);
    const QStringList families = logRun(KIVO_FCLIST, {QStringLiteral(":charset=1f551"), QStringLiteral("family")}, &code)
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool clockFont = false;
    for (QString family : families)
        clockFont = clockFont || fonts.contains(family.remove(QLatin1Char(' ')).section(QLatin1Char(','), 0, 0));
    EXPECT_TRUE(clockFont) << fonts.toStdString() << families.join(QLatin1Char('/')).toStdString();
    EXPECT_NE(text.find("1. "), std::string::npos) << text;
}

TEST_F(MessageLogExportTest, TheSuffixChoosesTheExportAndOnlyLocalFilesAreTargets)
{
    fillThree();
    using ExportUtils::MessageLogExport;
    struct Case {
        QUrl url;
        MessageLogExport outcome;
        const char* written; // the file that must exist afterwards, or nullptr
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(QString::fromStdString(path("x.PDF"))), MessageLogExport::Written, "x.PDF"},
        {QUrl::fromLocalFile(QString::fromStdString(path("x.csv"))), MessageLogExport::Written, "x.csv"},
        {QUrl::fromLocalFile(QString::fromStdString(path("x.txt"))), MessageLogExport::UnknownSuffix, nullptr},
        {QUrl(QStringLiteral("http://example.invalid/x.csv")), MessageLogExport::NotALocalFile, nullptr},
        {QUrl::fromLocalFile(QStringLiteral("/nonexistent-folder/x.csv")), MessageLogExport::Failed, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(ExportUtils::exportMessageLog(c.url, device, &model), c.outcome);
        if (c.written) {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(path(c.written))));
        }
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.txt"))));
    int code = -1;
    const QString info = logRun(KIVO_PDFINFO, {QString::fromStdString(path("x.PDF"))}, &code);
    EXPECT_EQ(code, 0) << info.toStdString();
}

TEST(MessageLogCommentLine, IsHashBlankTextLineEnd)
{
    std::ostringstream out;
    ExportUtils::writeCommentLine(out, "Serial number: 42");
    EXPECT_EQ(out.str(), "# Serial number: 42\n");
}

} // namespace

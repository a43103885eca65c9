// The parameter report, printed to PDF and read back by poppler's pdftotext.

#include "app/shell/model_test_support.h"

#include "data/parameters/parameter_list_model.h"
#include "data/parameters/parameter_report.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace ParameterReportTest {

// Four ranges and two current outputs; two ranges and one output.
constexpr uint64_t kReportFourRanges = 0x0011723061116000ull;
constexpr uint64_t kReportTwoRanges = 0x0011723051116000ull;

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral(KIVO_PDFTOTEXT), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QStringLiteral("<timeout>");
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

ParameterReport::DeviceInfo device(uint64_t type)
{
    return {type, "Burner <3> & Co", "SN-4711"};
}

TEST(ParameterReport, SaveAllReportShowsEachValueOnceWithItsTextForATwoRangeDevice)
{
    ASSERT_EQ(FlameMonitor::DeviceType(kReportTwoRanges).numberOfRanges(), 2);
    ASSERT_EQ(FlameMonitor::DeviceType(kReportFourRanges).numberOfRanges(), 4);
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    SafetyParameters::All record;
    record.ranges[0].ffdt = 100;
    record.ranges[1].ffdt = 150;
    record.ranges[0].filterIndexUV = 0;
    record.modbusComSettings = 0x101; // 19200 Baud, no parity, 2 stop bits

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(ParameterReport::writeChanges(path.toStdString(), device(kReportTwoRanges), record, record));
    const QString text = pdfText(path);
    for (const char* expected : {"Tolvane - Parameter list", "Burner <3> & Co", "SN-4711", "Range A", "Range B", "1s", "1.5s", "#1", "19200 Baud, No Parity, 2 Stop bits",
                                 "Bus settings", "Current output settings"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in:\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Range C"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" -> "))) << text.toStdString();
}

TEST(ParameterReport, ChangedValuesShowOldAndNewAndABadChannelIsSkipped)
{
    TranslationScope english("en_US");
    SafetyParameters::All before;
    SafetyParameters::All after = before;
    after.ranges[0].ffdt = 250;
    after.currentOutputChannel[1] = 9; // names no variable output
    const QString html = ParameterReport::changesHtml(device(kReportFourRanges), before, after);
    EXPECT_TRUE(html.contains(QStringLiteral("1s -&gt; 2.5s"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Burner &lt;3&gt; &amp; Co")));
    // Output 1 keeps its five rows; output 2 loses the three that need its variable output.
    EXPECT_EQ(html.count(QStringLiteral("error current during setup")), 2) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("signal range start")), 1) << html.toStdString();
}

TEST(ParameterReport, ValueTexts)
{
    TranslationScope english("en_US");
    using ParameterReport::valueText;
    EXPECT_EQ(valueText(SafetyParamId::FFDT, 150), "1.5s");
    EXPECT_EQ(valueText(SafetyParamId::TurnOnTime, 250), "2.5s");
    EXPECT_EQ(valueText(SafetyParamId::FilterIR, 3), "#3");
    EXPECT_EQ(valueText(SafetyParamId::WeightUV, 40), "40%");
    EXPECT_EQ(valueText(SafetyParamId::BlockIntensityHysteresis, -5), "-5%");
    EXPECT_EQ(valueText(SafetyParamId::KivoTime, 82200), "82200s");
    EXPECT_EQ(valueText(SafetyParamId::NonVolatileLockOut, 0x33), "true");
    EXPECT_EQ(valueText(SafetyParamId::HarmonicTestDisable, 3), "disabled");
    EXPECT_EQ(valueText(SafetyParamId::HarmonicTestDisable, 0), "enabled");
    EXPECT_EQ(valueText(SafetyParamId::GainBlockingTime, 12), "12");
    EXPECT_EQ(valueText(SafetyParamId::UpdateEnable, 1), "");
    EXPECT_EQ(valueText(uint16_t{133}, uint32_t{3 | 2u << 9}), "57600 Baud, Odd Parity, 1 Stop bit");
    EXPECT_EQ(valueText(uint16_t{133}, uint32_t{1u << 9}), "9600 Baud, , 1 Stop bit");
    EXPECT_EQ(valueText(uint16_t{135}, uint32_t{15}), "15s");
    EXPECT_EQ(valueText(uint16_t{553}, uint32_t{4617}), "Evaluated flame signal");
    EXPECT_EQ(valueText(uint16_t{521}, uint32_t{1}), "Unknown");
    EXPECT_EQ(valueText(uint16_t{2080}, uint32_t{1}), "0 - 20mA");
    EXPECT_EQ(valueText(uint16_t{2080}, uint32_t{7}), "");
    EXPECT_EQ(valueText(uint16_t{778}, 2.5f), "2.5mA");
    EXPECT_EQ(valueText(uint16_t{531}, 1e6f), "1e+06");
    EXPECT_EQ(valueText(uint16_t{780}, 1.0f), "");
}

TEST(ParameterReport, StoredReportSortsCategoriesAndEscapesTexts)
{
    TranslationScope english("en_US");
    ParameterFile set;
    set.setId("0b5b0e54-3cb0-4a35-9a4e-2f1c3f0d4b71");
    set.addEntry(ParameterFile::Key{uint16_t{2080}}, "0", "1");
    set.addEntry(ParameterFile::Key{uint16_t{128}}, "31");
    ParameterListModel model;
    model.setParameterSet(set);
    // A name from a file that looks like markup stays text.
    model.setData(model.index(1, 0), QStringLiteral("<i>Address</i>"), ParameterListModel::DisplayName);

    const QString html = ParameterReport::storedHtml(device(kReportFourRanges), model);
    EXPECT_FALSE(html.contains(QStringLiteral("<nbsp>")));
    EXPECT_TRUE(html.contains(QStringLiteral(":</b>&nbsp;&nbsp;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;i&gt;Address&lt;/i&gt;")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stored.pdf"));
    ASSERT_TRUE(ParameterReport::writeStored(path.toStdString(), device(kReportFourRanges), model));
    const QString text = pdfText(path);
    const auto bus = text.indexOf(QStringLiteral("Bus settings"));
    const auto outputs = text.indexOf(QStringLiteral("Current output settings"));
    ASSERT_GE(bus, 0) << text.toStdString();
    ASSERT_GE(outputs, 0) << text.toStdString();
    EXPECT_LT(bus, outputs);
    EXPECT_TRUE(text.contains(QStringLiteral("<i>Address</i>"))) << text.toStdString();
}

TEST(ParameterReport, AStoredReportOfNoRowsHasTheHeaderOnlyAndABadPathFails)
{
    TranslationScope english("en_US");
    ParameterListModel model;
    const QString html = ParameterReport::storedHtml(device(kReportFourRanges), model);
    EXPECT_FALSE(html.contains(QStringLiteral("<h3>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Tolvane - Parameter list")));
    EXPECT_FALSE(ParameterReport::writeStored("/nonexistent-folder/report.pdf", device(kReportFourRanges), model));
}

} // namespace ParameterReportTest

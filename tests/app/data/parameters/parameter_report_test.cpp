// The parameter report, printed to PDF and read back by poppler's pdftotext.

#include "app/shell/model_test_support.h"

#include "data/parameters/parameter_list_model.h"
#include "data/parameters/parameter_report.h"
#include "shell/text/parameter_naming.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace ParameterReportTest {

// Four ranges and two current outputs; two ranges and one output.
constexpr uint64_t kReportFourRanges = 0x0011723061116000ull;
// The two codes differ in one digit; the test below confirms their range counts through DeviceType
// instead of relying on that layout.
constexpr uint64_t kReportTwoRanges = 0x0011723051116000ull;

// Runs pdftotext from the build-configured path with -layout and writes to stdout ("-"). It waits
// up to 30 s and returns a marker string on timeout, so later contains() checks fail with readable
// output.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral(KIVO_PDFTOTEXT), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QStringLiteral("<timeout>");
    // A nonzero exit is reported with stderr, but the output is still returned for the caller's
    // checks.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The device name holds <, > and &, so each report test also exercises HTML escaping.
ParameterReport::DeviceInfo device(uint64_t type)
{
    return {type, "Burner <3> & Co", "SN-4711"};
}

// The same record is passed as old and new, so no " -> " arrow may appear. ffdt 100 prints as "1s"
// and 150 as "1.5s", and a two-range device must print no Range C section.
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
    // The PDF is read back as text, so the checks see what a reader sees rather than the HTML
    // source.
    ASSERT_TRUE(ParameterReport::writeChanges(path.toStdString(), device(kReportTwoRanges), record, record));
    const QString text = pdfText(path);
    for (const char* expected : {"Tolvane - Parameter list", "Burner <3> & Co", "SN-4711", "Safety parameter - Range A", "Safety parameter - Range B", "1s", "1.5s", "#1",
                                 "19200 Baud, No Parity, 2 Stop bits", "Communication settings", "Current output settings"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in:\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Range C"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" -> "))) << text.toStdString();
}

// Only ffdt of range A and output 2's channel differ between before and after.
TEST(ParameterReport, ChangedValuesShowOldAndNewAndABadChannelIsSkipped)
{
    TranslationScope english("en_US");
    SafetyParameters::All before;
    SafetyParameters::All after = before;
    after.ranges[0].ffdt = 250;
    after.currentOutputChannel[1] = 9; // names no variable output
    const QString html = ParameterReport::changesHtml(device(kReportFourRanges), before, after);
    // Changed values print as old -> new, with the arrow escaped as -&gt; in the HTML.
    EXPECT_TRUE(html.contains(QStringLiteral("1s -&gt; 2.5s"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Burner &lt;3&gt; &amp; Co")));
    // Output 1 keeps its five rows; output 2 loses the three that need its variable output.
    EXPECT_EQ(html.count(QStringLiteral("<b>Error current 1</b>")), 1) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<b>Error current 2</b>")), 1) << html.toStdString();
    // Only output 1 keeps its signal-range row, because output 2's channel 9 is dropped.
    EXPECT_EQ(html.count(QStringLiteral("Signal range - start value")), 1) << html.toStdString();
}

// Worked values: FFDT and TurnOnTime print hundredths as seconds (150 gives 1.5s), while KivoTime
// prints whole seconds. HarmonicTestDisable reads 3 as disabled and 0 as enabled, and UpdateEnable
// has no text. The com-settings case shows an unnamed parity leaves an empty slot between the
// commas. An output-range code of 7 prints nothing, a float of 1e6 without a unit uses exponent
// form, and object 780 with a float prints nothing.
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

// Object 2080 is added before 128, which lets the PDF check below show that categories are sorted
// rather than kept in entry order.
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
    // Non-breaking spaces must come out as the &nbsp; entity, never as a made-up <nbsp> tag.
    EXPECT_FALSE(html.contains(QStringLiteral("<nbsp>")));
    EXPECT_TRUE(html.contains(QStringLiteral(":</b>&nbsp;&nbsp;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;i&gt;Address&lt;/i&gt;")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stored.pdf"));
    ASSERT_TRUE(ParameterReport::writeStored(path.toStdString(), device(kReportFourRanges), model));
    const QString text = pdfText(path);
    const auto bus = text.indexOf(QStringLiteral("Communication settings"));
    const auto outputs = text.indexOf(QStringLiteral("Current output settings"));
    ASSERT_GE(bus, 0) << text.toStdString();
    ASSERT_GE(outputs, 0) << text.toStdString();
    // Communication settings (group 256) must precede Current output settings (group 512), even
    // though the 2080 entry was added first.
    EXPECT_LT(bus, outputs);
    // The escaped name reaches the PDF as literal text, not as italics.
    EXPECT_TRUE(text.contains(QStringLiteral("<i>Address</i>"))) << text.toStdString();
}

// An empty model yields only the header with no <h3> section, and writeStored returns false when
// the folder cannot be written.
TEST(ParameterReport, AStoredReportOfNoRowsHasTheHeaderOnlyAndABadPathFails)
{
    TranslationScope english("en_US");
    ParameterListModel model;
    const QString html = ParameterReport::storedHtml(device(kReportFourRanges), model);
    EXPECT_FALSE(html.contains(QStringLiteral("<h3>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Tolvane - Parameter list")));
    EXPECT_FALSE(ParameterReport::writeStored("/nonexistent-folder/report.pdf", device(kReportFourRanges), model));
}

// The texts the report prints, each looked up the way the report names it: a label by its id,
// a section by its group bit, a parameter by its id. German has its own text for every one.
TEST(ParameterReport, EveryTextHasItsEnglishWordingAndAGermanOne)
{
    // Kind selects how a text is looked up. Label uses its text id alone, while Group, Safety and
    // Object pass the key as a group bit, safety parameter id or object id.
    enum class Kind { Label, Group, Safety, Object };
    struct Text {
        const char* id;
        const char* english; // "%n" is the first output, 1
        Kind kind;
        int key; // group bit, safety parameter id or object id
    };
    const std::vector<Text> texts{
        {"title_parameter_report", "Tolvane - Parameter list", Kind::Label, 0},
        {"label_device_name", "Device name:", Kind::Label, 0},
        {"lable_device_type", "Device Type:", Kind::Label, 0},
        {"label_serial_number", "Serial number:", Kind::Label, 0},
        {"label_system_time", "System time:", Kind::Label, 0},
        {"parameter_group_range_independent", "Safety parameter - Range independent", Kind::Group, 2},
        {"parameter_group_range_a", "Safety parameter - Range A", Kind::Group, 4},
        {"parameter_group_range_b", "Safety parameter - Range B", Kind::Group, 8},
        {"parameter_group_range_c", "Safety parameter - Range C", Kind::Group, 16},
        {"parameter_group_range_d", "Safety parameter - Range D", Kind::Group, 32},
        {"parameter_group_bus_settings", "Communication settings", Kind::Group, 256},
        {"parameter_group_current_output_settings", "Current output settings", Kind::Group, 512},
        {"safety_param_name_kivo_time", "Maximum time for single channel continued operation", Kind::Safety, 731},
        {"safety_param_name_harmonic_test", "Harmonic signal detection", Kind::Safety, 738},
        {"safety_param_name_non_volatile_lockout", "Non volatile lock out", Kind::Safety, 736},
        {"safety_param_name_ffdt", "Flame failure detection time", Kind::Safety, 7},
        {"safety_param_name_threshold", "Intensity switching threshold", Kind::Safety, 0},
        {"safety_param_name_threshold_hysteresis", "Hysteresis of intensity switching threshold", Kind::Safety, 122},
        {"safety_param_name_block_threshold", "Block intensity switching threshold", Kind::Safety, 123},
        {"safety_param_name_block_threshold_hysteresis", "Hysteresis of block intensity switching threshold", Kind::Safety, 125},
        {"safety_param_name_filter_uv", "UV channel filter", Kind::Safety, 4},
        {"safety_param_name_filter_ir", "IR channel filter", Kind::Safety, 5},
        {"safety_param_name_weight_uv", "UV photodiode measuring signal share", Kind::Safety, 6},
        {"safety_param_name_turn_on_time", "Switch-on period", Kind::Safety, 109},
        {"safety_param_name_turn_on_stability", "Switch-on stability", Kind::Safety, 111},
        {"param_name_modbus_address", "Modbus address", Kind::Object, 128},
        {"param_name_modbus_com_settings", "Modbus communication settings", Kind::Object, 133},
        {"param_name_modbus_termination", "Modbus termination", Kind::Object, 138},
        {"param_name_modbus_timeout", "Modbus time out", Kind::Object, 135},
        {"param_name_usb_timeout", "USB time out", Kind::Object, 136},
        {"param_name_output_type_code", "Output signal %n", Kind::Object, 521},
        {"param_name_output_signal_range_start", "Signal range - start value %n", Kind::Object, 531},
        {"param_name_output_signal_range_end", "Signal range - end value %n", Kind::Object, 533},
        {"param_name_error_current", "Error current value %n", Kind::Object, 778},
        {"param_name_error_current_setup", "Error current %n", Kind::Object, 780},
        {"param_name_current_range", "Current output range", Kind::Object, 2080},
        {"label_output_none", "No output", Kind::Label, 0},
        {"label_output_rated", "Evaluated flame signal", Kind::Label, 0},
        {"label_output_raw", "Unevaluated flame signal", Kind::Label, 0},
        {"label_output_unknown", "Unknown", Kind::Label, 0},
        {"label_enabled", "enabled", Kind::Label, 0},
        {"label_disabled", "disabled", Kind::Label, 0},
    };
    const Parameter::Naming naming;
    // Group, Safety and Object texts go through Naming; Label leaves the switch and falls back to
    // qtTrId with the text id.
    const auto named = [&naming](const Text& t) {
        switch (t.kind) {
        case Kind::Group: return naming.groupName(static_cast<uint32_t>(t.key));
        case Kind::Safety: return naming.safetyParameterName(static_cast<SafetyParamId>(t.key));
        case Kind::Object: return naming.parameterName(static_cast<uint16_t>(t.key));
        case Kind::Label: break;
        }
        return qtTrId(t.id);
    };
    // The English texts are kept by id so the German ones loaded later can be compared against
    // them.
    std::map<std::string, QString> english;
    {
        TranslationScope scope("en_US");
        ASSERT_TRUE(scope.loaded());
        for (const Text& t : texts) {
            english[t.id] = named(t);
            // "%n" becomes "1" because Naming names the first output.
            EXPECT_EQ(english[t.id], QString::fromUtf8(t.english).replace(QStringLiteral("%n"), QStringLiteral("1"))) << t.id;
        }
    }
    TranslationScope scope("de_DE");
    ASSERT_TRUE(scope.loaded());
    for (const Text& t : texts) {
        const QString german = named(t);
        EXPECT_FALSE(german.isEmpty()) << t.id;
        // qtTrId returns the id itself when no translation is found, so getting the id back means
        // the German text is missing.
        EXPECT_NE(german, QString::fromLatin1(t.id)) << t.id << " has no German text";
        // A German text equal to the English one means the entry was never translated.
        EXPECT_NE(german, english[t.id]) << t.id << " stayed English";
    }
}

} // namespace ParameterReportTest

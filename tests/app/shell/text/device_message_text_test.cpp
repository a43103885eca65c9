// Names, explanations and courses of action of the device's messages, and the naming of
// device parameters, over the program's compiled English and German tables.

#include "shell/text/device_message_text.h"
#include "shell/text/parameter_naming.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include "services/message_log.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <array>

using MessageLog::messageDecode;

namespace {

// qtTrId hands back the id itself when a table lacks it.
bool looksLikeId(const QString& text)
{
    // Lowercase letters and digits in at least two runs joined by underscores, the shape every id
    // here has, e.g. "simple_error_range_select_error"; a real text such as "Login failed." or an
    // empty string does not match, so an empty explanation passes.
    static const QRegularExpression id(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)+$"));
    return id.match(text).hasMatch();
}

// Exactly 16 lowercase hexadecimal digits, the fallback name of an unlisted message;
// "0000000000001000" matches, a text with spaces or capitals does not.
bool isHexName(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    return hex.match(text).hasMatch();
}

// The text an id has in the installed table; fails the test when the table lacks it.
QString tr(const char* id, int n = -1)
{
    // n is handed on unchanged; the default -1 asks Qt for no plural form.
    const QString text = qtTrId(id, n);
    // EXPECT rather than ASSERT: the test is marked failed but the text is still returned, so the
    // table row built from it stays usable and the rows after it are still checked.
    EXPECT_NE(text, QLatin1String(id)) << id << " is not in the table";
    return text;
}

// Every code of every level in both languages: a listed message has a name, explanation and
// course of action from the table (never the raw id), an unlisted one its bit in 16
// hexadecimal digits and no further texts. The counts per level catch a dropped row.
TEST(DeviceMessageTextTest, EveryCodeHasItsTextsInBothLanguages)
{
    // Per level: named messages (the 16 measuring-limit warnings included), explained ones,
    // advised ones.
    constexpr std::array<int, 4> kNamed{10, 8, 16 + 34, 8};
    // Indexed by entry.level like kNamed; the third level names 16 more messages than it explains
    // because the measuring-limit warnings have a name only, and the last level explains 8 but
    // advises on just 2.
    constexpr std::array<int, 4> kExplained{10, 8, 34, 8};
    constexpr std::array<int, 4> kAdvised{10, 8, 34, 2};
    // Both languages must reach the same counts, so a row present in one table and dropped from
    // the other shows up as a count mismatch for that language.
    for (const char* language : {"en_US", "de_DE"}) {
        TranslationScope scope(language);
        // ASSERT ends the whole test: without a loaded table every text would be its id or empty
        // and the counts would mean nothing.
        ASSERT_TRUE(scope.loaded()) << language;
        std::array<int, 4> named{}, explained{}, advised{};
        // Codes 0 to 255 are checked here; higher flag bits such as the 0x8000 of a cleared state
        // are left to MessagesByCode.
        for (int code = 0; code < 256; ++code) {
            const auto entry = messageDecode(static_cast<uint16_t>(code));
            const auto level = static_cast<size_t>(entry.level);
            const QString name = DeviceMessageText::name(entry);
            const QString explanation = DeviceMessageText::explanation(entry);
            const QString advice = DeviceMessageText::courseOfAction(entry);
            // Even an unlisted code has a name, its bit in hexadecimal.
            EXPECT_FALSE(name.isEmpty()) << code;
            // An empty explanation or advice does not match looksLikeId, so only a text that fell
            // back to its id fails here.
            for (const QString& text : {name, explanation, advice})
                EXPECT_FALSE(looksLikeId(text)) << language << " code " << code << ": " << text.toStdString();
            // A hexadecimal name marks an unlisted message, which must then carry no other text.
            if (isHexName(name)) {
                // arg(value, 16, 16, '0') pads the bit value, not its index, to 16 digits in base
                // 16: a bit of 1 << 12 gives "0000000000001000".
                EXPECT_EQ(name, QStringLiteral("%1").arg(entry.bit, 16, 16, QLatin1Char('0'))) << code;
                EXPECT_TRUE(explanation.isEmpty() && advice.isEmpty()) << code;
            } else {
                // Only messages with a table name are counted, so the sums compare directly with
                // kNamed.
                ++named[level];
            }
            // Counted regardless of the name; after the check above an unlisted code adds 0 to
            // both counts.
            explained[level] += explanation.isEmpty() ? 0 : 1;
            advised[level] += advice.isEmpty() ? 0 : 1;
        }
        // std::array compares all four levels at once and prints both arrays on a mismatch.
        EXPECT_EQ(named, kNamed) << language;
        EXPECT_EQ(explained, kExplained) << language;
        EXPECT_EQ(advised, kAdvised) << language;
    }
}

// Each expected text comes through tr(), so an id missing from the English table fails twice, in
// tr() and as a mismatch. The rows pin which id each code uses, including explanation ids that
// differ from the name's, such as the classic switch-difference texts or a power-on name with a
// hard-reset explanation.
TEST(DeviceMessageTextTest, MessagesByCode)
{
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    struct Case {
        uint16_t code;
        QString name, explanation, advice;
    };
    // Built after the English scope is loaded, since tr() resolves each id while the rows are
    // constructed.
    const Case table[] = {
        {161, tr("simple_error_range_select_error"), tr("simple_error_explanation_range_select_error"),
         tr("simple_error_coa_range_select_error")},
        // A cleared state names the same message.
        {0x8000 | 161, tr("simple_error_range_select_error"), tr("simple_error_explanation_range_select_error"),
         tr("simple_error_coa_range_select_error")},
        {192, tr("critical_error_mc_periferal"), tr("critical_error_explanation_mc_periferal"),
         tr("critical_error_coa_mc_periferal")},
        {201, tr("critical_error_own_ir_channel_diff"), tr("critical_error_explanation_own_ir_channel_diff"),
         tr("critical_error_coa_own_ir_channel_diff")},
        {204, "0000000000001000", "", ""},
        {220, "0000000010000000", "", ""},
        {160, tr("simple_error_switch_difference"), tr("simple_error_explanation_classic_switch_difference"),
         tr("simple_error_coa_classic_switch_difference")},
        {128, "0000000000000001", "", ""},
        // Measuring-limit warnings: even bits upper, odd bits lower limit; value b / 4 + 1.
        {64, "Measuring value 1: upper limit active", "", ""},
        {67, "Measuring value 1: lower limit active", "", ""},
        {76, "Measuring value 4: upper limit active", "", ""},
        {77, "Measuring value 4: lower limit active", "", ""},
        {80, "0000000000010000", "", ""},
        {82, tr("warning_system_temperature_high"), tr("warning_explanation_system_temperature_high"),
         tr("warning_coa_system_temperature_too_high")},
        {86, tr("warning_system_parameter_inoperative"), tr("warning_explanation_system_parameter_inoperative"),
         tr("warning_coa_system_parapeter_inoperative")},
        {98, tr("warning_switch_difference"), tr("warning_explanation_classic_switch_difference"),
         tr("warning_coa_classic_switch_difference")},
        {125, tr("warning_security_functions_unlocked"), tr("warning_explanation_security_function_unlocked"),
         tr("warning_coa_security_function_unlocked")},
        {0, "0000000000000001", "", ""},
        {1, tr("information_startup_power_on"), tr("information_explanation_startup_hard_reset"), ""},
        {3, tr("information_startup_watchdow_reset"), tr("information_explanation_startup_watchdog_reset"),
         tr("information_coa_startup_watchdog_reset")},
        {11, tr("information_message_counter_cleared"), tr("information_explanation_message_counter_cleared"), ""},
    };
    // All three texts of the decoded entry are checked per case, with the code printed on failure.
    for (const Case& c : table) {
        const auto entry = messageDecode(c.code);
        EXPECT_EQ(DeviceMessageText::name(entry), c.name) << c.code;
        EXPECT_EQ(DeviceMessageText::explanation(entry), c.explanation) << c.code;
        EXPECT_EQ(DeviceMessageText::courseOfAction(entry), c.advice) << c.code;
    }
}

// The per-level functions take the bit value and agree with the entry functions; a value of
// several bits is no listed message.
TEST(DeviceMessageTextTest, PerLevelFunctionsByBitValue)
{
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    // Same string as code 204 in MessagesByCode: the per-level functions take the bit value, not
    // the code.
    EXPECT_EQ(DeviceMessageText::criticalErrorName(1ull << 12), "0000000000001000");
    EXPECT_EQ(DeviceMessageText::criticalErrorName(1ull << 4), tr("critical_error_range_test"));
    // Bit 33 of the simple errors is the message of code 161; the entry function serves as the
    // reference instead of a repeated tr().
    EXPECT_EQ(DeviceMessageText::simpleErrorName(1ull << 33), DeviceMessageText::name(messageDecode(161)));
    // Bit 13 is code 77 of the earlier table: 13 / 4 + 1 gives value 4, and an odd bit gives the
    // lower limit.
    EXPECT_EQ(DeviceMessageText::warningName(1ull << 13), "Measuring value 4: lower limit active");
    EXPECT_EQ(DeviceMessageText::warningName(1ull << 61), tr("warning_security_functions_unlocked"));
    // 3 sets bits 0 and 1 together; no message matches, so the value itself is printed as 16
    // hexadecimal digits.
    EXPECT_EQ(DeviceMessageText::warningName(3), "0000000000000003");
    // Bit 18 is the system-temperature warning of code 82 above; its advice id ends in "too_high",
    // unlike the explanation id.
    EXPECT_EQ(DeviceMessageText::warningExplanation(1ull << 18), tr("warning_explanation_system_temperature_high"));
    EXPECT_EQ(DeviceMessageText::warningCourseOfAction(1ull << 18), tr("warning_coa_system_temperature_too_high"));
    // A measuring-limit warning has a name but no explanation, so an empty QString comes back.
    EXPECT_EQ(DeviceMessageText::warningExplanation(1ull << 13), QString());
    EXPECT_EQ(DeviceMessageText::warningCourseOfAction(1ull << 20), QString());
    EXPECT_EQ(DeviceMessageText::informationName(1ull << 4), tr("information_startup_bod_reset"));
    // The top bit shows the full 64-bit width of the fallback, with the leading 8.
    EXPECT_EQ(DeviceMessageText::informationName(1ull << 63), "8000000000000000");
}

// Literal German strings rather than tr(), so the wording itself is checked, including the
// composed measuring-limit name of code 77.
TEST(DeviceMessageTextTest, GermanTexts)
{
    TranslationScope german("de_DE");
    ASSERT_TRUE(german.loaded());
    EXPECT_EQ(DeviceMessageText::name(messageDecode(161)), "Fehler der Bereichswahl");
    EXPECT_EQ(DeviceMessageText::name(messageDecode(77)), "Messwert 4: untere Grenze aktiv");
    EXPECT_EQ(DeviceMessageText::name(messageDecode(1)), "Start nach dem Einschalten");
}

// A listed object has both a name and a group; each unlisted id in the table gives an empty name
// together with no group, as the neighbour rows show.
TEST(ParameterNamingTest, ObjectNamesAndGroups)
{
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    // Constructed after the English table is installed; the German part of the next test shows its
    // texts are looked up per call.
    const Parameter::Naming naming;
    struct Case {
        uint16_t id;
        QString name;
        std::optional<uint32_t> group;
    };
    const Case table[] = {
        {128, "Modbus address", 256},
        {133, "Modbus communication settings", 256},
        {138, "Modbus termination", 256},
        {521, "Output signal 1", 512},
        {522, "Integration time 1", 512},
        {531, "Signal range - start value 1", 512},
        {565, "Signal range - end value 2", 512},
        {586, "Integration time 3", 512},
        {629, "Signal range - end value 4", 512},
        {768, "Channel of current output 1", 512},
        {778, "Error current value 1", 512},
        {832, "Channel of current output 2", 512},
        {839, "Error current 2", 512},
        {2080, "Current output range", 512},
        // Neighbours of listed objects and the next block after output 4.
        {0, "", std::nullopt},
        {520, "", std::nullopt},
        {523, "", std::nullopt},
        {649, "", std::nullopt},
        {769, "", std::nullopt},
        {779, "", std::nullopt},
    };
    // parameterGroup returns a std::optional, so an unlisted id compares as std::nullopt rather
    // than 0.
    for (const Case& c : table) {
        EXPECT_EQ(naming.parameterName(c.id), c.name) << c.id;
        EXPECT_EQ(naming.parameterGroup(c.id), c.group) << c.id;
    }
}

TEST(ParameterNamingTest, GroupAndSafetyParameterNames)
{
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    const Parameter::Naming naming;
    EXPECT_EQ(naming.groupName(1), "Common safety settings");
    EXPECT_EQ(naming.groupName(32), "Safety parameter - Range D");
    EXPECT_EQ(naming.groupName(1024), "Measurements");
    // 3 combines the named 1 with bit 1 and gets no name, like 0 and the high values shown.
    for (const uint32_t unnamed : {0u, 3u, 2048u, 0x80000000u})
        EXPECT_EQ(naming.groupName(unnamed), QString()) << unnamed;

    // Some SafetyParamId members have a name while others, like the gain check period and blocking
    // time, give an empty QString, as does a value cast from 1.
    EXPECT_EQ(naming.safetyParameterName(SafetyParamId::IntensityThreshold), "Intensity switching threshold");
    EXPECT_EQ(naming.safetyParameterName(SafetyParamId::FFDT), "Flame failure detection time");
    EXPECT_EQ(naming.safetyParameterName(SafetyParamId::ForceFailureShutdown), "Forced shutdown on failure");
    EXPECT_EQ(naming.safetyParameterName(SafetyParamId::GainOversteerCheckPeriod1), QString());
    EXPECT_EQ(naming.safetyParameterName(SafetyParamId::GainBlockingTime), QString());
    EXPECT_EQ(naming.safetyParameterName(static_cast<SafetyParamId>(1)), QString());

    // The German scope opens after naming was built and while the English scope is still alive,
    // yet the texts below are German: names come from the table installed at call time.
    TranslationScope german("de_DE");
    ASSERT_TRUE(german.loaded());
    EXPECT_EQ(naming.parameterName(586), "Integrationszeit 3");
    EXPECT_EQ(naming.parameterName(832), "Kanal des Stromausgangs 2");
    EXPECT_EQ(naming.safetyParameterName(SafetyParamId::FilterUV), "Filter des UV-Kanals");
}

} // namespace

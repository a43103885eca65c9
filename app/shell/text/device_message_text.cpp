/*
 * Maps a flame-monitor message, given as its level and a 64-bit value with one bit set, to
 * translated texts. Four constant tables, one per level, hold the translation ids of each listed
 * bit; find() turns the value into its bit number and searches the level's table, and the public
 * functions translate what it returns. Names fall back to the value in hexadecimal, explanations
 * and courses of action to an empty string. Warnings below bit 16 skip the table and get a counted
 * name built from the bit number.
 */
#include "shell/text/device_message_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <bit>
#include <span>

namespace DeviceMessageText {

namespace {

// The three texts of one message bit; a null id means the message has no such text.
struct Texts {
    // Bit number counted from the least significant bit, 0 to 63; matched against bitNumber() of
    // the value, not against the value itself.
    int bit;
    // Translation id of the name; every row sets it, so nameIn() translates it without a null
    // check.
    const char* name;
    // Translation id of the explanation; read through text(), which turns a null id into an empty
    // string.
    const char* explanation;
    // Translation id of the course of action; several information rows leave it null.
    const char* courseOfAction;
};

// Critical errors occupy bits 0 to 9; any other critical-error bit, such as bit 10, finds no row
// and is named by its hex value, with empty explanation and course of action.
constexpr Texts kCriticalErrors[] = {
    {0, QT_TRID_NOOP("critical_error_mc_periferal"), QT_TRID_NOOP("critical_error_explanation_mc_periferal"),
     QT_TRID_NOOP("critical_error_coa_mc_periferal")},
    {1, QT_TRID_NOOP("critical_error_mc_plausi_tests"), QT_TRID_NOOP("critical_error_explanation_mc_plausi_tests"),
     QT_TRID_NOOP("critical_error_coa_mc_plausi_tests")},
    {2, QT_TRID_NOOP("critical_error_mc_self_tests"), QT_TRID_NOOP("critical_error_explanation_mc_self_tests"),
     QT_TRID_NOOP("critical_error_coa_mc_self_tests")},
    {3, QT_TRID_NOOP("critical_error_mc_compare"), QT_TRID_NOOP("critical_error_explanation_mc_compare"),
     QT_TRID_NOOP("critical_error_coa_mc_compare")},
    {4, QT_TRID_NOOP("critical_error_range_test"), QT_TRID_NOOP("critical_error_explanation_range_test"),
     QT_TRID_NOOP("critical_error_coa_range_test")},
    {5, QT_TRID_NOOP("critical_error_own_other_relais"), QT_TRID_NOOP("critical_error_explanation_own_other_relais"),
     QT_TRID_NOOP("critical_error_coa_own_other_relais")},
    {6, QT_TRID_NOOP("critical_error_own_uv_channel"), QT_TRID_NOOP("critical_error_explanation_own_uv_channel"),
     QT_TRID_NOOP("critical_error_coa_own_uv_channel")},
    {7, QT_TRID_NOOP("critical_error_own_ir_channel"), QT_TRID_NOOP("critical_error_explanation_own_ir_channel"),
     QT_TRID_NOOP("critical_error_coa_own_ir_channel")},
    {8, QT_TRID_NOOP("critical_error_own_uv_channel_diff"), QT_TRID_NOOP("critical_error_explanation_own_uv_channel_diff"),
     QT_TRID_NOOP("critical_error_coa_own_uv_channel_diff")},
    {9, QT_TRID_NOOP("critical_error_own_ir_channel_diff"), QT_TRID_NOOP("critical_error_explanation_own_ir_channel_diff"),
     QT_TRID_NOOP("critical_error_coa_own_ir_channel_diff")},
};

// Simple errors start at bit 32, so their values are 1 << 32 and above and need the full 64-bit
// type.
constexpr Texts kSimpleErrors[] = {
    {32, QT_TRID_NOOP("simple_error_switch_difference"), QT_TRID_NOOP("simple_error_explanation_classic_switch_difference"),
     QT_TRID_NOOP("simple_error_coa_classic_switch_difference")},
    {33, QT_TRID_NOOP("simple_error_range_select_error"), QT_TRID_NOOP("simple_error_explanation_range_select_error"),
     QT_TRID_NOOP("simple_error_coa_range_select_error")},
    {34, QT_TRID_NOOP("simple_error_single_channel_mode_active"),
     QT_TRID_NOOP("simple_error_explanation_single_channel_mode_active"),
     QT_TRID_NOOP("simple_error_coa_single_channel_mode_active")},
    {35, QT_TRID_NOOP("simple_error_non_volatile_lockout_active"),
     QT_TRID_NOOP("simple_error_explanation_non_volatile_lockout_active"),
     QT_TRID_NOOP("simple_error_coa_non_volatile_lockout_active")},
    {36, QT_TRID_NOOP("simple_error_update_only_safety_circuit"), QT_TRID_NOOP("simple_error_explanation_update_only_fm"),
     QT_TRID_NOOP("simple_error_coa_update_only_fm")},
    {37, QT_TRID_NOOP("simple_error_update_enabled_safety_circuit"),
     QT_TRID_NOOP("simple_error_explanation_update_enabled_fm"), QT_TRID_NOOP("simple_error_coa_update_enabled_fm")},
    {38, QT_TRID_NOOP("simple_error_first_start_after_update_safety_circuit"),
     QT_TRID_NOOP("simple_error_explanation_first_start_afer_update_fm"),
     QT_TRID_NOOP("simple_error_coa_first_start_afer_update_fm")},
    {39, QT_TRID_NOOP("simple_error_single_channel_mode_active_relais_error"),
     QT_TRID_NOOP("simple_error_explanation_single_channel_mode_active_relais_error"),
     QT_TRID_NOOP("simple_error_coa_single_channel_mode_active_relais_error")},
};

// Bits 0 to 15 of the warnings are the measuring-limit warnings, named by a counted text.
constexpr Texts kWarnings[] = {
    {18, QT_TRID_NOOP("warning_system_temperature_high"), QT_TRID_NOOP("warning_explanation_system_temperature_high"),
     QT_TRID_NOOP("warning_coa_system_temperature_too_high")},
    {19, QT_TRID_NOOP("warning_system_temperature_low"), QT_TRID_NOOP("warning_explanation_system_temperature_low"),
     QT_TRID_NOOP("warning_coa_system_temperature_too_low")},
    {21, QT_TRID_NOOP("warning_ds_hardware_fault_3"), QT_TRID_NOOP("warning_explanation_ds_hardware_fault_3"),
     QT_TRID_NOOP("warning_coa_ds_hardware_fault_3")},
    {22, QT_TRID_NOOP("warning_system_parameter_inoperative"),
     QT_TRID_NOOP("warning_explanation_system_parameter_inoperative"),
     QT_TRID_NOOP("warning_coa_system_parapeter_inoperative")},
    {25, QT_TRID_NOOP("warning_configuration_error"), QT_TRID_NOOP("warning_explanation_error_in_configuration"),
     QT_TRID_NOOP("warning_coa_error_in_configuration")},
    {26, QT_TRID_NOOP("warning_firmware_version_mismatch"), QT_TRID_NOOP("warning_explanation_firmware_version_mismatch"),
     QT_TRID_NOOP("warning_coa_firmware_version_mismatch")},
    {27, QT_TRID_NOOP("warning_auth_error_ds_fm"), QT_TRID_NOOP("warning_explanation_auth_error_ds_fm"),
     QT_TRID_NOOP("warning_coa_auth_error_ds_fm")},
    {31, QT_TRID_NOOP("warning_firmware_inoperative"), QT_TRID_NOOP("warning_explanation_firmware_inoperative"),
     QT_TRID_NOOP("warning_coa_firmware_inoperative")},
    {32, QT_TRID_NOOP("warning_switch_cycle_limit_nearly_reached"),
     QT_TRID_NOOP("warning_explanation_switch_cycle_limit_nearly_reached"),
     QT_TRID_NOOP("warning_coa_switch_cycle_limit_nearly_reached")},
    {33, QT_TRID_NOOP("warning_switch_cycle_limit_reached"), QT_TRID_NOOP("warning_explanation_switch_cycle_limit_reached"),
     QT_TRID_NOOP("warning_coa_switch_cycle_limit_reached")},
    {34, QT_TRID_NOOP("warning_switch_difference"), QT_TRID_NOOP("warning_explanation_classic_switch_difference"),
     QT_TRID_NOOP("warning_coa_classic_switch_difference")},
    {35, QT_TRID_NOOP("warning_harmonic_signal_detected"), QT_TRID_NOOP("warning_explanation_harmonic_signal_detected"),
     QT_TRID_NOOP("warning_coa_harmonic_signal_detected")},
    {36, QT_TRID_NOOP("warning_autolearn_invalid_command"), QT_TRID_NOOP("warning_explanation_autolearn_invalid_command"),
     QT_TRID_NOOP("warning_coa_autolearn_invalid_command")},
    {37, QT_TRID_NOOP("warning_autolearn_too_short"), QT_TRID_NOOP("warning_explanation_autolearn_too_short"),
     QT_TRID_NOOP("warning_coa_autolearn_too_short")},
    {38, QT_TRID_NOOP("warning_autolearn_too_long"), QT_TRID_NOOP("warning_explanation_autolearn_too_long"),
     QT_TRID_NOOP("warning_coa_autolearn_too_long")},
    {39, QT_TRID_NOOP("warning_autolearn_ffdt_changed"), QT_TRID_NOOP("warning_explanation_autolearn_ffdt_changed"),
     QT_TRID_NOOP("warning_coa_autolearn_ffdt_changed")},
    {40, QT_TRID_NOOP("warning_autolearn_range_changed"), QT_TRID_NOOP("warning_explanation_autolearn_range_changed"),
     QT_TRID_NOOP("warning_coa_autolearn_range_changed")},
    {41, QT_TRID_NOOP("warning_autolearn_icom_error"), QT_TRID_NOOP("warning_explanation_autolearn_icom_error"),
     QT_TRID_NOOP("warning_coa_autolearn_icom_error")},
    {42, QT_TRID_NOOP("warning_autolearn_low_intensity"), QT_TRID_NOOP("warning_explanation_autolearn_low_intensity"),
     QT_TRID_NOOP("warning_coa_autolearn_low_intensity")},
    {43, QT_TRID_NOOP("warning_autolearn_low_intensity_difference"),
     QT_TRID_NOOP("warning_explanation_autolearn_low_intensity_difference"),
     QT_TRID_NOOP("warning_coa_autolearn_low_intensity_difference")},
    {44, QT_TRID_NOOP("warning_autolearn_during_device_failure"),
     QT_TRID_NOOP("warning_explanation_autolearn_during_device_failure"),
     QT_TRID_NOOP("warning_coa_autolearn_during_device_failure")},
    {45, QT_TRID_NOOP("warning_system_temperature_too_high_for_too_long"),
     QT_TRID_NOOP("warning_explanation_system_temperature_too_high_for_too_long"),
     QT_TRID_NOOP("warning_coa_system_temperature_too_high_for_too_long")},
    {46, QT_TRID_NOOP("warning_error_in_device_history"), QT_TRID_NOOP("warning_explanation_error_in_device_history"),
     QT_TRID_NOOP("warning_coa_error_in_device_history")},
    {47, QT_TRID_NOOP("warning_update_only_com_circuit"), QT_TRID_NOOP("warning_explanation_update_only_ds"),
     QT_TRID_NOOP("warning_coa_update_only_ds")},
    {48, QT_TRID_NOOP("warning_internal_com_error"), QT_TRID_NOOP("warning_explanation_error_internal_communication"),
     QT_TRID_NOOP("warning_coa_error_internal_communication")},
    {49, QT_TRID_NOOP("warning_bluetooth_module_error"), QT_TRID_NOOP("warning_explanation_bluetooth_module_error"),
     QT_TRID_NOOP("warning_coa_bluetooth_module_error")},
    {50, QT_TRID_NOOP("warning_bluetooth_firmware_invalid"), QT_TRID_NOOP("warning_explanation_bluetooth_firmware_invalid"),
     QT_TRID_NOOP("warning_coa_bluetooth_firmware_invalid")},
    {53, QT_TRID_NOOP("warning_new_auditlog_message"), QT_TRID_NOOP("warning_explanation_new_auditlog_message"),
     QT_TRID_NOOP("warning_coa_new_auditlog_message")},
    {54, QT_TRID_NOOP("warning_auditlog_processing_error"), QT_TRID_NOOP("warning_explanation_error_processing_auditlog"),
     QT_TRID_NOOP("warning_coa_error_processing_auditlog")},
    {55, QT_TRID_NOOP("warning_auditlog_unread_critical_message_overwritten"),
     QT_TRID_NOOP("warning_explanation_auditlog_unread_critical_message_overwritten"),
     QT_TRID_NOOP("warning_coa_auditlog_unread_critical_message_overwritten")},
    {56, QT_TRID_NOOP("warning_auditlog_warnlevel_reached_uncritical"),
     QT_TRID_NOOP("warning_explanation_auditlog_warning_level_uncritical"),
     QT_TRID_NOOP("warning_coa_auditlog_warning_level_uncritical")},
    {57, QT_TRID_NOOP("warning_auditlog_warnlevel_reached_relevant"),
     QT_TRID_NOOP("warning_explanation_auditlog_warning_level_relevant"),
     QT_TRID_NOOP("warning_coa_auditlog_warning_level_relevant")},
    {58, QT_TRID_NOOP("warning_auditlog_warnlevel_reached_critical"),
     QT_TRID_NOOP("warning_explanation_auditlog_warning_level_critical"),
     QT_TRID_NOOP("warning_coa_auditlog_warning_level_critical")},
    {61, QT_TRID_NOOP("warning_security_functions_unlocked"), QT_TRID_NOOP("warning_explanation_security_function_unlocked"),
     QT_TRID_NOOP("warning_coa_security_function_unlocked")},
};

// Information messages list bits 1 to 4 and 8 to 11, leaving bit 0 and bits 5 to 7 unlisted. Bits
// 1, 2 and 8 to 11 carry no course of action, so courseOfAction() is empty for them.
constexpr Texts kInformation[] = {
    {1, QT_TRID_NOOP("information_startup_power_on"), QT_TRID_NOOP("information_explanation_startup_hard_reset"), nullptr},
    {2, QT_TRID_NOOP("information_startup_external_reset"), QT_TRID_NOOP("information_explanation_startup_soft_reset"),
     nullptr},
    {3, QT_TRID_NOOP("information_startup_watchdow_reset"), QT_TRID_NOOP("information_explanation_startup_watchdog_reset"),
     QT_TRID_NOOP("information_coa_startup_watchdog_reset")},
    {4, QT_TRID_NOOP("information_startup_bod_reset"), QT_TRID_NOOP("information_explanation_startup_bod_reset"),
     QT_TRID_NOOP("information_coa_startup_bod_reset")},
    {8, QT_TRID_NOOP("information_simulation_test_running"),
     QT_TRID_NOOP("information_explanation_simulation_test_running"), nullptr},
    {9, QT_TRID_NOOP("information_parameter_modification_stored"),
     QT_TRID_NOOP("information_explanation_parameter_modification_stored"), nullptr},
    {10, QT_TRID_NOOP("information_message_log_cleared"), QT_TRID_NOOP("information_explanation_message_log_cleared"),
     nullptr},
    {11, QT_TRID_NOOP("information_message_counter_cleared"),
     QT_TRID_NOOP("information_explanation_message_counter_cleared"), nullptr},
};

// The measuring-limit warnings: bit b belongs to measured value b / 4 + 1.
constexpr int kMeasureLimitBits = 16;

// The bit number of a single-bit value, or -1 for zero or several bits.
int bitNumber(uint64_t bit) { return std::has_single_bit(bit) ? std::countr_zero(bit) : -1; }

// Returns the row for a single-bit value, or null. Zero or a multi-bit value gives -1, which no
// row holds, so such values are never found; 1 << 33 in the simple-error table finds the row with
// bit 33. Bit numbers are unique within each table, so the first match is the only one.
const Texts* find(std::span<const Texts> table, uint64_t bit)
{
    const int number = bitNumber(bit);
    const auto it = std::find_if(table.begin(), table.end(), [number](const Texts& t) { return t.bit == number; });
    return it == table.end() ? nullptr : &*it;
}

// Formats the value, not the bit number, as 16 lower-case hex digits padded with zeros: 1 << 40
// gives "0000010000000000", and a multi-bit value such as 0x3 gives "0000000000000003".
QString hexName(uint64_t bit) { return QStringLiteral("%1").arg(bit, 16, 16, QLatin1Char('0')); }

// A null id yields an empty string instead of reaching qtTrId.
QString text(const char* id) { return id ? qtTrId(id) : QString(); }

// Shared by the table-only name functions; an unfound value falls back to hexName(), so an
// unlisted message still gets a visible name.
QString nameIn(std::span<const Texts> table, uint64_t bit)
{
    const Texts* texts = find(table, bit);
    return texts ? qtTrId(texts->name) : hexName(bit);
}

// An unfound value gives the same empty result as a listed row with a null explanation; callers
// cannot tell the two apart.
QString explanationIn(std::span<const Texts> table, uint64_t bit)
{
    const Texts* texts = find(table, bit);
    return texts ? text(texts->explanation) : QString();
}

// Same lookup as explanationIn(), reading the third text.
QString courseOfActionIn(std::span<const Texts> table, uint64_t bit)
{
    const Texts* texts = find(table, bit);
    return texts ? text(texts->courseOfAction) : QString();
}

// Picks the level's table for the entry-based explanation() and courseOfAction(); an unknown level
// gets an empty span, in which find() finds nothing, so both texts come out empty. Warnings map to
// kWarnings here, so the measuring-limit bits have neither text.
std::span<const Texts> tableOf(int level)
{
    switch (level) {
    case MessageLog::CriticalError:
        return kCriticalErrors;
    case MessageLog::SimpleError:
        return kSimpleErrors;
    case MessageLog::Warning:
        return kWarnings;
    case MessageLog::Information:
        return kInformation;
    default:
        return {};
    }
}

} // namespace

// Each name is looked up only in its level's table, so one bit number can mean different messages:
// bit 1 is a critical error in one table and a start-up message in the information table.
QString criticalErrorName(uint64_t bit) { return nameIn(kCriticalErrors, bit); }
QString simpleErrorName(uint64_t bit) { return nameIn(kSimpleErrors, bit); }
QString informationName(uint64_t bit) { return nameIn(kInformation, bit); }

// Measuring-limit bits are handled before the table, and kWarnings has no row below bit 18, so the
// two paths never overlap.
QString warningName(uint64_t bit)
{
    const int number = bitNumber(bit);
    // Only single-bit values 1 << 0 to 1 << 15 pass; the -1 of zero or multi-bit values fails the
    // first test and falls through to the table, which then yields the hex name.
    if (number >= 0 && number < kMeasureLimitBits) {
        // Four bits per measured value: bit 6 gives 6 / 4 + 1 = 2 and, being even, the upper-limit
        // text; bit 7 also gives 2 but the lower-limit text. The value goes in as the count for
        // the translation.
        const int value = number / 4 + 1;
        return number % 2 == 0 ? qtTrId("warning_measure_upper_limit_active", value)
                               : qtTrId("warning_measure_lower_limit_active", value);
    }
    return nameIn(kWarnings, bit);
}

// Unlike name(), these take no level and always search the warning table; for a measuring-limit
// bit both return empty.
QString warningExplanation(uint64_t bit) { return explanationIn(kWarnings, bit); }
QString warningCourseOfAction(uint64_t bit) { return courseOfActionIn(kWarnings, bit); }

// Dispatches on level to the per-level name functions, so warnings get the measuring-limit
// handling; an unknown level is named by its hex value.
QString name(const MessageLog::LogEntry& entry)
{
    switch (entry.level) {
    case MessageLog::CriticalError:
        return criticalErrorName(entry.bit);
    case MessageLog::SimpleError:
        return simpleErrorName(entry.bit);
    case MessageLog::Warning:
        return warningName(entry.bit);
    case MessageLog::Information:
        return informationName(entry.bit);
    default:
        return hexName(entry.bit);
    }
}

// Empty for an unknown level, an unlisted bit, or a row without this text.
QString explanation(const MessageLog::LogEntry& entry) { return explanationIn(tableOf(entry.level), entry.bit); }

// Same path as explanation(), reading the course-of-action id; information bit 1 << 1 gives empty
// here.
QString courseOfAction(const MessageLog::LogEntry& entry) { return courseOfActionIn(tableOf(entry.level), entry.bit); }

} // namespace DeviceMessageText

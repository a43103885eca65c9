/*
 * Turns one diagnosis record into the text cells of a recording row and gives the names of those
 * columns. names() and appendCells() must walk the fields in the same order: 20 fixed columns,
 * then four per self-check, so a column added to one needs the same place in the other. The check
 * tables map each check number to a name and, through kServiceCheckGroup, to a shared group of
 * error-bit names. errorBitNames finds the check in the top byte of the info word and names the
 * set bits among the lower 24. All tables are constexpr or function-local statics built once.
 */
#include "data/live/service_columns.h"

#include "link/string_from.h"

#include <QString>

#include <array>
#include <string_view>

namespace ServiceColumns {

namespace {

using ErrorBitGroup = std::vector<std::string_view>;

// Indexed by check number 0..18; the same order gives the four per-check column names and the
// check's place in kServiceCheckGroup.
constexpr std::array<std::string_view, IntensityReader::CheckCount> kServiceCheckNames{
    "OwnAnalogUV",        "OwnAnalogIR",   "OtherAnalog",          "AnalogDiffUV",     "AnalogDiffIR",
    "MCPeripheral",       "MCPlausi",      "MCSelfTest",           "AdditionalInfo",   "SwitchDiff",
    "MCCompare",          "OwnRelaisNotClosed", "OtherRelaisNotClosed", "RangeTest", "HarmonicSignal",
    "RangeInput",         "OwnRelaisNotOpen", "OtherRelaisNotOpen", "BothRelaisNotOpen",
};

// Check number -> name group of its error bits.
constexpr std::array<size_t, IntensityReader::CheckCount> kServiceCheckGroup{0, 0, 0, 1, 1, 2, 3, 4, 5, 6,
                                                                       7, 8, 8, 9, 10, 11, 8, 8, 8};

// The error-bit names of each group in bit order, spelled as the device firmware spells them.
const std::vector<ErrorBitGroup>& serviceGroups()
{
    // Group indexes 0..11 from kServiceCheckGroup select these entries in order; groups 1, 6, 10
    // and 11 hold one name each. Several checks share a group: checks 11, 12, 16, 17 and 18 all
    // use the two relay warnings.
    static const std::vector<ErrorBitGroup> table{
        {"ADC_TEST_AMPLITUDE_HIGH", "ADC_TEST_AMPLITUDE_LOW", "ADC_TEST_FREQENCY_HIGH", "ADC_TEST_FREQENCY_LOW",
         "ANALOG_SWITCH_DEACTIVATION", "ADC_GAIN_DC_OVERFLOW", "ADC_HARMONIC_SIGNAL", "ADC_HARMONIC_MISMATCH",
         "ADC_GAIN_NOT_VALID", "ADC_DATA_FAULT", "ADC_TIMING_ERROR", "SHUTTER_CONTROL_FAILED",
         "SHUTTER_TEST_INTENSITY_TO_HIGH"},
        {"ADC_TEST_DIFFERENCE_TOO_HIGH"},
        {"HAL_ERROR_IO_FOTOSIGNAL_BLOCKING", "HAL_ERROR_IO_TESTSIGNAL_BLOCKING", "HAL_ERROR_IO_TESTSIGNAL_PROCESSING",
         "STATE_DIFFERENCE_EXTERNAL", "STATE_DIFFERENCE_INTERNAL", "INTERNAL_PLAUSIBILITY", "ADC_GAIN_WRONG_GAIN",
         "HAL_WARN_RELAIS_OWN_READ", "HAL_WARN_RELAIS_OWN_MISMATCH", "HAL_WARN_RELAIS_OTHER_MISMATCH",
         "ADC_OWN_SPI_PROCESSING_ERROR", "ADC_OTHER_SPI_PROCESSING_ERROR", "UV_TUBE_FEEDBACK_OUT_OF_RANGE",
         "UV_TUBE_DRIVER_FAILURE", "UV_TUBE_PULSE_READ_FAILURE", "ADC_OWN_DATA_FAULTY", "ADC_OWN_TIMING_ERROR",
         "POWER_ADC_SUPPLY_TEST_ERROR", "ADC_OTHER_GAIN_WRONG_GAIN"},
        {"GATEWAY_INIT_ERROR", "GATEWAY_EXECUTE_ERROR", "GET_FUNCTION_ERROR", "COMMUNICATION_STATE_ERROR",
         "PARAMETER_ERROR", "INTENSITY_DIFFERENCE_ERROR"},
        {"TASK_COUNTER_OTHER_MC_ERROR", "LOOP_COUNTER_OTHER_MC_ERROR", "TASK_COUNTER_ERROR", "PARAMETERS_RANGE_A_ERROR",
         "PARAMETERS_RANGE_B_ERROR", "PARAMETERS_RANGE_C_ERROR", "PARAMETERS_RANGE_D_ERROR", "PARAMETERS_COMMON_ERROR",
         "PARAMETERS_ADMIN_DATA_ERROR", "PARAMETERS_INDEPENDENT_ERROR", "HAL_WARN_RELAIS_SELFTEST_ERROR",
         "POWER_SUPPLY_TEST_ERROR", "SLOT_FUNCTION_COUNT_OTHER_ERROR", "TASK_EXECUTION_ERROR",
         "FORCE_ERROR_SHUT_DOWN_ERROR", "MCU_PERIPHERAL_CONFIG_CHECK_ERROR"},
        {"INIT_COMMUNICATION_ERROR", "INIT_RESPONSE_ERROR", "INIT_HAL_SUCCEED_ERROR", "RECEIVE_DATA_PACKAGE_ERROR",
         "DATA_PACKAGE_SEND_ERROR", "DATA_READ_ERROR", "DATA_RECEIVE_ERROR", "EEPROM_PARAMETERS_ERROR",
         "GAIN_NOT_TESTED_VALID"},
        {"INTENSITY_SWITCH_ERROR"},
        {"FREQ_AMPLITUDE_COMPARE_ERROR", "BLOCK_INTENSITY_COMPARE_ERROR", "INTENSITY_COMPARE_ERROR", "NO_DATA_ERROR",
         "SW_COMPARE_ERROR", "SYNC_INIT_TIMEOUT_ERROR", "RANGE_DIFFRENCE_ERROR", "PARAMETER_DIFFRENCE_ERROR",
         "SYNC_CYCLE_TIMEOUT_ERROR", "SYNC_SLOT_TIMEOUT_ERROR", "SYSMODE_COMPARE_ERROR"},
        {"RELAIS_WARN_NOT_OPEN", "RELAIS_WARN_NOT_CLOSED"},
        {"RANGE_TEST_ERROR", "RANGE_DOUBLE_RANGE_ERROR", "RANGE_DIFFRENCE_ERROR"},
        {"HARMONIC_SIGNAL"},
        {"NO_RANGE_SELECTED"},
    };
    return table;
}

// Pads the digits on the left with zeros up to width and puts the prefix in front; a longer digit
// string is kept whole, not cut.
std::string servicePadded(const QString& digits, int width, const char* prefix)
{
    return std::string(prefix) + digits.rightJustified(width, QLatin1Char('0')).toStdString();
}

std::string serviceDecimal(uint64_t value)
{
    return std::to_string(value);
}

} // namespace

const std::vector<std::string>& names()
{
    // Built on the first call from the 20 fixed names and four per check, 20 + 19 × 4 = 96; a
    // function-local static is initialised once even with concurrent callers.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> n{"DeviceStatus",       "FlameStatus",        "OperatingMode",
                                   "AnalogGainUV",       "AnalogGainIR",       "ActiveRange",
                                   "Information",        "Warning",            "SimpleError",
                                   "CriticalError",      "ADSumUVMC1",         "ADSumIRMC1",
                                   "ADSumUVMC2",         "ADSumIRMC2",         "ADCTestUVPeriod",
                                   "ADCTestIRPeriod",    "ADCTestUVAmplitude", "ADCTestIRAmplitude",
                                   "ADCTestInactiveUVAmplitude", "ADCTestInactiveIRAmplitude"};
        for (const auto check : kServiceCheckNames)
            for (const char* suffix : {" - state", " - counter", " - error bits", " - error bit names"})
                n.push_back(std::string(check) + suffix);
        return n;
    }();
    return list;
}

std::string binary16(uint16_t value)
{
    // E.g. 5 gives "0b0000000000000101".
    return servicePadded(QString::number(value, 2), 16, "0b");
}

std::string hex32(uint32_t value)
{
    // E.g. 0xabc gives "0x00000ABC".
    return servicePadded(QString::number(value, 16).toUpper(), 8, "0x");
}

std::string hex64(uint64_t value)
{
    return servicePadded(QString::number(static_cast<qulonglong>(value), 16).toUpper(), 16, "0x");
}

std::string float6(float value)
{
    // QString::number ignores the locale, so the decimal point is '.'; 'g' with 6 keeps six
    // significant digits, e.g. 21.34567 gives "21.3457".
    return QString::number(static_cast<double>(value), 'g', 6).toStdString();
}

std::string stateText(uint32_t kind)
{
    switch (kind) {
    case 0:
        return "Error";
    case 1:
        return "Successful";
    case 2:
        return "Canceled";
    default:
        return "Invalid";
    }
}

const std::vector<std::string_view>& checkErrorBitNames(uint32_t check)
{
    static const ErrorBitGroup none;
    // Any number from 19 up, e.g. a top byte of 0xFF, gets the shared empty group.
    if (check >= IntensityReader::CheckCount)
        return none;
    return serviceGroups()[kServiceCheckGroup[check]];
}

std::string errorBitNames(uint32_t errorBits)
{
    // Trace: 0x0C000003 has check 12 in its top byte, which is group 8, and bits 0 and 1 set,
    // giving "RELAIS_WARN_NOT_OPEN RELAIS_WARN_NOT_CLOSED " with the trailing blank.
    const ErrorBitGroup& names = checkErrorBitNames(errorBits >> 24);
    std::string cell;
    // Stops at the group's last name and at bit 23, so bits of the check number are never read as
    // error bits and set bits without a name are dropped.
    for (size_t i = 0; i < names.size() && i < 24; ++i)
        if (errorBits & (1u << i)) {
            cell += names[i];
            cell += ' ';
        }
    return cell;
}

void appendCells(const IntensityReader::DiagnosisRecord& record, std::vector<std::string>& row)
{
    if (!record.valid) {
        // An invalid record still yields kCellCount cells, so the columns after it in the row stay
        // in place.
        row.insert(row.end(), kCellCount, "-");
        return;
    }
    // The temperature comes first, then the service cells, which must follow the order names()
    // lists; the container sizes of the record decide how many cells each loop adds.
    row.push_back(float6(record.deviceTemperature));
    row.push_back(binary16(record.deviceStatus));
    row.push_back(binary16(record.flameMonitorStatus));
    row.push_back(String::From::OperatingMode(record.systemMode));
    row.push_back(serviceDecimal(record.analogGainU));
    row.push_back(serviceDecimal(record.analogGainI));
    row.push_back(serviceDecimal(record.activeRange));
    for (const uint64_t messages : record.messages)
        row.push_back(hex64(messages));
    for (const uint32_t sum : record.adSums)
        row.push_back(serviceDecimal(sum));
    for (const uint16_t period : record.photodiodeTestPeriod)
        row.push_back(serviceDecimal(period));
    for (const uint32_t value : record.photodiodeTestValues)
        row.push_back(serviceDecimal(value));
    for (const auto& check : record.channelChecks) {
        row.push_back(stateText(check.kind));
        // The counter is the low byte of the raw check word; the info word gives both the
        // hexadecimal cell and the bit names.
        row.push_back(serviceDecimal(check.raw & 0xFF));
        row.push_back(hex32(check.info));
        row.push_back(errorBitNames(check.info));
    }
}

std::vector<std::string> cells(const IntensityReader::DiagnosisRecord& record)
{
    std::vector<std::string> row;
    row.reserve(kCellCount);
    appendCells(record, row);
    return row;
}

} // namespace ServiceColumns

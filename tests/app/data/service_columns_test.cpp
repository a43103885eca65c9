// The service diagnostics columns of recording rows: the error-bit names of each check, the
// state texts, the cell formats and the 97 cells of a row with and without a valid record.

#include "data/live/data_poll_worker.h"
#include "data/live/service_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The top byte of the word picks the check and the low bits are its error bits. The cell joins the
// names of the set bits, each followed by a space, and stays empty for a check number with no
// names (19, 32) or for set bits that have no name.
TEST(ServiceColumns, ErrorBitNameCells)
{
    struct Case {
        uint32_t errorBits;
        std::string cell;
    };
    const std::vector<Case> cases{
        {0x05000003u, "HAL_ERROR_IO_FOTOSIGNAL_BLOCKING HAL_ERROR_IO_TESTSIGNAL_BLOCKING "}, // MCPeripheral
        {0x0B000001u, "RELAIS_WARN_NOT_OPEN "},                                            // group 8
        {0x08000004u, "INIT_HAL_SUCCEED_ERROR "},                                          // group 5
        {0x0E000002u, ""},          // group 10 has one name: bit 1 has none
        {0x20FFFFFFu, ""},          // no check 32
        {0x13000001u, ""},          // no check 19
        {0x12000003u, "RELAIS_WARN_NOT_OPEN RELAIS_WARN_NOT_CLOSED "},
        {0x0D000004u, "RANGE_DIFFRENCE_ERROR "},
        {0x0A000040u, "RANGE_DIFFRENCE_ERROR "},
        {0x00001000u, "SHUTTER_TEST_INTENSITY_TO_HIGH "},
        {0x00FFE000u, ""},          // bits above group 0's thirteen names
        {0x0F000000u, ""},
    };
    // On failure the word is printed in hexadecimal, so it can be compared with the case table.
    for (const auto& c : cases)
        EXPECT_EQ(DataPollWorker::errorBitNames(c.errorBits), c.cell) << std::hex << c.errorBits;
}

// binary16 gives 16 zero-padded binary digits, and hex64 and hex32 give 16 and 8 upper-case
// zero-padded digits. float6 keeps six significant digits and switches to exponent form once that
// is too few: -1234567 becomes -1.23457e+06.
TEST(ServiceColumns, StateTextsAndFormats)
{
    EXPECT_EQ(ServiceColumns::stateText(0), "Error");
    EXPECT_EQ(ServiceColumns::stateText(1), "Successful");
    EXPECT_EQ(ServiceColumns::stateText(2), "Canceled");
    EXPECT_EQ(ServiceColumns::stateText(3), "Invalid");
    EXPECT_EQ(ServiceColumns::binary16(5), "0b0000000000000101");
    EXPECT_EQ(ServiceColumns::binary16(0xFFFF), "0b1111111111111111");
    EXPECT_EQ(ServiceColumns::hex64(4), "0x0000000000000004");
    EXPECT_EQ(ServiceColumns::hex64(0xABCDEF0123456789ull), "0xABCDEF0123456789");
    EXPECT_EQ(ServiceColumns::hex32(0x0B0000FAu), "0x0B0000FA");
    EXPECT_EQ(ServiceColumns::float6(23.5f), "23.5");
    EXPECT_EQ(ServiceColumns::float6(-1234567.0f), "-1.23457e+06");
}

// There are 20 leading names, then four per check; the indices 43 and 51 are 20 + 4·5 + 3 and 20 +
// 4·7 + 3, and 96 = 20 + 4·19 means nineteen checks.
TEST(ServiceColumns, NamesOfTheColumns)
{
    const auto& names = ServiceColumns::names();
    ASSERT_EQ(names.size(), 96u);
    EXPECT_EQ(names.front(), "DeviceStatus");
    EXPECT_EQ(names[19], "ADCTestInactiveIRAmplitude");
    EXPECT_EQ(names[20], "OwnAnalogUV - state");
    EXPECT_EQ(names[43], "MCPeripheral - error bit names");
    EXPECT_EQ(names[51], "MCSelfTest - error bit names");
    EXPECT_EQ(names.back(), "BothRelaisNotOpen - error bit names");
}

// A default record is not valid, so every one of its 97 cells shows "-".
TEST(ServiceColumns, CellsOfARow)
{
    IntensityReader::DiagnosisRecord record;
    EXPECT_EQ(ServiceColumns::cells(record), std::vector<std::string>(97, "-"));

    record.valid = true;
    record.deviceTemperature = 23.5f;
    record.deviceStatus = 5;
    record.flameMonitorStatus = 1;
    record.systemMode = 2;
    record.analogGainU = 42;
    record.analogGainI = 7;
    record.activeRange = 3;
    record.messages = {4, 0, 0, 1};
    record.adSums = {1, 2, 3, 4};
    record.photodiodeTestPeriod = {50, 60};
    record.photodiodeTestValues = {5, 6, 7, 8};
    // Each entry is {state, value, error word}. The value cell shows only the low byte (0x0203
    // gives 3), and state 5, outside 0..2, shows as Invalid.
    record.channelChecks[0] = {2, 0x0203, 0x00000001};
    record.channelChecks[1] = {1, 0x0107, 0x01000000};
    record.channelChecks[2] = {0, 0x0000, 0x02000000};
    record.channelChecks[3] = {5, 0x0509, 0x03000001};
    record.channelChecks[5] = {1, 0x0101, 0x05000003};
    const auto cells = ServiceColumns::cells(record);
    ASSERT_EQ(cells.size(), 97u);
    // There are 21 head cells: temperature, device status and flame monitor status in binary, the
    // system mode text, the two gains, the range, four messages in hex64, four AD sums, the two
    // period values and the four test values.
    const std::vector<std::string> head{"23.5", "0b0000000000000101", "0b0000000000000001", "Normal", "42", "7", "3",
                                        "0x0000000000000004", "0x0000000000000000", "0x0000000000000000",
                                        "0x0000000000000001", "1", "2", "3", "4", "50", "60", "5", "6", "7", "8"};
    EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 21), head);
    // Check n fills the four cells that start at 21 + 4n: state, value, error word and error bit
    // names.
    const auto check = [&](size_t n) { return std::vector<std::string>(cells.begin() + 21 + 4 * static_cast<long>(n),
                                                                       cells.begin() + 25 + 4 * static_cast<long>(n)); };
    EXPECT_EQ(check(0), (std::vector<std::string>{"Canceled", "3", "0x00000001", "ADC_TEST_AMPLITUDE_HIGH "}));
    EXPECT_EQ(check(1), (std::vector<std::string>{"Successful", "7", "0x01000000", ""}));
    EXPECT_EQ(check(2), (std::vector<std::string>{"Error", "0", "0x02000000", ""}));
    EXPECT_EQ(check(3), (std::vector<std::string>{"Invalid", "9", "0x03000001", "ADC_TEST_DIFFERENCE_TOO_HIGH "}));
    // Only the names cell of check 5 is compared; its word 0x05000003 gives the same two names as
    // in the error-bit table.
    EXPECT_EQ(check(5)[3], "HAL_ERROR_IO_FOTOSIGNAL_BLOCKING HAL_ERROR_IO_TESTSIGNAL_BLOCKING ");
}

// The start lies one second before 08:00:00, so the first window ends at 08:00 and the next one
// lasts eight hours. Names carry a four-digit counter.
TEST(PartFileSeries, NamesAndWindows)
{
    // 2024-03-01 07:59:59.000 UTC.
    const Time::Point start = Time::fromMSecsSinceEpoch(1709279999000);
    PartFileSeries parts("/data/run", "temp.csv", start);
    EXPECT_EQ(parts.nextFileName(start), "/data/run/temp_part0001.csv");
    EXPECT_FALSE(parts.isWindowOver(start + std::chrono::milliseconds(999)));
    EXPECT_TRUE(parts.isWindowOver(start + std::chrono::milliseconds(1000))); // 08:00:00
    const Time::Point eight = start + std::chrono::milliseconds(1000);
    EXPECT_EQ(parts.nextFileName(eight), "/data/run/temp_part0002.csv");
    EXPECT_FALSE(parts.isWindowOver(eight + std::chrono::hours(8) - std::chrono::milliseconds(1)));
    EXPECT_TRUE(parts.isWindowOver(eight + std::chrono::hours(8)));

    // Two names are already taken, so the loop draws names up to 9999; the next one shows that the
    // counter grows past four digits instead of wrapping.
    for (int i = parts.counter(); i < 9999; ++i)
        parts.nextFileName(eight);
    EXPECT_EQ(parts.nextFileName(eight), "/data/run/temp_part10000.csv");
    // reset moves the series to the new folder and starts the count again at 0001.
    parts.reset("/data/next", eight);
    EXPECT_EQ(parts.nextFileName(eight), "/data/next/temp_part0001.csv");
}

} // namespace

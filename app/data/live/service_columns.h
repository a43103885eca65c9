#pragma once

// The service diagnostics of a recording: with the diagnosis-data variable in the record mask
// every row carries 97 cells for it, the device temperature (the variable's own column) and
// 96 service columns: status words, gains, message bits, analog test values and, for each of
// the 19 self-checks of the two safety microcontrollers, its state, counter, error bits and
// the names of those bits. The tables are built once and shared by every row.

#include "shell/live/intensity_reader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ServiceColumns {

// Service columns after the temperature, and cells per row in all.
constexpr size_t kServiceColumnCount = 96;
constexpr size_t kCellCount = 1 + kServiceColumnCount;

// The 96 column names, from "DeviceStatus" to "BothRelaisNotOpen - error bit names".
const std::vector<std::string>& names();
// The 97 cells of one row; 97 times "-" when the record is not valid.
std::vector<std::string> cells(const IntensityReader::DiagnosisRecord& record);
// Appends the same cells to a row.
void appendCells(const IntensityReader::DiagnosisRecord& record, std::vector<std::string>& row);

// The names of the error bits of self-check `check` (0..18), in bit order as the device firmware
// spells them; empty for any other check number.
const std::vector<std::string_view>& checkErrorBitNames(uint32_t check);

// The names of the set error bits of the check named by the top byte, each followed by one
// space; empty for a check number above 18 and for bits the check's group has no name for.
std::string errorBitNames(uint32_t errorBits);
// 0 "Error", 1 "Successful", 2 "Canceled", anything else "Invalid".
std::string stateText(uint32_t kind);

// Cell formats.
std::string binary16(uint16_t value); // "0b" and 16 binary digits
std::string hex32(uint32_t value);    // "0x" and 8 upper-case hexadecimal digits
std::string hex64(uint64_t value);    // "0x" and 16 upper-case hexadecimal digits
std::string float6(float value);      // 6 significant digits, '.' as decimal point

} // namespace ServiceColumns

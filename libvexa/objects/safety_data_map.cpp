/*
 * Maps safety parameter ids to addresses, sizes, names and data types in the device's safety
 * memory, and converts their values between bytes and text. Two constant tables hold the name,
 * size and type of each id and are searched linearly. An address is the section base plus the id
 * plus, for range-dependent ids, the range's block offset, taken from the section and range the
 * map currently holds. Text conversion dispatches on the table's type: bytes are little-endian,
 * signed values are sign-extended from their width, and BCD shows one digit per nibble, highest
 * byte first.
 */
#include "safety_data_map.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace {

using DataType = SafetyDataMap::DataType;

// One table entry: id is the enum value, and size is the byte width used both for the address span
// and for value conversion.
struct ParamRow {
    int32_t id;
    std::string_view name;
    uint8_t size;
    DataType type;
};

// Each entry matches one SafetyParamId; an id missing here gets size 0, type Invalid and an empty
// name.
constexpr std::array<ParamRow, 41> kSafetyParams{{
    {0, "IntensityThreshold", 4, DataType::Unsigned},
    {4, "FilterUV", 1, DataType::Unsigned},
    {5, "FilterIR", 1, DataType::Unsigned},
    {6, "WeightUV", 1, DataType::Unsigned},
    {7, "FFDT", 2, DataType::Unsigned},
    {9, "MaxGainUV", 1, DataType::Unsigned},
    {10, "MaxGainIR", 1, DataType::Unsigned},
    {109, "TurnOnTime", 2, DataType::Unsigned},
    {111, "TurnOnStability", 1, DataType::Unsigned},
    {122, "IntensityThresholdHysteresis", 1, DataType::Unsigned},
    {123, "BlockIntensityThreshold", 2, DataType::Unsigned},
    {125, "BlockIntensityHysteresis", 2, DataType::Signed},
    {137, "PulseRateStartValue", 4, DataType::Unsigned},
    {141, "PulseRateEndValue", 4, DataType::Unsigned},
    {710, "ResetSwitchCounter", 1, DataType::SafeBoolean},
    {731, "KivoTime", 4, DataType::Unsigned},
    {735, "ErrorDisposalConf", 1, DataType::SafeBoolean},
    {736, "NonVolatileLockOut", 1, DataType::Boolean},
    {737, "UpdateEnable", 1, DataType::SafeBoolean},
    {738, "HarmonicTestDisable", 1, DataType::Unsigned},
    {739, "ForceFailureShutdown", 1, DataType::SafeBoolean},
    {916, "GainOversteerCheckPeriod1", 2, DataType::Unsigned},
    {918, "GainOversteerCheckPeriod2", 2, DataType::Unsigned},
    {920, "GainOversteerCheckCount1", 2, DataType::Unsigned},
    {922, "GainOversteerCheckCount2", 2, DataType::Unsigned},
    {924, "GainOversteerCheckADLevel1", 2, DataType::Unsigned},
    {926, "GainOversteerCheckADLevel2", 2, DataType::Unsigned},
    {928, "GainOversteerStrongCheckPeriod", 2, DataType::Unsigned},
    {930, "GainOversteerStrongCheckCount", 2, DataType::Unsigned},
    {932, "GainOversteerStrongCheckADLevel", 2, DataType::Unsigned},
    {934, "GainUndersteerCheckPeriod1", 2, DataType::Unsigned},
    {936, "GainUndersteerCheckPeriod2", 2, DataType::Unsigned},
    {938, "GainUndersteerCheckCount1", 2, DataType::Unsigned},
    {940, "GainUndersteerCheckCount2", 2, DataType::Unsigned},
    {942, "GainUndersteerCheckADLevel1", 2, DataType::Unsigned},
    {944, "GainUndersteerCheckADLevel2", 2, DataType::Unsigned},
    {946, "GainUndersteerRecheckCount1", 2, DataType::Unsigned},
    {948, "GainUndersteerRecheckCount2", 2, DataType::Unsigned},
    {950, "GainUndersteerRecheckADLevel1", 2, DataType::Unsigned},
    {952, "GainUndersteerRecheckADLevel2", 2, DataType::Unsigned},
    {954, "GainBlockingTime", 2, DataType::Unsigned},
}};

constexpr std::array<ParamRow, 5> kCommonParams{{
    {0, "SafetyTag", 4, DataType::Unsigned},
    {4, "DataRevision", 2, DataType::Bcd},
    {6, "ProtocolRevision", 2, DataType::Bcd},
    {8, "DeviceId", 8, DataType::Bcd},
    {16, "FirmwareVersion", 4, DataType::Bcd},
}};

// Linear search that returns the first row whose id matches, or null.
template <size_t N>
const ParamRow* find(const std::array<ParamRow, N>& table, int32_t id)
{
    const auto it = std::find_if(table.begin(), table.end(), [id](const ParamRow& row) { return row.id == id; });
    return it == table.end() ? nullptr : &*it;
}

const ParamRow* row(SafetyParamId param)
{
    return find(kSafetyParams, static_cast<int32_t>(param));
}

const ParamRow* row(CommonParamId param)
{
    return find(kCommonParams, static_cast<int32_t>(param));
}

// Widths a number can be stored in; Signed and Unsigned values of any other size print as "0" and
// fromString returns them without data.
bool isIntegerWidth(size_t size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// BCD allows no one-byte width: a one-byte Bcd parameter prints as "00" and fromString returns it
// without data.
bool isBcdWidth(size_t size)
{
    return size == 2 || size == 4 || size == 8;
}

// Byte 0 is the lowest and bytes past the eighth are ignored. Example: {0x34, 0x12} gives 0x1234.
uint64_t littleEndian(const std::vector<uint8_t>& bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes.size() && i < 8; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// Inverse of littleEndian: size bytes, lowest first, zero beyond the eighth; 0x1234 with size 2
// gives {0x34, 0x12}.
std::vector<uint8_t> littleEndianBytes(uint64_t value, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    for (size_t i = 0; i < size && i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "true"/"1" and "false"/"0" in either case; nothing else.
std::optional<bool> parseYesNo(std::string_view text)
{
    const std::string lower = lowerCase(text);
    if (lower == "true" || lower == "1")
        return true;
    if (lower == "false" || lower == "0")
        return false;
    return std::nullopt;
}

// Strips whitespace from both ends; all-blank text becomes empty.
std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a whole decimal number that fits `size` bytes as a signed or unsigned value,
// as the bits to store: blanks around it and a sign are allowed, nothing else.
std::optional<uint64_t> parseInteger(std::string_view text, size_t size, bool isSigned)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint64_t magnitude = 0;
    // Refuses a second sign, dots and inner blanks before any conversion; empty text, such as a
    // lone sign, fails here too.
    if (!allDigits(text))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const unsigned bits = static_cast<unsigned>(8 * size);
    if (!isSigned) {
        // Unsigned accepts -0 but no other negative number; for size 2 the largest value is 65535.
        const uint64_t largest = bits >= 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
        if ((negative && magnitude != 0) || magnitude > largest)
            return std::nullopt;
        return magnitude;
    }
    // For size 1 the limit is 128, so -128 passes and +128 fails.
    const uint64_t limit = uint64_t{1} << (bits - 1); // the magnitude of the most negative value
    if (negative ? magnitude > limit : magnitude >= limit)
        return std::nullopt;
    // Negative values come back as their 64-bit two's-complement pattern; littleEndianBytes keeps
    // only the low size bytes, so -2 at size 2 stores {0xFE, 0xFF}.
    return negative ? uint64_t{0} - magnitude : magnitude;
}

// Decimal digits, one per 4 bits, as many as `size` bytes hold; groups of digits may be
// separated by single dots ("01.02.03.04").
std::optional<uint64_t> parseBcd(std::string_view text, size_t size)
{
    text = trimmed(text);
    // Leading, trailing and doubled dots are refused, and single dots in between are dropped, so
    // "0102" and "01.02" give the same value.
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos)
        return std::nullopt;
    uint64_t value = 0;
    size_t digits = 0;
    for (const char c : text) {
        if (c == '.')
            continue;
        // At most two digits per byte: 4 for size 2, 16 for size 8. Fewer digits are allowed and
        // fill from the low end, so "12" at size 2 is 0x0012.
        if (c < '0' || c > '9' || ++digits > 2 * size)
            return std::nullopt;
        // Each digit takes the next nibble: "01.02" builds 0x0, 0x1, 0x10, then 0x102.
        value = value * 16 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// Returns empty text for Invalid and for a yes/no value whose data is not exactly one byte, and
// "invalid" for a byte that is neither the true nor the false code.
std::string valueText(DataType type, const SafetyParameter& parameter, uint8_t size)
{
    const auto& data = parameter.data();
    switch (type) {
    case DataType::Invalid:
        return {};
    case DataType::Boolean:
        if (data.size() != 1)
            return {};
        return data[0] == 1 ? "true" : data[0] == 0 ? "false" : "invalid";
    case DataType::SafeBoolean:
        if (data.size() != 1)
            return {};
        return data[0] == 0x33 ? "true" : data[0] == 0xCC ? "false" : "invalid";
    case DataType::Signed: {
        if (data.size() != size || !isIntegerWidth(size))
            return "0";
        // Shifts the value to the top of 64 bits and back arithmetically to sign-extend it: size 2
        // gives a shift of 48, and {0xFE, 0xFF} reads as -2.
        const unsigned shift = static_cast<unsigned>(64 - 8 * size);
        const auto value = static_cast<int64_t>(littleEndian(data) << shift) >> shift;
        return std::to_string(value);
    }
    case DataType::Unsigned:
        if (data.size() != size || !isIntegerWidth(size))
            return "0";
        return std::to_string(littleEndian(data));
    case DataType::Bcd: {
        // Wrong-sized data or a one-byte width prints as zeros over the full width. Digits go
        // highest byte first, high nibble first, so {0x02, 0x01} at size 2 prints "0102".
        const uint64_t value = data.size() == size && isBcdWidth(size) ? littleEndian(data) : 0;
        std::string text;
        for (size_t i = size; i-- > 0;) {
            const auto byte = static_cast<uint8_t>(value >> (8 * i));
            text += std::to_string(byte >> 4);
            text += std::to_string(byte & 0x0F);
        }
        return text;
    }
    }
    return {};
}

// Three outcomes: the id with no data when the type or width has no conversion, a size-0 parameter
// at the same address when the text is refused, and otherwise the id holding the converted bytes.
SafetyParameter valueFromText(DataType type, SafetyParameter::Id id, std::string_view text)
{
    const SafetyParameter parameter(id);
    // Text that is no value of the parameter: size 0, so that no write can carry it.
    const SafetyParameter refused({id.address, 0});
    std::vector<uint8_t> bytes;
    switch (type) {
    case DataType::Invalid:
        return parameter;
    case DataType::Boolean:
    case DataType::SafeBoolean: {
        const auto value = parseYesNo(text);
        if (!value)
            return refused;
        // A yes/no value is converted only at size 1; at any other size the text is still checked,
        // but the parameter comes back without data.
        if (id.size != 1)
            return parameter;
        if (type == DataType::Boolean)
            bytes = {static_cast<uint8_t>(*value ? 1 : 0)};
        else
            bytes = {static_cast<uint8_t>(*value ? 0x33 : 0xCC)};
        break;
    }
    case DataType::Signed:
    case DataType::Unsigned: {
        if (!isIntegerWidth(id.size))
            return parameter;
        const auto value = parseInteger(text, id.size, type == DataType::Signed);
        if (!value)
            return refused;
        bytes = littleEndianBytes(*value, id.size);
        break;
    }
    case DataType::Bcd: {
        if (!isBcdWidth(id.size))
            return parameter;
        const auto value = parseBcd(text, id.size);
        if (!value)
            return refused;
        bytes = littleEndianBytes(*value, id.size);
        break;
    }
    }
    return SafetyParameter(id, bytes);
}

} // namespace

// Example: FFDT (7) in Section1 with range B is 5000 + 7 + 155 = 5162, size 2; in Section0 with
// range A it is 1 + 7 = 8.
SafetyParameter::Id SafetyDataMap::id(SafetyParamId param) const
{
    return {offset(param, m_section, m_range), size(param)};
}

SafetyParameter::Id SafetyDataMap::id(CommonParamId param) const
{
    // Common values ignore the range and take their base from the constants rather than
    // offset(section): DeviceId in Section0 is 10000 + 8 = 10008, size 8.
    const uint16_t base = m_section == Section::Section1 ? CommonBaseSection1 : CommonBase;
    return {static_cast<uint16_t>(base + static_cast<int32_t>(param)), size(param)};
}

SafetyParameter::Id SafetyDataMap::id(int row, int column) const
{
    // Filter cells take no range offset. Example: Section1, row 2, column 3 gives 5000 + 756 + 32
    // + 3 = 5791.
    return {static_cast<uint16_t>(offset(m_section) + FilterTableOffset + FilterColumns * row + column), 1};
}

// These are exactly the enum's entries from 710 up: 710, 731, 735 to 739, and the even values 916
// to 954. Every other value, known or not, gets a range offset.
bool SafetyDataMap::isRangeIndependent(SafetyParamId param)
{
    const auto value = static_cast<int32_t>(param);
    return value == 710 || value == 731 || (value >= 735 && value <= 739) ||
           (value >= 916 && value <= 954 && value % 2 == 0);
}

// Removes the section base, taking addresses below 5000 as Section0, then the offset of the range
// block the remainder falls in. Example: 5162 gives 162, inside B's 155..309, so 7. Remainders
// above 709, such as 731 from 5731, come back unchanged.
uint16_t SafetyDataMap::baseAddress(uint16_t address)
{
    const auto o = static_cast<uint16_t>(address < 5000 ? address - 1 : address - 5000);
    if (o >= 155 && o <= 309)
        return static_cast<uint16_t>(o - 155);
    if (o >= 310 && o <= 464)
        return static_cast<uint16_t>(o - 310);
    if (o >= 465 && o <= 709)
        return static_cast<uint16_t>(o - 465);
    return o;
}

std::string_view SafetyDataMap::name(SafetyParamId param)
{
    const auto* r = row(param);
    return r ? r->name : std::string_view{};
}

std::string_view SafetyDataMap::name(CommonParamId param)
{
    const auto* r = row(param);
    return r ? r->name : std::string_view{};
}

// Width and type come from the table, so an unknown id prints as empty text.
std::string SafetyDataMap::toString(SafetyParamId param, const SafetyParameter& parameter) const
{
    return valueText(dataType(param), parameter, size(param));
}

std::string SafetyDataMap::toString(CommonParamId param, const SafetyParameter& parameter) const
{
    return valueText(dataType(param), parameter, size(param));
}

// The address follows the section and range this map holds at the time of the call.
SafetyParameter SafetyDataMap::fromString(SafetyParamId param, std::string_view text) const
{
    return valueFromText(dataType(param), id(param), text);
}

SafetyParameter SafetyDataMap::fromString(CommonParamId param, std::string_view text) const
{
    return valueFromText(dataType(param), id(param), text);
}

// Range blocks are 155 addresses apart; a range not listed gets 0, the same as A.
uint16_t SafetyDataMap::offset(FlameMonitor::Range range) const
{
    switch (range) {
    case FlameMonitor::Range::A:
        return 0;
    case FlameMonitor::Range::B:
        return 155;
    case FlameMonitor::Range::C:
        return 310;
    case FlameMonitor::Range::D:
        return 465;
    }
    return 0;
}

uint16_t SafetyDataMap::offset(Section section) const
{
    switch (section) {
    case Section::Section0:
        return 1;
    case Section::Section1:
        return 5000;
    }
    return 0;
}

// The range offset is added on top of the section base, so both sections share one range layout.
uint16_t SafetyDataMap::offset(SafetyParamId param, Section section, FlameMonitor::Range range) const
{
    const auto address = static_cast<uint16_t>(offset(section) + static_cast<int32_t>(param));
    if (isRangeIndependent(param))
        return address;
    return static_cast<uint16_t>(address + offset(range));
}

// 0 for an id missing from the table.
uint8_t SafetyDataMap::size(SafetyParamId param) const
{
    const auto* r = row(param);
    return r ? r->size : 0;
}

uint8_t SafetyDataMap::size(CommonParamId param) const
{
    const auto* r = row(param);
    return r ? r->size : 0;
}

SafetyDataMap::DataType SafetyDataMap::dataType(SafetyParamId param) const
{
    const auto* r = row(param);
    return r ? r->type : DataType::Invalid;
}

SafetyDataMap::DataType SafetyDataMap::dataType(CommonParamId param) const
{
    const auto* r = row(param);
    return r ? r->type : DataType::Invalid;
}

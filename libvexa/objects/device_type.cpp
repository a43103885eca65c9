/*
 * Converts 64-bit device type codes to and from text and reads their digits. Vexa::DeviceType
 * keeps the raw code: FromString and toString handle the decimal text form, while toStoredString
 * and FromStoredString handle the hex form that files keep, with a fallback for the older digit
 * form. subId and oemVariant pick single nibbles. FlameMonitor::DeviceType wraps one code and
 * derives every capability and the model name from those nibbles, mostly through the function
 * class.
 */
#include "objects/device_type.h"

#include <array>

namespace Vexa {

namespace {

// Sixteen nibbles plus three group dots.
constexpr size_t kTextLength = 19;
constexpr size_t kGroups = 4;
constexpr int kNibblesPerGroup = 4;

constexpr bool isGroupDot(size_t position) { return position == 4 || position == 9 || position == 14; }

std::optional<uint64_t> decimalDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint64_t>(c - '0');
    return std::nullopt;
}

std::optional<uint64_t> hexDigit(char c)
{
    if (const auto digit = decimalDigit(c))
        return digit;
    if (c >= 'A' && c <= 'F')
        return static_cast<uint64_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint64_t>(c - 'a' + 10);
    return std::nullopt;
}

// Sixteen nibbles of one character each in four dot-separated groups (19 characters). The
// dots are required: nineteen characters without them would not fit the code and would lose
// their leading ones.
std::optional<uint64_t> fromDottedGroups(std::string_view text, std::optional<uint64_t> (*nibble)(char))
{
    if (text.size() != kTextLength)
        return std::nullopt;
    uint64_t code = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isGroupDot(i)) {
            if (text[i] != '.')
                return std::nullopt;
            continue;
        }
        const auto digit = nibble(text[i]);
        if (!digit)
            return std::nullopt;
        // Each character that is not a dot adds one nibble at the bottom, so "0011.7230.6111.6000"
        // read with decimal digits yields 0x0011723061116000, the first character ending up in the
        // top nibble.
        code = (code << 4) | *digit;
    }
    return code;
}

// Counts the ways `digits` reads as `nibbles` nibbles written as toString writes them (one
// digit for 0 to 9, "10" to "15" for 10 to 15), keeping the value of the last way found.
void readEarlierGroup(std::string_view digits, int nibbles, uint16_t value, int& ways, uint16_t& found)
{
    // A reading counts only when the digits and the nibbles run out together; leftover digits, or
    // a group too short, end this branch without counting.
    if (digits.empty() || nibbles == 0) {
        if (digits.empty() && nibbles == 0) {
            ++ways;
            found = value;
        }
        return;
    }
    const char c = digits[0];
    if (c < '0' || c > '9')
        return;
    const auto shifted = static_cast<uint16_t>(value << 4);
    readEarlierGroup(digits.substr(1), nibbles - 1, static_cast<uint16_t>(shifted | (c - '0')), ways, found);
    // A "1" followed by 0 to 5 may also be a two-digit nibble. For four nibbles, "1015" reads only
    // as 1,0,1,5, giving 0x1015, and "10000" reads only as 10,0,0,0, giving 0xA000. "11111" reads
    // four ways (0xB111, 0x1B11, 0x11B1, 0x111B), so fromEarlierTextForm rejects it.
    if (c == '1' && digits.size() >= 2 && digits[1] >= '0' && digits[1] <= '5')
        readEarlierGroup(digits.substr(2), nibbles - 1, static_cast<uint16_t>(shifted | (10 + digits[1] - '0')), ways,
                         found);
}

// The text form of a code with nibbles above 9, as earlier files hold it: four dot-separated
// groups of four to eight digits. Read only when every group has exactly one reading.
std::optional<uint64_t> fromEarlierTextForm(std::string_view text)
{
    // 35 characters: four groups of eight digits, with every nibble written as two digits, plus
    // the three dots.
    constexpr size_t kLongest = kGroups * 2 * kNibblesPerGroup + kGroups - 1;
    if (text.size() > kLongest)
        return std::nullopt;
    uint64_t code = 0;
    size_t groups = 0;
    for (size_t start = 0;;) {
        const size_t dot = text.find('.', start);
        // The group runs to the next dot, or to the end when no dot is left. An empty group, from
        // adjacent dots or a dot at either edge, finds no reading and is rejected.
        const std::string_view group = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (++groups > kGroups)
            return std::nullopt;
        int ways = 0;
        uint16_t value = 0;
        readEarlierGroup(group, kNibblesPerGroup, 0, ways, value);
        if (ways != 1)
            return std::nullopt;
        code = (code << 16) | value;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return groups == kGroups ? std::optional<uint64_t>(code) : std::nullopt;
}

} // namespace

std::optional<uint64_t> DeviceType::FromString(std::string_view text)
{
    return fromDottedGroups(text, decimalDigit);
}

std::string DeviceType::toString() const
{
    std::string text;
    // Works byte by byte from the top, writing each nibble as a decimal number, with a dot after
    // every second byte. A nibble of 10 prints as "10", so the group 0xA000 becomes "10000", the
    // five-digit form that fromEarlierTextForm reads back.
    for (int byte = 7; byte >= 0; --byte) {
        const auto value = static_cast<unsigned>((m_code >> (8 * byte)) & 0xFF);
        text += std::to_string(value >> 4);
        text += std::to_string(value & 0x0F);
        if (byte == 6 || byte == 4 || byte == 2)
            text += '.';
    }
    return text;
}

std::string DeviceType::toStoredString() const
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(kTextLength);
    for (int nibble = 15; nibble >= 0; --nibble) {
        // One uppercase hex character per nibble, top nibble first, with a dot after each group of
        // four, always 19 characters; 0x0011A23061116000 gives "0011.A230.6111.6000".
        text += kHexDigits[(m_code >> (4 * nibble)) & 0x0F];
        if (nibble == 12 || nibble == 8 || nibble == 4)
            text += '.';
    }
    return text;
}

std::optional<uint64_t> DeviceType::FromStoredString(std::string_view text)
{
    // Decimal digits are hex digits too, so a decimal text form reads to the same code here; only
    // text that fails this form falls through to the earlier digit form.
    if (const auto code = fromDottedGroups(text, hexDigit))
        return code;
    return fromEarlierTextForm(text);
}

uint16_t DeviceType::subId(Digit digit) const
{
    if (digit < Digit0 || digit > Digit3)
        return kNoDigit;
    // The sub id is bits 31..16, and digit 0 is its top nibble. For 0x0011723061116000 the digits
    // 0..3 are 6, 1, 1, 1; the OEM variant, bits 15..0, gives 6, 0, 0, 0.
    return static_cast<uint16_t>((m_code >> (28 - 4 * digit)) & 0x0F);
}

uint16_t DeviceType::oemVariant(Digit digit) const
{
    if (digit < Digit0 || digit > Digit3)
        return kNoDigit;
    return static_cast<uint16_t>((m_code >> (12 - 4 * digit)) & 0x0F);
}

} // namespace Vexa

namespace FlameMonitor {

using Digit = Vexa::DeviceType::Digit;

FunctionClass DeviceType::functionClass() const
{
    const auto digit = m_type.subId(Digit::Digit0);
    return digit == 5 || digit == 6 ? static_cast<FunctionClass>(digit) : FunctionClass::Unknown;
}

DeviceKind DeviceType::deviceKind() const
{
    const auto digit = m_type.subId(Digit::Digit1);
    return digit <= 2 ? static_cast<DeviceKind>(digit) : DeviceKind::Unknown;
}

SensorType DeviceType::sensorType() const
{
    const auto digit = m_type.oemVariant(Digit::Digit0);
    return digit <= 6 ? static_cast<SensorType>(digit) : SensorType::Unknown;
}

OpticalSight DeviceType::opticalSight() const
{
    return m_type.oemVariant(Digit::Digit1) == 1 ? OpticalSight::With : OpticalSight::Without;
}

bool DeviceType::isValid() const
{
    return m_type.division() == Vexa::DeviceType::kFlameMonitorDivision
        && m_type.productLine() == Vexa::DeviceType::kFlameMonitorProductLine;
}

int DeviceType::numberOfRanges() const { return isClass6() ? 4 : 2; }

std::vector<Range> DeviceType::availableRanges() const
{
    if (isClass6())
        return {Range::A, Range::B, Range::C, Range::D};
    return {Range::A, Range::B};
}

int DeviceType::numberOfOutputs() const { return isClass6() ? 2 : 1; }
bool DeviceType::hasAutoLern() const { return isClass6(); }
bool DeviceType::canSetupThresholds() const { return isClass6(); }
bool DeviceType::canSetupBlockThresholds() const { return true; }

bool DeviceType::hasBluetooth() const
{
    // Needs class 6 with sub id digits 1 and 3 both equal to 1. For 0x0011723061116000 (digits
    // 6,1,1,1) this holds, and so does isSecurityCertified below, since digit 2 is 1.
    return isClass6() && m_type.subId(Digit::Digit1) == 1 && m_type.subId(Digit::Digit3) == 1;
}

bool DeviceType::isSecurityCertified() const
{
    return isClass6() && m_type.subId(Digit::Digit1) == 1 && m_type.subId(Digit::Digit2) == 1;
}

bool DeviceType::hasUVChannel() const
{
    const auto s = sensorType();
    return s == SensorType::TA || s == SensorType::TB || s == SensorType::TC || s == SensorType::TD
        || s == SensorType::TG;
}

bool DeviceType::hasIRChannel() const
{
    const auto s = sensorType();
    return s == SensorType::TE || s == SensorType::TF || s == SensorType::TG;
}

bool DeviceType::hasUVFilter() const
{
    const auto s = sensorType();
    return isClass6() && (s == SensorType::TC || s == SensorType::TD || s == SensorType::TG);
}

bool DeviceType::hasIRFilter() const { return isClass6() && hasIRChannel(); }
bool DeviceType::hasUIWeight() const { return sensorType() == SensorType::TG; }

bool DeviceType::hasHarmonicDetection() const
{
    const auto s = sensorType();
    // True for every sensor type except TA and TB, Unknown included.
    return s != SensorType::TA && s != SensorType::TB;
}

std::string DeviceType::deviceName() const
{
    static constexpr std::array<const char*, 3> kSeries{"MA ", "MB ", "MC "};
    static constexpr std::array<const char*, 7> kSensorCodes{"TA", "TB", "TC", "TD", "TE", "TF", "TG"};

    // Unknown kinds and sensor types cast to 255, which is past the end of the tables, so they
    // print as "xx".
    const auto kind = static_cast<size_t>(deviceKind());
    const auto sensor = static_cast<size_t>(sensorType());
    const auto cls = functionClass();

    // Traced for 0x0011723061116000: kind 1 gives "MB ", class 6 gives "2", OEM digit 1 being 0
    // gives "7", Bluetooth gives "1", then "0 ", sensor 6 gives "TG" and certified gives "-1", for
    // "N-MB 2710 TG-1".
    std::string name = "N-";
    name += kind < kSeries.size() ? kSeries[kind] : "xx ";
    name += cls == FunctionClass::Class5 ? "1" : cls == FunctionClass::Class6 ? "2" : "x";
    name += m_type.oemVariant(Digit::Digit1) == 1 ? "1" : "7";
    name += hasBluetooth() ? "1" : "0";
    name += "0 ";
    name += sensor < kSensorCodes.size() ? kSensorCodes[sensor] : "xx";
    name += isSecurityCertified() ? "-1" : "-0";
    return name;
}

} // namespace FlameMonitor

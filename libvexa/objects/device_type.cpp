#include "objects/device_type.h"

#include <array>

namespace Vexa {

std::optional<uint64_t> DeviceType::FromString(std::string_view text)
{
    constexpr size_t kTextLength = 19;
    if (text.size() != kTextLength)
        return std::nullopt;

    uint64_t code = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && (i == 4 || i == 9 || i == 14))
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        code = (code << 4) | static_cast<uint64_t>(c - '0');
    }
    return code;
}

std::string DeviceType::toString() const
{
    std::string text;
    for (int byte = 7; byte >= 0; --byte) {
        const auto value = static_cast<unsigned>((m_code >> (8 * byte)) & 0xFF);
        text += std::to_string(value >> 4);
        text += std::to_string(value & 0x0F);
        if (byte == 6 || byte == 4 || byte == 2)
            text += '.';
    }
    return text;
}

uint16_t DeviceType::subId(Digit digit) const
{
    if (digit < Digit0 || digit > Digit3)
        return kNoDigit;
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
    return s != SensorType::TA && s != SensorType::TB;
}

std::string DeviceType::deviceName() const
{
    static constexpr std::array<const char*, 3> kSeries{"MA ", "MB ", "MC "};
    static constexpr std::array<const char*, 7> kSensorCodes{"TA", "TB", "TC", "TD", "TE", "TF", "TG"};

    const auto kind = static_cast<size_t>(deviceKind());
    const auto sensor = static_cast<size_t>(sensorType());
    const auto cls = functionClass();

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

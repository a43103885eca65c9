#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa {

// A 64-bit device type code: sixteen decimal digits of 4 bits each, in four groups of four
// (division, product line, sub id, OEM variant), written "0011.7230.6111.6000".
class DeviceType {
public:
    // Selects one digit of the sub id or the OEM variant, 0 being the most significant.
    enum Digit : int { Digit0 = 0, Digit1 = 1, Digit2 = 2, Digit3 = 3 };

    static constexpr uint16_t kFlameMonitorDivision = 0x0011;
    static constexpr uint16_t kFlameMonitorProductLine = 0x7230;
    static constexpr uint16_t kNoDigit = 255;

    constexpr explicit DeviceType(uint64_t code) : m_code(code) {}

    // Parses the 19-character text form; the dots between the groups are required.
    static std::optional<uint64_t> FromString(std::string_view text);
    // The text form; a nibble above 9 is no digit and prints as its two-digit value, which
    // FromString does not take back.
    std::string toString() const;

    // The form files keep: the text form with one character per nibble, the letters A to F
    // for the nibbles 10 to 15, so that every 64-bit code a device reports reads back. For a
    // code of decimal digits it is the text form itself.
    std::string toStoredString() const;
    // Reads what FromString reads, the stored form (letters in either case) and the text form
    // of earlier files, in which a nibble above 9 took two digits, when the digits of each
    // group admit only one reading.
    static std::optional<uint64_t> FromStoredString(std::string_view text);

    constexpr uint64_t code() const { return m_code; }
    constexpr uint16_t division() const { return static_cast<uint16_t>(m_code >> 48); }
    constexpr uint16_t productLine() const { return static_cast<uint16_t>(m_code >> 32); }
    // The selected digit (0..15), or kNoDigit for a digit outside 0..3.
    uint16_t subId(Digit digit) const;
    uint16_t oemVariant(Digit digit) const;

private:
    uint64_t m_code;
};

} // namespace Vexa

namespace FlameMonitor {

// Values read from the digits of a device type code; Unknown stands for a digit that names
// nothing.
enum class FunctionClass : uint8_t { Class5 = 5, Class6 = 6, Unknown = 255 };
enum class DeviceKind : uint8_t { MA = 0, MB = 1, MC = 2, Unknown = 255 };
enum class SensorType : uint8_t { TA = 0, TB = 1, TC = 2, TD = 3, TE = 4, TF = 5, TG = 6, Unknown = 255 };
enum class OpticalSight : uint8_t { Without = 0, With = 1 };

// Measuring ranges A to D.
enum class Range : uint16_t { A = 0, B = 1, C = 2, D = 3 };

// What a flame monitor of a given device type code can do.
class DeviceType {
public:
    constexpr explicit DeviceType(uint64_t code) : m_type(code) {}

    constexpr uint64_t code() const { return m_type.code(); }

    FunctionClass functionClass() const;
    DeviceKind deviceKind() const;
    SensorType sensorType() const;
    OpticalSight opticalSight() const;

    // Division and product line of the flame monitors.
    bool isValid() const;

    int numberOfRanges() const;
    std::vector<Range> availableRanges() const;
    int numberOfOutputs() const;
    bool hasAutoLern() const;
    bool canSetupThresholds() const;
    bool canSetupBlockThresholds() const;
    bool hasBluetooth() const;
    bool isSecurityCertified() const;
    bool hasUVChannel() const;
    bool hasIRChannel() const;
    bool hasUVFilter() const;
    bool hasIRFilter() const;
    bool hasUIWeight() const;
    bool hasHarmonicDetection() const;

    // Model designation such as "N-MB 2710 TG-1".
    std::string deviceName() const;

private:
    bool isClass6() const { return functionClass() == FunctionClass::Class6; }

    Vexa::DeviceType m_type;
};

} // namespace FlameMonitor

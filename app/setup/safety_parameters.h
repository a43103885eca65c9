#pragma once

// The program's one record of everything that can be set on a flame monitor: identification
// of the safety kernel, the safety settings of the four measuring ranges, the
// range-independent safety settings, the filter table, the gain control and the ordinary
// device settings (bus, variable outputs, current outputs). A plain value type: copied
// freely between threads, inside queued signals and task values.

#include <QMetaType>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

// The thresholds of one measuring range: four stored values and the three values derived
// from them. The derived values are computed on demand from this object's own stored values,
// so a copy can never refer to the values of its source.
class IntensityThresholds {
public:
    static constexpr uint32_t DefaultIntensityThreshold = 8500;
    static constexpr int32_t DefaultIntensityHysteresis = 10;
    static constexpr int32_t DefaultBlockThreshold = 110;
    static constexpr int32_t DefaultBlockHysteresis = 0;

    // Switch-off threshold of the flame intensity.
    uint32_t intensityThreshold() const { return m_intensityThreshold; }
    void setIntensityThreshold(uint32_t value) { m_intensityThreshold = value; }
    // Switch-on hysteresis in %: the low byte, the width the device holds.
    uint8_t intensityHysteresis() const { return static_cast<uint8_t>(m_intensityHysteresis & 0xFF); }
    void setIntensityHysteresis(uint32_t value) { m_intensityHysteresis = static_cast<int32_t>(value); }
    // Block threshold in % of the intensity threshold: the low 16 bits.
    uint16_t blockThreshold() const { return static_cast<uint16_t>(m_blockThreshold & 0xFFFF); }
    void setBlockThreshold(uint32_t value) { m_blockThreshold = static_cast<int32_t>(value); }
    // Block switch-on hysteresis in %: the low 16 bits, which the device holds as a signed
    // 16-bit value. A device value is passed sign-extended.
    uint16_t blockHysteresis() const { return static_cast<uint16_t>(m_blockHysteresis & 0xFFFF); }
    void setBlockHysteresis(int32_t value) { m_blockHysteresis = value; }

    // The stored values at full width, as the record compares them.
    int32_t storedIntensityHysteresis() const { return m_intensityHysteresis; }
    int32_t storedBlockThreshold() const { return m_blockThreshold; }
    int32_t storedBlockHysteresis() const { return m_blockHysteresis; }

    // Derived values in double precision, each truncated toward zero and taken as an unsigned
    // 32-bit number:
    // switch-on threshold = (hysteresis / 100 + 1) * threshold
    uint32_t onThreshold() const;
    // block threshold value = block % / 100 * threshold
    uint32_t blockThresholdValue() const;
    // block switch-on threshold = block threshold value * (block hysteresis / 100 + 1)
    uint32_t blockOnThreshold() const;

    bool operator==(const IntensityThresholds&) const = default;

private:
    uint32_t m_intensityThreshold = DefaultIntensityThreshold;
    int32_t m_intensityHysteresis = DefaultIntensityHysteresis;
    int32_t m_blockThreshold = DefaultBlockThreshold;
    int32_t m_blockHysteresis = DefaultBlockHysteresis;
};

namespace SafetyParameters {

// Parts of the record that SetupUtils::readAllSafety has read, as bits of loadedParts.
enum LoadedPart : uint32_t {
    Identification = 1,
    RangeA = 2,
    RangeB = 4,
    RangeC = 8,
    RangeD = 16,
    RangeIndependent = 32,
    Filters = 64,
    GainControl = 128,
    AllParts = 255,
};

constexpr uint32_t rangePart(int range) { return static_cast<uint32_t>(RangeA) << range; }

// Type codes of a variable output.
enum OutputType : uint16_t {
    NoOutput = 0x0000,
    ValuedIntensity = 0x1209,   // evaluated flame signal, range always 0 to 100
    UnValuedIntensity = 0x120C, // unevaluated flame signal, free range
};

// Current-output ranges (object 2080).
enum CurrentRange : uint16_t {
    Range4to20mA = 0,
    Range0to20mA = 1,
};

// Failure information setup of a current output (objects 780, 839).
enum FailureInfo : uint16_t {
    FailureInfoOff = 0,
    FailureInfoOn = 3,
};

// The safety settings of one measuring range.
struct RangeSettings {
    uint16_t ffdt = 100;          // flame failure detection time in 1/100 s
    uint8_t filterIndexIR = 0;    // 0-based; the device holds index + 1
    uint8_t filterIndexUV = 0;    // 0-based; the device holds index + 1
    uint8_t uiWeight = 0;         // weight of the UV channel in %
    IntensityThresholds thresholds;
    uint16_t switchOnTime = 800;  // ms
    uint8_t switchOnStability = 75; // %
    uint32_t pulseRateStartValue = 0;
    uint32_t pulseRateEndValue = 0;
    uint8_t maxGainUV = 0;
    uint8_t maxGainIR = 0;
    // Bits 2 and 3 (12) once the assisted setup has read the range's thresholds.
    uint32_t loadedGroups = 0;
};

struct OutputRange {
    float min = 0.0f;
    float max = 100.0f;
};

// An end of a signal range as the interface hands it over: a whole number from the lowest
// 32-bit signed to the highest 32-bit unsigned value (the range maximum 4294967293 is beyond
// an int), as the device's single-precision value. NaN, fractions and anything beyond those
// bounds give nothing, so that no value wraps or is cut on its way to the device.
inline std::optional<float> signalRangeEnd(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value || value < -2147483648.0 || value > 4294967295.0)
        return std::nullopt;
    return static_cast<float>(value);
}

constexpr int RangeCount = 4;
constexpr int FilterCount = 10;
constexpr int FilterCoefficientCount = 16;
constexpr int GainControlCount = 20;
constexpr int VariableOutputCount = 4;
constexpr int CurrentOutputCount = 2;

struct All {
    // Identification of the safety kernel; read only.
    uint32_t safetyTag = 0;
    uint16_t protocolRevision = 0;
    uint16_t dataRevision = 0;
    uint64_t deviceId = 0;
    uint32_t firmwareVersion = 0;

    std::array<RangeSettings, RangeCount> ranges{};

    // Range-independent safety settings.
    uint32_t maxSingleChannelTime = 0; // s; 82200 stands for no limit
    uint8_t errorDisposalConf = 0xCC;
    uint8_t nonVolatileLockout = 0;
    uint8_t updateEnable = 0xCC;       // read and carried, never written
    uint8_t harmonicTestMode = 0;      // 0 harmonic detection on, 3 off

    std::array<std::array<uint8_t, FilterCoefficientCount>, FilterCount> filters{};
    // Zeroed, so that records compare and check-sum alike before the gain control was read.
    std::array<uint16_t, GainControlCount> gainControl{};

    uint32_t loadedParts = 0;

    // Ordinary device settings.
    uint16_t modbusAddress = 31;
    uint16_t modbusComSettings = 1;
    uint16_t modbusTermination = 1;
    uint16_t modbusOnlineTimeout = 15;
    uint16_t usbOnlineTimeout = 60;
    std::array<uint16_t, VariableOutputCount> outputVariable{UnValuedIntensity, NoOutput, NoOutput, NoOutput};
    std::array<uint16_t, VariableOutputCount> outputIntegrationTime{30, 30, 30, 30};
    std::array<OutputRange, VariableOutputCount> outputRange{};
    // Variable output (1..4) that drives current output 1 and 2.
    std::array<uint16_t, CurrentOutputCount> currentOutputChannel{1, 2};
    std::array<float, CurrentOutputCount> outputErrorCurrent{2.0f, 2.0f}; // mA
    std::array<uint16_t, CurrentOutputCount> failureInfoSetup{FailureInfoOff, FailureInfoOff};
    uint16_t currentRange = Range4to20mA;

    // Differ in any setting; updateEnable, loadedParts and loadedGroups do not count. Floats
    // compare as floats, so a NaN always differs.
    bool operator!=(const All& other) const;
    bool operator==(const All& other) const { return !(*this != other); }
};

} // namespace SafetyParameters

Q_DECLARE_METATYPE(SafetyParameters::All)

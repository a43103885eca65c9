#pragma once

#include "objects/device_type.h"
#include "objects/safety_parameter.h"

#include <cstdint>
#include <string>
#include <string_view>

// Safety parameters by name. The value is the parameter's offset within its range block;
// range-independent parameters (710 and up) take no range offset.
enum class SafetyParamId : int32_t {
    IntensityThreshold = 0,
    FilterUV = 4,
    FilterIR = 5,
    WeightUV = 6,
    FFDT = 7,
    MaxGainUV = 9,
    MaxGainIR = 10,
    TurnOnTime = 109,
    TurnOnStability = 111,
    IntensityThresholdHysteresis = 122,
    BlockIntensityThreshold = 123,
    BlockIntensityHysteresis = 125,
    PulseRateStartValue = 137,
    PulseRateEndValue = 141,
    ResetSwitchCounter = 710,
    KivoTime = 731,
    ErrorDisposalConf = 735,
    NonVolatileLockOut = 736,
    UpdateEnable = 737,
    HarmonicTestDisable = 738,
    ForceFailureShutdown = 739,
    GainOversteerCheckPeriod1 = 916,
    GainOversteerCheckPeriod2 = 918,
    GainOversteerCheckCount1 = 920,
    GainOversteerCheckCount2 = 922,
    GainOversteerCheckADLevel1 = 924,
    GainOversteerCheckADLevel2 = 926,
    GainOversteerStrongCheckPeriod = 928,
    GainOversteerStrongCheckCount = 930,
    GainOversteerStrongCheckADLevel = 932,
    GainUndersteerCheckPeriod1 = 934,
    GainUndersteerCheckPeriod2 = 936,
    GainUndersteerCheckCount1 = 938,
    GainUndersteerCheckCount2 = 940,
    GainUndersteerCheckADLevel1 = 942,
    GainUndersteerCheckADLevel2 = 944,
    GainUndersteerRecheckCount1 = 946,
    GainUndersteerRecheckCount2 = 948,
    GainUndersteerRecheckADLevel1 = 950,
    GainUndersteerRecheckADLevel2 = 952,
    GainBlockingTime = 954,
};

// The device's common safety values; the value is the offset from the common base.
enum class CommonParamId : int32_t {
    SafetyTag = 0,
    DataRevision = 4,
    ProtocolRevision = 6,
    DeviceId = 8,
    FirmwareVersion = 16,
};

// Turns parameter ids, a memory section and a measuring range into addresses and sizes in the
// device's safety memory, names the parameters and converts their values to and from text.
// Unknown ids answer size 0, type Invalid and an empty name; the safety master refuses a
// parameter of size 0.
class SafetyDataMap {
public:
    // The two copies of the safety memory, one per safety processor: base address 1 and
    // 5000; any other value gives base 0.
    enum class Section : int32_t { Section0 = 0, Section1 = 1 };

    enum class DataType : int32_t {
        Invalid = 0,
        Boolean = 1,     // 1 true, 0 false
        SafeBoolean = 2, // 0x33 true, 0xCC false
        Signed = 3,
        Unsigned = 4,
        Bcd = 5,         // one decimal digit per 4 bits
    };

    static constexpr uint16_t FilterTableOffset = 756;
    static constexpr int FilterColumns = 16;
    static constexpr uint16_t CommonBase = 10000;
    static constexpr uint16_t CommonBaseSection1 = 11000;

    SafetyDataMap() = default;
    virtual ~SafetyDataMap() = default;
    SafetyDataMap(const SafetyDataMap&) = default;
    SafetyDataMap& operator=(const SafetyDataMap&) = default;

    void setSection(Section section) { m_section = section; }
    Section section() const { return m_section; }
    void setRange(FlameMonitor::Range range) { m_range = range; }
    FlameMonitor::Range range() const { return m_range; }

    SafetyParameter::Id id(SafetyParamId param) const;
    SafetyParameter::Id id(CommonParamId param) const;
    // One cell of the filter table: 16 one-byte cells per row.
    SafetyParameter::Id id(int row, int column) const;

    static bool isRangeIndependent(SafetyParamId param);
    // The range-independent offset of a range-dependent address of either section.
    static uint16_t baseAddress(uint16_t address);

    static std::string_view name(SafetyParamId param);
    static std::string_view name(CommonParamId param);

    std::string toString(SafetyParamId param, const SafetyParameter& parameter) const;
    std::string toString(CommonParamId param, const SafetyParameter& parameter) const;
    // A parameter at the id's address and size holding the value of the text, hasData false.
    // A yes/no parameter takes "true" or "1" and "false" or "0", in either case; a number a
    // whole decimal number (blanks around it and a sign allowed) within the range of the
    // parameter's width and sign; a digit value (Bcd) as many decimal digits as its bytes
    // hold, groups of them separated by single dots ("01.02.03.04"). Any other text is
    // refused: the parameter then has size 0, so that no write can carry it.
    SafetyParameter fromString(SafetyParamId param, std::string_view text) const;
    SafetyParameter fromString(CommonParamId param, std::string_view text) const;

protected:
    virtual uint16_t offset(FlameMonitor::Range range) const;
    virtual uint16_t offset(Section section) const;
    virtual uint16_t offset(SafetyParamId param, Section section, FlameMonitor::Range range) const;
    virtual uint8_t size(SafetyParamId param) const;
    virtual uint8_t size(CommonParamId param) const;
    virtual DataType dataType(SafetyParamId param) const;
    virtual DataType dataType(CommonParamId param) const;

private:
    Section m_section = Section::Section1;
    FlameMonitor::Range m_range = FlameMonitor::Range::A;
};

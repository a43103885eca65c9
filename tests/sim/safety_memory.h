#pragma once

// The safety memory of one simulated safety controller, laid out as the tool addresses it:
// two sections (base addresses 1 and 5000) with the same content map, and the common block
// (base 10000 for section 0, 11000 for section 1). In each section, relative to its base:
//
//   range blocks   r * 155 .. r * 155 + 154 for each range r the device has (2 or 4)
//                  thresholds 0 (4 bytes), UV/IR filter 4/5, UV weight 6, FFDT 7 (2),
//                  maximum gains 9/10, switch-on time 109 (2) and stability 111,
//                  hysteresis 122, block threshold 123 (2) and hysteresis 125 (2, signed),
//                  pulse rates 137 and 141 (4 each); the other bytes are reserved
//   range-independent 710 .. 739: reset switch counter 710 (safe boolean), single-channel
//                  time 731 (4), error disposal 735 (safe boolean), non-volatile lockout 736
//                  (boolean), update enable 737 (safe boolean), harmonic test 738, forced
//                  failure shutdown 739 (safe boolean)
//   filter table   756 .. 915: ten filters of sixteen one-byte coefficients
//   gain control   916 .. 955: twenty 16-bit values
//   common block   safety tag (4), data revision (2, BCD), protocol revision (2, BCD),
//                  device id (8, BCD), firmware version (4, BCD); read only
//
// Every other address, and the range blocks of ranges the device does not have, is not
// mapped: reading or writing it is an illegal address. A safe boolean takes only 0x33 and
// 0xCC, a boolean only 0 and 1; any other value is an illegal value.
//
// The layout is typed here from the memory map on its own, not taken from the library.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Sim {

// What the common block of a simulated device says about it.
struct SafetyIdentity {
    uint32_t safetyTag = 0x0123ABC;
    uint16_t dataRevision = 0x0102;            // BCD
    uint16_t protocolRevision = 0x0201;        // BCD
    uint64_t deviceId = 0x0000001234567890ull; // BCD
    uint32_t firmwareVersion = 0x01020304;     // BCD
};

class SafetyMemory {
public:
    enum class Outcome { Ok, IllegalAddress, IllegalValue, ReadOnly };

    using Identity = SafetyIdentity;

    static constexpr uint16_t SectionBase[2] = {1, 5000};
    static constexpr uint16_t CommonBase[2] = {10000, 11000};
    static constexpr uint16_t CommonSize = 20;
    static constexpr uint16_t RangeStride = 155;
    static constexpr uint16_t RangeIndependentFirst = 710;
    static constexpr uint16_t RangeIndependentEnd = 740;
    static constexpr uint16_t FilterTableFirst = 756;
    static constexpr uint16_t FilterCoefficients = 16;
    static constexpr uint16_t Filters = 10;
    static constexpr uint16_t GainControlFirst = 916;
    static constexpr uint16_t GainControlValues = 20;

    // Offsets within a range block, and of the range-independent values.
    enum Offset : uint16_t {
        IntensityThreshold = 0,
        FilterUV = 4,
        FilterIR = 5,
        WeightUV = 6,
        FFDT = 7,
        MaxGainUV = 9,
        MaxGainIR = 10,
        TurnOnTime = 109,
        TurnOnStability = 111,
        ThresholdHysteresis = 122,
        BlockThreshold = 123,
        BlockHysteresis = 125,
        PulseRateStart = 137,
        PulseRateEnd = 141,
        ResetSwitchCounter = 710,
        SingleChannelTime = 731,
        ErrorDisposal = 735,
        NonVolatileLockOut = 736,
        UpdateEnable = 737,
        HarmonicTest = 738,
        ForceFailureShutdown = 739,
    };

    static constexpr uint8_t SafeTrue = 0x33;
    static constexpr uint8_t SafeFalse = 0xCC;

    // A device with `rangeCount` ranges (1 to 4) and the identity in its common blocks,
    // seeded with the contents of seedDefaults.
    explicit SafetyMemory(int rangeCount = 4, Identity identity = {});

    int rangeCount() const { return m_rangeCount; }
    const Identity& identity() const { return m_identity; }

    static uint16_t rangeAddress(int section, int range, uint16_t offset);
    static uint16_t independentAddress(int section, uint16_t offset);
    static uint16_t filterAddress(int section, int filter, int coefficient);
    static uint16_t gainControlAddress(int section, int index);
    static uint16_t commonAddress(int section, uint16_t offset);

    bool isMapped(uint16_t address, size_t count) const;

    // What a read request gets: the bytes, or IllegalAddress.
    Outcome read(uint16_t address, size_t count, std::vector<uint8_t>& bytes) const;
    // What a write request does: every byte mapped, writable and a legal value, or nothing
    // changes.
    Outcome write(uint16_t address, std::span<const uint8_t> bytes);

    // For tests: any mapped bytes, the common block included, without value checks. False
    // (nothing changed) when a byte is not mapped.
    bool poke(uint16_t address, std::span<const uint8_t> bytes);
    // For tests: the bytes, mapped or not.
    std::vector<uint8_t> peek(uint16_t address, size_t count) const;
    void pokeValue(uint16_t address, uint64_t value, size_t size);
    uint64_t peekValue(uint16_t address, size_t size) const;

    // Every mapped byte of both sections gets a value of its own (so that a read from a
    // shifted address shows), every yes/no value a legal one, the range values plausible
    // settings that differ per range, and the common blocks the identity.
    void seedDefaults();

private:
    enum class Region { None, Range, Independent, FilterTable, GainControl, Common };
    Region regionOf(uint16_t address) const;
    // The legal values of a yes/no byte, or nothing for any other byte.
    static std::optional<std::array<uint8_t, 2>> yesNoValues(uint16_t address);
    static std::optional<uint16_t> sectionOffset(uint16_t address);

    int m_rangeCount;
    Identity m_identity;
    std::vector<uint8_t> m_bytes;
};

} // namespace Sim

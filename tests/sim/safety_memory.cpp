/*
 * Simulates a controller's safety memory as a flat 64 KiB byte array in which only the section,
 * range, filter, gain-control and common addresses are mapped. The static helpers build absolute
 * addresses. regionOf works back from any address to its region. isMapped, read and write all rely
 * on that classification. write also refuses the common block and illegal yes/no values. poke and
 * peek skip those checks, and seeding goes through them.
 */
#include "safety_memory.h"

#include "little_endian.h"

#include <algorithm>

namespace Sim {

// regionOf reads m_rangeCount while seedDefaults runs, so it must be clamped first; a request for
// 7 ranges becomes 4, and 0 becomes 1.
SafetyMemory::SafetyMemory(int rangeCount, Identity identity)
    : m_rangeCount(std::clamp(rangeCount, 1, 4))
    , m_identity(identity)
    , m_bytes(0x10000, 0)
{
    seedDefaults();
}

uint16_t SafetyMemory::rangeAddress(int section, int range, uint16_t offset)
{
    // section & 1 folds any section number onto 0 or 1; section 1, range 2, offset 7 gives 5000 +
    // 310 + 7 = 5317.
    return static_cast<uint16_t>(SectionBase[section & 1] + RangeStride * range + offset);
}

uint16_t SafetyMemory::independentAddress(int section, uint16_t offset)
{
    return static_cast<uint16_t>(SectionBase[section & 1] + offset);
}

uint16_t SafetyMemory::filterAddress(int section, int filter, int coefficient)
{
    return static_cast<uint16_t>(SectionBase[section & 1] + FilterTableFirst + FilterCoefficients * filter + coefficient);
}

uint16_t SafetyMemory::gainControlAddress(int section, int index)
{
    return static_cast<uint16_t>(SectionBase[section & 1] + GainControlFirst + 2 * index);
}

uint16_t SafetyMemory::commonAddress(int section, uint16_t offset)
{
    return static_cast<uint16_t>(CommonBase[section & 1] + offset);
}

std::optional<uint16_t> SafetyMemory::sectionOffset(uint16_t address)
{
    // Stops at base + 956, the end of the gain-control table: address 956 gives offset 955, and
    // 957 gives nothing.
    for (const uint16_t base : SectionBase)
        if (address >= base && address < base + GainControlFirst + 2 * GainControlValues)
            return static_cast<uint16_t>(address - base);
    return std::nullopt;
}

SafetyMemory::Region SafetyMemory::regionOf(uint16_t address) const
{
    for (const uint16_t base : CommonBase)
        if (address >= base && address < base + CommonSize)
            return Region::Common;
    const auto offset = sectionOffset(address);
    if (!offset)
        return Region::None;
    // Only the first 155 × rangeCount offsets are range bytes, reserved ones included. With two
    // ranges, offset 400 fails every test and is None, as are offsets 740 to 755.
    if (*offset < RangeStride * m_rangeCount)
        return Region::Range;
    if (*offset >= RangeIndependentFirst && *offset < RangeIndependentEnd)
        return Region::Independent;
    if (*offset >= FilterTableFirst && *offset < GainControlFirst)
        return Region::FilterTable;
    if (*offset >= GainControlFirst)
        return Region::GainControl;
    return Region::None;
}

std::optional<std::array<uint8_t, 2>> SafetyMemory::yesNoValues(uint16_t address)
{
    const auto offset = sectionOffset(address);
    if (!offset)
        return std::nullopt;
    // Matches on the offset alone, so both sections follow the same rule.
    switch (*offset) {
    case ResetSwitchCounter:
    case ErrorDisposal:
    case UpdateEnable:
    case ForceFailureShutdown:
        return std::array<uint8_t, 2>{SafeTrue, SafeFalse};
    case NonVolatileLockOut:
        return std::array<uint8_t, 2>{1, 0};
    default:
        return std::nullopt;
    }
}

bool SafetyMemory::isMapped(uint16_t address, size_t count) const
{
    // The sum is taken in size_t, so a run past 0xFFFF is refused instead of wrapping to 0.
    if (count == 0 || address + count > m_bytes.size())
        return false;
    for (size_t i = 0; i < count; ++i)
        if (regionOf(static_cast<uint16_t>(address + i)) == Region::None)
            return false;
    return true;
}

SafetyMemory::Outcome SafetyMemory::read(uint16_t address, size_t count, std::vector<uint8_t>& bytes) const
{
    if (!isMapped(address, count))
        return Outcome::IllegalAddress;
    bytes = peek(address, count);
    return Outcome::Ok;
}

SafetyMemory::Outcome SafetyMemory::write(uint16_t address, std::span<const uint8_t> bytes)
{
    if (!isMapped(address, bytes.size()))
        return Outcome::IllegalAddress;
    // Every byte is checked before anything is copied, and the first failing byte decides the
    // outcome. Writing {0xCC, 0x05} at address 736 (error disposal in section 0) fails on the
    // lockout byte that follows it, so the write returns IllegalValue and leaves both bytes as
    // they were.
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto at = static_cast<uint16_t>(address + i);
        if (regionOf(at) == Region::Common)
            return Outcome::ReadOnly;
        const auto legal = yesNoValues(at);
        if (legal && bytes[i] != (*legal)[0] && bytes[i] != (*legal)[1])
            return Outcome::IllegalValue;
    }
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + address);
    return Outcome::Ok;
}

bool SafetyMemory::poke(uint16_t address, std::span<const uint8_t> bytes)
{
    if (!isMapped(address, bytes.size()))
        return false;
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + address);
    return true;
}

std::vector<uint8_t> SafetyMemory::peek(uint16_t address, size_t count) const
{
    // The end is clamped, so a run past the array comes back short; nothing is checked for
    // mapping.
    const size_t end = std::min(m_bytes.size(), static_cast<size_t>(address) + count);
    return {m_bytes.begin() + address, m_bytes.begin() + static_cast<std::ptrdiff_t>(end)};
}

void SafetyMemory::pokeValue(uint16_t address, uint64_t value, size_t size)
{
    poke(address, toLittleEndian(value, size));
}

uint64_t SafetyMemory::peekValue(uint16_t address, size_t size) const
{
    return fromLittleEndian(peek(address, size));
}

void SafetyMemory::seedDefaults()
{
    // Because 37 is odd, the pattern (address × 37 + 11) mod 256 repeats only every 256 addresses.
    // Address 1 gets 48 and address 2 gets 85.
    for (size_t address = 0; address < m_bytes.size(); ++address)
        m_bytes[address] = regionOf(static_cast<uint16_t>(address)) == Region::None
                               ? 0
                               : static_cast<uint8_t>((address * 37 + 11) & 0xFF);
    // The named settings overwrite the pattern afterwards, which leaves every yes/no byte with a
    // legal value.
    for (int section = 0; section < 2; ++section) {
        for (int r = 0; r < m_rangeCount; ++r) {
            auto set = [&](uint16_t offset, uint64_t value, size_t size) {
                pokeValue(rangeAddress(section, r, offset), value, size);
            };
            // For range 1 the threshold is 8750. The block hysteresis is -(r + 1) as a 16-bit
            // two's-complement value: 0xFFFF for range 0 and 0xFFFE for range 1.
            const auto k = static_cast<uint64_t>(r);
            set(IntensityThreshold, 8500 + 250 * k, 4);
            set(FilterUV, 3 + k, 1);
            set(FilterIR, 5 + k, 1);
            set(WeightUV, 40 + 10 * k, 1);
            set(FFDT, 100 + 20 * k, 2);
            set(MaxGainUV, 6, 1);
            set(MaxGainIR, 5, 1);
            set(TurnOnTime, 80 + 10 * k, 2);
            set(TurnOnStability, 75 + k, 1);
            set(ThresholdHysteresis, 10 + k, 1);
            set(BlockThreshold, 110 + k, 2);
            set(BlockHysteresis, static_cast<uint16_t>(-static_cast<int16_t>(r + 1)), 2);
            set(PulseRateStart, 1000 + k, 4);
            set(PulseRateEnd, 2000 + k, 4);
        }
        auto setIndependent = [&](uint16_t offset, uint64_t value, size_t size) {
            pokeValue(independentAddress(section, offset), value, size);
        };
        setIndependent(ResetSwitchCounter, SafeFalse, 1);
        setIndependent(SingleChannelTime, 82200, 4);
        setIndependent(ErrorDisposal, SafeTrue, 1);
        setIndependent(NonVolatileLockOut, 0, 1);
        setIndependent(UpdateEnable, SafeFalse, 1);
        setIndependent(HarmonicTest, 3, 1);
        setIndependent(ForceFailureShutdown, SafeFalse, 1);
        for (int f = 0; f < Filters; ++f)
            for (int c = 0; c < FilterCoefficients; ++c)
                pokeValue(filterAddress(section, f, c), static_cast<uint64_t>(f * 16 + c + 1), 1);
        for (int g = 0; g < GainControlValues; ++g)
            pokeValue(gainControlAddress(section, g), static_cast<uint64_t>(100 + 10 * g), 2);
        // These five fields fill exactly the 20 common bytes; write would refuse them as read
        // only.
        pokeValue(commonAddress(section, 0), m_identity.safetyTag, 4);
        pokeValue(commonAddress(section, 4), m_identity.dataRevision, 2);
        pokeValue(commonAddress(section, 6), m_identity.protocolRevision, 2);
        pokeValue(commonAddress(section, 8), m_identity.deviceId, 8);
        pokeValue(commonAddress(section, 16), m_identity.firmwareVersion, 4);
    }
}

} // namespace Sim

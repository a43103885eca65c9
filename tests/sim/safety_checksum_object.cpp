/*
 * Builds the fixed-size settings image of section 1 by peeking fields from a safety memory in a
 * set order, then takes its CRC-32. attachTo defines object 3213 with a read hook. On each read
 * the hook recomputes the CRC from the gateway's controller 1, inverts it when the mismatch fault
 * is set, and stores it as the object's value.
 */
#include "safety_checksum_object.h"

#include "sim/device_profile.h"
#include "sim/safety_wire.h"

namespace Sim::SafetyChecksumObject {

namespace {

constexpr int Section = 1;
// The per-range field sizes add up to 5·1+2+2+1+4+1+2+2+4+4 = 27. Four ranges (108), plus 4+4
// independent bytes, 160+40 for the tables and 4+8 common bytes give the 328 of ImageSize.
constexpr size_t RangeBytes = 27;

void appendBytes(std::vector<uint8_t>& out, const SafetyMemory& memory, uint16_t address, size_t count)
{
    // Bytes are appended as the memory holds them, so multi-byte fields keep the memory's byte
    // order.
    const auto bytes = memory.peek(address, count);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

std::vector<uint8_t> image(const SafetyMemory& memory)
{
    using M = SafetyMemory;
    std::vector<uint8_t> out;
    out.reserve(ImageSize);
    struct Field {
        uint16_t offset;
        size_t size;
    };
    constexpr Field rangeFields[] = {
        {M::FilterUV, 1},       {M::FilterIR, 1},           {M::WeightUV, 1},       {M::MaxGainUV, 1},
        {M::MaxGainIR, 1},      {M::FFDT, 2},               {M::TurnOnTime, 2},     {M::TurnOnStability, 1},
        {M::IntensityThreshold, 4}, {M::ThresholdHysteresis, 1}, {M::BlockThreshold, 2}, {M::BlockHysteresis, 2},
        {M::PulseRateStart, 4}, {M::PulseRateEnd, 4},
    };
    for (int range = 0; range < 4; ++range) {
        // Missing ranges enter as zeros, so the image keeps its length and the fields after the
        // ranges keep their offsets.
        if (range >= memory.rangeCount()) {
            out.insert(out.end(), RangeBytes, 0);
            continue;
        }
        for (const auto& field : rangeFields)
            appendBytes(out, memory, M::rangeAddress(Section, range, field.offset), field.size);
    }
    appendBytes(out, memory, M::independentAddress(Section, M::SingleChannelTime), 4);
    for (const uint16_t offset : {M::ErrorDisposal, M::NonVolatileLockOut, M::UpdateEnable, M::HarmonicTest})
        appendBytes(out, memory, M::independentAddress(Section, offset), 1);
    appendBytes(out, memory, M::filterAddress(Section, 0, 0), M::Filters * M::FilterCoefficients);
    appendBytes(out, memory, M::gainControlAddress(Section, 0), 2 * M::GainControlValues);
    appendBytes(out, memory, M::commonAddress(Section, 0), 4); // safety tag
    appendBytes(out, memory, M::commonAddress(Section, 8), 8); // device id
    return out;
}

uint32_t checksum(const SafetyMemory& memory)
{
    return SafetyWire::crc32(image(memory));
}

void attachTo(ObjectServer& server, const std::shared_ptr<SafetyGatewayDevice>& device, std::shared_ptr<Faults> faults)
{
    using namespace RoleBits;
    server.define({Id, 4, Operator | Technician | Manufacturer | SafetyExpert, 0});
    ObjectServer* const store = &server; // the server owns the hook, so it outlives it
    // A weak pointer keeps the hook, which the server owns, from holding the device alive.
    std::weak_ptr<SafetyGatewayDevice> weak = device;
    server.setReadHook(Id, [store, weak, faults](uint16_t) {
        const auto gateway = weak.lock();
        // Once the device is gone, the read leaves the object's stored value as it was.
        if (!gateway)
            return uint8_t{0};
        uint32_t crc = 0;
        gateway->withController(1, [&](SafetyController& controller) { crc = checksum(controller.memory()); });
        if (faults && faults->mismatch.load())
            crc = ~crc;
        // The CRC is stored least significant byte first.
        store->setValue(Id, {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc >> 16),
                             static_cast<uint8_t>(crc >> 24)});
        return uint8_t{0};
    });
}

} // namespace Sim::SafetyChecksumObject

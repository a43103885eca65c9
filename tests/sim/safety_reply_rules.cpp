/*
 * Builds access rules that stand in for a simulated controller's answer to some requests. Each
 * rule returns a finished frame when the request is of its type and overlaps its address range.
 * Otherwise it returns nothing, and the controller answers as usual.
 */
#include "safety_reply_rules.h"

namespace Sim::SafetyReplyRules {

namespace {

bool touches(const SafetyWire::Request& request, uint16_t first, uint16_t end, uint8_t type = SafetyWire::ReadRequest)
{
    // The ends are widened to 32 bits, so address 65535 with length 2 ends at 65537 instead of
    // wrapping. The test is a half-open overlap: a read of 4 bytes at 100 touches a range starting
    // at 103.
    const uint32_t from = request.address;
    const uint32_t to = from + request.length; // exclusive
    return request.type == type && from < end && to > first;
}

} // namespace

SafetyController::AccessRule wrongWidthReads(uint16_t first, uint16_t end)
{
    return [first, end](const SafetyWire::Request& request, uint32_t frameAddress,
                        const SafetyMemory& memory) -> std::optional<std::vector<uint8_t>> {
        if (!touches(request, first, end))
            return std::nullopt;
        // A one-byte read gets two bytes. peek does no mapping check, so the extra byte may come
        // from unmapped memory.
        const size_t width = request.length < SafetyWire::MaxData ? request.length + 1u : request.length - 1u;
        const auto data = memory.peek(request.address, width);
        return SafetyWire::readReply(frameAddress, request.address, request.counter, data);
    };
}

SafetyController::AccessRule refuseReads(uint16_t first, uint16_t end, uint8_t code)
{
    return [first, end, code](const SafetyWire::Request& request, uint32_t frameAddress,
                              const SafetyMemory&) -> std::optional<std::vector<uint8_t>> {
        if (!touches(request, first, end))
            return std::nullopt;
        // The frame echoes the request's counter.
        return SafetyWire::exceptionFrame(frameAddress, code, request.counter);
    };
}

SafetyController::AccessRule refuseWrites(uint16_t first, uint16_t end, uint8_t code)
{
    return [first, end, code](const SafetyWire::Request& request, uint32_t frameAddress,
                              const SafetyMemory&) -> std::optional<std::vector<uint8_t>> {
        // The memory is passed const, so the rule itself cannot change it.
        if (!touches(request, first, end, SafetyWire::WriteRequest))
            return std::nullopt;
        return SafetyWire::exceptionFrame(frameAddress, code, request.counter);
    };
}

} // namespace Sim::SafetyReplyRules

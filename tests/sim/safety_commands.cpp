/*
 * Intercepts controller requests that touch parameter 710 or 735 of either section. A refused
 * write gets NoPermission. An accepted write is recorded once and then left for the controller to
 * perform. A one-byte read of section 1's error disposal is answered with the pending or idle
 * byte. All state sits behind one mutex, so test setters and controller answers may interleave.
 */
#include "safety_commands.h"

#include "safety_memory.h"
#include "safety_wire.h"

namespace Sim {

namespace {

// The parameter (710 or 735) and section a request addresses, when it is one of them.
std::optional<std::pair<uint16_t, int>> commandTarget(const SafetyWire::Request& request)
{
    // Section 0 is searched before section 1, and 710 before 735, and the first hit wins. A
    // request that spans several of them is therefore taken as the first one only.
    for (int section = 0; section < 2; ++section)
        for (const uint16_t parameter : {SafetyCommands::kResetSwitchCounter, SafetyCommands::kErrorDisposal}) {
            const uint16_t address = SafetyMemory::independentAddress(section, parameter);
            // A request hits when the parameter's address falls within [address, address +
            // length). For example, a 4-byte request at a−2 covers a parameter at a.
            if (request.address <= address && address < request.address + request.length)
                return std::make_pair(parameter, section);
        }
    return std::nullopt;
}

} // namespace

SafetyCommands::SafetyCommands(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
{
}

SafetyController::AccessRule SafetyCommands::rule()
{
    // weak_from_this is empty unless a shared_ptr owns this object; in that case the rule always
    // defers to the controller.
    std::weak_ptr<SafetyCommands> weak = weak_from_this();
    return [weak](const SafetyWire::Request& request, uint32_t frameAddress,
                  const SafetyMemory&) -> std::optional<std::vector<uint8_t>> {
        const auto self = weak.lock();
        // After this object is destroyed, the rule returns nothing and the controller answers as
        // usual.
        return self ? self->answer(request, frameAddress) : std::nullopt;
    };
}

std::optional<std::vector<uint8_t>> SafetyCommands::answer(const SafetyWire::Request& request,
                                                           uint32_t frameAddress)
{
    const auto target = commandTarget(request);
    if (!target)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    const auto key = std::make_tuple(request.type, request.address, request.counter);
    // Both controllers pass the same request, with equal type, address and counter. The second
    // sees the key unchanged, so a command is noted and a disposal read is counted only once.
    const bool firstAnswer = m_lastRequest != key;
    m_lastRequest = key;
    if (request.type == SafetyWire::WriteRequest) {
        // The refusal is checked before recording, so a refused command never appears in
        // commands().
        if (m_refused.count(*target))
            return SafetyWire::exceptionFrame(frameAddress, SafetyWire::NoPermission, request.counter);
        if (firstAnswer)
            m_commands.push_back({target->first, target->second, m_clock->now()});
        // Returning nothing lets the controller carry out the accepted write itself.
        return std::nullopt;
    }
    if (request.type == SafetyWire::ReadRequest && target->first == kErrorDisposal && target->second == 1
        && request.length == 1) {
        if (firstAnswer)
            ++m_disposalReads;
        // While a disposal is pending, the read answers SafeFalse; otherwise it answers the idle
        // byte set by the test.
        const std::vector<uint8_t> data{m_disposalPending ? SafetyMemory::SafeFalse : m_disposalIdle};
        return SafetyWire::readReply(frameAddress, request.address, request.counter, data);
    }
    return std::nullopt;
}

void SafetyCommands::refuse(uint16_t parameter, int section, bool refused)
{
    std::lock_guard lock(m_mutex);
    if (refused)
        m_refused.insert({parameter, section});
    else
        m_refused.erase({parameter, section});
}

void SafetyCommands::setDisposalPending(bool pending)
{
    std::lock_guard lock(m_mutex);
    m_disposalPending = pending;
}

void SafetyCommands::setDisposalIdleByte(uint8_t value)
{
    std::lock_guard lock(m_mutex);
    m_disposalIdle = value;
}

std::vector<SafetyCommands::Command> SafetyCommands::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

size_t SafetyCommands::disposalReads() const
{
    std::lock_guard lock(m_mutex);
    return m_disposalReads;
}

} // namespace Sim

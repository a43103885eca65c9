/*
 * Answers one request block from a master. Blocks it cannot use are dropped without a reply. An
 * init opens a session at the counter the caller supplies, unless a forced init exception ends the
 * session instead. Every other request goes through answerAccess, and the expected counter then
 * moves to the request's counter plus one.
 */
#include "safety_controller.h"

namespace Sim {

using namespace SafetyWire;

SafetyController::SafetyController(int number, SafetyMemory memory, uint32_t frameAddress)
    : m_number(number)
    , m_memory(std::move(memory))
    , m_frameAddress(frameAddress)
{
}

std::optional<std::vector<uint8_t>> SafetyController::answer(const Block& block, uint32_t initCounter)
{
    const auto request = parseRequest(block);
    // An unparsable block, a wrong CRC or another frame address gets no reply at all.
    if (!request || !request->crcValid || request->frameAddress != m_frameAddress)
        return std::nullopt;
    if (request->type == SafetyWire::InitRequest) {
        if (m_forcedInitException) {
            endSession();
            // The exception reply echoes the request's session value in the counter position.
            return exceptionFrame(replyFrameAddress(), *m_forcedInitException, request->sessionValue);
        }
        m_expectedCounter = initCounter;
        return initReply(replyFrameAddress(), {static_cast<uint8_t>(m_number), 0, 0, 0, 0, 0}, initCounter);
    }
    auto reply = answerAccess(*request);
    // The counter advances even after an exception, a counter mismatch included. If 5 is expected
    // and 7 arrives, the answer is ApplicationError and 8 is expected next.
    m_expectedCounter = request->counter + 1;
    return reply;
}

std::vector<uint8_t> SafetyController::answerAccess(const Request& request)
{
    const uint32_t replyAddress = replyFrameAddress();
    // No init yet, or a counter out of step, gives ApplicationError.
    if (!m_expectedCounter || request.counter != *m_expectedCounter)
        return exceptionFrame(replyAddress, ApplicationError, request.counter);
    if (m_forcedException)
        return exceptionFrame(replyAddress, *m_forcedException, request.counter);
    // The access rule runs only after the counter and forced-exception checks, so a forced
    // exception overrides it.
    if (m_accessRule)
        if (auto reply = m_accessRule(request, replyAddress, m_memory))
            return std::move(*reply);

    if (request.type == ReadRequest) {
        std::vector<uint8_t> bytes;
        if (m_memory.read(request.address, request.length, bytes) != SafetyMemory::Outcome::Ok)
            return exceptionFrame(replyAddress, IllegalAddress, request.counter);
        return readReply(replyAddress, request.address, request.counter, bytes);
    }
    // Any request that reaches this point and is not a read is handled as a write.
    switch (m_memory.write(request.address, request.data)) {
    case SafetyMemory::Outcome::Ok:
        return writeReply(replyAddress, request.address, request.length, request.counter);
    case SafetyMemory::Outcome::IllegalAddress:
        return exceptionFrame(replyAddress, IllegalAddress, request.counter);
    case SafetyMemory::Outcome::ReadOnly:
        return exceptionFrame(replyAddress, NoPermission, request.counter);
    case SafetyMemory::Outcome::IllegalValue:
        return exceptionFrame(replyAddress, SafetyWire::IllegalValue, request.counter);
    }
    // This is reached only if the write returns an outcome none of the cases above handles.
    return exceptionFrame(replyAddress, ApplicationError, request.counter);
}

} // namespace Sim

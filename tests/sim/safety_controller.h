#pragma once

// One of the two safety controllers of a simulated flame monitor: its own safety memory, its
// own frame address and its own request counter. It answers one request block with one reply
// frame, or with nothing.
//
// Behaviour that the frame tables leave open, as this simulated controller shows it:
// - A request whose CRC is wrong, whose type is not a request, or that is addressed to
//   another frame address gets no answer at all. Replies carry the controller's reply frame
//   address, which is the request's unless the controller answers with a sub id of its own.
// - Init: the session starts; the reply carries the counter that the device chose for the
//   next request (both controllers get the same one) and, in bytes 5-10, the controller's
//   number (1 or 2) followed by zeros.
// - Read and write before any init, or with a counter other than the one expected, get the
//   exception ApplicationError (4). After every answer the controller expects the answered
//   counter plus one, which is what the master derives from the answer.
// - A read or write of an address range that is not wholly mapped gets IllegalAddress (1); a
//   write into the common block NoPermission (2); an illegal yes/no value IllegalValue (0).
//   A refused write changes nothing.
// - An init refused by test switch (setForcedInitException) is answered with that exception,
//   and the controller then has no session.

#include "sim/safety_memory.h"
#include "sim/safety_wire.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Sim {

class SafetyController {
public:
    // A test's answer to a read or write in place of the controller's own: the reply frame, or
    // nothing to let the controller answer. It runs after the counter check, with the
    // controller's memory, and the counter moves on as for every answer.
    using AccessRule = std::function<std::optional<std::vector<uint8_t>>(
        const SafetyWire::Request& request, uint32_t frameAddress, const SafetyMemory& memory)>;

    SafetyController(int number, SafetyMemory memory, uint32_t frameAddress);

    int number() const { return m_number; }
    // The frame address the controller takes requests for.
    uint32_t frameAddress() const { return m_frameAddress; }
    void setFrameAddress(uint32_t address) { m_frameAddress = address; }
    // The frame address of its replies: its own when set, else the one it takes requests for.
    uint32_t replyFrameAddress() const { return m_replyFrameAddress.value_or(m_frameAddress); }
    void setReplyFrameAddress(std::optional<uint32_t> address) { m_replyFrameAddress = address; }
    SafetyMemory& memory() { return m_memory; }
    const SafetyMemory& memory() const { return m_memory; }

    // The reply frame, or nothing when the controller does not answer. `initCounter` is the
    // counter an init reply hands out.
    std::optional<std::vector<uint8_t>> answer(const SafetyWire::Block& request, uint32_t initCounter);
    // Every read and write is answered with this exception code while set.
    void setForcedException(std::optional<uint8_t> code) { m_forcedException = code; }
    // Every init is answered with this exception code while set.
    void setForcedInitException(std::optional<uint8_t> code) { m_forcedInitException = code; }
    void setAccessRule(AccessRule rule) { m_accessRule = std::move(rule); }

    bool hasSession() const { return m_expectedCounter.has_value(); }
    // Forgets the session: the next read or write needs an init first.
    void endSession() { m_expectedCounter.reset(); }
    std::optional<uint32_t> expectedCounter() const { return m_expectedCounter; }

private:
    std::vector<uint8_t> answerAccess(const SafetyWire::Request& request);

    int m_number;
    SafetyMemory m_memory;
    uint32_t m_frameAddress;
    std::optional<uint32_t> m_replyFrameAddress;
    std::optional<uint32_t> m_expectedCounter;
    std::optional<uint8_t> m_forcedException;
    std::optional<uint8_t> m_forcedInitException;
    AccessRule m_accessRule;
};

} // namespace Sim

/*
 * Simulates the gateway side of a two-controller safety device on an object server. attachTo
 * defines the state, reference, input and output objects and hooks them so that their values are
 * refreshed under the device mutex whenever they are read or written. A written input frame goes
 * through takeInput. takeInput records the request block, lets each controller answer it, passes
 * each answer through that slot's fault switches in applyFault, and parks the result as a pending
 * output frame with a ready time on the injected clock. Reads of the output state and output
 * objects release that frame only once the ready time has passed and the written reference matches
 * its sequence, and, under the pause switch, only after 20 ms of showing state 5. Session state,
 * the fault switches and the history blocks used for repeated or stale replies are shared by the
 * hooks and the test calls, always under the same mutex.
 */
#include "safety_gateway_device.h"

#include "little_endian.h"

#include <algorithm>
#include <stdexcept>

namespace Sim {

using namespace SafetyWire;

namespace {

// The size of the frame a reply block holds, from its type.
size_t replySize(const Block& block)
{
    // block[4] is the reply type. A read reply's size follows from its length byte at block[7],
    // clamped to MaxData; a length byte of 4 gives 16 + 4 = 20. A type below Exception that
    // matches no reply gives 0, which tells applyFault to leave the block untouched.
    switch (block[4]) {
    case SafetyWire::InitReply:
        return 19;
    case ReadReply:
        return 16 + std::min<size_t>(block[7], MaxData);
    case WriteReply:
        return 16;
    default:
        return block[4] >= Exception ? 14 : 0;
    }
}

} // namespace

// Without a clock the device falls back to the system clock. Each controller gets its own
// SafetyMemory built from the same range count and identity, and its own copy of the device frame
// address, so a test can later change one controller without the other.
SafetyGatewayDevice::SafetyGatewayDevice(std::shared_ptr<Clock> clock, SafetyGatewayConfig config)
    : m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>())
    , m_config(config)
    , m_controllers{
          SafetyController(1, SafetyMemory(config.rangeCount, config.identity),
                           SafetyWire::frameAddress(config.identity.safetyTag, config.subId)),
          SafetyController(2, SafetyMemory(config.rangeCount, config.identity),
                           SafetyWire::frameAddress(config.identity.safetyTag, config.subId)),
      }
{
    // Only controllers with an entry in answerSubIds change their reply frame address; requests
    // are still matched against the device address set in the initializer.
    for (size_t k = 0; k < m_controllers.size(); ++k)
        if (const auto subId = config.answerSubIds[k])
            m_controllers[k].setReplyFrameAddress(SafetyWire::frameAddress(config.identity.safetyTag, *subId));
}

uint32_t SafetyGatewayDevice::frameAddress() const
{
    // Computed from the configuration on each call, so setControllerFrameAddress never changes
    // what this returns.
    return SafetyWire::frameAddress(m_config.identity.safetyTag, m_config.subId);
}

void SafetyGatewayDevice::attachTo(ObjectServer& server)
{
    // The hooks write their refreshed values back through this pointer, so it must stay valid for
    // as long as the server can call them.
    m_server = &server;
    const uint32_t roles = GatewayRoles;
    // The state objects carry the roles in the third field, while the objects the master writes
    // (the reference, the input frame and the legacy input words) carry them in the fourth.
    server.define({CommunicationStateId, 4, roles, 0});
    server.define({InputStateId, 2, roles, 0});
    server.define({OutputStateId, 2, roles, 0});
    server.define({OutputReferenceId, 2, 0, roles});
    server.setValue(InputStateId, toLittleEndian(1, 2));
    // The safety tag object is defined only when the server has no value for it yet, but its value
    // is overwritten with this device's tag either way.
    if (!server.value(SafetyTagObjectId))
        server.define({SafetyTagObjectId, 4, roles, 0});
    server.setValue(SafetyTagObjectId, toLittleEndian(m_config.identity.safetyTag, 4));

    // Every hook captures this shared pointer, so the device lives as long as the server holds its
    // hooks. shared_from_this requires the device to be owned by a shared_ptr before attachTo is
    // called.
    const auto self = shared_from_this();
    // Reading the communication state first expires an idle session, so the state drops to 0 on
    // the first read at or after the idle timeout, even when no new request arrives.
    server.setReadHook(CommunicationStateId, [self](uint16_t) {
        std::lock_guard lock(self->m_mutex);
        self->expireIdleSessionLocked();
        self->m_server->setValue(CommunicationStateId, toLittleEndian(self->m_active ? 1 : 0, 4));
        return uint8_t{0};
    });
    // Each read goes through inputStateLocked and so uses up one busy read, if any are left.
    server.setReadHook(InputStateId, [self](uint16_t) {
        std::lock_guard lock(self->m_mutex);
        self->m_server->setValue(InputStateId, toLittleEndian(self->inputStateLocked(), 2));
        return uint8_t{0};
    });
    server.setReadHook(OutputStateId, [self](uint16_t) {
        std::lock_guard lock(self->m_mutex);
        self->m_server->setValue(OutputStateId, toLittleEndian(self->outputStateLocked(), 2));
        return uint8_t{0};
    });
    // Assembles the reference little-endian from the first two bytes; bytes.at throws if fewer
    // than two arrive. Storing it does not touch the pending frame: the check happens only when
    // the output is read.
    server.setWriteHook(OutputReferenceId, [self](uint16_t, const std::vector<uint8_t>& bytes) {
        std::lock_guard lock(self->m_mutex);
        self->m_reference = static_cast<uint16_t>(bytes.at(0) | bytes.at(1) << 8);
    });

    if (!m_config.legacyWords) {
        server.define({InputId, 38, 0, roles});
        server.define({OutputId, 78, roles, 0});
        // takeInput takes the mutex itself, so this hook does not lock it.
        server.setWriteHook(InputId, [self](uint16_t, const std::vector<uint8_t>& bytes) { self->takeInput(bytes); });
        server.setReadHook(OutputId, [self](uint16_t) {
            std::lock_guard lock(self->m_mutex);
            self->m_server->setValue(OutputId, self->outputBytesLocked());
            return uint8_t{0};
        });
        return;
    }

    // In legacy mode the 38-byte input becomes 19 words and the 78-byte output becomes 39 words of
    // 2 bytes each.
    for (uint16_t i = 0; i < LegacyInputWords; ++i)
        server.define({static_cast<uint16_t>(InputId + i), 2, 0, roles});
    for (uint16_t i = 0; i < LegacyOutputWords; ++i)
        server.define({static_cast<uint16_t>(OutputId + i), 2, roles, 0});
    const auto lastInputWord = static_cast<uint16_t>(InputId + LegacyInputWords - 1);
    // Only a write to the last input word hands a request on. It gathers the current values of all
    // 19 words in order, treating any word without a value as two zero bytes. Words changed after
    // that are seen only when the last word is written again.
    server.setWriteHook(lastInputWord, [self](uint16_t, const std::vector<uint8_t>&) {
        std::vector<uint8_t> frame;
        for (uint16_t i = 0; i < LegacyInputWords; ++i) {
            const auto word = self->m_server->value(static_cast<uint16_t>(InputId + i)).value_or(std::vector<uint8_t>(2));
            frame.insert(frame.end(), word.begin(), word.end());
        }
        self->takeInput(frame);
    });
    for (uint16_t i = 0; i < LegacyOutputWords; ++i) {
        // Each word's hook rebuilds the whole 78-byte output and stores its own two bytes. Word
        // OutputId + k holds bytes 2k and 2k + 1, so 2245 holds bytes 76 and 77.
        server.setReadHook(static_cast<uint16_t>(OutputId + i), [self](uint16_t id) {
            std::lock_guard lock(self->m_mutex);
            const auto bytes = self->outputBytesLocked();
            const size_t at = 2 * static_cast<size_t>(id - OutputId);
            self->m_server->setValue(id, {bytes[at], bytes[at + 1]});
            return uint8_t{0};
        });
    }
}

SafetyController& SafetyGatewayDevice::controllerLocked(int number)
{
    // The caller must hold m_mutex. Numbers 1 and 2 map to indexes 0 and 1.
    if (number != 1 && number != 2)
        throw std::out_of_range("SafetyGatewayDevice: controllers are numbered 1 and 2");
    return m_controllers[static_cast<size_t>(number - 1)];
}

void SafetyGatewayDevice::setFaults(SafetyGatewayFaults faults)
{
    std::lock_guard lock(m_mutex);
    // All switches are replaced together. The busy countdown restarts, and the forced exception
    // codes are pushed into both controllers, so clearFaults removes those as well.
    m_faults = faults;
    m_busyReadsLeft = faults.inputBusyReads;
    for (size_t k = 0; k < 2; ++k) {
        m_controllers[k].setForcedException(faults.block[k].exception);
        m_controllers[k].setForcedInitException(faults.block[k].initException);
    }
}

void SafetyGatewayDevice::setAccessRule(SafetyController::AccessRule rule)
{
    std::lock_guard lock(m_mutex);
    for (auto& controller : m_controllers)
        controller.setAccessRule(rule);
}

void SafetyGatewayDevice::endSessionLocked()
{
    // This is also reached through idle expiry, so the controllers drop their session state
    // without any test call.
    m_active = false;
    for (auto& controller : m_controllers)
        controller.endSession();
}

void SafetyGatewayDevice::endCommunication()
{
    std::lock_guard lock(m_mutex);
    endSessionLocked();
}

void SafetyGatewayDevice::expireIdleSessionLocked()
{
    // The comparison is >=, so with the 60 s default a session whose last request came at t is
    // still open at t + 59.999 s and ends at t + 60 s. Expiry is checked only on
    // communication-state reads and incoming requests, never by a timer.
    if (m_active && m_clock->now() - m_lastActivity >= m_config.idleTimeout)
        endSessionLocked();
}

uint16_t SafetyGatewayDevice::inputStateLocked()
{
    // A fixed input state wins over the busy countdown. With inputBusyReads = 2 and no fixed
    // state, reads give 2, 2, then 1 from then on.
    if (m_faults.inputState)
        return *m_faults.inputState;
    if (m_busyReadsLeft > 0) {
        --m_busyReadsLeft;
        return 2;
    }
    return 1;
}

uint16_t SafetyGatewayDevice::outputStateLocked()
{
    if (!m_pending || m_clock->now() < m_pending->readyAt)
        return 0;
    // The pause timer starts at the first read that shows state 5, not at readyAt.
    if (!m_faults.outputReadyAfterPause)
        return 4;
    if (!m_pending->pauseShownAt)
        m_pending->pauseShownAt = m_clock->now();
    return 5;
}

std::vector<uint8_t> SafetyGatewayDevice::outputBytesLocked()
{
    std::vector<uint8_t> bytes(78, 0);
    // An unset reference never equals the sequence, so nothing is released before a reference is
    // written. The call to outputStateLocked also records pauseShownAt, so reading the output
    // object alone starts the pause.
    if (!m_pending || outputStateLocked() == 0 || m_reference != m_pending->sequence)
        return bytes;
    // Example: state 5 first shown at 300 ms means every read before 320 ms gets zeros, and reads
    // from 320 ms on get the frame.
    if (m_faults.outputReadyAfterPause &&
        (!m_pending->pauseShownAt || m_clock->now() - *m_pending->pauseShownAt < std::chrono::milliseconds(20)))
        return bytes;
    const auto frame = encodeOutputFrame(m_pending->frame);
    // The encoded frame goes to the front of the buffer; the bytes after it stay zero.
    std::copy(frame.begin(), frame.end(), bytes.begin());
    return bytes;
}

void SafetyGatewayDevice::takeInput(const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(m_mutex);
    const auto input = parseInputFrame(bytes);
    // Input that does not parse is ignored completely: it is neither counted nor recorded, and the
    // pending reply is kept.
    if (!input)
        return;
    const auto& [sequence, block] = *input;
    // Every parsed request is recorded, dropped ones included, so the request counts also cover
    // lost requests.
    m_requests.push_back(block);
    // An unread reply is discarded before the drop check, so under dropRequests the output state
    // falls back to 0 and stays there.
    m_pending.reset();
    if (m_faults.dropRequests)
        return;
    // Expiry is checked before m_lastActivity is updated, so a request arriving after the idle
    // timeout meets an already ended session.
    expireIdleSessionLocked();
    const auto now = m_clock->now();
    m_lastActivity = now;

    const bool isInit = block[4] == SafetyWire::InitRequest;
    // The generator is drawn once per init request, and both controllers receive the same value.
    // The fixed seed makes the sequence of counters the same for every device.
    const uint32_t initCounter = isInit ? static_cast<uint32_t>(m_counterSource()) : 0;
    std::array<Block, 2> original{};
    // The configured gateway error codes are the starting point; a missing answer raises a code to
    // at least 1 but never lowers a higher one.
    std::array<uint8_t, 2> errors = m_faults.gatewayErrors;
    for (size_t k = 0; k < 2; ++k) {
        const auto reply = m_controllers[k].answer(block, initCounter);
        if (!reply) {
            // A controller that did not answer may still send a refusal under the
            // foreignInitRefusal switch, and then its error code is not raised.
            if (const auto refusal = foreignInitRefusalLocked(k, block)) {
                original[k] = toBlock(*refusal);
                continue;
            }
            errors[k] = std::max<uint8_t>(errors[k], 1);
            continue;
        }
        original[k] = toBlock(*reply);
        // Only an answered init opens a session. Before m_sessionLast is overwritten, it is saved
        // as the last block of the session that is ending, for the fromOldSession fault.
        if (isInit && original[k][4] == SafetyWire::InitReply) {
            m_previousSessionLast[k] = m_sessionLast[k];
            m_active = true;
            m_lastInitCounter = initCounter;
        }
        // Updated for every answered block, exceptions included.
        m_sessionLast[k] = original[k];
    }
    // Controllers that refused the init have no session; with none left, none is running.
    if (isInit && !m_controllers[0].hasSession() && !m_controllers[1].hasSession())
        m_active = false;

    std::array<Block, 2> sent{};
    for (size_t k = 0; k < 2; ++k) {
        // Faults draw on the previous exchange: this slot's last sent block and the other slot's
        // last unfaulted block. Both histories are replaced only after both slots are built, so
        // slot 2 still sees slot 1's earlier block.
        sent[k] = applyFault(k, original[k], m_previousSent[k], m_previousOriginal[1 - k]);
        if (m_faults.block[k].silent)
            errors[k] = std::max<uint8_t>(errors[k], 1);
    }
    m_previousSent = sent;
    m_previousOriginal = original;

    OutputFrame frame;
    // The offset wraps within 16 bits. Pending keeps the real sequence, so the master's matching
    // reference still releases a frame that echoes the wrong one.
    frame.sequence = static_cast<uint16_t>(sequence + m_faults.sequenceOffset);
    frame.reply1 = sent[0];
    frame.reply2 = sent[1];
    frame.error1 = errors[0];
    frame.error2 = errors[1];
    // With a zero replyDelay the reply is ready at once.
    m_pending = Pending{frame, sequence, now + m_faults.replyDelay, std::nullopt};
}

std::optional<std::vector<uint8_t>> SafetyGatewayDevice::foreignInitRefusalLocked(size_t slot, const Block& block) const
{
    const auto request = parseRequest(block);
    // The refusal applies only to an init that parses with a valid CRC; anything else, or the
    // switch being off, gives nothing.
    if (!m_faults.foreignInitRefusal || !request || !request->crcValid || request->type != SafetyWire::InitRequest)
        return std::nullopt;
    // The refusal comes from the controller's own reply frame address and echoes the request's
    // session value.
    return exceptionFrame(m_controllers[slot].replyFrameAddress(), *m_faults.foreignInitRefusal, request->sessionValue);
}

Block SafetyGatewayDevice::applyFault(size_t slot, const Block& original, const Block& previousSent,
                                      const Block& otherPrevious) const
{
    // The whole-block substitutions are tried in order, and the first one that applies is returned
    // unchanged. Only when none applies is the answer copied, edited and resealed.
    const SafetyBlockFault& fault = m_faults.block[slot];
    if (fault.silent)
        return Block{};
    if (fault.repeatPrevious)
        return previousSent;
    if (fault.otherControllerEarlier)
        return otherPrevious;
    if (fault.fromOldSession)
        return m_previousSessionLast[slot];

    Block block = original;
    const size_t size = replySize(block);
    if (size == 0)
        return block;
    if (fault.frameAddress)
        storeLittleEndian(block, 0, *fault.frameAddress, 4);
    if (fault.differentData && block[4] == ReadReply)
        block[12] ^= 0x01;
    if (fault.otherInitCounter && block[4] == SafetyWire::InitReply)
        storeLittleEndian(block, 11, static_cast<uint32_t>(readLittleEndian(block, 11, 4) + 1), 4);
    if (fault.insertAhead && (block[4] == ReadReply || block[4] == WriteReply))
        storeLittleEndian(block, 8, static_cast<uint32_t>(readLittleEndian(block, 8, 4) + 1), 4);
    // Resealing after every edit gives the altered block a matching CRC. badCrc flips the last
    // byte afterwards, so that only the CRC check can catch it.
    resealCrc(block, size);
    if (fault.badCrc)
        block[size - 1] ^= 0x5A;
    return block;
}

bool SafetyGatewayDevice::seed(uint16_t address, const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(m_mutex);
    bool ok = true;
    for (auto& controller : m_controllers)
        ok = controller.memory().poke(address, bytes) && ok;
    return ok;
}

bool SafetyGatewayDevice::seedController(int number, uint16_t address, const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(m_mutex);
    return controllerLocked(number).memory().poke(address, bytes);
}

std::vector<uint8_t> SafetyGatewayDevice::peek(int number, uint16_t address, size_t count) const
{
    std::lock_guard lock(m_mutex);
    // This repeats the check in controllerLocked, which cannot be called from a const method.
    if (number != 1 && number != 2)
        throw std::out_of_range("SafetyGatewayDevice: controllers are numbered 1 and 2");
    return m_controllers[static_cast<size_t>(number - 1)].memory().peek(address, count);
}

void SafetyGatewayDevice::setControllerFrameAddress(int number, uint32_t address)
{
    std::lock_guard lock(m_mutex);
    // This changes only the address that controller accepts requests on; frameAddress() is
    // unaffected.
    controllerLocked(number).setFrameAddress(address);
}

std::vector<Block> SafetyGatewayDevice::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t SafetyGatewayDevice::requestCount(uint8_t type) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(
        std::count_if(m_requests.begin(), m_requests.end(), [type](const Block& b) { return b[4] == type; }));
}

size_t SafetyGatewayDevice::readsCovering(uint16_t address) const
{
    std::lock_guard lock(m_mutex);
    // Counts every parsed read request with address <= a < address + length; a CRC-invalid block
    // still counts. A read of 4 at 156 covers 156 through 159 but not 160.
    return static_cast<size_t>(std::count_if(m_requests.begin(), m_requests.end(), [address](const Block& b) {
        const auto request = SafetyWire::parseRequest(b);
        return request && request->type == SafetyWire::ReadRequest && request->address <= address
            && address < request->address + request->length;
    }));
}

size_t SafetyGatewayDevice::inputFrames() const
{
    std::lock_guard lock(m_mutex);
    // Counts every parsed input frame, including dropped ones.
    return m_requests.size();
}

std::optional<uint16_t> SafetyGatewayDevice::lastReference() const
{
    std::lock_guard lock(m_mutex);
    return m_reference;
}

bool SafetyGatewayDevice::communicationActive() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

std::optional<uint32_t> SafetyGatewayDevice::lastInitCounter() const
{
    std::lock_guard lock(m_mutex);
    return m_lastInitCounter;
}

} // namespace Sim

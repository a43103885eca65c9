/*
 * Runs safety reads and writes against the device's two safety controllers through a
 * SafetyGateway. Each exchange builds a request frame with safecom, writes it into the gateway
 * once the input is ready, reads both controllers' replies, and accepts them only when both are
 * valid, answer this request, mean the same and name the same next counter, which then becomes
 * m_counter. The session id and counter persist between exchanges. A session is opened by init().
 * List reads and writes merge adjoining parameters into blocks of at most SAFECOM_MAX_DATA bytes
 * and retry a failed block once in a new session, unless the device refused it with an exception
 * (noRetry).
 */
#include "safety_master.h"

#include "link/string_from.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <stdexcept>

namespace {

using Frame = std::array<uint8_t, SAFECOM_FRAME_BUFFER_SIZE>;

// "0x%08X" always yields ten characters plus the terminator, which fits in 16. For example, 0x1F
// gives "0x0000001F".
std::string hex32(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Both blocks side by side, one line per byte: "i byte1 byte2".
std::string sideBySide(const Frame& block1, const Frame& block2)
{
    std::string text;
    // Appended piece by piece: "\n" + std::to_string(...) makes GCC 12 at -O3 warn about an
    // overlapping copy that cannot happen.
    for (size_t i = 0; i < block1.size(); ++i) {
        text += '\n';
        text += std::to_string(i);
        text += ' ';
        text += std::to_string(block1[i]);
        text += ' ';
        text += std::to_string(block2[i]);
    }
    // The "!!!" line closes the dump, so its end is visible in the log.
    return text + "\n!!!";
}

// Read and write requests carry their counter little-endian in bytes 8-11; every other frame type
// gives 0. For example, bytes 01 02 00 00 give 0x0201 = 513.
uint32_t requestCounter(const Frame& request)
{
    const auto type = safecom_FrameTypeGet(request.data());
    if (type != SAFECOM_READ_REQUEST && type != SAFECOM_WRITE_REQUEST)
        return 0;
    return static_cast<uint32_t>(request[8]) | static_cast<uint32_t>(request[9]) << 8 |
           static_cast<uint32_t>(request[10]) << 16 | static_cast<uint32_t>(request[11]) << 24;
}

// The bytes of a valid reply that carry its meaning: everything behind the frame address and
// before the CRC, except the init reply's bytes 5-10, which this system does not interpret.
std::vector<uint8_t> meaningOf(const Frame& reply)
{
    // A frame shorter than 8 bytes yields an empty vector, so two such replies compare equal. For
    // size 20 the result is reply[4]..reply[15].
    const uint8_t size = safecom_FrameSizeGet(reply.data());
    if (size < 8)
        return {};
    if (safecom_FrameTypeGet(reply.data()) == SAFECOM_INIT_REPLY)
        return {reply[4], reply[11], reply[12], reply[13], reply[14]};
    return {reply.begin() + 4, reply.begin() + (size - 4)};
}

// Throwing on null here means m_gateway is never null later, so no other method checks it.
std::shared_ptr<SafetyGateway> required(std::shared_ptr<SafetyGateway> gateway)
{
    return gateway ? gateway : throw std::invalid_argument("SafetyMaster needs a gateway");
}

} // namespace

// The timer reads time through the gateway, so a test's Timing clock also drives exchange
// deadlines. The lambda reads m_gateway, which works only because members are initialized in
// declaration order and m_gateway comes first.
SafetyMaster::SafetyMaster(std::shared_ptr<SafetyGateway> gateway)
    : m_gateway(required(std::move(gateway)))
    , m_timer(DefaultTimeOut, [g = m_gateway.get()] { return g->now(); })
{
}

void SafetyMaster::initModules()
{
    // These are static safecom setups, independent of any gateway or session.
    safecom_Crc32TableInit();
    safecom_RandomInit();
}

void SafetyMaster::setSafetyTag(uint32_t tag)
{
    // Sub id 0. The new tag reaches requests built from m_id and the next session opened with
    // init(m_id).
    m_id = safecom_id_t{0, tag};
}

void SafetyMaster::setLegacyMode(bool legacy)
{
    m_gateway->setLegacyMode(legacy);
}

// Index 0 is the first controller, 1 the second; any other index gives 0. The values come from the
// last successful readResponse.
uint8_t SafetyMaster::lastGatewayError(int index) const
{
    if (index < 0 || index > 1)
        return 0;
    return static_cast<uint8_t>(m_gatewayErrors[static_cast<size_t>(index)] & 0xFF);
}

void SafetyMaster::report(const std::string& text) const
{
    // The callback gets every text, empty ones included; only non-empty texts go to the console.
    if (m_onResult)
        m_onResult(text);
    if (!text.empty())
        std::cout << text << std::endl;
}

bool SafetyMaster::clientErrorIsFatal() const
{
    // A gateway without a client never counts as fatal here, so the write and read loops then end
    // only on a result or on the timer.
    const auto client = m_gateway->tavoClient();
    return client && SafetyGateway::isFatalClientError(client->lastError());
}

// Retries while the input is busy, within the timer started by the calling exchange. It ends on
// Success, on Failure, on a lapsed timer or on a fatal client error. If the timer lapses before
// any write, the reported result is still "Busy".
bool SafetyMaster::writeRequest(const Frame& request)
{
    auto result = SafetyGateway::CommunicationResult::Busy;
    while (result == SafetyGateway::CommunicationResult::Busy && !m_timer.lapsed() && !clientErrorIsFatal()) {
        // Each wait is capped at WaitSlice, so the timer and the client error are checked between
        // slices even when much of the budget is left.
        const auto wait = m_gateway->waitForWriteReady(std::min(m_timer.remaining(), std::chrono::milliseconds(WaitSlice)));
        if (wait != SafetyGateway::WaitResult::Reached) {
            report("SafetyMaster::writeRequest: Gateway not ready for writing.");
            // The input said "not ready" at once: poll it again no sooner than the gateway
            // polls, instead of hammering the link until the budget is spent.
            if (wait == SafetyGateway::WaitResult::Alternative)
                m_gateway->pause(SafetyGateway::PollInterval);
            continue;
        }
        // Only Busy loops again; Failure ends the loop at once.
        result = m_gateway->inputWrite(request.data());
    }
    if (result == SafetyGateway::CommunicationResult::Success)
        return true;
    report("SafetyMaster::writeRequest: Gateway write input failed: " + SafetyGateway::toString(result));
    if (m_timer.lapsed())
        report("SafetyMaster::writeRequest: Communication timed out.");
    return false;
}

// Same loop shape as writeRequest. Here an Alternative wait is not a failure: the output is read
// after a pause of OutputPause.
bool SafetyMaster::readResponse(Frame& reply1, Frame& reply2)
{
    auto result = SafetyGateway::CommunicationResult::Busy;
    SafetyGateway::OutputData output;
    while (result == SafetyGateway::CommunicationResult::Busy && !m_timer.lapsed() && !clientErrorIsFatal()) {
        const auto wait = m_gateway->waitForReplyReady(std::min(m_timer.remaining(), std::chrono::milliseconds(WaitSlice)));
        if (wait == SafetyGateway::WaitResult::NotReached) {
            report("SafetyMaster::readResponse: Gateway not ready for reading.");
            continue;
        }
        if (wait == SafetyGateway::WaitResult::Alternative)
            m_gateway->pause(OutputPause);
        result = m_gateway->outputRead(output);
    }
    if (result != SafetyGateway::CommunicationResult::Success) {
        report("SafetyMaster::readResponse: Gateway read output failed: " + SafetyGateway::toString(result));
        if (m_timer.lapsed())
            report("SafetyMaster::readResponse: Communication timed out.");
        return false;
    }
    // Gateway errors are reported but do not fail the read; callers see them through
    // lastGatewayError.
    if (output.error1 != 0 || output.error2 != 0)
        report("SafetyMaster::readResponse: Gateway errors: " + std::to_string(output.error1) + " " +
               std::to_string(output.error2));
    // Recorded only after a successful read, so a failed read leaves the previous values in place.
    m_gatewayErrors = {output.error1, output.error2};
    reply1 = output.reply1;
    reply2 = output.reply2;
    return true;
}

// Addresses that differ only outside the SAFECOM_MAX_SAFETY_TAG mask count as the same. The
// counter is compared only when the block echoes one and the request is not an init. For requests
// other than read or write, expectedCounter is 0.
bool SafetyMaster::answersRequest(const Frame& request, const Frame& block, int index)
{
    const uint32_t expectedAddress = safecom_FrameAddressGet(request.data());
    const uint32_t address = safecom_FrameAddressGet(block.data());
    int echoes = 0;
    const uint32_t counter = safecom_EchoedCounterGet(block.data(), &echoes);
    // Init requests carry a session value, not a counter, so there is nothing to echo.
    const bool counterApplies = echoes && safecom_FrameTypeGet(request.data()) != SAFECOM_INIT_REQUEST;
    const uint32_t expectedCounter = requestCounter(request);
    // Only the safety tag names the safety application; each controller may answer with a
    // sub id of its own.
    const bool sameTag = (address & SAFECOM_MAX_SAFETY_TAG) == (expectedAddress & SAFECOM_MAX_SAFETY_TAG);
    if (sameTag && (!counterApplies || counter == expectedCounter))
        return true;
    report("SafetyMaster::readAndValidateResponse(): block " + std::to_string(index + 1) +
           " does not answer the request: frame address " + hex32(address) +
           (counterApplies ? " counter " + std::to_string(counter) : std::string()) + ", expected " +
           hex32(expectedAddress) + (counterApplies ? " counter " + std::to_string(expectedCounter) : std::string()));
    return false;
}

// Returns true only when both blocks are SAFECOM_VALID and answer the request, their meanings
// match and their next counters agree. A block that is not valid fails the whole exchange, even
// when the other one is fine.
bool SafetyMaster::readAndValidateResponse(const Frame& request, Frame& reply)
{
    Frame blocks[2]{};
    if (!readResponse(blocks[0], blocks[1]))
        return false;
    const safecom_ValidationResult validation[2] = {safecom_ResponseValidate(request.data(), blocks[0].data()),
                                                    safecom_ResponseValidate(request.data(), blocks[1].data())};
    // A mismatch is only logged here; the walk below decides the outcome.
    if (validation[0] != validation[1])
        report("SafetyMaster::readAndValidateResponse: ... Validation1: " + std::to_string(validation[0]) +
               " Validation2: " + std::to_string(validation[1]) + sideBySide(blocks[0], blocks[1]));

    bool failed = false;
    bool taken[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        const Frame& block = blocks[k];
        switch (validation[k]) {
        case SAFECOM_VALID:
            taken[k] = answersRequest(request, block, k);
            failed = failed || !taken[k];
            break;
        case SAFECOM_NO_REPLY:
            failed = true;
            if (safecom_FrameTypeGet(block.data()) == SAFECOM_EXCEPTION) {
                // An exception of another request or session says nothing about this one. An
                // init is the exception: it carries no counter, and a controller refuses a
                // session for a safety tag that is not its own from its own frame address: its code
                // is the reason the init failed, though its block is not taken.
                const bool answers = answersRequest(request, block, k);
                if (!answers && safecom_FrameTypeGet(request.data()) != SAFECOM_INIT_REQUEST)
                    break;
                // The exception is recorded even when it is not taken (an init refused for a
                // foreign tag). m_lastErrorCode is what later makes refusal() set noRetry.
                taken[k] = answers;
                const uint8_t code = safecom_ExceptionCodeGet(block.data());
                report("SafetyMaster::readAndValidateResponse(): exception: " + std::to_string(code) + " " +
                       String::From::SafetyException(code));
                m_lastErrorCode = code;
                if (m_onException)
                    m_onException(code);
            } else {
                std::string bytes;
                for (const uint8_t byte : block)
                    bytes += std::to_string(byte) + ",";
                report("SafetyMaster::readAndValidateResponse(): validation error " + std::to_string(SAFECOM_NO_REPLY) +
                       " cmd " + std::to_string(safecom_FrameTypeGet(block.data())) + "\n" + bytes);
            }
            break;
        default:
            failed = true;
            break;
        }
    }

    // The reply comes from the first taken block. On failure it may still be set, and callers
    // ignore it.
    if (taken[0])
        reply = blocks[0];
    else if (taken[1])
        reply = blocks[1];

    // m_counter advances whenever both blocks are taken, even if the exchange fails for another
    // reason, such as both controllers answering with an exception or giving different meanings.
    if (taken[0] && taken[1]) {
        if (validation[0] == SAFECOM_VALID && validation[1] == SAFECOM_VALID &&
            meaningOf(blocks[0]) != meaningOf(blocks[1])) {
            report("SafetyMaster::readAndValidateResponse(): the two safety controllers answered differently" +
                   sideBySide(blocks[0], blocks[1]));
            failed = true;
        }
        const uint32_t next1 = safecom_NextCounterGet(blocks[0].data());
        const uint32_t next2 = safecom_NextCounterGet(blocks[1].data());
        // Different next counters leave m_counter as it was and fail the exchange.
        if (next1 == next2)
            m_counter = next1;
        else
            failed = true;
    }
    return !failed;
}

Result SafetyMaster::readBlock(uint16_t address, uint16_t size, std::vector<uint8_t>& bytes)
{
    // One budget covers both writing the request and reading the replies. m_lastErrorCode is
    // cleared so that refusal() only reflects this exchange.
    m_timer.start(m_timeOut);
    m_lastErrorCode = NoSafetyError;
    if (size > SAFECOM_MAX_DATA)
        return Result::failure();
    Frame request{};
    if (safecom_ReadRequestCreate(request.data(), m_id, m_counter, address, size) != 0) {
        report("SafetyMaster::read(): safecom_ReadRequestCreate() failed!");
        return Result::failure();
    }
    // Checked after building the frame, so a frame that cannot be built is reported first.
    if (!m_sessionOpen) {
        report("SafetyMaster::read(): no safety session is open.");
        return Result::failure();
    }
    if (!writeRequest(request)) {
        report("SafetyMaster::read(): writeRequest() failed!");
        return Result::failure();
    }
    Frame reply{};
    if (!readAndValidateResponse(request, reply)) {
        report("SafetyMaster::read(): readAndValidateResponse() failed!");
        // Failure with noRetry when a controller sent an exception for this request, otherwise a
        // plain failure that callers may retry.
        return refusal();
    }
    // A valid reply for another range is a plain, retryable failure; `bytes` is changed only on
    // success.
    if (safecom_AddressGet(reply.data()) != address || safecom_LengthGet(reply.data()) != size) {
        report("SafetyMaster::read(): the reply carries address " + std::to_string(safecom_AddressGet(reply.data())) +
               " - " + std::to_string(safecom_LengthGet(reply.data())) + " instead of " + std::to_string(address) +
               " - " + std::to_string(size));
        return Result::failure();
    }
    const uint8_t* payload = safecom_PayloadGet(reply.data());
    bytes.assign(payload, payload + size);
    return Result::success();
}

Result SafetyMaster::writeBlock(uint16_t address, uint16_t size, const std::vector<uint8_t>& bytes)
{
    m_timer.start(m_timeOut);
    m_lastErrorCode = NoSafetyError;
    // `bytes` may be longer than size; a shorter vector fails before anything is sent.
    if (size > SAFECOM_MAX_DATA || bytes.size() < size)
        return Result::failure();
    Frame request{};
    if (safecom_WriteRequestCreate(request.data(), m_id, m_counter, address, size, bytes.data()) != 0) {
        report("SafetyMaster::write(): safecom_WriteRequestCreate() failed!");
        return Result::failure();
    }
    if (!m_sessionOpen) {
        report("SafetyMaster::write(): no safety session is open.");
        return Result::failure();
    }
    if (!writeRequest(request)) {
        report("SafetyMaster::write(): writeRequest() failed!");
        return Result::failure();
    }
    Frame reply{};
    if (!readAndValidateResponse(request, reply)) {
        report("SafetyMaster::write(): readAndValidateResponse() failed!");
        return refusal();
    }
    // The confirmation must name the same range; otherwise the write counts as unconfirmed.
    if (safecom_AddressGet(reply.data()) != address || safecom_LengthGet(reply.data()) != size) {
        report("SafetyMaster::write(): the reply confirms address " +
               std::to_string(safecom_AddressGet(reply.data())) + " - " +
               std::to_string(safecom_LengthGet(reply.data())) + " instead of " + std::to_string(address) + " - " +
               std::to_string(size));
        return Result::failure();
    }
    return Result::success();
}

Result SafetyMaster::init(safecom_id_t id)
{
    // The session is marked closed before anything else, so any failure below leaves it closed.
    m_timer.start(InitTimeOut);
    m_lastErrorCode = NoSafetyError;
    m_sessionOpen = false;
    report("SafetyMaster::init: safetyTag " + std::to_string(id.safetyTag) + " subId " + std::to_string(id.subId));
    // false: the gateway starts a new session at once, without waiting for a running communication
    // to end.
    if (!m_gateway->init(false).ok()) {
        report("SafetyMaster::init: SafetyGateWay::init() failed");
        return Result::failure();
    }
    Frame request{};
    if (safecom_InitRequestCreate(request.data(), id) != 0) {
        report("SafetyMaster::init: safecom_InitRequestCreate() failed");
        return Result::failure();
    }
    if (!writeRequest(request)) {
        report("SafetyMaster::init: writeRequest() failed");
        return Result::failure();
    }
    Frame reply{};
    if (!readAndValidateResponse(request, reply)) {
        report("SafetyMaster::init: readAndValidateResponse() failed");
        return refusal();
    }
    // The id is stored only on success, so later reopens with m_id reuse the last accepted tag.
    m_id = id;
    m_sessionOpen = true;
    return Result::success();
}

Result SafetyMaster::refusal() const
{
    Result failure = Result::failure();
    // noRetry is true only if an exception code was recorded since the last reset of
    // m_lastErrorCode at the start of readBlock, writeBlock or init.
    failure.noRetry = m_lastErrorCode != NoSafetyError;
    return failure;
}

bool SafetyMaster::needsInit()
{
    // The gateway is asked first, every time: besides telling whether the device still runs a
    // session, a successful read of its state clears what an earlier exchange left in the
    // client's last error (a lost packet, say), which would otherwise end this exchange
    // before it sends anything.
    const bool active = m_gateway->isCommunicationActive();
    // A session is needed when the device runs none, or when none was opened here.
    return !active || !m_sessionOpen;
}

// A single exchange with no session handling, no retry and no reset of the parameter on failure.
Result SafetyMaster::readOne(SafetyParameter& parameter)
{
    std::vector<uint8_t> bytes;
    Result result = readBlock(parameter.address(), parameter.size(), bytes);
    if (result.ok() && !parameter.setData(bytes))
        result = Result::failure();
    return result;
}

// Opens a session if needed, reads once and, unless the device refused, reopens and reads once
// more. Every failure path resets the parameter.
Result SafetyMaster::read(SafetyParameter& parameter)
{
    m_lastErrorCode = NoSafetyError;
    if (needsInit()) {
        Result opened = init(m_id);
        if (!opened.ok()) {
            parameter.reset();
            return opened;
        }
    }
    std::vector<uint8_t> bytes;
    Result result = readBlock(parameter.address(), parameter.size(), bytes);
    if (result.ok()) {
        if (parameter.setData(bytes))
            return result;
        // Bytes the parameter does not accept are a plain failure and are not retried.
        parameter.reset();
        return Result::failure();
    }
    report("SafetyMaster::read(): failed to read " + std::to_string(parameter.address()) + " - " +
           std::to_string(parameter.size()));
    if (result.noRetry) {
        // The device refused the read itself; asking again gets the same answer.
        parameter.reset();
        return result;
    }
    // A reopen that fails without refusal still falls through; readBlock then fails at its session
    // check.
    if (Result reopened = init(m_id); reopened.noRetry) {
        parameter.reset();
        return reopened;
    }
    result = readBlock(parameter.address(), parameter.size(), bytes);
    if (result.ok() && parameter.setData(bytes)) {
        report("SafetyMaster::read(): retry succeeded.");
        return result;
    }
    report("SafetyMaster::read(): retry failed as well.");
    parameter.reset();
    // If the retry read worked but setData refused the bytes, the result is a plain failure.
    return result.ok() ? Result::failure() : result;
}

// Walks `order` and extends the last block while the next parameter starts exactly where the block
// ends and the total stays within SAFECOM_MAX_DATA. For example, parameters at 10 (size 4), 14
// (size 2) and 20 (size 1) give the blocks {10, 6} and {20, 1}.
std::vector<SafetyMaster::Block> SafetyMaster::blocksOf(const std::vector<SafetyParameter>& parameters,
                                                       const std::vector<size_t>& order)
{
    std::vector<Block> blocks;
    for (const size_t i : order) {
        const auto& parameter = parameters[i];
        if (!blocks.empty()) {
            Block& last = blocks.back();
            const bool adjoins = static_cast<uint32_t>(last.address) + last.size == parameter.address();
            if (adjoins && last.size + parameter.size() <= SAFECOM_MAX_DATA) {
                last.size = static_cast<uint16_t>(last.size + parameter.size());
                last.members.push_back(i);
                continue;
            }
        }
        blocks.push_back({{i}, parameter.address(), parameter.size()});
    }
    return blocks;
}

std::vector<size_t> SafetyMaster::listOrder(size_t count)
{
    std::vector<size_t> order(count);
    // Yields 0, 1, ..., count-1, which is list order.
    std::iota(order.begin(), order.end(), size_t{0});
    return order;
}

std::vector<size_t> SafetyMaster::addressOrder(const std::vector<SafetyParameter>& parameters)
{
    std::vector<size_t> order = listOrder(parameters.size());
    // The sort is stable, so parameters sharing an address keep their list order.
    std::stable_sort(order.begin(), order.end(),
                     [&parameters](size_t a, size_t b) { return parameters[a].address() < parameters[b].address(); });
    return order;
}

// Slices the block's bytes in member order. It stops at the first parameter that refuses its
// slice, leaving earlier members already set.
bool SafetyMaster::distribute(const Block& block, const std::vector<uint8_t>& bytes,
                              std::vector<SafetyParameter>& parameters)
{
    if (bytes.size() != block.size)
        return false;
    size_t at = 0;
    for (const size_t i : block.members) {
        const size_t size = parameters[i].size();
        if (!parameters[i].setData({bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + size)}))
            return false;
        at += size;
    }
    return true;
}

Result SafetyMaster::read(std::vector<SafetyParameter>& parameters)
{
    m_lastErrorCode = NoSafetyError;
    if (parameters.empty())
        return Result::success();
    if (needsInit()) {
        // A device that refuses the session refuses every block of it.
        if (Result opened = init(m_id); opened.noRetry) {
            for (auto& parameter : parameters)
                parameter.reset();
            return opened;
        }
    }
    // The fraction is members dealt with divided by the parameter count, failed ones included.
    const auto total = static_cast<float>(parameters.size());
    size_t done = 0; // parameters dealt with so far
    auto progress = [this, total, &done](size_t more) {
        done += more;
        if (m_onProgress)
            m_onProgress(static_cast<float>(done) / total);
    };
    if (m_onProgress)
        m_onProgress(0.0f);

    bool exceptionSeen = false;
    // In address order, so that neighbours merge into as few exchanges as the memory allows
    // whatever order the caller listed them in; each parameter still gets its own bytes.
    const std::vector<Block> blocks = blocksOf(parameters, addressOrder(parameters));
    for (auto block = blocks.begin(); block != blocks.end(); ++block) {
        std::vector<uint8_t> bytes;
        Result result = readBlock(block->address, block->size, bytes);
        // A distribute failure also lands below and, with no exception recorded, is retried in a
        // new session.
        if (result.ok() && distribute(*block, bytes, parameters)) {
            progress(block->members.size());
            continue;
        }
        report("SafetyMaster::read: failed to read " + std::to_string(block->address) + " - " +
               std::to_string(block->size));
        // No exception code means the failure was not a refusal, so a new session and one more
        // attempt may help.
        if (m_lastErrorCode == NoSafetyError) {
            const Result reopened = init(m_id);
            if (reopened.noRetry) {
                // A device that refuses the session refuses this block and every one after it.
                for (auto rest = block; rest != blocks.end(); ++rest)
                    for (const size_t i : rest->members)
                        parameters[i].reset();
                exceptionSeen = true;
                break;
            }
            result = readBlock(block->address, block->size, bytes);
            if (result.ok() && distribute(*block, bytes, parameters)) {
                progress(block->members.size());
                continue;
            }
            exceptionSeen = exceptionSeen || result.noRetry;
            // Whatever these parameters held before is not what the device holds now.
            for (const size_t i : block->members)
                parameters[i].reset();
            // Counted without calling the callback; the next progress report includes them.
            done += block->members.size();
            continue;
        }
        // The device refused the block: find out, one by one, which of its parameters it
        // refuses.
        for (const size_t i : block->members) {
            // Each single read runs its own session and retry logic and resets m_lastErrorCode
            // itself.
            const Result one = read(parameters[i]);
            exceptionSeen = exceptionSeen || (!one.ok() && one.noRetry);
            progress(1);
        }
    }
    if (m_onProgress)
        m_onProgress(1.0f);

    // Success requires every parameter to hold data. For example, with three parameters and one
    // refused by exception, the result is a failure with noRetry set.
    const bool allRead = std::all_of(parameters.begin(), parameters.end(), [](const auto& p) { return p.hasData(); });
    if (allRead)
        return Result::success();
    Result failure = Result::failure();
    failure.noRetry = exceptionSeen;
    return failure;
}

Result SafetyMaster::write(const SafetyParameter& parameter)
{
    m_lastErrorCode = NoSafetyError;
    Result result;
    // No retry here. The outcome lists the parameter as written only when writeBlock confirmed it.
    if (needsInit())
        result = init(m_id);
    if (result.ok())
        result = writeBlock(parameter.address(), parameter.size(), parameter.data());
    WriteOutcome outcome;
    (result.ok() ? outcome.written : outcome.unconfirmed).push_back(parameter.id());
    result.value = outcome;
    return result;
}

// Stops at the first block that fails even after a reopen, so the confirmed parameters are always
// a leading run of the list.
Result SafetyMaster::write(const std::vector<SafetyParameter>& parameters)
{
    m_lastErrorCode = NoSafetyError;
    if (parameters.empty())
        return Result::success(WriteOutcome{});
    WriteOutcome outcome;
    if (needsInit()) {
        // A device that refuses the session refuses every block of it.
        if (Result opened = init(m_id); opened.noRetry) {
            for (const auto& parameter : parameters)
                outcome.unconfirmed.push_back(parameter.id());
            opened.value = outcome;
            return opened;
        }
    }
    const auto total = static_cast<float>(parameters.size());
    if (m_onProgress)
        m_onProgress(0.0f);

    Result overall = Result::success();
    size_t confirmed = 0; // parameters confirmed so far, from the front of the list
    // In list order: the caller decides the order in which values reach the device.
    for (const Block& block : blocksOf(parameters, listOrder(parameters.size()))) {
        std::vector<uint8_t> bytes;
        for (const size_t i : block.members)
            bytes.insert(bytes.end(), parameters[i].data().begin(), parameters[i].data().end());
        // Blocks are cut in list order, so block members are consecutive indices, and `back()`
        // plus one is the count confirmed so far.
        Result result = writeBlock(block.address, block.size, bytes);
        if (!result.ok()) {
            report("SafetyMaster::write: failed to write " + std::to_string(block.address) + " - " +
                   std::to_string(block.size));
            // A block the device refused is not sent again: it would only refuse it once more.
            // Otherwise a new session, and once more; a refused session ends the write too.
            if (!result.noRetry) {
                const Result reopened = init(m_id);
                result = reopened.noRetry ? reopened : writeBlock(block.address, block.size, bytes);
            }
        }
        if (!result.ok()) {
            overall = result;
            break;
        }
        // For example, with five parameters in blocks [0,1], [2] and [3,4], if block [2] fails,
        // confirmed stays 2: parameters 0 and 1 are written and 2-4 unconfirmed.
        confirmed = block.members.back() + 1;
        if (m_onProgress)
            m_onProgress(static_cast<float>(confirmed) / total);
    }
    if (m_onProgress)
        m_onProgress(1.0f);

    for (size_t i = 0; i < parameters.size(); ++i)
        (i < confirmed ? outcome.written : outcome.unconfirmed).push_back(parameters[i].id());
    if (!overall.ok()) {
        std::string list;
        for (const auto& id : outcome.written) {
            list += ' ';
            list += std::to_string(id.address);
            list += '-';
            list += std::to_string(id.size);
        }
        report("SafetyMaster::write: confirmed before the failure:" + (list.empty() ? std::string(" none") : list) +
               "; the others are not confirmed and need reading back");
    }
    overall.value = outcome;
    return overall;
}

// A failed first attempt goes on without a reopen, since the next read or write opens a session
// when needed. From the second failure on, a session is opened first, and if the device refuses
// it, the result is marked noRetry.
bool SafetyMaster::endsRetries(Result& result, int attempt)
{
    if (result.ok() || result.noRetry || clientErrorIsFatal())
        return true;
    if (attempt >= 1 && init(m_id).noRetry) {
        // The device refuses the session now: no further attempt can succeed.
        result.noRetry = true;
        return true;
    }
    return false;
}

Result SafetyMaster::readWithRetry(int attempts, std::vector<SafetyParameter>& parameters)
{
    Result result = Result::failure();
    // With attempts of 0 or less, nothing is tried and a plain failure returns.
    for (int i = 0; i < attempts; ++i) {
        result = read(parameters);
        if (endsRetries(result, i))
            break;
    }
    return result;
}

Result SafetyMaster::writeWithRetry(int attempts, const std::vector<SafetyParameter>& parameters)
{
    Result result = Result::failure();
    // Marks, across all attempts, the longest confirmed leading run; every attempt rewrites the
    // whole list from the start.
    std::vector<bool> written(parameters.size(), false);
    for (int i = 0; i < attempts; ++i) {
        result = write(parameters);
        // A list write confirms a leading run of the list.
        if (const auto* outcome = std::any_cast<WriteOutcome>(&result.value))
            for (size_t k = 0; k < outcome->written.size() && k < written.size(); ++k)
                written[k] = true;
        if (endsRetries(result, i))
            break;
    }
    // Replaces the last attempt's outcome. For example, if attempt 1 confirms 3 parameters and
    // attempt 2 only 1, 3 are reported written.
    WriteOutcome outcome;
    for (size_t k = 0; k < parameters.size(); ++k)
        (written[k] ? outcome.written : outcome.unconfirmed).push_back(parameters[k].id());
    result.value = outcome;
    return result;
}

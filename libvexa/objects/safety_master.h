#pragma once

#include "link/count_down.h"
#include "link/result.h"
#include "objects/safecom.h"
#include "objects/safety_gateway.h"
#include "objects/safety_parameter.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The master of the safety protocol over one safety gateway: opens a safety session (init),
// reads and writes safety parameters one by one or as lists merged into blocks of at most
// 20 bytes, and recovers from failed exchanges by re-initialising and retrying once.
//
// Each exchange writes one request frame and reads back the two controllers' reply blocks.
// A block counts only when its CRC is right, it answers the request's kind, it carries the
// request's safety tag (each controller may answer with a sub id of its own) and it echoes
// the request's counter; the two blocks must agree.
// Anything else fails the exchange with a report, so that a corrupted, repeated, delayed,
// inserted, misrouted or one-sided reply never passes for the device's answer. Reads and
// writes open a session first when the master has none (also after a failed init) or the
// gateway reports that none is running.
//
// Every diagnostic text goes to the result callback and, when not empty, to standard output.
// One thread at a time; the callbacks run on it.
class SafetyMaster {
public:
    // What a write did, as the value of its Result: the parameters that both controllers
    // confirmed, and those that they did not (which may or may not hold the new value and
    // want reading back), each in list order.
    struct WriteOutcome {
        std::vector<SafetyParameter::Id> written;
        std::vector<SafetyParameter::Id> unconfirmed;
    };

    static constexpr std::chrono::milliseconds DefaultTimeOut{5000};
    static constexpr std::chrono::milliseconds InitTimeOut{7000};
    static constexpr std::chrono::milliseconds WaitSlice{1500};
    static constexpr std::chrono::milliseconds OutputPause{20};
    static constexpr uint8_t NoSafetyError = 255;

    explicit SafetyMaster(std::shared_ptr<SafetyGateway> gateway);

    // Prepares the safety codec once per process, before the first exchange.
    static void initModules();

    Result init(safecom_id_t id);
    // Sets the session's id to {tag, sub id 0} for the re-initialisations of reads and writes.
    void setSafetyTag(uint32_t tag);
    void setTimeOut(std::chrono::milliseconds timeOut) { m_timeOut = timeOut; }
    void setLegacyMode(bool legacy);

    // A failed read leaves the parameter reset (zeros, hasData false). A read that fails
    // otherwise is retried once after a new init; one the device refused with a safety
    // exception is not, and fails with noRetry set. So does a read whose new init the device
    // refused.
    Result read(SafetyParameter& parameter);
    // Succeeds only when every parameter was read now; those that could not be read are
    // reset. noRetry is set when a parameter failed with a safety exception. The list is read
    // in address order, neighbours merged into blocks, whatever order it is given in; each
    // parameter gets its own bytes.
    Result read(std::vector<SafetyParameter>& parameters);
    // Both carry a WriteOutcome as their value. A list is written in its own order; a block
    // that fails otherwise than by a refusal is sent once more after a new init. A refusal of
    // a block or of a session ends the write with noRetry set.
    Result write(const SafetyParameter& parameter);
    Result write(const std::vector<SafetyParameter>& parameters);
    // Up to `attempts` reads (writes) of the list, with a new init after the second and every
    // later failed one. They stop early on success, on a failure with noRetry set (a refusal
    // of the device, also of such an init) and on a client error that ends every exchange;
    // the result is that of the last attempt.
    Result readWithRetry(int attempts, std::vector<SafetyParameter>& parameters);
    // The WriteOutcome counts a parameter as written when any attempt had it confirmed.
    Result writeWithRetry(int attempts, const std::vector<SafetyParameter>& parameters);

    void onProgress(std::function<void(float)> callback) { m_onProgress = std::move(callback); }
    void onException(std::function<void(int)> callback) { m_onException = std::move(callback); }
    void onResult(std::function<void(std::string)> callback) { m_onResult = std::move(callback); }

    uint8_t lastErrorCode() const { return m_lastErrorCode; }
    uint8_t lastGatewayError(int index) const;

    std::shared_ptr<Vexa::TavoClient> tavoClient() const { return m_gateway->tavoClient(); }
    std::shared_ptr<Vexa::TavoService> tavoService() const { return m_gateway->tavoService(); }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return m_gateway->dataMap(); }

    safecom_id_t id() const { return m_id; }
    uint32_t counter() const { return m_counter; }

private:
    using Frame = std::array<uint8_t, SAFECOM_FRAME_BUFFER_SIZE>;
    struct Block {
        std::vector<size_t> members; // list indices of the block's parameters, in address order
        uint16_t address;
        uint16_t size;
    };

    // Cuts the parameters, taken in `order` (list indices), into blocks: a block takes the
    // following parameters while each begins where the previous one ends and the block stays
    // within one frame's data.
    static std::vector<Block> blocksOf(const std::vector<SafetyParameter>& parameters,
                                       const std::vector<size_t>& order);
    static std::vector<size_t> listOrder(size_t count);
    // List indices sorted by address; equal addresses keep their list order.
    static std::vector<size_t> addressOrder(const std::vector<SafetyParameter>& parameters);

    void report(const std::string& text) const;
    bool clientErrorIsFatal() const;
    bool writeRequest(const Frame& request);
    bool readResponse(Frame& reply1, Frame& reply2);
    bool readAndValidateResponse(const Frame& request, Frame& reply);
    // Whether a block that passed the codec's check answers this very request: the request's
    // frame address and, where the reply echoes one, its counter.
    bool answersRequest(const Frame& request, const Frame& block, int index);
    Result readBlock(uint16_t address, uint16_t size, std::vector<uint8_t>& bytes);
    Result writeBlock(uint16_t address, uint16_t size, const std::vector<uint8_t>& bytes);
    Result readOne(SafetyParameter& parameter);
    bool distribute(const Block& block, const std::vector<uint8_t>& bytes, std::vector<SafetyParameter>& parameters);
    // Whether reads and writes must open a session first: the master has none, or the
    // gateway says that none is running. Always reads the gateway's communication state.
    bool needsInit();
    // A failed exchange; noRetry when the device answered it with a safety exception.
    Result refusal() const;
    // Whether a retry loop ends after this attempt: success, a refusal by the device or a
    // client error that ends every exchange. Otherwise from the second attempt on a new
    // session follows, also after the last attempt; when the device refuses that session the
    // loop ends too, with noRetry set in the result.
    bool endsRetries(Result& result, int attempt);

    std::shared_ptr<SafetyGateway> m_gateway;
    safecom_id_t m_id{};
    uint32_t m_counter = 0;
    // Set by a successful init, cleared by a failed one. Requests go out only inside a session
    // this master opened, so that a counter of an earlier session is never sent again and a
    // stale reply to it cannot pass for fresh.
    bool m_sessionOpen = false;
    CountDown m_timer;
    std::chrono::milliseconds m_timeOut = DefaultTimeOut;
    std::function<void(float)> m_onProgress;
    std::function<void(int)> m_onException;
    std::function<void(std::string)> m_onResult;
    uint8_t m_lastErrorCode = NoSafetyError;
    std::array<int32_t, 2> m_gatewayErrors{};
};

using SafetyMasterPtr = std::shared_ptr<SafetyMaster>;

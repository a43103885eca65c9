#pragma once

#include "link/result.h"
#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/safecom_gateway.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The library's side of the safety gateway: the device objects through which safety frames
// reach the device's two safety controllers. A request frame goes into the input object once
// the input state says ready; the output object, once the output state says ready, carries
// the reply of each controller. Objects are reached directly through the object-access client
// or, in queued mode, through the request queue (the caller blocks until the service thread
// ran the request). In legacy mode the frames travel over 16-bit word objects instead.
//
// Waits poll a status object every 100 ms. Time is read and waited through Timing, so that
// tests can run the waits of many seconds on a clock of their own.
//
// No lock: one thread at a time uses a gateway, the one that runs its safety master.
class SafetyGateway {
public:
    enum class CommunicationResult : int32_t { Success = 0, Failure = 1, Busy = 2 };
    enum class WaitResult : int32_t { Reached = 0, Alternative = 1, NotReached = 2 };

    // Empty members use the system clock and sleep the calling thread.
    using Timing = Vexa::TavoService::Timing;

    struct OutputData {
        std::array<uint8_t, SAFECOM_FRAME_BUFFER_SIZE> reply1{};
        std::array<uint8_t, SAFECOM_FRAME_BUFFER_SIZE> reply2{};
        int32_t error1 = 0; // 0..8
        int32_t error2 = 0; // 0..8
        int32_t state = 0;  // 0..2
    };

    static constexpr uint16_t CommunicationStateId = 2183;
    static constexpr uint16_t InputStateId = 2185;
    static constexpr uint16_t InputId = 2186;
    static constexpr uint16_t OutputStateId = 2205;
    static constexpr uint16_t OutputReferenceId = 2206;
    static constexpr uint16_t OutputId = 2207;
    static constexpr size_t LegacyInputWords = 19;
    static constexpr size_t LegacyOutputWords = 39;

    static constexpr uint32_t InputReady = 1;
    static constexpr uint32_t InputBusy = 2;
    static constexpr uint32_t InputNotReady = 3;
    static constexpr uint32_t OutputReady = 4;
    static constexpr uint32_t OutputReadyAfterPause = 5;

    static constexpr std::chrono::milliseconds PollInterval{100};
    static constexpr std::chrono::milliseconds InactiveWait{61000};

    // "Success", "Failure", "Busy", or "Invalid" for any other value.
    static std::string toString(CommunicationResult result);
    // A client error after which waiting on makes no sense: a transfer error, or one of the
    // object-access exceptions 1, 2, 3, 4, 5, 8, 9, 11 and 13.
    static bool isFatalClientError(const Vexa::TavoClient::Error& error);

    SafetyGateway(std::shared_ptr<Vexa::TavoClient> client, std::shared_ptr<Vexa::DataMap> dataMap, Timing timing = {});
    SafetyGateway(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap,
                  Timing timing = {});

    std::shared_ptr<Vexa::TavoClient> tavoClient() const { return m_client; }
    std::shared_ptr<Vexa::TavoService> tavoService() const { return m_service; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return m_dataMap; }
    // Later accesses go directly through the client.
    void disconnectFromTavoService() { m_service.reset(); }

    // A new gateway session with a fresh sequence number. With waitForInactive it first waits
    // up to 61 s for the device to end a safety communication still running, and fails,
    // changing nothing, when it does not.
    Result init(bool waitForInactive);
    bool isCommunicationActive();
    // Writes one 36-byte request block when the input state says ready.
    CommunicationResult inputWrite(const uint8_t* block);
    // Reads the output frame when the output state says ready; a frame that does not carry
    // this gateway's sequence number leaves `data` unchanged and fails.
    CommunicationResult outputRead(OutputData& data);

    WaitResult waitForCommunicationInactive(std::chrono::milliseconds time);
    WaitResult waitForWriteReady(std::chrono::milliseconds time);
    WaitResult waitForReplyReady(std::chrono::milliseconds time);

    void setLegacyMode(bool legacy);
    bool isLegacyMode() const { return !m_legacyInput.empty() || !m_legacyOutput.empty(); }

    uint16_t sequence() const { return m_sequence; }
    std::chrono::system_clock::time_point now() const;
    void pause(std::chrono::milliseconds duration) const;

private:
    Result readObjects(const std::vector<std::shared_ptr<Vexa::NetworkObject>>& objects);
    Result writeObjects(const std::vector<std::shared_ptr<Vexa::NetworkObject>>& objects);
    // The value of a status object, or nothing when it cannot be read.
    std::optional<uint32_t> readState(uint16_t id);
    // Polls `id` until it holds `wanted` (result Reached) or `alternative` (Alternative).
    WaitResult waitFor(uint16_t id, uint32_t wanted, std::optional<uint32_t> alternative,
                       std::chrono::milliseconds time);
    std::optional<std::array<uint8_t, SAFECOM_GATEWAY_OUTPUT_SIZE>> readOutputFrame();

    std::shared_ptr<Vexa::TavoClient> m_client;
    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    Timing m_timing;
    uint16_t m_sequence = 0;
    std::shared_ptr<Vexa::NetworkObject> m_input;
    std::shared_ptr<Vexa::NetworkObject> m_output;
    Vexa::NetworkObjectList m_legacyInput;
    Vexa::NetworkObjectList m_legacyOutput;
};

using SafetyGatewayPtr = std::shared_ptr<SafetyGateway>;

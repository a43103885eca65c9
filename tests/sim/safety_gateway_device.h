#pragma once

// The safety gateway of a simulated flame monitor: the gateway objects of the object server
// and the two safety controllers behind them. attachTo defines the objects and hooks them:
//
//   2183 communication state (4 bytes)  1 while a safety session is open, else 0
//   2185 input state                    1 ready; 2 busy and 3 not ready only by fault switch
//   2186 input frame (38 bytes)         writing it hands the request block to both
//                                       controllers; their replies form the output frame
//   2205 output state                   0 until the reply is ready, then 4 (5 by switch)
//   2206 output reference               the sequence number of the output frame wanted
//   2207 output frame (78 bytes)        the reply, released only for the reference written
//
// In legacy mode the input frame is written as the 16-bit words 2186..2204 (the request is
// taken when word 2204 arrives) and the output frame read as the words 2207..2245.
//
// Behaviour that the tables leave open, as this simulated device shows it:
// - Each request is answered at once unless a switch delays or drops it. A new input frame
//   replaces the reply not yet read; the output stays readable (state 4) until then.
// - The output object shows the frame only when the output reference written last equals
//   the frame's sequence number; otherwise, and while no reply is ready, 78 zero bytes.
// - With output state 5 the frame is released 20 ms (device clock) after 5 was first shown.
// - A session opens when an init is answered and ends after 60 s (device clock) without a
//   request, or when a test ends it (endCommunication); the controllers then forget their
//   counters. An init that both controllers refuse (fault switch) ends it too.
// - The device picks the counter that follows an init from a random generator of its own
//   with a fixed seed; both controllers hand out the same one.
// - A controller that does not answer leaves its block all zeros and error code 1.
// - Both controllers answer to the frame address of the device's safety tag and sub id, each
//   holding its own copy of it (a test may change one). A controller given a sub id of its
//   own (SafetyGatewayConfig::answerSubIds) still takes requests to that frame address but
//   answers with its own sub id in its replies' frame address.
//
// The clock is injected: delays are measured on it. Hooks run on the object server's serving
// thread with its store locked; the device's own state has a mutex of its own, which test
// calls take without ever touching the object server, so tests may seed and inspect the
// device from any thread.

#include "sim/object_server.h"
#include "sim/safety_controller.h"
#include "sim/safety_memory.h"
#include "sim/safety_wire.h"
#include "sim/sim_clock.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

namespace Sim {

struct SafetyGatewayConfig {
    int rangeCount = 4;
    SafetyMemory::Identity identity{};
    uint8_t subId = 0;
    // Controllers 1 and 2: the sub id each answers with, when not the device's.
    std::array<std::optional<uint8_t>, 2> answerSubIds{};
    bool legacyWords = false;
    std::chrono::milliseconds idleTimeout{60000};
};

// What may go wrong with the block of one controller's slot in the output frame. Every fault
// that rebuilds a block gives it a correct CRC, so that only the check it is about can catch it.
struct SafetyBlockFault {
    bool silent = false;                   // loss of this channel: zeros, error code 1
    bool badCrc = false;                   // corruption: a CRC byte flipped
    bool differentData = false;            // the controllers disagree: one data bit flipped
    bool otherInitCounter = false;         // the controllers disagree: an init reply hands out
                                           // the device's next counter plus one
    std::optional<uint8_t> exception{};    // the controller refuses reads and writes with this code
    std::optional<uint8_t> initException{};// the controller refuses inits with this code
    std::optional<uint32_t> frameAddress{};// misrouted: the reply carries this frame address
    bool repeatPrevious = false;           // repetition: the block this slot carried last time
    bool insertAhead = false;              // insertion: a reply to a request not yet sent (counter + 1)
    bool otherControllerEarlier = false;   // masquerade: the other controller's previous block
    bool fromOldSession = false;           // masquerade: this controller's last reply of the
                                           // session before the current one
};

struct SafetyGatewayFaults {
    std::optional<uint16_t> inputState{};      // the input state always reads this (2 busy, 3 not ready)
    int inputBusyReads = 0;                    // the next reads of the input state give 2 first
    bool outputReadyAfterPause = false;        // output state 5
    bool dropRequests = false;                 // loss: requests vanish, no reply ever comes
    std::chrono::milliseconds replyDelay{0};   // delay: the reply is ready this long after the request
    uint16_t sequenceOffset = 0;               // wrong sequence: the output frame echoes sequence + this
    std::array<uint8_t, 2> gatewayErrors{};    // error codes reported in the output frame
    std::array<SafetyBlockFault, 2> block{};   // controller 1, controller 2
    // Both controllers refuse an init addressed to a safety tag that is not theirs with this
    // exception code, from their own frame address, where they would otherwise not answer.
    std::optional<uint8_t> foreignInitRefusal{};
};

class SafetyGatewayDevice : public std::enable_shared_from_this<SafetyGatewayDevice> {
public:
    static constexpr uint16_t CommunicationStateId = 2183;
    static constexpr uint16_t InputStateId = 2185;
    static constexpr uint16_t InputId = 2186;
    static constexpr uint16_t OutputStateId = 2205;
    static constexpr uint16_t OutputReferenceId = 2206;
    static constexpr uint16_t OutputId = 2207;
    static constexpr uint16_t SafetyTagObjectId = 2048;
    static constexpr uint16_t LegacyInputWords = 19;
    static constexpr uint16_t LegacyOutputWords = 39;
    static constexpr uint32_t GatewayRoles = 78;

    explicit SafetyGatewayDevice(std::shared_ptr<Clock> clock = {}, SafetyGatewayConfig config = {});

    // Defines the gateway objects on the server (and the safety tag object 2048) and hooks them.
    void attachTo(ObjectServer& server);

    const SafetyGatewayConfig& config() const { return m_config; }
    // The frame address of the device's safety tag and sub id.
    uint32_t frameAddress() const;

    void setFaults(SafetyGatewayFaults faults);
    // Both controllers answer through this rule (see SafetyController); none: their own answers.
    void setAccessRule(SafetyController::AccessRule rule);
    void clearFaults() { setFaults({}); }
    // The device ends the safety session.
    void endCommunication();

    // Seeding and inspection. Controllers are numbered 1 and 2; seed writes both.
    bool seed(uint16_t address, const std::vector<uint8_t>& bytes);
    bool seedController(int number, uint16_t address, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> peek(int number, uint16_t address, size_t count) const;
    void setControllerFrameAddress(int number, uint32_t address);
    // Runs f on one controller under the device's lock.
    template <typename F>
    void withController(int number, F&& f)
    {
        std::lock_guard lock(m_mutex);
        f(controllerLocked(number));
    }

    // What the device saw: request blocks in arrival order, how many of each type, the last
    // output reference, and whether a session is open.
    std::vector<SafetyWire::Block> requests() const;
    size_t requestCount(uint8_t type) const;
    // Read requests whose address range takes in this address: how often that parameter was
    // read (one block reaches both controllers).
    size_t readsCovering(uint16_t address) const;
    size_t inputFrames() const;
    std::optional<uint16_t> lastReference() const;
    bool communicationActive() const;
    std::optional<uint32_t> lastInitCounter() const;

private:
    struct Pending {
        SafetyWire::OutputFrame frame;
        uint16_t sequence;
        Clock::TimePoint readyAt;
        std::optional<Clock::TimePoint> pauseShownAt; // when output state 5 was first shown
    };

    SafetyController& controllerLocked(int number);
    void expireIdleSessionLocked();
    void endSessionLocked();
    void takeInput(const std::vector<uint8_t>& frame);
    // The refusal of an init that controller `slot` did not answer, when the switch asks for it.
    std::optional<std::vector<uint8_t>> foreignInitRefusalLocked(size_t slot, const SafetyWire::Block& request) const;
    SafetyWire::Block applyFault(size_t slot, const SafetyWire::Block& block, const SafetyWire::Block& previousSent,
                                 const SafetyWire::Block& otherPrevious) const;
    uint16_t inputStateLocked();
    uint16_t outputStateLocked();
    std::vector<uint8_t> outputBytesLocked();

    const std::shared_ptr<Clock> m_clock;
    const SafetyGatewayConfig m_config;
    ObjectServer* m_server = nullptr; // set by attachTo; the server owns the hooks that own this

    mutable std::mutex m_mutex;
    std::array<SafetyController, 2> m_controllers;
    SafetyGatewayFaults m_faults;
    int m_busyReadsLeft = 0;
    std::mt19937 m_counterSource{0x5AFE};
    bool m_active = false;
    Clock::TimePoint m_lastActivity{};
    std::optional<Pending> m_pending;
    std::optional<uint16_t> m_reference;
    std::optional<uint32_t> m_lastInitCounter;
    std::array<SafetyWire::Block, 2> m_previousSent{};
    std::array<SafetyWire::Block, 2> m_previousOriginal{};
    std::array<SafetyWire::Block, 2> m_sessionLast{};
    std::array<SafetyWire::Block, 2> m_previousSessionLast{};
    std::vector<SafetyWire::Block> m_requests;
};

} // namespace Sim

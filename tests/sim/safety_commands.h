#pragma once

// The safety commands of a simulated flame monitor, as answers of its two safety controllers
// (SafetyGatewayDevice::setAccessRule): the command byte 0x33 written into the reset of the
// relay switch counter (710) or the error disposal (735) of a section.
//
// Behaviour the tables leave open, as this simulated device shows it:
// - A section may refuse a command (refuse): the write gets NoPermission and changes nothing.
// - An accepted command is noted once per request (both controllers answer each request) with
//   the time of the device clock, and the controllers then answer it as usual.
// - While a disposal is pending (setDisposalPending), a read of the error disposal of
//   section 1 answers 0xCC; otherwise it answers disposalIdleByte (0x00 unless set).

#include "sim/safety_controller.h"
#include "sim/sim_clock.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <set>
#include <utility>
#include <vector>

namespace Sim {

class SafetyCommands : public std::enable_shared_from_this<SafetyCommands> {
public:
    static constexpr uint16_t kResetSwitchCounter = 710;
    static constexpr uint16_t kErrorDisposal = 735;

    struct Command {
        uint16_t parameter; // 710 or 735
        int section;        // 0 or 1
        std::chrono::system_clock::time_point at;
    };

    explicit SafetyCommands(std::shared_ptr<Clock> clock);

    SafetyController::AccessRule rule();

    void refuse(uint16_t parameter, int section, bool refused = true);
    void setDisposalPending(bool pending);
    void setDisposalIdleByte(uint8_t value);
    std::vector<Command> commands() const;
    // Reads of the error disposal so far.
    size_t disposalReads() const;

private:
    std::optional<std::vector<uint8_t>> answer(const SafetyWire::Request& request, uint32_t frameAddress);

    std::shared_ptr<Clock> m_clock;
    mutable std::mutex m_mutex;
    std::set<std::pair<uint16_t, int>> m_refused;
    // The request the first controller answered last: the second answers the same one.
    std::optional<std::tuple<uint8_t, uint16_t, uint32_t>> m_lastRequest;
    std::vector<Command> m_commands;
    bool m_disposalPending = false;
    uint8_t m_disposalIdle = 0x00;
    size_t m_disposalReads = 0;
};

} // namespace Sim

#pragma once

// The device side of starting a firmware update over the session:
// - the safety kernel's system mode (2061) reads 8 while UpdateEnable holds true in both
//   sections of both safety controllers, and 2 (running) otherwise;
// - executing function 6635 puts the device into update mode, where its bootloaders take
//   over (the bootloaders themselves are test fixtures: serial lines with rb at the far end).
// Where the device's behaviour is open, this one is the simplest: 6635 is accepted in any
// mode (a communication-firmware update starts without UpdateEnable), and update mode ends
// only with the simulated device.

#include "sim/object_server.h"
#include "sim/safety_gateway_device.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Sim {

class FirmwareUpdateMode {
public:
    static constexpr uint16_t SystemModeId = 2061;
    static constexpr uint16_t StartUpdateId = 6635;
    static constexpr uint16_t ModeRunning = 2;
    static constexpr uint16_t ModeUpdateEnabled = 8;

    explicit FirmwareUpdateMode(std::shared_ptr<SafetyGatewayDevice> gateway);

    // Hooks 2061 and 6635 on the server, which must outlive nothing of this object: the hooks
    // hold it shared.
    static std::shared_ptr<FirmwareUpdateMode> attach(ObjectServer& server, std::shared_ptr<SafetyGatewayDevice> gateway);

    bool updateEnabled() const;
    bool inUpdateMode() const { return m_updateMode.load(); }

private:
    std::shared_ptr<SafetyGatewayDevice> m_gateway;
    std::atomic<bool> m_updateMode{false};
};

} // namespace Sim

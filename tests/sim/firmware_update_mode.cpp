#include "sim/firmware_update_mode.h"

#include "sim/safety_memory.h"

namespace Sim {

FirmwareUpdateMode::FirmwareUpdateMode(std::shared_ptr<SafetyGatewayDevice> gateway)
    : m_gateway(std::move(gateway))
{
}

std::shared_ptr<FirmwareUpdateMode> FirmwareUpdateMode::attach(ObjectServer& server,
                                                               std::shared_ptr<SafetyGatewayDevice> gateway)
{
    auto mode = std::make_shared<FirmwareUpdateMode>(std::move(gateway));
    server.setReadHook(SystemModeId, [mode, &server](uint16_t) -> uint8_t {
        const uint16_t value = mode->updateEnabled() ? ModeUpdateEnabled : ModeRunning;
        server.setValue(SystemModeId, {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
        return 0;
    });
    server.setFunctionAction(StartUpdateId, [mode]() -> uint8_t {
        mode->m_updateMode.store(true);
        return 0;
    });
    return mode;
}

bool FirmwareUpdateMode::updateEnabled() const
{
    for (int controller = 1; controller <= 2; ++controller)
        for (int section = 0; section < 2; ++section) {
            const auto bytes =
                m_gateway->peek(controller, SafetyMemory::independentAddress(section, SafetyMemory::UpdateEnable), 1);
            if (bytes.size() != 1 || bytes[0] != SafetyMemory::SafeTrue)
                return false;
        }
    return true;
}

} // namespace Sim

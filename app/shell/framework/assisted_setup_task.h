#pragma once

#include "shell/framework/base_task.h"

#include <QMetaType>

#include <cstdint>
#include <memory>

class SafetyMaster;

namespace Vexa {
class DataMap;
class TavoClient;
class TavoService;
} // namespace Vexa

// The hand-over from the device-interaction hub to the automatic, step-by-step and expert
// setups (SELECT_AUTOMATIC_SETUP, SELECT_MANUAL_SETUP, SELECT_EXPERT_SETUP). It refers to the
// hub's session objects only weakly: it never keeps them alive after the hub released them,
// and its accessors then give empty pointers.
class AssistedSetupTask : public BaseTask {
    Q_GADGET

public:
    AssistedSetupTask() = default;
    // Takes the master's object-access client, request queue and object table along.
    AssistedSetupTask(TaskEnum::Task type, std::shared_ptr<SafetyMaster> master, uint32_t safetyTag,
                      uint64_t deviceType, uint16_t activeRange);

    std::shared_ptr<SafetyMaster> safetyMaster() const { return m_safetyMaster.lock(); }
    std::shared_ptr<Vexa::TavoClient> tavoClient() const { return m_tavoClient.lock(); }
    std::shared_ptr<Vexa::TavoService> tavoService() const { return m_tavoService.lock(); }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return m_dataMap.lock(); }
    uint32_t safetyTag() const { return m_safetyTag; }
    // FlameMonitor::DeviceType code.
    uint64_t deviceType() const { return m_deviceType; }
    // FlameMonitor::Range active on the device.
    uint16_t activeRange() const { return m_activeRange; }

private:
    std::weak_ptr<Vexa::TavoClient> m_tavoClient;
    std::weak_ptr<Vexa::TavoService> m_tavoService;
    std::weak_ptr<Vexa::DataMap> m_dataMap;
    std::weak_ptr<SafetyMaster> m_safetyMaster;
    uint32_t m_safetyTag = 0;
    uint64_t m_deviceType = 0;
    uint16_t m_activeRange = 0;
};

Q_DECLARE_METATYPE(AssistedSetupTask)

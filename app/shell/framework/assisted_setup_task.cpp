/*
 * Stores the setup's tag, device type and range and, given a master, weak references to it and its
 * client, service and data map; a null master leaves all four empty.
 */
#include "shell/framework/assisted_setup_task.h"

#include "objects/safety_master.h"

AssistedSetupTask::AssistedSetupTask(TaskEnum::Task type, std::shared_ptr<SafetyMaster> master, uint32_t safetyTag,
                                     uint64_t deviceType, uint16_t activeRange)
    : BaseTask(type)
    , m_safetyTag(safetyTag)
    , m_deviceType(deviceType)
    , m_activeRange(activeRange)
{
    if (!master)
        return;
    m_tavoClient = master->tavoClient();
    m_tavoService = master->tavoService();
    m_dataMap = master->dataMap();
    m_safetyMaster = master;
}

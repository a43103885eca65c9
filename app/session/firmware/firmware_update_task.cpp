/*
 * Carries the chosen files and device facts to the update stage, plus the session in a shared
 * hand-over. Every copy of a task points at one HandOver, so once any copy's takeSafetyMaster()
 * empties it, safetyMaster() returns null for all of them.
 */
#include "session/firmware/firmware_update_task.h"

#include <utility>

FirmwareUpdateTask::FirmwareUpdateTask(std::shared_ptr<SafetyMaster> master)
    : FirmwareUpdateTask(TaskEnum::FIRMWARE_UPDATE, std::move(master))
{
}

FirmwareUpdateTask::FirmwareUpdateTask(TaskEnum::Task type, std::shared_ptr<SafetyMaster> master)
    : BaseTask(type)
    , m_handOver(std::make_shared<HandOver>(HandOver{std::move(master)}))
{
}

std::shared_ptr<SafetyMaster> FirmwareUpdateTask::safetyMaster() const
{
    return m_handOver ? m_handOver->master : nullptr;
}

std::shared_ptr<SafetyMaster> FirmwareUpdateTask::takeSafetyMaster() const
{
    // A default-constructed task has no hand-over, so this returns null and exchanges nothing.
    return m_handOver ? std::exchange(m_handOver->master, nullptr) : nullptr;
}

void FirmwareUpdateTask::setDeviceInfo(QString name, QString serial, bool withBLE)
{
    deviceName = std::move(name);
    serialNumber = std::move(serial);
    hasBLE = withBLE;
}

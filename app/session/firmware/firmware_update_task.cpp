#include "session/firmware/firmware_update_task.h"

FirmwareUpdateTask::FirmwareUpdateTask(std::shared_ptr<SafetyMaster> master)
    : FirmwareUpdateTask(TaskEnum::FIRMWARE_UPDATE, std::move(master))
{
}

FirmwareUpdateTask::FirmwareUpdateTask(TaskEnum::Task type, std::shared_ptr<SafetyMaster> master)
    : BaseTask(type)
    , safetyMaster(std::move(master))
{
}

void FirmwareUpdateTask::setDeviceInfo(QString name, QString serial, bool withBLE)
{
    deviceName = std::move(name);
    serialNumber = std::move(serial);
    hasBLE = withBLE;
}

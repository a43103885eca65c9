/*
 * Builds the hand-over of a logged-in device by moving the three shared pointers into the members
 * and copying the device facts; the constructor checks none of them.
 */
#include "session/device_interaction_task.h"

DeviceInteractionTask::DeviceInteractionTask(std::shared_ptr<Vexa::Connection> connection,
                                             const ConnectedDeviceInfo& deviceInfo,
                                             std::shared_ptr<Vexa::TavoClient> client,
                                             std::shared_ptr<Vexa::DataMap> dataMap)
    : BaseTask(TaskEnum::DEVICE_INTERACTION)
    , connection(std::move(connection))
    , client(std::move(client))
    , dataMap(std::move(dataMap))
    , deviceInfo(deviceInfo)
{
}

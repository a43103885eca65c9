#pragma once

#include "session/connected_device_info.h"
#include "shell/framework/base_task.h"

#include <QMetaType>

#include <memory>

namespace Vexa {
class Connection;
class DataMap;
class TavoClient;
} // namespace Vexa

// The hand-over from the connection handler to the device-interaction hub after a login
// (DEVICE_INTERACTION): the opened link, the logged-in client, its object table and the device
// facts gathered while connecting. It shares ownership of the three objects with whoever built
// it.
class DeviceInteractionTask : public BaseTask {
    Q_GADGET

public:
    DeviceInteractionTask() = default;
    DeviceInteractionTask(std::shared_ptr<Vexa::Connection> connection, const ConnectedDeviceInfo& deviceInfo,
                          std::shared_ptr<Vexa::TavoClient> client, std::shared_ptr<Vexa::DataMap> dataMap);

    std::shared_ptr<Vexa::Connection> connection;
    std::shared_ptr<Vexa::TavoClient> client;
    std::shared_ptr<Vexa::DataMap> dataMap;
    ConnectedDeviceInfo deviceInfo;
};

Q_DECLARE_METATYPE(DeviceInteractionTask)

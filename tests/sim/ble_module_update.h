#pragma once

// The device side of a firmware update of the Bluetooth LE module: function 6646 of the
// object server opens it, and the next firmware-update containers (type 2) go to a
// FirmwareUpdateReceiver. attachTo hooks both.
//
//   auto update = std::make_shared<Sim::BleModuleUpdate>();
//   update->attachTo(*monitor->objectServer, *monitor->device);
//
// Behaviour that the tables leave open, as this simulated device shows it:
// - The device's update mode (function 6635, FirmwareUpdateMode) opens the module's update as
//   well: the tool then sends the module's image over the still open session.
// - Before 6646 (or 6635) has run, a container of type 2 is refused with the container-transfer error
//   UnsupportedContainerType (3). Once opened, the update stays open until an update reply has
//   been sent (accepted or not); then 6646 must run again. 6646 during an update drops the
//   unfinished one and starts afresh.
// - Type 2 containers reach the device beside the secure session, unencrypted.
//
// Fault switches (setFaults), one row each:
// | Switch        | Error class      | What the client must do                            |
// |---------------|------------------|----------------------------------------------------|
// | refuseStart   | device refusal   | 6646 answers this exception code; nothing opens   |
// | breakTransfer | loss on the line | the image container is answered with the error     |
// |               |                  | ValidationFailed (4) and not kept: report failure  |

#include "sim/container_transfer_device.h"
#include "sim/firmware_update_receiver.h"
#include "sim/object_server.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace Sim {

struct BleModuleUpdateFaults {
    std::optional<uint8_t> refuseStart{};
    bool breakTransfer = false;
};

class BleModuleUpdate : public std::enable_shared_from_this<BleModuleUpdate> {
public:
    static constexpr uint16_t StartFunction = 6646;

    BleModuleUpdate();

    // Hooks function 6646 of the server and container type 2 of the device; both keep this
    // alive.
    void attachTo(ObjectServer& server, ContainerTransferDevice& device);

    void setFaults(BleModuleUpdateFaults faults);
    // Opens the module's update as 6646 does: 0, or the exception code of a refusal.
    uint8_t open();
    bool isOpen() const;
    // Images the module took.
    std::vector<std::vector<uint8_t>> acceptedImages() const;
    // Containers of type 2 that reached the device.
    uint64_t containersReceived() const;

private:
    uint8_t start();
    ContainerReply handle(const std::vector<uint8_t>& container);

    mutable std::mutex m_mutex;
    std::shared_ptr<FirmwareUpdateReceiver> m_receiver;
    std::vector<std::vector<uint8_t>> m_earlierImages; // of receivers dropped by a new start
    BleModuleUpdateFaults m_faults;
    bool m_open = false;
    uint64_t m_containers = 0;
};

} // namespace Sim

/*
 * Keeps the module's update state behind one mutex that is shared by the object server's function
 * callback, the container device's type-2 handler and the test's queries. start opens the update;
 * if the current receiver is in the middle of an image, start replaces it and keeps the images it
 * had accepted. handle counts every container, refuses containers while the update is closed, and
 * closes the update again once an update reply goes out.
 */
#include "ble_module_update.h"

namespace Sim {

namespace {

constexpr uint8_t UpdateContainerType = 2;
constexpr uint8_t UnsupportedContainerTypeError = 3;
constexpr uint8_t ValidationFailedError = 4;
// An update reply is recognised only by its shape: 4 bytes long with first byte 2.
constexpr size_t UpdateReplySize = 4;
constexpr uint8_t UpdateReplyMarker = 2;

} // namespace

BleModuleUpdate::BleModuleUpdate()
    : m_receiver(std::make_shared<FirmwareUpdateReceiver>())
{
}

void BleModuleUpdate::attachTo(ObjectServer& server, ContainerTransferDevice& device)
{
    // shared_from_this requires that a shared_ptr already owns this object before attachTo is
    // called; otherwise it throws std::bad_weak_ptr.
    server.setFunctionAction(StartFunction, [self = shared_from_this()] { return self->start(); });
    device.setHandler(UpdateContainerType, [self = shared_from_this()](uint8_t, const std::vector<uint8_t>& container) {
        return self->handle(container);
    });
}

void BleModuleUpdate::setFaults(BleModuleUpdateFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = faults;
}

bool BleModuleUpdate::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

uint64_t BleModuleUpdate::containersReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_containers;
}

std::vector<std::vector<uint8_t>> BleModuleUpdate::acceptedImages() const
{
    std::lock_guard lock(m_mutex);
    // Images of dropped receivers come first, then the current receiver's, so they keep the order
    // in which they were accepted across restarts.
    auto images = m_earlierImages;
    for (auto& image : m_receiver->acceptedImages())
        images.push_back(std::move(image));
    return images;
}

uint8_t BleModuleUpdate::open() { return start(); }

uint8_t BleModuleUpdate::start()
{
    std::lock_guard lock(m_mutex);
    if (m_faults.refuseStart)
        return *m_faults.refuseStart;
    // A receiver that is not waiting for an image is kept as it is.
    if (m_receiver->awaitingImage()) {
        for (auto& image : m_receiver->acceptedImages())
            m_earlierImages.push_back(std::move(image));
        m_receiver = std::make_shared<FirmwareUpdateReceiver>();
    }
    m_open = true;
    return 0;
}

ContainerReply BleModuleUpdate::handle(const std::vector<uint8_t>& container)
{
    std::lock_guard lock(m_mutex);
    // Counted even when the container is refused below.
    ++m_containers;
    if (!m_open)
        return ContainerReply::error(UnsupportedContainerTypeError);
    // Breaks only a container that arrives while an image is awaited, so earlier containers of the
    // update still pass.
    if (m_faults.breakTransfer && m_receiver->awaitingImage())
        return ContainerReply::error(ValidationFailedError);
    ContainerReply reply = m_receiver->handleContainer(container);
    // An update reply ends the update, whatever it says.
    if (reply.data.size() == UpdateReplySize && reply.data[0] == UpdateReplyMarker)
        m_open = false;
    return reply;
}

} // namespace Sim

#include "usb_bus_double.h"

#include "link/protocol_usb.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Sim {

namespace {

// The interface and endpoint numbers the descriptors advertise and the handle calls insist on;
// 0x82 is endpoint 2 with the IN direction bit set, and 0x02 is the same endpoint in the OUT
// direction.
constexpr int DeviceInterface = 0;
constexpr int EndpointOut = 0x02;
constexpr int EndpointIn = 0x82;

void setName(char* field, size_t capacity, unsigned number)
{
    // Formats the number as three zero-padded digits, so 7 gives "007"; snprintf cuts the text to
    // capacity and always ends it with a null.
    std::snprintf(field, capacity, "%03u", number);
}

} // namespace

// The descriptors a flame monitor reports: one configuration with one vendor-specific
// interface and its two bulk endpoints of 64 bytes.
struct UsbBusDouble::Descriptors {
    usb_endpoint_descriptor endpoints[2]{};
    usb_interface_descriptor setting{};
    usb_interface interface{};
    usb_config_descriptor configuration{};

    Descriptors()
    {
        for (int i = 0; i < 2; ++i) {
            endpoints[i].bLength = USB_DT_ENDPOINT_SIZE;
            endpoints[i].bDescriptorType = USB_DT_ENDPOINT;
            endpoints[i].bmAttributes = USB_ENDPOINT_TYPE_BULK;
            endpoints[i].wMaxPacketSize = 64;
        }
        endpoints[0].bEndpointAddress = EndpointOut;
        endpoints[1].bEndpointAddress = EndpointIn;
        setting.bLength = USB_DT_INTERFACE_SIZE;
        setting.bDescriptorType = USB_DT_INTERFACE;
        setting.bInterfaceNumber = DeviceInterface;
        setting.bNumEndpoints = 2;
        setting.bInterfaceClass = USB_CLASS_VENDOR_SPEC;
        // setting, interface and configuration point into this same object, so a copy would still
        // point at the original's members; Device holds it through a unique_ptr so these addresses
        // stay fixed.
        setting.endpoint = endpoints;
        interface.altsetting = &setting;
        interface.num_altsetting = 1;
        configuration.bLength = USB_DT_CONFIG_SIZE;
        configuration.bDescriptorType = USB_DT_CONFIG;
        // Counts the whole configuration as one block: 9 + 9 + 2 × 7 = 32 bytes with libusb's
        // descriptor sizes.
        configuration.wTotalLength = USB_DT_CONFIG_SIZE + USB_DT_INTERFACE_SIZE + 2 * USB_DT_ENDPOINT_SIZE;
        configuration.bNumInterfaces = 1;
        configuration.bConfigurationValue = 1;
        configuration.MaxPower = 50;
        configuration.interface = &interface;
    }
};

// Entries are only ever appended to m_devices, so a DeviceId is the index it got at plug and stays
// valid for the life of the bus.
struct UsbBusDouble::Device {
    DeviceId id = 0;
    size_t bus = 0;
    std::shared_ptr<UsbFrameAdapter> adapter;
    // The libusb record handed to callers; findDevices resets it once the device is gone, after
    // which deviceOf can no longer match its address.
    std::unique_ptr<struct usb_device> record;
    std::unique_ptr<Descriptors> descriptors;
    bool plugged = true; // as the hardware stands
    bool listed = false; // as the last findDevices saw it
    UsbDeviceFaults faults;
    uint64_t opens = 0;
    uint64_t configurations = 0;
    // The adapter's reply to the last write, consumed by one read and dropped on unplug.
    std::optional<std::vector<uint8_t>> pendingReply;
};

// Its address doubles as the usb_dev_handle key, and claimed marks interface 0 as held through
// this handle.
struct UsbBusDouble::Handle {
    Device* device = nullptr;
    bool claimed = false;
};

UsbBusDouble::UsbBusDouble(size_t busCount)
{
    for (size_t i = 0; i < busCount; ++i) {
        auto bus = std::make_unique<usb_bus>();
        // Bus names and locations are 1-based, so index 0 becomes "001" with location 1.
        setName(bus->dirname, sizeof(bus->dirname), static_cast<unsigned>(i + 1));
        bus->location = static_cast<uint32_t>(i + 1);
        m_buses.push_back(std::move(bus));
    }
    // Linked only after every bus exists, so each next pointer can be set; the result is the
    // doubly linked list that getBusses returns.
    for (size_t i = 0; i < m_buses.size(); ++i) {
        m_buses[i]->prev = i > 0 ? m_buses[i - 1].get() : nullptr;
        m_buses[i]->next = i + 1 < m_buses.size() ? m_buses[i + 1].get() : nullptr;
    }
    // Device number 1 is the root hub's on a real bus.
    m_nextDeviceNumber.assign(busCount, 2);
}

UsbBusDouble::~UsbBusDouble() = default;

// Creates a device that is plugged but not yet listed, so callers see it only after findDevices.
UsbBusDouble::DeviceId UsbBusDouble::plug(size_t bus, uint16_t vendor, uint16_t product,
                                          std::shared_ptr<UsbFrameAdapter> adapter)
{
    std::lock_guard lock(m_mutex);
    auto device = std::make_unique<Device>();
    device->id = m_devices.size();
    device->bus = bus;
    device->adapter = std::move(adapter);
    device->descriptors = std::make_unique<Descriptors>();
    device->record = std::make_unique<struct usb_device>();
    struct usb_device& record = *device->record;
    // at throws for a bad bus index before anything is appended. Each plug takes a fresh number:
    // the first device on a bus gets 2, the next 3, and a device plugged again gets a new one.
    const uint8_t number = m_nextDeviceNumber.at(bus)++;
    setName(record.filename, sizeof(record.filename), number);
    record.devnum = number;
    record.bus = m_buses.at(bus).get();
    record.descriptor.bLength = USB_DT_DEVICE_SIZE;
    record.descriptor.bDescriptorType = USB_DT_DEVICE;
    record.descriptor.bcdUSB = 0x0200;
    record.descriptor.bMaxPacketSize0 = 64;
    record.descriptor.idVendor = vendor;
    record.descriptor.idProduct = product;
    record.descriptor.bcdDevice = 0x0100;
    record.descriptor.bNumConfigurations = 1;
    // config points into the Descriptors that the same Device owns, so it lives as long as the
    // record.
    record.config = &device->descriptors->configuration;
    m_devices.push_back(std::move(device));
    return m_devices.back()->id;
}

UsbBusDouble::DeviceId UsbBusDouble::plugFlameMonitor(size_t bus, std::shared_ptr<UsbFrameAdapter> adapter)
{
    return plug(bus, Vexa::ProtocolUSB::VendorId, Vexa::ProtocolUSB::ProductId, std::move(adapter));
}

// The record stays listed and valid until the next findDevices, but from now on configuration,
// claim and bulk calls on its handles answer -ENODEV.
void UsbBusDouble::unplug(DeviceId device)
{
    std::lock_guard lock(m_mutex);
    m_devices.at(device)->plugged = false;
    m_devices.at(device)->pendingReply.reset();
}

void UsbBusDouble::setFaults(DeviceId device, UsbDeviceFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_devices.at(device)->faults = faults;
}

// Each of the three calls counts toward calls(), just as a scan's own calls would.
void UsbBusDouble::enumerate()
{
    init();
    findBusses();
    findDevices();
}

struct usb_device* UsbBusDouble::record(DeviceId device) const
{
    std::lock_guard lock(m_mutex);
    const auto& d = *m_devices.at(device);
    // Null for a device plugged but not yet found, and for one whose record was freed.
    return d.listed ? d.record.get() : nullptr;
}

usb_bus* UsbBusDouble::bus(size_t index) const
{
    // No lock: the bus vector never changes after construction.
    return m_buses.at(index).get();
}

uint64_t UsbBusDouble::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

uint64_t UsbBusDouble::opens(DeviceId device) const
{
    std::lock_guard lock(m_mutex);
    return m_devices.at(device)->opens;
}

uint64_t UsbBusDouble::configurations(DeviceId device) const
{
    std::lock_guard lock(m_mutex);
    return m_devices.at(device)->configurations;
}

size_t UsbBusDouble::openHandles() const
{
    std::lock_guard lock(m_mutex);
    return m_handles.size();
}

bool UsbBusDouble::claimed(DeviceId device) const
{
    std::lock_guard lock(m_mutex);
    // True if any open handle on this device holds the claim, not just one particular handle.
    return std::any_of(m_handles.begin(), m_handles.end(), [&](const auto& entry) {
        return entry.second->device->id == device && entry.second->claimed;
    });
}

std::vector<int> UsbBusDouble::transferTimeouts() const
{
    // Copies every timeout passed to bulkWrite and bulkRead in call order, including calls that
    // failed their checks.
    std::lock_guard lock(m_mutex);
    return m_timeouts;
}

// A linear search by address under the caller's lock. A freed record no longer matches because its
// unique_ptr is reset, and a foreign pointer yields null.
UsbBusDouble::Device* UsbBusDouble::deviceOf(const struct usb_device* record)
{
    for (auto& device : m_devices) {
        if (device->record && device->record.get() == record)
            return device.get();
    }
    return nullptr;
}

UsbBusDouble::Handle* UsbBusDouble::handleOf(usb_dev_handle* handle)
{
    // Null for a handle that was never opened or is already closed.
    const auto it = m_handles.find(handle);
    return it == m_handles.end() ? nullptr : it->second.get();
}

// Rebuilds every bus list from scratch in m_devices order, which is plug order, skipping unlisted
// devices; last holds each bus's tail. For example, with A and C listed on bus 0 and B gone,
// devices = A, A.next = C and C.prev = A.
void UsbBusDouble::relink()
{
    for (auto& bus : m_buses)
        bus->devices = nullptr;
    std::vector<struct usb_device*> last(m_buses.size(), nullptr);
    for (auto& device : m_devices) {
        if (!device->listed)
            continue;
        struct usb_device& record = *device->record;
        // Cleared first so that a record which ends up last does not keep a next pointer to a
        // record that was dropped or freed.
        record.next = nullptr;
        record.prev = nullptr;
        struct usb_device*& tail = last[device->bus];
        if (tail == nullptr)
            m_buses[device->bus]->devices = &record;
        else
            tail->next = &record;
        record.prev = tail;
        tail = &record;
    }
}

void UsbBusDouble::init()
{
    std::lock_guard lock(m_mutex);
    // Counted and otherwise a no-op, like setDebug.
    ++m_calls;
}

void UsbBusDouble::setDebug(int)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
}

int UsbBusDouble::findBusses()
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    const bool first = !m_bussesListed;
    m_bussesListed = true;
    // Reports newly found buses: with two buses, the first call returns 2 and later calls return
    // 0, and getBusses returns the list from the first call on.
    return first ? static_cast<int>(m_buses.size()) : 0;
}

int UsbBusDouble::findDevices()
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    // Counts the devices whose listed state changed since the last call: plug A, plug B, then
    // findDevices gives 2; unplug A, then findDevices gives 1.
    int changes = 0;
    for (auto& device : m_devices) {
        // A device plugged and then unplugged between two calls has listed equal to plugged, so it
        // is skipped and never counted.
        if (device->listed == device->plugged)
            continue;
        ++changes;
        device->listed = device->plugged;
        // The library frees the record of a device that is gone; a plugged device is listed
        // only once, so a record is never listed again.
        if (!device->listed)
            device->record.reset();
    }
    relink();
    return changes;
}

usb_bus* UsbBusDouble::getBusses()
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    // Null until findBusses has run once, and also when the bus was built with no buses.
    return m_bussesListed && !m_buses.empty() ? m_buses.front().get() : nullptr;
}

usb_dev_handle* UsbBusDouble::open(struct usb_device* record)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    Device* device = deviceOf(record);
    // Null for an unknown or freed record, an unlisted or unplugged device, or the openFails
    // switch; opens counts only successful opens.
    if (device == nullptr || !device->listed || !device->plugged || device->faults.openFails)
        return nullptr;
    auto handle = std::make_unique<Handle>();
    handle->device = device;
    // The Handle's own address becomes the opaque handle, so the map key always matches the object
    // the entry owns.
    auto* key = reinterpret_cast<usb_dev_handle*>(handle.get());
    m_handles.emplace(key, std::move(handle));
    ++device->opens;
    return key;
}

int UsbBusDouble::close(usb_dev_handle* handle)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    Handle* open = handleOf(handle);
    // An unknown handle answers -EINVAL without changing any state.
    if (open == nullptr)
        return -EINVAL;
    // Read before the erase because open is destroyed with its map entry; closeFails changes only
    // the return value, never whether the handle is freed.
    const bool fails = open->device->faults.closeFails;
    // Marks the device gone before its handle is erased; the record stays readable until the next
    // findDevices frees it.
    if (open->device->faults.unplugWhenClosed) {
        open->device->plugged = false;
        open->device->pendingReply.reset();
    }
    // The library frees the handle whatever the outcome.
    m_handles.erase(handle);
    return fails ? -EIO : 0;
}

int UsbBusDouble::setConfiguration(usb_dev_handle* handle, int configuration)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    Handle* open = handleOf(handle);
    // Only configuration 1 exists. The checks run as bad argument, then unplugged, then fault, and
    // only a success is counted.
    if (open == nullptr || configuration != 1)
        return -EINVAL;
    if (!open->device->plugged)
        return -ENODEV;
    if (open->device->faults.configurationFails)
        return -EIO;
    ++open->device->configurations;
    return 0;
}

int UsbBusDouble::claimInterface(usb_dev_handle* handle, int interface)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    Handle* open = handleOf(handle);
    if (open == nullptr || interface != DeviceInterface)
        return -EINVAL;
    Device& device = *open->device;
    if (!device.plugged)
        return -ENODEV;
    // Each injected failure is used up: with claimFailures = 2, the first two claims answer -EBUSY
    // and the third can succeed.
    if (device.faults.claimFailures > 0) {
        --device.faults.claimFailures;
        return -EBUSY;
    }
    // Only another handle on the same device blocks the claim, so claiming again on the same
    // handle succeeds.
    const bool takenElsewhere = std::any_of(m_handles.begin(), m_handles.end(), [&](const auto& entry) {
        return entry.second.get() != open && entry.second->device == &device && entry.second->claimed;
    });
    if (takenElsewhere)
        return -EBUSY;
    open->claimed = true;
    return 0;
}

int UsbBusDouble::releaseInterface(usb_dev_handle* handle, int interface)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    Handle* open = handleOf(handle);
    // Releasing an interface that is not claimed on this handle answers -EINVAL.
    if (open == nullptr || interface != DeviceInterface || !open->claimed)
        return -EINVAL;
    open->claimed = false;
    return 0;
}

int UsbBusDouble::bulkWrite(usb_dev_handle* handle, int endpoint, const char* bytes, int size, int timeoutMs)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    // Recorded before any check, so refused transfers show in transferTimeouts too.
    m_timeouts.push_back(timeoutMs);
    Handle* open = handleOf(handle);
    if (open == nullptr || !open->claimed || endpoint != EndpointOut || size < 0)
        return -EINVAL;
    Device& device = *open->device;
    if (!device.plugged)
        return -ENODEV;
    // writeResult replaces the result and skips the adapter, so no reply is stored for the next
    // read.
    if (device.faults.writeResult)
        return *device.faults.writeResult;
    // A new reply replaces any unread one. Without an adapter the write still reports all bytes
    // sent and leaves pendingReply as it was.
    if (device.adapter) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes);
        device.pendingReply = device.adapter->handleRequest(std::vector<uint8_t>(data, data + size));
    }
    return size;
}

int UsbBusDouble::bulkRead(usb_dev_handle* handle, int endpoint, char* bytes, int size, int timeoutMs)
{
    std::lock_guard lock(m_mutex);
    ++m_calls;
    m_timeouts.push_back(timeoutMs);
    Handle* open = handleOf(handle);
    if (open == nullptr || !open->claimed || endpoint != EndpointIn || size < 0)
        return -EINVAL;
    Device& device = *open->device;
    if (!device.plugged)
        return -ENODEV;
    if (device.faults.readFails)
        return -EIO;
    // No waiting: a missing reply answers -ETIMEDOUT at once, whatever timeoutMs says.
    if (!device.pendingReply)
        return -ETIMEDOUT;
    // The reply is consumed before the size check, so a too-small buffer loses it: a 70-byte reply
    // read into 64 bytes answers -EOVERFLOW, and the next read times out.
    const std::vector<uint8_t> frame = std::move(*device.pendingReply);
    device.pendingReply.reset();
    if (frame.size() > static_cast<size_t>(size))
        return -EOVERFLOW;
    std::memcpy(bytes, frame.data(), frame.size());
    return static_cast<int>(frame.size());
}

} // namespace Sim

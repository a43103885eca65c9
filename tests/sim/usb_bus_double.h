#pragma once

// libusb 0.1 without hardware: the library's own bus and device records (with device,
// configuration, interface and endpoint descriptors), opened handles, interface claims and
// bulk transfers, which reach the simulated flame monitor's frame adapter. The USB transport
// and scanner run on it exactly as on the machine's library.
//
// How it behaves, where libusb leaves it to the system:
// - Buses exist from construction and are listed after findBusses. A device plugged in (or
//   unplugged) shows in the bus lists only after the next findDevices, in the order plugged;
//   its record keeps its address while it stays listed. findDevices frees the record of a
//   device that is gone, as libusb does, so a sanitizer build catches any use of a stale
//   record. A device plugged again is a new device: new record, new device number.
// - Handles are open until closed; closing a handle that is not open answers -EINVAL.
// - A bulk transfer needs interface 0 claimed on its handle (else -EINVAL); a write to 0x02
//   hands the frame to the adapter and keeps its reply for the next read from 0x82; a read
//   without a reply waiting answers -ETIMEDOUT at once. A device without adapter (some other
//   product) accepts writes and never answers.
//
// Fault switches per device (each stays on until replaced):
// | switch             | error class          | what the tool must do                      |
// |--------------------|----------------------|--------------------------------------------|
// | openFails          | loss (device gone)   | init fails; the scanner skips the device   |
// | configurationFails | device refuses       | open fails and closes its handle           |
// | claimFailures = n  | loss (reset/re-plug) | n exchanges fail, each reopens this device |
// | writeResult        | loss on the way out  | "send failed.", status 0 or failure        |
// | readFails          | loss on the way back | "read reply failed."                       |
// | closeFails         | device refuses       | log "Failed to close USB-Device"           |
// | unplugWhenClosed   | loss (pulled out)    | no use of the freed record; scan goes on   |

#include "sim/usb_frame_adapter.h"

#include "link/usb_library.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

struct UsbDeviceFaults {
    bool openFails = false;
    bool configurationFails = false;
    uint32_t claimFailures = 0;     // this many further claims fail
    std::optional<int> writeResult{}; // bulk writes return this (0 or a negative error)
    bool readFails = false;          // bulk reads return -EIO
    bool closeFails = false;
    bool unplugWhenClosed = false;   // pulled out right after a handle on it is closed
};

class UsbBusDouble : public Vexa::UsbLibrary {
public:
    using DeviceId = size_t;

    explicit UsbBusDouble(size_t busCount = 1);
    ~UsbBusDouble() override;

    // Plugs a device into a bus (0-based); it shows after the next findDevices.
    DeviceId plug(size_t bus, uint16_t vendor, uint16_t product, std::shared_ptr<UsbFrameAdapter> adapter = {});
    // A flame monitor: the transport's vendor and product id.
    DeviceId plugFlameMonitor(size_t bus, std::shared_ptr<UsbFrameAdapter> adapter);
    // Gone at the next findDevices; its handles stop working at once.
    void unplug(DeviceId device);
    void setFaults(DeviceId device, UsbDeviceFaults faults);

    // Lists the buses and devices as a scan does (init, findBusses, findDevices).
    void enumerate();
    // The device's record; null while it is not listed (and freed once it is gone).
    struct usb_device* record(DeviceId device) const;
    usb_bus* bus(size_t index) const;

    // What the tool did.
    uint64_t calls() const;                 // every call of the library interface
    uint64_t opens(DeviceId device) const;  // successful opens
    size_t openHandles() const;             // handles not closed yet, of every device
    bool claimed(DeviceId device) const;    // interface 0 claimed on some handle now
    std::vector<int> transferTimeouts() const;
    uint64_t configurations(DeviceId device) const; // successful set_configuration(1) calls

    // libusb 0.1
    void init() override;
    void setDebug(int level) override;
    int findBusses() override;
    int findDevices() override;
    usb_bus* getBusses() override;
    usb_dev_handle* open(struct usb_device* device) override;
    int close(usb_dev_handle* handle) override;
    int setConfiguration(usb_dev_handle* handle, int configuration) override;
    int claimInterface(usb_dev_handle* handle, int interface) override;
    int releaseInterface(usb_dev_handle* handle, int interface) override;
    int bulkWrite(usb_dev_handle* handle, int endpoint, const char* bytes, int size, int timeoutMs) override;
    int bulkRead(usb_dev_handle* handle, int endpoint, char* bytes, int size, int timeoutMs) override;

private:
    struct Descriptors;
    struct Device;
    struct Handle;

    Device* deviceOf(const struct usb_device* record);
    Handle* handleOf(usb_dev_handle* handle);
    void relink();

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<usb_bus>> m_buses;
    std::vector<uint8_t> m_nextDeviceNumber;
    std::deque<std::unique_ptr<Device>> m_devices;
    std::map<usb_dev_handle*, std::unique_ptr<Handle>> m_handles;
    bool m_bussesListed = false;
    uint64_t m_calls = 0;
    std::vector<int> m_timeouts;
};

} // namespace Sim

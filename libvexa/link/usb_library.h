#pragma once

#include <usb.h>

#include <memory>

namespace Vexa {

// The calls of the libusb 0.1 programming interface that the USB transport and scanner use,
// one virtual operation each with the library's arguments and results. The machine's library
// stands behind system(); tests put a bus of simulated devices in its place.
//
// Bus and device records are the library's own structures: they stay valid until a later
// findDevices removes a device that is gone, and compare by address.
class UsbLibrary {
public:
    virtual ~UsbLibrary();

    virtual void init() = 0;                // usb_init
    virtual void setDebug(int level) = 0;   // usb_set_debug
    virtual int findBusses() = 0;           // usb_find_busses
    virtual int findDevices() = 0;          // usb_find_devices
    virtual usb_bus* getBusses() = 0;       // usb_get_busses: the first bus, or null
    virtual usb_dev_handle* open(struct usb_device* device) = 0;
    virtual int close(usb_dev_handle* handle) = 0;
    virtual int setConfiguration(usb_dev_handle* handle, int configuration) = 0;
    virtual int claimInterface(usb_dev_handle* handle, int interface) = 0;
    virtual int releaseInterface(usb_dev_handle* handle, int interface) = 0;
    // Bytes written or read, negative on error.
    virtual int bulkWrite(usb_dev_handle* handle, int endpoint, const char* bytes, int size, int timeoutMs) = 0;
    virtual int bulkRead(usb_dev_handle* handle, int endpoint, char* bytes, int size, int timeoutMs) = 0;

    // libusb 0.1 of this machine, one for the whole process (the library keeps its bus list
    // in process-wide state).
    static std::shared_ptr<UsbLibrary> system();

protected:
    UsbLibrary() = default;
};

using UsbLibraryPtr = std::shared_ptr<UsbLibrary>;

} // namespace Vexa

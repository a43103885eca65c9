/*
 * Binds the UsbLibrary interface to the machine's libusb 0.1. A subclass in an unnamed namespace
 * forwards each virtual call, with the same arguments, to the matching usb_ function and returns
 * its result unchanged. system() gives out the one shared instance of it, so code holding a
 * UsbLibraryPtr works the same against the real bus or a test double.
 */
#include "usb_library.h"

namespace Vexa {

namespace {

// Passes every call straight to libusb 0.1. It needs a USB device to do anything useful, so
// only the transport's tests against simulated devices exercise the code above it.
class SystemUsbLibrary final : public UsbLibrary {
public:
    void init() override { usb_init(); }
    void setDebug(int level) override { usb_set_debug(level); }
    int findBusses() override { return usb_find_busses(); }
    int findDevices() override { return usb_find_devices(); }
    usb_bus* getBusses() override { return usb_get_busses(); }
    usb_dev_handle* open(struct usb_device* device) override { return usb_open(device); }
    int close(usb_dev_handle* handle) override { return usb_close(handle); }
    int setConfiguration(usb_dev_handle* handle, int configuration) override
    {
        return usb_set_configuration(handle, configuration);
    }
    int claimInterface(usb_dev_handle* handle, int interface) override
    {
        return usb_claim_interface(handle, interface);
    }
    int releaseInterface(usb_dev_handle* handle, int interface) override
    {
        return usb_release_interface(handle, interface);
    }
    int bulkWrite(usb_dev_handle* handle, int endpoint, const char* bytes, int size, int timeoutMs) override
    {
        return usb_bulk_write(handle, endpoint, bytes, size, timeoutMs);
    }
    int bulkRead(usb_dev_handle* handle, int endpoint, char* bytes, int size, int timeoutMs) override
    {
        return usb_bulk_read(handle, endpoint, bytes, size, timeoutMs);
    }
};

} // namespace

UsbLibrary::~UsbLibrary() = default;

std::shared_ptr<UsbLibrary> UsbLibrary::system()
{
    // A function-local static, so the instance is built at most once, on the first call, even when
    // threads make that call together, and it lives until the process ends; every caller gets a
    // copy of the same shared pointer.
    static const auto library = std::make_shared<SystemUsbLibrary>();
    return library;
}

} // namespace Vexa

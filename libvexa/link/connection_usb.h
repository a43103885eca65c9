#pragma once

#include "link/connection.h"
#include "link/usb_library.h"

#include <memory>
#include <string>

namespace Vexa {

// A flame monitor found on USB: the enumerated device record and the library whose
// enumeration holds it. The name joins the addresses of the device and bus records, printed
// as the standard output stream prints pointers ("0x...-0x..."); it is unique while that
// enumeration lives.
//
// The record's bus directory and device file name are kept as well: a record address can be
// reused by the library for another device after the first one is gone, the pair of names
// (which a re-plugged device does not get back) tells them apart.
class ConnectionUSB : public Connection {
public:
    // device and bus must be live records of the library's current enumeration.
    ConnectionUSB(struct usb_device* device, usb_bus* bus, std::shared_ptr<UsbLibrary> library = UsbLibrary::system());

    struct usb_device* device() const { return m_device; }
    const std::shared_ptr<UsbLibrary>& library() const { return m_library; }

    // Whether a live record of an enumeration is this connection's device.
    bool isDevice(const struct usb_device* record) const;

private:
    struct usb_device* const m_device;
    const std::shared_ptr<UsbLibrary> m_library;
    std::string m_busDirectory;
    std::string m_deviceFile;
};

} // namespace Vexa

#pragma once

#include "link/usb_library.h"
#include "objects/interface_scanner.h"

#include <set>
#include <string>

namespace Vexa {
class ConnectionUSB;
}

// Finds the flame monitors on USB: walks every bus of the enumeration and, within each bus,
// its devices, and identifies each device that carries the flame monitor's vendor and product
// id over the plain link. Each scanNext continues after the device it last looked at; a
// device that cannot be opened or identified, or that is gone once identified, is skipped
// without a word.
class InterfaceScannerUSB : public InterfaceScanner {
public:
    explicit InterfaceScannerUSB(std::shared_ptr<Vexa::UsbLibrary> library = Vexa::UsbLibrary::system());

protected:
    // True while a device is left to look at.
    bool doIsScanning() override;
    bool doStart() override;
    std::shared_ptr<Vexa::Connection> doNext() override;
    bool doStop() override;

private:
    // Moves the position to `device` on `bus`, or to the first device of a later bus when
    // `device` is null; the scan has ended when no bus has a device left.
    void moveTo(usb_bus* bus, struct usb_device* device);
    // Every link opened refreshes the enumeration, which frees the records of devices that
    // are gone: a position on such a record starts over at the first bus, where the devices
    // already looked at are passed by.
    void keepPositionListed();
    // Whether the device can be opened at all (it is closed again at once).
    bool canOpen(struct usb_device* device);
    // Whether the enumeration still lists this record on this bus; compares addresses only.
    bool isListed(const usb_bus* bus, const struct usb_device* device);
    // Whether the enumeration still lists the connection's device (address and names).
    bool isListed(const Vexa::ConnectionUSB& connection);
    // Bus directory and device file name: they survive a new enumeration, which a record's
    // address does not, and a device plugged in again does not get them back.
    static std::string nameOf(const usb_bus* bus, const struct usb_device* device);

    const std::shared_ptr<Vexa::UsbLibrary> m_usb;
    usb_bus* m_bus = nullptr;
    struct usb_device* m_next = nullptr;
    // The flame monitors this scan has looked at already, by name.
    std::set<std::string> m_seen;
};

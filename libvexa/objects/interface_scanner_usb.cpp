/*
 * Walks the USB library's buses and their devices with a cursor and returns one identified flame
 * monitor per doNext. doStart initializes and enumerates the library and puts the cursor on the
 * first device. doNext moves the cursor on before touching a device, then filters by flame monitor
 * ids and by m_seen, checks the device opens, and identifies it through readDeviceInfo. Opening
 * refreshes the enumeration, so keepPositionListed restarts a cursor whose record is no longer
 * listed, and m_seen keeps the restart from identifying a device twice. When the walk ends, doNext
 * calls doStop, which clears the cursor and the set.
 */
#include "interface_scanner_usb.h"

#include "link/connection_usb.h"
#include "link/protocol_usb.h"

#include <cstring>

InterfaceScannerUSB::InterfaceScannerUSB(std::shared_ptr<Vexa::UsbLibrary> library)
    : m_usb(std::move(library))
{
}

bool InterfaceScannerUSB::doIsScanning()
{
    return m_bus != nullptr && m_next != nullptr;
}

bool InterfaceScannerUSB::doStart()
{
    m_usb->init();
    m_usb->setDebug(1);
    m_usb->findBusses();
    m_usb->findDevices();
    m_seen.clear();
    usb_bus* first = m_usb->getBusses();
    // With no bus at all the cursor stays null, and doIsScanning is false at once.
    moveTo(first, first ? first->devices : nullptr);
    return true;
}

void InterfaceScannerUSB::moveTo(usb_bus* bus, struct usb_device* device)
{
    // A device that was the last of its bus does not end the scan: later buses come next.
    while (bus != nullptr && device == nullptr) {
        bus = bus->next;
        device = bus ? bus->devices : nullptr;
    }
    m_bus = bus;
    m_next = device;
}

void InterfaceScannerUSB::keepPositionListed()
{
    // The check compares the cursor's pointers against the current enumeration, so a cursor on a
    // record dropped by a refresh goes back to the first device.
    if (!doIsScanning() || isListed(m_bus, m_next))
        return;
    usb_bus* first = m_usb->getBusses();
    moveTo(first, first ? first->devices : nullptr);
}

bool InterfaceScannerUSB::canOpen(struct usb_device* device)
{
    usb_dev_handle* handle = m_usb->open(device);
    if (handle == nullptr)
        return false;
    m_usb->close(handle);
    return true;
}

bool InterfaceScannerUSB::isListed(const usb_bus* bus, const struct usb_device* device)
{
    for (usb_bus* live = m_usb->getBusses(); live != nullptr; live = live->next) {
        if (live != bus)
            continue;
        for (struct usb_device* record = live->devices; record != nullptr; record = record->next) {
            if (record == device)
                return true;
        }
    }
    return false;
}

bool InterfaceScannerUSB::isListed(const Vexa::ConnectionUSB& connection)
{
    for (usb_bus* live = m_usb->getBusses(); live != nullptr; live = live->next) {
        for (struct usb_device* record = live->devices; record != nullptr; record = record->next) {
            if (connection.isDevice(record))
                return true;
        }
    }
    return false;
}

std::string InterfaceScannerUSB::nameOf(const usb_bus* bus, const struct usb_device* device)
{
    // strnlen bounds each length by its fixed array, so a name that fills the array without a
    // terminator is still cut at the array's end.
    return std::string(bus->dirname, strnlen(bus->dirname, sizeof(bus->dirname))) + "/" +
           std::string(device->filename, strnlen(device->filename, sizeof(device->filename)));
}

std::shared_ptr<Vexa::Connection> InterfaceScannerUSB::doNext()
{
    // The cursor is rechecked before every pass because readDeviceInfo in the previous pass may
    // have refreshed the enumeration.
    for (keepPositionListed(); doIsScanning(); keepPositionListed()) {
        usb_bus* bus = m_bus;
        struct usb_device* device = m_next;
        // The position moves on before the device is opened: opening it may free its record.
        moveTo(bus, device->next);
        // The name goes into m_seen before the device is opened. A device that fails to open or to
        // identify is therefore not tried again in this scan, even after a restart at the first
        // bus.
        if (!Vexa::ProtocolUSB::isFlameMonitor(*device) || !m_seen.insert(nameOf(bus, device)).second)
            continue;
        if (!canOpen(device))
            continue;
        auto connection = std::make_shared<Vexa::ConnectionUSB>(device, bus, m_usb);
        auto info = readDeviceInfo(connection);
        // A device that went away while it was identified cannot be opened again: it is
        // dropped, and the scan goes on with the devices still there.
        if (!info || !isListed(*connection))
            continue;
        connection->setInfo(std::move(*info));
        return connection;
    }
    // Reached only when no device is left; clearing m_seen lets the next scan look at every device
    // again.
    doStop();
    return nullptr;
}

bool InterfaceScannerUSB::doStop()
{
    m_bus = nullptr;
    m_next = nullptr;
    m_seen.clear();
    return true;
}

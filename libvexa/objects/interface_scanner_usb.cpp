#include "interface_scanner_usb.h"

#include "link/connection_usb.h"
#include "link/protocol_usb.h"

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
    usb_bus* first = m_usb->getBusses();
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

std::shared_ptr<Vexa::Connection> InterfaceScannerUSB::doNext()
{
    // Whoever opened a link since the last call refreshed the enumeration; a position on a
    // record that is gone cannot be walked on from.
    if (!isListed(m_bus, m_next)) {
        doStop();
        return nullptr;
    }
    for (usb_bus* bus = m_bus; bus != nullptr; bus = bus->next) {
        struct usb_device* device = bus == m_bus ? m_next : bus->devices;
        for (; device != nullptr; device = device->next) {
            if (!Vexa::ProtocolUSB::isFlameMonitor(*device) || !canOpen(device))
                continue;
            auto connection = std::make_shared<Vexa::ConnectionUSB>(device, bus, m_usb);
            auto info = readDeviceInfo(connection);
            // Opening the link refreshed the enumeration, which frees the records of devices
            // that are gone: the walk goes on from this record only while it is still listed,
            // and a device that went away cannot be opened again anyway.
            if (!isListed(bus, device)) {
                doStop();
                return nullptr;
            }
            if (!info)
                continue;
            connection->setInfo(std::move(*info));
            moveTo(bus, device->next);
            return connection;
        }
    }
    doStop();
    return nullptr;
}

bool InterfaceScannerUSB::doStop()
{
    m_bus = nullptr;
    m_next = nullptr;
    return true;
}

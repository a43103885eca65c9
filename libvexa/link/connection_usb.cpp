/*
 * Builds a USB connection named after its device and bus record addresses, and captures the
 * record's bus directory and file name at construction. isDevice later matches a record only when
 * the pointer and both captured names agree.
 */
#include "connection_usb.h"

#include <cstring>
#include <sstream>

namespace Vexa {

namespace {

std::string recordName(const struct usb_device* device, const usb_bus* bus)
{
    std::ostringstream name;
    name << static_cast<const void*>(device) << "-" << static_cast<const void*>(bus);
    return name.str();
}

// The library's name fields are NUL-terminated within their arrays.
std::string fieldText(const char* field, size_t capacity)
{
    // strnlen stops at capacity, so a field without a terminator yields at most capacity
    // characters.
    return std::string(field, strnlen(field, capacity));
}

std::string busDirectory(const struct usb_device* device)
{
    // A null device or bus yields an empty name instead of a dereference.
    if (device == nullptr || device->bus == nullptr)
        return {};
    return fieldText(device->bus->dirname, sizeof(device->bus->dirname));
}

std::string deviceFile(const struct usb_device* device)
{
    return device ? fieldText(device->filename, sizeof(device->filename)) : std::string();
}

} // namespace

ConnectionUSB::ConnectionUSB(struct usb_device* device, usb_bus* bus, std::shared_ptr<UsbLibrary> library)
    : Connection(Type::USB, recordName(device, bus))
    , m_device(device)
    , m_library(std::move(library))
    , m_busDirectory(busDirectory(device))
    , m_deviceFile(deviceFile(device))
{
}

bool ConnectionUSB::isDevice(const struct usb_device* record) const
{
    return record != nullptr && record == m_device && busDirectory(record) == m_busDirectory &&
           deviceFile(record) == m_deviceFile;
}

} // namespace Vexa

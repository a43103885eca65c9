#pragma once

// libusb 0.1 for processes without USB hardware: the shared library kivo_usb_standin defines
// the twelve usb_* functions that the tool's USB transport and scanner call and serves them
// from one simulated bus (UsbBusDouble) per process. Preloaded (LD_PRELOAD) into a host
// program, or linked into a test ahead of the library, it takes the place of the machine's
// libusb without any change to the library and without anything the library exports for
// tests.
//
// A test that links it plugs its simulated flame monitors into bus(). A host process that
// only has it preloaded describes its device through the environment, read at the first
// usb_* call:
//
// | variable             | meaning                                                          |
// |----------------------|------------------------------------------------------------------|
// | KIVO_USB_SIM_PKI     | folder of TestPki::Pki::writeFolder: one monitor of that PKI is  |
// |                      | plugged in; without it the bus stays empty                       |
// | KIVO_USB_SIM_PROFILE | a name of profileNamed (default "flame-monitor")                 |
// | KIVO_USB_SIM_ACCOUNT | "<user>:<password>", a technician account of the monitor         |
// | KIVO_USB_SIM_ADMIN   | "<user>:<password>", an account with the roles Manufacturer,     |
// |                      | Security Admin and Security User                                 |
// | KIVO_USB_SIM_STATE   | file rewritten after every bulk transfer with what the monitor   |
// |                      | saw, one "<name> <count>" line each: handshakes, logins (that    |
// |                      | succeeded), failed-attempts (in a row), close-messages, requests |
// |                      | (containers received), reply-requests                            |
//
// The bus, once made, stays until the process has ended (it is never destroyed): the
// library releases sessions that a host left connected while the process exits, and their
// transports still close their handles here.

#include "sim/secure_flame_monitor.h"
#include "sim/usb_bus_double.h"
#include "sim/usb_frame_adapter.h"
#include "support/test_pki.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Sim::UsbStandIn {

// The bus behind this process's usb_* functions.
UsbBusDouble& bus();

// A complete flame monitor on the bus: what it is, its frame adapter and its id on the bus.
struct PluggedMonitor {
    std::shared_ptr<SecureFlameMonitor> monitor;
    std::shared_ptr<UsbFrameAdapter> adapter;
    UsbBusDouble::DeviceId id = 0;
};

// Plugs a complete monitor of the PKI into bus 0, serving USB's anonymous roles; it shows
// after the next enumeration.
PluggedMonitor plugMonitor(const TestPki::Pki& pki, DeviceProfile profile = DeviceProfile::flameMonitor());

// "flame-monitor": DeviceProfile::flameMonitor(); "second-flame-monitor": the same device
// with another serial number, Bluetooth name, type code and status. Nothing for other names.
std::optional<DeviceProfile> profileNamed(std::string_view name);

} // namespace Sim::UsbStandIn

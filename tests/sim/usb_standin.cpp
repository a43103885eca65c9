/*
 * Serves the libusb 0.1 entry points from one bus per process and plugs simulated flame monitors
 * into it. The first usb_* call reaches bus(), which makes the Process: the bus first, then
 * EnvironmentMonitor, which may build a monitor from environment variables and plug its frame
 * adapter into bus 0. Tests instead call plugMonitor. After each bulk write or read, the
 * environment monitor rewrites its state file, so an outside observer sees the counters after
 * every transfer.
 */
#include "usb_standin.h"

#include <usb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace Sim::UsbStandIn {
namespace {

// Treats an empty variable the same as an unset one, so callers only test for nullptr.
const char* setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The monitor that the environment describes, and where its state goes.
class EnvironmentMonitor {
public:
    // Any exception while reading the PKI or building the monitor leaves the bus without an
    // environment monitor and the process running; the reset makes writeState do nothing
    // afterwards.
    explicit EnvironmentMonitor(UsbBusDouble& bus)
    {
        try {
            plugIn(bus);
        } catch (const std::exception& e) {
            std::cerr << "usb stand-in: no monitor from the environment: " << e.what() << std::endl;
            m_monitor.reset();
        }
    }

    // Written to a file beside it and renamed over it, so that a reader never sees half.
    void writeState() const
    {
        // Does nothing when no monitor came from the environment or no state file was named.
        if (!m_monitor || m_stateFile.empty())
            return;
        const std::filesystem::path target(m_stateFile);
        const std::filesystem::path temporary = target.string() + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << "handshakes " << m_monitor->handshakes() << '\n'
                << "logins " << m_monitor->loginServer->successfulLogins() << '\n'
                << "failed-attempts " << m_monitor->loginServer->failedAttempts() << '\n'
                << "close-messages " << m_monitor->closeMessages() << '\n'
                << "requests " << m_monitor->device->containersReceived() << '\n'
                << "reply-requests " << m_monitor->device->replyRequests() << '\n';
        }
        // A failed rename is ignored; the previous state file then stays as it was.
        std::error_code ignored;
        std::filesystem::rename(temporary, target, ignored);
    }

private:
    // Without a PKI folder nothing is plugged and no state file is set. The steps come in this
    // order: monitor, USB interface, accounts, then plugging, and the state file is written once
    // before any transfer so that it exists from the start.
    void plugIn(UsbBusDouble& bus)
    {
        const char* pkiFolder = setting("KIVO_USB_SIM_PKI");
        if (pkiFolder == nullptr)
            return;
        const char* profileName = setting("KIVO_USB_SIM_PROFILE");
        const auto profile = profileNamed(profileName != nullptr ? profileName : "flame-monitor");
        if (!profile) {
            // Only reached with a name that was set, because the default name always resolves, so
            // profileName is not null here.
            std::cerr << "usb stand-in: unknown KIVO_USB_SIM_PROFILE " << profileName << std::endl;
            return;
        }
        m_monitor = std::make_shared<SecureFlameMonitor>(TestPki::Pki::readFolder(pkiFolder),
                                                         UsbFrameAdapter::MaxPacketSize, *profile);
        m_monitor->objectServer->setInterface(Interface::Usb);
        addAccount("KIVO_USB_SIM_ACCOUNT", RoleBits::Technician);
        addAccount("KIVO_USB_SIM_ADMIN", AdminRoles);
        bus.plugFlameMonitor(0, std::make_shared<UsbFrameAdapter>(m_monitor->device));
        if (const char* stateFile = setting("KIVO_USB_SIM_STATE"))
            m_stateFile = stateFile;
        writeState();
    }

    // An account "<user>:<password>" from the variable, when set.
    void addAccount(const char* variable, uint32_t roles)
    {
        const char* account = setting(variable);
        if (account == nullptr)
            return;
        // Without a colon the whole text is the user name and the password is empty; "tech:a:b"
        // gives user "tech" and password "a:b", since only the first colon splits.
        const std::string text(account);
        const auto colon = text.find(':');
        m_monitor->loginServer->addAccount(Account::user(text.substr(0, colon), roles)
                                               .withPassword(colon == std::string::npos ? std::string()
                                                                                        : text.substr(colon + 1)));
    }

    static constexpr uint32_t AdminRoles = RoleBits::Manufacturer | RoleBits::SecurityAdmin | RoleBits::SecurityUser;

    std::shared_ptr<SecureFlameMonitor> m_monitor;
    std::string m_stateFile;
};

// The member order matters: the bus is constructed before the environment monitor, whose
// constructor plugs into it.
struct Process {
    UsbBusDouble bus{2};
    EnvironmentMonitor environment{bus};
};

Process& process()
{
    // Never destroyed: see the header.
    static Process* const instance = new Process;
    return *instance;
}

} // namespace

UsbBusDouble& bus()
{
    return process().bus;
}

// Unlike the environment monitor, this adds no accounts and writes no state file; the returned
// adapter lets a test set faults and read the frames it received.
PluggedMonitor plugMonitor(const TestPki::Pki& pki, DeviceProfile profile)
{
    PluggedMonitor plugged;
    plugged.monitor = std::make_shared<SecureFlameMonitor>(pki, UsbFrameAdapter::MaxPacketSize, std::move(profile));
    plugged.monitor->objectServer->setInterface(Interface::Usb);
    plugged.adapter = std::make_shared<UsbFrameAdapter>(plugged.monitor->device);
    plugged.id = bus().plugFlameMonitor(0, plugged.adapter);
    return plugged;
}

std::optional<DeviceProfile> profileNamed(std::string_view name)
{
    // Both known names start from the default profile; the second one overrides only four fields.
    DeviceProfile profile = DeviceProfile::flameMonitor();
    if (name == "flame-monitor")
        return profile;
    if (name == "second-flame-monitor") {
        profile.serialNumber = "SIM0000043";
        profile.bluetoothName = "KIVO SIM 43";
        profile.deviceTypeCode = 0x0011723061116100ull;
        profile.deviceStatus = 0x5; // an information and a warning
        return profile;
    }
    return std::nullopt;
}

} // namespace Sim::UsbStandIn

// libusb 0.1, served by the simulated bus.
extern "C" {

void usb_init(void)
{
    Sim::UsbStandIn::bus().init();
}

void usb_set_debug(int level)
{
    Sim::UsbStandIn::bus().setDebug(level);
}

int usb_find_busses(void)
{
    return Sim::UsbStandIn::bus().findBusses();
}

int usb_find_devices(void)
{
    return Sim::UsbStandIn::bus().findDevices();
}

struct usb_bus* usb_get_busses(void)
{
    return Sim::UsbStandIn::bus().getBusses();
}

usb_dev_handle* usb_open(struct usb_device* dev)
{
    return Sim::UsbStandIn::bus().open(dev);
}

int usb_close(usb_dev_handle* dev)
{
    return Sim::UsbStandIn::bus().close(dev);
}

int usb_set_configuration(usb_dev_handle* dev, int configuration)
{
    return Sim::UsbStandIn::bus().setConfiguration(dev, configuration);
}

int usb_claim_interface(usb_dev_handle* dev, int interface)
{
    return Sim::UsbStandIn::bus().claimInterface(dev, interface);
}

int usb_release_interface(usb_dev_handle* dev, int interface)
{
    return Sim::UsbStandIn::bus().releaseInterface(dev, interface);
}

// The state file is rewritten after every transfer, whether or not it succeeded, and the bus's
// result is passed back unchanged.
int usb_bulk_write(usb_dev_handle* dev, int ep, const char* bytes, int size, int timeout)
{
    const int result = Sim::UsbStandIn::bus().bulkWrite(dev, ep, bytes, size, timeout);
    Sim::UsbStandIn::process().environment.writeState();
    return result;
}

int usb_bulk_read(usb_dev_handle* dev, int ep, char* bytes, int size, int timeout)
{
    const int result = Sim::UsbStandIn::bus().bulkRead(dev, ep, bytes, size, timeout);
    Sim::UsbStandIn::process().environment.writeState();
    return result;
}

} // extern "C"

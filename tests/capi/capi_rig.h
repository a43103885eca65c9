#pragma once

// The flat C interface as a host meets it, for the tests: the process's USB stand-in with
// complete simulated flame monitors plugged in, the tool's certificate folder of the run's
// test PKI, and a slot connected the way a host connects it (scan, connect, both loaders).
// Each rig starts from the interface's state as the library is loaded and leaves it so.

#include "capi/session_state.h"
#include "capi/vexa.h"
#include "sim/ble_module_update.h"
#include "sim/safety_gateway_device.h"
#include "sim/usb_standin.h"
#include "sim/user_database.h"
#include "support/test_pki.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace CapiRig {

// One PKI per test process.
inline const TestPki::Pki& pki()
{
    static const TestPki::Pki instance = TestPki::Pki::generate();
    return instance;
}

// Polls vexa_scanNext as a host does, a bounded number of times: the index found, or -1.
inline int32_t pollScanNext()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int32_t index = vexa_scanNext();
        if (index >= 0)
            return index;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

class Rig {
public:
    Rig()
    {
        Vexa::Capi::SessionState::process().releaseAll();
        pki().writeCertificateFolder(toolFolder());
    }

    ~Rig()
    {
        for (uint32_t slot = 0; slot < VEXA_SLOT_COUNT; ++slot)
            vexa_disconnect(slot);
        Vexa::Capi::SessionState::process().releaseAll();
        for (const auto& plugged : m_plugged)
            Sim::UsbStandIn::bus().unplug(plugged.id);
        Sim::UsbStandIn::bus().enumerate();
    }

    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // A complete monitor on the bus, with a technician "tech" whose password is TechPassword.
    Sim::UsbStandIn::PluggedMonitor plug(Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor())
    {
        auto plugged = Sim::UsbStandIn::plugMonitor(pki(), std::move(profile));
        plugged.monitor->loginServer->addAccount(
            Sim::Account::user("tech", Sim::RoleBits::Technician).withPassword(TechPassword));
        m_plugged.push_back(plugged);
        return plugged;
    }

    // A monitor with its services: the user database, the safety gateway with both
    // controllers, the Bluetooth module's update, and an administrator "admin" (Manufacturer,
    // Security Admin, Security User) whose password is AdminPassword beside "tech".
    struct ServicedMonitor {
        Sim::UsbStandIn::PluggedMonitor plugged;
        std::shared_ptr<Sim::UserDatabase> users;
        std::shared_ptr<Sim::SafetyGatewayDevice> safety;
        std::shared_ptr<Sim::BleModuleUpdate> update;

        Sim::ObjectServer& objects() const { return *plugged.monitor->objectServer; }
        Sim::ContainerTransferDevice& device() const { return *plugged.monitor->device; }
    };

    ServicedMonitor plugServiced()
    {
        ServicedMonitor serviced;
        serviced.plugged = plug();
        const auto& monitor = serviced.plugged.monitor;
        monitor->loginServer->addAccount(Sim::Account::user("admin", AdminRoles).withPassword(AdminPassword));
        serviced.users = std::make_shared<Sim::UserDatabase>();
        serviced.users->attachTo(monitor->objectServer);
        serviced.safety = std::make_shared<Sim::SafetyGatewayDevice>(monitor->clock);
        serviced.safety->attachTo(*monitor->objectServer);
        serviced.update = std::make_shared<Sim::BleModuleUpdate>();
        serviced.update->attachTo(*monitor->objectServer, *monitor->device);
        return serviced;
    }

    // Plugs a serviced monitor, scans it, connects slot 0 to it and logs in as "admin"; the
    // monitor is empty when a step failed.
    ServicedMonitor plugServicedAndLogIn()
    {
        ServicedMonitor serviced = plugServiced();
        if (scanUsb(1) != 1 || !connect(0, 0) || vexa_login(0, "admin", AdminPassword) != VEXA_LOGIN_SUCCEEDED)
            serviced.plugged.monitor.reset();
        return serviced;
    }

    // Starts a USB scan and polls until `count` devices are listed; the number listed.
    size_t scanUsb(size_t count)
    {
        if (vexa_scanStartUSB() != 1)
            return 0;
        size_t listed = 0;
        while (listed < count && pollScanNext() >= 0)
            ++listed;
        return listed;
    }

    // vexa_connect and both loaders on the tool's folder; true when all three succeed.
    bool connect(uint32_t slot, uint32_t index)
    {
        const std::string folder = toolFolder();
        return vexa_connect(slot, index) == 1 && vexa_loadCertficatesFromPath(slot, folder.c_str()) == 1 &&
               vexa_loadPrivateKeyFromPath(slot, folder.c_str()) == 1;
    }

    // Plugs one monitor, scans it and connects slot 0 to it.
    Sim::UsbStandIn::PluggedMonitor plugAndConnect(Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor())
    {
        auto plugged = plug(std::move(profile));
        if (scanUsb(1) != 1 || !connect(0, 0))
            plugged.monitor.reset();
        return plugged;
    }

    std::string toolFolder() const { return m_dir.filePath(QStringLiteral("tool")).toStdString(); }
    std::string folder() const { return m_dir.path().toStdString(); }

    // Every call that reached the USB bus so far.
    static uint64_t busCalls() { return Sim::UsbStandIn::bus().calls(); }

    static constexpr const char* TechPassword = "flame-42";
    static constexpr const char* AdminPassword = "admin-pw-7";
    static constexpr uint32_t AdminRoles =
        Sim::RoleBits::Manufacturer | Sim::RoleBits::SecurityAdmin | Sim::RoleBits::SecurityUser;

private:
    QTemporaryDir m_dir;
    std::vector<Sim::UsbStandIn::PluggedMonitor> m_plugged;
};

} // namespace CapiRig

#pragma once

// The device side of a firmware update, from starting it over the session to the restart
// with the new firmware:
// - the safety kernel's system mode (2061) reads 8 while UpdateEnable holds true in both
//   sections of both safety controllers, and 2 (running) otherwise;
// - executing function 6635 puts the device into update mode: the communication processor's
//   bootloader takes over its USB port, and the Bluetooth module's update opens (when a
//   BleModuleUpdate is attached);
// - the device's own USB link as a timeline of scans: gone while the cable is on a safety
//   processor, while the communication bootloader holds the port and for the scan after each
//   reset; present otherwise (usbScanner, the scanner the tool's USB watch gets);
// - the bootloader ports listed where the cable is (bootloaderPorts); each bootloader is a
//   fixture of the test (a serial line with rb at the far end, or a scripted receiver) that
//   tells what it received;
// - after both safety bootloaders received a sound image, 2061 reads 0, then 8, then 10;
//   after the next reset 0, then 2, with UpdateEnable cleared and 2059 reporting the version
//   of the received image; after the communication bootloader received one, the device
//   restarts by itself and 34 reports its version.
//
// The device reads a received image as its bootloader would: the header's magic "SFU1"
// (little-endian 0x31554653), protocol 1, version at byte 8, and the processor kind at byte
// 104 (31 communication, 227 safety). An image that is not sound for the processor leaves the
// installed firmware, and the system mode, as they were.
//
// Where the device's behaviour is open, this one is the simplest:
// - 6635 is accepted in any mode (a communication-firmware update starts without
//   UpdateEnable); update mode ends only with the communication processor's restart.
// - A safety bootloader is listed while UpdateEnable holds and the cable is on its processor.
// - Moving the cable (plugCable) leaves it out for the next look (scan or port search).
// - The transient system modes last one read each.

#include "sim/object_server.h"
#include "sim/safety_gateway_device.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class InterfaceScanner;

namespace Sim {

class BleModuleUpdate;

class FirmwareUpdateMode : public std::enable_shared_from_this<FirmwareUpdateMode> {
public:
    static constexpr uint16_t SystemModeId = 2061;
    static constexpr uint16_t StartUpdateId = 6635;
    static constexpr uint16_t VersionDSId = 34;
    static constexpr uint16_t VersionFMId = 2059;
    static constexpr uint16_t ModeStarting = 0;
    static constexpr uint16_t ModeRunning = 2;
    static constexpr uint16_t ModeUpdateEnabled = 8;
    static constexpr uint16_t ModeUpdated = 10;
    static constexpr uint8_t KindDS = 31;
    static constexpr uint8_t KindFM = 227;

    enum class Processor { DS, FM1, FM2 };

    // One bootloader: its port, the serial number it reports, and what it received (nothing
    // while it has not received a whole file).
    struct Bootloader {
        QString location;
        QString serialNumber;
        std::function<std::optional<std::vector<uint8_t>>()> received;
    };
    struct Port {
        QString location;
        QString serialNumber;
    };

    explicit FirmwareUpdateMode(std::shared_ptr<SafetyGatewayDevice> gateway);

    // Hooks 2061 and 6635 on the server of the session; the hooks hold this shared. With a
    // module, 6635 also opens the Bluetooth module's update.
    static std::shared_ptr<FirmwareUpdateMode> attach(ObjectServer& server, std::shared_ptr<SafetyGatewayDevice> gateway,
                                                      std::shared_ptr<BleModuleUpdate> bleModule = {});
    // The device after a restart, on a plain link: defines 2061, 34 and 2059 on the server
    // and answers them.
    void attachPlain(ObjectServer& server);

    bool updateEnabled() const;
    bool inUpdateMode() const { return m_updateMode.load(); }

    // The firmware versions installed before the update.
    void setInstalledVersions(uint32_t versionDS, uint32_t versionFM);
    uint32_t installedVersionDS() const;
    uint32_t installedVersionFM() const;

    void setBootloader(Processor processor, Bootloader bootloader);

    // What 6635 does; opens the Bluetooth module's update as well.
    void startUpdateMode();
    // One read of the system mode (2061), as the tool's read makes it.
    uint16_t readSystemMode();

    // What the user does.
    void reset();
    void plugCable(Processor processor);

    // What the tool sees: one scan of the device's own USB link; the bootloader ports listed
    // now (one search); a scanner of the device's USB link.
    bool usbLinkPresent();
    QList<Port> bootloaderPorts();
    std::unique_ptr<InterfaceScanner> usbScanner();

    // How often each was looked at.
    int usbScans() const;
    int portSearches() const;

    // The version in an image that is sound for the processor kind.
    static std::optional<uint32_t> imageVersion(const std::vector<uint8_t>& image, uint8_t kind);

private:
    enum class SafetyPhase { Running, Updated };

    // Takes the communication processor's new image when its bootloader has one.
    void takeCommunicationImageLocked();
    std::optional<uint32_t> receivedVersionLocked(Processor processor, uint8_t kind) const;
    void clearUpdateEnable();

    std::shared_ptr<SafetyGatewayDevice> m_gateway;
    std::shared_ptr<BleModuleUpdate> m_bleModule;
    std::atomic<bool> m_updateMode{false};

    mutable std::recursive_mutex m_mutex;
    uint32_t m_versionDS = 0;
    uint32_t m_versionFM = 0;
    std::optional<Bootloader> m_bootloaders[3];
    Processor m_cable = Processor::DS;
    int m_cableOutLooks = 0;
    int m_goneScans = 0;
    SafetyPhase m_safetyPhase = SafetyPhase::Running;
    std::optional<uint32_t> m_safetyImage;
    int m_modeReads = 0; // since the last change of phase or restart
    bool m_starting = false;
    int m_scans = 0;
    int m_searches = 0;
};

} // namespace Sim

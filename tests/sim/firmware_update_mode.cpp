/*
 * Simulates the device side of a firmware update: a system-mode object recomputed on every read, a
 * start-update function, and a timeline of USB-link scans and bootloader-port searches that reset
 * and cable moves drive. All mutable state except the update-mode flag sits behind one recursive
 * mutex. Each scan or port search first checks whether the communication bootloader holds a sound
 * image and, if so, restarts that processor. Safety images are taken during a system-mode read
 * once both safety bootloaders report the same version, and only the next reset installs them and
 * clears UpdateEnable.
 */
#include "sim/firmware_update_mode.h"

#include "sim/ble_module_update.h"
#include "sim/little_endian.h"
#include "sim/safety_memory.h"

#include "link/connection.h"
#include "objects/interface_scanner.h"

namespace Sim {

namespace {

constexpr uint32_t FirmwareUpdateSfbMagic = 0x31554653; // "SFU1"
constexpr uint32_t FirmwareUpdateSfbProtocol = 1;
// An image must hold at least the 105 header bytes; the processor kind is the last header byte, at
// offset 104.
constexpr size_t FirmwareUpdateSfbHeaderSize = 105;
constexpr size_t FirmwareUpdateSfbKindOffset = 104;
constexpr uint32_t FirmwareUpdateEveryRole = 0xFFFFFFFFu;

// The device's own USB link as the tool's scanner sees it: one look at the link per scan.
class FirmwareDeviceUsbScanner : public InterfaceScanner {
public:
    explicit FirmwareDeviceUsbScanner(std::shared_ptr<FirmwareUpdateMode> device) : m_device(std::move(device)) {}

protected:
    bool doIsScanning() override { return m_scanning; }
    bool doStart() override
    {
        m_scanning = true;
        m_looked = false;
        return true;
    }
    // Yields at most one connection per start: the first doNext after doStart asks the device
    // once, so each scan counts exactly one usbLinkPresent call, and later calls return nullptr
    // until the next start.
    std::shared_ptr<Vexa::Connection> doNext() override
    {
        if (m_looked)
            return nullptr;
        m_looked = true;
        if (!m_device->usbLinkPresent())
            return nullptr;
        return std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim-usb");
    }
    bool doStop() override
    {
        m_scanning = false;
        return true;
    }

private:
    std::shared_ptr<FirmwareUpdateMode> m_device;
    bool m_scanning = false;
    bool m_looked = false;
};

} // namespace

FirmwareUpdateMode::FirmwareUpdateMode(std::shared_ptr<SafetyGatewayDevice> gateway)
    : m_gateway(std::move(gateway))
{
}

std::shared_ptr<FirmwareUpdateMode> FirmwareUpdateMode::attach(ObjectServer& server,
                                                               std::shared_ptr<SafetyGatewayDevice> gateway,
                                                               std::shared_ptr<BleModuleUpdate> bleModule)
{
    auto mode = std::make_shared<FirmwareUpdateMode>(std::move(gateway));
    mode->m_bleModule = std::move(bleModule);
    // The hook stores a fresh 2-byte little-endian value before the read is answered, so every
    // read of 2061 steps readSystemMode's timeline once.
    server.setReadHook(SystemModeId, [mode, &server](uint16_t) -> uint8_t {
        server.setValue(SystemModeId, toLittleEndian(mode->readSystemMode(), 2));
        return 0;
    });
    // 6635 enters update mode whatever the current system mode is, and always returns status 0.
    server.setFunctionAction(StartUpdateId, [mode]() -> uint8_t {
        mode->startUpdateMode();
        return 0;
    });
    return mode;
}

void FirmwareUpdateMode::startUpdateMode()
{
    // The flag is atomic and is set without the mutex; usbLinkPresent and bootloaderPorts read it
    // under the mutex on their next look.
    m_updateMode.store(true);
    // The module's own refusal shows when its image is refused; update mode starts anyway.
    if (m_bleModule)
        m_bleModule->open();
}

void FirmwareUpdateMode::attachPlain(ObjectServer& server)
{
    server.define({SystemModeId, 2, FirmwareUpdateEveryRole, 0});
    server.define({VersionDSId, 4, FirmwareUpdateEveryRole, 0});
    server.define({VersionFMId, 4, FirmwareUpdateEveryRole, 0});
    // shared_from_this requires this object to be owned by a shared_ptr already; the three hooks
    // keep it alive for as long as the server keeps them.
    auto self = shared_from_this();
    server.setReadHook(SystemModeId, [self, &server](uint16_t) -> uint8_t {
        server.setValue(SystemModeId, toLittleEndian(self->readSystemMode(), 2));
        return 0;
    });
    server.setReadHook(VersionDSId, [self, &server](uint16_t) -> uint8_t {
        server.setValue(VersionDSId, toLittleEndian(self->installedVersionDS(), 4));
        return 0;
    });
    server.setReadHook(VersionFMId, [self, &server](uint16_t) -> uint8_t {
        server.setValue(VersionFMId, toLittleEndian(self->installedVersionFM(), 4));
        return 0;
    });
}

bool FirmwareUpdateMode::updateEnabled() const
{
    // Both controllers (1 and 2) and both independent sections must hold SafeTrue; a short read,
    // or any other byte, gives false.
    for (int controller = 1; controller <= 2; ++controller)
        for (int section = 0; section < 2; ++section) {
            const auto bytes =
                m_gateway->peek(controller, SafetyMemory::independentAddress(section, SafetyMemory::UpdateEnable), 1);
            if (bytes.size() != 1 || bytes[0] != SafetyMemory::SafeTrue)
                return false;
        }
    return true;
}

void FirmwareUpdateMode::clearUpdateEnable()
{
    // seed takes no controller, so a single write per section serves both controllers; after it,
    // updateEnabled reads false.
    for (int section = 0; section < 2; ++section)
        m_gateway->seed(SafetyMemory::independentAddress(section, SafetyMemory::UpdateEnable), {SafetyMemory::SafeFalse});
}

void FirmwareUpdateMode::setInstalledVersions(uint32_t versionDS, uint32_t versionFM)
{
    std::lock_guard lock(m_mutex);
    m_versionDS = versionDS;
    m_versionFM = versionFM;
}

uint32_t FirmwareUpdateMode::installedVersionDS() const
{
    std::lock_guard lock(m_mutex);
    return m_versionDS;
}

uint32_t FirmwareUpdateMode::installedVersionFM() const
{
    std::lock_guard lock(m_mutex);
    return m_versionFM;
}

void FirmwareUpdateMode::setBootloader(Processor processor, Bootloader bootloader)
{
    std::lock_guard lock(m_mutex);
    m_bootloaders[static_cast<int>(processor)] = std::move(bootloader);
}

void FirmwareUpdateMode::reset()
{
    std::lock_guard lock(m_mutex);
    // After a reset the next scan misses the link and the next mode read gives ModeStarting;
    // m_modeReads restarts the count for the Updated sequence.
    m_goneScans = 1;
    m_starting = true;
    m_modeReads = 0;
    // Only the Updated phase installs the safety image, so a reset before both bootloaders agree
    // changes no version.
    if (m_safetyPhase == SafetyPhase::Updated) {
        // The safety processors start their new firmware, which has no update pending.
        m_versionFM = *m_safetyImage;
        m_safetyPhase = SafetyPhase::Running;
        clearUpdateEnable();
    }
}

void FirmwareUpdateMode::plugCable(Processor processor)
{
    std::lock_guard lock(m_mutex);
    m_cable = processor;
    m_cableOutLooks = 1;
}

std::optional<uint32_t> FirmwareUpdateMode::imageVersion(const std::vector<uint8_t>& image, uint8_t kind)
{
    // A 104-byte image fails the size check even with a correct magic. With 300 bytes, a matching
    // magic, protocol 1 and a matching kind byte, the version is the 4 bytes at offset 8 read
    // little-endian: bytes 04 02 00 00 give 0x0204.
    if (image.size() < FirmwareUpdateSfbHeaderSize || readLittleEndian(image, 0, 4) != FirmwareUpdateSfbMagic ||
        readLittleEndian(image, 4, 4) != FirmwareUpdateSfbProtocol || image[FirmwareUpdateSfbKindOffset] != kind)
        return std::nullopt;
    return static_cast<uint32_t>(readLittleEndian(image, 8, 4));
}

std::optional<uint32_t> FirmwareUpdateMode::receivedVersionLocked(Processor processor, uint8_t kind) const
{
    // A bootloader that is not set, or has no received callback, counts as having received
    // nothing.
    const auto& bootloader = m_bootloaders[static_cast<int>(processor)];
    if (!bootloader || !bootloader->received)
        return std::nullopt;
    // The callback is asked anew on each call, so a test can change what a bootloader holds
    // between looks.
    const auto image = bootloader->received();
    return image ? imageVersion(*image, kind) : std::nullopt;
}

void FirmwareUpdateMode::takeCommunicationImageLocked()
{
    // Outside update mode an image in the communication bootloader is ignored, even a sound one.
    if (!m_updateMode.load())
        return;
    const auto version = receivedVersionLocked(Processor::DS, KindDS);
    // A missing or unsound image leaves update mode on, so the link stays gone.
    if (!version)
        return;
    // The bootloader restarts the processor with its new firmware.
    m_versionDS = *version;
    // This follows the same restart timeline as reset. The scan that takes the image therefore
    // reports the link gone itself, and the next scan reports it present.
    m_updateMode.store(false);
    m_goneScans = 1;
    m_starting = true;
    m_modeReads = 0;
}

uint16_t FirmwareUpdateMode::readSystemMode()
{
    std::lock_guard lock(m_mutex);
    // The safety image is taken only while the phase is Running and no image has been taken yet.
    // Both FM bootloaders must hold sound safety images of equal version: 0x0204 against 0x0205
    // leaves the phase Running.
    if (m_safetyPhase == SafetyPhase::Running && !m_safetyImage) {
        const auto first = receivedVersionLocked(Processor::FM1, KindFM);
        const auto second = receivedVersionLocked(Processor::FM2, KindFM);
        if (first && second && *first == *second) {
            m_safetyImage = first;
            m_safetyPhase = SafetyPhase::Updated;
            m_modeReads = 0;
        }
    }
    // Every read is counted, so the Updated sequence indexes from 0. Reads 0 and 1 give
    // ModeStarting and ModeUpdateEnabled, and every later read gives ModeUpdated until reset
    // returns the phase to Running.
    const int read = m_modeReads++;
    if (m_safetyPhase == SafetyPhase::Updated) {
        // The safety kernel checks both new images, then waits for the final reset.
        static constexpr uint16_t checking[] = {ModeStarting, ModeUpdateEnabled};
        return read < 2 ? checking[read] : ModeUpdated;
    }
    // m_starting gives exactly one ModeStarting after a reset or a communication restart; after
    // that, each read follows UpdateEnable.
    if (m_starting) {
        m_starting = false;
        return ModeStarting;
    }
    return updateEnabled() ? ModeUpdateEnabled : ModeRunning;
}

bool FirmwareUpdateMode::usbLinkPresent()
{
    std::lock_guard lock(m_mutex);
    // Counted before any check, so usbScans includes scans that report the link gone.
    ++m_scans;
    takeCommunicationImageLocked();
    // A cable move hides the link for the next look, whether that look is a scan or a port search,
    // because both share this counter.
    if (m_cableOutLooks > 0) {
        --m_cableOutLooks;
        return false;
    }
    // The communication bootloader holds the port while the device is in update mode.
    if (m_cable != Processor::DS || m_updateMode.load())
        return false;
    if (m_goneScans > 0) {
        --m_goneScans;
        return false;
    }
    return true;
}

QList<FirmwareUpdateMode::Port> FirmwareUpdateMode::bootloaderPorts()
{
    std::lock_guard lock(m_mutex);
    ++m_searches;
    takeCommunicationImageLocked();
    if (m_cableOutLooks > 0) {
        --m_cableOutLooks;
        return {};
    }
    // The communication bootloader is listed only in update mode; a safety bootloader only while
    // UpdateEnable holds, regardless of update mode.
    const bool listed = m_cable == Processor::DS ? m_updateMode.load() : updateEnabled();
    const auto& bootloader = m_bootloaders[static_cast<int>(m_cable)];
    if (!listed || !bootloader)
        return {};
    return {{bootloader->location, bootloader->serialNumber}};
}

std::unique_ptr<InterfaceScanner> FirmwareUpdateMode::usbScanner()
{
    // Each scanner holds the device shared and looks through usbLinkPresent, so every scanner look
    // advances the same timeline and scan count.
    return std::make_unique<FirmwareDeviceUsbScanner>(shared_from_this());
}

int FirmwareUpdateMode::usbScans() const
{
    std::lock_guard lock(m_mutex);
    return m_scans;
}

int FirmwareUpdateMode::portSearches() const
{
    std::lock_guard lock(m_mutex);
    return m_searches;
}

} // namespace Sim

/*
 * Gives a SimulatedMonitor the device side of a full firmware update. attach() checks that socat
 * and rb exist, waits for three rb bootloaders, and adds a safety gateway, a Bluetooth module
 * update and a FirmwareUpdateMode to the monitor's object server, along with an admin account.
 * prepareUpdate() then hands the update handler an environment whose ports start the matching rb
 * on reset, and follows the safety steps once the worker exists. Everything attach() creates lives
 * in Device, which is set only when attach() succeeds. The version, enabled and exit-status
 * queries return 0, false or -1 until then, and attach() must precede prepareUpdate().
 */
#include "firmware_journey_support.h"

#include "session/firmware/firmware_update_handler.h"
#include "session/firmware/firmware_update_worker.h"
#include "session/ymodem_port.h"
#include "simulated_monitor.h"

#include "app/session/firmware/firmware_rig.h"
#include "sim/ble_module_update.h"
#include "sim/device_profile.h"
#include "sim/rb_bootloader.h"
#include "sim/safety_gateway_device.h"
#include "sim/secure_session_rig.h"
#include "support/pty_pair.h"

#include <QMetaObject>
#include <QPointer>
#include <QQmlEngine>

namespace {

using Processor = Sim::FirmwareUpdateMode::Processor;

// The account created in attach() and the adminPassword property share this one constant, so they
// always agree.
constexpr const char* kFirmwareJourneyAdminPassword = "Admin-pw-2024";
// Where the broken bootloader claims to be: no such port exists.
constexpr const char* kFirmwareJourneyMissingPort = "/nonexistent/kivo-fm2-bootloader";

// The system's serial port to a bootloader whose rb starts once the sender has cleared the
// port. rb is a child process of the rig's thread, so it is started there.
class JourneyBootloaderPort : public YModem::SerialPort {
public:
    // m_rig is the object in whose thread rb is started. The QPointer makes reset skip starting rb
    // once the rig is gone.
    JourneyBootloaderPort(QObject* rig, std::vector<Sim::RbBootloader*> bootloaders)
        : m_rig(rig)
        , m_bootloaders(std::move(bootloaders))
    {
    }
    bool open(const QString& location) override
    {
        // The location is remembered so that reset() can find the bootloader listening there.
        m_location = location;
        return SerialPort::open(location);
    }
    void reset() override
    {
        SerialPort::reset();
        // Each bootloader at the opened location is started in the rig's thread.
        // BlockingQueuedConnection returns only after start() has run there, so rb is running
        // before the sender goes on.
        for (Sim::RbBootloader* bootloader : m_bootloaders) {
            if (bootloader->location() == m_location && m_rig)
                QMetaObject::invokeMethod(m_rig, [bootloader] { bootloader->start(); }, Qt::BlockingQueuedConnection);
        }
    }

private:
    QPointer<QObject> m_rig;
    std::vector<Sim::RbBootloader*> m_bootloaders;
    QString m_location;
};

Sim::FirmwareUpdateMode::Bootloader bootloaderOf(Sim::RbBootloader& rb)
{
    // The callback holds rb by reference, so the RbBootloader must outlive whatever keeps this
    // value.
    return {rb.location(), rb.serialNumber(), [&rb] { return rb.received(); }};
}

} // namespace

// The three bootloaders are declared first, so they are destroyed after the Device's update
// pointer, whose bootloader callbacks refer to them.
struct FirmwareJourneyRig::Device {
    Sim::RbBootloader ds{QStringLiteral("DS")};
    Sim::RbBootloader fm1{QStringLiteral("FM1")};
    Sim::RbBootloader fm2{QStringLiteral("FM2")};
    std::shared_ptr<Sim::SafetyGatewayDevice> gateway;
    std::shared_ptr<Sim::BleModuleUpdate> bluetooth;
    std::shared_ptr<Sim::FirmwareUpdateMode> update;
    FirmwareRig::Outside outside;
};

FirmwareJourneyRig::FirmwareJourneyRig() = default;
FirmwareJourneyRig::~FirmwareJourneyRig() = default;

QString FirmwareJourneyRig::adminPassword() { return QString::fromLatin1(kFirmwareJourneyAdminPassword); }

bool FirmwareJourneyRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // A second attach() is refused while a Device exists.
    if (!monitor || m_device)
        return false;
    for (const char* tool : {"socat", "rb"}) {
        // An empty result is taken to mean the tool is missing.
        if (PtyPair::tool(tool).isEmpty()) {
            qWarning() << "FirmwareJourneyRig:" << tool << "is missing: scripts/install-deps.sh installs it";
            return false;
        }
    }
    auto device = std::make_unique<Device>();
    for (Sim::RbBootloader* bootloader : {&device->ds, &device->fm1, &device->fm2}) {
        // A bootloader that never becomes ready discards the partly built Device. m_device stays
        // empty, so attach() can be tried again.
        if (!bootloader->waitUntilReady())
            return false;
    }
    Sim::SecureSessionRig& session = monitor->sessionRig();
    // The gateway runs on the session rig's clock and serves the session's object server.
    device->gateway = std::make_shared<Sim::SafetyGatewayDevice>(session.clock);
    device->gateway->attachTo(*session.objectServer);
    device->bluetooth = std::make_shared<Sim::BleModuleUpdate>();
    device->bluetooth->attachTo(*session.objectServer, *session.device);
    device->update = Sim::FirmwareUpdateMode::attach(*session.objectServer, device->gateway, device->bluetooth);
    const Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    // The monitor starts with the flame monitor profile's firmware, which gives
    // installedVersionDS/FM their values before any update.
    device->update->setInstalledVersions(profile.primaryFirmware, profile.safetyKernelFirmware);
    device->update->setBootloader(Processor::DS, bootloaderOf(device->ds));
    device->update->setBootloader(Processor::FM1, bootloaderOf(device->fm1));
    device->update->setBootloader(Processor::FM2, bootloaderOf(device->fm2));

    namespace Roles = Sim::RoleBits;
    session.loginServer->addAccount(
        Sim::Account::user("Admin", Roles::SecurityAdmin | Roles::UpdateSpecialist | Roles::Usb)
            .withPassword(kFirmwareJourneyAdminPassword));
    // The Device is stored only after every step has succeeded.
    m_device = std::move(device);
    return true;
}

void FirmwareJourneyRig::breakSecondBootloader()
{
    if (!m_device)
        return;
    // Points FM2 at a location that no rb listens on, with a received callback that always yields
    // nullopt. JourneyBootloaderPort::reset matches by location, so no rb is started for it.
    m_device->update->setBootloader(Processor::FM2, {QString::fromLatin1(kFirmwareJourneyMissingPort),
                                                     m_device->fm2.serialNumber(),
                                                     [] { return std::optional<std::vector<uint8_t>>(); }});
}

bool FirmwareJourneyRig::prepareUpdate(QObject* firmwareUpdateHandler)
{
    auto* handler = qobject_cast<FirmwareUpdateHandler*>(firmwareUpdateHandler);
    // Refused without attach(), or when the handler already has a worker, because its environment
    // would no longer be used.
    if (!handler || !m_device || handler->worker())
        return false;
    Device& device = *m_device;
    FirmwareUpdate::Environment environment = FirmwareRig::deviceEnvironment(device.outside, device.update);
    // Every port gets all three bootloaders and picks the one at the location it opens.
    environment.makePort = [this, bootloaders = std::vector<Sim::RbBootloader*>{&device.ds, &device.fm1, &device.fm2}]()
        -> std::unique_ptr<YModem::Port> { return std::make_unique<JourneyBootloaderPort>(this, bootloaders); };
    handler->setWorkerEnvironment(std::move(environment));
    // The technician watches the steps from the moment the worker exists.
    connect(handler, &BaseHandler::isInitializedChanged, this, [this, handler] {
        if (handler->worker() && m_device)
            FirmwareRig::followSafetySteps(*handler->worker(), m_device->update);
    }, Qt::SingleShotConnection);
    return true;
}

quint32 FirmwareJourneyRig::installedVersionDS() const { return m_device ? m_device->update->installedVersionDS() : 0; }

quint32 FirmwareJourneyRig::installedVersionFM() const { return m_device ? m_device->update->installedVersionFM() : 0; }

bool FirmwareJourneyRig::updateEnabled() const { return m_device && m_device->update->updateEnabled(); }

int FirmwareJourneyRig::bootloaderExitStatus(int processor)
{
    // 0 is DS, 1 is FM1 and 2 is FM2. Any other index, or a call before attach(), gives -1.
    if (!m_device || processor < 0 || processor > 2)
        return -1;
    Sim::RbBootloader* bootloaders[] = {&m_device->ds, &m_device->fm1, &m_device->fm2};
    return bootloaders[processor]->exitStatus();
}

void registerFirmwareJourneyTestTypes()
{
    qmlRegisterType<FirmwareJourneyRig>("Kivo.Test", 1, 0, "FirmwareJourneyRig");
}

/*
 * Builds the scripted world that the firmware-update worker tests run against. An Outside defines
 * the system-mode and two version objects on a simulated plain link; their read hooks and the
 * Environment callbacks from environment() each consume one script entry per read, search or scan,
 * and fall back to the matching `...After` value once a script is empty. deviceEnvironment swaps
 * the port search and USB scanner for a simulated device's. followSafetySteps and Transcript both
 * hang off the worker's signals. makePackage writes signed packages into a test folder. Each
 * callback captures the Outside by pointer or reference, so it must outlive the environment and
 * every worker built from it.
 */
#include "firmware_rig.h"

#include "objects/interface_scanner.h"
#include "sim/object_wire.h"

#include <QObject>

namespace FirmwareRig {

namespace {

// The device's own USB link: present or not at each scan, as the script says.
class ScriptedUsbScanner : public InterfaceScanner {
public:
    // Keeps a reference, not a copy, so every scanner made from one Outside shares and consumes
    // the same presence script and scan counter.
    explicit ScriptedUsbScanner(Outside& outside) : m_outside(outside) {}

protected:
    bool doIsScanning() override { return m_scanning; }
    bool doStart() override
    {
        m_scanning = true;
        return true;
    }
    // Each scan counts itself, then takes the front of `presence` or, once that is empty,
    // `presenceAfter`. With presence {false, true} and presenceAfter true, the scans answer
    // absent, present, present, and so on.
    std::shared_ptr<Vexa::Connection> doNext() override
    {
        ++m_outside.scans;
        bool present = m_outside.presenceAfter;
        if (!m_outside.presence.empty()) {
            present = m_outside.presence.front();
            m_outside.presence.pop_front();
        }
        return present ? SimLink::connection() : nullptr;
    }
    bool doStop() override
    {
        m_scanning = false;
        return true;
    }

private:
    Outside& m_outside;
    bool m_scanning = false;
};

// Lowest byte first, `size` bytes, and bits above 8*size are dropped. For example, 0x0103 with
// size 4 gives 03 01 00 00, and with size 2 gives 03 01.
std::vector<uint8_t> littleEndian(uint32_t value, int size)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

} // namespace

const TestPki::Pki& pki()
{
    // A function-local static, so the key pair is generated once per process on first use, and
    // every package and session rig in the run shares it.
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

Outside::Outside()
    : clock(std::make_shared<FirmwareUpdate::JumpingClock>())
{
    // The same all-bits-set value goes in as the third field of all three definitions.
    constexpr uint32_t everyone = 0xFFFFFFFFu;
    // The widths of 2 and 4 bytes match the widths that littleEndian writes in the read hooks
    // below.
    link.server->define({FirmwareUpdateWorker::SystemModeObject, 2, everyone, 0});
    link.server->define({FirmwareUpdateWorker::VersionFMObject, 4, everyone, 0});
    link.server->define({FirmwareUpdateWorker::VersionDSObject, 4, everyone, 0});
    // Each read of the system mode takes the next scripted mode, or `modeAfter` once `modes` is
    // empty, and stores it in the object before returning status 0. For example, modes {0, 8, 10}
    // with modeAfter 2 reads as 0, 8, 10, 2, 2.
    link.server->setReadHook(FirmwareUpdateWorker::SystemModeObject, [this](uint16_t) -> uint8_t {
        uint16_t mode = modeAfter;
        if (!modes.empty()) {
            mode = modes.front();
            modes.pop_front();
        }
        link.server->setValue(FirmwareUpdateWorker::SystemModeObject, littleEndian(mode, 2));
        return 0;
    });
    link.server->setReadHook(FirmwareUpdateWorker::VersionFMObject, [this](uint16_t) -> uint8_t {
        // A non-zero status refuses the read and leaves the stored value as it was. The same flag
        // governs both version objects.
        if (versionUnread)
            return Sim::ObjectWire::NotReadable;
        link.server->setValue(FirmwareUpdateWorker::VersionFMObject, littleEndian(versionFM, 4));
        return 0;
    });
    link.server->setReadHook(FirmwareUpdateWorker::VersionDSObject, [this](uint16_t) -> uint8_t {
        if (versionUnread)
            return Sim::ObjectWire::NotReadable;
        link.server->setValue(FirmwareUpdateWorker::VersionDSObject, littleEndian(versionDS, 4));
        return 0;
    });
}

FirmwareUpdate::Environment Outside::environment()
{
    FirmwareUpdate::Environment environment;
    // The counter goes up before `portsAt` is asked, so the first search is number 1. When
    // `portsAt` is set it answers every search, and `ports` and `portsAfter` are not touched.
    environment.findPorts = [this] {
        ++portSearches;
        if (portsAt)
            return portsAt(portSearches);
        if (ports.empty())
            return portsAfter;
        auto listed = ports.front();
        ports.pop_front();
        return listed;
    };
    // Every scanner is counted. A test can therefore check that no scanner was made, for example
    // when the package is rejected before the device is watched.
    environment.createUsbScanner = [this]() -> std::unique_ptr<InterfaceScanner> {
        ++scannersMade;
        return std::make_unique<ScriptedUsbScanner>(*this);
    };
    // The connection argument is ignored. The shared link is opened at most once successfully;
    // after a failed open each later call tries again and returns nullptr in the meantime.
    environment.openPlainClient = [this](std::shared_ptr<Vexa::Connection>) -> std::shared_ptr<Vexa::TavoClient> {
        if (!linkOpen)
            linkOpen = link.open().ok();
        return linkOpen ? link.client : nullptr;
    };
    // A fresh receiver is made per port and appended, so `receivers` lists the uploads in the
    // order they started. With `refuseUploads`, the Start step is answered with no bytes.
    environment.makePort = [this]() -> std::unique_ptr<YModem::Port> {
        receivers.push_back(std::make_shared<ScriptedReceiver>());
        if (refuseUploads)
            receivers.back()->answer(ScriptedReceiver::Step::Start, {});
        return std::make_unique<ReceiverPort>(receivers.back());
    };
    environment.clock = clock;
    return environment;
}

// Only the port search and the USB scanner move to the device. The plain client, the YModem ports
// and the clock stay with `outside`, whose `portSearches` no longer counts searches. Both lambdas
// hold the device's shared pointer, which keeps it alive as long as the environment.
FirmwareUpdate::Environment deviceEnvironment(Outside& outside, const std::shared_ptr<Sim::FirmwareUpdateMode>& device)
{
    device->attachPlain(*outside.link.server);
    FirmwareUpdate::Environment environment = outside.environment();
    environment.findPorts = [device] {
        QList<FirmwareUpdate::BootloaderPort> ports;
        for (const auto& port : device->bootloaderPorts())
            ports.append({port.location, port.serialNumber});
        return ports;
    };
    environment.createUsbScanner = [device] { return device->usbScanner(); };
    return environment;
}

void followSafetySteps(FirmwareUpdateWorker& worker, const std::shared_ptr<Sim::FirmwareUpdateMode>& device)
{
    using Processor = Sim::FirmwareUpdateMode::Processor;
    // The worker is the connection's context, so the connection goes when the worker does. Failed
    // step reports and any step not listed leave the device untouched.
    QObject::connect(&worker, &FirmwareUpdateWorker::updateStepFMChanged, &worker, [device](int step, bool ok) {
        if (!ok)
            return;
        switch (step) {
        case FirmwareUpdateWorker::FirstReset:
            device->reset();
            break;
        case FirmwareUpdateWorker::SecondResetAndConnectFM1:
            device->reset();
            device->plugCable(Processor::FM1);
            break;
        case FirmwareUpdateWorker::ConnectFM2:
            device->plugCable(Processor::FM2);
            break;
        case FirmwareUpdateWorker::ConnectDS:
            device->plugCable(Processor::DS);
            break;
        case FirmwareUpdateWorker::ThirdReset:
            device->reset();
            break;
        default:
            break;
        }
    });
}

Transcript::Transcript(FirmwareUpdateWorker& worker)
{
    // `add` captures this, so a Transcript must outlive every signal the worker emits after it has
    // been built.
    const auto add = [this](QString line) { lines.append(std::move(line)); };
    QObject::connect(&worker, &FirmwareUpdateWorker::updateStepFMChanged, &worker,
                     [add](int step, bool ok) { add(QStringLiteral("FM %1 %2").arg(step).arg(int(ok))); });
    QObject::connect(&worker, &FirmwareUpdateWorker::updateStepDSChanged, &worker,
                     [add](int step, bool ok) { add(QStringLiteral("DS %1 %2").arg(step).arg(int(ok))); });
    QObject::connect(&worker, &FirmwareUpdateWorker::wrongFMConncted, &worker,
                     [add](bool wrong) { add(QStringLiteral("wrong %1").arg(int(wrong))); });
    // Only the report that opens an upload (sent 0) is kept, so one line marks the start of each
    // upload however many blocks follow.
    QObject::connect(&worker, &FirmwareUpdateWorker::uploadProgress, &worker, [add](int sent, int remaining) {
        if (sent == 0)
            add(QStringLiteral("progress %1 %2").arg(sent).arg(remaining));
    });
    QObject::connect(&worker, &FirmwareUpdateWorker::versionFMChanged, &worker, [add](uint32_t wanted, uint32_t current) {
        add(QStringLiteral("versionFM %1 %2").arg(wanted).arg(current));
    });
    QObject::connect(&worker, &FirmwareUpdateWorker::versionDSChanged, &worker, [add](uint32_t wanted, uint32_t current) {
        add(QStringLiteral("versionDS %1 %2").arg(wanted).arg(current));
    });
    QObject::connect(&worker, &FirmwareUpdateWorker::startUpdateDS, &worker, [add] { add(QStringLiteral("startDS")); });
    QObject::connect(&worker, &FirmwareUpdateWorker::startUpdateFM, &worker, [add] { add(QStringLiteral("startFM")); });
    // Successful task ends are not recorded. A failure becomes "failed" without its message.
    QObject::connect(&worker, &BaseWorker::taskSucceeded, &worker, [add](bool ok, const QString&) {
        if (!ok)
            add(QStringLiteral("failed"));
    });
}

// Matches from the start of the line: "FM" keeps "FM 2 1" but not "versionFM 259 259" or
// "startFM".
QStringList Transcript::only(const QString& prefix) const
{
    QStringList matching;
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            matching.append(line);
    return matching;
}

// Type 31 adds a 200-byte HCD member of 0x42 bytes next to the SFB image; any other type carries
// the SFB image alone. The inner zip is signed with the test PKI's key, using the folder for the
// signing work, and the outer zip of image and signature is written to folder/name.
Package makePackage(const QTemporaryDir& folder, uint8_t type, uint32_t version, size_t sfbSize, const std::string& name)
{
    FirmwarePackage::SfbFields fields;
    fields.type = type;
    fields.version = version;
    fields.size = sfbSize;
    Package made;
    made.sfb = FirmwarePackage::sfbImage(fields);
    std::vector<FirmwarePackage::Member> inner{{"image.sfb", made.sfb}};
    if (type == 31) {
        made.hcd.assign(200, 0x42);
        inner.push_back({"image.hcd", made.hcd});
    }
    const std::filesystem::path dir = folder.path().toStdString();
    const auto ouf = FirmwarePackage::zipBytes(inner);
    const auto signature = FirmwarePackage::opensslSign(ouf, pki().zekFw, dir);
    made.path = (dir / name).string();
    FirmwarePackage::writeZip(made.path, {{"fw.ouf", ouf}, {"fw.sig", signature}});
    return made;
}

} // namespace FirmwareRig

// The firmware-update worker on a clock that jumps: the safety-firmware path from the first
// reset to the version check, with both bootloaders told apart by serial number; the bounds
// and pacing of every wait; the failures that end an update; the preparations over the real
// session to the simulated device.

#include "firmware_rig.h"

#include "sim/ble_module_update.h"
#include "sim/firmware_update_mode.h"
#include "sim/safety_memory.h"
#include "sim/safety_wire.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace FirmwareWorkerTest {

using FirmwareRig::Outside;
using FirmwareRig::Package;
using FirmwareRig::Transcript;
using FirmwareUpdate::BootloaderPort;

// Reports print it in decimal, as 259.
constexpr uint32_t kFmVersion = 0x0103;

class FirmwareWorkerTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so `outside` exists before the worker takes its
    // environment and the worker exists before the Transcript connects to it. Destruction runs the
    // other way, and the Transcript goes first.
    FirmwareWorkerTest()
        : session(FirmwareRig::pki())
        , worker(session.master, false, outside.environment())
        , transcript(worker)
    {
    }

    // A safety package (type 227) at kFmVersion, with a 3000-byte SFB image unless a size is
    // given.
    Package fmPackage(size_t size = 3000) { return FirmwareRig::makePackage(folder, 227, kFmVersion, size, "fm.zip"); }

    // Simulated milliseconds: the clock only jumps, so waits of the full limit finish at once.
    long long elapsed() const { return outside.clock->elapsedMs(); }

    QTemporaryDir folder;
    SessionSafetyRig session;
    Outside outside;
    FirmwareUpdateWorker worker;
    Transcript transcript;
};

// An empty serial gives "/dev/bootloader_" with an empty serial number, which is used for ports
// that cannot be told apart.
QList<BootloaderPort> fmPort(const char* serial)
{
    return {{QStringLiteral("/dev/bootloader_%1").arg(QLatin1String(serial)), QString::fromLatin1(serial)}};
}

// Copies the image bytes into the form the receiver's file is compared with.
QByteArray bytesOf(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TEST_F(FirmwareWorkerTest, SafetyUpdateReportsEveryStepAndBothProcessorsGetTheImage)
{
    const Package package = fmPackage();
    // Reset: gone once, back. FM1's port appears on the second search; after its upload it
    // stays listed for two searches and is found once more before FM2 shows up.
    // Reset: still there once, gone, back; after the uploads present; the last reset.
    outside.presence = {true, false, true, true, true, false};
    // Search 1 finds nothing, and search 2 finds FM1 for the first upload. Searches 3 and 4 still
    // list FM1 while the worker waits for it to go, search 5 finds nothing, search 6 shows FM1
    // again and search 7 finally shows FM2.
    outside.ports = {{}, fmPort("FM1"), fmPort("FM1"), fmPort("FM1"), {}, fmPort("FM1"), fmPort("FM2")};
    // 0 and 8 are passed through while waiting for 10 after the uploads; 0 is passed through while
    // waiting for 2 after the last reset.
    outside.modes = {0, 8, 10, 0, 2};
    outside.versionFM = kFmVersion;
    worker.releaseSession(); // the safety path needs no session

    worker.updateFM(QString::fromStdString(package.path));

    EXPECT_EQ(transcript.only("FM"), QStringList({"FM 0 1", "FM 1 1", "FM 2 1", "FM 3 1", "FM 4 1", "FM 5 1", "FM 6 1",
                                                  "FM 7 1", "FM 7 1"}));
    EXPECT_EQ(transcript.only("wrong"), QStringList({"wrong 1", "wrong 0"}));
    EXPECT_EQ(transcript.only("versionFM"), QStringList({QStringLiteral("versionFM %1 %1").arg(kFmVersion)}));
    // The progress starts from 0 before each upload.
    const int firstProgress = transcript.lines.indexOf("progress 0 100");
    EXPECT_LT(firstProgress, transcript.lines.indexOf("FM 2 1"));
    EXPECT_LT(transcript.lines.lastIndexOf("progress 0 100"), transcript.lines.indexOf("FM 4 1"));
    EXPECT_GT(transcript.lines.lastIndexOf("progress 0 100"), transcript.lines.indexOf("FM 3 1"));

    ASSERT_EQ(outside.receivers.size(), 2u);
    EXPECT_EQ(outside.receivers[0]->openedLocation(), "/dev/bootloader_FM1");
    EXPECT_EQ(outside.receivers[1]->openedLocation(), "/dev/bootloader_FM2");
    // Both processors got the whole SFB image under the same file name, with no protocol
    // violation; any violations are joined into the failure message.
    for (const auto& receiver : outside.receivers) {
        EXPECT_TRUE(receiver->complete());
        EXPECT_EQ(receiver->name(), "update.sfb");
        EXPECT_EQ(receiver->file(), bytesOf(package.sfb));
        EXPECT_TRUE(receiver->violations().isEmpty()) << receiver->violations().join("; ").toStdString();
    }
}

TEST_F(FirmwareWorkerTest, FirstProcessorStillPresentKeepsWrongUntilAnotherSerialAppearsWithoutFlooding)
{
    const Package package = fmPackage(500);
    outside.presence = {false, true, true, true, false};
    // FM1 stays listed after its upload, so the unplug wait runs into its bound and FM1 is
    // found again; five searches later FM2 has taken its place.
    const int unplugSearches = static_cast<int>(FirmwareUpdateWorker::WaitLimit / FirmwareUpdateWorker::PortPollMs) + 1;
    // Searches are numbered from 1. The count is one search that finds FM1, `unplugSearches` while
    // waiting for it to go, one more that finds it again, and five more of FM1. Search `fm2From`
    // is therefore the first to list FM2, and it is also the last search, as checked below.
    const int fm2From = 1 + unplugSearches + 1 + 5;
    outside.portsAt = [=](int search) { return search < fm2From ? fmPort("FM1") : fmPort("FM2"); };
    // Only the two waits that follow the uploads read the mode, so the transient values can be
    // left out here.
    outside.modes = {10, 2};

    worker.updateFM(QString::fromStdString(package.path));

    // Shown once, not at every search; taken back when the right processor is connected.
    EXPECT_EQ(transcript.only("wrong"), QStringList({"wrong 1", "wrong 0"}));
    EXPECT_EQ(outside.portSearches, fm2From);
    ASSERT_EQ(outside.receivers.size(), 2u);
    EXPECT_EQ(outside.receivers[1]->openedLocation(), "/dev/bootloader_FM2");
    EXPECT_EQ(transcript.only("FM").last(), "FM 7 1");
}

TEST_F(FirmwareWorkerTest, PortsWithoutSerialNumbersAllCountAsTheFirstProcessor)
{
    const Package package = fmPackage(500);
    outside.presence = {false, true};
    // Every search lists one port with no serial number, so the worker never sees a second
    // processor.
    outside.portsAfter = fmPort("");

    worker.updateFM(QString::fromStdString(package.path));

    EXPECT_EQ(transcript.only("FM").last(), "FM 3 0");
    EXPECT_EQ(transcript.only("wrong"), QStringList({"wrong 1"}));
    EXPECT_EQ(outside.receivers.size(), 1u);
    // Unplug wait and the search for the second processor are both bounded and paced.
    EXPECT_GE(elapsed(), 2 * FirmwareUpdateWorker::WaitLimit.count());
    EXPECT_LE(outside.portSearches, 2 * (FirmwareUpdateWorker::WaitLimit / FirmwareUpdateWorker::PortPollMs) + 10);
}

TEST_F(FirmwareWorkerTest, SimulatedBootloadersWithTheSameSerialNumberCannotBeToldApart)
{
    using Processor = Sim::FirmwareUpdateMode::Processor;
    const auto device = Sim::FirmwareUpdateMode::attach(*session.rig.objectServer, session.device);
    // Both simulated bootloaders have an empty serial number and differ only in their location.
    device->setBootloader(Processor::FM1, {QStringLiteral("/dev/bootloader_a"), QString(), {}});
    device->setBootloader(Processor::FM2, {QStringLiteral("/dev/bootloader_b"), QString(), {}});
    FirmwareUpdateWorker withDevice(session.master, false, FirmwareRig::deviceEnvironment(outside, device));
    Transcript reports(withDevice);
    // Makes the simulated device follow the resets and cable moves as each step is reported.
    FirmwareRig::followSafetySteps(withDevice, device);
    const QString path = QString::fromStdString(fmPackage(500).path);

    // The preparation runs first over the real session before the update uses the device.
    ASSERT_TRUE(withDevice.prepareFM(path));
    withDevice.updateFM(path);

    // The second processor's port looks like the first one's: shown as wrong until the bound.
    EXPECT_EQ(reports.only("FM"), QStringList({"FM 0 1", "FM 1 1", "FM 2 1", "FM 3 1", "FM 3 0"}));
    EXPECT_EQ(reports.only("wrong"), QStringList({"wrong 1"}));
    ASSERT_EQ(outside.receivers.size(), 1u);
    EXPECT_EQ(outside.receivers[0]->openedLocation(), "/dev/bootloader_a");
    // The worker never reached the second bootloader: only "/dev/bootloader_a" was opened and the
    // wait ran to its bound.
    EXPECT_GE(elapsed(), FirmwareUpdateWorker::WaitLimit.count());
}

TEST_F(FirmwareWorkerTest, AFileThatDoesNotVerifyEndsBeforeTheDeviceIsWatched)
{
    Package package = fmPackage(500);
    auto bytes = FirmwarePackage::readFile(package.path);
    // Flipping a single bit in the middle is enough to make the package fail verification.
    bytes[bytes.size() / 2] ^= 0x01;
    FirmwarePackage::writeFile(package.path, bytes);

    worker.updateFM(QString::fromStdString(package.path));

    EXPECT_EQ(transcript.lines, QStringList({"FM 0 0"}));
    // Nothing outside was touched: no scanner was made and no port was searched.
    EXPECT_EQ(outside.scannersMade, 0);
    EXPECT_EQ(outside.portSearches, 0);
}

// The first safety processor's bootloader does not take the image: the update ends there,
// and the second processor is never looked for nor sent anything.
TEST_F(FirmwareWorkerTest, AFailedFirstSafetyUploadEndsTheUpdate)
{
    struct Row {
        const char* what;
        ScriptedReceiver::Step step;
        QByteArray answer;
        // The block at which the answer is given; 0 for the answer at the start.
        int block;
    };
    const Row rows[] = {
        {"the bootloader stays silent", ScriptedReceiver::Step::Start, {}, 0},
        {"the bootloader cancels in the middle", ScriptedReceiver::Step::BlockAck, QByteArray("\x18\x18", 2), 2},
    };
    const Package package = fmPackage(3000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Outside scripted;
        // The device goes away on the reset and comes back.
        scripted.presence = {false, true};
        // The second processor would be there at once.
        scripted.ports = {fmPort("FM1")};
        scripted.portsAfter = fmPort("FM2");
        FirmwareUpdate::Environment environment = scripted.environment();
        // Wraps the row's environment so that only the first receiver, the one for FM1, is
        // scripted to fail. `row` is captured by value and the original `makePort` is kept as
        // `make`.
        environment.makePort = [&scripted, make = environment.makePort, row] {
            auto port = make();
            if (scripted.receivers.size() == 1)
                scripted.receivers.front()->answer(row.step, row.answer, row.block);
            return port;
        };
        // Each row gets its own worker over its own Outside, so receivers and search counts start
        // from zero.
        FirmwareUpdateWorker fm(session.master, false, environment);
        Transcript reports(fm);
        fm.releaseSession(); // the safety path needs no session

        fm.updateFM(QString::fromStdString(package.path));

        EXPECT_EQ(reports.only("FM"), QStringList({"FM 0 1", "FM 1 1", "FM 2 1", "FM 2 0"}));
        EXPECT_EQ(reports.lines.last(), "FM 2 0");
        ASSERT_EQ(scripted.receivers.size(), 1u);
        EXPECT_FALSE(scripted.receivers[0]->complete());
        // A single search, the one that found FM1: the always-present FM2 was never looked for.
        EXPECT_EQ(scripted.portSearches, 1);
        EXPECT_TRUE(reports.only("wrong").isEmpty());
    }
}

TEST_F(FirmwareWorkerTest, FailedVersionCheckIsReported)
{
    const Package package = fmPackage(500);
    outside.presence = {false, true, true, true, false};
    outside.ports = {fmPort("FM1"), {}, fmPort("FM2")};
    outside.modes = {10, 2};
    // Replaces the hook that the Outside constructor installed, so every version read answers with
    // a non-zero status and is refused.
    outside.link.server->setReadHook(FirmwareUpdateWorker::VersionFMObject, [](uint16_t) -> uint8_t { return 5; });

    worker.updateFM(QString::fromStdString(package.path));

    // Drops the first seven reports (steps 0 to 6), leaving the check's start and its failure.
    EXPECT_EQ(transcript.only("FM").mid(7), QStringList({"FM 7 1", "FM 7 0"}));
    EXPECT_TRUE(transcript.only("versionFM").isEmpty());
}

struct ModeCase {
    const char* name;
    std::deque<uint16_t> modes;
    int expected;
    // Values the wait passes over while it keeps polling; any other value ends it at once with
    // failure.
    QList<uint32_t> transient;
    bool result;
    // Least simulated time the case must take; the test also allows at most one extra mode poll on
    // top.
    long long elapsedMs;
};

TEST_F(FirmwareWorkerTest, SystemModeWait)
{
    const long long limit = FirmwareUpdateWorker::WaitLimit.count();
    // Each transient read before the result adds a pause. For example, {0, 8, 8, 10} reads three
    // passing values before 10, so the wait takes at least 3000 ms. The empty script leaves
    // `modeAfter` 8, a transient value, in place until the limit.
    const std::vector<ModeCase> cases = {
        {"expected at once", {10}, 10, {0, 8}, true, 0},
        {"other value at once", {5}, 10, {0, 8}, false, 0},
        {"through transient values", {0, 8, 8, 10}, 10, {0, 8}, true, 3000},
        {"transient then other", {8, 3}, 10, {0, 8}, false, 1000},
        {"after the last reset", {0, 2}, 2, {0}, true, 1000},
        {"stuck in a transient value", {}, 10, {0, 8}, false, limit},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        outside.modes = c.modes;
        // Once a case's script runs out, every later read gives 8, which is transient in each case
        // that expects 10.
        outside.modeAfter = 8;
        outside.presence = {true};
        // The clock is never reset between cases, so each case is measured from its own start.
        const long long start = elapsed();
        EXPECT_EQ(worker.waitForSystemMode(c.expected, c.transient), c.result);
        EXPECT_GE(elapsed() - start, c.elapsedMs);
        EXPECT_LE(elapsed() - start, c.elapsedMs + FirmwareUpdateWorker::ModePollMs.count());
    }
}

TEST_F(FirmwareWorkerTest, PortSearchIsPacedAndBounded)
{
    outside.ports = {{}, {}, fmPort("DS")};
    EXPECT_TRUE(worker.findUpdatePort());
    EXPECT_EQ(worker.updatePort().serialNumber, "DS");
    // The first search happens at once and each later one follows a pause, so three searches take
    // exactly two poll intervals.
    EXPECT_EQ(elapsed(), 2 * FirmwareUpdateWorker::PortPollMs.count());

    const long long start = elapsed();
    const int searches = outside.portSearches;
    EXPECT_FALSE(worker.findUpdatePort());
    EXPECT_GE(elapsed() - start, FirmwareUpdateWorker::WaitLimit.count());
    // Now every search lists nothing. The count is the first search plus one per poll interval
    // within the limit.
    EXPECT_EQ(outside.portSearches - searches, FirmwareUpdateWorker::WaitLimit / FirmwareUpdateWorker::PortPollMs + 1);
}

TEST_F(FirmwareWorkerTest, UsbLinkWaitsArePacedAndBounded)
{
    outside.presence = {true, true, false};
    EXPECT_TRUE(worker.waitForDeviceGone());
    // The device is gone on the third scan, after two pauses.
    EXPECT_EQ(elapsed(), 2 * FirmwareUpdateWorker::UsbPollMs.count());

    outside.presenceAfter = false;
    const long long start = elapsed();
    EXPECT_FALSE(worker.waitForDevicePresent());
    EXPECT_GE(elapsed() - start, FirmwareUpdateWorker::WaitLimit.count());
    // The three scans left from the first wait, plus one per poll interval within the limit, plus
    // the first scan of this wait.
    EXPECT_LE(outside.scans, 3 + FirmwareUpdateWorker::WaitLimit / FirmwareUpdateWorker::UsbPollMs + 1);
}

TEST_F(FirmwareWorkerTest, CancelEndsEveryWaitAtOnce)
{
    // Cancelling before any wait makes both waits return false without the clock advancing.
    worker.cancel();
    outside.presenceAfter = false;
    EXPECT_FALSE(worker.findUpdatePort());
    EXPECT_FALSE(worker.waitForDevicePresent());
    EXPECT_EQ(elapsed(), 0);

    const Package package = fmPackage(500);
    worker.updateFM(QString::fromStdString(package.path));
    // After the cancel, the update still reports step 0 before failing it.
    EXPECT_EQ(transcript.only("FM"), QStringList({"FM 0 1", "FM 0 0"}));
}

TEST_F(FirmwareWorkerTest, DeviceNotComingBackAfterTheResetFailsTheStep)
{
    const Package package = fmPackage(500);
    outside.presence = {false};
    // The device leaves on the reset and never returns, so step 0 fails before any bootloader is
    // searched for.
    outside.presenceAfter = false;

    worker.updateFM(QString::fromStdString(package.path));

    EXPECT_EQ(transcript.only("FM"), QStringList({"FM 0 1", "FM 0 0"}));
    EXPECT_EQ(outside.portSearches, 0);
}

// --- Preparations over the session ----------------------------------------------------------

TEST(FirmwareWorkerSessionless, AnExpiredSessionFailsEveryPreparation)
{
    Outside outside;
    // With no session, every preparation fails, reports "failed" once and leaves the worker idle.
    FirmwareUpdateWorker worker(nullptr, true, outside.environment());
    Transcript transcript(worker);

    EXPECT_FALSE(worker.prepareDS("ds.zip"));
    EXPECT_FALSE(worker.prepareAll("ds.zip", "fm.zip"));
    EXPECT_FALSE(worker.prepareFM("fm.zip"));

    EXPECT_EQ(transcript.lines, QStringList({"failed", "failed", "failed"}));
    EXPECT_FALSE(worker.isBusy());
}

TEST_F(FirmwareWorkerTest, CommunicationPreparationStartsTheUpdateModeOnlyForAFileThatVerifies)
{
    const auto started = [this] { return session.rig.objectServer->executions(FirmwareUpdateWorker::StartUpdateObject); };
    Package package = FirmwareRig::makePackage(folder, 31, 0x0201, 2000, "ds.zip");
    auto bytes = FirmwarePackage::readFile(package.path);
    // A copy with its last 20 bytes cut off, which no longer verifies.
    FirmwarePackage::writeFile(package.path + ".cut", {bytes.begin(), bytes.end() - 20});

    EXPECT_FALSE(worker.prepareDS(QString::fromStdString(package.path + ".cut")));
    EXPECT_FALSE(worker.prepareFM(QString::fromStdString(package.path + ".cut")));
    EXPECT_EQ(transcript.lines, QStringList({"failed", "failed"}));
    EXPECT_EQ(started(), 0u);
    // After a failed check the update mode was never started and the session stays with the
    // worker.
    EXPECT_TRUE(worker.holdsSession());

    EXPECT_TRUE(worker.prepareDS(QString::fromStdString(package.path)));
    EXPECT_EQ(started(), 1u);
    EXPECT_EQ(transcript.lines.last(), "startDS");
    // Without Bluetooth the session is not needed any more.
    EXPECT_FALSE(worker.holdsSession());
    EXPECT_FALSE(worker.isBusy());
}

// --- The communication-firmware update ------------------------------------------------------

// The communication processor's bootloader of the simulated device: a scripted receiver per
// upload, whose file the device reads once the upload is complete.
Sim::FirmwareUpdateMode::Bootloader scriptedBootloaderDS(Outside& outside)
{
    // The device reads the last upload's file only once that upload is complete; until then it
    // gets nothing. `outside` is captured by reference.
    return {QStringLiteral("/dev/bootloader_DS"), QStringLiteral("DS"),
            [&outside]() -> std::optional<std::vector<uint8_t>> {
                if (outside.receivers.empty() || !outside.receivers.back()->complete())
                    return std::nullopt;
                const QByteArray file = outside.receivers.back()->file();
                return std::vector<uint8_t>(file.begin(), file.end());
            }};
}

TEST_F(FirmwareWorkerTest, CommunicationUpdateWithoutBluetoothStartsAtTheBootloaderSearch)
{
    const auto device = Sim::FirmwareUpdateMode::attach(*session.rig.objectServer, session.device);
    // Installed 0x0200, package 0x0201 (513), which the version report shows as wanted and
    // current.
    device->setInstalledVersions(0x0200, kFmVersion);
    device->setBootloader(Sim::FirmwareUpdateMode::Processor::DS, scriptedBootloaderDS(outside));
    FirmwareUpdateWorker withDevice(session.master, false, FirmwareRig::deviceEnvironment(outside, device));
    Transcript reports(withDevice);
    const Package ds = FirmwareRig::makePackage(folder, 31, 0x0201, 3000, "ds.zip");

    ASSERT_TRUE(withDevice.prepareDS(QString::fromStdString(ds.path)));
    withDevice.updateDS(QString::fromStdString(ds.path));

    // Without Bluetooth there is no module upload, so step 0 is never reported and the first
    // report is step 1.
    EXPECT_EQ(reports.only("DS"), QStringList({"DS 1 1", "DS 2 1", "DS 3 1", "DS 4 1"}));
    EXPECT_EQ(reports.only("versionDS"), QStringList({"versionDS 513 513"}));
    ASSERT_EQ(outside.receivers.size(), 1u);
    EXPECT_EQ(outside.receivers[0]->openedLocation(), "/dev/bootloader_DS");
    EXPECT_EQ(outside.receivers[0]->file(), bytesOf(ds.sfb));
    EXPECT_EQ(device->installedVersionDS(), 0x0201u);
}

TEST_F(FirmwareWorkerTest, CommunicationUpdateWithBluetoothSendsTheModuleImageFirst)
{
    auto module = std::make_shared<Sim::BleModuleUpdate>();
    module->attachTo(*session.rig.objectServer, *session.rig.device);
    const auto device = Sim::FirmwareUpdateMode::attach(*session.rig.objectServer, session.device, module);
    device->setBootloader(Sim::FirmwareUpdateMode::Processor::DS, scriptedBootloaderDS(outside));
    FirmwareUpdateWorker withBluetooth(session.master, true, FirmwareRig::deviceEnvironment(outside, device));
    Transcript reports(withBluetooth);
    const Package ds = FirmwareRig::makePackage(folder, 31, 0x0201, 3000, "ds.zip");

    // Outside update mode the module's update is closed: the upload fails, and nothing else
    // is tried.
    withBluetooth.updateDS(QString::fromStdString(ds.path));
    EXPECT_EQ(reports.only("DS"), QStringList({"DS 0 1", "DS 0 0"}));
    // The device was never searched for a bootloader, and the session is still held.
    EXPECT_EQ(device->portSearches(), 0);
    EXPECT_TRUE(withBluetooth.holdsSession());

    // The device's update mode opens it: the module takes the HCD image, then the bootloader
    // gets the SFB image.
    ASSERT_TRUE(withBluetooth.prepareDS(QString::fromStdString(ds.path)));
    // The session is kept after this preparation because the module upload still needs it. It is
    // released once the update has run.
    EXPECT_TRUE(withBluetooth.holdsSession());
    reports.lines.clear();
    withBluetooth.updateDS(QString::fromStdString(ds.path));
    EXPECT_EQ(reports.only("DS"), QStringList({"DS 0 1", "DS 1 1", "DS 2 1", "DS 3 1", "DS 4 1"}));
    // The module took the package's HCD image exactly once.
    EXPECT_EQ(module->acceptedImages(), std::vector<std::vector<uint8_t>>{ds.hcd});
    EXPECT_FALSE(withBluetooth.holdsSession());
    ASSERT_EQ(outside.receivers.size(), 1u);
    EXPECT_EQ(outside.receivers[0]->file(), bytesOf(ds.sfb));
}

TEST_F(FirmwareWorkerTest, PreparationOfBothUpdatesEnablesTheUpdateAndStartsTheUpdateMode)
{
    const auto device = Sim::FirmwareUpdateMode::attach(*session.rig.objectServer, session.device);
    const Package fm = fmPackage(500);
    const Package ds = FirmwareRig::makePackage(folder, 31, 0x0201, 2000, "ds.zip");
    ASSERT_FALSE(device->updateEnabled());

    EXPECT_TRUE(worker.prepareAll(QString::fromStdString(ds.path), QString::fromStdString(fm.path)));

    EXPECT_TRUE(device->updateEnabled());
    EXPECT_TRUE(device->inUpdateMode());
    EXPECT_EQ(transcript.lines, QStringList({"startDS"}));
    EXPECT_FALSE(worker.holdsSession());
    // Enabling the update is followed by a pause of at least EnablePauseMs.
    EXPECT_GE(elapsed(), FirmwareUpdateWorker::EnablePauseMs.count());
}

TEST_F(FirmwareWorkerTest, SafetyPreparationWaitsForTheEnabledModeAndLeavesTheUpdateModeToTheUser)
{
    const auto device = Sim::FirmwareUpdateMode::attach(*session.rig.objectServer, session.device);
    FirmwareUpdateWorker withBluetooth(session.master, true, outside.environment());
    Transcript reports(withBluetooth);

    EXPECT_TRUE(withBluetooth.prepareFM(QString::fromStdString(fmPackage(500).path)));

    EXPECT_TRUE(device->updateEnabled());
    // Only the update is enabled; the device is not put into update mode.
    EXPECT_FALSE(device->inUpdateMode());
    EXPECT_EQ(reports.lines, QStringList({"startFM"}));
    // The safety update never needs the session again, Bluetooth or not.
    EXPECT_FALSE(withBluetooth.holdsSession());
}

// The device holds UpdateEnable already (its system mode reads 8), but refuses the write that
// enables the update now: no preparation goes on, the device is not put into update mode, and
// the session stays with the worker.
TEST_F(FirmwareWorkerTest, ARefusedUpdateEnableWriteStartsNoUpdate)
{
    using Sim::SafetyMemory;
    struct Row {
        const char* what;
        bool refusesSection0;
        bool both;  // the preparation of both updates, else of the safety update
    };
    const Row rows[] = {
        {"both updates, first section refused", true, true},
        {"both updates, second section refused", false, true},
        {"safety update, first section refused", true, false},
        {"safety update, second section refused", false, false},
    };
    const Package fm = fmPackage(500);
    const Package ds = FirmwareRig::makePackage(folder, 31, 0x0201, 2000, "ds.zip");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SessionSafetyRig own(FirmwareRig::pki());
        const auto device = Sim::FirmwareUpdateMode::attach(*own.rig.objectServer, own.device);
        // Both sections already hold the enabled value, so the device reports the update as
        // enabled before the refused write.
        for (int section : {0, 1})
            ASSERT_TRUE(own.device->seed(SafetyMemory::independentAddress(section, SafetyMemory::UpdateEnable),
                                         {SafetyMemory::SafeTrue}));
        ASSERT_TRUE(device->updateEnabled());
        const uint16_t refused = SafetyMemory::independentAddress(row.refusesSection0 ? 0 : 1, SafetyMemory::UpdateEnable);
        // Only a write to the refused section's address gets a NoPermission exception frame, which
        // carries the request's counter; the rule returns nothing for every other request.
        own.device->setAccessRule([refused](const Sim::SafetyWire::Request& request, uint32_t frameAddress,
                                            const SafetyMemory&) -> std::optional<std::vector<uint8_t>> {
            if (request.type != Sim::SafetyWire::WriteRequest || request.address != refused)
                return std::nullopt;
            return Sim::SafetyWire::exceptionFrame(frameAddress, Sim::SafetyWire::NoPermission, request.counter);
        });
        Outside scripted;
        FirmwareUpdateWorker prepared(own.master, false, scripted.environment());
        Transcript reports(prepared);
        QString why;
        // Captures the failure message so its text key can be checked.
        QObject::connect(&prepared, &BaseWorker::taskSucceeded, &prepared,
                         [&why](bool, const QString& message) { why = message; });

        const bool started = row.both ? prepared.prepareAll(QString::fromStdString(ds.path), QString::fromStdString(fm.path))
                                      : prepared.prepareFM(QString::fromStdString(fm.path));

        EXPECT_FALSE(started);
        EXPECT_EQ(reports.lines, QStringList({"failed"}));
        EXPECT_EQ(why, "text_firmware_preparation_not_enabled");
        EXPECT_FALSE(device->inUpdateMode());
        EXPECT_EQ(own.rig.objectServer->executions(FirmwareUpdateWorker::StartUpdateObject), 0u);
        EXPECT_TRUE(prepared.holdsSession());
        EXPECT_FALSE(prepared.isBusy());
    }
}

} // namespace FirmwareWorkerTest

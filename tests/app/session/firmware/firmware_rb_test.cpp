// Firmware updates end to end through real serial lines against the simulated device: each
// processor's bootloader is a socat pseudo-terminal pair listed under its serial number, with
// `rb` of lrzsz receiving at the far end. The device follows the update itself: it leaves and
// rejoins the USB link at each reset, lists the bootloader where the cable is, reports the
// system modes of the update and, after its restart, the version of the image its
// bootloaders received. rb's exit status judges each exchange and `cmp` compares what it
// stored with the image inside the package.

#include "firmware_rig.h"
#include "rb_starting_port.h"

#include "sim/ble_module_update.h"
#include "sim/rb_bootloader.h"
#include "support/pty_pair.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace FirmwareRbTest {

using Processor = Sim::FirmwareUpdateMode::Processor;

void expectSameFile(const QString& expected, const QString& received)
{
    QProcess cmp;
    cmp.start(PtyPair::tool("cmp"), {expected, received});
    ASSERT_TRUE(cmp.waitForFinished(30000));
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAll().toStdString();
}

Sim::FirmwareUpdateMode::Bootloader bootloaderOf(Sim::RbBootloader& rb)
{
    return {rb.location(), rb.serialNumber(), [&rb] { return rb.received(); }};
}

class FirmwareRbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"socat", "rb", "cmp"})
            ASSERT_FALSE(PtyPair::tool(name).isEmpty()) << name << " is missing: scripts/install-deps.sh installs it";
    }

    QTemporaryDir folder;
};

TEST_F(FirmwareRbTest, BothSafetyProcessorsReceiveTheImageThroughRb)
{
    constexpr uint32_t oldVersion = 0x0201;
    constexpr uint32_t version = 0x0204;
    const FirmwareRig::Package package = FirmwareRig::makePackage(folder, 227, version, 40000, "fm.zip");
    const QString image = folder.filePath("image.sfb");
    FirmwarePackage::writeFile(image.toStdString(), package.sfb);

    Sim::RbBootloader fm1(QStringLiteral("FM1"));
    Sim::RbBootloader fm2(QStringLiteral("FM2"));
    ASSERT_TRUE(fm1.waitUntilReady());
    ASSERT_TRUE(fm2.waitUntilReady());

    SessionSafetyRig session(FirmwareRig::pki());
    const auto device = Sim::FirmwareUpdateMode::attach(*session.rig.objectServer, session.device);
    device->setInstalledVersions(0x0300, oldVersion);
    device->setBootloader(Processor::FM1, bootloaderOf(fm1));
    device->setBootloader(Processor::FM2, bootloaderOf(fm2));
    FirmwareRig::Outside outside;
    FirmwareUpdate::Environment environment = FirmwareRig::deviceEnvironment(outside, device);
    environment.makePort = [&]() -> std::unique_ptr<YModem::Port> {
        return std::make_unique<RbStartingPort>(std::vector<Sim::RbBootloader*>{&fm1, &fm2});
    };
    FirmwareUpdateWorker worker(session.master, false, environment);
    FirmwareRig::Transcript transcript(worker);
    FirmwareRig::followSafetySteps(worker, device);

    const QString path = QString::fromStdString(package.path);
    ASSERT_TRUE(worker.prepareFM(path));
    ASSERT_TRUE(device->updateEnabled());
    worker.updateFM(path);

    EXPECT_EQ(transcript.only("FM"), QStringList({"FM 0 1", "FM 1 1", "FM 2 1", "FM 3 1", "FM 4 1", "FM 5 1", "FM 6 1",
                                                  "FM 7 1", "FM 7 1"}));
    EXPECT_EQ(transcript.only("versionFM"), QStringList({QStringLiteral("versionFM %1 %1").arg(version)}));
    EXPECT_EQ(transcript.only("wrong"), QStringList({"wrong 0"}));
    for (Sim::RbBootloader* bootloader : {&fm1, &fm2}) {
        SCOPED_TRACE(bootloader->serialNumber().toStdString());
        EXPECT_EQ(bootloader->exitStatus(), 0);
        expectSameFile(image, bootloader->receivedPath());
    }
    // The device runs the new firmware: no update pending any more.
    EXPECT_EQ(device->installedVersionFM(), version);
    EXPECT_FALSE(device->updateEnabled());
}

TEST_F(FirmwareRbTest, CommunicationUpdateSendsTheModuleImageThenTheBootloaderImage)
{
    constexpr uint32_t version = 0x0305;
    const FirmwareRig::Package package = FirmwareRig::makePackage(folder, 31, version, 30000, "ds.zip");
    const QString image = folder.filePath("image.sfb");
    FirmwarePackage::writeFile(image.toStdString(), package.sfb);
    Sim::RbBootloader ds(QStringLiteral("DS"));
    ASSERT_TRUE(ds.waitUntilReady());

    SessionSafetyRig session(FirmwareRig::pki());
    auto module = std::make_shared<Sim::BleModuleUpdate>();
    module->attachTo(*session.rig.objectServer, *session.rig.device);
    const auto device = Sim::FirmwareUpdateMode::attach(*session.rig.objectServer, session.device, module);
    device->setInstalledVersions(0x0300, 0x0201);
    device->setBootloader(Processor::DS, bootloaderOf(ds));
    FirmwareRig::Outside outside;
    FirmwareUpdate::Environment environment = FirmwareRig::deviceEnvironment(outside, device);
    environment.makePort = [&]() -> std::unique_ptr<YModem::Port> {
        return std::make_unique<RbStartingPort>(std::vector<Sim::RbBootloader*>{&ds});
    };
    FirmwareUpdateWorker worker(session.master, true, environment);
    FirmwareRig::Transcript transcript(worker);

    const QString path = QString::fromStdString(package.path);
    ASSERT_TRUE(worker.prepareDS(path));
    // Update mode: the bootloader holds the port and the module's update is open.
    EXPECT_TRUE(device->inUpdateMode());
    EXPECT_TRUE(module->isOpen());
    worker.updateDS(path);

    EXPECT_EQ(transcript.only("DS"), QStringList({"DS 0 1", "DS 1 1", "DS 2 1", "DS 3 1", "DS 4 1"}));
    EXPECT_EQ(module->acceptedImages(), std::vector<std::vector<uint8_t>>{package.hcd});
    EXPECT_EQ(transcript.only("versionDS"), QStringList({QStringLiteral("versionDS %1 %1").arg(version)}));
    EXPECT_EQ(ds.exitStatus(), 0);
    expectSameFile(image, ds.receivedPath());
    EXPECT_FALSE(device->inUpdateMode());
    EXPECT_EQ(device->installedVersionDS(), version);
}

} // namespace FirmwareRbTest

// The simulated device through a firmware update: which images its bootloaders take, its USB
// link and bootloader ports as the user resets it and moves the cable, and the system modes
// and versions it reports. Images are built here byte by byte.

#include "sim/firmware_update_mode.h"

#include "sim/little_endian.h"
#include "sim/safety_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace FirmwareUpdateModeTest {

using Device = Sim::FirmwareUpdateMode;
using Processor = Device::Processor;

// Builds an image of size bytes filled with 0x5A. It writes magic, protocol and version
// little-endian at offsets 0, 4 and 8 and the kind at 104. Fields that do not fit are skipped, so
// a size below 105 still yields a vector that imageVersion must refuse.
std::vector<uint8_t> sfbImage(uint32_t version, uint8_t kind, size_t size = 300, uint32_t magic = 0x31554653,
                              uint32_t protocol = 1)
{
    std::vector<uint8_t> image(size, 0x5A);
    const auto put = [&image](size_t at, uint32_t value) {
        // Skips a field that would run past the end: with size 6, only the magic at 0 is written.
        if (at + 4 <= image.size())
            Sim::storeLittleEndian(image, at, value, 4);
    };
    put(0, magic);
    put(4, protocol);
    put(8, version);
    // A 104-byte image gets no kind byte; this is the "cut inside the header" case.
    if (image.size() > 104)
        image[104] = kind;
    return image;
}

TEST(FirmwareUpdateModeTest, ImageVersionIsReadOnlyFromASoundImageOfTheProcessorsKind)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        uint8_t kind;
        std::optional<uint32_t> version;
    };
    // "header only" uses exactly 105 bytes, the smallest size imageVersion accepts; "other
    // processor's image" is a sound safety image checked against the communication kind.
    const std::vector<Case> cases = {
        {"safety image", sfbImage(0x0204, Device::KindFM), Device::KindFM, 0x0204},
        {"communication image", sfbImage(0x0305, Device::KindDS), Device::KindDS, 0x0305},
        {"header only", sfbImage(7, Device::KindFM, 105), Device::KindFM, 7},
        {"other processor's image", sfbImage(0x0204, Device::KindFM), Device::KindDS, std::nullopt},
        {"cut inside the header", sfbImage(0x0204, Device::KindFM, 104), Device::KindFM, std::nullopt},
        {"wrong magic", sfbImage(0x0204, Device::KindFM, 300, 0x31554654), Device::KindFM, std::nullopt},
        {"wrong protocol", sfbImage(0x0204, Device::KindFM, 300, 0x31554653, 2), Device::KindFM, std::nullopt},
        {"empty", {}, Device::KindFM, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Device::imageVersion(c.image, c.kind), c.version);
    }
}

class FirmwareUpdateModeDeviceTest : public ::testing::Test {
protected:
    FirmwareUpdateModeDeviceTest()
        : gateway(std::make_shared<Sim::SafetyGatewayDevice>())
        , device(std::make_shared<Device>(gateway))
    {
        device->setInstalledVersions(0x0300, 0x0201);
        // The callbacks return the fixture's received members at each call, so assigning them
        // later in a test changes what the device sees on its next look.
        device->setBootloader(Processor::DS, {"/dev/ds", "DS", [this] { return receivedDS; }});
        device->setBootloader(Processor::FM1, {"/dev/fm1", "FM1", [this] { return receivedFM1; }});
        device->setBootloader(Processor::FM2, {"/dev/fm2", "FM2", [this] { return receivedFM2; }});
    }

    // Seeds SafeTrue in both sections through the gateway, which makes updateEnabled true.
    void enableUpdate()
    {
        for (int section = 0; section < 2; ++section)
            gateway->seed(Sim::SafetyMemory::independentAddress(section, Sim::SafetyMemory::UpdateEnable),
                          {Sim::SafetyMemory::SafeTrue});
    }

    // Each helper makes the given number of looks and records them in order, so one expectation
    // checks a stretch of the timeline; every scan or search also advances the device's counters
    // and may take a communication image.
    std::vector<uint16_t> modes(int reads)
    {
        std::vector<uint16_t> read;
        for (int i = 0; i < reads; ++i)
            read.push_back(device->readSystemMode());
        return read;
    }

    std::vector<bool> scans(int count)
    {
        std::vector<bool> present;
        for (int i = 0; i < count; ++i)
            present.push_back(device->usbLinkPresent());
        return present;
    }

    std::vector<QString> searches(int count)
    {
        std::vector<QString> listed;
        for (int i = 0; i < count; ++i) {
            const auto ports = device->bootloaderPorts();
            listed.push_back(ports.isEmpty() ? QString() : ports.first().serialNumber);
        }
        return listed;
    }

    std::shared_ptr<Sim::SafetyGatewayDevice> gateway;
    std::shared_ptr<Device> device;
    std::optional<std::vector<uint8_t>> receivedDS;
    std::optional<std::vector<uint8_t>> receivedFM1;
    std::optional<std::vector<uint8_t>> receivedFM2;
};

TEST_F(FirmwareUpdateModeDeviceTest, SafetyUpdateFromEnableToTheNewFirmware)
{
    EXPECT_EQ(modes(1), std::vector<uint16_t>({Device::ModeRunning}));
    // Before UpdateEnable, with the cable on DS and outside update mode, no bootloader is listed;
    // an empty QString stands for an empty list.
    EXPECT_EQ(searches(1), std::vector<QString>({""}));
    enableUpdate();
    EXPECT_EQ(modes(1), std::vector<uint16_t>({Device::ModeUpdateEnabled}));

    // A reset: gone for one scan, back, starting.
    device->reset();
    // The first scan after the reset spends the one gone scan; the mode reads show one
    // ModeStarting, then the enabled mode again.
    EXPECT_EQ(scans(3), std::vector<bool>({false, true, true}));
    EXPECT_EQ(modes(2), std::vector<uint16_t>({Device::ModeStarting, Device::ModeUpdateEnabled}));

    // The cable on a safety processor: out for one look, then its bootloader is listed and the
    // device's own link is gone.
    device->plugCable(Processor::FM1);
    // The first search spends the cable-out look; the second lists FM1 because UpdateEnable holds.
    EXPECT_EQ(searches(2), std::vector<QString>({"", "FM1"}));
    // The device's own link is gone because the cable is not on DS.
    EXPECT_EQ(scans(1), std::vector<bool>({false}));
    receivedFM1 = sfbImage(0x0204, Device::KindFM);
    device->plugCable(Processor::FM2);
    EXPECT_EQ(searches(2), std::vector<QString>({"", "FM2"}));
    // Images that differ are not taken.
    receivedFM2 = sfbImage(0x0205, Device::KindFM);
    // Versions 0x0204 and 0x0205 differ, so this read stays in the Running phase and reports
    // ModeUpdateEnabled.
    EXPECT_EQ(modes(1), std::vector<uint16_t>({Device::ModeUpdateEnabled}));
    receivedFM2 = receivedFM1;

    device->plugCable(Processor::DS);
    // Back on DS: one look out, then the link is present, since update mode is off and no reset is
    // pending.
    EXPECT_EQ(scans(2), std::vector<bool>({false, true}));
    // The equal images are taken on the first of these reads, which restarts the count:
    // ModeStarting, ModeUpdateEnabled, then ModeUpdated from the third read on; the installed
    // version stays as it was until the reset.
    EXPECT_EQ(modes(4), std::vector<uint16_t>({Device::ModeStarting, Device::ModeUpdateEnabled, Device::ModeUpdated,
                                               Device::ModeUpdated}));
    EXPECT_EQ(device->installedVersionFM(), 0x0201u);

    device->reset();
    EXPECT_EQ(scans(2), std::vector<bool>({false, true}));
    // The reset installed the received version and cleared UpdateEnable, so after ModeStarting the
    // mode reads ModeRunning.
    EXPECT_EQ(modes(3), std::vector<uint16_t>({Device::ModeStarting, Device::ModeRunning, Device::ModeRunning}));
    EXPECT_EQ(device->installedVersionFM(), 0x0204u);
    EXPECT_FALSE(device->updateEnabled());
    device->plugCable(Processor::FM1);
    // With UpdateEnable cleared, FM1's bootloader stays unlisted even after the cable-out look has
    // passed.
    EXPECT_EQ(searches(2), std::vector<QString>({"", ""}));
}

TEST_F(FirmwareUpdateModeDeviceTest, CommunicationProcessorRestartsWithASoundImageOnly)
{
    // Update mode starts without UpdateEnable; with the cable on DS, its bootloader is listed at
    // once.
    device->startUpdateMode();
    EXPECT_EQ(searches(1), std::vector<QString>({"DS"}));
    EXPECT_EQ(scans(1), std::vector<bool>({false}));

    // A safety image is not the communication processor's: it stays in its bootloader.
    receivedDS = sfbImage(0x0305, Device::KindFM);
    // A safety-kind image fails imageVersion for KindDS, so each scan leaves update mode on and
    // the link gone.
    EXPECT_EQ(scans(2), std::vector<bool>({false, false}));
    EXPECT_TRUE(device->inUpdateMode());

    receivedDS = sfbImage(0x0305, Device::KindDS);
    // The first scan takes the sound image and restarts the processor, spending its one gone scan,
    // so the link is back from the second scan on.
    EXPECT_EQ(scans(3), std::vector<bool>({false, true, true}));
    EXPECT_FALSE(device->inUpdateMode());
    // Out of update mode, the DS bootloader is no longer listed.
    EXPECT_EQ(searches(1), std::vector<QString>({""}));
    EXPECT_EQ(device->installedVersionDS(), 0x0305u);
    EXPECT_EQ(device->installedVersionFM(), 0x0201u);
}

} // namespace FirmwareUpdateModeTest

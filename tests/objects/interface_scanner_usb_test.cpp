// The USB scanner on a simulated bus of flame monitors and other devices: what it hands out,
// in which order, what it skips, and the connections it makes carrying containers through the
// whole plain stack: TavoClient -> PlixClient -> ProtocolUSB -> simulated bus -> frame
// adapter -> ContainerTransferDevice -> ObjectServer.

#include "objects/interface_scanner_usb.h"
#include "objects/tavo_client.h"

#include "link/connection_usb.h"
#include "link/protocol_usb.h"
#include "sim/usb_bus_double.h"
#include "sim/usb_frame_adapter.h"

#include <gtest/gtest.h>

using Sim::DeviceProfile;
using Sim::UsbBusDouble;
using Sim::UsbFlameMonitor;
using Vexa::Connection;
using Bytes = std::vector<uint8_t>;

namespace {

// A flame monitor of another model and state than the profile's default.
DeviceProfile secondProfile()
{
    DeviceProfile profile = DeviceProfile::flameMonitor();
    profile.deviceTypeCode = 0x0011723050006000ull; // class 5, MA, not security-certified
    profile.serialNumber = "SIM0000077";
    profile.bluetoothName = "KIVO SIM 77";
    profile.protocolCommon = 0x0102;
    profile.protocolSpecific = 0x0203;
    profile.deviceStatus = 0x9; // critical error and information
    profile.flameStatus = 0x0;
    profile.setupProgress = 0x3; // bit 2 clear: not set up
    return profile;
}

// Some other product on the bus.
constexpr uint16_t OtherVendor = 0x1234;
constexpr uint16_t OtherProduct = 0x5678;

class UsbScannerTest : public ::testing::Test {
protected:
    std::shared_ptr<UsbBusDouble> bus = std::make_shared<UsbBusDouble>(3);
    InterfaceScannerUSB scanner{bus};
};

std::shared_ptr<Vexa::NetworkObject> objectOf(const std::shared_ptr<Vexa::TavoClient>& client, uint16_t id)
{
    return Vexa::NetworkObject::Create(id, client->dataMap());
}

} // namespace

// Bus 1: another product, then flame monitor A as the last device of its bus. Bus 2: empty.
// Bus 3: flame monitor B, then a device of the maker with another product id. A monitor that
// ends its bus must not end the scan: B on a later bus is found too.
TEST_F(UsbScannerTest, FindsTheFlameMonitorsOfEveryBusInOrderThenEnds)
{
    UsbFlameMonitor a;
    UsbFlameMonitor b(secondProfile());
    const auto keyboard = bus->plug(0, OtherVendor, OtherProduct);
    const auto idA = bus->plugFlameMonitor(0, a.adapter);
    const auto idB = bus->plugFlameMonitor(2, b.adapter);
    const auto sibling = bus->plug(2, Vexa::ProtocolUSB::VendorId, 0x0002);

    ASSERT_TRUE(scanner.scanStart());
    ASSERT_TRUE(scanner.isScanning());

    const auto first = scanner.scanNext();
    ASSERT_TRUE(first);
    const auto* usbA = dynamic_cast<Vexa::ConnectionUSB*>(first.get());
    ASSERT_NE(usbA, nullptr);
    EXPECT_EQ(usbA->device(), bus->record(idA));
    const Connection::Information& infoA = first->info();
    EXPECT_EQ(infoA.transport.index(), 1u);
    EXPECT_EQ(infoA.deviceType, Connection::DeviceType::FlameMonitor);
    EXPECT_EQ(infoA.deviceSN, "SIM0000042");
    EXPECT_EQ(infoA.displayName, "KIVO SIM 42");
    EXPECT_EQ(infoA.protocolRevisionCommon, 0x0101);
    EXPECT_EQ(infoA.protocolRevisionSpecific, 0x0100);
    EXPECT_EQ(infoA.deviceName, "N-MB 2710 TG-1");
    EXPECT_FALSE(infoA.hasCriticalError);
    EXPECT_FALSE(infoA.hasError);
    EXPECT_TRUE(infoA.hasWarning);
    EXPECT_FALSE(infoA.hasInformation);
    ASSERT_TRUE(infoA.flameMonitor.has_value());
    EXPECT_TRUE(infoA.flameMonitor->flameOn);
    EXPECT_TRUE(infoA.flameMonitor->securityCertified);
    EXPECT_TRUE(infoA.flameMonitor->setupFlag);
    EXPECT_TRUE(scanner.isScanning());

    const auto second = scanner.scanNext();
    ASSERT_TRUE(second);
    EXPECT_EQ(dynamic_cast<Vexa::ConnectionUSB*>(second.get())->device(), bus->record(idB));
    const Connection::Information& infoB = second->info();
    EXPECT_EQ(infoB.deviceSN, "SIM0000077");
    EXPECT_EQ(infoB.displayName, "KIVO SIM 77");
    EXPECT_EQ(infoB.protocolRevisionCommon, 0x0102);
    EXPECT_EQ(infoB.protocolRevisionSpecific, 0x0203);
    EXPECT_EQ(infoB.deviceName, "N-MA 1700 TG-0");
    EXPECT_TRUE(infoB.hasCriticalError);
    EXPECT_FALSE(infoB.hasError);
    EXPECT_FALSE(infoB.hasWarning);
    EXPECT_TRUE(infoB.hasInformation);
    ASSERT_TRUE(infoB.flameMonitor.has_value());
    EXPECT_FALSE(infoB.flameMonitor->flameOn);
    EXPECT_FALSE(infoB.flameMonitor->securityCertified);
    EXPECT_FALSE(infoB.flameMonitor->setupFlag);
    EXPECT_NE(first->uuid(), second->uuid());

    EXPECT_FALSE(scanner.scanNext());
    EXPECT_FALSE(scanner.isScanning());

    // Devices of other products are never opened; every handle of the scan is closed again.
    EXPECT_EQ(bus->opens(keyboard), 0u);
    EXPECT_EQ(bus->opens(sibling), 0u);
    EXPECT_EQ(bus->openHandles(), 0u);
}

// Each device identified once, with one identify request over the plain link.
TEST_F(UsbScannerTest, IdentifiesEachDeviceWithOneIdentifyRequest)
{
    UsbFlameMonitor a;
    bus->plugFlameMonitor(0, a.adapter);
    ASSERT_TRUE(scanner.scanStart());
    ASSERT_TRUE(scanner.scanNext());
    EXPECT_EQ(a.objects->framesHandled(), 1u);
    const Bytes identify = a.objects->lastRequest();
    ASSERT_FALSE(identify.empty());
    EXPECT_EQ(a.device->lastContainer(PLIX_CONTAINER_OBJECT_ACCESS), identify);
}

TEST_F(UsbScannerTest, AnEmptyIdentifyReplyFallsBackToReadingTheIdentityObjects)
{
    DeviceProfile profile = secondProfile();
    profile.identifyIds.clear();
    UsbFlameMonitor quiet(profile);
    bus->plugFlameMonitor(0, quiet.adapter);

    ASSERT_TRUE(scanner.scanStart());
    const auto connection = scanner.scanNext();
    ASSERT_TRUE(connection);
    const auto& info = connection->info();
    EXPECT_EQ(info.deviceSN, "SIM0000077");
    EXPECT_EQ(info.displayName, "KIVO SIM 77");
    EXPECT_EQ(info.protocolRevisionSpecific, 0x0203);
    EXPECT_TRUE(info.hasCriticalError);
    ASSERT_TRUE(info.flameMonitor.has_value());
    // The read does not include the setup progress: such a device counts as set up.
    EXPECT_TRUE(info.flameMonitor->setupFlag);
    EXPECT_EQ(quiet.objects->framesHandled(), 2u); // identify, then one read
}

// A device that cannot be opened or identified is skipped; the scan goes on to the next.
TEST_F(UsbScannerTest, DevicesThatCannotBeIdentifiedAreSkipped)
{
    struct Row {
        const char* what;
        DeviceProfile profile;
        bool withAdapter;
        Sim::UsbDeviceFaults faults;
    };
    DeviceProfile refusesEverything = DeviceProfile::flameMonitor();
    refusesEverything.identifyIds.clear();
    refusesEverything.anonymousRoles[Sim::Interface::Usb] = 0;
    const std::vector<Row> rows{
        {"cannot be opened", DeviceProfile::flameMonitor(), true, {.openFails = true}},
        {"refuses the configuration", DeviceProfile::flameMonitor(), true, {.configurationFails = true}},
        {"answers nothing", DeviceProfile::flameMonitor(), false, {}},
        {"empty identify reply and a refused read", refusesEverything, true, {}},
    };
    for (const auto& row : rows) {
        auto rowBus = std::make_shared<UsbBusDouble>(1);
        UsbFlameMonitor bad(row.profile);
        UsbFlameMonitor good(secondProfile());
        const auto idBad = rowBus->plugFlameMonitor(0, row.withAdapter ? bad.adapter : nullptr);
        rowBus->plugFlameMonitor(0, good.adapter);
        rowBus->setFaults(idBad, row.faults);

        InterfaceScannerUSB rowScanner(rowBus);
        ASSERT_TRUE(rowScanner.scanStart()) << row.what;
        const auto found = rowScanner.scanNext();
        ASSERT_TRUE(found) << row.what;
        EXPECT_EQ(found->info().deviceSN, "SIM0000077") << row.what;
        EXPECT_FALSE(rowScanner.scanNext()) << row.what;
        EXPECT_EQ(rowBus->openHandles(), 0u) << row.what;
    }
}

// A flame monitor pulled out while it is being identified: the enumeration that opening the
// link makes frees its record. It is dropped, and the scan goes on with the monitors that are
// still there, on its own bus and on the others.
TEST_F(UsbScannerTest, ADeviceGoneDuringItsIdentificationIsDroppedAndTheScanGoesOn)
{
    for (const size_t busOfB : {size_t{0}, size_t{1}}) {
        auto rowBus = std::make_shared<UsbBusDouble>(2);
        UsbFlameMonitor a;
        UsbFlameMonitor b(secondProfile());
        const auto idA = rowBus->plugFlameMonitor(0, a.adapter);
        const auto idB = rowBus->plugFlameMonitor(busOfB, b.adapter);
        rowBus->setFaults(idA, {.unplugWhenClosed = true});

        InterfaceScannerUSB rowScanner(rowBus);
        ASSERT_TRUE(rowScanner.scanStart()) << "B on bus " << busOfB;
        const auto found = rowScanner.scanNext();
        ASSERT_TRUE(found) << "B on bus " << busOfB;
        EXPECT_EQ(found->info().deviceSN, "SIM0000077") << "B on bus " << busOfB;
        EXPECT_EQ(dynamic_cast<Vexa::ConnectionUSB*>(found.get())->device(), rowBus->record(idB));
        EXPECT_EQ(rowBus->record(idA), nullptr);
        EXPECT_FALSE(rowScanner.scanNext()) << "B on bus " << busOfB;
        EXPECT_FALSE(rowScanner.isScanning()) << "B on bus " << busOfB;
        EXPECT_EQ(rowBus->opens(idB), 2u) << "B on bus " << busOfB; // trial open, then identified once
        EXPECT_EQ(rowBus->openHandles(), 0u) << "B on bus " << busOfB;
    }
}

// The device the scan would look at next is pulled out between two calls, and a link opened
// meanwhile refreshes the enumeration: the scan goes on with the devices still there, and
// hands out none of the ones it handed out before.
TEST_F(UsbScannerTest, ADeviceGoneBetweenTwoCallsDoesNotEndTheScan)
{
    UsbFlameMonitor a;
    UsbFlameMonitor gone;
    UsbFlameMonitor b(secondProfile());
    const auto idA = bus->plugFlameMonitor(0, a.adapter);
    const auto idGone = bus->plugFlameMonitor(0, gone.adapter);
    const auto idB = bus->plugFlameMonitor(1, b.adapter);

    ASSERT_TRUE(scanner.scanStart());
    const auto first = scanner.scanNext();
    ASSERT_TRUE(first);
    EXPECT_EQ(dynamic_cast<Vexa::ConnectionUSB*>(first.get())->device(), bus->record(idA));

    bus->unplug(idGone);
    auto client = std::make_shared<Vexa::TavoClient>();
    ASSERT_TRUE(client->init(first).ok());
    ASSERT_EQ(bus->record(idGone), nullptr);

    const auto second = scanner.scanNext();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->info().deviceSN, "SIM0000077");
    EXPECT_EQ(dynamic_cast<Vexa::ConnectionUSB*>(second.get())->device(), bus->record(idB));
    EXPECT_FALSE(scanner.scanNext());
    EXPECT_EQ(a.objects->framesHandled(), 1u); // identified once, not again
}

TEST_F(UsbScannerTest, OperationsOutsideAScan)
{
    UsbFlameMonitor a;
    UsbFlameMonitor b;
    bus->plugFlameMonitor(0, a.adapter);
    bus->plugFlameMonitor(0, b.adapter);
    auto someConnection = std::make_shared<Connection>(Connection::Type::USB, "x");

    EXPECT_FALSE(scanner.scanNext());
    EXPECT_FALSE(scanner.updateConnection(someConnection));
    EXPECT_TRUE(scanner.scanStop());
    EXPECT_EQ(bus->calls(), 0u);

    ASSERT_TRUE(scanner.scanStart());
    EXPECT_EQ(scanner.updateConnection(someConnection), someConnection);
    ASSERT_TRUE(scanner.scanNext());
    EXPECT_TRUE(scanner.scanStop());
    EXPECT_FALSE(scanner.isScanning());
    EXPECT_FALSE(scanner.scanNext());
}

TEST_F(UsbScannerTest, AnEmptyBusEndsTheScanAtOnce)
{
    EXPECT_TRUE(scanner.scanStart());
    EXPECT_FALSE(scanner.isScanning());
    EXPECT_FALSE(scanner.scanNext());
}

// The connection a scan hands out opens its own device and carries object reads and writes
// there; the other flame monitor on the bus sees none of it.
TEST_F(UsbScannerTest, AScannedConnectionCarriesObjectAccessToItsDevice)
{
    UsbFlameMonitor a;
    UsbFlameMonitor b(secondProfile());
    bus->plugFlameMonitor(0, a.adapter);
    bus->plugFlameMonitor(1, b.adapter);
    ASSERT_TRUE(scanner.scanStart());
    ASSERT_TRUE(scanner.scanNext());
    const auto connectionB = scanner.scanNext();
    ASSERT_TRUE(connectionB);
    const auto framesA = a.objects->framesHandled();

    auto client = std::make_shared<Vexa::TavoClient>();
    ASSERT_TRUE(client->init(connectionB).ok());
    const auto serial = objectOf(client, 24);
    const auto flame = objectOf(client, 2052);
    ASSERT_TRUE(client->read({serial, flame}).ok());
    EXPECT_EQ(serial->data(), b.objects->value(24));
    EXPECT_EQ(flame->data(), b.objects->value(2052));

    auto name = objectOf(client, 148);
    ASSERT_TRUE(name->from(std::string("Boiler 3 left")));
    ASSERT_TRUE(client->write({name}).ok());
    EXPECT_EQ(b.objects->value(148), name->data());
    EXPECT_NE(a.objects->value(148), name->data());
    EXPECT_EQ(a.objects->framesHandled(), framesA);

    // Every frame on the wire was a request of the USB link.
    for (const auto& request : b.adapter->requests()) {
        ASSERT_GE(request.size(), 4u);
        EXPECT_TRUE(request[0] == 0x10 || request[0] == 0x11);
        EXPECT_LE(request.size(), 63u);
    }
}

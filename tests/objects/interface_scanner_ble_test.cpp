// The Bluetooth LE scanner: the connection it builds from an advertisement alone (records,
// merging, company identifiers, device id, signal quality), how it queues, hands out and
// refreshes devices across scans, its discovery restarts and errors, and a connection it found
// carrying object access through the real stack to the simulated device behind the
// advertisement: TavoClient -> PlixClient -> ProtocolBLE -> GattLinkDouble -> BlePeripheral ->
// BlePacketAdapter -> ContainerTransferDevice -> ObjectServer.

#include "objects/ble_advertisement.h"
#include "objects/interface_scanner_ble.h"
#include "objects/orvan_ble_scan.h"
#include "objects/tavo_client.h"

#include "link/interface_availability.h"
#include "sim/ble_advertiser.h"
#include "sim/ble_air.h"
#include "support/log_capture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using Sim::BleAir;
using Sim::DeviceProfile;
using Vexa::Connection;
namespace Advertiser = Sim::BleAdvertiser;

namespace {

// Two addresses that differ only in the last byte; the scanner uses the address text as a
// connection's uuid, so the tests tell devices apart by it.
const QBluetoothAddress AddressA(QStringLiteral("00:1B:44:11:3A:B7"));
const QBluetoothAddress AddressB(QStringLiteral("00:1B:44:11:3A:B8"));

// A flame monitor of another model and state than the profile's default.
DeviceProfile secondProfile()
{
    // Tests built on this profile expect serial SIM0000077, revisions 0x0102 and 0x0203, critical
    // error plus information, flame off and not security-certified. The default gives SIM0000042,
    // 0x0101 and 0x0100, a warning and flame on, so every checked field differs between the two.
    DeviceProfile profile = DeviceProfile::flameMonitor();
    profile.deviceTypeCode = 0x0011723050006000ull; // class 5, MA, not security-certified
    profile.serialNumber = "SIM0000077";
    profile.protocolCommon = 0x0102;
    profile.protocolSpecific = 0x0203;
    profile.deviceStatus = 0x9; // critical error and information
    profile.flameStatus = 0x0;
    return profile;
}

// Fixes the advertised name to "KIVO SIM" and defaults the RSSI to -50, which the signal-quality
// table maps to quality 2.
QBluetoothDeviceInfo advertising(const QBluetoothAddress& address, std::vector<QByteArray> records, int16_t rssi = -50)
{
    return Advertiser::device(address, QStringLiteral("KIVO SIM"), rssi, records);
}

// Lets the scanner's thread deliver what discovery reported.
void deliver()
{
    // Runs a fixed five passes and does not wait. Anything posted later, such as timer restarts or
    // a live peripheral's answers, is left unhandled, so those tests use eventuallyDelivered
    // instead.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Polls the condition and processes events for at most 5 ms per pass until it holds or the limit
// passes. It returns false on time-out so callers can wrap it in ASSERT_TRUE.
template <typename Condition>
bool eventuallyDelivered(Condition condition, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is checked before any events are processed, so one that already holds returns
    // at once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Each test gets a fresh air and an OrvanBLEScan on it, and calls connectionFromDevice directly
// with hand-built device infos. No discovery runs.
class BleScanTest : public ::testing::Test {
protected:
    std::shared_ptr<BleAir> air = std::make_shared<BleAir>();
    OrvanBLEScan scan{air};
};

class BleScannerTest : public ::testing::Test {
protected:
    // Gives tests the discovery double owned by air, so they can inject discovered and updated
    // devices and read back starts, stops and activity.
    Sim::BleDiscoveryDouble& discovery() const { return *air->discovery(); }

    // Members are constructed in declaration order and destroyed in reverse. The capture therefore
    // exists before the scanner and outlives it.
    LogCapture log;
    std::shared_ptr<BleAir> air = std::make_shared<BleAir>();
    // Built on the same air as discovery(), so devices injected there reach this scanner.
    InterfaceScannerBLE scanner{air};
};

} // namespace

TEST_F(BleScanTest, AFullRecordFillsTheConnectionFromTheAdvertisementAlone)
{
    const DeviceProfile profile = DeviceProfile::flameMonitor();
    const auto connection = scan.connectionFromDevice(
        Advertiser::device(AddressA, QStringLiteral("KIVO SIM 42"), -42, {Advertiser::fullRecord(profile, 0x1234)}));
    ASSERT_TRUE(connection);
    // The uuid is the Bluetooth address in text form.
    EXPECT_EQ(connection->uuid(), "00:1B:44:11:3A:B7");
    EXPECT_EQ(connection->deviceInfo().address(), AddressA);
    // The connection keeps the same BleAir pointer; that shared stack is how a found connection
    // later reaches the simulated peripheral.
    EXPECT_EQ(connection->stack(), air);
    const Connection::Information& info = connection->info();
    // Checking the variant index first makes a wrong transport fail this assertion instead of
    // making std::get throw.
    ASSERT_EQ(info.transport.index(), 0u);
    // An RSSI of -42 lies in the -30 to -66 band, which gives quality 2.
    EXPECT_EQ(std::get<Connection::Information::Ble>(info.transport).signalQuality, 2);
    EXPECT_EQ(info.deviceType, Connection::DeviceType::FlameMonitor);
    EXPECT_EQ(info.protocolRevisionCommon, 0x0101);
    EXPECT_EQ(info.protocolRevisionSpecific, 0x0100);
    // The display name comes from the advertised local name, while the device name follows from
    // the record's device id; an id-only record still yields it.
    EXPECT_EQ(info.displayName, "KIVO SIM 42");
    EXPECT_EQ(info.deviceName, "N-MB 2710 TG-1");
    EXPECT_EQ(info.deviceSN, "SIM0000042");
    EXPECT_FALSE(info.hasCriticalError);
    EXPECT_FALSE(info.hasError);
    EXPECT_TRUE(info.hasWarning);
    EXPECT_FALSE(info.hasInformation);
    ASSERT_TRUE(info.flameMonitor.has_value());
    EXPECT_TRUE(info.flameMonitor->flameOn);
    EXPECT_TRUE(info.flameMonitor->securityCertified);
    EXPECT_TRUE(info.flameMonitor->setupFlag);

    // A second profile goes through the same path, so a field that was wrongly taken from defaults
    // would show up here.
    const auto second = scan.connectionFromDevice(advertising(AddressB, {Advertiser::fullRecord(secondProfile())}));
    ASSERT_TRUE(second);
    const Connection::Information& infoB = second->info();
    EXPECT_EQ(infoB.deviceName, "N-MA 1700 TG-0");
    EXPECT_EQ(infoB.deviceSN, "SIM0000077");
    EXPECT_EQ(infoB.protocolRevisionCommon, 0x0102);
    EXPECT_EQ(infoB.protocolRevisionSpecific, 0x0203);
    EXPECT_TRUE(infoB.hasCriticalError);
    EXPECT_FALSE(infoB.hasWarning);
    EXPECT_TRUE(infoB.hasInformation);
    ASSERT_TRUE(infoB.flameMonitor.has_value());
    EXPECT_FALSE(infoB.flameMonitor->flameOn);
    EXPECT_FALSE(infoB.flameMonitor->securityCertified);
}

// The record carries 48 bits of the id; the flame monitors' division is added only for their
// product line.
TEST_F(BleScanTest, TheDeviceIdGetsTheDivisionOnlyForTheFlameMonitorProductLine)
{
    const auto full = BleAdvertisement::decode({Advertiser::fullRecord(DeviceProfile::flameMonitor())});
    ASSERT_TRUE(full);
    // The high 32 and low 16 bits hold the record's 48 bits. deviceId() puts 0x0011 above
    // 0x723061116000, giving 0x0011723061116000.
    EXPECT_EQ(full->deviceIdHigh, 0x72306111u);
    EXPECT_EQ(full->deviceIdLow, 0x6000);
    EXPECT_EQ(full->deviceId(), 0x0011723061116000ull);

    // An id outside the flame monitors' product line comes back unchanged, with its top 16 bits
    // zero.
    const auto other = BleAdvertisement::decode({Advertiser::idRecord(0x0000123456789ABCull)});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->deviceId(), 0x0000123456789ABCull);

    // Such a device still yields a connection, but as OtherDevice, with no device name and no
    // flame-monitor facts.
    const auto connection = scan.connectionFromDevice(advertising(AddressA, {Advertiser::idRecord(0x0000123456789ABCull)}));
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->info().deviceType, Connection::DeviceType::OtherDevice);
    EXPECT_TRUE(connection->info().deviceName.empty());
    EXPECT_FALSE(connection->info().flameMonitor.has_value());
}

TEST_F(BleScanTest, RecordsOfOneDeviceAreMergedInTheOrderQtListsThem)
{
    DeviceProfile profile = DeviceProfile::flameMonitor();
    // Id and flags in separate records.
    auto split = scan.connectionFromDevice(advertising(
        AddressA, {Advertiser::idRecord(profile.deviceTypeCode), Advertiser::flagsRecord(0x8004)}));
    // The id record supplies the name, and the flags record supplies error and flame. Serial and
    // revisions keep their defaults because neither record carries them.
    ASSERT_TRUE(split);
    EXPECT_EQ(split->info().deviceName, "N-MB 2710 TG-1");
    EXPECT_TRUE(split->info().hasError);
    EXPECT_TRUE(split->info().flameMonitor->flameOn);
    EXPECT_TRUE(split->info().deviceSN.empty());
    EXPECT_EQ(split->info().protocolRevisionCommon, 0);

    // A later record overwrites the fields it carries.
    auto overwritten = scan.connectionFromDevice(
        advertising(AddressA, {Advertiser::fullRecord(profile), Advertiser::flagsRecord(0x0001)}));
    // The flags record after the full record replaces the status and flame fields, while the
    // serial from the full record survives.
    ASSERT_TRUE(overwritten);
    EXPECT_TRUE(overwritten->info().hasInformation);
    EXPECT_FALSE(overwritten->info().hasWarning);
    EXPECT_FALSE(overwritten->info().flameMonitor->flameOn);
    EXPECT_EQ(overwritten->info().deviceSN, "SIM0000042");

    // The decision rests on the last byte array: 5 bytes is no record, whatever came before.
    const QBluetoothDeviceInfo lastIsNoRecord =
        advertising(AddressA, {Advertiser::fullRecord(profile), QByteArray(5, '\x01')});
    // Confirms that the 5-byte array really is the last value Qt lists under the maker's
    // identifier, so the next check tests the case it names.
    ASSERT_EQ(lastIsNoRecord.manufacturerData().values(BleAdvertisement::MakerCompanyId).last().size(), 5);
    EXPECT_FALSE(scan.connectionFromDevice(lastIsNoRecord));
    // ... while a 5-byte array before a record is merely skipped.
    EXPECT_TRUE(scan.connectionFromDevice(advertising(AddressA, {QByteArray(5, '\x01'), Advertiser::fullRecord(profile)})));
}

TEST_F(BleScanTest, DevicesWithoutAUsableRecordGiveNoConnection)
{
    const QByteArray record = Advertiser::fullRecord(DeviceProfile::flameMonitor());
    // A record is only read for a Low Energy device; a classic BaseRate configuration is refused
    // even with a valid record.
    QBluetoothDeviceInfo classic = advertising(AddressA, {record});
    classic.setCoreConfigurations(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    EXPECT_FALSE(scan.connectionFromDevice(classic));
    // No manufacturer data, a record under a different company identifier, and a 23-byte array of
    // zeros each give no connection.
    EXPECT_FALSE(scan.connectionFromDevice(advertising(AddressA, {})));
    EXPECT_FALSE(scan.connectionFromDevice(Advertiser::device(AddressA, "x", -50, {record}, 0x004C)));
    EXPECT_FALSE(scan.connectionFromDevice(advertising(AddressA, {QByteArray(23, '\0')})));
}

// Records under 0xFFFF count only for a device that has none under the maker's identifier.
TEST_F(BleScanTest, TheUnassignedCompanyIdentifierIsTheFallback)
{
    const QByteArray makers = Advertiser::fullRecord(DeviceProfile::flameMonitor());
    const QByteArray unassigned = Advertiser::fullRecord(secondProfile());
    // With nothing under the maker's identifier, the record under 0xFFFF is used, as the serial of
    // the second profile shows.
    auto fallback = scan.connectionFromDevice(Advertiser::device(AddressA, "x", -50, {unassigned}, 0xFFFF));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->info().deviceSN, "SIM0000077");

    QBluetoothDeviceInfo both = advertising(AddressA, {makers});
    // The same device carries both records; the maker's record wins, as the default profile's
    // serial shows.
    both.setManufacturerData(0xFFFF, unassigned);
    auto preferred = scan.connectionFromDevice(both);
    ASSERT_TRUE(preferred);
    EXPECT_EQ(preferred->info().deviceSN, "SIM0000042");
}

TEST_F(BleScanTest, SerialNumbersAreTheTenCharactersWhole)
{
    DeviceProfile profile = DeviceProfile::flameMonitor();
    // A five-character serial with a NUL inside it.
    profile.serialNumber = std::string("AB\0CD", 5);
    const auto connection = scan.connectionFromDevice(advertising(AddressA, {Advertiser::fullRecord(profile)}));
    ASSERT_TRUE(connection);
    // The record pads the serial to ten bytes and the scanner keeps all ten as they are. It
    // neither stops at the first NUL nor trims the padding.
    EXPECT_EQ(connection->info().deviceSN, std::string("AB\0CD\0\0\0\0\0", 10));
}

TEST_F(BleScanTest, SignalQualityFollowsTheRssi)
{
    // Bands: -29 and above, including a positive 20, gives 3; -30 to -66 gives 2; -67 to -69 gives
    // 1; -70 and below gives 0. Each row pair probes both sides of a band edge.
    const std::vector<std::pair<int16_t, int32_t>> rows{{0, 3},   {-29, 3}, {-30, 2}, {-66, 2}, {-67, 1},
                                                         {-69, 1}, {-70, 0}, {-100, 0}, {20, 3}};
    const QByteArray record = Advertiser::fullRecord(DeviceProfile::flameMonitor());
    for (const auto& [rssi, quality] : rows) {
        const auto connection = scan.connectionFromDevice(advertising(AddressA, {record}, rssi));
        ASSERT_TRUE(connection) << rssi;
        EXPECT_EQ(std::get<Connection::Information::Ble>(connection->info().transport).signalQuality, quality) << rssi;
    }
}

TEST_F(BleScannerTest, ScanningDiscoversWithTheLowEnergyMethodUntilStopped)
{
    EXPECT_FALSE(scanner.isScanning());
    // Before a start there is no queue, so scanNext gives nothing.
    EXPECT_FALSE(scanner.scanNext());
    ASSERT_TRUE(scanner.scanStart());
    EXPECT_TRUE(scanner.isScanning());
    ASSERT_EQ(discovery().starts().size(), 1u);
    EXPECT_EQ(discovery().starts()[0], QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // In Qt, a Low Energy discovery time-out of 0 means discovery runs until it is stopped.
    EXPECT_EQ(discovery().lowEnergyTimeout(), 0);
    EXPECT_TRUE(scanner.scanStart()); // already scanning: nothing new
    EXPECT_EQ(discovery().starts().size(), 1u);

    EXPECT_TRUE(scanner.scanStop());
    EXPECT_FALSE(scanner.isScanning());
    EXPECT_FALSE(discovery().isActive());
}

TEST_F(BleScannerTest, DevicesAreHandedOutOnceInArrivalOrder)
{
    ASSERT_TRUE(scanner.scanStart());
    const QByteArray record = Advertiser::fullRecord(DeviceProfile::flameMonitor());
    discovery().discover(advertising(AddressB, {record}));
    // A's 5-byte array gives no connection and is dropped. A's valid record is queued after B, and
    // B's second sighting is not queued again.
    discovery().discover(advertising(AddressA, {QByteArray(5, '\0')})); // no flame monitor
    discovery().discover(advertising(AddressA, {record}));
    discovery().discover(advertising(AddressB, {record}, -80)); // seen again
    deliver();

    const auto first = scanner.scanNext();
    const auto second = scanner.scanNext();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->uuid(), "00:1B:44:11:3A:B8");
    EXPECT_EQ(second->uuid(), "00:1B:44:11:3A:B7");
    EXPECT_FALSE(scanner.scanNext());
    // The connection handed out is the first one built for the device.
    EXPECT_EQ(std::get<Connection::Information::Ble>(first->info().transport).signalQuality, 2);
}

TEST_F(BleScannerTest, UpdatesRefreshConnectionsAlreadyHandedOut)
{
    ASSERT_TRUE(scanner.scanStart());
    DeviceProfile profile = DeviceProfile::flameMonitor();
    discovery().discover(advertising(AddressA, {Advertiser::fullRecord(profile)}, -40));
    deliver();
    const auto shown = scanner.scanNext();
    ASSERT_TRUE(shown);
    // With no newer advertisement, updateConnection returns the very same pointer.
    EXPECT_EQ(scanner.updateConnection(shown), shown);

    profile.flameStatus = 0;
    // The -68 sighting falls in quality band 1, and the flame is now off.
    discovery().update(advertising(AddressA, {Advertiser::fullRecord(profile)}, -68));
    deliver();
    // An update for a device already handed out queues nothing new.
    EXPECT_FALSE(scanner.scanNext());
    const auto fresh = scanner.updateConnection(shown);
    ASSERT_TRUE(fresh);
    // The refresh is a new Connection object for the same device, carrying the newer RSSI and
    // status.
    EXPECT_NE(fresh, shown);
    EXPECT_EQ(fresh->uuid(), shown->uuid());
    EXPECT_EQ(std::get<Connection::Information::Ble>(fresh->info().transport).signalQuality, 1);
    EXPECT_FALSE(fresh->info().flameMonitor->flameOn);

    // A device first heard of through an update is handed out once; later updates only
    // refresh it.
    discovery().update(advertising(AddressB, {Advertiser::fullRecord(profile)}, -40));
    // B's second update, at -75 dBm, only refreshes B. updateConnection on B then shows quality 0.
    discovery().update(advertising(AddressB, {Advertiser::fullRecord(profile)}, -75));
    deliver();
    const auto updatedFirst = scanner.scanNext();
    ASSERT_TRUE(updatedFirst);
    EXPECT_EQ(updatedFirst->uuid(), "00:1B:44:11:3A:B8");
    EXPECT_FALSE(scanner.scanNext());
    EXPECT_EQ(std::get<Connection::Information::Ble>(scanner.updateConnection(updatedFirst)->info().transport).signalQuality,
              0);

    EXPECT_TRUE(scanner.scanStop());
    // After a stop, updateConnection gives nothing, even for a device seen during that scan.
    EXPECT_FALSE(scanner.updateConnection(shown));
}

// A new scan lists every device in range again, also those a scan before already listed, and
// nothing left over from the scan before.
TEST_F(BleScannerTest, ANewScanListsDevicesSeenBeforeAgain)
{
    const QByteArray record = Advertiser::fullRecord(DeviceProfile::flameMonitor());
    ASSERT_TRUE(scanner.scanStart());
    discovery().discover(advertising(AddressA, {record}));
    discovery().discover(advertising(AddressB, {record}));
    deliver();
    // Only A is taken from the queue; B is still queued when the scan stops.
    ASSERT_TRUE(scanner.scanNext());
    ASSERT_TRUE(scanner.scanStop());

    ASSERT_TRUE(scanner.scanStart());
    discovery().discover(advertising(AddressA, {record}));
    deliver();
    // A is handed out again although the first scan already handed it out, and B's leftover entry
    // is not.
    const auto again = scanner.scanNext();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->uuid(), "00:1B:44:11:3A:B7");
    EXPECT_FALSE(scanner.scanNext()); // B is not in range any more
}

TEST_F(BleScannerTest, DiscoveryIsRestartedWhileScanning)
{
    // The second argument shortens the interval between discovery restarts so several happen
    // within the wait.
    InterfaceScannerBLE fast(air, 5ms);
    ASSERT_TRUE(fast.scanStart());
    Sim::BleDiscoveryDouble& agent = *air->discovery();
    // At least three starts means the initial start plus two restarts.
    ASSERT_TRUE(eventuallyDelivered([&] { return agent.starts().size() >= 3; }));
    // Each restart stops discovery and starts it again with the agent's default methods.
    EXPECT_GE(agent.stops(), 2);
    // A restart passes no method, unlike the first start with LowEnergyMethod.
    EXPECT_EQ(agent.starts()[1], std::nullopt);
    EXPECT_TRUE(agent.isActive());
    EXPECT_TRUE(fast.scanStop());
}

// An error stops discovery; scanning is still reported (the restart timer runs) but nothing
// is restarted until the next start.
TEST_F(BleScannerTest, ADiscoveryErrorIsLoggedAndStopsDiscoveryUntilTheNextStart)
{
    InterfaceScannerBLE fast(air, 5ms);
    ASSERT_TRUE(fast.scanStart());
    Sim::BleDiscoveryDouble& agent = *air->discovery();
    // The double reports an input/output error to the scanner.
    agent.fail(QBluetoothDeviceDiscoveryAgent::InputOutputError);
    ASSERT_TRUE(eventuallyDelivered([&] { return !agent.isActive(); }));
    // The error is logged under OrvanBLEScan::scanError() with the enum value's full name.
    EXPECT_TRUE(log.contains("OrvanBLEScan::scanError(): An error happened: QBluetoothDeviceDiscoveryAgent::InputOutputError"));
    // Starts are counted after discovery has stopped. Fifty milliseconds of events, about ten
    // restart intervals, must not add any.
    const size_t starts = agent.starts().size();
    const auto until = std::chrono::steady_clock::now() + 50ms;
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(agent.starts().size(), starts);
    EXPECT_TRUE(fast.isScanning());

    EXPECT_TRUE(fast.scanStop());
    EXPECT_FALSE(fast.isScanning());
    // After a stop, a new start brings discovery back.
    EXPECT_TRUE(fast.scanStart());
    EXPECT_TRUE(agent.isActive());
}

TEST(BleAvailability, NeedsAValidAdapterThatIsNotPoweredOff)
{
    // Going by the labels, each adapter pair gives whether it is valid and whether it is powered
    // off.
    struct Row {
        const char* what;
        std::vector<Vexa::BleAdapterState> adapters;
        bool available;
    };
    const std::vector<Row> rows{
        {"no adapter", {}, false},
        {"an invalid adapter", {{false, false}}, false},
        {"a powered-off adapter", {{true, true}}, false},
        {"a powered adapter", {{true, false}}, true},
        {"one usable among others", {{false, false}, {true, true}, {true, false}}, true},
    };
    for (const auto& row : rows) {
        // A fresh BleAir per row, so adapters from one row never carry into the next.
        BleAir air;
        air.setAdapters(row.adapters);
        // One valid, powered adapter among unusable ones is enough.
        EXPECT_EQ(InterfaceAvailability::checkBLE(air), row.available) << row.what;
    }
}

// A device found by the scanner is reached over the connection the scanner built, through
// the whole stack, and identifies itself as it advertised.
TEST(BleScannerLink, AScannedDeviceIsReachedThroughTheWholeStack)
{
    auto air = std::make_shared<BleAir>();
    Sim::BleFlameMonitor monitor(AddressA, secondProfile());
    // The monitor's peripheral is put on the air so discovery reports its advertisement.
    air->add(monitor.peripheral);
    InterfaceScannerBLE scanner(air);
    ASSERT_TRUE(scanner.scanStart());
    std::shared_ptr<Connection> found;
    // The assignment inside the condition keeps the connection that ended the wait in found.
    ASSERT_TRUE(eventuallyDelivered([&] { return (found = scanner.scanNext()) != nullptr; }));
    // Scanning stops before the client connects; the found connection stays usable after the stop.
    ASSERT_TRUE(scanner.scanStop());
    EXPECT_EQ(found->info().deviceSN, "SIM0000077");

    Vexa::TavoClient client;
    ASSERT_TRUE(client.init(found).ok());
    const Vexa::NetworkObjectList identity = client.identifyDevice();
    ASSERT_FALSE(identity.empty());
    // Object 24 holds the serial; only its first ten characters are compared with what was
    // advertised.
    EXPECT_EQ(identity.get(24)->to<std::string>().substr(0, 10), "SIM0000077");
    // Object 20 holds the full device type code set in secondProfile.
    EXPECT_EQ(identity.get(20)->to<uint64_t>(), 0x0011723050006000ull);
    // Exactly one connection reached the peripheral: scanning never connected, only the client
    // did.
    EXPECT_EQ(monitor.peripheral->connections(), 1u);
}

// The scanner factory, the device type test of a scan and the scanner that invents Modbus TCP
// devices.

#include "objects/interface_scanner.h"
#include "objects/interface_scanner_ble.h"
#include "objects/interface_scanner_dummy.h"
#include "objects/interface_scanner_modbus_rtu.h"
#include "objects/interface_scanner_usb.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using Vexa::Connection;

// The factory gives each connection type its own scanner class, and Modbus TCP gets the dummy
// scanner. None and the cast value 7 both yield a null pointer, and every scanner made this way
// starts out not scanning.
TEST(InterfaceScanner, FactoryMakesTheScannerOfEachKind)
{
    EXPECT_TRUE(dynamic_cast<InterfaceScannerUSB*>(InterfaceScanner::create(Connection::Type::USB).get()));
    auto rtu = InterfaceScanner::create(Connection::Type::ModbusRTU);
    ASSERT_TRUE(dynamic_cast<InterfaceScannerModbusRTU*>(rtu.get()));
    EXPECT_FALSE(rtu->isScanning());
    // Without scanStart, the Modbus RTU scanner hands out nothing.
    EXPECT_FALSE(rtu->scanNext());
    // On the machine's Bluetooth stack (which may have no adapter): made, not scanning.
    auto ble = InterfaceScanner::create(Connection::Type::BLE);
    ASSERT_TRUE(dynamic_cast<InterfaceScannerBLE*>(ble.get()));
    EXPECT_FALSE(ble->isScanning());
    auto tcp = InterfaceScanner::create(Connection::Type::ModbusTCP);
    ASSERT_TRUE(dynamic_cast<InterfaceScannerDummy*>(tcp.get()));
    EXPECT_FALSE(tcp->isScanning());
    EXPECT_FALSE(InterfaceScanner::create(Connection::Type::None));
    EXPECT_FALSE(InterfaceScanner::create(static_cast<Connection::Type>(7)));
}

TEST(InterfaceScanner, DeviceTypeFollowsTheProductLineAlone)
{
    // Only one digit group of the id decides the type. The first three rows share that group while
    // their other digits change, and all are FlameMonitor. The same digits shifted into another
    // group, a changed group, or zero all give OtherDevice.
    const std::vector<std::pair<uint64_t, Connection::DeviceType>> rows{
        {0x0011723061116000ull, Connection::DeviceType::FlameMonitor},
        {0x0099723000000000ull, Connection::DeviceType::FlameMonitor}, // any division
        {0x0000723000000000ull, Connection::DeviceType::FlameMonitor},
        {0x0011723100000000ull, Connection::DeviceType::OtherDevice},
        {0x0000000072300000ull, Connection::DeviceType::OtherDevice}, // 7230 in another group
        {0, Connection::DeviceType::OtherDevice},
    };
    for (const auto& [id, type] : rows)
        EXPECT_EQ(InterfaceScanner::deviceIdToDeviceType(id), type) << std::hex << id;
}

namespace {

// The record of one handed-out connection: its uuid as the name, its IP address, and its full
// information. Keeping them as values lets scans be compared after the connections themselves are
// released.
struct Invented {
    std::string name;
    std::string address;
    Connection::Information info;
};

// Runs a whole dummy scan; the pauses it asked for land in `pauses`.
std::vector<Invented> scanAll(InterfaceScannerDummy& scanner)
{
    std::vector<Invented> found;
    EXPECT_TRUE(scanner.scanStart());
    // The loop ends at the first null scanNext returns, which is how the dummy signals the end of
    // its devices.
    while (auto connection = scanner.scanNext()) {
        // get_if gives null for any other transport, and the address then falls back to the empty
        // string.
        const auto* tcp = std::get_if<Connection::Information::ModbusTcp>(&connection->info().transport);
        found.push_back({std::string(connection->uuid()), tcp ? tcp->ipAddress : "", connection->info()});
    }
    return found;
}

bool sameInfo(const Connection::Information& a, const Connection::Information& b)
{
    // Compares only the display name, serial, four status flags and two flame monitor fields, not
    // deviceName, type, transport or setupFlag. Both sides are expected to carry a flameMonitor.
    return a.displayName == b.displayName && a.deviceSN == b.deviceSN && a.hasCriticalError == b.hasCriticalError &&
           a.hasError == b.hasError && a.hasWarning == b.hasWarning && a.hasInformation == b.hasInformation &&
           a.flameMonitor->flameOn == b.flameMonitor->flameOn &&
           a.flameMonitor->securityCertified == b.flameMonitor->securityCertified;
}

} // namespace

// The engine's first output at its default seed is 3499211612, which makes the count
// 5 + 3499211612 mod 6 = 7.
TEST(InterfaceScannerDummy, InventsSevenModbusTcpDevicesFromItsFixedSeed)
{
    std::vector<std::chrono::milliseconds> pauses;
    // Each pause the scanner asks for is recorded instead of slept, so the timing can be checked
    // without waiting.
    InterfaceScannerDummy scanner(Connection::Type::ModbusTCP, [&](auto d) { pauses.push_back(d); });
    // A scan that was never started hands out nothing.
    EXPECT_FALSE(scanner.scanNext());

    const auto found = scanAll(scanner);
    ASSERT_EQ(found.size(), 7u);
    // One 200 ms pause is requested per device, so seven devices give seven pauses.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(7, std::chrono::milliseconds(200)));
    EXPECT_FALSE(scanner.isScanning());

    // Requires the version digit 4 and a variant digit of 8, 9, a or b.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::regex address(R"((\d+)\.(\d+)\.(\d+)\.(\d+))");
    std::set<std::string> names;
    for (const auto& device : found) {
        EXPECT_TRUE(std::regex_match(device.name, uuid)) << device.name;
        names.insert(device.name);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(device.address, parts, address)) << device.address;
        for (size_t i = 1; i <= 4; ++i) {
            const int part = std::stoi(parts[i]);
            EXPECT_GE(part, 10) << device.address;
            EXPECT_LE(part, 254) << device.address;
        }
        // scanAll found an IP address, so the transport was ModbusTcp, and this pins it to
        // alternative 3 of the variant.
        EXPECT_EQ(device.info.transport.index(), 3u);
        EXPECT_TRUE(std::regex_match(device.info.displayName, std::regex("ORVAN #\\d{7}"))) << device.info.displayName;
        EXPECT_TRUE(std::regex_match(device.info.deviceSN, std::regex("\\d{7}"))) << device.info.deviceSN;
        EXPECT_EQ(device.info.deviceName, "KIVO Device");
        // The device is typed OtherDevice even though it carries flame monitor fields.
        EXPECT_EQ(device.info.deviceType, Connection::DeviceType::OtherDevice);
        ASSERT_TRUE(device.info.flameMonitor.has_value());
        EXPECT_TRUE(device.info.flameMonitor->setupFlag);
    }
    // The set has one entry per device, so all seven uuids differ.
    EXPECT_EQ(names.size(), found.size());
}

TEST(InterfaceScannerDummy, EveryScannerInventsTheSameDevicesAndStoppingDoesNotEndTheScan)
{
    // Every scanner starts from the same fixed seed, so a second scanner must repeat the first
    // one's devices in the same order.
    auto noPause = [](std::chrono::milliseconds) {};
    InterfaceScannerDummy first(Connection::Type::ModbusTCP, noPause);
    const auto reference = scanAll(first);

    InterfaceScannerDummy second(Connection::Type::ModbusTCP, noPause);
    ASSERT_TRUE(second.scanStart());
    // A braced list evaluates its elements left to right, so the first two devices stay in order.
    std::vector<std::shared_ptr<Connection>> again{second.scanNext(), second.scanNext()};
    EXPECT_TRUE(second.scanStop());
    // scanStop returns true but does not end the scan, and scanNext goes on to the remaining five
    // devices.
    EXPECT_TRUE(second.isScanning());
    while (auto connection = second.scanNext())
        again.push_back(connection);

    ASSERT_EQ(again.size(), reference.size());
    for (size_t i = 0; i < again.size(); ++i) {
        ASSERT_TRUE(again[i]);
        EXPECT_EQ(again[i]->uuid(), reference[i].name) << i;
        EXPECT_TRUE(sameInfo(again[i]->info(), reference[i].info)) << i;
    }
}

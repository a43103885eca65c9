// ConnectedDeviceInfo read from the simulated flame monitor through the real stack:
// DeviceFactsReader -> TavoClient (-> TavoService) -> [SecureComClient ->] PlixClient ->
// InProcessTransport -> ContainerTransferDevice -> [SecureSessionServer ->] ObjectServer.

#include "session/connected_device_info.h"

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/role_objects.h"
#include "sim/secure_session_rig.h"
#include "support/test_pki.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

using Sim::DeviceProfile;
namespace Roles = Sim::RoleBits;

namespace {

// The moment the reader takes as now: 2024-03-05 14:07:09.250 UTC.
const Time::Point kNow = Time::fromMSecsSinceEpoch(1709647629250);
constexpr int64_t kNowSeconds = 1709647629;

// A little-endian number from the simulator's bytes of an object, decoded here on its own.
uint64_t littleEndian(const std::optional<std::vector<uint8_t>>& bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; bytes && i < bytes->size() && i < 8; ++i)
        value |= static_cast<uint64_t>((*bytes)[i]) << (8 * i);
    return value;
}

// A text object's bytes up to the first NUL.
std::string text(const std::optional<std::vector<uint8_t>>& bytes)
{
    std::string value(bytes->begin(), bytes->end());
    return value.substr(0, value.find('\0'));
}

// The bytes as one big-endian hexadecimal number without leading zeros.
std::string hex(const std::optional<std::vector<uint8_t>>& bytes)
{
    std::string value;
    char pair[3];
    for (const uint8_t b : *bytes) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(b));
        value += pair;
    }
    const auto first = value.find_first_not_of('0');
    return first == std::string::npos ? "0" : value.substr(first);
}

class DeviceFactsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    void connect(DeviceProfile profile = DeviceProfile::flameMonitor())
    {
        rig = std::make_unique<Sim::SecureSessionRig>(*sPki, 64, std::move(profile));
        client = std::make_shared<Vexa::TavoClient>();
        ASSERT_TRUE(client->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim"), rig->transport)
                        .ok());
        Sim::loadToolCertificates(client->certStore(), *sPki);
    }

    void TearDown() override
    {
        if (serviceThread.joinable()) {
            service->stop();
            serviceThread.join();
        }
    }

    std::optional<std::vector<uint8_t>> device(uint16_t id) const { return rig->objectServer->value(id); }

    // Every device-read field except the BLE name, the setup progress and the roles, against
    // the simulator's objects.
    void expectFactsOfTheDevice(const ConnectedDeviceInfo& info) const
    {
        EXPECT_EQ(info.deviceType, littleEndian(device(20)));
        EXPECT_EQ(info.protocolRevisionCommon, littleEndian(device(129)));
        EXPECT_EQ(info.protocolRevisionSpecific, littleEndian(device(130)));
        EXPECT_EQ(info.serialNumber, text(device(24)));
        EXPECT_EQ(info.safetyTag, littleEndian(device(2048)));
        EXPECT_EQ(info.siliconSerialNumber, hex(device(29)));
        EXPECT_EQ(info.primaryFirmwareRevision, littleEndian(device(34)));
        EXPECT_EQ(info.secondaryFirmwareRevision, littleEndian(device(36)));
        EXPECT_EQ(info.safetyKernelFirmwareVersion, littleEndian(device(2059)));
        EXPECT_EQ(info.deviceClock.base, kNowSeconds - static_cast<int64_t>(littleEndian(device(2640))));
        EXPECT_EQ(info.deviceClock.minimum, littleEndian(device(2646)));
    }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    std::unique_ptr<Sim::SecureSessionRig> rig;
    std::shared_ptr<Vexa::TavoClient> client;
    std::shared_ptr<Vexa::TavoService> service;
    std::thread serviceThread;
};

} // namespace

// An anonymous USB session reads every fact and the role objects over the plain link.
TEST_F(DeviceFactsTest, EveryFieldEqualsTheDevicesObjects)
{
    connect();
    ConnectedDeviceInfo info;
    info.deviceName = "kept";
    info.deviceId = "also kept";
    ASSERT_TRUE(DeviceFactsReader(client, nullptr, [] { return kNow; }).read(info));

    expectFactsOfTheDevice(info);
    EXPECT_EQ(info.bleName, text(device(148)));
    EXPECT_EQ(info.setupProgress, littleEndian(device(2062)));
    EXPECT_EQ(info.activeRoles.toInt(), littleEndian(device(6040)));
    EXPECT_EQ(info.anonymousModbusRoles, littleEndian(device(6042)));
    EXPECT_EQ(info.anonymousUsbRoles, littleEndian(device(6044)));
    EXPECT_EQ(info.anonymousBleRoles, littleEndian(device(6046)));
    EXPECT_EQ(info.anonymousPairedBleRoles, littleEndian(device(6048)));

    // The same facts as the simulated device's profile states them.
    const DeviceProfile profile = DeviceProfile::flameMonitor();
    EXPECT_EQ(info.deviceType, 0x0011723061116000u); // little-endian, not the BCD digits reversed
    EXPECT_EQ(info.protocolRevisionCommon, profile.protocolCommon);
    EXPECT_EQ(info.protocolRevisionSpecific, profile.protocolSpecific);
    EXPECT_EQ(info.bleName, "KIVO SIM 42");
    EXPECT_EQ(info.serialNumber, "SIM0000042");
    EXPECT_EQ(info.siliconSerialNumber, "7f6e5d4c3b2a100"); // the stored bytes 07 F6 E5 .. 00 read first byte first
    EXPECT_EQ(info.safetyTag, profile.safetyTag);
    EXPECT_EQ(info.primaryFirmwareRevision, profile.primaryFirmware);
    EXPECT_EQ(info.secondaryFirmwareRevision, profile.secondaryFirmware);
    EXPECT_EQ(info.safetyKernelFirmwareVersion, profile.safetyKernelFirmware);
    EXPECT_EQ(info.deviceClock.base, kNowSeconds - profile.operationalTime);
    EXPECT_EQ(info.deviceClock.minimum, profile.validTimeMinimum);
    EXPECT_EQ(info.setupProgress, profile.setupProgress);
    EXPECT_EQ(info.activeRoles.toInt(), Roles::Operator | Roles::Technician | Roles::Usb);
    EXPECT_EQ(info.anonymousModbusRoles, Roles::ControlSystem | Roles::Modbus);
    EXPECT_EQ(info.anonymousUsbRoles, Roles::Operator | Roles::Technician | Roles::Usb);
    EXPECT_EQ(info.anonymousBleRoles, 0u);
    EXPECT_EQ(info.anonymousPairedBleRoles, Roles::Operator | Roles::Technician | Roles::Ble);

    // Not the reader's fields.
    EXPECT_EQ(info.deviceName, "kept");
    EXPECT_EQ(info.deviceId, "also kept");
    EXPECT_FALSE(info.isNewDevice);
}

// The clock base is the moment of the read minus the operating time, in whole seconds.
TEST_F(DeviceFactsTest, ClockBaseIsNowMinusTheOperatingTime)
{
    connect();
    ASSERT_TRUE(rig->objectServer->setValue(2640, {0x10, 0x0E, 0x00, 0x00})); // 3600 s
    const Time::Point before = Time::now();
    ConnectedDeviceInfo info;
    const DeviceFactsReader reader(client); // the computer's clock
    ASSERT_TRUE(reader.readFacts(info, reader.identify()));
    const Time::Point after = Time::now();
    EXPECT_GE(info.deviceClock.base, Time::toSeconds(before) - 3600);
    EXPECT_LE(info.deviceClock.base, Time::toSeconds(after) - 3600);
    // A relative device time of 7200 s lies two hours after the device's start.
    EXPECT_EQ(info.deviceClock.toUtc(7200), info.deviceClock.base + 7200);
}

// Devices that leave objects out of their identification.
TEST_F(DeviceFactsTest, IdentificationWithoutSomeObjects)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> identifyIds;
        std::string bleName;
        uint16_t setupProgress;
    };
    const Case table[] = {
        // No setup progress reported: 4. No BLE name among the objects: empty.
        {"no setup progress", {20, 129, 130, 24, 29, 276, 2052}, "", 4},
        // Identify names nothing: the identification objects are read one by one, which
        // never includes the setup progress.
        {"empty identification", {}, "KIVO SIM 42", 4},
        {"complete", {20, 129, 130, 148, 24, 29, 276, 2052, 2062}, "KIVO SIM 42", 2},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        DeviceProfile profile = DeviceProfile::flameMonitor();
        profile.identifyIds = c.identifyIds;
        profile.setupProgress = 2; // a reported progress differs from the one assumed
        connect(profile);
        ConnectedDeviceInfo info;
        ASSERT_TRUE(DeviceFactsReader(client, nullptr, [] { return kNow; }).read(info));
        EXPECT_EQ(info.deviceType, profile.deviceTypeCode);
        EXPECT_EQ(info.protocolRevisionCommon, profile.protocolCommon);
        EXPECT_EQ(info.siliconSerialNumber, "7f6e5d4c3b2a100");
        EXPECT_EQ(info.bleName, c.bleName);
        EXPECT_EQ(info.setupProgress, c.setupProgress);
        expectFactsOfTheDevice(info);
    }
}

// A failed read changes nothing: the facts all or nothing, the roles likewise.
TEST_F(DeviceFactsTest, UnreadableFactsOrRolesLeaveTheRecordAsItWas)
{
    connect();
    const DeviceFactsReader reader(client, nullptr, [] { return kNow; });
    ConnectedDeviceInfo info;
    info.activeRoles = UserManagement::Roles(0x40);
    info.anonymousUsbRoles = 0x41;
    info.safetyTag = 0x42;
    const ConnectedDeviceInfo before = info;

    // Without Operator and Technician the safety kernel version (2059) and the role objects
    // may not be read.
    rig->objectServer->setAnonymousRoles(Sim::Interface::Usb, Roles::ControlSystem | Roles::Usb);
    const auto identification = reader.identify();
    EXPECT_FALSE(identification.empty());
    EXPECT_FALSE(reader.readFacts(info, identification));
    EXPECT_EQ(info, before);
    EXPECT_FALSE(reader.readRoles(info));
    EXPECT_EQ(info, before);
    EXPECT_FALSE(reader.read(info));
    EXPECT_EQ(info, before);

    // Facts readable, roles not: the facts are filled, the role fields stay.
    rig->objectServer->setAnonymousRoles(Sim::Interface::Usb, Roles::ControlSystem | Roles::Technician | Roles::Usb);
    rig->objectServer->define({6040, 4, Roles::SecurityAdmin, 0}); // now only for administrators
    EXPECT_FALSE(reader.read(info));
    expectFactsOfTheDevice(info);
    EXPECT_EQ(info.activeRoles, before.activeRoles);
    EXPECT_EQ(info.anonymousUsbRoles, before.anonymousUsbRoles);
}

// After a login the facts and roles come through the request queue, on its own thread, over
// the encrypted link; Active Roles then holds the logged-in user's roles.
TEST_F(DeviceFactsTest, ThroughTheRequestQueueOfALoggedInSession)
{
    connect();
    rig->loginServer->addAccount(Sim::Account::user("admin", Roles::SecurityAdmin | Roles::Technician).withPassword("pw"));
    client->authentication()->onAccountRequested(
        [] { return std::optional<Vexa::Authenticator::AccountId>(std::string("admin")); });
    client->authentication()->onPasswordRequested([] { return std::optional<std::string>("pw"); });
    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    ASSERT_TRUE(client->isSecure());

    service = std::make_shared<Vexa::TavoService>(client, client->dataMap());
    serviceThread = std::thread([s = service] { s->exec(); });
    while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
        std::this_thread::yield();
    const auto framesBefore = rig->objectServer->framesHandled();

    ConnectedDeviceInfo info;
    const DeviceFactsReader reader(client, service, [] { return kNow; });
    ASSERT_TRUE(reader.read(info));
    expectFactsOfTheDevice(info);
    EXPECT_EQ(info.setupProgress, littleEndian(device(2062)));
    EXPECT_EQ(info.activeRoles.toInt(), Roles::SecurityAdmin | Roles::Technician);
    EXPECT_EQ(info.anonymousUsbRoles, Roles::Operator | Roles::Technician | Roles::Usb);
    // Identify, the facts and the roles: three requests.
    EXPECT_EQ(rig->objectServer->framesHandled(), framesBefore + 3);
    EXPECT_EQ(service->errorCounter(), 0u);
}

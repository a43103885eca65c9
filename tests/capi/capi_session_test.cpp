// Scanning, connecting, disconnecting, the identity queries and the last-error getters of the
// flat interface, on simulated flame monitors behind the USB stand-in.

#include "capi_rig.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

using CapiRig::Rig;

struct SessionEdgeCase {
    const char* name;
    std::function<void(Rig&)> check;
};

// gtest names a case by this.
void PrintTo(const SessionEdgeCase& edge, std::ostream* out)
{
    *out << edge.name;
}

Vexa::Capi::Session* sessionIn(uint32_t slot)
{
    return Vexa::Capi::SessionState::process().session(slot);
}

// Each entry runs against its own fresh Rig. The array's size must match the number of entries:
// one more fails to compile, and one fewer leaves a trailing entry with a null name and an empty
// check.
const std::array<SessionEdgeCase, 11> SessionEdgeCases{{
    {"scanNext before any scan start is -1", [](Rig& rig) {
         // A monitor is on the bus, but no scan was started, so scanNext has no list to walk. The
         // second call shows that the answer stays -1.
         rig.plug();
         EXPECT_EQ(vexa_scanNext(), -1);
         EXPECT_EQ(vexa_scanNext(), -1);
     }},
    {"devices are numbered from 0 in the order found", [](Rig& rig) {
         rig.plug();
         // A second, distinct profile, so that the bus holds two different devices to number.
         rig.plug(*Sim::UsbStandIn::profileNamed("second-flame-monitor"));
         ASSERT_EQ(vexa_scanStartUSB(), 1);
         EXPECT_EQ(CapiRig::pollScanNext(), 0);
         EXPECT_EQ(CapiRig::pollScanNext(), 1);
         // Both devices are already listed, so a direct call without polling finds nothing more.
         EXPECT_EQ(vexa_scanNext(), -1);
         EXPECT_EQ(vexa_scanStop(), 1);
     }},
    {"a second scan start voids the indices of the first", [](Rig& rig) {
         rig.plug();
         ASSERT_EQ(rig.scanUsb(1), 1u);
         // The restart empties the list. Index 0 cannot be connected until a poll lists the device
         // again, and then the same index connects.
         ASSERT_EQ(vexa_scanStartUSB(), 1);
         EXPECT_EQ(vexa_connect(0, 0), 0);
         EXPECT_EQ(sessionIn(0), nullptr);
         EXPECT_EQ(CapiRig::pollScanNext(), 0);
         EXPECT_EQ(vexa_connect(0, 0), 1);
     }},
    {"scanStop without a scan start is false", [](Rig&) { EXPECT_EQ(vexa_scanStop(), 0); }},
    {"a scan start that fails its check empties the list and keeps the old scanner stopped", [](Rig& rig) {
         rig.plug();
         ASSERT_EQ(rig.scanUsb(1), 1u);
         // A raw pointer to the scanner active before the Bluetooth start, so that its identity
         // can be compared afterwards.
         auto* scanner = Vexa::Capi::SessionState::process().activeScanner().get();
         // No Qt application and no adapter here: Bluetooth LE is not available.
         EXPECT_EQ(vexa_scanStartBLE(), 0);
         // The failed start does not replace the active scanner. That scanner is no longer
         // scanning.
         EXPECT_EQ(Vexa::Capi::SessionState::process().activeScanner().get(), scanner);
         EXPECT_FALSE(scanner->isScanning());
         // The list was emptied by the failed start, so index 0 no longer connects and scanNext
         // finds nothing. scanStop still answers 1 because a scanner is still active.
         EXPECT_EQ(vexa_connect(0, 0), 0);
         EXPECT_EQ(vexa_scanNext(), -1);
         EXPECT_EQ(vexa_scanStop(), 1);
     }},
    {"connect to slot 20 or to an index beyond the list changes no slot", [](Rig& rig) {
         rig.plug();
         ASSERT_EQ(rig.scanUsb(1), 1u);
         ASSERT_EQ(vexa_connect(0, 0), 1);
         const auto* before = sessionIn(0);
         // Slot 20 is refused. Index 1 lies beyond a list of one device. Neither call touches the
         // session already in slot 0.
         EXPECT_EQ(vexa_connect(20, 0), 0);
         EXPECT_EQ(vexa_connect(0, 1), 0);
         EXPECT_EQ(sessionIn(0), before);
         // A refused connect on an empty slot leaves it empty. Compare the failed open below,
         // which leaves a session behind.
         EXPECT_EQ(vexa_connect(1, 1), 0);
         EXPECT_EQ(sessionIn(1), nullptr);
     }},
    {"connect on an occupied slot logs the old session out and replaces it", [](Rig& rig) {
         const auto plugged = rig.plugAndConnect();
         ASSERT_TRUE(plugged.monitor);
         ASSERT_EQ(vexa_login(0, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
         // Whoever else still holds the old session, it does not stay logged in on the device.
         const std::shared_ptr<SafetyMaster> old = sessionIn(0)->master;
         // Reconnecting slot 0 gives it a new master. The old session sends exactly one close
         // message, and the device's login server holds no session roles afterwards.
         ASSERT_EQ(vexa_connect(0, 0), 1);
         EXPECT_NE(sessionIn(0)->master, old);
         EXPECT_EQ(plugged.monitor->closeMessages(), 1u);
         EXPECT_FALSE(plugged.monitor->loginServer->sessionRoles().has_value());
     }},
    {"a failed connect leaves an unconnected session until disconnect", [](Rig& rig) {
         const auto plugged = rig.plug();
         ASSERT_EQ(rig.scanUsb(1), 1u);
         // Only openFails is set, so the device is listed but cannot be opened.
         Sim::UsbStandIn::bus().setFaults(plugged.id, {.openFails = true});
         EXPECT_EQ(vexa_connect(0, 0), 0);
         // The failed open still leaves a session object in the slot.
         ASSERT_NE(sessionIn(0), nullptr);
         // Calls fail through their requests, not through the empty-slot check.
         EXPECT_EQ(vexa_login(0, "tech", Rig::TechPassword), VEXA_LOGIN_FAILED);
         // 0 is the failure answer of the device-type getter.
         EXPECT_EQ(vexa_connectedDeviceType(0), 0u);
         vexa_disconnect(0);
         EXPECT_EQ(sessionIn(0), nullptr);
         // Once the slot is empty, login answers NOT_ATTEMPTED rather than FAILED. This is how an
         // empty slot is told apart from a session whose requests fail.
         EXPECT_EQ(vexa_login(0, "tech", Rig::TechPassword), VEXA_LOGIN_NOT_ATTEMPTED);
     }},
    {"the last-error getters of an empty slot and of gateway index 2", [](Rig& rig) {
         // Slot 3 was never connected. The safety error answers 255, while the Tavo and gateway
         // errors answer 0.
         EXPECT_EQ(vexa_lastSafetyError(3), 255);
         EXPECT_EQ(vexa_lastTavoError(3), 0);
         EXPECT_EQ(vexa_lastGatewayError(3, 0), 0);
         ASSERT_TRUE(rig.plugAndConnect().monitor);
         // A connected slot that has made no safety request still answers 255. Gateway index 2
         // answers 0.
         EXPECT_EQ(vexa_lastSafetyError(0), 255);
         EXPECT_EQ(vexa_lastGatewayError(0, 2), 0);
     }},
    {"the name copies with exactly its length and fails with one byte less", [](Rig& rig) {
         rig.plug();
         ASSERT_EQ(rig.scanUsb(1), 1u);
         const std::string name = Sim::DeviceProfile::flameMonitor().bluetoothName;
         std::array<char, 32> buffer{};
         // Every byte is '#', so any byte the getter writes shows.
         buffer.fill('#');
         const auto length = static_cast<uint16_t>(name.size());
         // A capacity of one byte less than the name answers 0 and writes nothing. The whole
         // buffer is still '#' afterwards.
         EXPECT_EQ(vexa_serialNumber(0, buffer.data(), length - 1), 0);
         EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string(buffer.size(), '#'));
         // With exactly the name's length, the bytes are copied but no terminator is written.
         ASSERT_EQ(vexa_serialNumber(0, buffer.data(), length), 1);
         EXPECT_EQ(std::string(buffer.data(), length), name);
         EXPECT_EQ(buffer[length], '#'); // no room: no zero
         ASSERT_EQ(vexa_serialNumber(0, buffer.data(), static_cast<uint16_t>(buffer.size())), 1);
         EXPECT_STREQ(buffer.data(), name.c_str()); // room: a zero after it
         // The first argument is an index into the scan list, and index 1 lies beyond a list of
         // one device.
         EXPECT_EQ(vexa_serialNumber(1, buffer.data(), static_cast<uint16_t>(buffer.size())), 0);
     }},
    {"libVersion is one constant text, also without a session", [](Rig&) {
         const char* first = vexa_libVersion();
         EXPECT_STREQ(first, "01.00Z0000");
         // The same pointer on the second call, so the text lives in one fixed place.
         EXPECT_EQ(vexa_libVersion(), first);
     }},
}};

// The fixture holds no state. Every case gets its Rig from the test body.
class CapiSessionEdges : public ::testing::TestWithParam<SessionEdgeCase> {};

} // namespace

TEST_P(CapiSessionEdges, Case)
{
    // The Rig's destructor disconnects every slot and unplugs the monitors, so cases do not leak
    // into one another.
    Rig rig;
    GetParam().check(rig);
}

// Turns a case's text into a test name by replacing every byte that is not a letter or digit with
// '_'. For example, "scanStop without a scan start is false" becomes
// "scanStop_without_a_scan_start_is_false". Case names must stay distinct after this mapping.
INSTANTIATE_TEST_SUITE_P(Table, CapiSessionEdges, ::testing::ValuesIn(SessionEdgeCases),
                         [](const ::testing::TestParamInfo<SessionEdgeCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(CapiSession, ConnectsLogsInAndReadsTheIdentity)
{
    Rig rig;
    const auto plugged = rig.plugAndConnect();
    ASSERT_TRUE(plugged.monitor);
    ASSERT_EQ(vexa_login(0, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    const Sim::DeviceProfile& profile = plugged.monitor->objectServer->profile();
    EXPECT_EQ(vexa_connectedDeviceType(0), profile.deviceTypeCode);
    EXPECT_EQ(vexa_connectedDeviceStatus(0), profile.deviceStatus);
    EXPECT_EQ(vexa_lastTavoError(0), 0);
    vexa_disconnect(0);
    // After disconnect the device has seen one handshake, one successful login and one close
    // message. The slot then answers 0 for the device type.
    EXPECT_EQ(plugged.monitor->handshakes(), 1u);
    EXPECT_EQ(plugged.monitor->loginServer->successfulLogins(), 1u);
    EXPECT_EQ(plugged.monitor->closeMessages(), 1u);
    EXPECT_EQ(vexa_connectedDeviceType(0), 0u);
}

TEST(CapiSession, AnIdentificationRefusedByTheDeviceGivesZeroAndItsErrorCode)
{
    Rig rig;
    const auto plugged = rig.plugAndConnect();
    ASSERT_TRUE(plugged.monitor);
    // From here the object server refuses requests with exception code 6. Both identity getters
    // answer 0, and lastTavoError reports that same code.
    plugged.monitor->objectServer->setFaults({.exception = 6});
    EXPECT_EQ(vexa_connectedDeviceType(0), 0u);
    EXPECT_EQ(vexa_connectedDeviceStatus(0), 0u);
    EXPECT_EQ(vexa_lastTavoError(0), 6);
}

TEST(CapiSession, TwoSessionsOnTwoDevicesAtOnce)
{
    Rig rig;
    const auto first = rig.plug();
    const auto second = rig.plug(*Sim::UsbStandIn::profileNamed("second-flame-monitor"));
    // The test does not fix which device the scan lists first, so the mapping is found through the
    // name each device reports.
    ASSERT_EQ(rig.scanUsb(2), 2u);
    // Which index is which device: by the name each reports.
    std::array<char, 32> name{};
    ASSERT_EQ(vexa_serialNumber(0, name.data(), static_cast<uint16_t>(name.size())), 1);
    // std::string(name.data()) needs the terminating zero, which the getter writes only because
    // the 32-byte buffer has room.
    const bool firstIsIndex0 = std::string(name.data()) == first.monitor->objectServer->profile().bluetoothName;
    // Slots 4 and 11 are far apart, to show that sessions are kept per slot.
    ASSERT_TRUE(rig.connect(4, firstIsIndex0 ? 0 : 1));
    ASSERT_TRUE(rig.connect(11, firstIsIndex0 ? 1 : 0));
    EXPECT_EQ(vexa_login(4, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    EXPECT_EQ(vexa_login(11, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);

    // Two rounds of alternating reads, so an answer from one session cannot leak into the other.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(vexa_connectedDeviceStatus(4), first.monitor->objectServer->profile().deviceStatus);
        EXPECT_EQ(vexa_connectedDeviceType(11), second.monitor->objectServer->profile().deviceTypeCode);
        EXPECT_EQ(vexa_connectedDeviceStatus(11), second.monitor->objectServer->profile().deviceStatus);
    }
    // Only the first device gets a close message. The second session keeps answering.
    vexa_disconnect(4);
    EXPECT_EQ(first.monitor->closeMessages(), 1u);
    EXPECT_EQ(second.monitor->closeMessages(), 0u);
    EXPECT_EQ(vexa_connectedDeviceStatus(11), second.monitor->objectServer->profile().deviceStatus);
}

TEST(CapiSession, ConnectToFirstUsbDeviceScansOnItsOwn)
{
    Rig rig;
    // With nothing plugged in the call fails, and slot 2 stays empty.
    EXPECT_EQ(vexa_connectToFirstUsbDevice(2), 0); // nothing on the bus
    EXPECT_EQ(sessionIn(2), nullptr);

    const auto plugged = rig.plug();
    ASSERT_EQ(rig.scanUsb(1), 1u);
    const auto* scanner = Vexa::Capi::SessionState::process().activeScanner().get();
    // Slot 20 is refused before any device is touched.
    EXPECT_EQ(vexa_connectToFirstUsbDevice(20), 0);
    ASSERT_EQ(vexa_connectToFirstUsbDevice(2), 1);
    // The scan list and the active scanner are the host's own scan's.
    EXPECT_EQ(Vexa::Capi::SessionState::process().activeScanner().get(), scanner);
    EXPECT_EQ(Vexa::Capi::SessionState::process().scannedConnections().size(), 1u);
    const std::string folder = rig.toolFolder();
    // As after vexa_connect, the certificate and key loaders are called separately before logging
    // in.
    ASSERT_EQ(vexa_loadCertficatesFromPath(2, folder.c_str()), 1);
    ASSERT_EQ(vexa_loadPrivateKeyFromPath(2, folder.c_str()), 1);
    EXPECT_EQ(vexa_login(2, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    EXPECT_EQ(vexa_connectedDeviceStatus(2), plugged.monitor->objectServer->profile().deviceStatus);
}

TEST(CapiSession, BluetoothInAHostWithoutQtGetsTheInterfacesOwnApplicationObject)
{
    Rig rig;
    rig.plug();
    ASSERT_EQ(rig.scanUsb(1), 1u);
    // Everything below needs a process with no application object yet; otherwise it cannot show
    // that the interface creates one.
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "this test runs as a host without Qt";
    // The availability check asks the application object: without one Bluetooth could never
    // be available. No adapter here, so the answer is still no.
    EXPECT_EQ(vexa_scanStartBLE(), 0);
    // The failed Bluetooth start has still created an application object, and the session state
    // records that it owns it.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(Vexa::Capi::SessionState::process().ownsApplication());

    // Each poll runs the pending events, as the discovery needs without a host's event loop.
    bool ran = false;
    // A queued call runs only when pending events are processed. Seeing it run after scanNext
    // shows that polling processes them.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    EXPECT_EQ(vexa_scanNext(), -1);
    EXPECT_TRUE(ran);

    // A second start keeps the one object; unloading releases it last.
    const QCoreApplication* application = QCoreApplication::instance();
    EXPECT_EQ(vexa_scanStartBLE(), 0);
    EXPECT_EQ(QCoreApplication::instance(), application);
    // releaseAll destroys the application object that the interface owns. The Rig's destructor
    // calls releaseAll again, with nothing left to release.
    Vexa::Capi::SessionState::process().releaseAll();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// Bluetooth LE in a host that is no Qt program: the transport and the scanner create the
// application object they need ("LibVexa") and delete it again; the scanner then processes
// events itself when asked for the next device. This executable's main creates no
// application object.

#include "link/connection_ble.h"
#include "link/interface_availability.h"
#include "link/protocol_ble.h"
#include "objects/interface_scanner_ble.h"

#include "sim/ble_air.h"
#include "support/log_capture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class WithoutApplicationTest : public ::testing::Test {
protected:
    WithoutApplicationTest() { air->add(monitor.peripheral); }

    Sim::BleFlameMonitor monitor{QBluetoothAddress(QStringLiteral("00:1B:44:11:3A:B7"))};
    std::shared_ptr<Sim::BleAir> air = std::make_shared<Sim::BleAir>();
};

} // namespace

TEST_F(WithoutApplicationTest, TheTransportCreatesItsApplicationAndDeletesItAgain)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    {
        Vexa::ProtocolBLE transport;
        ASSERT_TRUE(transport.init(std::make_shared<Vexa::ConnectionBLE>(monitor.peripheral->advertisement(), air)).ok());
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        EXPECT_EQ(QCoreApplication::arguments(), QStringList{"LibVexa"});
        // Its Bluetooth thread runs without any event processing by the host.
        EXPECT_TRUE(transport.plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    }
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(WithoutApplicationTest, TheScannerDeliversDevicesWhenAskedForTheNext)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    {
        InterfaceScannerBLE scanner(air);
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        ASSERT_TRUE(scanner.scanStart());
        const auto found = scanner.scanNext();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->uuid(), "00:1B:44:11:3A:B7");
        EXPECT_FALSE(scanner.scanNext());
        EXPECT_TRUE(scanner.scanStop());
    }
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(WithoutApplicationTest, BluetoothIsNotAvailableWithoutAnApplication)
{
    LogCapture log;
    air->setAdapters({{true, false}});
    EXPECT_FALSE(InterfaceAvailability::checkBLE(*air));
    EXPECT_TRUE(log.contains("InterfaceAvailability::checkBLE(): no application object to ask for Bluetooth"));
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

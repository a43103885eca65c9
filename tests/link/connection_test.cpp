/*
 * Checks Connection, built from a transport type and a name. Its info() record starts empty, with
 * a transport alternative chosen by the type. setInfo swaps in a whole new record, uuid() returns
 * the name, and secureCom is a flag set from outside.
 */
#include "link/connection.h"

#include <gtest/gtest.h>

using Vexa::Connection;

TEST(Connection, TransportAlternativeFollowsTheType)
{
    // Types 0 to 4 select the variant alternative of the same index; 7 and -1 fall back to
    // alternative 0.
    const std::vector<std::pair<int32_t, size_t>> rows{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 0}, {-1, 0}};
    for (const auto& [type, index] : rows) {
        Connection connection(static_cast<Connection::Type>(type), "c");
        EXPECT_EQ(connection.info().transport.index(), index) << "type " << type;
    }
}

TEST(Connection, StartsWithAnEmptyRecord)
{
    Connection rtu(Connection::Type::ModbusRTU, "3-28");
    const auto& info = rtu.info();
    const auto& modbus = std::get<Connection::Information::ModbusRtu>(info.transport);
    // Every field starts at zero, empty or false, and the device type starts at OtherDevice.
    EXPECT_TRUE(modbus.comPort.empty());
    EXPECT_EQ(modbus.slaveAddress, 0);
    EXPECT_EQ(info.deviceType, Connection::DeviceType::OtherDevice);
    EXPECT_EQ(info.protocolRevisionCommon, 0);
    EXPECT_TRUE(info.deviceSN.empty());
    EXPECT_FALSE(info.hasCriticalError);
    EXPECT_FALSE(info.flameMonitor.has_value());
    EXPECT_FALSE(rtu.secureCom());

    Connection ble(Connection::Type::BLE, "b");
    EXPECT_EQ(std::get<Connection::Information::Ble>(ble.info().transport).signalQuality, 0);
}

TEST(Connection, SetInfoReplacesTheWholeRecord)
{
    Connection connection(Connection::Type::ModbusRTU, "3-28");
    Connection::Information info;
    // setInfo accepts a transport alternative that disagrees with the constructor's type: a
    // ModbusRTU connection ends up holding ModbusTcp, index 3.
    info.transport = Connection::Information::ModbusTcp{"192.168.0.7"};
    info.deviceType = Connection::DeviceType::FlameMonitor;
    info.deviceSN = "SN-1";
    info.hasWarning = true;
    info.flameMonitor = Connection::Information::FlameMonitorState{true, false, true};
    connection.setInfo(std::move(info));

    const auto& stored = connection.info();
    ASSERT_EQ(stored.transport.index(), 3u);
    EXPECT_EQ(std::get<Connection::Information::ModbusTcp>(stored.transport).ipAddress, "192.168.0.7");
    EXPECT_EQ(stored.deviceType, Connection::DeviceType::FlameMonitor);
    EXPECT_EQ(stored.deviceSN, "SN-1");
    EXPECT_TRUE(stored.hasWarning);
    ASSERT_TRUE(stored.flameMonitor);
    EXPECT_TRUE(stored.flameMonitor->setupFlag);
}

TEST(Connection, UuidIsTheNameAndSecureComIsAPlainFlag)
{
    Connection connection(Connection::Type::USB, "0x55d0-0x55e0");
    // The name passed at construction comes back unchanged.
    EXPECT_EQ(connection.uuid(), "0x55d0-0x55e0");
    connection.setSecureCom(true);
    EXPECT_TRUE(connection.secureCom());
}

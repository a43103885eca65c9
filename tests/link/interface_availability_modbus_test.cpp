// Whether a serial port can be used for Modbus RTU: ports of a socat pseudo-terminal pair,
// free, missing or held by another user.

#include "link/interface_availability.h"
#include "link/serial_ports.h"

#include "support/pty_pair.h"

#include <QSerialPort>

#include <gtest/gtest.h>

using Vexa::FixedSerialPorts;
using Vexa::SerialPort;

namespace {

class ModbusAvailabilityTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.waitUntilReady()) << "no serial line: scripts/install-deps.sh installs socat"; }

    SerialPort line() const { return {3, "line", pty.a.toStdString(), ""}; }
    static SerialPort missing() { return {4, "missing", "/nonexistent/kivo_line", ""}; }

    PtyPair pty{QStringLiteral("kivo_availability")};
};

} // namespace

TEST_F(ModbusAvailabilityTest, TrueAtTheFirstPortThatOpens)
{
    EXPECT_TRUE(InterfaceAvailability::checkModbusRTU(FixedSerialPorts({missing(), line()})));
    EXPECT_TRUE(InterfaceAvailability::checkModbusRTU(FixedSerialPorts({line()})));
    // The port was closed again: another user can open it.
    QSerialPort other;
    other.setPortName(pty.a);
    EXPECT_TRUE(other.open(QIODevice::ReadWrite));
}

TEST_F(ModbusAvailabilityTest, FalseWithoutAPortThatOpens)
{
    EXPECT_FALSE(InterfaceAvailability::checkModbusRTU(FixedSerialPorts({})));
    EXPECT_FALSE(InterfaceAvailability::checkModbusRTU(FixedSerialPorts({missing()})));

    QSerialPort holder;
    holder.setPortName(pty.a);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    EXPECT_FALSE(InterfaceAvailability::checkModbusRTU(FixedSerialPorts({line(), missing()})));
    holder.close();
    EXPECT_TRUE(InterfaceAvailability::checkModbusRTU(FixedSerialPorts({line(), missing()})));
}

/*
 * Connects a simulated Modbus slave to the tool over a pseudo-terminal pair. The slave opens the
 * device end, and the tool sees the other end as its only serial port, through a ModbusRtuKit.
 */
#include "modbus_line.h"

#include "link/modbus_rtu_kit.h"

namespace Sim {

ModbusLine::ModbusLine()
    : m_pty(QStringLiteral("kivo_modbus"))
{
}

bool ModbusLine::connect(ModbusRtuSlave& slave)
{
    // The slave is not opened unless the pseudo-terminal became ready.
    return m_pty.waitUntilReady() && slave.open(deviceEnd());
}

std::shared_ptr<Vexa::SerialPortList> ModbusLine::ports() const
{
    return std::make_shared<Vexa::FixedSerialPorts>(
        std::vector<Vexa::SerialPort>{{PortNumber, PortName, toolEnd(), "pseudo-terminal"}});
}

std::shared_ptr<Vexa::ModbusKit> ModbusLine::kit(std::chrono::milliseconds initialResponseTimeout) const
{
    return std::make_shared<Vexa::ModbusRtuKit>(ports(), initialResponseTimeout);
}

} // namespace Sim

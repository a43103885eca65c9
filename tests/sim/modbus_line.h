#pragma once

// A real serial line for the Modbus RTU tests: a socat pseudo-terminal pair whose one end a
// simulated slave serves and whose other end the tool reaches as serial port 3.

#include "sim/modbus_rtu_slave.h"
#include "support/pty_pair.h"

#include "link/modbus_master.h"
#include "link/serial_ports.h"

#include <chrono>
#include <memory>
#include <string>

namespace Sim {

class ModbusLine {
public:
    static constexpr uint8_t PortNumber = 3;
    static constexpr const char* PortName = "kivo_modbus_line";

    ModbusLine();

    // Waits for socat and lets the slave serve the far end; false when either fails.
    bool connect(ModbusRtuSlave& slave);

    // The tool's end as the only serial port.
    std::shared_ptr<Vexa::SerialPortList> ports() const;
    // libmodbus masters on that port; a new master waits `initialResponseTimeout`.
    std::shared_ptr<Vexa::ModbusKit> kit(std::chrono::milliseconds initialResponseTimeout = std::chrono::milliseconds(1000)) const;

    std::string toolEnd() const { return m_pty.a.toStdString(); }
    std::string deviceEnd() const { return m_pty.b.toStdString(); }

private:
    PtyPair m_pty;
};

} // namespace Sim

#pragma once

#include "link/connection.h"

#include <cstdint>

namespace Vexa {

// A flame monitor on a Modbus RTU line: the number of the serial port (SerialPortNumbering)
// and the device's slave address. The name is both numbers in decimal joined by "-" (port 3,
// slave 28: "3-28").
class ConnectionModbusRTU : public Connection {
public:
    ConnectionModbusRTU(uint8_t portNumber, uint8_t slaveAddress);

    uint8_t portNumber() const { return m_portNumber; }
    uint8_t slaveAddress() const { return m_slaveAddress; }

private:
    const uint8_t m_portNumber;
    const uint8_t m_slaveAddress;
};

} // namespace Vexa

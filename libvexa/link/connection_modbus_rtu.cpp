/*
 * Names a Modbus RTU connection "port-slave"; to_string gets the uint8_t values as integers, so
 * port 3 and slave 28 give "3-28".
 */
#include "connection_modbus_rtu.h"

#include <string>

namespace Vexa {

ConnectionModbusRTU::ConnectionModbusRTU(uint8_t portNumber, uint8_t slaveAddress)
    : Connection(Type::ModbusRTU, std::to_string(portNumber) + "-" + std::to_string(slaveAddress))
    , m_portNumber(portNumber)
    , m_slaveAddress(slaveAddress)
{
}

} // namespace Vexa

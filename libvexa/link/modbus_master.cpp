/*
 * Gives each ModbusError its log text and defines the virtual destructors of the two interfaces
 * out of line.
 */
#include "modbus_master.h"

namespace Vexa {

const char* describe(ModbusError error)
{
    switch (error) {
    case ModbusError::None:
        return "no error";
    case ModbusError::InvalidArgument:
        return "request out of range";
    case ModbusError::LinkError:
        return "serial port error";
    case ModbusError::NoResponse:
        return "no response";
    case ModbusError::Malformed:
        return "malformed response";
    case ModbusError::WrongSlave:
        return "response from another slave";
    case ModbusError::WrongFunction:
        return "response with another function code";
    case ModbusError::ExceptionResponse:
        return "exception response";
    case ModbusError::ResponseTooLong:
        return "response too long";
    }
    // A value outside the listed enumerators, such as one cast from an integer, falls through the
    // switch to this text.
    return "unknown error";
}

ModbusMaster::~ModbusMaster() = default;
ModbusKit::~ModbusKit() = default;

} // namespace Vexa

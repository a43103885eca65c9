#pragma once

#include "link/serial_ports.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Vexa {

// Why a Modbus request failed.
enum class ModbusError {
    None,
    InvalidArgument,   // slave, function code, data or register count out of range; nothing sent
    LinkError,         // the port refused to write or read
    NoResponse,        // no answer within the response time-out
    Malformed,         // a frame too short or with a wrong CRC
    WrongSlave,        // a frame from another slave address
    WrongFunction,     // a frame with another function code
    ExceptionResponse, // the slave refused the request with an exception code
    ResponseTooLong,   // the response data does not fit the caller's buffer
};

// A short English reason for log lines.
const char* describe(ModbusError error);

// The outcome of one request: on success the number of response data bytes (raw requests)
// or registers (register reads) placed in the caller's buffer.
struct ModbusReply {
    ModbusError error = ModbusError::None;
    size_t length = 0;
    uint8_t exceptionCode = 0; // with ExceptionResponse

    bool ok() const { return error == ModbusError::None; }
};

// One Modbus RTU master on one serial port at 19200 baud, 8 data bits, no parity, 1 stop
// bit. Requests wait for the response up to the response time-out. Calls on one master must
// not overlap. Destroying the master closes its port.
class ModbusMaster {
public:
    static constexpr int Baud = 19200;
    static constexpr std::chrono::milliseconds MinResponseTimeout{1};
    static constexpr std::chrono::milliseconds MaxResponseTimeout{65534};
    // A request frame carries at most 252 data bytes after address and function code.
    static constexpr size_t MaxRequestData = 252;
    static constexpr uint16_t MaxRegisterCount = 125;

    virtual ~ModbusMaster();
    ModbusMaster(const ModbusMaster&) = delete;
    ModbusMaster& operator=(const ModbusMaster&) = delete;

    // Clamped to 1 to 65534 ms.
    virtual void setResponseTimeout(std::chrono::milliseconds timeout) = 0;
    virtual std::chrono::milliseconds responseTimeout() const = 0;

    // A request with any function code from 1 to 127, including the user-defined ones whose
    // response length only the response itself tells. On success the response data (without
    // address, function code and CRC) is in `response` and its length is reported; a longer
    // response than `response` holds is a failure and leaves the buffer as it was.
    virtual ModbusReply rawRequest(uint8_t slave, uint8_t function, std::span<const uint8_t> data,
                                   std::span<uint8_t> response) = 0;
    // Read Holding Registers (function 3): registers.size() registers from `start`, 1 to 125.
    virtual ModbusReply readHoldingRegisters(uint8_t slave, uint16_t start, std::span<uint16_t> registers) = 0;

protected:
    ModbusMaster() = default;
};

// Opens Modbus RTU masters on the serial ports of one port list.
class ModbusKit {
public:
    virtual ~ModbusKit();

    // The ports this kit can open, by number.
    virtual const SerialPortList& serialPorts() const = 0;
    // A master on the port with this number; null when the number names no port or the port
    // cannot be opened or configured. A new master waits 1000 ms for a response.
    virtual std::unique_ptr<ModbusMaster> open(uint8_t portNumber) = 0;

protected:
    ModbusKit() = default;
};

} // namespace Vexa

/*
 * Opens libmodbus RTU contexts on numbered serial ports and wraps each in a master that owns,
 * closes and frees it. Register reads go through libmodbus, with its errno codes mapped onto
 * ModbusError. Raw requests bypass libmodbus framing: ModbusRtuLine writes the frame on the
 * context's file descriptor and reads the answer, and CRC, slave, function and length are checked
 * here.
 */
#include "modbus_rtu_kit.h"

#include "link/modbus_rtu_line.h"

#include <algorithm>
#include <cerrno>
#include <modbus/modbus.h>
#include <termios.h>

namespace Vexa {

namespace {

// Slave 0, the broadcast address, and anything above 247 are rejected.
constexpr uint8_t MaxSlaveAddress = 247;
// A response function code with the top bit set marks an exception, for example 0x41 answered by
// 0xC1. Its frame is address, function, exception code and two CRC bytes.
constexpr uint8_t ExceptionFlag = 0x80;
constexpr size_t ExceptionFrameSize = 5;

bool validSlave(uint8_t slave)
{
    return slave >= 1 && slave <= MaxSlaveAddress;
}

ModbusReply failure(ModbusError error, uint8_t exceptionCode = 0)
{
    return ModbusReply{error, 0, exceptionCode};
}

// libmodbus reports its failures through errno.
ModbusReply failureFromErrno(int error)
{
    // Errors just above MODBUS_ENOBASE up to EMBXGTAR carry the slave's exception code, so
    // subtracting the base gives it back, for example MODBUS_ENOBASE + 2 yields code 2.
    if (error > MODBUS_ENOBASE && error <= EMBXGTAR)
        return failure(ModbusError::ExceptionResponse, static_cast<uint8_t>(error - MODBUS_ENOBASE));
    switch (error) {
    case ETIMEDOUT:
        return failure(ModbusError::NoResponse);
    case EMBBADCRC:
    case EMBBADDATA:
    case EMBBADEXC:
    case EMBUNKEXC:
        return failure(ModbusError::Malformed);
    case EMBMDATA:
        return failure(ModbusError::ResponseTooLong);
    case EMBBADSLAVE:
        return failure(ModbusError::WrongSlave);
    // Anything unlisted, including operating-system errors from the port, counts as a link
    // failure.
    default:
        return failure(ModbusError::LinkError);
    }
}

class LibmodbusMaster : public ModbusMaster {
public:
    LibmodbusMaster(modbus_t* context, std::chrono::milliseconds responseTimeout)
        : m_context(context)
    {
        // Going through setResponseTimeout applies the clamp and tells libmodbus from the start.
        setResponseTimeout(responseTimeout);
    }

    ~LibmodbusMaster() override
    {
        modbus_close(m_context);
        modbus_free(m_context);
    }

    void setResponseTimeout(std::chrono::milliseconds timeout) override
    {
        // The clamp turns 0 into 1 ms. libmodbus takes seconds and microseconds, so 2500 ms
        // becomes 2 s and 500000 µs.
        m_responseTimeout = std::clamp(timeout, MinResponseTimeout, MaxResponseTimeout);
        const auto ms = static_cast<uint32_t>(m_responseTimeout.count());
        modbus_set_response_timeout(m_context, ms / 1000, (ms % 1000) * 1000);
    }

    std::chrono::milliseconds responseTimeout() const override { return m_responseTimeout; }

    ModbusReply rawRequest(uint8_t slave, uint8_t function, std::span<const uint8_t> data,
                           std::span<uint8_t> response) override
    {
        // Function 0 is invalid, and codes from 0x80 up would be read as exception replies.
        if (!validSlave(slave) || function == 0 || function >= ExceptionFlag || data.size() > MaxRequestData)
            return failure(ModbusError::InvalidArgument);

        // The line works on the same file descriptor libmodbus opened, so both paths share one
        // port.
        ModbusRtuLine line(modbus_get_socket(m_context));
        if (!line.send(ModbusRtuFrame::encode(slave, function, data)))
            return failure(ModbusError::LinkError);
        const ModbusRtuLine::Received received = line.receive(m_responseTimeout);
        if (received.error != ModbusError::None)
            return failure(received.error);

        const std::vector<uint8_t>& frame = received.frame;
        // The CRC is checked first, so a corrupted address byte reports as Malformed rather than
        // WrongSlave.
        if (!ModbusRtuFrame::hasValidCrc(frame))
            return failure(ModbusError::Malformed);
        if (frame[0] != slave)
            return failure(ModbusError::WrongSlave);
        // An exception reply must be exactly five bytes; its code is the byte after the function
        // code.
        if (frame[1] == (function | ExceptionFlag)) {
            if (frame.size() != ExceptionFrameSize)
                return failure(ModbusError::Malformed);
            return failure(ModbusError::ExceptionResponse, frame[2]);
        }
        if (frame[1] != function)
            return failure(ModbusError::WrongFunction);

        // The data is the bytes between the function code and the CRC. The size is checked before
        // copying, so a too-small buffer is left as it was.
        const size_t length = frame.size() - ModbusRtuFrame::MinSize;
        if (length > response.size())
            return failure(ModbusError::ResponseTooLong);
        std::copy_n(frame.begin() + 2, length, response.begin());
        return ModbusReply{ModbusError::None, length, 0};
    }

    ModbusReply readHoldingRegisters(uint8_t slave, uint16_t start, std::span<uint16_t> registers) override
    {
        // start plus the count may reach but not pass 0x10000: start 65500 with 100 registers
        // gives 65600 and is rejected. The sum is in size_t, so it cannot wrap.
        if (!validSlave(slave) || registers.empty() || registers.size() > MaxRegisterCount ||
            start + registers.size() > 0x10000)
            return failure(ModbusError::InvalidArgument);
        // The slave address is set on the context before every read, since one master may address
        // several slaves.
        if (modbus_set_slave(m_context, slave) != 0)
            return failure(ModbusError::InvalidArgument);
        // A late answer to an earlier request must not be read as this one's. Only what came in
        // is dropped: modbus_flush() would also drop what this side wrote and the line has not
        // taken yet, the request before this one on a port whose driver is slow to pass it on.
        tcflush(modbus_get_socket(m_context), TCIFLUSH);
        const int count = static_cast<int>(registers.size());
        // Any count other than the one asked for is a failure, and errno is read straight after
        // the call.
        if (modbus_read_registers(m_context, start, count, registers.data()) != count)
            return failureFromErrno(errno);
        return ModbusReply{ModbusError::None, registers.size(), 0};
    }

private:
    modbus_t* const m_context;
    std::chrono::milliseconds m_responseTimeout{};
};

} // namespace

ModbusRtuKit::ModbusRtuKit(std::shared_ptr<SerialPortList> ports, std::chrono::milliseconds initialResponseTimeout)
    : m_ports(std::move(ports))
    , m_initialResponseTimeout(initialResponseTimeout)
{
}

std::unique_ptr<ModbusMaster> ModbusRtuKit::open(uint8_t portNumber)
{
    // A number that names no port gives no master.
    const auto location = m_ports->location(portNumber);
    if (!location)
        return nullptr;
    modbus_t* context = modbus_new_rtu(location->c_str(), ModbusMaster::Baud, 'N', 8, 1);
    if (context == nullptr)
        return nullptr;
    // No master owns the context yet, so a failed connect must free it here.
    if (modbus_connect(context) != 0) {
        modbus_free(context);
        return nullptr;
    }
    // The master takes over the context and closes and frees it when destroyed.
    return std::make_unique<LibmodbusMaster>(context, m_initialResponseTimeout);
}

} // namespace Vexa

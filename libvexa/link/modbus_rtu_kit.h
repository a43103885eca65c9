#pragma once

#include "link/modbus_master.h"

#include <chrono>
#include <memory>

namespace Vexa {

// The Modbus master kit of this machine: libmodbus opens and configures the port and reads
// registers; requests with user-defined function codes, whose responses libmodbus cannot
// frame, go through ModbusRtuLine on the same port.
class ModbusRtuKit : public ModbusKit {
public:
    static constexpr std::chrono::milliseconds DefaultResponseTimeout{1000};

    // `initialResponseTimeout` is what a new master waits for a response until it is told
    // otherwise.
    explicit ModbusRtuKit(std::shared_ptr<SerialPortList> ports,
                          std::chrono::milliseconds initialResponseTimeout = DefaultResponseTimeout);

    const SerialPortList& serialPorts() const override { return *m_ports; }
    std::unique_ptr<ModbusMaster> open(uint8_t portNumber) override;

private:
    const std::shared_ptr<SerialPortList> m_ports;
    const std::chrono::milliseconds m_initialResponseTimeout;
};

} // namespace Vexa

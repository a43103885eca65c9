#pragma once

#include "link/modbus_initializer.h"
#include "link/modbus_master.h"
#include "objects/interface_scanner.h"

#include <memory>
#include <string>
#include <vector>

// Finds the flame monitors on the machine's serial lines: opens a Modbus RTU master on every
// serial port that has a number, then probes slave 28 on every open port, slave 29 on every
// open port, and so on up to 247, one probe per scanNext. A probe reads the device's identity
// registers; a slave that does not answer costs one response time-out of the kit.
//
// Holding registers read (16-bit; texts high byte first, numbers first register lowest):
// | start, count | registers               | use                                        |
// |--------------|-------------------------|--------------------------------------------|
// | 0, 29        | 10-19, 20-23, 24-28     | device name, device type code, serial no.  |
// | 148, 9       | 148-156                 | display name                               |
// | 129, 2       | 129, 130                | protocol revisions common, specific        |
// | 2050, 4      | 2050-2051, 2052-2053    | device status bits 3..0, flame on (bit 0)  |
// Only the first read decides whether a device is there; what the later ones cannot read
// stays at its default.
//
// Stopping closes every master, and so does destroying the scanner while it scans.
class InterfaceScannerModbusRTU : public InterfaceScanner {
public:
    static constexpr uint8_t FirstSlaveAddress = 28;
    static constexpr uint8_t LastSlaveAddress = 247;

    // Masters come from `kit`, on the ports of its list; without one, from the process's kit
    // on the machine's ports.
    explicit InterfaceScannerModbusRTU(std::shared_ptr<Vexa::ModbusKit> kit = {});
    ~InterfaceScannerModbusRTU() override;

    // Reads the identity of one slave on one open port; nothing when the first read fails.
    std::optional<Vexa::Connection::Information> probe(size_t portIndex, uint8_t slaveAddress);

protected:
    bool doIsScanning() override { return m_scanning; }
    // Opens a master on every usable port; true when at least one opened.
    bool doStart() override;
    std::shared_ptr<Vexa::Connection> doNext() override;
    bool doStop() override;

private:
    struct OpenPort {
        std::unique_ptr<Vexa::ModbusMaster> master;
        uint8_t number;
        std::string name;
    };

    void closePorts();

    const std::shared_ptr<ModbusInitializerImpl> m_initializer;
    const std::shared_ptr<Vexa::ModbusKit> m_kit;
    std::vector<OpenPort> m_ports;
    bool m_scanning = false;
    size_t m_portIndex = 0;
    uint8_t m_slaveAddress = FirstSlaveAddress;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa {

// One serial port as the tool knows it: the number that connections, connection names and
// the Modbus master use, and the platform's view of the port.
struct SerialPort {
    uint8_t number = 0;
    std::string name;        // as the platform names it ("ttyUSB0"); shown as the link's port
    std::string location;    // the device file that is opened ("/dev/ttyUSB0")
    std::string description; // what the platform tells about the port, may be empty

    bool operator==(const SerialPort&) const = default;
};

// The numbering of the serial ports of a Linux machine. A port number is one byte and 0 is
// no port; each family of device names has a fixed block of numbers, so that a number always
// names the same device file, whichever ports are plugged in:
//
// | device names          | port numbers |
// |-----------------------|--------------|
// | ttyS0 ... ttyS31      | 1 ... 32     |
// | ttyUSB0 ... ttyUSB63  | 33 ... 96    |
// | ttyACM0 ... ttyACM63  | 97 ... 160   |
//
// ttyS0 is port 1, as the first serial port has always been. Other names have no number and
// cannot be used for Modbus.
namespace SerialPortNumbering {
std::optional<uint8_t> numberOf(std::string_view name);
std::optional<std::string> nameOf(uint8_t number);
} // namespace SerialPortNumbering

// The serial ports the tool may use, in the platform's order, and the device file behind a
// port number. The machine's ports come from system(); tests and setups with other device
// files (a pseudo-terminal, a fixed installation) give their own list.
class SerialPortList {
public:
    virtual ~SerialPortList();

    // Every port that has a number, in the order the platform lists them.
    virtual std::vector<SerialPort> available() const = 0;
    // The device file of a port number; nothing for a number that names no port.
    virtual std::optional<std::string> location(uint8_t number) const = 0;

    // The machine's ports as Qt lists them, numbered by SerialPortNumbering.
    static std::shared_ptr<SerialPortList> system();

protected:
    SerialPortList() = default;
};

// A list given in full: exactly these ports, in this order.
class FixedSerialPorts : public SerialPortList {
public:
    explicit FixedSerialPorts(std::vector<SerialPort> ports);

    std::vector<SerialPort> available() const override { return m_ports; }
    std::optional<std::string> location(uint8_t number) const override;

private:
    const std::vector<SerialPort> m_ports;
};

} // namespace Vexa

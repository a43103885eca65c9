#include "serial_ports.h"

#include <QDebug>
#include <QSerialPortInfo>

#include <array>
#include <charconv>

namespace Vexa {

namespace {

struct Family {
    std::string_view prefix;
    unsigned first;
    unsigned count;
};

constexpr std::array<Family, 3> Families{{
    {"ttyS", 1, 32},
    {"ttyUSB", 33, 64},
    {"ttyACM", 97, 64},
}};

constexpr std::string_view DeviceFolder = "/dev/";

class SystemSerialPorts : public SerialPortList {
public:
    std::vector<SerialPort> available() const override
    {
        std::vector<SerialPort> ports;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
            if (info.isNull())
                continue;
            const std::string name = info.portName().toStdString();
            const auto number = SerialPortNumbering::numberOf(name);
            if (!number) {
                qDebug() << "SerialPortList::available(): no port number for" << info.portName();
                continue;
            }
            ports.push_back({*number, name, info.systemLocation().toStdString(), info.description().toStdString()});
        }
        return ports;
    }

    std::optional<std::string> location(uint8_t number) const override
    {
        const auto name = SerialPortNumbering::nameOf(number);
        if (!name)
            return std::nullopt;
        return std::string(DeviceFolder) + *name;
    }
};

} // namespace

namespace SerialPortNumbering {

std::optional<uint8_t> numberOf(std::string_view name)
{
    for (const Family& family : Families) {
        if (!name.starts_with(family.prefix))
            continue;
        const std::string_view digits = name.substr(family.prefix.size());
        // Plain decimal digits only: no sign, no leading zeros ("ttyS01" is no device name).
        if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
            return std::nullopt;
        unsigned index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (error != std::errc() || end != digits.data() + digits.size() || index >= family.count)
            return std::nullopt;
        return static_cast<uint8_t>(family.first + index);
    }
    return std::nullopt;
}

std::optional<std::string> nameOf(uint8_t number)
{
    for (const Family& family : Families) {
        if (number >= family.first && number < family.first + family.count)
            return std::string(family.prefix) + std::to_string(number - family.first);
    }
    return std::nullopt;
}

} // namespace SerialPortNumbering

SerialPortList::~SerialPortList() = default;

std::shared_ptr<SerialPortList> SerialPortList::system()
{
    return std::make_shared<SystemSerialPorts>();
}

FixedSerialPorts::FixedSerialPorts(std::vector<SerialPort> ports)
    : m_ports(std::move(ports))
{
}

std::optional<std::string> FixedSerialPorts::location(uint8_t number) const
{
    for (const SerialPort& port : m_ports) {
        if (port.number == number && number != 0)
            return port.location;
    }
    return std::nullopt;
}

} // namespace Vexa

/*
 * Numbers the Linux serial device names in fixed blocks and lists the machine's ports through Qt
 * under those numbers. SerialPortNumbering turns a name into a number and back using the Families
 * table. The system list uses it for every port Qt reports and to find the device file of a
 * number. In test builds, ports from an environment setting are read once per list and take
 * precedence over machine ports with the same number. FixedSerialPorts serves a list given by the
 * caller.
 */
#include "serial_ports.h"

#include <QDebug>
#include <QString>
#include <QSerialPortInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <map>

namespace Vexa {

namespace {

// A name family: a prefix, the first port number of its block, and how many indexes the block
// holds.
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

// Test builds only: VEXA_TEST_SERIAL_PORTS="<number>=<device file>[;<number>=<device file>...]"
// puts device files that the numbering cannot name (the tool's end of a pseudo-terminal pair
// to a simulated slave) behind port numbers, ahead of the machine's ports. Malformed entries
// are logged and left out.
std::map<uint8_t, std::string> testPorts()
{
    std::map<uint8_t, std::string> ports;
#ifdef VEXA_TEST_SERIAL_PORTS
    const char* setting = std::getenv("VEXA_TEST_SERIAL_PORTS");
    // An unset variable behaves like an empty one: no test ports.
    std::string_view rest = setting != nullptr ? setting : "";
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        // Splits at the next ';', and the last entry runs to the end of the string. Empty entries,
        // as from ";;", fail the checks below and are logged.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto equals = entry.find('=');
        unsigned number = 0;
        // Parses only up to the '=', or the whole entry when there is none, so "5x=/dev/pts/3"
        // stops before 'x' and is rejected by the check of last.
        const auto [last, error] = std::from_chars(entry.data(), entry.data() + std::min(equals, entry.size()), number);
        // Rejects a missing '=', a bad or out-of-range number, 0 and an empty device file. A later
        // entry for the same number overwrites an earlier one.
        if (equals == std::string_view::npos || error != std::errc() || last != entry.data() + equals ||
            number == 0 || number > 255 || equals + 1 == entry.size()) {
            qDebug() << "SerialPortList::system(): ignored VEXA_TEST_SERIAL_PORTS entry"
                     << QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
            continue;
        }
        ports[static_cast<uint8_t>(number)] = std::string(entry.substr(equals + 1));
    }
#endif
    return ports;
}

class SystemSerialPorts : public SerialPortList {
public:
    std::vector<SerialPort> available() const override
    {
        std::vector<SerialPort> ports;
        for (const auto& [number, location] : m_testPorts)
            ports.push_back({number, location.substr(location.find_last_of('/') + 1), location, "test line"});
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
            if (info.isNull())
                continue;
            const std::string name = info.portName().toStdString();
            const auto number = SerialPortNumbering::numberOf(name);
            // A machine port whose number a test entry took is hidden behind the test line.
            if (number && m_testPorts.contains(*number))
                continue;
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
        // Test entries win. Otherwise the file is derived from the numbering without checking that
        // it exists, e.g. 33 gives "/dev/ttyUSB0".
        if (const auto test = m_testPorts.find(number); test != m_testPorts.end())
            return test->second;
        const auto name = SerialPortNumbering::nameOf(number);
        if (!name)
            return std::nullopt;
        return std::string(DeviceFolder) + *name;
    }

private:
    // Read once when the list is constructed; system() builds a new list on each call and so reads
    // the variable again.
    const std::map<uint8_t, std::string> m_testPorts = testPorts();
};

} // namespace

namespace SerialPortNumbering {

std::optional<uint8_t> numberOf(std::string_view name)
{
    // No prefix in the table is the start of another, so at most one family matches a name.
    for (const Family& family : Families) {
        if (!name.starts_with(family.prefix))
            continue;
        const std::string_view digits = name.substr(family.prefix.size());
        // Plain decimal digits only: no sign, no leading zeros ("ttyS01" is no device name).
        if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
            return std::nullopt;
        unsigned index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // An index past the block fails, e.g. "ttyS32"; "ttyUSB5" gives 33 + 5 = 38.
        if (error != std::errc() || end != digits.data() + digits.size() || index >= family.count)
            return std::nullopt;
        return static_cast<uint8_t>(family.first + index);
    }
    return std::nullopt;
}

std::optional<std::string> nameOf(uint8_t number)
{
    for (const Family& family : Families) {
        // 0 and 161 to 255 lie in no block and name no port.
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
        // Port 0 is never found, even when the list holds an entry numbered 0.
        if (port.number == number && number != 0)
            return port.location;
    }
    return std::nullopt;
}

} // namespace Vexa

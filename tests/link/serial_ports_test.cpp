// The numbering of the machine's serial ports and a port list given in full.

#include "link/serial_ports.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using Vexa::FixedSerialPorts;
using Vexa::SerialPort;
namespace Numbering = Vexa::SerialPortNumbering;

// Each family takes the block of numbers after the previous one: ttyS0 to ttyS31 are 1 to 32,
// ttyUSB0 to ttyUSB63 are 33 to 96, ttyACM0 to ttyACM63 are 97 to 160, so ttyUSB7 is 33 + 7 = 40.
TEST(SerialPortNumbering, EachFamilyHasItsBlockOfNumbers)
{
    const std::vector<std::pair<std::string, uint8_t>> rows{
        {"ttyS0", 1},    {"ttyS31", 32},   {"ttyUSB0", 33}, {"ttyUSB7", 40},
        {"ttyUSB63", 96}, {"ttyACM0", 97}, {"ttyACM63", 160},
    };
    for (const auto& [name, number] : rows) {
        EXPECT_EQ(Numbering::numberOf(name), std::optional<uint8_t>(number)) << name;
        // nameOf is checked as the exact inverse of numberOf for every row.
        EXPECT_EQ(Numbering::nameOf(number), std::optional<std::string>(name)) << int(number);
    }
}

TEST(SerialPortNumbering, NamesOutsideTheTableHaveNoNumber)
{
    // Rejected here: an index past its block, a missing index, a leading zero, a sign, trailing
    // characters, other device families and an index too long for any integer.
    for (const char* name : {"ttyS32", "ttyUSB64", "ttyACM64", "ttyS", "ttyS01", "ttyS-1", "ttyS+1", "ttyS1x",
                             "ttyAMA0", "COM3", "pts/3", "", "ttyS99999999999"})
        EXPECT_EQ(Numbering::numberOf(name), std::nullopt) << name;
    // 0 lies below the first block and 161 past the last.
    for (const int number : {0, 161, 255})
        EXPECT_EQ(Numbering::nameOf(static_cast<uint8_t>(number)), std::nullopt) << number;
}

TEST(SerialPorts, FixedListKeepsItsOrderAndMapsNumbersToItsFiles)
{
    // The entries need not follow the table: number 3 is named line and lives under /tmp, and the
    // fixed list hands both back in the order given.
    const FixedSerialPorts ports({{40, "ttyUSB7", "/dev/ttyUSB7", "adapter"}, {3, "line", "/tmp/line", ""}});
    const auto available = ports.available();
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[0].number, 40);
    EXPECT_EQ(available[1].name, "line");
    EXPECT_EQ(ports.location(3), std::optional<std::string>("/tmp/line"));
    EXPECT_EQ(ports.location(40), std::optional<std::string>("/dev/ttyUSB7"));
    // 4 is ttyS3 in the table, yet the fixed list has no location for it, so only its own entries
    // count.
    EXPECT_EQ(ports.location(4), std::nullopt);
}

// The machine's list numbers every port it offers by the table; a test machine may have none.
TEST(SerialPorts, SystemListNumbersEveryPortByTheTable)
{
    const auto system = Vexa::SerialPortList::system();
    for (const SerialPort& port : system->available()) {
        EXPECT_EQ(Numbering::numberOf(port.name), std::optional<uint8_t>(port.number)) << port.name;
        EXPECT_EQ(system->location(port.number), std::optional<std::string>("/dev/" + port.name)) << port.name;
    }
    // Checked whatever ports the machine has, so the system list must derive /dev/<name> from the
    // table rather than from the ports it found; 0 has no name and so no location.
    EXPECT_EQ(system->location(33), std::optional<std::string>("/dev/ttyUSB0"));
    EXPECT_EQ(system->location(0), std::nullopt);
}

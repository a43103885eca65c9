// The simulated Modbus RTU slave on a real serial line (a socat pseudo-terminal pair), driven
// byte by byte from the line's other end.

#include "sim/modbus_line.h"
#include "sim/modbus_rtu_slave.h"

#include "link/crc16.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A register read of `slave` as it goes on the line: address, function 3, start, count, CRC.
std::vector<uint8_t> registerReadFrame(uint8_t slave, uint16_t start, uint8_t count = 1)
{
    std::vector<uint8_t> frame{slave, 3, static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start), 0, count};
    const uint16_t crc = crc16_modbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

bool waitForRequests(const Sim::ModbusRtuSlave& slave, size_t count)
{
    QDeadlineTimer deadline(5000);
    while (slave.requests().size() < count && !deadline.hasExpired())
        QThread::msleep(10);
    return slave.requests().size() >= count;
}

} // namespace

// A loaded machine can keep the slave's thread from running while the master sends on: the
// frames then reach it back to back, without the silence between them. Each is still taken.
TEST(ModbusRtuSlaveTest, FramesThatArriveBackToBackAreEachTaken)
{
    Sim::ModbusLine line;
    Sim::ModbusFlameMonitor monitor;
    ASSERT_TRUE(line.connect(*monitor.slave)) << "no serial line: scripts/install-deps.sh installs socat";
    const int fd = ::open(line.toolEnd().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);

    std::vector<uint8_t> bytes;
    for (uint8_t slave : {29, 30, 31}) {
        const auto frame = registerReadFrame(slave, 0);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    bytes.push_back(0x55); // and a broken rest, which is dropped
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));

    ASSERT_TRUE(waitForRequests(*monitor.slave, 3));
    QThread::msleep(100); // nothing more comes of the broken rest
    const auto requests = monitor.slave->requests();
    ASSERT_EQ(requests.size(), 3u);
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].slave, 29 + i);
        EXPECT_EQ(requests[i].function, 3);
    }
    ::close(fd);
}

// A frame may begin with a shorter stretch whose CRC checks by chance: the identity read of
// slaves 50 and 242 (29 registers from 0) does, in its first seven bytes. Back to back with
// the next frame, the split that leaves every piece whole is the right one.
TEST(ModbusRtuSlaveTest, BackToBackFramesSplitWhereEveryPieceChecks)
{
    Sim::ModbusLine line;
    Sim::ModbusFlameMonitor monitor;
    ASSERT_TRUE(line.connect(*monitor.slave)) << "no serial line: scripts/install-deps.sh installs socat";
    const int fd = ::open(line.toolEnd().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);

    const std::vector<uint8_t> slaves{49, 50, 51, 241, 242, 243};
    std::vector<uint8_t> bytes;
    for (uint8_t slave : slaves) {
        const auto frame = registerReadFrame(slave, 0, 29);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));

    ASSERT_TRUE(waitForRequests(*monitor.slave, slaves.size()));
    QThread::msleep(100); // and nothing more
    const auto requests = monitor.slave->requests();
    ASSERT_EQ(requests.size(), slaves.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].slave, slaves[i]);
        EXPECT_EQ(requests[i].data, (std::vector<uint8_t>{0, 0, 0, 29})) << int(slaves[i]);
    }
    ::close(fd);
}

// Frames that reached it back to back are taken while the master goes on sending with gaps
// shorter than a broken frame's wait: the line does not wait for the master to pause.
TEST(ModbusRtuSlaveTest, BackToBackFramesAreTakenWhileTheMasterSendsOn)
{
    Sim::ModbusLine line;
    Sim::ModbusFlameMonitor monitor;
    ASSERT_TRUE(line.connect(*monitor.slave)) << "no serial line: scripts/install-deps.sh installs socat";
    const int fd = ::open(line.toolEnd().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);

    std::vector<uint8_t> pair = registerReadFrame(29, 0);
    const auto second = registerReadFrame(30, 0);
    pair.insert(pair.end(), second.begin(), second.end());
    ASSERT_EQ(::write(fd, pair.data(), pair.size()), static_cast<ssize_t>(pair.size()));

    // One more frame every 50 ms, until the first two are taken or three seconds have passed.
    QDeadlineTimer deadline(3000);
    uint8_t next = 31;
    while (monitor.slave->requests().size() < 2 && !deadline.hasExpired() && next < 247) {
        QThread::msleep(50);
        const auto frame = registerReadFrame(next++, 0);
        ASSERT_EQ(::write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    }
    EXPECT_GE(monitor.slave->requests().size(), 2u) << "the slave waited for the master to pause";
    ::close(fd);
}

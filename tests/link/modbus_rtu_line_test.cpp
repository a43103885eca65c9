// Modbus RTU frames and their framing on a serial line: a pseudo-terminal whose slave side
// is the tool's port and whose master side plays the device, writing bytes as a test says.

#include "link/modbus_rtu_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using Vexa::ModbusError;
using Vexa::ModbusRtuLine;
namespace Frame = Vexa::ModbusRtuFrame;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

TEST(ModbusRtuFrame, EncodesThePublishedExamples)
{
    // Read Holding Registers examples of the Modbus serial-line documents.
    const Bytes read3 = Frame::encode(0x11, 0x03, Bytes{0x00, 0x6B, 0x00, 0x03});
    EXPECT_EQ(read3, (Bytes{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}));
    const Bytes read10 = Frame::encode(0x01, 0x03, Bytes{0x00, 0x00, 0x00, 0x0A});
    EXPECT_EQ(read10, (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD}));

    EXPECT_TRUE(Frame::hasValidCrc(read3));
    for (size_t i = 0; i < read3.size(); ++i) {
        Bytes broken = read3;
        broken[i] ^= 0x01;
        EXPECT_FALSE(Frame::hasValidCrc(broken)) << i;
    }
    EXPECT_FALSE(Frame::hasValidCrc(Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(Frame::hasValidCrc(Bytes{}));
}

TEST(ModbusRtuFrame, SilenceIsThreeAndAHalfCharacters)
{
    EXPECT_EQ(ModbusRtuLine::timingFor(19200).frameEnd, 2005us);
    EXPECT_EQ(ModbusRtuLine::timingFor(9600).frameEnd, 4010us);
    EXPECT_EQ(ModbusRtuLine::timingFor(115200).frameEnd, 1750us);
}

namespace {

class ModbusRtuLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(device, 0);
        ASSERT_EQ(grantpt(device), 0);
        ASSERT_EQ(unlockpt(device), 0);
        port = ::open(ptsname(device), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(port, 0);
        termios settings{};
        ASSERT_EQ(tcgetattr(port, &settings), 0);
        cfmakeraw(&settings);
        ASSERT_EQ(tcsetattr(port, TCSANOW, &settings), 0);
    }
    void TearDown() override
    {
        if (port >= 0)
            ::close(port);
        if (device >= 0)
            ::close(device);
    }

    void deviceWrites(const Bytes& bytes) { ASSERT_EQ(::write(device, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Waits until the tool's side has bytes to read, so that a test knows they arrived.
    bool portHasInput()
    {
        pollfd entry{port, POLLIN, 0};
        return ::poll(&entry, 1, 5000) == 1;
    }

    Bytes deviceReads(size_t count)
    {
        Bytes bytes;
        while (bytes.size() < count) {
            pollfd entry{device, POLLIN, 0};
            if (::poll(&entry, 1, 5000) != 1)
                break;
            uint8_t chunk[64];
            const ssize_t n = ::read(device, chunk, std::min(sizeof(chunk), count - bytes.size()));
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    int device = -1;
    int port = -1;
};

} // namespace

// A frame in two pieces, the pause between them far above 3.5 characters, is one frame: the
// first piece's CRC does not check yet. Once the CRC checks, 3.5 characters of silence end
// it, long before the piece gap. The response time and the piece gap are long, so that a
// writer thread that a loaded machine runs late is still in time.
TEST_F(ModbusRtuLineTest, FrameInPiecesIsJoinedAndEndsAtTheFirstSilenceAfterAValidCrc)
{
    constexpr auto pieceGap = 30000ms;
    ModbusRtuLine line(port, ModbusRtuLine::Timing{2005us, pieceGap});
    const Bytes frame = Frame::encode(28, 66, Bytes(40, 0x5A));
    std::thread writer([&] {
        deviceWrites(Bytes(frame.begin(), frame.begin() + 17));
        std::this_thread::sleep_for(30ms);
        deviceWrites(Bytes(frame.begin() + 17, frame.end()));
    });
    const auto started = std::chrono::steady_clock::now();
    const auto received = line.receive(pieceGap);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    writer.join();
    EXPECT_EQ(received.error, ModbusError::None);
    EXPECT_EQ(received.frame, frame);
    EXPECT_LT(elapsed, pieceGap);
}

TEST_F(ModbusRtuLineTest, NothingWithinTheResponseTimeIsNoResponse)
{
    ModbusRtuLine line(port);
    const auto started = std::chrono::steady_clock::now();
    const auto received = line.receive(150ms);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
    EXPECT_EQ(received.error, ModbusError::NoResponse);
    EXPECT_TRUE(received.frame.empty());
}

TEST_F(ModbusRtuLineTest, MoreThanAFrameHoldsIsTooLong)
{
    ModbusRtuLine line(port, ModbusRtuLine::Timing{2005us, 1000ms});
    deviceWrites(Bytes(300, 0x11));
    EXPECT_EQ(line.receive(1000ms).error, ModbusError::ResponseTooLong);
}

// A late answer to an earlier request sits in the input when the next request goes out; it
// must not be taken as the answer to that request.
TEST_F(ModbusRtuLineTest, SendDropsStaleInputBeforeTheRequest)
{
    ModbusRtuLine line(port);
    deviceWrites(Frame::encode(28, 65, Bytes{0x02}));
    ASSERT_TRUE(portHasInput());

    const Bytes request = Frame::encode(28, 65, Bytes{0x01, 0x02, 0x03});
    ASSERT_TRUE(line.send(request));
    EXPECT_EQ(deviceReads(request.size()), request);
    const Bytes answer = Frame::encode(28, 65, Bytes{0x00});
    deviceWrites(answer);
    const auto received = line.receive(2000ms);
    EXPECT_EQ(received.error, ModbusError::None);
    EXPECT_EQ(received.frame, answer);
}

TEST_F(ModbusRtuLineTest, LineWhoseOtherEndIsGoneIsALinkError)
{
    ModbusRtuLine line(port);
    ::close(device);
    device = -1;
    EXPECT_EQ(line.receive(2000ms).error, ModbusError::LinkError);
}

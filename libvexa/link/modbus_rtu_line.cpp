/*
 * Moves Modbus RTU frames over an open serial descriptor. encode appends a CRC-16 low byte first,
 * and hasValidCrc checks that trailer. send discards unread input, writes every byte and drains
 * the output. receive first waits up to the response time-out for any byte. It then keeps
 * appending reads until a silence: the short frame-end time once the bytes so far pass the CRC
 * check, the longer piece gap while they do not. waitFor wraps ppoll against a fixed deadline, and
 * readWithin builds on it.
 */
#include "modbus_rtu_line.h"

#include "link/crc16.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace Vexa {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BitsPerCharacter = 11;
// Output that cannot be written within this time means the port is stuck.
constexpr std::chrono::milliseconds WriteLimit{1000};

// Negative waits become zero, so a deadline that has already passed gives a poll that returns at
// once; 1 500 000 us becomes 1 s and 500 000 000 ns.
timespec toTimespec(std::chrono::microseconds wait)
{
    if (wait.count() < 0)
        wait = std::chrono::microseconds(0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(rest.count())};
}

// Waits for `events` on the descriptor: 1 when ready, 0 on time-out, -1 on an error.
int waitFor(int fd, short events, std::chrono::microseconds wait)
{
    const auto deadline = Clock::now() + wait;
    while (true) {
        pollfd entry{fd, events, 0};
        // The remaining time is recomputed on every pass, so a retry after EINTR waits only for
        // what is left of the deadline.
        const timespec limit = toTimespec(std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()));
        const int ready = ppoll(&entry, 1, &limit, nullptr);
        if (ready > 0)
            return (entry.revents & events) != 0 ? 1 : -1;
        if (ready == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

} // namespace

namespace ModbusRtuFrame {

std::vector<uint8_t> encode(uint8_t slave, uint8_t function, std::span<const uint8_t> data)
{
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + MinSize);
    frame.push_back(slave);
    frame.push_back(function);
    frame.insert(frame.end(), data.begin(), data.end());
    const uint16_t crc = crc16_modbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

bool hasValidCrc(std::span<const uint8_t> frame)
{
    if (frame.size() < MinSize)
        return false;
    const size_t body = frame.size() - 2;
    const uint16_t crc = crc16_modbus(frame.data(), body);
    return frame[body] == (crc & 0xFF) && frame[body + 1] == (crc >> 8);
}

} // namespace ModbusRtuFrame

ModbusRtuLine::Timing ModbusRtuLine::timingFor(int baud)
{
    using std::chrono::microseconds;
    // At 9600 baud this is 35 * 11 * 100000 / 9600 = 4010 us after integer division; at 19200 it
    // is 2005 us. A baud of zero or less is divided as 1 so there is no division by zero.
    const microseconds frameEnd = baud > 19200 ? microseconds(1750)
                                               : microseconds(35 * BitsPerCharacter * 100000 / (baud > 0 ? baud : 1));
    return Timing{frameEnd, std::chrono::milliseconds(500)};
}

ModbusRtuLine::ModbusRtuLine(int fd, Timing timing)
    : m_fd(fd)
    , m_timing(timing)
{
}

bool ModbusRtuLine::send(std::span<const uint8_t> frame)
{
    tcflush(m_fd, TCIFLUSH);
    size_t written = 0;
    while (written < frame.size()) {
        const ssize_t n = ::write(m_fd, frame.data() + written, frame.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // On a non-blocking descriptor a full output buffer is waited out for up to WriteLimit; a
        // write of zero bytes or any other error fails the send.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(m_fd, POLLOUT, WriteLimit) == 1)
            continue;
        return false;
    }
    while (tcdrain(m_fd) != 0 && errno == EINTR) {
    }
    return true;
}

long ModbusRtuLine::readWithin(std::chrono::microseconds wait, std::vector<uint8_t>& into)
{
    const int ready = waitFor(m_fd, POLLIN, wait);
    if (ready <= 0)
        return ready;
    // One read takes at most MaxSize bytes and the method returns after it, leaving further bytes
    // for the next call.
    std::array<uint8_t, ModbusRtuFrame::MaxSize> chunk{};
    while (true) {
        const ssize_t n = ::read(m_fd, chunk.data(), chunk.size());
        if (n > 0) {
            into.insert(into.end(), chunk.begin(), chunk.begin() + n);
            return static_cast<long>(n);
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        // End of file or an error: the other side of the line is gone.
        return -1;
    }
}

ModbusRtuLine::Received ModbusRtuLine::receive(std::chrono::milliseconds responseTimeout)
{
    Received received;
    const auto deadline = Clock::now() + responseTimeout;
    // The first phase loops until at least one byte is in; a zero from readWithin with time left
    // just tries again.
    while (received.frame.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            received.error = ModbusError::NoResponse;
            return received;
        }
        if (readWithin(left, received.frame) < 0) {
            received.error = ModbusError::LinkError;
            return received;
        }
    }
    while (true) {
        // The size is checked before each read, so a read that pushes the frame past 256 bytes is
        // caught on the next pass; the bytes stay in frame.
        if (received.frame.size() > ModbusRtuFrame::MaxSize) {
            received.error = ModbusError::ResponseTooLong;
            return received;
        }
        // The CRC is rechecked on the grown frame on each pass: at 9600 baud with default timing,
        // a valid frame ends after 4010 us of silence, a broken one only after 500 ms.
        const std::chrono::microseconds silence =
            ModbusRtuFrame::hasValidCrc(received.frame) ? m_timing.frameEnd : m_timing.pieceGap;
        const long n = readWithin(silence, received.frame);
        if (n < 0) {
            received.error = ModbusError::LinkError;
            return received;
        }
        // Silence ends the frame with error None, whether or not its CRC holds.
        if (n == 0)
            return received;
    }
}

} // namespace Vexa

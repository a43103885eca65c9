#pragma once

#include "link/modbus_master.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace Vexa {

// Modbus RTU frames: slave address, function code, data, CRC-16/MODBUS low byte first.
namespace ModbusRtuFrame {
constexpr size_t MinSize = 4; // address, function code, CRC
constexpr size_t MaxSize = 256;

std::vector<uint8_t> encode(uint8_t slave, uint8_t function, std::span<const uint8_t> data);
// At least MinSize bytes whose last two are the CRC of the others.
bool hasValidCrc(std::span<const uint8_t> frame);
} // namespace ModbusRtuFrame

// Frames on the file descriptor of an open serial port, for the requests whose response
// length only the response tells (the user-defined function codes). The descriptor stays
// the caller's.
//
// A frame ends with a silence of 3.5 character times. Serial adapters on USB and
// pseudo-terminals deliver frames in pieces with longer pauses, so a silence ends the frame
// only once the bytes so far carry a valid CRC; until then the line may rest up to the piece
// gap before the bytes count as a broken frame.
class ModbusRtuLine {
public:
    struct Timing {
        std::chrono::microseconds frameEnd;
        std::chrono::milliseconds pieceGap;
    };
    // 3.5 characters of 11 bits at the baud rate (1750 us above 19200 baud), and a piece gap
    // of 500 ms.
    static Timing timingFor(int baud);

    struct Received {
        ModbusError error = ModbusError::None; // NoResponse, LinkError or ResponseTooLong
        std::vector<uint8_t> frame;
    };

    explicit ModbusRtuLine(int fd, Timing timing = timingFor(ModbusMaster::Baud));

    // Drops unread input (a late answer to an earlier request), writes the frame and waits
    // until it has left.
    bool send(std::span<const uint8_t> frame);
    // One frame: waits up to `responseTimeout` for its first byte. The frame is returned
    // unchecked; a frame above 256 bytes is ResponseTooLong.
    Received receive(std::chrono::milliseconds responseTimeout);

private:
    // Bytes ready within `wait`: a positive count, 0 on silence, negative on an error.
    long readWithin(std::chrono::microseconds wait, std::vector<uint8_t>& into);

    const int m_fd;
    const Timing m_timing;
};

} // namespace Vexa

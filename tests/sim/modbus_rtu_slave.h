#pragma once

// The device side of the Modbus RTU link: a flame monitor as a Modbus slave on one end of a
// serial line (a socat pseudo-terminal pair in the tests). It frames, checks and answers the
// requests itself; nothing here calls the library's transport or frame code. A thread of its
// own serves the line from open to stop.
//
// Frames: slave address, function code, data, CRC-16/MODBUS low byte first. A frame ends
// with 3.5 character times of silence (2 ms at 19200 baud) once its CRC checks; bytes whose
// CRC does not check yet may wait for more up to 200 ms, then they are dropped as a broken
// frame, unanswered, as a slave does.
//
// What it serves:
// - function 3 (Read Holding Registers, fields big-endian): the identity registers of the
//   profile, texts high byte first and zero-filled, numbers first register lowest:
//   0-9 manufacturer, 10-19 device name, 20-23 device type code, 24-28 serial number,
//   129 and 130 protocol revisions common and specific, 148-156 Bluetooth name, 2050-2051
//   device status, 2052-2053 flame status. A count of 0 or above 125 is answered with
//   exception 3 (illegal data value), a range with any other register with exception 2
//   (illegal data address).
// - function 65: the data is one container-transfer packet for the device; the response is
//   the acknowledgement code, then its reply data (a start or error packet) when it has some.
// - function 66: the data is the container type and the packet number (8 bytes,
//   little-endian), exactly 9 bytes or exception 3; the response is that reply packet.
// - any other function code: exception 1 (illegal function).
//
// Behaviour that the link's tables leave open, as this simulated device shows it:
// - It answers its own address only; requests to other addresses and broadcasts (0) go
//   unanswered but are recorded.
// - An acknowledgement's reply data is sent as the device cut it; a reply start packet above
//   250 bytes, which the tool's buffer cannot hold after the status byte, rides an
//   acknowledgement only if a test makes the device deliver replies that way.
//
// Fault switches (each stays on until cleared):
// | switch                | error class              | what the tool must do                         |
// |-----------------------|--------------------------|-----------------------------------------------|
// | silent                | loss (slave gone)        | fail after its response time; scan: no device |
// | exception             | device refuses           | fail the exchange, keep the stored reply      |
// | badCrc                | corruption               | fail, take nothing from the frame             |
// | replyAddress          | wrong address            | fail, take nothing from the frame             |
// | replyFunction         | insertion (other answer) | fail, take nothing from the frame             |
// | responseDataSize      | truncation / insertion   | no status byte or too long: fail, keep reply  |
// | sendStatus            | corruption (bad code)    | map the code; above 3 the send fails          |
// | identityRegistersOnly | partial device           | scan: found, unread facts stay at defaults    |

#include "sim/container_transfer_device.h"
#include "sim/device_profile.h"
#include "sim/object_server.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Sim {

struct ModbusSlaveFaults {
    bool silent = false;                      // nothing is answered
    std::optional<uint8_t> exception{};       // every request gets this exception code
    bool badCrc = false;                      // responses carry a wrong CRC
    std::optional<uint8_t> replyAddress{};    // responses carry this slave address
    std::optional<uint8_t> replyFunction{};   // responses carry this function code
    std::optional<size_t> responseDataSize{}; // response data cut or zero-filled to this size
    std::optional<uint8_t> sendStatus{};      // function 65 responses carry this status byte
    bool identityRegistersOnly = false;       // register reads other than 0-28 go unanswered
};

class ModbusRtuSlave {
public:
    struct Request {
        uint8_t slave;
        uint8_t function;
        std::vector<uint8_t> data;
    };

    // The identity registers that a device of this profile serves.
    static std::map<uint16_t, uint16_t> identityRegisters(const DeviceProfile& profile);

    ModbusRtuSlave(std::shared_ptr<ContainerTransferDevice> device, std::map<uint16_t, uint16_t> registers,
                   uint8_t address);
    ~ModbusRtuSlave();
    ModbusRtuSlave(const ModbusRtuSlave&) = delete;
    ModbusRtuSlave& operator=(const ModbusRtuSlave&) = delete;

    // Opens the line's end at `path` (19200 baud, raw) and starts serving it; false when the
    // end cannot be opened.
    bool open(const std::string& path);
    void stop();

    uint8_t address() const { return m_address; }
    void setFaults(ModbusSlaveFaults faults);
    void clearFaults() { setFaults({}); }

    // Every frame with a valid CRC that reached the slave, whatever its address, in order.
    std::vector<Request> requests() const;
    // Every byte that arrived on the line.
    uint64_t bytesReceived() const;
    void clearRecords();

private:
    struct Answer {
        std::vector<uint8_t> data;
        std::optional<uint8_t> exception;
    };

    void serveLine();
    void handleFrame(const std::vector<uint8_t>& frame);
    // Nothing when the request goes unanswered.
    std::optional<Answer> answer(uint8_t function, const std::vector<uint8_t>& data, const ModbusSlaveFaults& faults);
    std::optional<Answer> readRegisters(const std::vector<uint8_t>& data, const ModbusSlaveFaults& faults);
    void respond(uint8_t function, const Answer& answer, const ModbusSlaveFaults& faults);

    const std::shared_ptr<ContainerTransferDevice> m_device;
    const std::map<uint16_t, uint16_t> m_registers;
    const uint8_t m_address;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    ModbusSlaveFaults m_faults;
    std::vector<Request> m_requests;
    uint64_t m_bytesReceived = 0;
};

// One simulated flame monitor as it sits on a Modbus RTU line: object server (with the
// anonymous Modbus roles), container transfer with the link's 251-byte packets and the slave
// at the profile's Modbus address in front of them.
struct ModbusFlameMonitor {
    explicit ModbusFlameMonitor(DeviceProfile profile = DeviceProfile::flameMonitor());

    std::shared_ptr<ObjectServer> objects;
    std::shared_ptr<ContainerTransferDevice> device;
    std::shared_ptr<ModbusRtuSlave> slave;
};

} // namespace Sim

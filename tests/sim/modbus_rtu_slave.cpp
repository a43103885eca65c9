#include "modbus_rtu_slave.h"

#include "link/crc16.h"
#include "little_endian.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace Sim {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr uint8_t ReadHoldingRegisters = 3;
constexpr uint8_t SendPacket = 65;
constexpr uint8_t GetReplyPacket = 66;
constexpr uint8_t ExceptionFlag = 0x80;
constexpr uint8_t IllegalFunction = 1;
constexpr uint8_t IllegalDataAddress = 2;
constexpr uint8_t IllegalDataValue = 3;
constexpr size_t MinFrameSize = 4;
constexpr size_t ReplyGetSize = 9;
constexpr uint16_t MaxRegisterCount = 125;
constexpr uint16_t LastIdentityRegister = 28;

// 3.5 characters of 11 bits at 19200 baud.
constexpr microseconds FrameEnd{2005};
constexpr milliseconds PieceGap{200};
// How often an idle line looks at the stop flag.
constexpr milliseconds IdlePoll{20};

void putText(std::map<uint16_t, uint16_t>& registers, uint16_t first, uint16_t count, const std::string& text)
{
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = 2u * i;
        const auto high = static_cast<uint8_t>(at < text.size() ? text[at] : 0);
        const auto low = static_cast<uint8_t>(at + 1 < text.size() ? text[at + 1] : 0);
        registers[static_cast<uint16_t>(first + i)] = static_cast<uint16_t>(high << 8 | low);
    }
}

void putNumber(std::map<uint16_t, uint16_t>& registers, uint16_t first, uint16_t count, uint64_t value)
{
    for (uint16_t i = 0; i < count; ++i)
        registers[static_cast<uint16_t>(first + i)] = static_cast<uint16_t>(value >> (16 * i));
}

bool crcChecks(const std::vector<uint8_t>& frame)
{
    if (frame.size() < MinFrameSize)
        return false;
    const uint16_t crc = crc16_modbus(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

// The stretches of bytes[from..] that end in a CRC of what comes before them, shortest first:
// calls found(end) for each end until it answers true. The CRC runs along with the end, so a
// pass over a long stretch costs one CRC step a byte, not a CRC of every candidate.
template <typename Found>
bool checkedEnds(const std::vector<uint8_t>& bytes, size_t from, Found found)
{
    if (bytes.size() < from + MinFrameSize)
        return false;
    uint16_t crc = crc16_modbus_update(0xFFFF, bytes.data() + from, MinFrameSize - 2);
    for (size_t end = from + MinFrameSize; end <= bytes.size(); ++end) {
        if (end > from + MinFrameSize)
            crc = crc16_modbus_update(crc, bytes.data() + end - 3, 1);
        if (bytes[end - 2] == (crc & 0xFF) && bytes[end - 1] == (crc >> 8) && found(end))
            return true;
    }
    return false;
}

// Splits bytes[from..] into frames whose CRCs all check, shortest first (the frames' ends go to
// `ends`); false when there is no such split. A frame can begin with a shorter stretch whose CRC
// checks by chance, so a split that leaves a broken rest is undone and the next longer stretch
// tried. `dead` holds the offsets known to have no split, which keeps the search quadratic at
// worst: a line thread that a loaded machine kept from running catches up at once.
bool splitIntoFrames(const std::vector<uint8_t>& bytes, size_t from, std::vector<bool>& dead, std::vector<size_t>& ends)
{
    if (from == bytes.size())
        return true;
    if (dead[from])
        return false;
    const bool split = checkedEnds(bytes, from, [&](size_t end) {
        ends.push_back(end);
        if (splitIntoFrames(bytes, end, dead, ends))
            return true;
        ends.pop_back();
        return false;
    });
    if (!split)
        dead[from] = true;
    return split;
}

// The frames in what arrived between two silences. That is one frame, complete or broken, unless
// the line thread was kept from running (a loaded machine) while the master sent on: then it
// holds several frames back to back whose gaps it never saw. Those are told apart by their
// checksums: the split in which every frame checks; without one, each frame the shortest
// stretch whose CRC checks and what is left one broken frame.
std::vector<std::vector<uint8_t>> framesIn(const std::vector<uint8_t>& bytes)
{
    if (crcChecks(bytes))
        return {bytes};
    std::vector<size_t> ends;
    std::vector<bool> dead(bytes.size(), false);
    if (!splitIntoFrames(bytes, 0, dead, ends)) {
        ends.clear();
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.size();
            checkedEnds(bytes, start, [&](size_t found) {
                end = found;
                return true;
            });
            ends.push_back(end);
            start = end;
        }
    }
    std::vector<std::vector<uint8_t>> frames;
    size_t start = 0;
    for (const size_t end : ends) {
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return frames;
}

// Whether what arrived ends where a frame ends: every piece of it checks. Then the end of the
// frame is near (3.5 characters of silence); otherwise a piece is still on its way. Asking this of
// the whole buffer alone would miss the end of frames that arrived back to back, and the line
// would wait for a gap the master never leaves while it sends on.
bool endsOnFrame(const std::vector<uint8_t>& bytes)
{
    const auto frames = framesIn(bytes);
    return !frames.empty() && crcChecks(frames.back());
}

uint16_t bigEndian16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// 1 when bytes are ready, 0 on silence, -1 when the line failed.
int waitForInput(int fd, microseconds wait)
{
    pollfd entry{fd, POLLIN, 0};
    const timespec limit{0, static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count())};
    const int ready = ppoll(&entry, 1, &limit, nullptr);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    return (entry.revents & POLLIN) != 0 ? 1 : -1;
}

} // namespace

std::map<uint16_t, uint16_t> ModbusRtuSlave::identityRegisters(const DeviceProfile& profile)
{
    std::map<uint16_t, uint16_t> registers;
    putText(registers, 0, 10, profile.manufacturer);
    putText(registers, 10, 10, profile.deviceName);
    putNumber(registers, 20, 4, profile.deviceTypeCode);
    putText(registers, 24, 5, profile.serialNumber);
    putNumber(registers, 129, 1, profile.protocolCommon);
    putNumber(registers, 130, 1, profile.protocolSpecific);
    putText(registers, 148, 9, profile.bluetoothName);
    putNumber(registers, 2050, 2, profile.deviceStatus);
    putNumber(registers, 2052, 2, profile.flameStatus);
    return registers;
}

ModbusRtuSlave::ModbusRtuSlave(std::shared_ptr<ContainerTransferDevice> device,
                               std::map<uint16_t, uint16_t> registers, uint8_t address)
    : m_device(std::move(device))
    , m_registers(std::move(registers))
    , m_address(address)
{
}

ModbusRtuSlave::~ModbusRtuSlave()
{
    stop();
}

bool ModbusRtuSlave::open(const std::string& path)
{
    stop();
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    termios settings{};
    if (tcgetattr(m_fd, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetspeed(&settings, B19200);
        tcsetattr(m_fd, TCSANOW, &settings);
    }
    m_stop = false;
    m_thread = std::thread([this] { serveLine(); });
    return true;
}

void ModbusRtuSlave::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void ModbusRtuSlave::setFaults(ModbusSlaveFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

std::vector<ModbusRtuSlave::Request> ModbusRtuSlave::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

uint64_t ModbusRtuSlave::bytesReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesReceived;
}

void ModbusRtuSlave::clearRecords()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_bytesReceived = 0;
}

void ModbusRtuSlave::serveLine()
{
    std::vector<uint8_t> frame;
    std::array<uint8_t, 512> chunk{};
    while (!m_stop) {
        const microseconds wait = frame.empty() ? microseconds(IdlePoll) : endsOnFrame(frame) ? FrameEnd : microseconds(PieceGap);
        const int ready = waitForInput(m_fd, wait);
        if (ready < 0)
            return;
        if (ready > 0) {
            const ssize_t n = ::read(m_fd, chunk.data(), chunk.size());
            if (n <= 0)
                return;
            frame.insert(frame.end(), chunk.begin(), chunk.begin() + n);
            std::lock_guard lock(m_mutex);
            m_bytesReceived += static_cast<uint64_t>(n);
            continue;
        }
        // Silence: the end of what the master sent.
        if (!frame.empty()) {
            for (const auto& piece : framesIn(frame))
                handleFrame(piece);
            frame.clear();
        }
    }
}

void ModbusRtuSlave::handleFrame(const std::vector<uint8_t>& frame)
{
    if (!crcChecks(frame))
        return;
    const Request request{frame[0], frame[1], std::vector<uint8_t>(frame.begin() + 2, frame.end() - 2)};
    ModbusSlaveFaults faults;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        faults = m_faults;
    }
    if (request.slave != m_address || faults.silent)
        return;
    const auto reply = faults.exception ? std::optional<Answer>(Answer{{}, faults.exception})
                                        : answer(request.function, request.data, faults);
    if (reply)
        respond(request.function, *reply, faults);
}

std::optional<ModbusRtuSlave::Answer> ModbusRtuSlave::answer(uint8_t function, const std::vector<uint8_t>& data,
                                                              const ModbusSlaveFaults& faults)
{
    switch (function) {
    case ReadHoldingRegisters:
        return readRegisters(data, faults);
    case SendPacket: {
        const Acknowledgement ack = m_device->receivePacket(data);
        Answer reply{{faults.sendStatus.value_or(ack.code)}, std::nullopt};
        reply.data.insert(reply.data.end(), ack.replyData.begin(), ack.replyData.end());
        return reply;
    }
    case GetReplyPacket:
        if (data.size() != ReplyGetSize)
            return Answer{{}, IllegalDataValue};
        return Answer{m_device->replyPacket(data[0], readLittleEndian(data, 1, 8)), std::nullopt};
    default:
        return Answer{{}, IllegalFunction};
    }
}

std::optional<ModbusRtuSlave::Answer> ModbusRtuSlave::readRegisters(const std::vector<uint8_t>& data,
                                                                     const ModbusSlaveFaults& faults)
{
    if (data.size() != 4)
        return Answer{{}, IllegalDataValue};
    const uint16_t start = bigEndian16(data, 0);
    const uint16_t count = bigEndian16(data, 2);
    if (count == 0 || count > MaxRegisterCount)
        return Answer{{}, IllegalDataValue};
    if (faults.identityRegistersOnly && start + count - 1 > LastIdentityRegister)
        return std::nullopt;
    Answer reply{{static_cast<uint8_t>(2 * count)}, std::nullopt};
    for (uint32_t address = start; address < uint32_t{start} + count; ++address) {
        const auto found = m_registers.find(static_cast<uint16_t>(address));
        if (found == m_registers.end())
            return Answer{{}, IllegalDataAddress};
        reply.data.push_back(static_cast<uint8_t>(found->second >> 8));
        reply.data.push_back(static_cast<uint8_t>(found->second & 0xFF));
    }
    return reply;
}

void ModbusRtuSlave::respond(uint8_t function, const Answer& answer, const ModbusSlaveFaults& faults)
{
    std::vector<uint8_t> frame{faults.replyAddress.value_or(m_address)};
    if (answer.exception) {
        frame.push_back(static_cast<uint8_t>(function | ExceptionFlag));
        frame.push_back(*answer.exception);
    } else {
        frame.push_back(faults.replyFunction.value_or(function));
        std::vector<uint8_t> data = answer.data;
        if (faults.responseDataSize)
            data.resize(*faults.responseDataSize, 0);
        frame.insert(frame.end(), data.begin(), data.end());
    }
    uint16_t crc = crc16_modbus(frame.data(), frame.size());
    if (faults.badCrc)
        crc ^= 0x0101;
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));

    size_t written = 0;
    while (written < frame.size()) {
        const ssize_t n = ::write(m_fd, frame.data() + written, frame.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

ModbusFlameMonitor::ModbusFlameMonitor(DeviceProfile profile)
    : objects(std::make_shared<ObjectServer>(profile))
    , device(std::make_shared<ContainerTransferDevice>(251))
    , slave(std::make_shared<ModbusRtuSlave>(device, ModbusRtuSlave::identityRegisters(profile),
                                             static_cast<uint8_t>(profile.modbusAddress)))
{
    objects->setInterface(Interface::Modbus);
    objects->attachTo(*device);
}

} // namespace Sim

#pragma once

// The device side's own reading of the object-access frame tables: command, version, body
// length L, body, CRC-16/MODBUS over everything before it, all little-endian. The simulator
// encodes and parses every frame here, independently of the library's codec and client.

#include <cstdint>
#include <optional>
#include <vector>

namespace Sim::ObjectWire {

constexpr uint8_t CmdException = 0;
constexpr uint8_t CmdWriteRequest = 1;
constexpr uint8_t CmdWriteReply = 2;
constexpr uint8_t CmdReadRequest = 3;
constexpr uint8_t CmdReadReply = 4;
constexpr uint8_t CmdIdentifyRequest = 5;
constexpr uint8_t CmdIdentifyReply = 6;

constexpr uint16_t Version = 0x0102;
constexpr uint8_t VersionMajor = 0x01;
constexpr size_t HeaderSize = 5;
constexpr size_t CrcSize = 2;

// Exception codes of an exception reply.
enum ExceptionCode : uint8_t {
    NoError = 0,
    UnknownCommand = 1,
    VersionError = 2,
    UnknownId = 3,
    IllegalValue = 4,
    IllegalRequest = 5,
    CrcError = 6,
    FunctionBusy = 7,
    NotReadable = 8,
    NotWritable = 9,
    DeviceBusy = 10,
    AccessDenied = 11,
    InternalError = 12,
};

// One object in a write request or a read or identify reply.
struct Entry {
    uint16_t id;
    std::vector<uint8_t> data;
    bool operator==(const Entry&) const = default;
};

// A frame taken apart. crcValid tells whether the CRC matches the bytes before it.
struct Frame {
    uint8_t command;
    uint16_t version;
    std::vector<uint8_t> body;
    bool crcValid;
};

// Nothing when the bytes are shorter than a header and CRC, or their count is not L + 7.
std::optional<Frame> parseFrame(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> encodeFrame(uint8_t command, const std::vector<uint8_t>& body, uint16_t version = Version);
std::vector<uint8_t> exceptionFrame(uint8_t code);

// Bodies: a count, then the ids or the entries. The parsers accept a body only when it holds
// exactly what its count announces.
std::vector<uint8_t> encodeIds(const std::vector<uint16_t>& ids);
std::vector<uint8_t> encodeEntries(const std::vector<Entry>& entries);
std::optional<std::vector<uint16_t>> parseIds(const std::vector<uint8_t>& body);
std::optional<std::vector<Entry>> parseEntries(const std::vector<uint8_t>& body);

} // namespace Sim::ObjectWire

#pragma once

// The device side's own reading of the safety frame tables: frame address (safety tag in bits
// 0-28, sub id in bits 29-31), type byte, fields, and a CRC-32 (polynomial 0xD419CC15, MSB
// first, start value 0xFFFFFFFF, no final XOR) behind them, all little-endian; and the gateway
// frames that carry them (a 38-byte input frame, a 77-byte output frame). The simulator
// encodes and parses every safety frame here, independently of the library's codec.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Sim::SafetyWire {

enum Type : uint8_t {
    InitRequest = 0,
    InitReply = 1,
    ReadRequest = 2,
    ReadReply = 3,
    WriteRequest = 4,
    WriteReply = 5,
    Exception = 6, // and every type byte above
};

enum ExceptionCode : uint8_t {
    IllegalValue = 0,
    IllegalAddress = 1,
    NoPermission = 2,
    ApprovalFailed = 3,
    ApplicationError = 4,
};

constexpr size_t BlockSize = 36;
constexpr size_t MaxData = 20;
constexpr size_t InputFrameSize = 38;
constexpr size_t OutputFrameSize = 77;

using Block = std::array<uint8_t, BlockSize>;

uint32_t crc32(std::span<const uint8_t> bytes);
uint32_t frameAddress(uint32_t safetyTag, uint8_t subId);

// A request block taken apart. Fields that its type does not have stay 0.
struct Request {
    uint32_t frameAddress = 0;
    uint8_t type = 0;
    uint32_t sessionValue = 0; // init
    uint16_t address = 0;      // read, write
    uint8_t length = 0;        // read, write
    uint32_t counter = 0;      // read, write
    std::vector<uint8_t> data; // write
    bool crcValid = false;
};

// Nothing for a type that is not a request, or a read or write length outside 1..20.
std::optional<Request> parseRequest(std::span<const uint8_t> block);

// Replies, each exactly as long as its type makes it, CRC included.
std::vector<uint8_t> initReply(uint32_t frameAddress, std::array<uint8_t, 6> info, uint32_t nextCounter);
std::vector<uint8_t> readReply(uint32_t frameAddress, uint16_t address, uint32_t counter, std::span<const uint8_t> data);
std::vector<uint8_t> writeReply(uint32_t frameAddress, uint16_t address, uint8_t length, uint32_t counter);
std::vector<uint8_t> exceptionFrame(uint32_t frameAddress, uint8_t code, uint32_t counter);

// Requests as a master builds them, for tests of the simulated device.
std::vector<uint8_t> initRequest(uint32_t frameAddress, uint32_t sessionValue);
std::vector<uint8_t> readRequest(uint32_t frameAddress, uint16_t address, uint8_t length, uint32_t counter);
std::vector<uint8_t> writeRequest(uint32_t frameAddress, uint16_t address, uint32_t counter, std::span<const uint8_t> data);

// A frame zero-padded to a 36-byte block.
Block toBlock(std::span<const uint8_t> frame);
// Replaces the CRC at the end of a frame of `size` bytes with the right one for its bytes.
void resealCrc(Block& block, size_t size);

// Gateway frames.
struct OutputFrame {
    uint16_t sequence = 0;
    Block reply1{};
    Block reply2{};
    uint8_t error1 = 0;
    uint8_t error2 = 0;
    uint8_t state = 0;
};
std::vector<uint8_t> inputFrame(uint16_t sequence, const Block& request);
// Nothing unless exactly 38 bytes.
std::optional<std::pair<uint16_t, Block>> parseInputFrame(std::span<const uint8_t> frame);
std::vector<uint8_t> encodeOutputFrame(const OutputFrame& frame);
std::optional<OutputFrame> parseOutputFrame(std::span<const uint8_t> frame);

} // namespace Sim::SafetyWire

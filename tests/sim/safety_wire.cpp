/*
 * Encodes and decodes the frames a simulated safety controller exchanges, along with the input and
 * output frames that carry them. Every frame starts with a 4-byte little-endian frame address and
 * a type byte. Every frame ends with a CRC over all the bytes before it, which sealed appends.
 * parseRequest reads a request block back and checks that CRC.
 */
#include "safety_wire.h"

#include "little_endian.h"

#include <algorithm>

namespace Sim::SafetyWire {

namespace {

constexpr uint32_t Polynomial = 0xD419CC15u;

std::vector<uint8_t> sealed(std::vector<uint8_t> frame)
{
    // The CRC covers every byte already in the frame and is appended little-endian, so it must
    // come last.
    appendLittleEndian(frame, crc32(frame), 4);
    return frame;
}

std::vector<uint8_t> header(uint32_t frameAddress, uint8_t type)
{
    std::vector<uint8_t> frame;
    appendLittleEndian(frame, frameAddress, 4);
    frame.push_back(type);
    return frame;
}

} // namespace

// Bit by bit, most significant bit first: a second way to the table-driven result.
uint32_t crc32(std::span<const uint8_t> bytes)
{
    // Starts from all ones, shifts left with no bit reflection, and returns without a final XOR.
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : bytes) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ Polynomial : crc << 1;
    }
    return crc;
}

uint32_t frameAddress(uint32_t safetyTag, uint8_t subId)
{
    // The low 29 bits come from the tag and the top 3 from the sub id: tag 0x0123ABC with sub id 1
    // gives 0x20123ABC.
    return (safetyTag & 0x1FFFFFFFu) | (static_cast<uint32_t>(subId & 0x7) << 29);
}

std::optional<Request> parseRequest(std::span<const uint8_t> block)
{
    if (block.size() < BlockSize)
        return std::nullopt;
    Request request;
    request.frameAddress = static_cast<uint32_t>(readLittleEndian(block, 0, 4));
    request.type = block[4];
    size_t covered = 0;
    switch (request.type) {
    case InitRequest:
        request.sessionValue = static_cast<uint32_t>(readLittleEndian(block, 5, 4));
        // Covers the 4-byte session value and the two bytes after it that initRequest appends, so
        // the CRC sits at bytes 11 to 14.
        covered = 11;
        break;
    case ReadRequest:
    case WriteRequest:
        request.address = static_cast<uint16_t>(readLittleEndian(block, 5, 2));
        request.length = block[7];
        request.counter = static_cast<uint32_t>(readLittleEndian(block, 8, 4));
        // A length of 0 or above MaxData makes the block unreadable instead of being flagged.
        if (request.length < 1 || request.length > MaxData)
            return std::nullopt;
        covered = 12;
        if (request.type == WriteRequest) {
            request.data.assign(block.begin() + 12, block.begin() + 12 + request.length);
            covered += request.length;
        }
        break;
    default:
        return std::nullopt;
    }
    // A CRC mismatch still returns the request with crcValid false, so the caller decides what to
    // do with it. For a read, bytes 0 to 11 are checked against bytes 12 to 15.
    request.crcValid = crc32(block.first(covered)) == readLittleEndian(block, covered, 4);
    return request;
}

std::vector<uint8_t> initReply(uint32_t frameAddress, std::array<uint8_t, 6> info, uint32_t nextCounter)
{
    auto frame = header(frameAddress, InitReply);
    frame.insert(frame.end(), info.begin(), info.end());
    appendLittleEndian(frame, nextCounter, 4);
    return sealed(std::move(frame));
}

std::vector<uint8_t> readReply(uint32_t frameAddress, uint16_t address, uint32_t counter, std::span<const uint8_t> data)
{
    auto frame = header(frameAddress, ReadReply);
    appendLittleEndian(frame, address, 2);
    // The length byte comes from the data actually sent, so it matches even when a rule sends the
    // wrong width.
    frame.push_back(static_cast<uint8_t>(data.size()));
    appendLittleEndian(frame, counter, 4);
    frame.insert(frame.end(), data.begin(), data.end());
    return sealed(std::move(frame));
}

std::vector<uint8_t> writeReply(uint32_t frameAddress, uint16_t address, uint8_t length, uint32_t counter)
{
    auto frame = header(frameAddress, WriteReply);
    appendLittleEndian(frame, address, 2);
    frame.push_back(length);
    appendLittleEndian(frame, counter, 4);
    return sealed(std::move(frame));
}

std::vector<uint8_t> exceptionFrame(uint32_t frameAddress, uint8_t code, uint32_t counter)
{
    // The frame is 14 bytes: header, code, counter and CRC.
    auto frame = header(frameAddress, Exception);
    frame.push_back(code);
    appendLittleEndian(frame, counter, 4);
    return sealed(std::move(frame));
}

std::vector<uint8_t> initRequest(uint32_t frameAddress, uint32_t sessionValue)
{
    auto frame = header(frameAddress, InitRequest);
    appendLittleEndian(frame, sessionValue, 4);
    appendLittleEndian(frame, 0x0100, 2);
    return sealed(std::move(frame));
}

std::vector<uint8_t> readRequest(uint32_t frameAddress, uint16_t address, uint8_t length, uint32_t counter)
{
    auto frame = header(frameAddress, ReadRequest);
    appendLittleEndian(frame, address, 2);
    frame.push_back(length);
    appendLittleEndian(frame, counter, 4);
    return sealed(std::move(frame));
}

std::vector<uint8_t> writeRequest(uint32_t frameAddress, uint16_t address, uint32_t counter, std::span<const uint8_t> data)
{
    auto frame = header(frameAddress, WriteRequest);
    appendLittleEndian(frame, address, 2);
    frame.push_back(static_cast<uint8_t>(data.size()));
    appendLittleEndian(frame, counter, 4);
    frame.insert(frame.end(), data.begin(), data.end());
    return sealed(std::move(frame));
}

Block toBlock(std::span<const uint8_t> frame)
{
    Block block{};
    // A shorter frame is padded with zeros; a longer one is cut to the block size.
    std::copy_n(frame.begin(), std::min(frame.size(), block.size()), block.begin());
    return block;
}

void resealCrc(Block& block, size_t size)
{
    // After bytes are changed, this recomputes the CRC over the first size − 4 bytes and stores it
    // at size − 4. A 16-byte read request gets the CRC of bytes 0 to 11 written at 12 to 15. Sizes
    // below 4 or past the block are ignored.
    if (size < 4 || size > block.size())
        return;
    const uint32_t crc = crc32(std::span<const uint8_t>(block).first(size - 4));
    storeLittleEndian(block, size - 4, crc, 4);
}

std::vector<uint8_t> inputFrame(uint16_t sequence, const Block& request)
{
    // Sized up front: appending a block to a two-byte vector makes GCC 12 at -O3 warn about a
    // copy past its end that cannot happen.
    std::vector<uint8_t> frame(2 + request.size());
    storeLittleEndian(frame, 0, sequence, 2);
    std::copy(request.begin(), request.end(), frame.begin() + 2);
    return frame;
}

std::optional<std::pair<uint16_t, Block>> parseInputFrame(std::span<const uint8_t> frame)
{
    // Only an exact size is accepted.
    if (frame.size() != InputFrameSize)
        return std::nullopt;
    Block block{};
    std::copy_n(frame.begin() + 2, BlockSize, block.begin());
    return std::make_pair(static_cast<uint16_t>(readLittleEndian(frame, 0, 2)), block);
}

std::vector<uint8_t> encodeOutputFrame(const OutputFrame& output)
{
    // Sized up front and filled in place, as inputFrame.
    std::vector<uint8_t> frame(2 + output.reply1.size() + output.reply2.size() + 3);
    storeLittleEndian(frame, 0, output.sequence, 2);
    auto at = std::copy(output.reply1.begin(), output.reply1.end(), frame.begin() + 2);
    at = std::copy(output.reply2.begin(), output.reply2.end(), at);
    *at++ = output.error1;
    *at++ = output.error2;
    *at = output.state;
    return frame;
}

std::optional<OutputFrame> parseOutputFrame(std::span<const uint8_t> frame)
{
    // Bytes past OutputFrameSize are ignored. The offsets 38 and 74 match encodeOutputFrame's
    // layout when a block is 36 bytes.
    if (frame.size() < OutputFrameSize)
        return std::nullopt;
    OutputFrame output;
    output.sequence = static_cast<uint16_t>(readLittleEndian(frame, 0, 2));
    std::copy_n(frame.begin() + 2, BlockSize, output.reply1.begin());
    std::copy_n(frame.begin() + 38, BlockSize, output.reply2.begin());
    output.error1 = frame[74];
    output.error2 = frame[75];
    output.state = frame[76];
    return output;
}

} // namespace Sim::SafetyWire

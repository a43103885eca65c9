/*
 * Encodes and decodes the device's view of secure-session frames: a 5-byte header, the payload and
 * a CRC-16/MODBUS, with the init request and init reply payloads built and taken apart on top of
 * it. Every 16-bit field is little-endian, and each certificate is written after a 16-bit length.
 * Encoders throw when a length needs more than 16 bits or a fixed-size field has the wrong size.
 * Parsers return nullopt when the input is too short and ignore bytes after the last field they
 * read.
 */
#include "session_wire.h"

#include "link/crc16.h"
#include "little_endian.h"

#include <stdexcept>

namespace Sim::SessionWire {
namespace {

// Header: id (1 byte), version (2), payload length (2).
constexpr std::size_t HeaderSize = 5;
constexpr std::size_t CrcSize = 2;

void putU16(std::vector<uint8_t>& out, std::size_t value)
{
    // A certificate or payload longer than 65535 bytes cannot be framed, so this throws instead of
    // truncating.
    if (value > 0xFFFF)
        throw std::length_error("SessionWire: a length beyond 16 bits");
    appendLittleEndian(out, value, 2);
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads a 16-bit length and that many bytes at `offset`, moving it on; false when short.
bool takeCertificate(const std::vector<uint8_t>& in, std::size_t& offset, std::vector<uint8_t>& out)
{
    // Checks that the length field fits before reading it, and then the body, so a short input
    // stops the parse instead of reading past the end.
    if (offset + 2 > in.size())
        return false;
    const std::size_t length = readLittleEndian(in, offset, 2);
    offset += 2;
    if (offset + length > in.size())
        return false;
    out.assign(in.begin() + static_cast<std::ptrdiff_t>(offset),
               in.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
    return true;
}

} // namespace

std::vector<uint8_t> encodeFrame(uint8_t id, uint16_t version, const std::vector<uint8_t>& payload)
{
    // Example: errorFrame(7) gives 01, 03 01 (version 0x0103), 01 00 (length 1), 07, then the CRC
    // low byte and high byte, 8 bytes in all.
    std::vector<uint8_t> frame{id};
    putU16(frame, version);
    putU16(frame, payload.size());
    append(frame, payload);
    // The CRC covers the header and the payload, and its low byte is written first.
    putU16(frame, crc16_modbus(frame.data(), frame.size()));
    return frame;
}

std::optional<Frame> decodeFrame(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < HeaderSize + CrcSize)
        return std::nullopt;
    // The announced length, not bytes.size(), bounds the payload, so anything after the CRC is
    // ignored.
    const std::size_t length = readLittleEndian(bytes, 3, 2);
    if (bytes.size() < HeaderSize + length + CrcSize)
        return std::nullopt;
    // Any single flipped bit in the header, payload or CRC makes the frame fail here, and the
    // caller gets nothing.
    if (readLittleEndian(bytes, HeaderSize + length, 2) != crc16_modbus(bytes.data(), HeaderSize + length))
        return std::nullopt;
    Frame frame;
    frame.id = bytes[0];
    frame.version = static_cast<uint16_t>(readLittleEndian(bytes, 1, 2));
    frame.payload.assign(bytes.begin() + HeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(HeaderSize + length));
    return frame;
}

std::vector<uint8_t> errorFrame(uint8_t code)
{
    return encodeFrame(ErrorFrame, DeviceVersion, {code});
}

std::optional<ToolHello> parseInitRequest(const std::vector<uint8_t>& payload)
{
    // r and s take 32 bytes each, followed by three length-prefixed certificates in the order
    // intermediate, end entity, connection certificate.
    if (payload.size() < 64)
        return std::nullopt;
    ToolHello hello;
    std::copy(payload.begin(), payload.begin() + 32, hello.r.begin());
    std::copy(payload.begin() + 32, payload.begin() + 64, hello.s.begin());
    std::size_t offset = 64;
    if (!takeCertificate(payload, offset, hello.intermediate) || !takeCertificate(payload, offset, hello.certificate) ||
        !takeCertificate(payload, offset, hello.connectionCertificate))
        return std::nullopt;
    return hello;
}

std::vector<uint8_t> initRequestPayload(const ToolHello& hello)
{
    std::vector<uint8_t> payload(hello.r.begin(), hello.r.end());
    payload.insert(payload.end(), hello.s.begin(), hello.s.end());
    // Writes the same order that parseInitRequest reads, each certificate after its 16-bit length.
    for (const auto* certificate : {&hello.intermediate, &hello.certificate, &hello.connectionCertificate}) {
        putU16(payload, certificate->size());
        append(payload, *certificate);
    }
    return payload;
}

std::vector<uint8_t> initReplySecret(const std::vector<uint8_t>& signatureRs, const std::vector<uint8_t>& first,
                                     const std::vector<uint8_t>& second)
{
    if (signatureRs.size() != 64)
        throw std::invalid_argument("SessionWire: a signature is r and s, 32 bytes each");
    std::vector<uint8_t> secret = signatureRs;
    putU16(secret, first.size());
    append(secret, first);
    putU16(secret, second.size());
    append(secret, second);
    return secret;
}

std::vector<uint8_t> initReplyPayload(const std::array<uint8_t, 32>& rx, const std::array<uint8_t, 32>& ry,
                                      const std::vector<uint8_t>& mac, const std::vector<uint8_t>& iv,
                                      const std::vector<uint8_t>& ciphertext)
{
    // Rx, Ry, the MAC and the IV together fill 100 bytes, and the ciphertext takes the rest.
    if (mac.size() != 20 || iv.size() != 16)
        throw std::invalid_argument("SessionWire: the init reply needs a 20-byte MAC and a 16-byte IV");
    std::vector<uint8_t> payload(rx.begin(), rx.end());
    payload.insert(payload.end(), ry.begin(), ry.end());
    append(payload, mac);
    append(payload, iv);
    append(payload, ciphertext);
    return payload;
}

std::optional<InitReplyParts> parseInitReplyPayload(const std::vector<uint8_t>& payload)
{
    constexpr std::size_t FixedSize = 32 + 32 + 20 + 16;
    if (payload.size() < FixedSize)
        return std::nullopt;
    InitReplyParts reply;
    std::copy(payload.begin(), payload.begin() + 32, reply.rx.begin());
    std::copy(payload.begin() + 32, payload.begin() + 64, reply.ry.begin());
    reply.mac.assign(payload.begin() + 64, payload.begin() + 84);
    reply.iv.assign(payload.begin() + 84, payload.begin() + 100);
    // The ciphertext is whatever follows byte 100, so a payload of exactly 100 bytes gives an
    // empty ciphertext.
    reply.ciphertext.assign(payload.begin() + 100, payload.end());
    return reply;
}

std::optional<InitReplySecretParts> parseInitReplySecret(const std::vector<uint8_t>& plaintext)
{
    if (plaintext.size() < 64)
        return std::nullopt;
    InitReplySecretParts secret;
    secret.signatureRs.assign(plaintext.begin(), plaintext.begin() + 64);
    std::size_t offset = 64;
    // If the first certificate's length runs past the plaintext, the second is never read.
    if (!takeCertificate(plaintext, offset, secret.first) || !takeCertificate(plaintext, offset, secret.second))
        return std::nullopt;
    return secret;
}

} // namespace Sim::SessionWire

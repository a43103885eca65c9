/*
 * Encodes and parses object-access frames and their bodies for the simulator. parseFrame checks
 * only the byte count against the length field and reports the CRC as a flag, so the caller
 * chooses the order of its checks. parseIds and parseEntries run a bounds-checked Reader over a
 * body and reject it unless the announced count uses up every byte.
 */
#include "object_wire.h"

#include "link/crc16.h"
#include "little_endian.h"

namespace Sim::ObjectWire {

namespace {

// Little-endian reads over a body; every read checks the bounds first.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }

    bool u16(uint16_t& value)
    {
        // m_position never passes the size, since it only advances after this test succeeds, so
        // the subtraction cannot wrap.
        if (m_bytes.size() - m_position < 2)
            return false;
        value = static_cast<uint16_t>(readLittleEndian(m_bytes, m_position, 2));
        m_position += 2;
        return true;
    }
    bool bytes(std::vector<uint8_t>& out, size_t n)
    {
        // out is left untouched when fewer than n bytes remain.
        if (m_bytes.size() - m_position < n)
            return false;
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position + n));
        m_position += n;
        return true;
    }
    bool atEnd() const { return m_position == m_bytes.size(); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
};

} // namespace

std::optional<Frame> parseFrame(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < HeaderSize + CrcSize)
        return std::nullopt;
    const auto version = static_cast<uint16_t>(readLittleEndian(bytes, 1, 2));
    const auto length = static_cast<uint16_t>(readLittleEndian(bytes, 3, 2));
    // The 16-bit L plus 5 header bytes and 2 CRC bytes must equal the byte count exactly: a one-id
    // read request has L = 4 and 11 bytes.
    if (bytes.size() != length + HeaderSize + CrcSize)
        return std::nullopt;
    const size_t crcAt = HeaderSize + length;
    const auto crc = static_cast<uint16_t>(readLittleEndian(bytes, crcAt, 2));
    // A wrong CRC still yields a frame, with crcValid false, so a caller can tell a CRC error from
    // a malformed frame.
    Frame frame{bytes[0], version,
                std::vector<uint8_t>(bytes.begin() + HeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(crcAt)),
                crc == crc16_modbus(bytes.data(), crcAt)};
    return frame;
}

std::vector<uint8_t> encodeFrame(uint8_t command, const std::vector<uint8_t>& body, uint16_t version)
{
    std::vector<uint8_t> frame;
    frame.reserve(body.size() + HeaderSize + CrcSize);
    frame.push_back(command);
    appendLittleEndian(frame, version, 2);
    appendLittleEndian(frame, static_cast<uint16_t>(body.size()), 2);
    frame.insert(frame.end(), body.begin(), body.end());
    // The CRC covers command, version, length and body, the same crcAt bytes that parseFrame
    // recomputes.
    appendLittleEndian(frame, crc16_modbus(frame.data(), frame.size()), 2);
    return frame;
}

std::vector<uint8_t> exceptionFrame(uint8_t code)
{
    return encodeFrame(CmdException, {code});
}

std::vector<uint8_t> encodeIds(const std::vector<uint16_t>& ids)
{
    std::vector<uint8_t> body;
    appendLittleEndian(body, static_cast<uint16_t>(ids.size()), 2);
    for (const uint16_t id : ids)
        appendLittleEndian(body, id, 2);
    return body;
}

std::vector<uint8_t> encodeEntries(const std::vector<Entry>& entries)
{
    std::vector<uint8_t> body;
    appendLittleEndian(body, static_cast<uint16_t>(entries.size()), 2);
    for (const auto& entry : entries) {
        appendLittleEndian(body, entry.id, 2);
        appendLittleEndian(body, static_cast<uint16_t>(entry.data.size()), 2);
        body.insert(body.end(), entry.data.begin(), entry.data.end());
    }
    return body;
}

std::optional<std::vector<uint16_t>> parseIds(const std::vector<uint8_t>& body)
{
    Reader reader(body);
    uint16_t count = 0;
    if (!reader.u16(count))
        return std::nullopt;
    // Sized from the announced count; a body short of ids fails at the first missing one, as {2,
    // 0, 20, 0} does at the second.
    std::vector<uint16_t> ids(count);
    for (auto& id : ids)
        if (!reader.u16(id))
            return std::nullopt;
    // Bytes left after the announced ids reject the body too.
    if (!reader.atEnd())
        return std::nullopt;
    return ids;
}

std::optional<std::vector<Entry>> parseEntries(const std::vector<uint8_t>& body)
{
    Reader reader(body);
    uint16_t count = 0;
    if (!reader.u16(count))
        return std::nullopt;
    std::vector<Entry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        Entry entry{};
        uint16_t size = 0;
        // Each entry is id, size, then size data bytes; an entry whose size runs past the body
        // ends the parse with nothing.
        if (!reader.u16(entry.id) || !reader.u16(size) || !reader.bytes(entry.data, size))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    if (!reader.atEnd())
        return std::nullopt;
    return entries;
}

} // namespace Sim::ObjectWire

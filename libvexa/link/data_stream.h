#pragma once

#include "byte_cursor.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Little-endian reader and writer over a byte buffer that the caller owns. It never grows
// the buffer: writes past its end fail. The status tells whether the most recent read and
// the most recent write succeeded. The buffer must outlive the stream and must not be
// reallocated while the stream exists.
class DataStream {
public:
    static constexpr size_t kStringSize = 40;

    explicit DataStream(std::vector<uint8_t>& buffer);
    explicit DataStream(const std::vector<uint8_t>& buffer);
    explicit DataStream(std::span<const uint8_t> buffer);
    explicit DataStream(std::span<uint8_t> buffer);

    DataStream& operator>>(uint8_t& v);
    DataStream& operator>>(int8_t& v);
    DataStream& operator>>(uint16_t& v);
    DataStream& operator>>(int16_t& v);
    DataStream& operator>>(uint32_t& v);
    DataStream& operator>>(int32_t& v);
    DataStream& operator>>(uint64_t& v);
    DataStream& operator>>(int64_t& v);
    // Fixed 40-byte text field; NUL bytes stay part of the string.
    DataStream& operator>>(std::string& v);

    DataStream& operator<<(uint8_t v);
    DataStream& operator<<(int8_t v);
    DataStream& operator<<(uint16_t v);
    DataStream& operator<<(int16_t v);
    DataStream& operator<<(uint32_t v);
    DataStream& operator<<(int32_t v);
    DataStream& operator<<(uint64_t v);
    DataStream& operator<<(int64_t v);
    // Raw bytes without length or terminator; an empty string or vector fails.
    DataStream& operator<<(const std::string& v);
    DataStream& operator<<(const std::vector<uint8_t>& v);

    std::vector<uint8_t> read(size_t n);
    std::vector<uint8_t> readAll();
    // Reads n bytes into v's existing storage; v is never resized.
    void readInto(std::vector<uint8_t>& v, size_t n);

    uint32_t readOffset() const;
    uint32_t writeOffset() const;
    // Moves the read position on by n (> 0) bytes when they are readable; otherwise fails and
    // leaves it where it was.
    bool skip(int n);

    bool isReadOk() const { return (m_status & kReadOk) != 0; }
    bool isWriteOk() const { return (m_status & kWriteOk) != 0; }

private:
    static constexpr uint32_t kReadOk = 1u;
    static constexpr uint32_t kWriteOk = 2u;

    DataStream(uint8_t* data, size_t size, bool writable);
    void setRead(bool ok);
    void setWrite(bool ok);

    datastream_cursor_t m_cursor;
    uint32_t m_status;
};

/*
 * Wraps a C byte cursor in typed little-endian read and write operators. Every constructor funnels
 * into one private constructor that records whether writing is allowed. Each call stores its
 * success in one bit of the status, so the read and write flags show only the most recent read and
 * the most recent write.
 */
#include "data_stream.h"

// A read-only stream gets a null third cursor field and starts with only the read flag set.
DataStream::DataStream(uint8_t* data, size_t size, bool writable)
    : m_cursor{data, size, writable ? data : nullptr, data}
    , m_status(writable ? (kReadOk | kWriteOk) : kReadOk)
{
}

DataStream::DataStream(std::vector<uint8_t>& buffer)
    : DataStream(buffer.data(), buffer.size(), true)
{
}

// The const_cast only lets the shared constructor take one pointer type; the stream is marked not
// writable, so its status starts without kWriteOk.
DataStream::DataStream(const std::vector<uint8_t>& buffer)
    : DataStream(const_cast<uint8_t*>(buffer.data()), buffer.size(), false)
{
}

DataStream::DataStream(std::span<const uint8_t> buffer)
    : DataStream(const_cast<uint8_t*>(buffer.data()), buffer.size(), false)
{
}

DataStream::DataStream(std::span<uint8_t> buffer)
    : DataStream(buffer.data(), buffer.size(), true)
{
}

void DataStream::setRead(bool ok)
{
    // Only the read bit is replaced; a later successful read clears an earlier failure, so callers
    // check after each step they care about.
    m_status = ok ? (m_status | kReadOk) : (m_status & ~kReadOk);
}

void DataStream::setWrite(bool ok)
{
    m_status = ok ? (m_status | kWriteOk) : (m_status & ~kWriteOk);
}

// Signed and unsigned values of one width share the unsigned body.
#define VEXA_STREAM_INTEGER(U, S, READ, WRITE)                                  \
    DataStream& DataStream::operator>>(U& v)                                    \
    {                                                                           \
        setRead(READ(&m_cursor, &v) != 0);                                      \
        return *this;                                                           \
    }                                                                           \
    DataStream& DataStream::operator>>(S& v)                                    \
    {                                                                           \
        U u = 0;                                                                \
        const bool ok = READ(&m_cursor, &u) != 0;                               \
        if (ok)                                                                 \
            v = static_cast<S>(u);                                              \
        setRead(ok);                                                            \
        return *this;                                                           \
    }                                                                           \
    DataStream& DataStream::operator<<(U v)                                     \
    {                                                                           \
        setWrite(WRITE(&m_cursor, v) != 0);                                     \
        return *this;                                                           \
    }                                                                           \
    DataStream& DataStream::operator<<(S v) { return *this << static_cast<U>(v); }

// The signed read assigns v only when the unsigned read succeeds. The signed write reuses the
// unsigned bits, so int16_t -2 goes out as 0xFFFE.
VEXA_STREAM_INTEGER(uint8_t, int8_t, datastream_ReadU8, datastream_WriteU8)
VEXA_STREAM_INTEGER(uint16_t, int16_t, datastream_ReadU16, datastream_WriteU16)
VEXA_STREAM_INTEGER(uint32_t, int32_t, datastream_ReadU32, datastream_WriteU32)
VEXA_STREAM_INTEGER(uint64_t, int64_t, datastream_ReadU64, datastream_WriteU64)
#undef VEXA_STREAM_INTEGER

DataStream& DataStream::operator>>(std::string& v)
{
    // v is resized to 40 before the read, so it has 40 characters even when the read fails.
    v.resize(kStringSize, '\0');
    setRead(datastream_ReadBytes(&m_cursor, reinterpret_cast<uint8_t*>(v.data()), kStringSize) != 0);
    return *this;
}

DataStream& DataStream::operator<<(const std::string& v)
{
    // Exactly v.size() bytes go out, with no length prefix and no terminator, so the reader must
    // know the size.
    setWrite(datastream_WriteBytes(&m_cursor, reinterpret_cast<const uint8_t*>(v.data()), v.size()) != 0);
    return *this;
}

DataStream& DataStream::operator<<(const std::vector<uint8_t>& v)
{
    setWrite(datastream_WriteBytes(&m_cursor, v.data(), v.size()) != 0);
    return *this;
}

std::vector<uint8_t> DataStream::read(size_t n)
{
    // The vector has n zero bytes even when the read fails, so the caller must check isReadOk().
    std::vector<uint8_t> out(n, 0);
    setRead(datastream_ReadBytes(&m_cursor, out.data(), n) != 0);
    return out;
}

std::vector<uint8_t> DataStream::readAll()
{
    const uint64_t offset = readOffset();
    // Nothing left to read fails with an empty vector; otherwise the rest is read, for example 6
    // bytes from offset 4 of a 10-byte buffer.
    if (!datastream_CanRead(&m_cursor, 1) || offset >= m_cursor.size) {
        setRead(false);
        return {};
    }
    return read(static_cast<size_t>(m_cursor.size - offset));
}

void DataStream::readInto(std::vector<uint8_t>& v, size_t n)
{
    // n larger than v fails before the cursor is touched, thanks to the short-circuit.
    const bool ok = n <= v.size() && datastream_ReadBytes(&m_cursor, v.data(), n) != 0;
    setRead(ok);
}

uint32_t DataStream::readOffset() const
{
    return datastream_ReadOffsetGet(&m_cursor);
}

uint32_t DataStream::writeOffset() const
{
    return datastream_WriteOffsetGet(&m_cursor);
}

bool DataStream::skip(int n)
{
    // A failed skip leaves the read position where it was, like every other failed access.
    const bool readable = n > 0 && datastream_CanRead(&m_cursor, static_cast<uint64_t>(n)) != 0;
    if (readable)
        datastream_Advance(&m_cursor, n);
    return readable;
}

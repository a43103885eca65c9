#pragma once

// Shared pieces of the fuzz targets: a reader that takes one fuzz input apart into fields and
// length-prefixed records (and the writer the seed corpus uses for the same layout), the
// check that reports a broken invariant, and the silencing of the library's log lines, which
// would cost more time than the decoding itself.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

// A broken invariant is a finding: report it and abort, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

namespace Fuzz {

using Bytes = std::vector<uint8_t>;

// Reads fields from the front of one input; past the end every field reads as 0 or empty.
class Input {
public:
    Input(const uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool empty() const { return m_offset >= m_size; }
    uint8_t byte() { return empty() ? 0 : m_data[m_offset++]; }
    uint16_t u16()
    {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    uint32_t u32()
    {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    Bytes bytes(std::size_t n)
    {
        const std::size_t taken = n < m_size - m_offset ? n : m_size - m_offset;
        Bytes out(m_data + m_offset, m_data + m_offset + taken);
        m_offset += taken;
        return out;
    }
    // A 16-bit length, then that many bytes (fewer when the input ends first).
    Bytes record() { return empty() ? Bytes{} : bytes(u16()); }
    Bytes rest() { return bytes(m_size - m_offset); }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

// The writing side of Input, for the seed corpus.
class Output {
public:
    Output& byte(uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    Output& u16(uint16_t value) { return byte(static_cast<uint8_t>(value)).byte(static_cast<uint8_t>(value >> 8)); }
    Output& u32(uint32_t value) { return u16(static_cast<uint16_t>(value)).u16(static_cast<uint16_t>(value >> 16)); }
    Output& bytes(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Output& record(const Bytes& bytes) { return u16(static_cast<uint16_t>(bytes.size())).bytes(bytes); }
    const Bytes& result() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Drops the library's debug lines and standard output for the rest of the process, unless
// KIVO_FUZZ_LOG is set (to follow one input through the library).
inline void silenceLogs()
{
    if (std::getenv("KIVO_FUZZ_LOG") != nullptr)
        return;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::cout.rdbuf(nullptr);
}

} // namespace Fuzz

// Fuzz target: the byte readers every decoder of device input stands on. The byte cursor with
// DataStream over it, and the start/end/position buffer of the small frame codecs, run a
// script of operations over the fuzzed bytes; each operation is checked against a plain
// reading of the same bytes: it succeeds exactly when its bytes lie inside the buffer, it
// moves the position by exactly its width then, and a failed one changes nothing.
//
// Input: a record holding the script (one byte per operation: low nibble the operation, high
// nibble its size argument), then the buffer the script works on.

#include "fuzz_support.h"

#include "link/byte_buffer.h"
#include "link/data_stream.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace {

using Fuzz::Bytes;

// Builds an unsigned value from width bytes at offset, with byte i shifted left by 8*i; for
// example bytes 0x34, 0x12 with width 2 give 0x1234. The caller must make sure the bytes exist,
// and width stays at most 8.
uint64_t littleEndian(const Bytes& buffer, std::size_t offset, std::size_t width)
{
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(buffer[offset + i]) << (8 * i);
    return value;
}

// Tells whether n bytes starting at position lie inside the buffer. A width of 0 never fits, so
// every zero-length operation is expected to fail. Subtracting from the size instead of adding
// position and n cannot overflow; with size 10 and position 8, n=2 fits and n=3 does not.
bool fits(const Bytes& buffer, std::size_t position, std::size_t n)
{
    return n > 0 && position <= buffer.size() && n <= buffer.size() - position;
}

// The reference positions of one stream, next to the stream itself.
struct Stream {
    const Bytes& buffer;
    DataStream in;
    // The offset the reader should be at, moved only when the reference says an operation
    // succeeds.
    std::size_t read = 0;
    Bytes target;     // what writes go into
    // Writes go into target, a same-sized copy of the input, so they can never grow past the
    // input's length.
    DataStream out;
    std::size_t written = 0;

    explicit Stream(const Bytes& bytes)
        : buffer(bytes)
        , in(bytes)
        , target(bytes)
        , out(target)
    {
    }

    template <typename T>
    void readInteger()
    {
        // A sentinel shows whether a failed read left the variable untouched.
        T value = static_cast<T>(0x5A);
        in >> value;
        const bool expected = fits(buffer, read, sizeof(T));
        FUZZ_CHECK(in.isReadOk() == expected);
        if (expected) {
            // Compares as unsigned so that signed types match the zero-extended reference; bytes
            // FF FF read as int16_t give -1, which is 65535 as uint16_t, the same as littleEndian.
            FUZZ_CHECK(static_cast<std::make_unsigned_t<T>>(value) == littleEndian(buffer, read, sizeof(T)));
            read += sizeof(T);
        } else {
            FUZZ_CHECK(value == static_cast<T>(0x5A));
        }
    }

    void readText()
    {
        std::string text = "kept";
        in >> text;
        // The string comes back kStringSize long whether or not the read succeeds; its bytes are
        // compared only on success.
        FUZZ_CHECK(text.size() == DataStream::kStringSize);
        const bool expected = fits(buffer, read, DataStream::kStringSize);
        FUZZ_CHECK(in.isReadOk() == expected);
        if (expected) {
            FUZZ_CHECK(std::equal(text.begin(), text.end(), buffer.begin() + static_cast<std::ptrdiff_t>(read),
                                  [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; }));
            read += DataStream::kStringSize;
        }
    }

    void readBytes(std::size_t n)
    {
        const Bytes bytes = in.read(n);
        // read(n) returns n bytes even on failure, and those must then all be zero.
        FUZZ_CHECK(bytes.size() == n);
        const bool expected = fits(buffer, read, n);
        FUZZ_CHECK(in.isReadOk() == expected);
        if (expected) {
            FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(read)));
            read += n;
        } else {
            FUZZ_CHECK(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
        }
    }

    void readAll()
    {
        const Bytes bytes = in.readAll();
        // readAll fails when nothing is left, including on an empty buffer, and then returns no
        // bytes.
        const bool expected = read < buffer.size();
        FUZZ_CHECK(in.isReadOk() == expected);
        FUZZ_CHECK(bytes == (expected ? Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(read), buffer.end()) : Bytes{}));
        if (expected)
            read = buffer.size();
    }

    void readInto(std::size_t n)
    {
        Bytes into(12, 0xC3);
        in.readInto(into, n);
        // Fails when n exceeds the 12-byte destination even if the source holds n bytes; the
        // destination keeps its size either way.
        const bool expected = n <= into.size() && fits(buffer, read, n);
        FUZZ_CHECK(in.isReadOk() == expected);
        FUZZ_CHECK(into.size() == 12);
        if (expected)
            read += n;
    }

    void skip(int n)
    {
        // Zero and negative counts are expected to fail without moving the position.
        const bool expected = n > 0 && fits(buffer, read, static_cast<std::size_t>(n));
        FUZZ_CHECK(in.skip(n) == expected);
        if (expected)
            read += static_cast<std::size_t>(n);
    }

    void write16(uint16_t value)
    {
        out << value;
        const bool expected = fits(target, written, 2);
        FUZZ_CHECK(out.isWriteOk() == expected);
        if (expected) {
            FUZZ_CHECK(littleEndian(target, written, 2) == value);
            written += 2;
        }
    }

    void writeBytes(std::size_t n)
    {
        const Bytes bytes(n, 0x3C);
        out << bytes;
        const bool expected = fits(target, written, n);
        FUZZ_CHECK(out.isWriteOk() == expected);
        if (expected) {
            FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), target.begin() + static_cast<std::ptrdiff_t>(written)));
            written += n;
        }
    }

    void checkPositions() const
    {
        FUZZ_CHECK(in.readOffset() == read);
        FUZZ_CHECK(out.writeOffset() == written);
        // Writing into target must never change its size.
        FUZZ_CHECK(target.size() == buffer.size());
    }
};

// The frame codecs' buffer over a copy of the same bytes.
struct FrameBuffer {
    Bytes bytes;
    // The cursor works on this object's own copy, so the frame writes never touch the bytes the
    // Stream reads.
    byte_buffer_t cursor{};
    std::size_t position = 0;
    bool usable = false;

    explicit FrameBuffer(const Bytes& buffer)
        : bytes(buffer)
    {
        // Initialising over an empty buffer fails, and every later step is then skipped.
        usable = buffer_Init(&cursor, bytes.data(), static_cast<uint32_t>(bytes.size())) != 0;
        FUZZ_CHECK(usable == !bytes.empty());
    }

    void step(uint8_t operation, std::size_t n)
    {
        if (!usable)
            return;
        // A snapshot taken so a failed operation, a write above all, can be shown to have left the
        // bytes unchanged.
        const Bytes before = bytes;
        int ok = 0;
        std::size_t width = 0;
        switch (operation) {
        case 0: {
            uint8_t value = 0;
            ok = buffer_ReadU8(&cursor, &value);
            width = 1;
            if (ok)
                FUZZ_CHECK(value == bytes[position]);
            break;
        }
        case 1: {
            uint16_t value = 0;
            ok = buffer_ReadU16(&cursor, &value);
            width = 2;
            if (ok)
                FUZZ_CHECK(value == littleEndian(bytes, position, 2));
            break;
        }
        case 2:
            ok = buffer_Skip(&cursor, static_cast<uint32_t>(n));
            width = n;
            // A skip by 0 succeeds and moves nothing.
            FUZZ_CHECK(ok == (n == 0 || position + n <= bytes.size()));
            break;
        default: {
            ok = buffer_WriteU64(&cursor, 0x0102030405060708ull);
            width = 8;
            if (ok)
                FUZZ_CHECK(littleEndian(bytes, position, 8) == 0x0102030405060708ull);
            break;
        }
        }
        // A skip is left out here because fits treats n=0 as not fitting, while buffer_Skip
        // accepts it.
        if (operation != 2)
            FUZZ_CHECK((ok != 0) == fits(bytes, position, width));
        if (ok)
            position += width;
        else
            FUZZ_CHECK(bytes == before);
        // The cursor's length must equal the reference position after every operation, whether it
        // succeeded or failed.
        FUZZ_CHECK(buffer_Length(&cursor) == position);
        // The cursor must stay between start and end inclusive.
        FUZZ_CHECK(cursor.position >= cursor.start && cursor.position <= cursor.end);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    const Bytes script = input.record();
    const Bytes buffer = input.rest();

    Stream stream(buffer);
    FrameBuffer frame(buffer);
    for (const uint8_t step : script) {
        // The high nibble is the size argument, 0 to 15.
        const std::size_t n = step >> 4;
        switch (step & 0x0F) {
        case 0: stream.readInteger<uint8_t>(); break;
        case 1: stream.readInteger<int16_t>(); break;
        case 2: stream.readInteger<uint32_t>(); break;
        case 3: stream.readInteger<int64_t>(); break;
        case 4: stream.readText(); break;
        case 5: stream.readBytes(n); break;
        case 6: stream.readAll(); break;
        case 7: stream.readInto(n); break;
        // Shifting by 4 gives counts from -4 to 11, so negative and zero skips are exercised too.
        case 8: stream.skip(static_cast<int>(n) - 4); break;
        // The high byte 0xA0 keeps each written value distinct from typical zero bytes, and the
        // low nibble varies it.
        case 9: stream.write16(static_cast<uint16_t>(0xA000 | n)); break;
        case 10: stream.writeBytes(n); break;
        // Low nibbles 11 to 15 map to frame operations 0 to 4; 3 and 4 both fall to the 64-bit
        // write.
        default: frame.step(static_cast<uint8_t>((step & 0x0F) - 11), n); break;
        }
        // Positions are checked after every step, including frame steps, which must not move the
        // Stream.
        stream.checkPositions();
    }
    return 0;
}

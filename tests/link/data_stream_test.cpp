/*
 * Pins down DataStream's bounded, little-endian reading and writing over a caller's buffer. Read
 * and write positions are separate. isReadOk and isWriteOk report only the latest access. Failed
 * accesses move nothing and leave targets as they were, except that a string read always ends at
 * 40 bytes. A stream built on const data refuses every write. The Result test at the end checks
 * that copies keep the shared payload alive and what success and failure carry.
 */
#include "link/data_stream.h"
#include "link/result.h"

#include <gtest/gtest.h>

#include <memory>

// The 2-byte read fails on a 1-byte buffer without moving the read position, so the following
// 1-byte read still gets 0xAB.
TEST(DataStream, ShortReadFailsLeavesOutputAndNextReadRecovers)
{
    const std::vector<uint8_t> buffer{0xAB};
    DataStream s(buffer);
    uint16_t wide = 0x1234;
    s >> wide;
    EXPECT_FALSE(s.isReadOk());
    EXPECT_EQ(wide, 0x1234);
    uint8_t narrow = 0;
    s >> narrow;
    EXPECT_TRUE(s.isReadOk());
    EXPECT_EQ(narrow, 0xAB);
}

TEST(DataStream, ReadOnlyStreamsRefuseWrites)
{
    // A const vector and a span of const bytes both give read-only streams; the backing storage
    // stays all zeros.
    const std::vector<uint8_t> constVector(4);
    DataStream fromConst(constVector);
    fromConst << uint8_t{1};
    EXPECT_FALSE(fromConst.isWriteOk());

    std::vector<uint8_t> storage(4);
    DataStream fromSpan{std::span<const uint8_t>(storage)};
    fromSpan << uint32_t{1};
    EXPECT_FALSE(fromSpan.isWriteOk());
    EXPECT_EQ(storage, std::vector<uint8_t>(4, 0));
}

// Five bytes into a 4-byte buffer fail as a whole, so the offset stays 0 and no byte changes; then
// exactly 4 bytes fit and a fifth fails.
TEST(DataStream, WritePastTheEndWritesNothingAndNeverGrows)
{
    std::vector<uint8_t> buffer(4, 0xEE);
    DataStream s(buffer);
    s << std::vector<uint8_t>{1, 2, 3, 4, 5};
    EXPECT_FALSE(s.isWriteOk());
    EXPECT_EQ(s.writeOffset(), 0u);
    EXPECT_EQ(buffer.size(), 4u);
    EXPECT_EQ(buffer, std::vector<uint8_t>(4, 0xEE));

    s << uint32_t{0x01020304};
    EXPECT_TRUE(s.isWriteOk());
    s << uint8_t{9};
    EXPECT_FALSE(s.isWriteOk());
    EXPECT_EQ(buffer.size(), 4u);
}

// Empty strings and vectors count as failed writes; the 1-byte write between them shows each write
// sets the flag afresh.
TEST(DataStream, EmptyStringAndEmptyVectorWritesFail)
{
    std::vector<uint8_t> buffer(8);
    DataStream s(buffer);
    s << std::string();
    EXPECT_FALSE(s.isWriteOk());
    s << uint8_t{1};
    EXPECT_TRUE(s.isWriteOk());
    s << std::vector<uint8_t>();
    EXPECT_FALSE(s.isWriteOk());
}

TEST(DataStream, IntegersAreLittleEndianForEveryWidth)
{
    // 2 + 4 + 8 + 1 bytes fill the 15-byte buffer exactly; -2 as int32 is written FE FF FF FF,
    // lowest byte first.
    std::vector<uint8_t> buffer(15);
    DataStream w(buffer);
    w << uint16_t{0x0102} << int32_t{-2} << uint64_t{0x1122334455667788ull} << int8_t{-1};
    ASSERT_TRUE(w.isWriteOk());
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33,
                                            0x22, 0x11, 0xFF}));

    // std::as_const selects the read-only constructor for the read-back.
    DataStream r(std::as_const(buffer));
    uint16_t a = 0;
    int32_t b = 0;
    uint64_t c = 0;
    int8_t d = 0;
    r >> a >> b >> c >> d;
    EXPECT_TRUE(r.isReadOk());
    EXPECT_EQ(a, 0x0102);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0x1122334455667788ull);
    EXPECT_EQ(d, -1);
}

TEST(DataStream, ReadsAreBoundedByTheBufferNotByWhatWasWritten)
{
    std::vector<uint8_t> buffer{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x5A};
    DataStream s(buffer);
    // The 1-byte write leaves the read position at 0, so skipping 9 lands on the last byte.
    s << uint8_t{1};
    ASSERT_TRUE(s.skip(9));
    uint8_t last = 0;
    s >> last;
    EXPECT_TRUE(s.isReadOk());
    EXPECT_EQ(last, 0x5A);
}

TEST(DataStream, StringReadIsFortyBytesAndKeepsNuls)
{
    std::vector<uint8_t> buffer(40, 0);
    buffer[0] = 'A';
    buffer[2] = 'B';
    DataStream s(buffer);
    // The prior contents are replaced, and the NUL at index 1 is kept rather than ending the
    // string.
    std::string text = "previous";
    s >> text;
    EXPECT_TRUE(s.isReadOk());
    ASSERT_EQ(text.size(), 40u);
    EXPECT_EQ(text[0], 'A');
    EXPECT_EQ(text[1], '\0');
    EXPECT_EQ(text[2], 'B');

    const std::vector<uint8_t> shortBuffer(10, 'x');
    DataStream t(shortBuffer);
    std::string other = "abc";
    // Ten bytes are too few; the read fails but the string still ends up 40 bytes long.
    t >> other;
    EXPECT_FALSE(t.isReadOk());
    EXPECT_EQ(other.size(), 40u);
}

// A failed skip is a failed access: the read position stays, and the bytes after it are
// still readable.
TEST(DataStream, FailedSkipLeavesTheReadPosition)
{
    const std::vector<uint8_t> buffer{1, 2, 3};
    // After one byte is read, 2 remain, so 5 and 4 overrun, and 0 and negative counts are refused
    // too.
    for (int n : {5, 4, 0, -1, -3}) {
        SCOPED_TRACE(n);
        DataStream s(buffer);
        uint8_t first = 0;
        s >> first;
        EXPECT_FALSE(s.skip(n));
        EXPECT_EQ(s.readOffset(), 1u);
        uint8_t v = 0;
        s >> v;
        EXPECT_TRUE(s.isReadOk());
        EXPECT_EQ(v, 2);
    }
    DataStream s(buffer);
    // Skipping to exactly the end succeeds; one more byte fails, and readAll at the end returns
    // nothing and clears isReadOk.
    EXPECT_TRUE(s.skip(3));
    EXPECT_EQ(s.readOffset(), 3u);
    EXPECT_FALSE(s.skip(1));
    EXPECT_EQ(s.readOffset(), 3u);
    EXPECT_TRUE(s.readAll().empty());
    EXPECT_FALSE(s.isReadOk());
}

TEST(DataStream, ReadZeroAndReadAllAtTheEndClearReadOk)
{
    const std::vector<uint8_t> buffer{1, 2, 3};
    DataStream s(buffer);
    // A zero-length read counts as a failure even with data left.
    EXPECT_TRUE(s.read(0).empty());
    EXPECT_FALSE(s.isReadOk());
    EXPECT_EQ(s.readAll(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(s.isReadOk());
    EXPECT_TRUE(s.readAll().empty());
    EXPECT_FALSE(s.isReadOk());
}

TEST(DataStream, FailedReadOfNBytesGivesNZeros)
{
    const std::vector<uint8_t> buffer{1, 2, 3};
    DataStream s(buffer);
    // The failed read returns 4 zero bytes and leaves the position at 0.
    EXPECT_EQ(s.read(4), std::vector<uint8_t>(4, 0));
    EXPECT_FALSE(s.isReadOk());
    EXPECT_EQ(s.readOffset(), 0u);
}

TEST(DataStream, ReadIntoNeverResizesAndRefusesATooSmallTarget)
{
    const std::vector<uint8_t> buffer{1, 2, 3, 4};
    DataStream s(buffer);
    std::vector<uint8_t> target(2, 0);
    // A 3-byte read into a 2-byte target is refused without touching it; the 2-byte read then
    // starts from offset 0.
    s.readInto(target, 3);
    EXPECT_FALSE(s.isReadOk());
    EXPECT_EQ(target, (std::vector<uint8_t>{0, 0}));
    s.readInto(target, 2);
    EXPECT_TRUE(s.isReadOk());
    EXPECT_EQ(target, (std::vector<uint8_t>{1, 2}));
}

TEST(Result, CopiesOwnTheirPayload)
{
    auto payload = std::make_shared<int>(42);
    // Failure carries code 1 and the payload, with noRetry false; the copy's destruction in the
    // inner scope must leave the original's shared payload intact.
    Result original = Result::failure(payload);
    {
        Result copy = original;
        EXPECT_EQ(copy.code, 1);
        EXPECT_FALSE(copy.noRetry);
    }
    ASSERT_TRUE(original.value.has_value());
    EXPECT_EQ(*std::any_cast<std::shared_ptr<int>>(original.value), 42);
    EXPECT_EQ(Result::success().code, 0);
    EXPECT_FALSE(Result::success().value.has_value());
}

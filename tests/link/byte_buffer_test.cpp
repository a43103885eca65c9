/*
 * Checks byte_buffer_t, a read-and-write position over memory the caller supplies, where a write
 * succeeds only if the whole value fits. It also checks datastream_cursor_t, whose reads fail
 * outside its range even after an unchecked move.
 */
#include "link/byte_buffer.h"
#include "link/byte_cursor.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteBuffer, SizeFourTakesTwoU16AndRefusesTheThird)
{
    std::array<uint8_t, 4> mem{};
    byte_buffer_t b{};
    ASSERT_TRUE(buffer_Init(&b, mem.data(), mem.size()));
    // Little-endian: 0x0102 is stored as 02 01.
    EXPECT_TRUE(buffer_WriteU16(&b, 0x0102));
    EXPECT_TRUE(buffer_WriteU16(&b, 0x0304));
    // No room is left, so the length stays 4.
    EXPECT_FALSE(buffer_WriteU16(&b, 0x0506));
    EXPECT_EQ(buffer_Length(&b), 4u);
    EXPECT_EQ(mem, (std::array<uint8_t, 4>{0x02, 0x01, 0x04, 0x03}));
}

TEST(ByteBuffer, U64IntoTooLittleRoomWritesNothing)
{
    std::array<uint8_t, 9> mem{};
    byte_buffer_t b{};
    ASSERT_TRUE(buffer_Init(&b, mem.data(), mem.size()));
    ASSERT_TRUE(buffer_WriteU16(&b, 0xFFFF));
    // Eight bytes are needed but only seven are left, so the write is refused whole and mem[2]
    // stays 0.
    EXPECT_FALSE(buffer_WriteU64(&b, ~0ull));
    EXPECT_EQ(buffer_Length(&b), 2u);
    EXPECT_EQ(mem[2], 0);
}

TEST(ByteBuffer, SkipZeroSucceedsAndEmptyWriteFails)
{
    std::array<uint8_t, 2> mem{7, 8};
    byte_buffer_t b{};
    ASSERT_TRUE(buffer_Init(&b, mem.data(), mem.size()));
    EXPECT_TRUE(buffer_Skip(&b, 0));
    EXPECT_FALSE(buffer_WriteBytes(&b, mem.data(), 0));
    // A refused skip leaves the position where it was, so skipping 1 and then reading yields the
    // second byte, 8.
    EXPECT_FALSE(buffer_Skip(&b, 3));
    EXPECT_TRUE(buffer_Skip(&b, 1));
    uint8_t v = 0;
    EXPECT_TRUE(buffer_ReadU8(&b, &v));
    EXPECT_EQ(v, 8);
    EXPECT_FALSE(buffer_ReadU8(&b, &v));
}

TEST(ByteBuffer, AbsentRecordOrBufferFails)
{
    uint8_t mem[2]{};
    byte_buffer_t b{};
    EXPECT_FALSE(buffer_Init(nullptr, mem, 2));
    EXPECT_FALSE(buffer_Init(&b, nullptr, 2));
    // Size 0 is refused too. The record stays zeroed, so a later write fails and the length reads
    // 0.
    EXPECT_FALSE(buffer_Init(&b, mem, 0));
    EXPECT_FALSE(buffer_WriteU8(&b, 1));
    EXPECT_EQ(buffer_Length(&b), 0u);
    EXPECT_FALSE(buffer_WriteU8(nullptr, 1));
}

TEST(ByteCursor, AdvanceWithoutCheckThenEveryAccessFails)
{
    std::array<uint8_t, 4> mem{1, 2, 3, 4};
    datastream_cursor_t c{mem.data(), mem.size(), nullptr, mem.data()};
    EXPECT_TRUE(datastream_CanRead(&c, 4));
    EXPECT_FALSE(datastream_CanRead(&c, 5));
    // Advance is unchecked: -1 moves before the start, where reading fails. A move of +2 then
    // lands on index 1, which holds 2.
    datastream_Advance(&c, -1);
    uint8_t v = 0;
    EXPECT_FALSE(datastream_ReadU8(&c, &v));
    datastream_Advance(&c, 2);
    EXPECT_TRUE(datastream_ReadU8(&c, &v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(datastream_WriteU8(&c, 0));
}

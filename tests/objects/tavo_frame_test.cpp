/*
 * Checks how tavo frames are built and how their CRC is computed. A frame is built in order:
 * tavo_RequestInit claims a caller's buffer and writes the header, each tavo_RequestIdAdd appends
 * one 16-bit id, and tavo_RequestFinalize fills in the length and the CRC. The tests compare whole
 * frames byte for byte. They also find the limits where init or an id add refuses: a small buffer,
 * a wrong command, a null pointer, or the 16-bit length field. The largest case needs 32766 ids.
 */
#include "objects/tavo_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Builds a read request with exactly the ids given. The buffer is sized to 9 + 2 bytes per id, so
// one id gives an 11-byte frame. The gtest checks inside mark the test failed but do not stop it,
// so a refused step still returns the buffer.
std::vector<uint8_t> readRequest(const std::vector<uint16_t>& ids)
{
    std::vector<uint8_t> buffer(9 + 2 * ids.size());
    tavo_request_t r{};
    EXPECT_TRUE(tavo_RequestInit(&r, buffer.data(), buffer.size(), TAVO_CMD_READ_REQUEST));
    for (uint16_t id : ids)
        EXPECT_TRUE(tavo_RequestIdAdd(&r, id));
    EXPECT_TRUE(tavo_RequestFinalize(&r));
    return buffer;
}

} // namespace

TEST(TavoFrame, IdentifyRequestBytes)
{
    std::vector<uint8_t> buffer(7);
    tavo_request_t r{};
    ASSERT_TRUE(tavo_IdentifyRequestCreate(&r, buffer.data(), buffer.size()));
    // The expected bytes are the whole frame, with the CRC in the last two bytes.
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0x05, 0x02, 0x01, 0x00, 0x00, 0xB8, 0x78}));
    // One byte short of the 7 a full identify frame needs, so the call refuses.
    EXPECT_FALSE(tavo_IdentifyRequestCreate(&r, buffer.data(), 6));
    EXPECT_FALSE(tavo_IdentifyRequestCreate(nullptr, buffer.data(), 7));
}

TEST(TavoFrame, ReadRequestOfObject20)
{
    const std::vector<uint8_t> frame = readRequest({20});
    const std::vector<uint8_t> head{0x03, 0x02, 0x01, 0x04, 0x00, 0x01, 0x00, 0x14, 0x00};
    ASSERT_EQ(frame.size(), 11u);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 9), head);
    const uint16_t crc = tavo_CrcCalculate(frame.data(), 9);
    // The CRC is stored low byte first, right after the 9 header and id bytes.
    EXPECT_EQ(frame[9], crc & 0xFF);
    EXPECT_EQ(frame[10], crc >> 8);
    // The CRC over a whole frame including its own CRC is zero for CRC-16/MODBUS.
    EXPECT_EQ(tavo_CrcCalculate(frame.data(), frame.size()), 0);
}

TEST(TavoFrame, ReadRequestSizesByIdCount)
{
    // Frame size is 9 + 2 * count, for example 40 ids give 9 + 80 = 89 bytes, and the length field
    // at bytes 3 and 4 holds 2 + 2 * count, here 82.
    for (const auto& [count, bytes] : std::vector<std::pair<size_t, size_t>>{{40, 89}, {70, 149}, {150, 309}}) {
        std::vector<uint16_t> ids(count);
        for (size_t i = 0; i < count; ++i)
            ids[i] = static_cast<uint16_t>(2000 + i);
        const auto frame = readRequest(ids);
        EXPECT_EQ(frame.size(), bytes);
        EXPECT_EQ(frame[3] | (frame[4] << 8), static_cast<int>(2 + 2 * count));
        EXPECT_EQ(tavo_CrcCalculate(frame.data(), frame.size()), 0) << count;
    }
}

TEST(TavoFrame, IdAddStopsAtTheFreeSpaceAndWrongCommands)
{
    // Ids go between the 7-byte header and the 2-byte CRC, so a 15-byte buffer holds (15 - 9) / 2
    // = 3 ids.
    std::vector<uint8_t> buffer(15); // room for (15 - 9) / 2 = 3 ids
    tavo_request_t r{};
    ASSERT_TRUE(tavo_RequestInit(&r, buffer.data(), buffer.size(), TAVO_CMD_READ_REQUEST));
    EXPECT_TRUE(tavo_RequestIdAdd(&r, 1));
    EXPECT_TRUE(tavo_RequestIdAdd(&r, 2));
    EXPECT_TRUE(tavo_RequestIdAdd(&r, 3));
    EXPECT_FALSE(tavo_RequestIdAdd(&r, 4));
    EXPECT_EQ(r.count, 3);

    // Write requests and read replies start but take no ids, while a write reply does take them.
    for (uint8_t command : {TAVO_CMD_WRITE_REQUEST, TAVO_CMD_READ_REPLY}) {
        ASSERT_TRUE(tavo_RequestInit(&r, buffer.data(), buffer.size(), command));
        EXPECT_FALSE(tavo_RequestIdAdd(&r, 1)) << int(command);
    }
    ASSERT_TRUE(tavo_RequestInit(&r, buffer.data(), buffer.size(), TAVO_CMD_WRITE_REPLY));
    EXPECT_TRUE(tavo_RequestIdAdd(&r, 1));
}

TEST(TavoFrame, InitRefusesSmallBuffersAndCommandsWithoutIds)
{
    std::vector<uint8_t> buffer(16);
    tavo_request_t r{};
    // Below 11 bytes no id fits between the count and the CRC.
    for (uint32_t size = 0; size <= 10; ++size)
        EXPECT_FALSE(tavo_RequestInit(&r, buffer.data(), size, TAVO_CMD_READ_REQUEST)) << size;
    // Command values that init does not accept at all.
    for (uint8_t command : {0, 5, 7, 200})
        EXPECT_FALSE(tavo_RequestInit(&r, buffer.data(), buffer.size(), command)) << int(command);
    EXPECT_FALSE(tavo_RequestInit(&r, nullptr, 16, TAVO_CMD_READ_REQUEST));
}

// Each buffer is exactly as large as the size passed, so that AddressSanitizer sees every
// byte written past it.
TEST(TavoFrame, IdsFillTheBufferUpToItsCrcAndNeverBeyond)
{
    struct Case {
        uint32_t size;
        uint16_t ids; // how many ids fit
    };
    // Ids that fit are floor((size - 9) / 2), so 12 bytes give 1 and 13 give 2. With 32766 ids the
    // length field is 2 + 2 * 32766 = 65534; one id more would need 65536, which does not fit in
    // 16 bits.
    const Case cases[] = {{8, 0}, {9, 0}, {10, 0}, {11, 1}, {12, 1}, {13, 2},
                          // The length field is 16 bits: 32766 ids at most, however large the buffer.
                          {65544, 32766}, {65545, 32766}, {70000, 32766}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> buffer(c.size, 0xEE);
        tavo_request_t r{};
        const bool started = tavo_RequestInit(&r, buffer.data(), c.size, TAVO_CMD_READ_REQUEST);
        EXPECT_EQ(started, c.ids > 0);
        uint16_t added = 0;
        // The bound added <= c.ids stops the loop one past the expected count if id adds never
        // refuse, so the test cannot spin forever.
        while (started && added <= c.ids && tavo_RequestIdAdd(&r, static_cast<uint16_t>(0x100 + added)))
            ++added;
        EXPECT_EQ(added, c.ids);
        if (!started)
            continue;
        ASSERT_TRUE(tavo_RequestFinalize(&r));
        const size_t frameSize = 9 + 2u * c.ids;
        EXPECT_EQ(buffer[3] | (buffer[4] << 8), 2 + 2 * c.ids);
        EXPECT_EQ(tavo_CrcCalculate(buffer.data(), static_cast<uint32_t>(frameSize)), 0);
        // Every byte past the frame must still hold the 0xEE fill, which shows that finalize
        // writes nothing beyond the CRC.
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(frameSize), buffer.end(),
                                [](uint8_t b) { return b == 0xEE; }));
    }
}

TEST(TavoFrame, CrcOfFewerThanTwoBytesIsTheStartValue)
{
    const uint8_t one = 0x42;
    EXPECT_EQ(tavo_CrcCalculate(&one, 1), 0xFFFF);
    EXPECT_EQ(tavo_CrcCalculate(nullptr, 10), 0xFFFF);
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // "123456789" is the standard CRC check string, and 0x4B37 is the CRC-16/MODBUS check value
    // for it.
    EXPECT_EQ(tavo_CrcCalculate(check, sizeof check), 0x4B37);
}

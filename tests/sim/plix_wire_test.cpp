/*
 * Checks the simulator's packet codec against worked examples. Parameterised split rows check that
 * packet lengths and offsets tile a container exactly. Fixed tests then check the width of the
 * number field by size, the byte layouts of start, transfer and error packets, and that the
 * parsers take back what the builders make. The parsers must also refuse packets they cannot read.
 */
#include "sim/plix_wire.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Sim::PlixWire;

// The simulator's reading of the packet tables, pinned to the worked examples.

struct SplitRow {
    uint64_t size;
    uint64_t maxPacket;
    std::vector<uint64_t> lengths;
};

void PrintTo(const SplitRow& row, std::ostream* os)
{
    *os << "S=" << row.size << " M=" << row.maxPacket;
}

class PlixWireSplit : public ::testing::TestWithParam<SplitRow> {};

TEST_P(PlixWireSplit, LengthsAndOffsetsCoverTheContainer)
{
    const auto& row = GetParam();
    const Split split{row.size, row.maxPacket};
    ASSERT_EQ(split.packetCount(), row.lengths.size());
    uint64_t offset = 0;
    // Packets are numbered from 1, and the start packet is number 1, so row.lengths[n - 1] is
    // packet n.
    for (uint64_t n = 1; n <= split.packetCount(); ++n) {
        EXPECT_EQ(split.length(n), row.lengths[n - 1]) << "packet " << n;
        EXPECT_EQ(split.offset(n), offset) << "packet " << n;
        offset += row.lengths[n - 1];
    }
    EXPECT_EQ(offset, row.size);
}

// With M=59 and a one-byte number, a start header is 13 bytes (46 data) and a transfer header is 3
// bytes (56 data): 200 = 46+56+56+42. At 300 the number takes two bytes, giving 45 and 55: 300 =
// 45+4·55+35. Size 0 still yields one empty start packet.
INSTANTIATE_TEST_SUITE_P(Examples, PlixWireSplit,
                         ::testing::Values(SplitRow{200, 59, {46, 56, 56, 42}}, SplitRow{46, 59, {46}},
                                           SplitRow{47, 59, {46, 1}}, SplitRow{300, 59, {45, 55, 55, 55, 55, 35}},
                                           SplitRow{0, 59, {0}}));

TEST(PlixWireSplit, FourBytePacketNumbersAboveSixtyFourKilobytes)
{
    // With a four-byte number, a start header is 16 bytes (251−16 = 235) and a transfer header is
    // 6 bytes (245). The remaining 69765 bytes need 285 transfers, which with the start makes 286
    // packets.
    const Split split{70000, 251};
    EXPECT_EQ(numberWidth(70000), 4u);
    EXPECT_EQ(split.startCapacity(), 235u);
    EXPECT_EQ(split.transferCapacity(), 245u);
    EXPECT_EQ(split.packetCount(), 286u);
}

TEST(PlixWire, NumberWidthBySize)
{
    const std::vector<std::pair<uint64_t, unsigned>> rows{{0, 8},     {1, 1},          {255, 1},
                                                          {256, 2},   {65535, 2},      {65536, 4},
                                                          {0xFFFFFFFFull, 4}, {0x100000000ull, 8}};
    for (const auto& [size, width] : rows)
        EXPECT_EQ(numberWidth(size), width) << size;
}

TEST(PlixWire, StartPacketLayout)
{
    std::vector<uint8_t> data(46);
    std::iota(data.begin(), data.end(), uint8_t{0x10});
    // Here 46 data bytes fill a 59-byte start packet for a 200-byte container exactly.
    const auto packet = startPacket(0, 200, data.data(), data.size());
    // The header is kind, version 0x0101, the size 200 in eight little-endian bytes, container
    // type 0, and the one-byte number 1.
    const std::vector<uint8_t> header{0x00, 0x01, 0x01, 0xC8, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01};
    ASSERT_EQ(packet.size(), 59u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), packet.begin()));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), packet.begin() + 13));
}

TEST(PlixWire, TransferAndErrorPacketLayouts)
{
    const uint8_t data[] = {0xAA, 0xBB};
    EXPECT_EQ(transferPacket(1, 200, 3, data, 2), (std::vector<uint8_t>{0x01, 0x01, 0x03, 0xAA, 0xBB}));
    // For size 300 the number 0x0102 goes out in two bytes, low byte first.
    EXPECT_EQ(transferPacket(2, 300, 0x0102, data, 1), (std::vector<uint8_t>{0x01, 0x02, 0x02, 0x01, 0xAA}));
    EXPECT_EQ(errorPacket(4), (std::vector<uint8_t>{0x02, 0x04}));
}

TEST(PlixWire, ParsesWhatItBuildsAndRefusesShortPackets)
{
    const uint8_t data[] = {1, 2, 3};
    const auto start = parseStart(startPacket(2, 300, data, 3));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->version, Version);
    EXPECT_EQ(start->size, 300u);
    EXPECT_EQ(start->containerType, 2);
    EXPECT_EQ(start->number, 1u);
    EXPECT_EQ(start->data, (std::vector<uint8_t>{1, 2, 3}));

    const auto transfer = parseTransfer(transferPacket(1, 70000, 9, data, 3), 70000);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->containerType, 1);
    EXPECT_EQ(transfer->number, 9u);
    EXPECT_EQ(transfer->data.size(), 3u);

    EXPECT_FALSE(parseStart({0x00, 0x01, 0x01, 0x00, 0x01}));
    // Size 300 needs a two-byte number: 13 bytes are one short.
    EXPECT_FALSE(parseStart({0x00, 0x01, 0x01, 0x2C, 0x01, 0, 0, 0, 0, 0, 0, 0x00, 0x01}));
    EXPECT_FALSE(parseTransfer({0x01, 0x00, 0x02}, 300));
    // This packet has the length a one-byte number needs but starts with the start kind, and the
    // transfer parser refuses it.
    EXPECT_FALSE(parseTransfer({0x00, 0x00, 0x02}, 200));
}

/*
 * Checks the PLIX packet layer: how a container of S bytes is cut into packets of at most M bytes,
 * how wide packet numbers are for a given S, the exact bytes of start and transfer packets, and
 * how every reader answers short or malformed input. The split functions share one rule: a start
 * header of 12+w bytes and a transfer header of 2+w bytes, where w is the packet number width.
 */
#include "link/plix_packet.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

// One row of the split table: container size S, packet size limit M, and the data bytes of packets
// 1..n, which must add up to S.
struct SplitCase {
    uint64_t containerSize;
    uint64_t maxPacket;
    std::vector<uint64_t> sizes; // data bytes per packet, in order
};

// gtest prints a failing parameter through this, so failures name S and M.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "S=" << c.containerSize << " M=" << c.maxPacket;
}

class PlixSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PlixSplit, CountSizesAndOffsetsCoverTheContainer)
{
    const auto& c = GetParam();
    // The count is asserted fatally because the loop below indexes sizes by packet number.
    const uint64_t n = plix_PacketCountGet(c.containerSize, c.maxPacket);
    ASSERT_EQ(n, c.sizes.size());
    uint64_t expectedOffset = 0;
    // Packet numbers start at 1, and each offset must equal the sum of the sizes before it, so the
    // packets cover the container with no gap or overlap.
    for (uint64_t i = 1; i <= n; ++i) {
        EXPECT_EQ(plix_SplitSizeGet(i, c.containerSize, c.maxPacket), c.sizes[i - 1]) << "packet " << i;
        EXPECT_EQ(plix_SplitOffsetGet(i, c.containerSize, c.maxPacket), expectedOffset) << "packet " << i;
        expectedOffset += c.sizes[i - 1];
    }
    EXPECT_EQ(expectedOffset, c.containerSize);
    // Packet 0 and the packet after the last carry no data.
    EXPECT_EQ(plix_SplitSizeGet(0, c.containerSize, c.maxPacket), 0u);
    EXPECT_EQ(plix_SplitSizeGet(n + 1, c.containerSize, c.maxPacket), 0u);
}

// For S=200 and M=59, w is 1, so the start packet keeps 59-13=46 bytes and each transfer packet
// keeps 59-3=56. The remaining 154 bytes become 56, 56 and 42. At S=300, w becomes 2, which gives
// 45 and 55. The 25/14 row leaves a single byte in the start packet and 11 in each transfer
// packet.
INSTANTIATE_TEST_SUITE_P(Table, PlixSplit,
                         ::testing::Values(SplitCase{200, 59, {46, 56, 56, 42}}, SplitCase{46, 59, {46}},
                                           SplitCase{47, 59, {46, 1}},
                                           SplitCase{300, 59, {45, 55, 55, 55, 55, 35}},
                                           // The data ends exactly at a packet's end.
                                           SplitCase{102, 59, {46, 56}}, SplitCase{158, 59, {46, 56, 56}},
                                           SplitCase{320, 59, {45, 55, 55, 55, 55, 55}},
                                           // The smallest packet that leaves the start packet data.
                                           SplitCase{25, 14, {1, 11, 11, 2}}, SplitCase{0, 59, {0}}));

TEST(PlixSplit, LargeContainerUsesFourBytePacketNumbers)
{
    // With w=4 the start packet keeps 251-16=235 bytes and each transfer packet 251-6=245. The
    // remaining 69765 bytes need 285 more packets: 284 full ones and a last one of 185 bytes.
    EXPECT_EQ(plix_PacketNumberWidthGet(70000), 4);
    EXPECT_EQ(plix_PacketCountGet(70000, 251), 286u);
    EXPECT_EQ(plix_SplitSizeGet(1, 70000, 251), 235u);
    EXPECT_EQ(plix_SplitSizeGet(2, 70000, 251), 245u);
    EXPECT_EQ(plix_SplitSizeGet(286, 70000, 251), 70000u - 235u - 284u * 245u);
}

TEST(PlixSplit, PacketNumberWidthByContainerSize)
{
    // The width follows the container size, not the packet count: 1 up to 255, 2 up to 65535, 4 up
    // to 2^32-1, otherwise 8. Size 0 gets the widest width.
    const std::vector<std::pair<uint64_t, uint8_t>> table{
        {0, 8}, {1, 1}, {255, 1}, {256, 2}, {65535, 2}, {65536, 4}, {4294967295ull, 4}, {4294967296ull, 8}};
    for (const auto& [size, width] : table)
        EXPECT_EQ(plix_PacketNumberWidthGet(size), width) << size;
}

TEST(PlixSplit, PacketLengthsOfTheUsbExample)
{
    const std::vector<uint64_t> expected{59, 59, 59, 45};
    for (uint64_t i = 1; i <= 4; ++i) {
        const int kind = i == 1 ? PLIX_PACKET_START : PLIX_PACKET_TRANSFER;
        // Packet length is header plus data: 13+46=59, then 3+56=59 twice, then 3+42=45.
        EXPECT_EQ(plix_PacketSizeGet(200, kind, plix_SplitSizeGet(i, 200, 59)), expected[i - 1]);
    }
    // An error packet is two bytes whatever data size is passed, and the unknown kind 3 yields 0.
    EXPECT_EQ(plix_PacketSizeGet(200, PLIX_PACKET_ERROR, 1), 2u);
    EXPECT_EQ(plix_PacketSizeGet(200, 3, 1), 0u);
}

// A packet size that leaves the start packet no data (M <= 12 + w) would put every packet at
// offset 0 while count and sizes still cut the container: such sizes cut nothing at all.
TEST(PlixSplit, PacketSizesWithoutRoomForStartDataCutNothing)
{
    struct Case {
        uint64_t containerSize;
        uint64_t maxPacket;
    };
    // In each pair M is at or below 12+w: 13 for w=1, 14 for w=2, 16 for w=4, 20 for w=8. The pair
    // 200/3 is below even the transfer header.
    const Case cases[] = {{25, 13}, {255, 13}, {256, 14}, {300, 14}, {65536, 16}, {70000, 16}, {0, 20},
                          {4294967296ull, 20}, {200, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("S=" + std::to_string(c.containerSize) + " M=" + std::to_string(c.maxPacket));
        EXPECT_EQ(plix_PacketCountGet(c.containerSize, c.maxPacket), 0u);
        for (uint64_t i = 0; i <= 4; ++i) {
            EXPECT_EQ(plix_SplitOffsetGet(i, c.containerSize, c.maxPacket), 0u) << "packet " << i;
            EXPECT_EQ(plix_SplitSizeGet(i, c.containerSize, c.maxPacket), 0u) << "packet " << i;
        }
    }
    // One byte more and the start packet carries data.
    EXPECT_EQ(plix_PacketCountGet(25, 14), 4u);
    // At M=17 with w=4, the start packet carries 1 byte and each transfer packet 11, so 69999
    // bytes need 6364 more packets.
    EXPECT_EQ(plix_PacketCountGet(70000, 17), 6365u);
    EXPECT_EQ(plix_PacketCountGet(0, 21), 1u);
}

TEST(PlixSplit, HeaderLargerThanThePacketGivesNoDivisionByZero)
{
    // A 3-byte transfer header already fills M=3, leaving no per-packet data size to divide by.
    EXPECT_EQ(plix_PacketCountGet(200, 3), 0u);
    EXPECT_EQ(plix_SplitSizeGet(2, 200, 3), 0u);
    EXPECT_EQ(plix_SplitOffsetGet(2, 200, 10), 0u);
}

TEST(PlixPacket, StartPacketBytes)
{
    std::vector<uint8_t> data(46);
    std::iota(data.begin(), data.end(), uint8_t{0x10});
    std::vector<uint8_t> packet(59);
    const plix_header_t header{PLIX_VERSION, 200};
    const plix_id_t id{PLIX_CONTAINER_OBJECT_ACCESS, 1};
    ASSERT_EQ(plix_PacketCreate(packet.data(), packet.size(), PLIX_PACKET_START, &header, &id, data.data(), data.size()), 0);
    // The 13 header bytes come before the data, and 200 appears as 0xC8 followed by zero bytes.
    const std::vector<uint8_t> head{0x00, 0x01, 0x01, 0xC8, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01};
    EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.begin() + 13), head);
    EXPECT_EQ(std::vector<uint8_t>(packet.begin() + 13, packet.end()), data);

    EXPECT_EQ(plix_PacketTypeGet(packet.data(), packet.size()), PLIX_PACKET_START);
    EXPECT_EQ(plix_ContainerTypeGet(packet.data(), packet.size(), PLIX_PACKET_START), PLIX_CONTAINER_OBJECT_ACCESS);
    const plix_header_t read = plix_StartHeaderGet(packet.data(), packet.size());
    EXPECT_EQ(read.version, PLIX_VERSION);
    EXPECT_EQ(read.containerSize, 200u);
    EXPECT_EQ(plix_PacketNumberGet(packet.data(), packet.size(), PLIX_PACKET_START, 200), 1u);
    EXPECT_EQ(plix_DataSizeGet(packet.size(), PLIX_PACKET_START, 200), 46u);
    EXPECT_EQ(plix_DataGet(packet.data(), packet.size(), PLIX_PACKET_START, 200), packet.data() + 13);
}

TEST(PlixPacket, TransferPacketBytes)
{
    const std::vector<uint8_t> data{0xAA, 0xBB};
    std::vector<uint8_t> packet(5);
    const plix_header_t header{PLIX_VERSION, 200};
    const plix_id_t id{PLIX_CONTAINER_SECURE_SESSION, 3};
    ASSERT_EQ(plix_PacketCreate(packet.data(), packet.size(), PLIX_PACKET_TRANSFER, &header, &id, data.data(), data.size()), 0);
    // A transfer header is 2+w bytes, here three, so the 5-byte packet holds exactly the two data
    // bytes.
    EXPECT_EQ(packet, (std::vector<uint8_t>{0x01, 0x01, 0x03, 0xAA, 0xBB}));
    EXPECT_EQ(plix_PacketNumberGet(packet.data(), packet.size(), PLIX_PACKET_TRANSFER, 200), 3u);
    EXPECT_EQ(plix_ContainerTypeGet(packet.data(), packet.size(), PLIX_PACKET_TRANSFER), PLIX_CONTAINER_SECURE_SESSION);
}

TEST(PlixPacket, CreateRefusesBadArguments)
{
    std::vector<uint8_t> packet(64);
    const uint8_t byte = 1;
    const plix_header_t header{PLIX_VERSION, 200};
    const plix_id_t first{0, 1};
    const plix_id_t second{0, 2};
    struct Case {
        int kind;
        const plix_header_t* header;
        const plix_id_t* id;
        uint64_t length;
        uint64_t capacity;
    };
    // The last field is the capacity: 64 leaves room, while 13 holds only the start header, so one
    // data byte no longer fits.
    const std::vector<Case> refused{
        {PLIX_PACKET_START, nullptr, &first, 1, 64},  // no header
        {PLIX_PACKET_START, &header, nullptr, 1, 64}, // no id
        {PLIX_PACKET_START, &header, &second, 1, 64}, // start must be packet 1
        {PLIX_PACKET_TRANSFER, &header, &first, 1, 64}, // transfer starts at 2
        {PLIX_PACKET_TRANSFER, nullptr, &second, 1, 64},
        {PLIX_PACKET_START, &header, &first, 0, 64},  // no data
        {PLIX_PACKET_START, &header, &first, 1, 13},  // does not fit
        {3, &header, &first, 1, 64},
    };
    for (const auto& c : refused)
        EXPECT_EQ(plix_PacketCreate(packet.data(), c.capacity, c.kind, c.header, c.id, &byte, c.length), 1) << c.kind;

    // An empty container still splits into one packet of 0 bytes, yet creation refuses zero data
    // bytes.
    const plix_header_t empty{PLIX_VERSION, 0};
    EXPECT_EQ(plix_PacketCountGet(0, 59), 1u);
    EXPECT_EQ(plix_SplitSizeGet(1, 0, 59), 0u);
    EXPECT_EQ(plix_PacketCreate(packet.data(), 59, PLIX_PACKET_START, &empty, &first, &byte, 0), 1);
}

TEST(PlixPacket, ReadersAreTotal)
{
    const uint8_t error8[] = {0x02, 0x08};
    const uint8_t error9[] = {0x02, 0x09};
    const uint8_t notError[] = {0x01, 0x08};
    EXPECT_EQ(plix_ErrorCodeGet(error8, 2), 8);
    // Only code 8 reads back. Code 9, a non-error packet and a one-byte buffer all read as 0.
    EXPECT_EQ(plix_ErrorCodeGet(error9, 2), 0);
    EXPECT_EQ(plix_ErrorCodeGet(notError, 2), 0);
    EXPECT_EQ(plix_ErrorCodeGet(error8, 1), 0);

    // Five bytes end before the start header does, so every reader returns its empty value.
    const uint8_t shortStart[] = {0x00, 0x01, 0x01, 0xC8, 0x00};
    EXPECT_EQ(plix_ContainerTypeGet(shortStart, 5, PLIX_PACKET_START), PLIX_CONTAINER_INVALID);
    EXPECT_EQ(plix_StartHeaderGet(shortStart, 5).containerSize, 0u);
    EXPECT_EQ(plix_PacketNumberGet(shortStart, 5, PLIX_PACKET_START, 200), 0u);
    EXPECT_EQ(plix_DataGet(shortStart, 5, PLIX_PACKET_START, 200), nullptr);
    EXPECT_EQ(plix_ContainerTypeGet(error8, 2, PLIX_PACKET_ERROR), PLIX_CONTAINER_INVALID);

    // A transfer packet whose container-type byte is 0x07 reads as an invalid container type.
    const uint8_t badType[] = {0x01, 0x07, 0x02, 0x00};
    EXPECT_EQ(plix_ContainerTypeGet(badType, 4, PLIX_PACKET_TRANSFER), PLIX_CONTAINER_INVALID);
    const uint8_t badKind[] = {0x05};
    EXPECT_EQ(plix_PacketTypeGet(badKind, 1), 0);
    EXPECT_EQ(plix_PacketTypeGet(nullptr, 0), 0);
    // Three bytes are exactly the transfer header for S=200, so no data remains. Error packets
    // carry no data at any length.
    EXPECT_EQ(plix_DataSizeGet(3, PLIX_PACKET_TRANSFER, 200), 0u);
    EXPECT_EQ(plix_DataSizeGet(10, PLIX_PACKET_ERROR, 200), 0u);
}

// The Bluetooth LE packet codec: the published layout's examples, every check result, the
// builders' refusals and the field readers. Expected packets are written out byte by byte or
// built here from the layout with the shared CRC-16/MODBUS.

#include "link/ble_packet.h"
#include "link/crc16.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// A packet as the layout describes it, in a 500-byte buffer: type, sequence number, length
// field, payload, CRC over the rest. lengthField overrides the length written; crcDelta is
// added to the CRC.
Bytes packet(uint8_t type, uint8_t seqNo, const Bytes& payload, std::optional<uint16_t> lengthField = {},
             uint16_t crcDelta = 0)
{
    Bytes buffer(BLE_PACKET_SIZE, 0);
    // The length written defaults to the payload's real size. An override changes only the field,
    // not where the payload and CRC go.
    const uint16_t n = lengthField.value_or(static_cast<uint16_t>(payload.size()));
    buffer[0] = type;
    buffer[1] = seqNo;
    // The length field is little-endian at offsets 2 and 3, and the payload starts at offset 4.
    buffer[2] = static_cast<uint8_t>(n);
    buffer[3] = static_cast<uint8_t>(n >> 8);
    std::copy(payload.begin(), payload.end(), buffer.begin() + 4);
    // The CRC goes right after the real payload, and only if it still fits: a 494-byte payload
    // needs 4 + 494 + 2 = 500 bytes, exactly the buffer.
    if (4 + payload.size() + 2 <= buffer.size()) {
        // The CRC covers header and payload. crcDelta is added modulo 65536, so a delta of 1
        // yields a CRC that is one off, which ble_ReplyCheck must reject.
        const uint16_t crc = static_cast<uint16_t>(crc16_modbus(buffer.data(), 4 + payload.size()) + crcDelta);
        // Low byte first, as in the published examples.
        buffer[4 + payload.size()] = static_cast<uint8_t>(crc);
        buffer[5 + payload.size()] = static_cast<uint8_t>(crc >> 8);
    }
    return buffer;
}

Bytes pattern(size_t n)
{
    Bytes bytes(n);
    // Values run 1, 2, 3 and so on; as uint8_t they wrap from 255 to 0, so pattern(600) repeats.
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

Bytes head(const Bytes& buffer, size_t n)
{
    // The caller keeps n within the buffer's size.
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace

TEST(BlePacket, BuildsThePublishedExamples)
{
    // Filled with 0xEE so that any header, payload or CRC byte the builder failed to write would
    // show in the 15 bytes compared.
    Bytes buffer(BLE_PACKET_SIZE, 0xEE);
    // Sequence 7, container type 0, packet number 1. The 9-byte payload is the type byte plus the
    // number as eight little-endian bytes, giving 4 + 9 + 2 = 15 bytes.
    ASSERT_EQ(ble_ReplyGetCreate(buffer.data(), 7, 0, 1), 0);
    EXPECT_EQ(ble_PacketSizeGet(buffer.data()), 15);
    EXPECT_EQ(head(buffer, 15),
              (Bytes{0x05, 0x07, 0x09, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0x75}));

    const Bytes payload{0x01, 0x02, 0x03};
    // Data packets have type 0; 3 payload bytes give 4 + 3 + 2 = 9.
    ASSERT_EQ(ble_PacketCreate(buffer.data(), 1, payload.data(), payload.size()), 0);
    EXPECT_EQ(ble_PacketSizeGet(buffer.data()), 9);
    EXPECT_EQ(head(buffer, 9), (Bytes{0x00, 0x01, 0x03, 0x00, 0x01, 0x02, 0x03, 0x4E, 0x70}));
}

TEST(BlePacket, ReplyGetCarriesContainerTypeAndPacketNumberLittleEndian)
{
    Bytes buffer(BLE_PACKET_SIZE, 0);
    // The number 0x0102030405060708 must appear after container byte 2, from its lowest byte 0x08
    // up to 0x01.
    ASSERT_EQ(ble_ReplyGetCreate(buffer.data(), 0xFE, 2, 0x0102030405060708), 0);
    EXPECT_EQ(head(buffer, 15), head(packet(5, 0xFE, {0x02, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}), 15));
    // The expected sequence 0 differs from 0xFE, yet the reply-get passes, because the check
    // ignores the number for this type.
    EXPECT_EQ(ble_ReplyCheck(buffer.data(), 0), BLE_CHECK_VALID);
}

TEST(BlePacket, DataPayloadsFrom3To494BytesAreBuiltAndOthersRefusedUntouched)
{
    struct Row {
        size_t length;
        int result;
        uint16_t packetSize;
    };
    // Accepted lengths run from 3 to 494, with packet size = length + 6. Lengths 2, 495 and 0 are
    // refused with result 1.
    const std::vector<Row> rows{{2, 1, 0}, {3, 0, 9}, {100, 0, 106}, {494, 0, 500}, {495, 1, 0}, {0, 1, 0}};
    // Longer than any row, so every length reads only inside the vector.
    const Bytes payload = pattern(600);
    for (const auto& row : rows) {
        Bytes buffer(BLE_PACKET_SIZE, 0xEE);
        EXPECT_EQ(ble_PacketCreate(buffer.data(), 0x42, payload.data(), row.length), row.result) << row.length;
        if (row.result != 0) {
            // A refused build writes nothing, not even the header.
            EXPECT_EQ(buffer, Bytes(BLE_PACKET_SIZE, 0xEE)) << row.length;
            continue;
        }
        EXPECT_EQ(ble_PacketSizeGet(buffer.data()), row.packetSize);
        EXPECT_EQ(ble_PayloadSizeGet(buffer.data()), row.length);
        EXPECT_EQ(ble_TypeGet(buffer.data()), BLE_TYPE_DATA);
        EXPECT_EQ(ble_SeqNoGet(buffer.data()), 0x42);
        EXPECT_EQ(Bytes(ble_PayloadGet(buffer.data()), ble_PayloadGet(buffer.data()) + row.length),
                  head(payload, row.length));
        // The builder's bytes equal the helper's layout byte for byte.
        EXPECT_EQ(head(buffer, row.packetSize), head(packet(0, 0x42, head(payload, row.length)), row.packetSize));
    }
}

TEST(BlePacket, BuildersRefuseMissingBuffers)
{
    const Bytes payload{1, 2, 3};
    Bytes buffer(BLE_PACKET_SIZE, 0xEE);
    EXPECT_EQ(ble_PacketCreate(nullptr, 1, payload.data(), payload.size()), 1);
    EXPECT_EQ(ble_PacketCreate(buffer.data(), 1, nullptr, 3), 1);
    EXPECT_EQ(ble_ReplyGetCreate(nullptr, 1, 0, 1), 1);
    // The call that had a buffer but no payload left the buffer untouched as well.
    EXPECT_EQ(buffer, Bytes(BLE_PACKET_SIZE, 0xEE));
}

TEST(BlePacket, ReplyCheckDecidesInItsOrder)
{
    struct Row {
        const char* what;
        Bytes packet;
        uint8_t expected;
        int result;
    };
    // Each row gives a packet, the sequence number expected and the check result. Rows with two
    // faults fix the order: a bad CRC wins over an unknown type, and a sequence mismatch wins over
    // a wrong length. Data and reply-get packets skip the sequence test. On length: types 2 and 4
    // accept no payload and type 7 exactly one byte. Type 5 accepts 9 bytes but not 8, types 0 and
    // 6 refuse 2 bytes, and type 1 refuses none. A length field of 495 or 0xFFFF gets LENGTH, not
    // CRC.
    const std::vector<Row> rows{
        {"accepted with reply data", packet(1, 4, pattern(3)), 4, BLE_CHECK_VALID},
        {"accepted", packet(2, 4, {}), 4, BLE_CHECK_VALID},
        {"complete with reply data", packet(3, 4, pattern(494)), 4, BLE_CHECK_VALID},
        {"complete", packet(4, 4, {}), 4, BLE_CHECK_VALID},
        {"reply data", packet(6, 4, pattern(10)), 4, BLE_CHECK_VALID},
        {"exception with its code", packet(7, 4, {9}), 4, BLE_CHECK_VALID},
        {"reply-get", packet(5, 4, pattern(9)), 4, BLE_CHECK_VALID},
        {"wrong CRC", packet(2, 4, {}, {}, 1), 4, BLE_CHECK_CRC},
        {"the CRC goes before the type", packet(9, 4, {}, {}, 1), 4, BLE_CHECK_CRC},
        {"type 8", packet(8, 4, {}), 4, BLE_CHECK_UNKNOWN_TYPE},
        {"type 255", packet(255, 4, pattern(3)), 4, BLE_CHECK_UNKNOWN_TYPE},
        {"reply data of another exchange", packet(6, 3, pattern(3)), 4, BLE_CHECK_SEQUENCE},
        {"an exception of another exchange", packet(7, 5, {1}), 4, BLE_CHECK_SEQUENCE},
        {"the sequence goes before the length", packet(2, 3, {1}), 4, BLE_CHECK_SEQUENCE},
        {"data packets pass whatever their number", packet(0, 200, pattern(3)), 4, BLE_CHECK_VALID},
        {"reply-gets pass whatever their number", packet(5, 200, pattern(9)), 4, BLE_CHECK_VALID},
        {"exception with two bytes", packet(7, 4, {1, 2}), 4, BLE_CHECK_LENGTH},
        {"exception without code", packet(7, 4, {}), 4, BLE_CHECK_LENGTH},
        {"accepted with a payload", packet(2, 4, {1}), 4, BLE_CHECK_LENGTH},
        {"complete with a payload", packet(4, 4, {1}), 4, BLE_CHECK_LENGTH},
        {"reply data of 2 bytes", packet(6, 4, {1, 2}), 4, BLE_CHECK_LENGTH},
        {"reply data of nothing", packet(1, 4, {}), 4, BLE_CHECK_LENGTH},
        {"reply-get of 8 bytes", packet(5, 4, pattern(8)), 4, BLE_CHECK_LENGTH},
        {"data of 2 bytes", packet(0, 4, pattern(2)), 4, BLE_CHECK_LENGTH},
        // The CRC behind a length of 495 would lie outside the 500 bytes.
        {"length field 495", packet(1, 4, {}, 495), 4, BLE_CHECK_LENGTH},
        {"length field 0xFFFF", packet(1, 4, {}, 0xFFFF), 4, BLE_CHECK_LENGTH},
    };
    for (const auto& row : rows) {
        // Exactly 500 bytes on the heap: a read beyond them is caught by the sanitizer build.
        EXPECT_EQ(ble_ReplyCheck(row.packet.data(), row.expected), row.result) << row.what;
    }
    // A null pointer gets BLE_CHECK_NO_PACKET, whatever sequence is expected.
    EXPECT_EQ(ble_ReplyCheck(nullptr, 0), BLE_CHECK_NO_PACKET);
}

TEST(BlePacket, SizeReadersAndCrc)
{
    // Given null, the size readers report 0.
    EXPECT_EQ(ble_PacketSizeGet(nullptr), 0);
    EXPECT_EQ(ble_PayloadSizeGet(nullptr), 0);
    const Bytes exception = packet(7, 1, {5});
    EXPECT_EQ(ble_PayloadSizeGet(exception.data()), 1);
    // One payload byte gives 4 + 1 + 2 = 7.
    EXPECT_EQ(ble_PacketSizeGet(exception.data()), 7);
    EXPECT_EQ(*ble_PayloadGet(exception.data()), 5);

    const uint8_t one = 0x42;
    // The test pins 0xFFFF both for a lone byte and for a null pointer; 0xFFFF is also the
    // CRC-16/MODBUS start value.
    EXPECT_EQ(ble_CrcCalculate(&one, 1), 0xFFFF);
    EXPECT_EQ(ble_CrcCalculate(nullptr, 9), 0xFFFF);
    const Bytes check{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The ASCII digits 1 to 9 are the standard check input for CRC-16/MODBUS, whose check value is
    // 0x4B37.
    EXPECT_EQ(ble_CrcCalculate(check.data(), check.size()), 0x4B37);
}

/*
 * Checks the CRC-16/MODBUS routines against fixed input and check-value pairs, both in one call
 * and as a running update split across two calls. Each parameterized case is passed to
 * crc16_modbus with the data's pointer and size.
 */
#include "link/crc16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One input and the CRC it must produce; an empty data vector tests the result with no bytes
// processed.
struct CrcCase {
    std::vector<uint8_t> data;
    uint16_t crc;
};

class Crc16Modbus : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc16Modbus, MatchesPublishedValues)
{
    const auto& c = GetParam();
    EXPECT_EQ(crc16_modbus(c.data.data(), c.data.size()), c.crc);
}

// An empty input yields 0xFFFF, the same value the running test passes as the start state.
INSTANTIATE_TEST_SUITE_P(Vectors, Crc16Modbus,
                         ::testing::Values(
                             // The catalogue check value of "123456789".
                             CrcCase{{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
                             CrcCase{{}, 0xFFFF},
                             // Modbus RTU "read holding registers" example: 01 03 00 00 00 0A -> C5 CD.
                             CrcCase{{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, 0xCDC5}));

TEST(Crc16Modbus, RunningUpdateEqualsOneShot)
{
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // Feeding "1234" first and then "56789" with the partial result as the state must equal the
    // one-shot check value, so the state carries between calls.
    const uint16_t partial = crc16_modbus_update(0xFFFF, bytes, 4);
    EXPECT_EQ(crc16_modbus_update(partial, bytes + 4, 5), 0x4B37);
}

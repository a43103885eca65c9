#include "extern/secure_client/zek_frame.h"
#include "zek_c_header_check.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ZekCHeaders, FramesBuiltFromCCheckOut)
{
    std::vector<uint8_t> buffer(16, 0);
    const uint16_t size = zek_c_build_close_frame(buffer.data(), 16);
    ASSERT_EQ(size, 8);
    EXPECT_TRUE(zek_MessageCheck(buffer.data(), size));
}

TEST(ZekCHeaders, SecureClientFunctionsAreCallableFromC)
{
    std::vector<uint8_t> buffer(16, 0);
    const uint16_t size = zek_c_build_close_frame(buffer.data(), 16);
    ASSERT_EQ(size, 8);
    // The CRC over a whole frame, its own CRC included, is 0 for CRC-16/MODBUS.
    EXPECT_EQ(zek_c_frame_crc(buffer.data(), size), 0);
}

#include "link/version.h"

#include <gtest/gtest.h>

TEST(Version, WireFormAndCompatibility)
{
    const Version v(uint16_t{0x0102});
    EXPECT_EQ(v.major(), 1);
    EXPECT_EQ(v.minor(), 2);
    EXPECT_TRUE(v.isCompatibleWith(Version(1, 0)));
    EXPECT_FALSE(v.isCompatibleWith(Version(2, 2)));
    EXPECT_EQ(Version().major(), 1);
    EXPECT_EQ(Version().minor(), 0);
}

// One rule fits every known text: a decimal number per nibble from the top, and between the
// minor and the build nibbles "R", or "Z" when the build nibbles are all zero.
TEST(Version, ToStringTable)
{
    const std::vector<std::pair<uint32_t, const char*>> table{
        {0x01000000u, "01.00Z0000"}, {0x01020304u, "01.02R0304"}, {0xA0000000u, "100.00Z0000"},
        {0x01000001u, "01.00R0001"}, {0x0F0F0000u, "015.015Z0000"}, {0x12345678u, "12.34R5678"},
    };
    for (const auto& [word, text] : table)
        EXPECT_EQ(Version::toString(word).toStdString(), text) << std::hex << word;
}

// Register words of a Modbus read as text and as numbers.

#include "link/register_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Each word gives its high byte, then its low byte, and zero bytes are dropped wherever they
// stand, so 0x0041, 0x4200, 0x0000, 0x4344 reads as ABCD.
TEST(RegisterWords, TextSkipsNulBytes)
{
    const std::vector<std::pair<std::vector<uint16_t>, std::string>> table{
        {{0x4142, 0x0043}, "ABC"},
        {{0x0041, 0x4200, 0x0000, 0x4344}, "ABCD"},
        {{}, ""},
    };
    for (const auto& [words, text] : table)
        EXPECT_EQ(Vexa::wordsToText(words), text) << text;
}

TEST(RegisterWords, ValuesPutTheFirstWordLowest)
{
    const std::vector<uint16_t> words{0x0001, 0x0002, 0x0003, 0x0004, 0x0005};
    EXPECT_EQ(Vexa::wordsToValue<uint16_t>(words), 0x0001u);
    EXPECT_EQ(Vexa::wordsToValue<uint32_t>(std::span(words).first(2)), 0x00020001u);
    // Surplus words are ignored: five words fill a uint32_t from the first two only and a uint64_t
    // from the first four.
    EXPECT_EQ(Vexa::wordsToValue<uint32_t>(words), 0x00020001u);
    EXPECT_EQ(Vexa::wordsToValue<uint64_t>(words), 0x0004000300020001ull);
    // Too few words leave the upper part zero; no words at all give 0.
    EXPECT_EQ(Vexa::wordsToValue<uint64_t>(std::span(words).first(1)), 1ull);
    EXPECT_EQ(Vexa::wordsToValue<uint32_t>(std::span<const uint16_t>()), 0u);
}

/*
 * Unit tests for the UTF-8 functions from shell/text/utf8.h, each driven by a table of byte
 * strings and the expected result. isValidUtf8 must report the offset of the first ill-formed
 * sequence at every boundary of the lead-byte rows. toUtf32 must put U+FFFD in place of ill-formed
 * input, and decodeUtf8 must stop at the first error while reporting its offset.
 */
#include "shell/text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::optional<size_t> errorOffsetOf(const std::string& bytes)
{
    // A value no test string reaches; on success the function returns nullopt whatever the checker
    // did with it.
    size_t offset = 12345;
    if (isValidUtf8(bytes.data(), bytes.data() + bytes.size(), &offset))
        return std::nullopt;
    return offset;
}

} // namespace

// The boundaries of every row of the well-formed byte sequences table.
TEST(Utf8, WellFormedBoundaries)
{
    struct Case {
        std::string bytes;
        std::optional<size_t> errorOffset;
    };
    // The expected offset is where the first ill-formed sequence starts: in "ab\xE0\x9F\xBF" that
    // is 2, after the two ASCII bytes.
    const Case table[] = {
        {"", std::nullopt},
        {std::string("\x00\x7F", 2), std::nullopt},
        {"\x80", 0},
        {"\xC1\xBF", 0},               // overlong
        {"\xC2\x80\xDF\xBF", std::nullopt},
        {"\xC2\x7F", 0},
        {"\xC2\xC0", 0},
        {"\xE0\xA0\x80\xE0\xBF\xBF", std::nullopt},
        {"ab\xE0\x9F\xBF", 2},        // overlong
        {"\xE1\x80\x80\xEC\xBF\xBF\xEE\x80\x80\xEF\xBF\xBF", std::nullopt},
        {"\xED\x80\x80\xED\x9F\xBF", std::nullopt},
        {"\xED\xA0\x80", 0},           // surrogate
        {"\xF0\x90\x80\x80\xF0\xBF\xBF\xBF", std::nullopt},
        {"\xF0\x8F\xBF\xBF", 0},       // overlong
        {"\xF1\x80\x80\x80\xF3\xBF\xBF\xBF", std::nullopt},
        {"\xF4\x80\x80\x80\xF4\x8F\xBF\xBF", std::nullopt},
        {"\xF4\x90\x80\x80", 0},       // above U+10FFFF
        {"\xF5\x80\x80\x80", 0},
        {"\xFF", 0},
        {"abcd\xE2\x82", 4},           // cut off by the end
        {"abcd\xE2\x82\xAC\xF0\x9F\x98", 7},
        {"\xE2\x82\xAC\xE2\x28\xAC", 3},
    };
    for (const auto& c : table)
        EXPECT_EQ(errorOffsetOf(c.bytes), c.errorOffset) << ::testing::PrintToString(c.bytes);
}

TEST(Utf8, DecodingReplacesEachIllFormedSequenceOnce)
{
    struct Case {
        std::string bytes;
        std::u32string codePoints;
    };
    // A truncated but valid prefix such as E2 82 becomes one U+FFFD. F0 80 80 becomes three,
    // because 80 cannot follow F0, so each byte stands alone.
    const Case table[] = {
        {"", U""},
        {"abcdefgh", U"abcdefgh"},                              // the four-byte groups
        {"abcd\xC3\xA4xyz", U"abcd\u00E4xyz"},
        {"\xE2\x82\xAC\xF0\x9F\x94\x91", U"\u20AC\U0001F511"},
        {"a\xE2\x82" "b", U"a\uFFFDb"},                         // one replacement for the cut sequence
        {"\xF0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},               // F0 80 cannot start anything
        {"\xF4\x8F\xBF", U"\uFFFD"},
        {"\xED\xA0\x80x", U"\uFFFD\uFFFD\uFFFDx"},
        {"abc\xFF", U"abc\uFFFD"},
    };
    for (const auto& c : table)
        EXPECT_EQ(toUtf32(c.bytes), c.codePoints) << ::testing::PrintToString(c.bytes);
}

TEST(Utf8, DecodingWithAnErrorOffsetStopsAtTheFirstIllFormedSequence)
{
    const std::string bytes = "abcde\xC3\xA4\xE2\x28x";
    // One output slot per input byte is enough, since no byte yields more than one code point.
    std::u32string out(bytes.size(), U'\0');
    size_t offset = 0;
    // "abcde" and C3 A4 decode to 6 code points. The error offset is 7, where E2 28 starts, after
    // 5 ASCII bytes and the 2 bytes of U+00E4.
    const size_t count = decodeUtf8(bytes.data(), bytes.data() + bytes.size(), out.data(), &offset);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(offset, 7u);
    EXPECT_EQ(out.substr(0, count), U"abcde\u00E4");

    const std::string valid = "abcde\xC3\xA4";
    EXPECT_EQ(decodeUtf8(valid.data(), valid.data() + valid.size(), out.data(), &offset), 6u);
    // On valid input the offset is set to the input length, 7 here.
    EXPECT_EQ(offset, valid.size());
}

#include "shell/text/password_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using R = PasswordRules;

struct Case {
    std::string text;
    std::string confirmation;
    uint32_t minLength;
    uint32_t maxLength;
    uint32_t maxSequence;
    uint32_t flags;
};

// The password confirmed by itself.
Case same(std::string text, uint32_t minLength, uint32_t maxSequence, uint32_t flags, uint32_t maxLength = 64)
{
    return {text, text, minLength, maxLength, maxSequence, flags};
}

std::string repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST(PasswordRules, EdgeCases)
{
    const Case table[] = {
        // Ill-formed UTF-8 gives exactly InvalidUtf8, whatever the confirmation; the bytes are
        // judged as they are, never cut at the bad byte.
        {"\xFF", "", 10, 64, 3, R::InvalidUtf8},
        same("a1b2c3d4e5\xC3", 10, 3, R::InvalidUtf8),          // cut off at the end
        same("a1b2c\x80" "3d4e5", 10, 3, R::InvalidUtf8),       // stray continuation byte
        same("a1b2c3d4e5\xED\xA0\x80", 10, 3, R::InvalidUtf8),  // surrogate
        same("a1b2c3d4e5\xC0\xAF", 10, 3, R::InvalidUtf8),      // overlong
        same("a1b2c3d4e5\xF4\x90\x80\x80", 10, 3, R::InvalidUtf8), // above U+10FFFF
        // Empty: too short, no number and numbers only, whatever the confirmation and limits.
        {"", "", 10, 64, 3, R::TooShort | R::NoNumber | R::OnlyNumbers},
        {"", "x", 10, 64, 3, R::TooShort | R::NoNumber | R::OnlyNumbers},
        {"", "", 0, 64, 3, R::TooShort | R::NoNumber | R::OnlyNumbers},
        // Lengths count code points.
        same("a1a1a1a1a1", 10, 3, 0),
        same("a1a1a1a1a", 10, 3, R::TooShort),
        same(repeat("\xC3\xA4", 10), 10, 3, R::NoNumber | R::ContainsSequence), // ten U+00E4, 20 bytes
        same(repeat("\xC3\xA4" "1", 5), 10, 3, 0),
        same(repeat("\xC3\xA4" "1", 32), 10, 3, 0),                // 64 code points, 96 bytes
        same(repeat("a1", 32) + "b", 10, 3, R::TooLong),            // 65 code points
        same(repeat("\xF0\x9F\x94\x91" "1", 33), 10, 3, R::TooLong), // 66 code points of which 33 are 4 bytes long
        // Runs of three: equal, ascending, descending, on code points.
        same("aaa", 0, 3, R::NoNumber | R::ContainsSequence),
        same("abc", 0, 3, R::NoNumber | R::ContainsSequence),
        same("cba", 0, 3, R::NoNumber | R::ContainsSequence),
        same("xyz", 0, 3, R::NoNumber | R::ContainsSequence),
        same("789", 0, 3, R::OnlyNumbers | R::ContainsSequence),
        same("9:;", 0, 3, R::ContainsSequence), // U+0039, U+003A, U+003B
        same("aab", 0, 3, R::NoNumber),
        same("aba", 0, 3, R::NoNumber),
        same("ace", 0, 3, R::NoNumber),
        same("aaab1", 0, 3, R::ContainsSequence), // at the very start
        same("1baaa", 0, 3, R::ContainsSequence), // at the very end
        same("\x7F\xC2\x80\xC2\x81" "1", 0, 3, R::ContainsSequence), // U+007F..U+0081 across byte lengths
        same("\xF4\x8F\xBF\xBF\xF4\x8F\xBF\xBE\xF4\x8F\xBF\xBD" "1", 0, 3, R::ContainsSequence), // U+10FFFF down
        same("ab1ba2", 0, 3, 0),
        // Numbers only, no number, mixed.
        same("123", 10, 3, R::TooShort | R::OnlyNumbers | R::ContainsSequence),
        same("abc", 10, 3, R::TooShort | R::NoNumber | R::ContainsSequence),
        same("a1b2", 0, 3, 0),
        // Numbers of other scripts and forms: U+0663 (Nd), U+216B (Nl), U+00B2 (No).
        same("abab\xD9\xA3", 0, 3, 0),
        same("abab\xE2\x85\xAB", 0, 3, 0),
        same("abab\xC2\xB2", 0, 3, 0),
        same("\xD9\xA3\xE2\x85\xAB\xC2\xB2", 0, 3, R::OnlyNumbers),
        // U+00AA (feminine ordinal indicator, Lo) looks like a superscript but is no number.
        same("abab\xC2\xAA", 0, 3, R::NoNumber),
        // The sequence limit: 0 and 1 refuse every non-empty text, 2 any equal or neighbouring pair.
        same("a", 0, 0, R::NoNumber | R::ContainsSequence),
        same("a", 0, 1, R::NoNumber | R::ContainsSequence),
        same("a1b2", 0, 1, R::ContainsSequence),
        same("a1b2", 0, 2, 0),
        same("a1bb", 0, 2, R::ContainsSequence),
        same("a1bc", 0, 2, R::ContainsSequence),
        same("a1cb", 0, 2, R::ContainsSequence),
        same("7", 0, 2, R::OnlyNumbers), // a single code point never makes a run
        same("aaab", 0, 4, R::NoNumber),
        same("aaaa", 0, 4, R::NoNumber | R::ContainsSequence),
        // The confirmation is compared byte for byte: U+00E9 against e + U+0301.
        {"caf\xC3\xA9x1y2z3", "cafe\xCC\x81x1y2z3", 10, 64, 3, R::ConfirmationDiffers},
        {"a1a1a1a1a1", "a1a1a1a1a", 10, 64, 3, R::ConfirmationDiffers},
        {"a1a1a1a1a1", "a1a1a1a1a1 ", 10, 64, 3, R::ConfirmationDiffers},
        {"a1a1a1a1a1", "A1a1a1a1a1", 10, 64, 3, R::ConfirmationDiffers},
        {"a1a1a1a1a", "", 10, 64, 3, R::TooShort | R::ConfirmationDiffers},
        {std::string("a1a1a\0a1a1", 10), "a1a1a", 10, 64, 3, R::ConfirmationDiffers}, // NUL is a byte like any other
    };
    for (const auto& c : table) {
        const PasswordRules rules(c.minLength, c.maxLength, c.maxSequence);
        EXPECT_EQ(rules.evaluate(c.text, c.confirmation), c.flags)
            << "text " << ::testing::PrintToString(c.text) << " confirmation "
            << ::testing::PrintToString(c.confirmation) << " limits " << c.minLength << '/' << c.maxLength << '/'
            << c.maxSequence;
    }
}

TEST(PasswordRules, CheckKeepsTheLastResult)
{
    PasswordRules rules(10, 64, 3);
    EXPECT_EQ(rules.lastResult(), 0u);
    EXPECT_EQ(rules.minLength(), 10u);
    EXPECT_EQ(rules.maxLength(), 64u);
    EXPECT_EQ(rules.maxSequence(), 3u);

    EXPECT_FALSE(rules.check("abc", "abd"));
    EXPECT_EQ(rules.lastResult(), R::ConfirmationDiffers | R::TooShort | R::NoNumber | R::ContainsSequence);
    // evaluate leaves the record alone.
    EXPECT_EQ(rules.evaluate("a1a1a1a1a1", "a1a1a1a1a1"), 0u);
    EXPECT_EQ(rules.lastResult(), R::ConfirmationDiffers | R::TooShort | R::NoNumber | R::ContainsSequence);

    EXPECT_TRUE(rules.check("a1a1a1a1a1", "a1a1a1a1a1"));
    EXPECT_EQ(rules.lastResult(), 0u);

    // An ill-formed password is refused, not repaired.
    EXPECT_FALSE(rules.check("a1a1a1a1a1\xFE", "a1a1a1a1a1\xFE"));
    EXPECT_EQ(rules.lastResult(), R::InvalidUtf8);
}

// Passwords longer than the stack buffer of the check are judged the same way.
TEST(PasswordRules, LongPasswords)
{
    const PasswordRules rules(10, 64, 3);
    const std::string longAscii = repeat("a1b2", 100);           // 400 code points
    const std::string longUmlauts = repeat("\xC3\xA4" "1", 100); // 200 code points, 300 bytes
    EXPECT_EQ(rules.evaluate(longAscii, longAscii), R::TooLong);
    EXPECT_EQ(rules.evaluate(longUmlauts, longUmlauts), R::TooLong);
    EXPECT_EQ(rules.evaluate(longUmlauts + "\xC3", longUmlauts), R::InvalidUtf8);
    EXPECT_EQ(PasswordRules(10, 1000, 3).evaluate(longAscii + "xyz", longAscii + "xyz"), R::ContainsSequence);
}

TEST(PasswordRules, SelfTestPasses)
{
    EXPECT_TRUE(PasswordRules::selfTest());
}

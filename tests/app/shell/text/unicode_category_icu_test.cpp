// The generated General_Category table against ICU, for every code point. Code points that
// the Unicode Character Database behind the table assigns after ICU's Unicode version are the
// only ones allowed to differ (they are unassigned for ICU); DerivedAge.txt of the same
// database tells which they are.

#include "shell/text/unicode_category.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Unicode::GeneralCategory;

// Maps ICU's u_charType result to the table's enum one category at a time; any value not listed,
// ICU's unassigned one included, becomes Cn.
GeneralCategory fromIcu(int8_t type)
{
    switch (static_cast<UCharCategory>(type)) {
    case U_UPPERCASE_LETTER: return GeneralCategory::Lu;
    case U_LOWERCASE_LETTER: return GeneralCategory::Ll;
    case U_TITLECASE_LETTER: return GeneralCategory::Lt;
    case U_MODIFIER_LETTER: return GeneralCategory::Lm;
    case U_OTHER_LETTER: return GeneralCategory::Lo;
    case U_NON_SPACING_MARK: return GeneralCategory::Mn;
    case U_COMBINING_SPACING_MARK: return GeneralCategory::Mc;
    case U_ENCLOSING_MARK: return GeneralCategory::Me;
    case U_DECIMAL_DIGIT_NUMBER: return GeneralCategory::Nd;
    case U_LETTER_NUMBER: return GeneralCategory::Nl;
    case U_OTHER_NUMBER: return GeneralCategory::No;
    case U_CONNECTOR_PUNCTUATION: return GeneralCategory::Pc;
    case U_DASH_PUNCTUATION: return GeneralCategory::Pd;
    case U_START_PUNCTUATION: return GeneralCategory::Ps;
    case U_END_PUNCTUATION: return GeneralCategory::Pe;
    case U_INITIAL_PUNCTUATION: return GeneralCategory::Pi;
    case U_FINAL_PUNCTUATION: return GeneralCategory::Pf;
    case U_OTHER_PUNCTUATION: return GeneralCategory::Po;
    case U_MATH_SYMBOL: return GeneralCategory::Sm;
    case U_CURRENCY_SYMBOL: return GeneralCategory::Sc;
    case U_MODIFIER_SYMBOL: return GeneralCategory::Sk;
    case U_OTHER_SYMBOL: return GeneralCategory::So;
    case U_SPACE_SEPARATOR: return GeneralCategory::Zs;
    case U_LINE_SEPARATOR: return GeneralCategory::Zl;
    case U_PARAGRAPH_SEPARATOR: return GeneralCategory::Zp;
    case U_CONTROL_CHAR: return GeneralCategory::Cc;
    case U_FORMAT_CHAR: return GeneralCategory::Cf;
    case U_SURROGATE: return GeneralCategory::Cs;
    case U_PRIVATE_USE_CHAR: return GeneralCategory::Co;
    default: return GeneralCategory::Cn;
    }
}

// Code points assigned in a Unicode version later than ICU's, from DerivedAge.txt.
class LaterAssignments {
public:
    // Each line of the form "first..last ; major.minor", or with a single code point, counts as a
    // row; only ranges whose version is newer than ICU's Unicode version are kept. With ICU at
    // 15.0, ages 15.1 and 16.0 are kept, 15.0 and 14.0 skipped. Comment lines start with '#' and
    // do not match; a file that cannot be opened yields no rows.
    explicit LaterAssignments(const std::string& path)
    {
        UVersionInfo icu;
        u_getUnicodeVersion(icu);
        std::ifstream file(path);
        const std::regex line(R"(^([0-9A-F]{4,6})(?:\.\.([0-9A-F]{4,6}))?\s*;\s*(\d+)\.(\d+))");
        std::string text;
        std::smatch match;
        while (std::getline(file, text)) {
            if (!std::regex_search(text, match, line))
                continue;
            ++m_rows;
            const int major = std::stoi(match[3]);
            const int minor = std::stoi(match[4]);
            // Major is compared first, minor only when the majors are equal.
            if (major < icu[0] || (major == icu[0] && minor <= icu[1]))
                continue;
            const auto first = static_cast<char32_t>(std::stoul(match[1], nullptr, 16));
            const auto last = match[2].matched ? static_cast<char32_t>(std::stoul(match[2], nullptr, 16)) : first;
            m_ranges.push_back({first, last});
        }
    }
    size_t rows() const { return m_rows; }
    // Linear search over the kept ranges.
    bool contains(char32_t c) const
    {
        for (const auto& range : m_ranges)
            if (c >= range.first && c <= range.second)
                return true;
        return false;
    }

private:
    std::vector<std::pair<char32_t, char32_t>> m_ranges;
    size_t m_rows = 0;
};

// ICU's own notion of a number: the three categories Nd, Nl and No.
bool icuNumber(UChar32 c)
{
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

} // namespace

TEST(UnicodeCategory, EveryCodePointAgainstIcu)
{
    const LaterAssignments later(KIVO_UNICODE_DERIVED_AGE);
    // Fewer rows mean the file was not read or not parsed, and every later assignment would then
    // count as a mismatch.
    ASSERT_GT(later.rows(), 1000u) << "DerivedAge.txt not read: " << KIVO_UNICODE_DERIVED_AGE;

    int mismatches = 0;
    size_t numbers = 0;
    size_t allowed = 0;
    // Stops after 20 mismatches so a wholly wrong table does not report over a million failures.
    for (UChar32 c = 0; c <= 0x10FFFF && mismatches < 20; ++c) {
        const auto codePoint = static_cast<char32_t>(c);
        const GeneralCategory ours = Unicode::generalCategory(codePoint);
        const GeneralCategory icu = fromIcu(u_charType(c));
        numbers += Unicode::isNumber(codePoint) ? 1 : 0;
        // A code point passes only when both its category and isNumber agree with ICU.
        if (ours == icu && Unicode::isNumber(codePoint) == icuNumber(c))
            continue;
        // The only allowed difference: ICU calls the code point unassigned and DerivedAge shows it
        // assigned in a later version.
        if (icu == GeneralCategory::Cn && later.contains(codePoint)) {
            ++allowed;
            continue;
        }
        ++mismatches;
        std::ostringstream text;
        text << std::hex << std::uppercase << "U+" << static_cast<uint32_t>(c) << std::dec << ": table "
             << static_cast<int>(ours) << ", ICU " << static_cast<int>(icu);
        ADD_FAILURE() << text.str();
    }
    // Unicode 15.0 has 1831 numbers (Nd, Nl, No); later versions only add to them.
    EXPECT_GE(numbers, 1831u);
    // The count of allowed differences goes into the test report without failing anything.
    RecordProperty("assigned_after_icu", static_cast<int>(allowed));
}

TEST(UnicodeCategory, NumbersOfOtherScriptsAndBeyondTheLastCodePoint)
{
    using Unicode::generalCategory;
    EXPECT_EQ(generalCategory(U'0'), GeneralCategory::Nd);
    EXPECT_EQ(generalCategory(U'\u0663'), GeneralCategory::Nd); // Arabic-Indic digit three
    EXPECT_EQ(generalCategory(U'\u216B'), GeneralCategory::Nl); // Roman numeral twelve
    EXPECT_EQ(generalCategory(U'\u00B2'), GeneralCategory::No); // superscript two
    EXPECT_EQ(generalCategory(U'\U0001D7CE'), GeneralCategory::Nd); // mathematical bold digit zero
    EXPECT_EQ(generalCategory(U'\u4E00'), GeneralCategory::Lo); // inside a range of the data file
    // A lone surrogate value still gets its own category, Cs.
    EXPECT_EQ(generalCategory(static_cast<char32_t>(0xD800)), GeneralCategory::Cs);
    EXPECT_EQ(generalCategory(U'\U0010FFFD'), GeneralCategory::Co);
    // U+10FFFF is a noncharacter and therefore unassigned.
    EXPECT_EQ(generalCategory(U'\U0010FFFF'), GeneralCategory::Cn);
    // Beyond U+10FFFF the table answers for U+FFFD, the replacement character.
    EXPECT_EQ(generalCategory(static_cast<char32_t>(0x110000)), GeneralCategory::So);
    // The largest char32_t takes the same fallback as 0x110000.
    EXPECT_EQ(generalCategory(static_cast<char32_t>(0xFFFFFFFF)), GeneralCategory::So);
    // isNumber follows the fallback: So is not a number category.
    EXPECT_FALSE(Unicode::isNumber(static_cast<char32_t>(0x110000)));
}

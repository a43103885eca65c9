/*
 * Judges a new password by its UTF-8 bytes against length, number and sequence rules. evaluate
 * first decodes the bytes with decodeUtf8, which stops at the first ill-formed sequence.
 * evaluateCodePoints then sets the length, number and sequence bits from the code points, and the
 * raw bytes are compared with the confirmation. check stores what evaluate returns in
 * m_lastResult, while evaluate changes nothing. selfTest runs the category table, the UTF-8
 * routines and the rules on fixed inputs.
 */
#include "shell/text/password_rules.h"

#include "shell/text/unicode_category.h"
#include "shell/text/utf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Passwords up to this many bytes are decoded on the stack.
constexpr size_t kStackBytes = 256;

// The longest run of consecutive steps between neighbouring code points that pass each of
// the three step tests (equal, one up, one down), counted in steps.
size_t longestRun(const char32_t* c, size_t n)
{
    size_t longest = 0;
    size_t equal = 0;
    size_t ascending = 0;
    size_t descending = 0;
    // Each counter holds the length of its kind of run ending at step i, and a step of any other
    // kind resets it to 0. For "abcb" the steps are +1, +1, -1, so ascending goes 1, 2, 0 and
    // descending goes 0, 0, 1, and the result is 2. With fewer than two code points the result is
    // 0.
    for (size_t i = 1; i < n; ++i) {
        // Widened to signed 64 bits, so a step down gives -1 rather than a wrapped unsigned value.
        const int64_t step = static_cast<int64_t>(c[i]) - static_cast<int64_t>(c[i - 1]);
        equal = step == 0 ? equal + 1 : 0;
        ascending = step == 1 ? ascending + 1 : 0;
        descending = step == -1 ? descending + 1 : 0;
        longest = std::max({longest, equal, ascending, descending});
    }
    return longest;
}

uint32_t evaluateCodePoints(const char32_t* c, size_t n, uint32_t minLength, uint32_t maxLength, uint32_t maxSequence)
{
    uint32_t flags = 0;
    if (n < minLength)
        flags |= PasswordRules::TooShort;
    if (n > maxLength)
        flags |= PasswordRules::TooLong;

    const size_t numbers = static_cast<size_t>(std::count_if(c, c + n, Unicode::isNumber));
    if (numbers == 0)
        flags |= PasswordRules::NoNumber;
    if (numbers == n)
        flags |= PasswordRules::OnlyNumbers;

    // A run of k steps covers k + 1 code points. The limit is signed so that maxSequence 0
    // refuses a single code point as well.
    if (static_cast<int64_t>(longestRun(c, n)) >= static_cast<int64_t>(maxSequence) - 1)
        flags |= PasswordRules::ContainsSequence;
    return flags;
}

} // namespace

PasswordRules::PasswordRules(uint32_t minLength, uint32_t maxLength, uint32_t maxSequence)
    : m_minLength(minLength)
    , m_maxLength(maxLength)
    , m_maxSequence(maxSequence)
{
}

bool PasswordRules::check(std::string_view text, std::string_view confirmation)
{
    m_lastResult = evaluate(text, confirmation);
    return m_lastResult == 0;
}

uint32_t PasswordRules::evaluate(std::string_view text, std::string_view confirmation) const
{
    // A fixed result, whatever the limits and the confirmation, so ConfirmationDiffers is never
    // set for an empty password.
    if (text.empty())
        return TooShort | NoNumber | OnlyNumbers;

    std::array<char32_t, kStackBytes> onStack;
    std::vector<char32_t> onHeap;
    char32_t* codePoints = onStack.data();
    // Decoding writes at most one code point per byte, so text.size() entries always suffice.
    // Above 256 bytes the vector provides them.
    if (text.size() > onStack.size()) {
        onHeap.resize(text.size());
        codePoints = onHeap.data();
    }

    size_t errorOffset = 0;
    const size_t n = decodeUtf8(text.data(), text.data() + text.size(), codePoints, &errorOffset);
    // Given errorOffset, decodeUtf8 stops at the first ill-formed sequence, so only a complete
    // decode leaves it at the full length. No other rule is judged after this, and the
    // confirmation is not compared.
    if (errorOffset != text.size())
        return InvalidUtf8;

    uint32_t flags = evaluateCodePoints(codePoints, n, m_minLength, m_maxLength, m_maxSequence);
    // The comparison is byte for byte. The confirmation is never decoded, so an ill-formed
    // confirmation only counts as different.
    if (text != confirmation)
        flags |= ConfirmationDiffers;
    return flags;
}

bool PasswordRules::selfTest()
{
    using Unicode::GeneralCategory;
    const bool table = Unicode::generalCategory(U'7') == GeneralCategory::Nd &&
                       Unicode::generalCategory(U'a') == GeneralCategory::Ll &&
                       Unicode::generalCategory(U'\u216B') == GeneralCategory::Nl &&
                       Unicode::generalCategory(U'\u00B2') == GeneralCategory::No &&
                       Unicode::generalCategory(U'\uFFFF') == GeneralCategory::Cn;

    const std::string_view surrogate = "\xED\xA0\x80";
    size_t offset = 1;
    const bool utf8 = !isValidUtf8(surrogate.data(), surrogate.data() + surrogate.size(), &offset) && offset == 0 &&
                      toUtf32("a\xC3\xA4") == U"a\u00E4";

    // With maxSequence 3, "abc" has a two-step ascending run, which reaches maxSequence - 1 = 2
    // and sets ContainsSequence.
    const PasswordRules rules(10, 64, 3);
    const bool rulesHold = rules.evaluate("a1a1a1a1a1", "a1a1a1a1a1") == 0 &&
                           rules.evaluate("a1a1a1a1a", "a1a1a1a1a") == TooShort &&
                           rules.evaluate("abc", "abc") == (TooShort | NoNumber | ContainsSequence) &&
                           rules.evaluate("\xFF", "") == InvalidUtf8;
    return table && utf8 && rulesHold;
}

#pragma once

// Unicode General_Category of a code point, from a table generated at build time from the
// Unicode Character Database (UnicodeData.txt).

#include <cstdint>

namespace Unicode {

// The numbering of the generated table.
enum class GeneralCategory : uint8_t {
    Cn = 0, Lu, Ll, Lt, Lm, Lo, Mn, Mc, Me, Nd, Nl, No, Pc, Pd, Ps,
    Pe, Pi, Pf, Po, Sm, Sc, Sk, So, Zs, Zl, Zp, Cc, Cf, Cs, Co,
};

// Code points above U+10FFFF are looked up as U+FFFD.
GeneralCategory generalCategory(char32_t codePoint);

// A number of any script or form: Nd (decimal digit), Nl (letter number) or No (other number).
inline bool isNumber(char32_t codePoint)
{
    return static_cast<uint32_t>(generalCategory(codePoint)) - static_cast<uint32_t>(GeneralCategory::Nd) <= 2u;
}

} // namespace Unicode

#pragma once

// UTF-8 as the Unicode Standard defines it (RFC 3629): overlong forms, surrogates, code points
// above U+10FFFF and sequences cut off by the end are ill-formed.

#include <cstddef>
#include <string>
#include <string_view>

// True when [begin, end) is well-formed UTF-8. Otherwise, when errorOffset is given, it
// receives the offset of the lead byte of the first ill-formed sequence.
bool isValidUtf8(const char* begin, const char* end, size_t* errorOffset = nullptr);

// Decodes [begin, end) into out, which must have room for one code point per byte, and
// returns the number of code points written.
// - With errorOffset: stops at the first ill-formed sequence and stores its offset there; a
//   well-formed input stores its length.
// - Without: writes U+FFFD for each ill-formed sequence and goes on after its longest
//   well-formed start (at least one byte), the replacement practice of the Unicode Standard.
size_t decodeUtf8(const char* begin, const char* end, char32_t* out, size_t* errorOffset = nullptr);

// The code points of the text, U+FFFD for each ill-formed sequence.
std::u32string toUtf32(std::string_view text);

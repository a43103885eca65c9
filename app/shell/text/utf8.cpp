#include "shell/text/utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// One decoded sequence: its code point, or none (ok false) with the length of its longest
// start that could have continued (at least 1).
struct Sequence {
    char32_t codePoint;
    uint32_t length;
    bool ok;
};

// Inlined into each loop: GCC 12 otherwise calls it per code point and the check of a
// password with multi-byte characters takes several times as long.
[[gnu::always_inline]] inline Sequence decodeSequence(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1, true};

    uint32_t length = 0;
    char32_t codePoint = 0;
    // The second byte's range is narrower after some leads: it excludes overlong forms (E0, F0),
    // surrogates (ED) and code points above U+10FFFF (F4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {0, 1, false}; // a continuation byte, C0, C1 or F5..FF
    }

    for (uint32_t i = 1; i < length; ++i) {
        if (p + i == end || p[i] < low || p[i] > high)
            return {0, i, false};
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, length, true};
}

} // namespace

bool isValidUtf8(const char* begin, const char* end, size_t* errorOffset)
{
    const auto* first = reinterpret_cast<const unsigned char*>(begin);
    const auto* last = reinterpret_cast<const unsigned char*>(end);
    for (const unsigned char* p = first; p < last;) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Sequence sequence = decodeSequence(p, last);
        if (!sequence.ok) {
            if (errorOffset)
                *errorOffset = static_cast<size_t>(p - first);
            return false;
        }
        p += sequence.length;
    }
    return true;
}

size_t decodeUtf8(const char* begin, const char* end, char32_t* out, size_t* errorOffset)
{
    const auto* first = reinterpret_cast<const unsigned char*>(begin);
    const auto* last = reinterpret_cast<const unsigned char*>(end);
    const unsigned char* p = first;
    size_t count = 0;

    // Passwords and names are mostly ASCII: take four bytes at a time while none has its high
    // bit set.
    while (last - p >= 4) {
        uint32_t group;
        std::memcpy(&group, p, sizeof group);
        if (group & 0x80808080u)
            break;
        out[count] = p[0];
        out[count + 1] = p[1];
        out[count + 2] = p[2];
        out[count + 3] = p[3];
        count += 4;
        p += 4;
    }

    while (p < last) {
        const Sequence sequence = decodeSequence(p, last);
        if (!sequence.ok && errorOffset) {
            *errorOffset = static_cast<size_t>(p - first);
            return count;
        }
        out[count++] = sequence.ok ? sequence.codePoint : char32_t{0xFFFD};
        p += sequence.length;
    }
    if (errorOffset)
        *errorOffset = static_cast<size_t>(last - first);
    return count;
}

std::u32string toUtf32(std::string_view text)
{
    std::u32string codePoints(text.size(), U'\0');
    const size_t count = decodeUtf8(text.data(), text.data() + text.size(), codePoints.data());
    codePoints.resize(count);
    return codePoints;
}

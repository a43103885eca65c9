/*
 * Turns register words into text, high byte first, skipping each NUL byte.
 */
#include "register_words.h"

namespace Vexa {

std::string wordsToText(std::span<const uint16_t> words)
{
    std::string text;
    for (const uint16_t word : words) {
        for (const auto byte : {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)}) {
            // A NUL is skipped wherever it sits, so {0x4100, 0x0042} gives "AB".
            if (byte != '\0')
                text += byte;
        }
    }
    return text;
}

} // namespace Vexa

/*
 * The high bits of a code point choose a block in kStage1, and the low seven bits choose an entry
 * there, masked to five bits.
 */
#include "shell/text/unicode_category.h"

#include "shell/text/unicode_category_table.h"

namespace Unicode {

GeneralCategory generalCategory(char32_t codePoint)
{
    using namespace Table;
    const uint32_t c = codePoint > 0x10FFFF ? 0xFFFDu : static_cast<uint32_t>(codePoint);
    const uint32_t block = kStage1[c >> kBlockShift];
    return static_cast<GeneralCategory>(kStage2[block * kBlockSize + (c & (kBlockSize - 1))] & 0x1F);
}

} // namespace Unicode

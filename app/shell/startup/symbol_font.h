#pragma once

#include <QString>

// The interface's fonts (Noto Sans Display, Noto Mono) lack a few signs the screens show: the
// clock 🕑 (U+1F551), the arrow 🢂 (U+1F882) and the erase key ⌫ (U+232B). Noto Sans Symbols 2,
// built in as ":/font/NotoSansSymbols2-Regular.ttf", carries them.
//
// installSymbolFallbackFont() loads it and makes it the first fallback of the interface's
// families, so those signs come from it whatever fonts the machine has; the other glyphs still
// come from the interface's own fonts. Returns false (and logs why) when the font cannot be
// loaded; the signs then fall back to whatever the machine offers.
bool installSymbolFallbackFont();

// The family name of the symbol font once installed.
inline const QString kSymbolFontFamily = QStringLiteral("Noto Sans Symbols2");

#include "shell/startup/symbol_font.h"

#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

bool installSymbolFallbackFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/font/NotoSansSymbols2-Regular.ttf"));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (!families.contains(kSymbolFontFamily)) {
        qDebug() << "installSymbolFallbackFont(): the symbol font could not be loaded:" << families;
        return false;
    }
    // A substitute is tried before the machine's own fallback fonts, which would otherwise
    // draw some of the signs in another style (DejaVu has the erase key, for instance).
    for (const QString& family : {QStringLiteral("Noto Sans Display"), QStringLiteral("Noto Mono")})
        if (!QFont::substitutes(family).contains(kSymbolFontFamily))
            QFont::insertSubstitution(family, kSymbolFontFamily);
    return true;
}

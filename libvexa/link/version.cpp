/*
 * Renders a firmware version word as text, one nibble at a time, with the release letter placed
 * between minor and build.
 */
#include "version.h"

QString Version::toString(uint32_t v)
{
    auto nibble = [v](int k) { return QString::number((v >> (28 - 4 * k)) & 0xFu); };
    const QString letter = (v & 0xFFFFu) == 0 ? QStringLiteral("Z") : QStringLiteral("R");
    return QStringLiteral("%1%2.%3%4%5%6%7%8%9")
        .arg(nibble(0), nibble(1), nibble(2), nibble(3), letter, nibble(4), nibble(5), nibble(6), nibble(7));
}

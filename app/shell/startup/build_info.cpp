#include "shell/startup/build_info.h"

#include "vcs_revision.h"

#include <QDate>

namespace BuildInfo {

QString compileDate(const char* compilerDate)
{
    // The compiler pads a single-digit day with a second space.
    const QString text = QString::fromLatin1(compilerDate).simplified();
    const QDate date = QDate::fromString(text, QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString revision() { return QStringLiteral(KIVO_VCS_REVISION); }

} // namespace BuildInfo

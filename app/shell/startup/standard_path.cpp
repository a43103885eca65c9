/*
 * Builds the program's data-folder paths below the application-data location and keeps the
 * certificate-set name. Each folder getter owns a once-flag and a string and hands both to
 * folder(), so its text is computed on the first call and every later call returns a view of that
 * same string. The name lives in one function-local string that setPkiName() overwrites.
 */
#include "shell/startup/standard_path.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <mutex>

namespace {

// Read afresh on each call, so init() uses the location current at that moment, while each getter
// keeps the text it built first.
QString appDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

// Fixes the folder's text on the first call, for the rest of the run.
std::string_view folder(const char* name, std::once_flag& once, std::string& text)
{
    // Concurrent first calls build the text only once; the other callers wait until it is set, and
    // the returned view points into the caller's function-static string for the rest of the run.
    std::call_once(once, [&] { text = (appDataFolder() + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/')).toStdString(); });
    return text;
}

std::string& pkiStorage()
{
    // A function-local static, so the default "LivePKI" exists before the first call reads or
    // replaces it.
    static std::string name = "LivePKI";
    return name;
}

} // namespace

// Independent of the getters: it builds on the location directly and fixes none of their texts.
// mkpath also reports true for a folder that already exists.
void StandardPath::init()
{
    const QString base = appDataFolder();
    QDir dir(base);
    const bool deviceData = dir.mkpath(QStringLiteral("DeviceData"));
    const bool parameterData = dir.mkpath(QStringLiteral("ParameterData"));
    const bool autoLearnData = dir.mkpath(QStringLiteral("AutoLearnData"));
    const bool recordingData = dir.mkpath(QStringLiteral("RecordingData"));
    const bool certificates = dir.mkpath(QStringLiteral("Certificates"));
    qDebug() << "StandardPath::init():" << base << deviceData << parameterData << autoLearnData << recordingData
             << certificates;
}

std::string_view StandardPath::deviceDataPath()
{
    static std::once_flag once;
    static std::string text;
    return folder("DeviceData", once, text);
}

std::string_view StandardPath::parameterDataPath()
{
    static std::once_flag once;
    static std::string text;
    return folder("ParameterData", once, text);
}

std::string_view StandardPath::recordingDataPath()
{
    static std::once_flag once;
    static std::string text;
    return folder("RecordingData", once, text);
}

std::string_view StandardPath::autoLearnDataPath()
{
    static std::once_flag once;
    static std::string text;
    return folder("AutoLearnData", once, text);
}

std::string_view StandardPath::certificatesPath()
{
    static std::once_flag once;
    static std::string text;
    return folder("Certificates", once, text);
}

std::string_view StandardPath::pkiName() { return pkiStorage(); }

void StandardPath::setPkiName(std::string name) { pkiStorage() = std::move(name); }

bool StandardPath::isValidPkiName(const QString& name)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return allowed.match(name).hasMatch();
}

QString StandardPath::certificateSetLocation(const QString& name)
{
    // Checked first, so a rejected name never reaches a resource or folder path.
    if (!isValidPkiName(name))
        return {};
    // The built-in resource is tried first, so it wins over a folder on disk with the same name.
    const QString builtIn = QStringLiteral(":/certs/") + name + QLatin1Char('/');
    if (QDir(builtIn).exists())
        return builtIn;
    const QString onDisk = QString::fromStdString(std::string(certificatesPath())) + name + QLatin1Char('/');
    if (QDir(onDisk).exists())
        return onDisk;
    return {};
}

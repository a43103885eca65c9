#pragma once

// What the fuzz targets of the program's file readers share with their seed writer: the
// application-data folder of the process (a temporary folder of its own, on /dev/shm when
// there is one, so that the history writer's syncs cost nothing), the record ids the inputs
// are stored under, and the writing of one input as a file.

#include "shell/startup/standard_path.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>

namespace Fuzz::App {

// The id every target stores its input under (a canonical UUID text), and one of another record.
inline constexpr const char* RecordId = "3f2a1c4e-5b6d-4e7f-8a9b-0c1d2e3f4a5b";
inline constexpr const char* OtherRecordId = "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b";

// Fixes the application-data folder in a new temporary folder on first use and creates the
// history folders in it, as start-up does; the folder is removed when the process ends.
inline void useTemporaryFolders()
{
    static const std::unique_ptr<QTemporaryDir> home = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                 : QDir::tempPath();
        auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kivo-fuzz-XXXXXX"));
        qputenv("XDG_DATA_HOME", dir->path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
        StandardPath::init();
        return dir;
    }();
    (void)home;
}

// Replaces the file at `path` with exactly these bytes.
inline bool writeFile(const std::string& path, const uint8_t* data, std::size_t size)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size);
}

inline QByteArray readFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Fuzz::App

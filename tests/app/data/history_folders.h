#pragma once

// The application-data folders of a test process: a temporary folder of its own, fixed on
// first use (the program fixes its folder texts on first use, too), with the five history
// folders created as at start-up. Tests that use it empty the folder they touch first.

#include "shell/startup/standard_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace TestFolders {

inline const QString& applicationData()
{
    static QTemporaryDir home; // removed when the process ends
    static const QString path = [] {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
        StandardPath::init();
        return home.path();
    }();
    return path;
}

// One of the history folders, emptied: pass the getter (StandardPath::deviceDataPath, ...),
// which is called only once the test's application-data folder is fixed.
inline QString freshFolder(std::string_view (*folderPath)())
{
    applicationData();
    const QString folder = QString::fromStdString(std::string(folderPath()));
    EXPECT_TRUE(folder.startsWith(applicationData())) << "the folders were fixed before the test set them";
    QDir dir(folder);
    dir.removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// The recording-data folder, emptied.
inline QString freshRecordingFolder()
{
    return freshFolder(&StandardPath::recordingDataPath);
}

} // namespace TestFolders

#pragma once

#include <QCoreApplication>

#include <memory>

namespace Vexa {

// The Qt application object that a part of the library creates for itself when its host has
// none (a program that is not a Qt application): Qt's event loops and Bluetooth need one. It
// is named "LibVexa" and lives as long as its owner.
class OwnedApplication {
public:
    // A new application object, or null when the process already has one.
    static std::unique_ptr<OwnedApplication> createIfMissing();

    OwnedApplication();
    OwnedApplication(const OwnedApplication&) = delete;
    OwnedApplication& operator=(const OwnedApplication&) = delete;

private:
    // QCoreApplication keeps references to its arguments: they live here, next to it.
    int m_argc = 1;
    char m_name[8] = "LibVexa";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application;
};

} // namespace Vexa

#pragma once

// Which update files of a selection go to the device: per firmware part, the file with the
// highest version among those that open and whose signature verifies. Opening a file checks
// its signature, so choose() belongs in a worker thread, never the GUI thread.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <string>

// The chosen file of one firmware part; no file and version 0 when none was usable.
struct FirmwarePick {
    QString file;
    uint32_t version = 0;

    bool hasUpdate() const { return version != 0; }
    // {"hasUpdate", "file" (the file's name without folder), "version" (as the device shows it)}.
    QVariantMap info() const;
    bool operator==(const FirmwarePick&) const = default;
};

struct FirmwareSelection {
    FirmwarePick communication; // image type 31
    FirmwarePick safety;        // image type 227

    // Opens every local file in order with a certificate store that holds only the given
    // firmware-signing certificate. Files that do not open or verify are skipped with the
    // debug line "could not load"; of one part, a later file wins only with a higher version.
    static FirmwareSelection choose(const QStringList& localFiles, const std::string& firmwareCertificate);

    bool operator==(const FirmwareSelection&) const = default;
};

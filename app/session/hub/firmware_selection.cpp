/*
 * Picks the update file to send for each of the two firmware parts from a list of local files, and
 * describes a pick as a QVariantMap for the interface. Each file is opened against a certificate
 * store built for this call. Of the files that open, a file of type DS or FM replaces the current
 * pick of its part only when its version is higher.
 */
#include "session/hub/firmware_selection.h"

#include "link/certificate_store.h"
#include "link/version.h"
#include "services/firmware_file.h"

#include <QDebug>
#include <QFileInfo>

QVariantMap FirmwarePick::info() const
{
    return {{QStringLiteral("hasUpdate"), hasUpdate()},
            {QStringLiteral("file"), QFileInfo(file).fileName()},
            {QStringLiteral("version"), Version::toString(version)}};
}

FirmwareSelection FirmwareSelection::choose(const QStringList& localFiles, const std::string& firmwareCertificate)
{
    CertificateStore store;
    store.setCertificate(CertificateStore::Certificate::ZekFw, firmwareCertificate);

    FirmwareSelection selection;
    for (const QString& path : localFiles) {
        FirmwareFile file(store);
        if (path.isEmpty() || !file.openFile(path.toStdString())) {
            qDebug() << "FirmwareSelection::choose(): could not load" << path;
            continue;
        }
        // A file that opened but is of any other type leaves part null and is dropped.
        FirmwarePick* part = nullptr;
        if (file.type() == FirmwareFile::DS)
            part = &selection.communication;
        else if (file.type() == FirmwareFile::FM)
            part = &selection.safety;
        // Strict comparison: with equal versions the earlier file stays. Since a pick starts at
        // version 0, a file reporting version 0 is never picked.
        if (part && file.version() > part->version)
            *part = FirmwarePick{path, file.version()};
    }
    return selection;
}

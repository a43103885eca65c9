/*
 * Loads a certificate set file by file. Each name is tried first in the built-in resources, then
 * in the set's sub-folder of the certificate folder. For that folder, the root, the set folder and
 * the file are checked with stat for owner and for group or other write bits before the file is
 * opened. A Report counts how each file ended up; loadInto logs the counts and returns them.
 */
#include "session/connection/certificate_set_loader.h"

#include "shell/startup/standard_path.h"

#include "link/certificate_store.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

CertificateSetLoader::CertificateSetLoader(QString setName, QString resourceRoot, QString folderRoot)
    : m_setName(std::move(setName))
    , m_resourceRoot(std::move(resourceRoot))
    , m_folderRoot(std::move(folderRoot))
{
}

CertificateSetLoader CertificateSetLoader::programSet()
{
    return CertificateSetLoader(QString::fromStdString(std::string(StandardPath::pkiName())), QStringLiteral(":/certs/"),
                                QString::fromStdString(std::string(StandardPath::certificatesPath())));
}

std::optional<QString> CertificateSetLoader::untrustedReason(const QString& path)
{
    // stat follows symbolic links, so the owner and mode checked are those of the link's target.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("cannot be examined");
    // The owner is compared with the effective user id, not the real one.
    if (info.st_uid != ::geteuid())
        return QStringLiteral("is owned by another user (uid %1)").arg(info.st_uid);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("is writable by group or others (mode %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return std::nullopt;
}

std::optional<QByteArray> CertificateSetLoader::read(const QString& fileName, bool text, Report& report) const
{
    const QIODevice::OpenMode mode = text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly;
    QFile resource(m_resourceRoot + m_setName + QLatin1Char('/') + fileName);
    // A file found in the resources is used without any ownership or mode check.
    if (resource.open(mode)) {
        ++report.fromResources;
        return resource.readAll();
    }
    const QString folder = m_folderRoot + m_setName;
    const QString path = folder + QLatin1Char('/') + fileName;
    // A file absent from both places counts as missing, not refused.
    if (!QFile::exists(path)) {
        ++report.missing;
        return std::nullopt;
    }
    // The root, the set folder and the file are checked in that order; the first one that fails
    // refuses the file and is named in the log.
    for (const QString& checked : {m_folderRoot, folder, path}) {
        if (const auto reason = untrustedReason(checked)) {
            qDebug().noquote() << "CertificateSetLoader::read(): refusing" << path << "because" << checked << *reason;
            ++report.refused;
            return std::nullopt;
        }
    }
    QFile file(path);
    // A file that exists and passed the checks but will not open counts as missing.
    if (!file.open(mode)) {
        ++report.missing;
        return std::nullopt;
    }
    ++report.fromFolder;
    return file.readAll();
}

CertificateSetLoader::Report CertificateSetLoader::loadInto(CertificateStore& store) const
{
    Report report;
    // An invalid set name loads nothing and returns an all-zero report.
    if (!StandardPath::isValidPkiName(m_setName)) {
        qDebug().noquote() << "CertificateSetLoader::loadInto(): no certificate set named" << m_setName;
        return report;
    }
    for (size_t slot = 0; slot < CertificateStore::CertificateCount; ++slot) {
        const QString name = QString::fromLatin1(CertificateStore::CertificateFileNames[slot].data(),
                                                 static_cast<qsizetype>(CertificateStore::CertificateFileNames[slot].size()));
        const auto content = read(name, true, report);
        // Empty content is skipped just like a missing file, so the store's slot is not set.
        if (content && !content->isEmpty()) {
            // Latin-1 text: every byte is one character, passed on unchanged.
            store.setCertificate(static_cast<CertificateStore::Certificate>(slot),
                                 std::string_view(content->constData(), static_cast<size_t>(content->size())));
        }
    }
    // Only the first key file name is loaded, into the EecKivoPd slot. It is read with text off,
    // so its bytes get no line-ending conversion.
    const QString keyName = QString::fromLatin1(CertificateStore::KeyFileNames[0].data(),
                                                static_cast<qsizetype>(CertificateStore::KeyFileNames[0].size()));
    if (auto key = read(keyName, false, report); key && !key->isEmpty()) {
        store.setKey(CertificateStore::Key::EecKivoPd,
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key->constData()), static_cast<size_t>(key->size())));
        // Once setKey has returned, the local buffer is overwritten so that the key's bytes do not
        // stay in it.
        key->fill('\0');
    }
    qDebug().noquote() << "CertificateSetLoader::loadInto(): certificate set" << m_setName << "-" << report.fromResources
                       << "files from" << m_resourceRoot + m_setName << "," << report.fromFolder << "from"
                       << m_folderRoot + m_setName << "," << report.refused << "refused," << report.missing << "missing";
    return report;
}

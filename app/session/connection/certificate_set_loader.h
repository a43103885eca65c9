#pragma once

// Loads the named certificate set (five certificates and the tool's key) into a certificate
// store. Each file is taken from the built-in resources (resourceRoot + set + "/" + file);
// a file missing there is taken from the set's sub-folder of the "Certificates" folder, which
// is how a set is installed without a rebuild. Because a set found there is trusted, the
// folder and each file in it must belong to the user and must not be writable by group or
// others (as ssh demands of its keys); otherwise the file is refused and the log says why.
// Missing or empty files are skipped. No line carries the key's bytes.

#include <QString>

#include <optional>

class CertificateStore;

class CertificateSetLoader {
public:
    struct Report {
        int fromResources = 0;
        int fromFolder = 0;
        int refused = 0;
        int missing = 0;
    };

    CertificateSetLoader(QString setName, QString resourceRoot, QString folderRoot);
    // The program's set: StandardPath::pkiName under ":/certs/" and StandardPath::certificatesPath.
    static CertificateSetLoader programSet();

    Report loadInto(CertificateStore& store) const;

    // Why a file or folder of the certificate folder may not be trusted; no value when it may.
    static std::optional<QString> untrustedReason(const QString& path);

private:
    // The whole file from the resources, else from the folder; no value when neither gives it.
    std::optional<QByteArray> read(const QString& fileName, bool text, Report& report) const;

    QString m_setName;
    QString m_resourceRoot;
    QString m_folderRoot;
};

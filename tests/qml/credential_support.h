#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class SimulatedMonitor;

namespace Sim {
class UserDatabase;
}
namespace ConnectionTest {
class InstalledToken;
}

// What the credential dialogs' journeys need of the simulated monitor and of the desktop, as
// the QML element CredentialRig of Kivo.Test:
//
//   CredentialRig { id: rig }
//   rig.addAccount(monitor, "admin", 0x232, "admin-pw")   // a login the device accepts
//   rig.oathtool(secret, 1765000000)                       // the code an authenticator shows
//   rig.readQrCode(file)                                   // zbarimg's reading of a picture
//   rig.plugToken(true)                                    // a hardware token in software
//   rig.catchUrls("otpauth"); rig.caughtUrls()             // links handed to the desktop
//   rig.startLogCapture(); rig.capturedLog()               // debug output since then
class CredentialRig : public QObject {
    Q_OBJECT

public:
    CredentialRig();
    ~CredentialRig() override;

    Q_INVOKABLE bool addAccount(QObject* monitor, const QString& name, int roles, const QString& password);
    // The device's custom name (its object 148), as stored.
    Q_INVOKABLE QString storedCustomName(QObject* monitor) const;

    // oathtool --totp -s 10s -b <secret> at that time; "" when it failed.
    Q_INVOKABLE QString oathtool(const QString& base32Secret, qint64 time) const;
    // zbarimg's raw reading of the picture in the file (scaled up first), "" when none.
    Q_INVOKABLE QString readQrCode(const QString& file) const;
    // A file name in a folder that lives as long as the rig.
    Q_INVOKABLE QString temporaryFile(const QString& name) const;

    // A hardware token in software, plugged in or not, for the token-presence checks.
    Q_INVOKABLE void plugToken(bool present);

    // The desktop's handler of a URL scheme replaced by a recorder for the life of the rig.
    Q_INVOKABLE void catchUrls(const QString& scheme);
    Q_INVOKABLE QStringList caughtUrls() const { return m_caughtUrls; }

    // Debug output of the process, recorded from now on (and still passed on).
    Q_INVOKABLE void startLogCapture();
    Q_INVOKABLE QString capturedLog() const;

    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE void setClipboardText(const QString& text);

public slots:
    void openUrl(const QUrl& url);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    QStringList m_caughtUrls;
    QStringList m_schemes;
};

void registerCredentialTestTypes();

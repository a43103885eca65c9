#pragma once

#include "shell/startup/qr_code_provider.h"

#include <QObject>
#include <QString>

#include <memory>

// The image address of one token enrolment QR code (QML "Kivo.Utils" 1.0):
//
//   QrCodeSource { id: code; accountName: dialog.name; secret: dialog.tokenSecret; active: shown }
//   Image { source: code.source; cache: false }
//
// While active, the link of accountName and secret waits in the provider's store under a fresh
// one-time key, and source is "image://qrcode/<key>"; the secret itself never enters an address.
// A change of name, secret or activity replaces the key (the old one is revoked); inactive, or
// with no secret, source is empty. The object's end revokes its key.
class QrCodeSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString accountName READ accountName WRITE setAccountName NOTIFY accountNameChanged)
    Q_PROPERTY(QString secret READ secret WRITE setSecret NOTIFY secretChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString source READ source NOTIFY sourceChanged)

public:
    explicit QrCodeSource(QObject* parent = nullptr);
    // keys: the store the image provider draws from.
    QrCodeSource(std::shared_ptr<EnrolmentLinkKeys> keys, QObject* parent = nullptr);
    ~QrCodeSource() override;

    QString accountName() const { return m_accountName; }
    QString secret() const { return m_secret; }
    bool active() const { return m_active; }
    QString source() const;

    void setAccountName(const QString& name);
    void setSecret(const QString& secret);
    void setActive(bool active);

signals:
    void accountNameChanged();
    void secretChanged();
    void activeChanged();
    void sourceChanged();

private:
    void renewKey();

    std::shared_ptr<EnrolmentLinkKeys> m_keys;
    QString m_accountName;
    QString m_secret;
    bool m_active = false;
    QString m_key;
};

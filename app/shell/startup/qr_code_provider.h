#pragma once

#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include <memory>
#include <optional>

namespace qrcodegen {
class QrCode;
}

// Enrolment links waiting to be drawn, each under a random one-time key. An image address
// names only its key: the link holds a token secret, and Qt logs the address of every image
// request that fails. Drawing takes the link out, so a key serves one image. Any thread.
class EnrolmentLinkKeys {
public:
    // The store the program's provider and QML's QrCodeSource share.
    static std::shared_ptr<EnrolmentLinkKeys> shared();

    QString issue(const QString& link);
    std::optional<QString> take(const QString& key);
    void revoke(const QString& key);
    int pendingCount() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_links;
};

// Draws the QR code of a token enrolment link for the image address "image://qrcode/<key>",
// the key issued for that link (see QrCodeSource). Five pixels per module, no quiet zone. An
// unknown or used key gives no image.
class QRCodeProvider : public QQuickImageProvider {
public:
    explicit QRCodeProvider(std::shared_ptr<EnrolmentLinkKeys> keys = EnrolmentLinkKeys::shared());

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // "otpauth://totp/<label>?period=10&secret=<secret>", the label percent-encoded so that a
    // name holding "?", "&", "#", "/" or a blank stays one label.
    static QString enrolmentLink(const QString& accountName, const QString& secret);
    // The symbol drawn at five pixels per module, in 24-bit RGB.
    static QImage draw(const qrcodegen::QrCode& symbol);

private:
    std::shared_ptr<EnrolmentLinkKeys> m_keys;
};

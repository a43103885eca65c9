#pragma once

#include <QQuickImageProvider>

namespace qrcodegen {
class QrCode;
}

// Draws the QR code of a token enrolment link for the image address
// "image://qrcode/<account name>/<secret>": the link "otpauth://totp/<label>?period=10&secret=<secret>",
// split at the last "/", with the label percent-encoded so that a name holding "?", "&", "#"
// or a blank stays one label. A label that arrives percent-encoded (as the interface sends it)
// is decoded first. Five pixels per module, no quiet zone. The id holds the secret:
// it is never logged.
class QRCodeProvider : public QQuickImageProvider {
public:
    QRCodeProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The enrolment link for an image id.
    static QString linkFor(const QString& id);
    // The symbol drawn at five pixels per module, in 24-bit RGB.
    static QImage draw(const qrcodegen::QrCode& symbol);
};

#include "shell/startup/qr_code_provider.h"

#include <QDebug>
#include <QPainter>
#include <QUrl>

#include <qrcodegen.hpp>

namespace {
constexpr int kModulePixels = 5;
}

QRCodeProvider::QRCodeProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QString QRCodeProvider::linkFor(const QString& id)
{
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    // The interface percent-encodes the label so that the address stays one address; what
    // arrives is decoded once and encoded again, so raw and encoded labels give one link.
    const QString label = slash < 0 ? QString() : QUrl::fromPercentEncoding(id.left(slash).toUtf8());
    const QString secret = slash < 0 ? id : id.mid(slash + 1);
    return QStringLiteral("otpauth://totp/%1?period=10&secret=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(label)), secret);
}

QImage QRCodeProvider::draw(const qrcodegen::QrCode& symbol)
{
    const int modules = symbol.getSize();
    QImage image(modules * kModulePixels, modules * kModulePixels, QImage::Format_RGB888);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            const QColor colour = symbol.getModule(x, y) ? Qt::black : Qt::white;
            painter.fillRect(x * kModulePixels, y * kModulePixels, kModulePixels, kModulePixels, colour);
        }
    }
    return image;
}

QImage QRCodeProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QByteArray text = linkFor(id).toUtf8();
    QImage image;
    try {
        image = draw(qrcodegen::QrCode::encodeText(text.constData(), qrcodegen::QrCode::Ecc::MEDIUM));
    } catch (const qrcodegen::data_too_long&) {
        // The id is not named: it holds the secret.
        qDebug() << "QRCodeProvider::requestImage(): the enrolment link is too long for a QR code";
    }
    if (size)
        *size = image.size();
    if (requestedSize.isEmpty() || image.isNull())
        return image;
    return image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
}

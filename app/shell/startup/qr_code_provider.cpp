/*
 * EnrolmentLinkKeys stores enrolment links under random hexadecimal keys behind one mutex.
 * QrCodeSource issues and revokes keys, while QRCodeProvider takes the link when an image is
 * requested, so each key draws at most once. requestImage encodes the link with medium error
 * correction, paints one square per module and scales the result only when a size is asked for.
 */
#include "shell/startup/qr_code_provider.h"

#include <QDebug>
#include <QMutexLocker>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrl>

#include <qrcodegen.hpp>

#include <array>

namespace {
constexpr int kModulePixels = 5;
constexpr int kKeyWords = 4; // 128 random bits
}

std::shared_ptr<EnrolmentLinkKeys> EnrolmentLinkKeys::shared()
{
    // A function-local static is created once, and C++ makes that first initialisation
    // thread-safe.
    static const auto keys = std::make_shared<EnrolmentLinkKeys>();
    return keys;
}

QString EnrolmentLinkKeys::issue(const QString& link)
{
    std::array<quint32, kKeyWords> words{};
    // The system generator draws on the operating system's random source.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QString key;
    for (const quint32 word : words)
        key += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    QMutexLocker lock(&m_mutex);
    // A repeated key replaces the earlier link.
    m_links.insert(key, link);
    return key;
}

std::optional<QString> EnrolmentLinkKeys::take(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_links.constFind(key);
    if (found == m_links.cend())
        return std::nullopt;
    // The link is copied before erase, because erase invalidates the iterator.
    QString link = *found;
    m_links.erase(found);
    return link;
}

void EnrolmentLinkKeys::revoke(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_links.remove(key);
}

int EnrolmentLinkKeys::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_links.size());
}

QRCodeProvider::QRCodeProvider(std::shared_ptr<EnrolmentLinkKeys> keys)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_keys(std::move(keys))
{
}

QString QRCodeProvider::enrolmentLink(const QString& accountName, const QString& secret)
{
    // Only the account name is percent-encoded; the secret is inserted as given.
    return QStringLiteral("otpauth://totp/%1?period=10&secret=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(accountName)), secret);
}

QImage QRCodeProvider::draw(const qrcodegen::QrCode& symbol)
{
    const int modules = symbol.getSize();
    // For example, a 21-module symbol gives a 105 by 105 image.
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
    QImage image;
    // take removes the link, so a second request with the same key gets a null image.
    if (const auto link = m_keys->take(id)) {
        const QByteArray text = link->toUtf8();
        try {
            image = draw(qrcodegen::QrCode::encodeText(text.constData(), qrcodegen::QrCode::Ecc::MEDIUM));
        } catch (const qrcodegen::data_too_long&) {
            // The link is not named: it holds the secret.
            qDebug() << "QRCodeProvider::requestImage(): the enrolment link is too long for a QR code";
        }
    } else {
        qDebug() << "QRCodeProvider::requestImage(): no enrolment link waits under this key";
    }
    // Reports the size before scaling, or an empty size when nothing was drawn.
    if (size)
        *size = image.size();
    if (requestedSize.isEmpty() || image.isNull())
        return image;
    // Fast scaling keeps module edges sharp, and the aspect ratio is kept. For example, 105 by 105
    // asked as 200 by 100 becomes 100 by 100.
    return image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
}

/*
 * Turns a QML account name, secret and active flag into an image source for the QR code provider.
 * Each change of these renews the key, and the old key is revoked first, so a source has at most
 * one link waiting in the shared store. The source is empty while inactive or without a secret,
 * and the destructor revokes a key that was never drawn.
 */
#include "shell/startup/qr_code_source.h"

QrCodeSource::QrCodeSource(QObject* parent)
    : QrCodeSource(EnrolmentLinkKeys::shared(), parent)
{
}

QrCodeSource::QrCodeSource(std::shared_ptr<EnrolmentLinkKeys> keys, QObject* parent)
    : QObject(parent)
    , m_keys(std::move(keys))
{
}

QrCodeSource::~QrCodeSource()
{
    // Drops a link that was never drawn, so the store stops holding its secret.
    if (!m_key.isEmpty())
        m_keys->revoke(m_key);
}

QString QrCodeSource::source() const
{
    return m_key.isEmpty() ? QString() : QStringLiteral("image://qrcode/") + m_key;
}

void QrCodeSource::setAccountName(const QString& name)
{
    if (name == m_accountName)
        return;
    m_accountName = name;
    emit accountNameChanged();
    renewKey();
}

void QrCodeSource::setSecret(const QString& secret)
{
    if (secret == m_secret)
        return;
    m_secret = secret;
    emit secretChanged();
    renewKey();
}

void QrCodeSource::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    renewKey();
}

void QrCodeSource::renewKey()
{
    if (!m_key.isEmpty())
        m_keys->revoke(m_key);
    m_key.clear();
    // A key needs an active source and a secret; an empty account name is still accepted.
    if (m_active && !m_secret.isEmpty())
        m_key = m_keys->issue(QRCodeProvider::enrolmentLink(m_accountName, m_secret));
    // Emitted even when the key stays empty, so the image is cleared as well.
    emit sourceChanged();
}

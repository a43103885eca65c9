#include "shell/text/secret_text.h"

#include <QByteArray>

#include <algorithm>

void wipeText(QString& text)
{
    // A shared string would first be copied by any write: that copy is not where the secret lies.
    if (text.isDetached())
        std::fill(text.data(), text.data() + text.size(), QChar(u'\0'));
    text.clear();
}

SecretUtf8::SecretUtf8(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    m_text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    std::fill(bytes.data(), bytes.data() + bytes.size(), '\0');
}

void SecretUtf8::wipe()
{
    std::fill(m_text.begin(), m_text.end(), '\0');
    m_text.clear();
}

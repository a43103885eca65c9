#include "shell/text/secret_text.h"

#include <QByteArray>

#include <botan/mem_ops.h>

#include <atomic>

namespace {

std::atomic<SecretUtf8::WipeObserver> g_wipeObserver{nullptr};

// Growing to the capacity writes zeros over what lies past the end, without reallocating;
// then every byte of the buffer is overwritten in a way the compiler keeps.
void scrubBuffer(std::string& text)
{
    text.resize(text.capacity());
    Botan::secure_scrub_memory(text.data(), text.size());
}

} // namespace

void wipeText(QString& text)
{
    if (text.isDetached())
        Botan::secure_scrub_memory(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

void wipeUtf8(std::string& text)
{
    scrubBuffer(text);
    text.clear();
}

void assignUtf8Secret(std::string& target, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // A buffer too small for the text would be freed by the assignment as it stands: wiped first.
    if (target.capacity() < static_cast<size_t>(bytes.size()))
        wipeUtf8(target);
    target.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    Botan::secure_scrub_memory(bytes.data(), static_cast<size_t>(bytes.size()));
}

SecretUtf8::SecretUtf8(const QString& text) { assignUtf8Secret(m_text, text); }

void SecretUtf8::wipe()
{
    scrubBuffer(m_text);
    if (const WipeObserver observer = g_wipeObserver.load())
        observer(m_text.data(), m_text.size());
    m_text.clear();
}

void SecretUtf8::setWipeObserver(WipeObserver observer) { g_wipeObserver.store(observer); }

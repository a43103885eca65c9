#pragma once

// Secrets the user types (passwords) on their way to the device. Every holder overwrites the
// characters it owns before it lets them go; what another holder shares stays that holder's
// to wipe.

#include <QString>

#include <string>

// Overwrites the characters of `text` where they lie when this string alone holds them, then
// leaves it empty. A string that shares its characters with another only lets go of them.
void wipeText(QString& text);

// The UTF-8 bytes of a secret, overwritten when wiped and when the holder goes.
class SecretUtf8 {
public:
    SecretUtf8() = default;
    // Converts `text`; the conversion's own buffer is overwritten before it is freed.
    explicit SecretUtf8(const QString& text);
    ~SecretUtf8() { wipe(); }
    SecretUtf8(const SecretUtf8&) = delete;
    SecretUtf8& operator=(const SecretUtf8&) = delete;

    const std::string& text() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    void wipe();

private:
    std::string m_text;
};

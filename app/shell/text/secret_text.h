#pragma once

// Secrets the user types (passwords) on their way to the device. Every holder overwrites the
// characters it owns before it lets them go; what another holder shares stays that holder's
// to wipe. A text handed in from the interface shares the QML engine's characters: those are
// the engine's, and only the interface can drop them (by clearing the field it took them from).

#include <QString>

#include <cstddef>
#include <string>

// Overwrites the characters of `text` where they lie when this string alone holds them, then
// leaves it empty. A string that shares its characters with another only lets go of them:
// writing into shared characters would write into their other holder (the QML engine).
void wipeText(QString& text);

// Writes the UTF-8 bytes of `text` into `target`, whose holder must wipe it; the conversion's
// own buffer is overwritten before it is freed.
void assignUtf8Secret(std::string& target, const QString& text);

// Overwrites every byte of `text`'s buffer, also those past its end that a shorter text or a
// move left behind, then leaves it empty.
void wipeUtf8(std::string& text);

// The UTF-8 bytes of a secret, overwritten when wiped and when the holder goes, whichever way
// it goes. Neither copied nor moved: a moved std::string would leave its characters behind in
// the object it came from.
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

    // Test seam: called by every wipe of a holder with the buffer it owns, already overwritten,
    // just before the holder lets go of it; nullptr (the default) calls nothing.
    using WipeObserver = void (*)(const char* buffer, std::size_t size);
    static void setWipeObserver(WipeObserver observer);

private:
    std::string m_text;
};

#pragma once

#include <QString>
#include <cstdint>

// A major/minor protocol version. Two versions are compatible when their majors agree.
class Version {
public:
    Version() = default;
    Version(int major, int minor) : m_major(major), m_minor(minor) {}
    // Wire form: major in bits 15..8, minor in bits 7..0.
    explicit Version(uint16_t v) : m_major((v >> 8) & 0xFF), m_minor(v & 0xFF) {}

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    bool isCompatibleWith(const Version& other) const { return m_major == other.m_major; }

    // Text of a 32-bit firmware version word, one decimal number per nibble from the top:
    // "MM.mmXbbbb". The letter is "R" for a release build and "Z" when the build nibbles
    // (the low 16 bits) are all zero, as in "01.00Z0000" and "01.02R0304".
    static QString toString(uint32_t v);

private:
    int m_major = 1;
    int m_minor = 0;
};

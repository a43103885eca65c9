#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The certificate set of the tool's public-key infrastructure, kept in memory: five
// certificates as stored text (PEM as a rule, DER bytes unchanged), one private key as raw
// bytes, and an index that finds the issuer of a given certificate. The store checks
// nothing when storing; chain checks belong to the session cryptography.
class CertificateStore {
public:
    enum class Certificate : int32_t { Root = 0, Sm = 1, KivoPd = 2, EecKivoPd = 3, ZekFw = 4 };
    // The private scalar of certificate EecKivoPd: 32 bytes, big-endian.
    enum class Key : int32_t { EecKivoPd = 0 };

    static constexpr size_t CertificateCount = 5;
    static constexpr size_t KeyCount = 1;

    // File names in a certificate folder, indexed by Certificate and Key.
    static constexpr std::array<std::string_view, CertificateCount> CertificateFileNames{
        "orvan.iacs.crt", "sm.orvan.iacs.crt", "kivo-pd.orvan.iacs.crt", "eec.kivo-pd.orvan.iacs.crt",
        "zek.fw.orvan.iacs.crt"};
    static constexpr std::array<std::string_view, KeyCount> KeyFileNames{"eec.kivo-pd.orvan.iacs.key"};

    // The slot becomes a copy of the text, and the pair is added to the issuer index. A value
    // outside the enumeration is refused with a line on standard output.
    void setCertificate(Certificate which, std::string_view text);
    void setKey(Key which, std::span<const uint8_t> bytes);

    // Empty when never set (or for a value outside the enumeration). Valid until the slot is
    // next written.
    std::string_view getCertificate(Certificate which) const;
    std::span<const uint8_t> getKey(Key which) const;

    // The index entry whose subject is the given certificate's issuer (PEM or DER), searched
    // in ascending slot order and, within a slot, in insertion order. Empty when none matches
    // or a certificate cannot be parsed. The view stays valid as long as the store lives.
    std::string_view findIssuerCert(std::string_view certificate) const;
    // How many index entries a slot has: every load or setCertificate adds one.
    size_t issuerIndexCount(Certificate which) const;

    // True when every certificate file was read; unreadable files leave their slots as they
    // were and the others are still loaded.
    bool loadCertsFromDirectory(std::filesystem::path folder);
    bool loadKeysFromDirectory(std::filesystem::path folder);
    // Certificates, then keys only when all certificates were read.
    bool loadFromDirectory(std::filesystem::path folder);

private:
    std::multimap<Certificate, std::string> m_issuerIndex;
    std::array<std::string, CertificateCount> m_certificates;
    std::array<std::vector<uint8_t>, KeyCount> m_keys;
};

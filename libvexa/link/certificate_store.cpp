/*
 * Keeps certificate texts and key bytes in fixed arrays indexed by the enumerations, plus a
 * multimap from each slot to every certificate text ever set there. setCertificate writes both the
 * slot and a new index entry, and the directory loaders read one file per slot name through the
 * same setters. findIssuerCert parses the given certificate and walks the index for the first
 * entry whose subject equals its issuer.
 */
#include "certificate_store.h"

#include "certificate_parser.h"

#include <botan/pkix_types.h>
#include <botan/x509cert.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

namespace {

bool validCertificate(CertificateStore::Certificate which)
{
    // Casting to the underlying int32 catches a value built from an out-of-range integer as
    // negative or too large.
    const auto value = static_cast<int32_t>(which);
    return value >= 0 && static_cast<size_t>(value) < CertificateStore::CertificateCount;
}

bool validKey(CertificateStore::Key which)
{
    const auto value = static_cast<int32_t>(which);
    return value >= 0 && static_cast<size_t>(value) < CertificateStore::KeyCount;
}

// The whole content of a regular file; nothing for a missing, unreadable or special file.
template <typename Container>
std::optional<Container> readFile(const std::filesystem::path& path, std::ios::openmode mode)
{
    std::error_code error;
    // The error_code form reports a missing path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::in | mode);
    if (!file)
        return std::nullopt;
    // Reads every byte up to the end of the stream; an empty file yields an empty container, not
    // nullopt.
    Container content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return content;
}

} // namespace

void CertificateStore::setCertificate(Certificate which, std::string_view text)
{
    if (!validCertificate(which)) {
        std::cout << "CertificateStore::setCertificate: no certificate slot " << static_cast<int32_t>(which) << std::endl;
        return;
    }
    m_certificates[static_cast<size_t>(which)] = std::string(text);
    // emplace always adds an entry: setting slot Root twice leaves two Root entries, while the
    // array holds only the second text.
    m_issuerIndex.emplace(which, std::string(text));
}

void CertificateStore::setKey(Key which, std::span<const uint8_t> bytes)
{
    if (!validKey(which)) {
        std::cout << "CertificateStore::setKey: no key slot " << static_cast<int32_t>(which) << std::endl;
        return;
    }
    m_keys[static_cast<size_t>(which)].assign(bytes.begin(), bytes.end());
}

std::string_view CertificateStore::getCertificate(Certificate which) const
{
    if (!validCertificate(which))
        return {};
    return m_certificates[static_cast<size_t>(which)];
}

std::span<const uint8_t> CertificateStore::getKey(Key which) const
{
    if (!validKey(which))
        return {};
    return m_keys[static_cast<size_t>(which)];
}

std::string_view CertificateStore::findIssuerCert(std::string_view certificate) const
{
    Botan::X509_DN issuerName;
    try {
        // Parse failures throw, and any exception ends the search with an empty view.
        issuerName = Vexa::parseCertificate(certificate).issuer_dn();
    } catch (const std::exception&) {
        std::cout << "CertificateStore::findIssuerCert: Crashed while searching." << std::endl;
        std::cout << "CertificateStore::findIssuerCert: Did not find issuer cert." << std::endl;
        return {};
    }
    // An entry that cannot be read issues nothing; the entries after it may still match.
    for (const auto& [slot, text] : m_issuerIndex) {
        try {
            if (Vexa::parseCertificate(text).subject_dn() == issuerName)
                return text;
        } catch (const std::exception&) {
            std::cout << "CertificateStore::findIssuerCert: skipped an unreadable entry of slot "
                      << static_cast<int32_t>(slot) << "." << std::endl;
        }
    }
    std::cout << "CertificateStore::findIssuerCert: Did not find issuer cert." << std::endl;
    return {};
}

size_t CertificateStore::issuerIndexCount(Certificate which) const
{
    return m_issuerIndex.count(which);
}

bool CertificateStore::loadCertsFromDirectory(std::filesystem::path folder)
{
    bool allRead = true;
    for (size_t i = 0; i < CertificateCount; ++i) {
        // An empty openmode adds nothing to in, so certificates are read in text mode.
        const auto text = readFile<std::string>(folder / std::filesystem::path(CertificateFileNames[i]), {});
        if (!text) {
            allRead = false;
            continue;
        }
        setCertificate(static_cast<Certificate>(i), *text);
    }
    return allRead;
}

bool CertificateStore::loadKeysFromDirectory(std::filesystem::path folder)
{
    bool allRead = true;
    for (size_t i = 0; i < KeyCount; ++i) {
        const auto bytes = readFile<std::vector<uint8_t>>(folder / std::filesystem::path(KeyFileNames[i]),
                                                          std::ios::binary);
        if (!bytes) {
            allRead = false;
            continue;
        }
        setKey(static_cast<Key>(i), *bytes);
    }
    return allRead;
}

bool CertificateStore::loadFromDirectory(std::filesystem::path folder)
{
    // Short-circuit: when any certificate file cannot be read, no key file is read at all.
    return loadCertsFromDirectory(folder) && loadKeysFromDirectory(folder);
}

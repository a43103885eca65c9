/*
 * Decides whether a device certificate is the tool's own identity by comparing it with the
 * EecKivoPd and KivoPd certificates of the store, read through storedCertificate, which turns an
 * empty or unparseable slot into nothing.
 */
#include "security/tool_identity.h"

#include "link/certificate_parser.h"

#include <botan/pkix_types.h>
#include <botan/x509cert.h>

#include <optional>
#include <vector>

namespace Vexa {
namespace {

std::optional<Botan::X509_Certificate> storedCertificate(const CertificateStore& store,
                                                         CertificateStore::Certificate which)
{
    const std::string_view text = store.getCertificate(which);
    if (text.empty())
        return std::nullopt;
    // Any std::exception from parsing makes the slot count as absent instead of failing the check.
    try {
        return parseCertificate(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

bool presentsToolIdentity(ByteSpan deviceCertificate, const CertificateStore& store)
{
    // Not caught here: a device certificate that does not parse throws to the caller.
    const Botan::X509_Certificate device = parseCertificate(deviceCertificate);
    const auto toolCertificate = storedCertificate(store, CertificateStore::Certificate::EecKivoPd);
    const auto toolIntermediate = storedCertificate(store, CertificateStore::Certificate::KivoPd);

    // Whole-certificate equality comes first; then the device's issuer is compared with each
    // authority name that could be collected, so with only KivoPd filled only its subject is
    // tried.
    if (toolCertificate && device == *toolCertificate)
        return true;
    std::vector<Botan::X509_DN> toolAuthorities;
    if (toolIntermediate)
        toolAuthorities.push_back(toolIntermediate->subject_dn());
    if (toolCertificate)
        toolAuthorities.push_back(toolCertificate->issuer_dn());
    for (const auto& authority : toolAuthorities)
        if (device.issuer_dn() == authority)
            return true;
    return false;
}

} // namespace Vexa

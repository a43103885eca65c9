#pragma once

// The library's one reading of X.509 certificates, PEM or DER alike (the cryptographic
// library tells them apart itself). Every layer that looks into a certificate parses it
// here, so that all of them accept and refuse the same bytes.

#include <botan/x509cert.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace Vexa {

// Throws the cryptographic library's exception when the bytes hold no certificate.
Botan::X509_Certificate parseCertificate(std::span<const uint8_t> bytes);
// The text of a certificate file: PEM, or DER bytes held in a string.
Botan::X509_Certificate parseCertificate(std::string_view text);

} // namespace Vexa

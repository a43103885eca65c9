/*
 * Wraps the bytes in an in-memory data source and builds a Botan X.509 certificate from it; the
 * text overload reinterprets its characters as those bytes.
 */
#include "certificate_parser.h"

#include <botan/data_src.h>

namespace Vexa {

Botan::X509_Certificate parseCertificate(std::span<const uint8_t> bytes)
{
    Botan::DataSource_Memory source(bytes.data(), bytes.size());
    return Botan::X509_Certificate(source);
}

Botan::X509_Certificate parseCertificate(std::string_view text)
{
    return parseCertificate(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace Vexa

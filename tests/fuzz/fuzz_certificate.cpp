// Fuzz target: certificates from the device (its handshake answer, certificate folders).
// The fuzzed bytes go through the library's one X.509 reading, the certificate store's
// issuer search, the DER conversion of the secure client, the tool-identity check and the
// chain check against a test root. Parsing may refuse, as an exception of the cryptographic
// library that every caller catches; nothing may crash or read outside the bytes, and a
// certificate the DER conversion accepts must read back to the same DER.
//
// Input: a record with the certificate, then the rest as the intermediate of a chain check.

#include "fuzz_support.h"

#include "link/certificate_parser.h"
#include "link/certificate_store.h"
#include "security/crypto.h"
#include "security/secure_com_client.h"
#include "security/tool_identity.h"
#include "support/test_pki.h"

#include <botan/pkix_types.h>

#include <memory>
#include <string>

namespace {

using Fuzz::Bytes;

const TestPki::Pki& pki()
{
    static const auto instance = std::make_unique<TestPki::Pki>(TestPki::Pki::generate());
    return *instance;
}

std::string textOf(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    pki();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    const Bytes certificate = input.record();
    const Bytes intermediate = input.rest();

    try {
        const auto parsed = Vexa::parseCertificate(certificate);
        (void)parsed.subject_dn().to_string();
        (void)parsed.issuer_dn().to_string();
    } catch (const std::exception&) {
    }

    // A certificate that converts must read back to itself.
    const Bytes der = Vexa::certificateDer(textOf(certificate));
    if (!der.empty())
        FUZZ_CHECK(Vexa::parseCertificate(der).BER_encode() == der);

    CertificateStore store;
    store.setCertificate(CertificateStore::Certificate::Root, pki().root.pem());
    store.setCertificate(CertificateStore::Certificate::KivoPd, textOf(intermediate));
    store.setCertificate(CertificateStore::Certificate::EecKivoPd, textOf(certificate));
    const std::string_view issuer = store.findIssuerCert(textOf(certificate));
    FUZZ_CHECK(issuer.empty() || issuer == pki().root.pem() || issuer == textOf(intermediate) ||
               issuer == textOf(certificate));

    try {
        (void)Vexa::presentsToolIdentity(certificate, store);
    } catch (const std::exception&) {
    }
    try {
        (void)Vexa::Crypto::checkCertificate(intermediate, certificate, pki().root.der());
    } catch (const std::exception&) {
    }
    try {
        static Vexa::Crypto crypto;
        crypto.setServerCertificate(certificate);
        (void)crypto.serverID();
    } catch (const std::exception&) {
    }
    return 0;
}

/*
 * Issues a test user certificate: a self-signed P-256 authority is made for the call and signs a
 * request for a fresh P-256 user key. Only the user key and certificate are returned.
 */
#include "token_identity.h"

#include <botan/pkcs10.h>
#include <botan/pkix_types.h>
#include <botan/system_rng.h>
#include <botan/x509_ca.h>
#include <botan/x509self.h>

#include <chrono>

namespace TestSupport {

TokenIdentity issueTokenIdentity(const TokenSubject& subject)
{
    Botan::System_RNG rng;
    const Botan::EC_Group p256("secp256r1");

    Botan::ECDSA_PrivateKey authorityKey(rng, p256);
    Botan::X509_Cert_Options authorityOptions("Token Test Authority");
    authorityOptions.CA_key();
    const Botan::X509_Certificate authority =
        Botan::X509::create_self_signed_cert(authorityOptions, authorityKey, "SHA-256", rng);

    auto userKey = std::make_shared<Botan::ECDSA_PrivateKey>(rng, p256);
    Botan::X509_DN dn;
    // Empty subject fields are skipped, so the certificate leaves them out; each present one goes
    // in under its attribute OID.
    const auto add = [&dn](const char* oid, const std::string& value) {
        if (!value.empty())
            dn.add_attribute(Botan::OID(oid), value);
    };
    add("2.5.4.3", subject.commonName);
    add("2.5.4.12", subject.title);
    add("2.5.4.42", subject.givenName);
    add("2.5.4.11", subject.organizationalUnit);
    add("2.5.4.44", subject.generationQualifier);
    const auto request = Botan::PKCS10_Request::create(*userKey, dn, Botan::Extensions(), "SHA-256", rng);

    const Botan::X509_CA ca(authority, authorityKey, "SHA-256", rng);
    const auto now = std::chrono::system_clock::now();
    // Valid from a day before the call to a year after it, so checks made at the current time
    // accept it.
    const auto certificate = ca.sign_request(request, rng, Botan::X509_Time(now - std::chrono::hours(24)),
                                             Botan::X509_Time(now + std::chrono::hours(24 * 365)));
    return TokenIdentity{userKey, std::make_shared<Botan::X509_Certificate>(certificate)};
}

} // namespace TestSupport

#pragma once

// A user certificate as a hardware token carries it: a P-256 key, and a subject with the
// attributes the program reads (common name, title, given name, organizational unit and
// generation qualifier), issued by a P-256 test authority made for the call. Nothing is
// kept on disk; every call draws new keys.

#include <botan/ecdsa.h>
#include <botan/x509cert.h>

#include <memory>
#include <string>

namespace TestSupport {

// Subject of a token's user certificate, as the token's issuer writes it.
struct TokenSubject {
    std::string commonName = "Technician 7";
    std::string title = "Service";
    std::string givenName = "Jörg";
    std::string organizationalUnit = "2";
    std::string generationQualifier = "1";
};

struct TokenIdentity {
    std::shared_ptr<Botan::ECDSA_PrivateKey> key; // P-256
    std::shared_ptr<Botan::X509_Certificate> certificate;
};

// A P-256 user key with a certificate for the subject, issued by a P-256 test authority
// made for the call. Attributes left empty are left out of the subject.
TokenIdentity issueTokenIdentity(const TokenSubject& subject = {});

} // namespace TestSupport

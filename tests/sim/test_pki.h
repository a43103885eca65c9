#pragma once

// Test certificates made at test time: brainpoolP256r1 keys, a root and certificates issued
// under it. Nothing of this is ever written into the repository.

#include <botan/ecdsa.h>
#include <botan/x509cert.h>

#include <memory>
#include <string>
#include <vector>

namespace Sim {

struct TestIdentity {
    std::shared_ptr<Botan::ECDSA_PrivateKey> key;
    std::shared_ptr<Botan::X509_Certificate> certificate;

    std::string pem() const;
    std::vector<uint8_t> der() const;
    // The private scalar as 32 big-endian bytes, the form of a certificate folder's key file.
    std::vector<uint8_t> privateScalar() const;
};

class TestPki {
public:
    // A self-signed certificate authority.
    static TestIdentity makeRoot(const std::string& commonName);
    // A certificate signed by issuer, valid from an hour ago for a year.
    static TestIdentity issue(const TestIdentity& issuer, const std::string& commonName, bool isCertificateAuthority);
};

} // namespace Sim

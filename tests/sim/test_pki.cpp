/*
 * Builds throwaway certificate identities with Botan. Every key is a fresh ECDSA key on
 * brainpool256r1, drawn from a per-thread auto-seeded generator. makeRoot self-signs one as a
 * certificate authority, and issue signs a request for a new key with an existing identity's key
 * and certificate. TestIdentity shares ownership of both and exports them as PEM, DER or a raw
 * scalar.
 */
#include "test_pki.h"

#include <botan/auto_rng.h>
#include <botan/ec_group.h>
#include <botan/pkcs10.h>
#include <botan/x509_ca.h>
#include <botan/x509self.h>

#include <chrono>

namespace Sim {

namespace {

Botan::RandomNumberGenerator& rng()
{
    // thread_local gives each thread its own generator, so tests running concurrently never share
    // generator state.
    thread_local Botan::AutoSeeded_RNG generator;
    return generator;
}

std::shared_ptr<Botan::ECDSA_PrivateKey> newKey()
{
    return std::make_shared<Botan::ECDSA_PrivateKey>(rng(), Botan::EC_Group("brainpool256r1"));
}

Botan::X509_Cert_Options options(const std::string& commonName, bool isCertificateAuthority)
{
    Botan::X509_Cert_Options opts(commonName + "/DE/Kivo Test PKI");
    if (isCertificateAuthority)
        opts.CA_key();
    return opts;
}

} // namespace

std::string TestIdentity::pem() const
{
    return certificate->PEM_encode();
}

std::vector<uint8_t> TestIdentity::der() const
{
    return certificate->BER_encode();
}

std::vector<uint8_t> TestIdentity::privateScalar() const
{
    // encode_1363 left-pads the scalar with zeros to exactly 32 bytes, so a value that needs only
    // 31 bytes gets one leading zero byte.
    const auto bytes = Botan::BigInt::encode_1363(key->private_value(), 32);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TestIdentity TestPki::makeRoot(const std::string& commonName)
{
    auto key = newKey();
    auto certificate = std::make_shared<Botan::X509_Certificate>(
        Botan::X509::create_self_signed_cert(options(commonName, true), *key, "SHA-256", rng()));
    return TestIdentity{key, certificate};
}

TestIdentity TestPki::issue(const TestIdentity& issuer, const std::string& commonName, bool isCertificateAuthority)
{
    auto key = newKey();
    const auto request =
        Botan::X509::create_cert_req(options(commonName, isCertificateAuthority), *key, "SHA-256", rng());
    Botan::X509_CA authority(*issuer.certificate, *issuer.key, "SHA-256", rng());
    const auto now = std::chrono::system_clock::now();
    auto certificate = std::make_shared<Botan::X509_Certificate>(authority.sign_request(
        request, rng(), Botan::X509_Time(now - std::chrono::hours(1)), Botan::X509_Time(now + std::chrono::hours(24 * 365))));
    return TestIdentity{key, certificate};
}

} // namespace Sim

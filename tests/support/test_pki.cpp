/*
 * Builds ECDSA keys on one fixed curve and X.509 certificates for them with Botan: makeRoot signs
 * its own certificate, and issue has an issuer's certificate and key sign a request made for a
 * fresh key. Pki::generate chains these calls into a fixed tree, where each issuer must exist
 * before the certificates it signs. Two folder layouts follow: writeCertificateFolder writes PEM
 * certificates and one raw key, while writeFolder and readFolder share a table of file names, so a
 * set written by one process can be read back whole by another.
 */
#include "support/test_pki.h"

#include <botan/data_src.h>
#include <botan/pkcs10.h>
#include <botan/pkcs8.h>
#include <botan/system_rng.h>
#include <botan/x509_ca.h>
#include <botan/x509self.h>

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace TestPki {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCurve = "brainpool256r1";
constexpr const char* kHash = "SHA-256";
constexpr const char* kOrganization = "Kivo Test PKI";

Botan::RandomNumberGenerator& rng()
{
    // The system's generator: stateless and shared by every thread. A generator of each
    // thread's own would be destroyed when its thread ends, which for the program's worker
    // thread can be while the process exits and the cryptography library's allocator is gone.
    return Botan::system_rng();
}

std::shared_ptr<Botan::ECDSA_PrivateKey> newKey()
{
    return std::make_shared<Botan::ECDSA_PrivateKey>(rng(), Botan::EC_Group(kCurve));
}

// CA_key marks the certificate as an authority's; end entities keep Botan's defaults.
Botan::X509_Cert_Options optionsFor(const std::string& commonName, Role role, const Validity& validity)
{
    Botan::X509_Cert_Options options;
    options.common_name = commonName;
    options.organization = kOrganization;
    options.start = Botan::X509_Time(validity.notBefore);
    options.end = Botan::X509_Time(validity.notAfter);
    if (role == Role::Authority)
        options.CA_key();
    return options;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a file that could not be opened fails here too, because writing
    // to an unopened stream sets its failure state.
    if (!out)
        throw std::runtime_error("TestPki: cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("TestPki: cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The identities of a PKI by the names of their files.
std::array<std::pair<const char*, Identity Pki::*>, 6> identityFiles()
{
    // One table for both writing and reading keeps file names and members in step; each entry
    // pairs a name with a pointer to an Identity member of Pki.
    return {{{"root", &Pki::root},
             {"sm", &Pki::sm},
             {"device", &Pki::device},
             {"kivo-pd", &Pki::kivoPd},
             {"eec-kivo-pd", &Pki::eecKivoPd},
             {"zek-fw", &Pki::zekFw}}};
}

} // namespace

Validity Validity::current()
{
    const auto now = std::chrono::system_clock::now();
    return {now - 24h, now + 365 * 24h};
}

Validity Validity::expired()
{
    const auto now = std::chrono::system_clock::now();
    return {now - 30 * 24h, now - 24h};
}

Validity Validity::notYetValid()
{
    const auto now = std::chrono::system_clock::now();
    return {now + 24h, now + 365 * 24h};
}

std::vector<uint8_t> Identity::der() const
{
    return certificate->BER_encode();
}

std::string Identity::pem() const
{
    return certificate->PEM_encode();
}

std::vector<uint8_t> Identity::rawPrivateKey() const
{
    // encode_1363 writes the scalar big-endian and pads it with leading zeros to 32 bytes, so a
    // small scalar still fills the fixed length.
    const auto bytes = Botan::BigInt::encode_1363(key->private_value(), 32);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

Identity makeRoot(const std::string& commonName, const Validity& validity)
{
    Identity root{newKey(), nullptr};
    root.certificate = std::make_shared<Botan::X509_Certificate>(Botan::X509::create_self_signed_cert(
        optionsFor(commonName, Role::Authority, validity), *root.key, kHash, rng()));
    return root;
}

Identity issue(const Identity& issuer, const IssueOptions& options)
{
    Identity subject{newKey(), nullptr};
    // The request carries the subject's public key, name and authority flag; the issuer's key then
    // signs the certificate built from it.
    const Botan::PKCS10_Request request = Botan::X509::create_cert_req(
        optionsFor(options.commonName, options.role, options.validity), *subject.key, kHash, rng());
    const Botan::X509_CA authority(*issuer.certificate, *issuer.key, kHash, rng());
    const Botan::X509_Time notBefore(options.validity.notBefore);
    const Botan::X509_Time notAfter(options.validity.notAfter);
    // The validity dates are passed to sign_request explicitly; a given serial is read as a
    // big-endian number, otherwise the other overload lets Botan choose it.
    subject.certificate = std::make_shared<Botan::X509_Certificate>(
        options.serial ? authority.sign_request(request, rng(), Botan::BigInt(options.serial->data(), options.serial->size()),
                                                notBefore, notAfter)
                       : authority.sign_request(request, rng(), notBefore, notAfter));
    return subject;
}

Pki Pki::generate()
{
    // Order matters: sm and kivoPd are authorities and must be issued before device and eecKivoPd,
    // which they sign.
    Pki pki;
    pki.root = makeRoot("orvan.iacs test root");
    pki.sm = issue(pki.root, {.commonName = "sm.orvan.iacs", .role = Role::Authority});
    pki.device = issue(pki.sm, {.commonName = "test flame monitor"});
    pki.kivoPd = issue(pki.root, {.commonName = "kivo-pd.orvan.iacs", .role = Role::Authority});
    pki.eecKivoPd = issue(pki.kivoPd, {.commonName = "eec.kivo-pd.orvan.iacs"});
    pki.zekFw = issue(pki.root, {.commonName = "zek.fw.orvan.iacs"});
    return pki;
}

void Pki::writeCertificateFolder(const std::filesystem::path& folder) const
{
    std::filesystem::create_directories(folder);
    writeFile(folder / "orvan.iacs.crt", root.pem());
    writeFile(folder / "sm.orvan.iacs.crt", sm.pem());
    writeFile(folder / "kivo-pd.orvan.iacs.crt", kivoPd.pem());
    writeFile(folder / "eec.kivo-pd.orvan.iacs.crt", eecKivoPd.pem());
    writeFile(folder / "zek.fw.orvan.iacs.crt", zekFw.pem());
    // The raw key is written as its binary bytes, not as PEM.
    const std::vector<uint8_t> key = eecKivoPd.rawPrivateKey();
    writeFile(folder / "eec.kivo-pd.orvan.iacs.key", std::string(key.begin(), key.end()));
}

void Pki::writeFolder(const std::filesystem::path& folder) const
{
    std::filesystem::create_directories(folder);
    for (const auto& [name, member] : identityFiles()) {
        const Identity& identity = this->*member;
        writeFile(folder / (std::string(name) + ".crt"), identity.pem());
        // Keys go out as PKCS #8 PEM without a passphrase, which readFolder's load_key reads back
        // without one.
        writeFile(folder / (std::string(name) + ".key.pem"), Botan::PKCS8::PEM_encode(*identity.key));
    }
}

Pki Pki::readFolder(const std::filesystem::path& folder)
{
    Pki pki;
    for (const auto& [name, member] : identityFiles()) {
        Identity& identity = pki.*member;
        Botan::DataSource_Memory certificate(readFile(folder / (std::string(name) + ".crt")));
        // Parsing throws when the file holds no certificate, and readFolder passes that on to its
        // caller.
        identity.certificate = std::make_shared<Botan::X509_Certificate>(certificate);
        Botan::DataSource_Memory keyText(readFile(folder / (std::string(name) + ".key.pem")));
        std::shared_ptr<Botan::Private_Key> key(Botan::PKCS8::load_key(keyText));
        // load_key can return any key type; a null result of the cast means the file held another
        // kind of key.
        identity.key = std::dynamic_pointer_cast<Botan::ECDSA_PrivateKey>(key);
        if (!identity.key)
            throw std::runtime_error(std::string("TestPki: ") + name + ".key.pem holds no ECDSA key");
    }
    return pki;
}

} // namespace TestPki

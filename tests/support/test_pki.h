#pragma once

// A brainpoolP256r1 test PKI generated at run time with Botan, for the tests and the device
// simulator. No key ever lands in the repository: every run draws its own.
//
//   root ─┬─ sm ── device          the device's chain; the device key signs the handshake
//         ├─ kivoPd ── eecKivoPd   the tool's chain; eecKivoPd's raw 32-byte key signs the
//         │                        tool's connection certificate
//         └─ zekFw                 firmware signing
//
// Variants for failure tests come from makeRoot (a foreign anchor) and issue (an expired or
// not yet valid certificate, a chosen serial number):
//
//   const TestPki::Pki pki = TestPki::Pki::generate();
//   const auto expired = TestPki::issue(pki.sm, {.commonName = "device", .validity = TestPki::Validity::expired()});
//   const auto foreign = TestPki::makeRoot("foreign root");

#include <botan/ecdsa.h>
#include <botan/x509cert.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestPki {

struct Validity {
    std::chrono::system_clock::time_point notBefore;
    std::chrono::system_clock::time_point notAfter;

    static Validity current();     // began a day ago, ends in a year
    static Validity expired();     // ended yesterday
    static Validity notYetValid(); // begins tomorrow
};

// One certificate with its private key.
struct Identity {
    std::shared_ptr<Botan::ECDSA_PrivateKey> key;
    std::shared_ptr<Botan::X509_Certificate> certificate;

    std::vector<uint8_t> der() const;
    std::string pem() const;
    // The private scalar, big-endian, exactly 32 bytes: the form of the tool's key file.
    std::vector<uint8_t> rawPrivateKey() const;
};

enum class Role { Authority, EndEntity };

struct IssueOptions {
    std::string commonName;
    Role role = Role::EndEntity;
    Validity validity = Validity::current();
    std::optional<std::vector<uint8_t>> serial = std::nullopt; // big-endian; random when absent
};

// A self-signed brainpoolP256r1 authority.
Identity makeRoot(const std::string& commonName, const Validity& validity = Validity::current());
// A certificate for a new brainpoolP256r1 key, signed by issuer with ECDSA/SHA-256.
Identity issue(const Identity& issuer, const IssueOptions& options);

struct Pki {
    Identity root;
    Identity sm;
    Identity device;
    Identity kivoPd;
    Identity eecKivoPd;
    Identity zekFw;

    static Pki generate();

    // Writes the set the way a certificate folder holds it: PEM certificates
    // "orvan.iacs.crt", "sm.orvan.iacs.crt", "kivo-pd.orvan.iacs.crt",
    // "eec.kivo-pd.orvan.iacs.crt", "zek.fw.orvan.iacs.crt" and the raw key
    // "eec.kivo-pd.orvan.iacs.key". Meant for a temporary folder.
    void writeCertificateFolder(const std::filesystem::path& folder) const;

    // Every certificate with its private key (PEM and PKCS #8 PEM, "<name>.crt" and
    // "<name>.key.pem"), so that a simulated device in another process can take up the same
    // PKI: writeFolder in the test, readFolder in the process that plays the device. Meant for
    // a temporary folder. readFolder throws when a file is missing or does not parse.
    void writeFolder(const std::filesystem::path& folder) const;
    static Pki readFolder(const std::filesystem::path& folder);
};

} // namespace TestPki

#pragma once

// Every cryptographic primitive of one secure session, plus the static helpers that other
// parts of the library need (hashing, certificate-chain checks, decryption under a given
// key). All curve work is on brainpool256r1 with 32-byte coordinates and scalars; integers
// inside byte strings are big-endian; a signature travels as r and s, 32 bytes each.
//
// Crypto catches nothing: a failure of the cryptographic library leaves as that library's
// exception (a point off the curve, keys not derived yet, bad padding, a certificate that
// does not parse). Failed checks are results: verify and validateMac return false,
// checkCertificate returns a value other than Valid.
//
// One object belongs to one session and is used by one thread at a time; the static
// functions share no state.

#include "security/crypto_bytes.h"
#include "security/session_cipher_suite.h"

#include <botan/bigint.h>
#include <botan/ecdsa.h>
#include <botan/point_gfp.h>
#include <botan/rng.h>
#include <botan/x509cert.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa {

class Crypto {
public:
    enum class CertificateValidationResult {
        Valid = 0,        // chains to the anchor, every check passed
        NotYetValid = 1,  // a certificate of the path, the anchor included, is not yet valid
        Expired = 2,      // a certificate of the path, the anchor included, has expired
        Invalid = 3,      // any other failure: no path, bad signature, constraints, weak key
        RevocationProblem = 4 // an outcome about OCSP or CRL data
    };

    // AES-128 configuration with unkeyed primitives, a fresh connection key and connection
    // certificate, no device certificate.
    Crypto();
    ~Crypto();
    Crypto(const Crypto&) = delete;
    Crypto& operator=(const Crypto&) = delete;

    // --- Session keys and bulk protection ---
    // Both switches discard earlier keys: the switch a session uses precedes the derivation.
    void switchToAES128();
    void switchToAES256();
    // Keys the four primitives from the device's ephemeral point (x, y). A point that is not
    // on the curve throws Botan::Decoding_Error and leaves the earlier keys in place.
    void deriveSessionKeys(ByteSpan x, ByteSpan y);
    // Older schedule (SHA-256 of the shared secret); kept for devices that still use it.
    void deriveSessionKeysOld(ByteSpan x, ByteSpan y);
    SecureBytes makeIV();
    SecureBytes encrypt(ByteSpan iv, ByteSpan data);
    SecureBytes decrypt(ByteSpan iv, ByteSpan data);
    SecureBytes calculateMac(ByteSpan data);
    bool validateMac(ByteSpan data, ByteSpan mac);

    // --- Certificates and signatures ---
    void makeNewConnectionCertificate();
    std::vector<uint8_t> getConnectionCertData() const;
    std::string getConnectionCertificate() const;
    // "0x" and the connection key's scalar in upper-case hex, shortest big-endian form.
    std::string getConnectionPrivateKey() const;
    // The device certificate (PEM or DER): takes its public point and computes the server ID.
    // Nothing is validated here; that is checkCertificate's job.
    void setServerCertificate(const std::string& certificate);
    void setServerCertificate(ByteSpan certificate);
    // Hex of the device certificate's serial number bytes, then of SHA-256 over its encoded
    // subject name; empty until setServerCertificate.
    std::string serverID() const;

    // ECDSA with EMSA1(SHA-256) over the message; r and s receive 32 bytes each. Returns true;
    // a zero or empty key throws Botan::Invalid_Argument instead of signing with a random key.
    bool sign(const Botan::BigInt& privateScalar, ByteSpan message, std::vector<uint8_t>& r, std::vector<uint8_t>& s);
    bool sign(ByteSpan privateScalar, ByteSpan message, std::vector<uint8_t>& r, std::vector<uint8_t>& s);
    // Signs with the process-wide fixed key (see FixedSigningKey).
    bool sign(ByteSpan message, std::vector<uint8_t>& r, std::vector<uint8_t>& s);
    // Against the device certificate's point; throws Botan::Invalid_State before
    // setServerCertificate. r and s must make 64 bytes together.
    bool verify(ByteSpan r, ByteSpan s, ByteSpan message);
    // The same with a DER SEQUENCE of the two INTEGERs r and s.
    bool verify(ByteSpan derSignature, ByteSpan message);

    // --- Static helpers ---
    // Validates `certificate` (the end entity) with `extra` as an intermediate against
    // `anchor` alone, at the current time, without revocation checks.
    static CertificateValidationResult checkCertificate(ByteSpan extra, ByteSpan certificate, ByteSpan anchor);
    // Maps a path-validation status code of the cryptographic library to a result.
    static CertificateValidationResult validationResultOf(int statusCode);
    static std::vector<uint8_t> Sha256(const std::string& text);
    static std::vector<uint8_t> Sha256(ByteSpan data);
    // Decryption with a named cipher mode of the cryptographic library, e.g.
    // "AES-256/CBC/X9.23"; an unknown name throws Botan::Lookup_Error.
    static std::vector<uint8_t> Decrypt(const std::string& algorithm, ByteSpan iv, ByteSpan key, ByteSpan data);
    // Argon2id, 3 passes, 1 lane, 64 MiB, fixed salt: a 32-byte key from a password.
    static std::vector<uint8_t> MakeKeyFromPasword(std::string_view password);

private:
    Botan::PointGFp peerPoint(ByteSpan x, ByteSpan y) const;
    const Botan::PointGFp& serverPoint() const;

    std::unique_ptr<Botan::RandomNumberGenerator> mRng;
    SessionCipherSuite mCipherSuite;
    std::optional<Botan::PointGFp> mServerPoint;
    std::string mServerId;
    std::unique_ptr<Botan::ECDSA_PrivateKey> mConnectionKey;
    std::unique_ptr<Botan::X509_Certificate> mConnectionCertificate;
};

} // namespace Vexa

/*
 * Implements Crypto on top of Botan. The constructor selects AES-128 and makes an ECDSA connection
 * key with a self-signed certificate. deriveSessionKeys combines that key with the device's
 * ephemeral point into a shared secret and keys mCipherSuite, which then does all encryption and
 * MAC work. setServerCertificate stores the device's public point, which the verify overloads
 * require. The sign overloads differ only in where the key comes from and share one signing helper
 * that splits the raw signature into r and s.
 */
#include "security/crypto.h"

#include "link/certificate_parser.h"

#include "security/ec_key_agreement.h"
#include "security/fixed_signing_key.h"
#include "security/session_key_schedule.h"

#include <botan/exceptn.h>
#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/pubkey.h>
#include <botan/pwdhash.h>
#include <botan/system_rng.h>
#include <botan/x509self.h>

#include <array>

namespace Vexa {
namespace {

constexpr uint32_t kConnectionCertificateLifetimeSeconds = 31536000; // 365 days
constexpr const char* kSignaturePadding = "EMSA1(SHA-256)";
// Half of a raw IEEE 1363 signature: r and s are each one 32-byte coordinate-sized integer.
constexpr std::size_t kSignatureHalf = 32;

ByteSpan bytesOf(const std::string& text)
{
    return ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string lowerHex(const std::vector<uint8_t>& bytes)
{
    return Botan::hex_encode(bytes.data(), bytes.size(), false);
}

void splitSignature(const std::vector<uint8_t>& raw, std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    // The raw form is r then s at fixed width, so a 64-byte signature gives r from bytes 0 to 31
    // and s from bytes 32 to 63.
    const auto half = raw.begin() + static_cast<std::ptrdiff_t>(kSignatureHalf);
    r.assign(raw.begin(), half);
    s.assign(half, raw.end());
    // The resizes make both outputs exactly 32 bytes whatever length the signer returned.
    r.resize(kSignatureHalf);
    s.resize(kSignatureHalf);
}

bool signWith(const Botan::Private_Key& key, Botan::RandomNumberGenerator& rng, ByteSpan message,
              std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    Botan::PK_Signer signer(key, rng, kSignaturePadding, Botan::IEEE_1363);
    splitSignature(signer.sign_message(message.data(), message.size(), rng), r, s);
    return true;
}

} // namespace

Crypto::Crypto()
    : mRng(std::make_unique<Botan::System_RNG>())
{
    // The cipher is selected before any keys exist; the connection key is made last, and no
    // session keys exist until a derive call.
    switchToAES128();
    makeNewConnectionCertificate();
}

Crypto::~Crypto() = default;

void Crypto::switchToAES128()
{
    mCipherSuite.select(SessionCipherSuite::Cipher::Aes128);
}

void Crypto::switchToAES256()
{
    mCipherSuite.select(SessionCipherSuite::Cipher::Aes256);
}

Botan::PointGFp Crypto::peerPoint(ByteSpan x, ByteSpan y) const
{
    return EcKeyAgreement::pointFromAffine(x, y);
}

void Crypto::deriveSessionKeys(ByteSpan x, ByteSpan y)
{
    // The shared secret comes from this session's connection key and the device's point. The
    // schedule then derives key lengths for whichever cipher is selected at this moment.
    const SecureBytes z = EcKeyAgreement::sharedSecret(mConnectionKey->private_value(), peerPoint(x, y), *mRng);
    mCipherSuite.setKeys(SessionKeySchedule::derive(z, mCipherSuite.cipherKeyLength()));
}

void Crypto::deriveSessionKeysOld(ByteSpan x, ByteSpan y)
{
    const SecureBytes z = EcKeyAgreement::sharedSecret(mConnectionKey->private_value(), peerPoint(x, y), *mRng);
    // Unlike deriveSessionKeys, the older schedule is also given the MAC key length explicitly.
    mCipherSuite.setKeys(
        SessionKeySchedule::deriveOld(z, mCipherSuite.cipherKeyLength(), SessionCipherSuite::MacKeyLength));
}

SecureBytes Crypto::makeIV()
{
    return mRng->random_vec(SessionCipherSuite::IvLength);
}

SecureBytes Crypto::encrypt(ByteSpan iv, ByteSpan data)
{
    return mCipherSuite.encrypt(iv, data);
}

SecureBytes Crypto::decrypt(ByteSpan iv, ByteSpan data)
{
    return mCipherSuite.decrypt(iv, data);
}

SecureBytes Crypto::calculateMac(ByteSpan data)
{
    return mCipherSuite.calculateMac(data);
}

bool Crypto::validateMac(ByteSpan data, ByteSpan mac)
{
    return mCipherSuite.validateMac(data, mac);
}

void Crypto::makeNewConnectionCertificate()
{
    // Key and certificate are built in locals and assigned only after both succeed, so a throw
    // leaves the earlier key and certificate in place and still matching.
    auto key = std::make_unique<Botan::ECDSA_PrivateKey>(*mRng, EcKeyAgreement::curve());
    const Botan::X509_Cert_Options options("PAR_CON", kConnectionCertificateLifetimeSeconds);
    auto certificate = std::make_unique<Botan::X509_Certificate>(
        Botan::X509::create_self_signed_cert(options, *key, "SHA-256", *mRng));
    mConnectionKey = std::move(key);
    mConnectionCertificate = std::move(certificate);
}

std::vector<uint8_t> Crypto::getConnectionCertData() const
{
    return mConnectionCertificate->BER_encode();
}

std::string Crypto::getConnectionCertificate() const
{
    return mConnectionCertificate->PEM_encode();
}

std::string Crypto::getConnectionPrivateKey() const
{
    return "0x" + Botan::hex_encode(Botan::BigInt::encode(mConnectionKey->private_value()), true);
}

void Crypto::setServerCertificate(const std::string& certificate)
{
    setServerCertificate(bytesOf(certificate));
}

void Crypto::setServerCertificate(ByteSpan certificate)
{
    const Botan::X509_Certificate parsed = parseCertificate(certificate);
    const std::unique_ptr<Botan::Public_Key> key = parsed.load_subject_public_key();
    const auto* ecKey = dynamic_cast<const Botan::EC_PublicKey*>(key.get());
    // Besides the key type, the curve is checked, because verify and key agreement build keys on
    // the fixed curve from this point.
    if (ecKey == nullptr || ecKey->domain() != EcKeyAgreement::curve())
        throw Botan::Decoding_Error("Crypto::setServerCertificate(): the certificate's key is not a brainpool256r1 point");

    std::string id = lowerHex(parsed.serial_number()) + lowerHex(parsed.raw_subject_dn_sha256());
    // The members change only after the check has passed, so a rejected certificate leaves the
    // earlier point and server ID in place.
    mServerPoint = ecKey->public_point();
    mServerId = std::move(id);
}

std::string Crypto::serverID() const
{
    return mServerId;
}

bool Crypto::sign(const Botan::BigInt& privateScalar, ByteSpan message, std::vector<uint8_t>& r,
                  std::vector<uint8_t>& s)
{
    // Botan turns a zero scalar into a random key, whose signature nobody could check: a
    // missing key must show up here, not as a rejected handshake later.
    if (privateScalar.is_zero())
        throw Botan::Invalid_Argument("Crypto::sign(): the private key is empty or zero");
    const Botan::ECDSA_PrivateKey key(*mRng, EcKeyAgreement::curve(), privateScalar);
    return signWith(key, *mRng, message, r, s);
}

bool Crypto::sign(ByteSpan privateScalar, ByteSpan message, std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    // The bytes are read as a big-endian integer; an empty span gives zero, which the overload
    // above rejects.
    return sign(Botan::BigInt(privateScalar.data(), privateScalar.size()), message, r, s);
}

bool Crypto::sign(ByteSpan message, std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    return signWith(*FixedSigningKey::process(), *mRng, message, r, s);
}

const Botan::PointGFp& Crypto::serverPoint() const
{
    if (!mServerPoint)
        throw Botan::Invalid_State("Crypto::verify(): no device certificate has been set");
    return *mServerPoint;
}

bool Crypto::verify(ByteSpan r, ByteSpan s, ByteSpan message)
{
    // The key is built before the length check, so calling this without a device certificate
    // throws even when r and s have the wrong size.
    const Botan::ECDSA_PublicKey key(EcKeyAgreement::curve(), serverPoint());
    if (r.size() + s.size() != 2 * kSignatureHalf)
        return false;
    std::vector<uint8_t> signature(r.begin(), r.end());
    signature.insert(signature.end(), s.begin(), s.end());
    // The IEEE 1363 format expects r followed by s, which is the order they are joined in above.
    Botan::PK_Verifier verifier(key, kSignaturePadding, Botan::IEEE_1363, "base");
    return verifier.verify_message(message.data(), message.size(), signature.data(), signature.size());
}

bool Crypto::verify(ByteSpan derSignature, ByteSpan message)
{
    const Botan::ECDSA_PublicKey key(EcKeyAgreement::curve(), serverPoint());
    Botan::PK_Verifier verifier(key, kSignaturePadding, Botan::DER_SEQUENCE);
    return verifier.verify_message(message.data(), message.size(), derSignature.data(), derSignature.size());
}

std::vector<uint8_t> Crypto::Sha256(const std::string& text)
{
    return Sha256(bytesOf(text));
}

std::vector<uint8_t> Crypto::Sha256(ByteSpan data)
{
    const auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    const SecureBytes digest = hash->process(data.data(), data.size());
    // The digest is copied into a plain vector, because a hash is not key material and needs no
    // wiping.
    return std::vector<uint8_t>(digest.begin(), digest.end());
}

std::vector<uint8_t> Crypto::Decrypt(const std::string& algorithm, ByteSpan iv, ByteSpan key, ByteSpan data)
{
    const auto mode = Botan::Cipher_Mode::create_or_throw(algorithm, Botan::DECRYPTION);
    mode->set_key(key.data(), key.size());
    mode->start(iv.data(), iv.size());
    SecureBytes buffer(data.begin(), data.end());
    // finish decrypts the whole buffer in place and strips the mode's padding, so the result can
    // be shorter than data.
    mode->finish(buffer);
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

std::vector<uint8_t> Crypto::MakeKeyFromPasword(std::string_view password)
{
    // 64 MiB with 3 passes is the second recommended Argon2id setting of RFC 9106; it stays
    // within what Argon2 accepts and what a desktop affords.
    constexpr std::size_t kMemoryKiB = 64 * 1024;
    constexpr std::size_t kPasses = 3;
    constexpr std::size_t kLanes = 1;
    constexpr std::size_t kKeyLength = 32;
    // With a fixed salt, the same password always yields the same key.
    const std::array<uint8_t, 16> salt{'v', 'e', 'x', 'a', '/', 'k', 'e', 'y', '-', 'f', 'r', 'o', 'm', '-', 'p', 'w'};

    // Botan's Argon2 parameters are given in the order memory in KiB, passes, lanes.
    const auto argon2 = Botan::PasswordHashFamily::create_or_throw("Argon2id")->from_params(kMemoryKiB, kPasses, kLanes);
    std::vector<uint8_t> key(kKeyLength);
    argon2->derive_key(key.data(), key.size(), password.data(), password.size(), salt.data(), salt.size());
    return key;
}

} // namespace Vexa

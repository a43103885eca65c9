/*
 * Plays both ends of an encrypted device session for tests. DeviceSessionPeer holds an ephemeral
 * brainpool256r1 ECDH key, takes the library's certificate to derive keys, seals frames and init
 * replies and opens the library's frames. ToolSessionPeer makes a self-signed connection
 * certificate whose key is also its ECDH key, derives keys from the device's point coordinates and
 * opens what the device sends. Both sides derive the same four keys by HKDF over the raw shared
 * secret and choose send and receive keys by side, so one side's send keys are the other's receive
 * keys. Every frame method uses the keys that the last deriveKeys call stored.
 */
#include "support/device_session_peer.h"

#include "extern/secure_client/zek_hkdf_labels.h"
#include "link/crc16.h"

#include <botan/cipher_mode.h>
#include <botan/data_src.h>
#include <botan/ecdsa.h>
#include <botan/kdf.h>
#include <botan/mac.h>
#include <botan/mem_ops.h>
#include <botan/pubkey.h>
#include <botan/system_rng.h>
#include <botan/x509cert.h>
#include <botan/x509self.h>

#include <stdexcept>

namespace TestSupport {
namespace {

Botan::RandomNumberGenerator& rng()
{
    // The system's generator: stateless and shared by every thread. A generator of each
    // thread's own would be destroyed when its thread ends, which for the program's worker
    // thread can be while the process exits and the cryptography library's allocator is gone.
    return Botan::system_rng();
}

// Little-endian, low byte first: 0x0103 is written as 03 01.
void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Little-endian over four bytes: 0x01020304 is written as 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads a little-endian 16-bit value; offset + 1 must lie inside the vector, because there is no
// bounds check.
uint16_t getU16(const std::vector<uint8_t>& in, std::size_t offset)
{
    return static_cast<uint16_t>(in[offset] | (in[offset + 1] << 8));
}

// The tag is always 20 bytes, the SHA-1 output size, which is the MAC length that openFrame and
// openInitReply assume.
std::vector<uint8_t> hmacSha1(const std::vector<uint8_t>& key, const uint8_t* data, std::size_t length)
{
    auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-1)");
    mac->set_key(key);
    mac->update(data, length);
    const auto tag = mac->final();
    return std::vector<uint8_t>(tag.begin(), tag.end());
}

template <std::size_t N>
std::vector<uint8_t> expand(const Botan::secure_vector<uint8_t>& prk, const std::array<uint8_t, N>& label,
                            std::size_t length)
{
    // Expand only, with no salt: the label is the info input, and length is the key length asked
    // for (16 or 32).
    const auto key = Botan::KDF::create_or_throw("HKDF-Expand(HMAC(SHA-256))")
                         ->derive_key(length, prk.data(), prk.size(), nullptr, 0, label.data(), label.size());
    return std::vector<uint8_t>(key.begin(), key.end());
}

Botan::EC_Group curve()
{
    return Botan::EC_Group("brainpool256r1");
}

enum class Side { Device, Tool };

// The four keys from the shared point, with the labels named by the direction of the data:
// each side sends with the keys of its own direction.
SessionKeys deriveSessionKeys(const Botan::ECDH_PrivateKey& own, const std::vector<uint8_t>& peerPoint,
                              std::size_t keyLength, Side side)
{
    Botan::PK_Key_Agreement agreement(own, rng(), "Raw");
    // Raw agreement with no KDF (requested length 0), so z is the bare shared secret that
    // HKDF-Extract gets next.
    const auto z = agreement.derive_key(0, peerPoint).bits_of();
    // The extract step uses an all-zero 32-byte salt, which must match the peer for both sides to
    // reach the same prk.
    const std::vector<uint8_t> zeroSalt(32, 0);
    const auto prk = Botan::KDF::create_or_throw("HKDF-Extract(HMAC(SHA-256))")
                         ->derive_key(32, z.data(), z.size(), zeroSalt.data(), zeroSalt.size());

    const auto toLibraryCipher = expand(prk, ZekHkdfLabels::DeviceToLibraryCipher, keyLength);
    const auto toDeviceCipher = expand(prk, ZekHkdfLabels::LibraryToDeviceCipher, keyLength);
    const auto toLibraryMac = expand(prk, ZekHkdfLabels::DeviceToLibraryMac, keyLength);
    const auto toDeviceMac = expand(prk, ZekHkdfLabels::LibraryToDeviceMac, keyLength);
    SessionKeys keys;
    // Any key length but 32 selects AES-128, so the cipher name and keyLength must agree (16 or 32
    // bytes).
    keys.cipherName = keyLength == 32 ? "AES-256/CBC/X9.23" : "AES-128/CBC/X9.23";
    const bool device = side == Side::Device;
    // The device sends on the DeviceToLibrary keys and the tool on the LibraryToDevice keys, so
    // the tool stands in the library's place. Swapping any pair would make every MAC check fail.
    keys.sendCipher = device ? toLibraryCipher : toDeviceCipher;
    keys.sendMac = device ? toLibraryMac : toDeviceMac;
    keys.receiveCipher = device ? toDeviceCipher : toLibraryCipher;
    keys.receiveMac = device ? toDeviceMac : toLibraryMac;
    return keys;
}

std::vector<uint8_t> encrypt(const SessionKeys& keys, const std::vector<uint8_t>& iv,
                             const std::vector<uint8_t>& plaintext, DeviceSessionPeer::Tamper tamper)
{
    auto cipher = Botan::Cipher_Mode::create_or_throw(keys.cipherName, Botan::ENCRYPTION);
    cipher->set_key(keys.sendCipher);
    cipher->start(iv);
    Botan::secure_vector<uint8_t> ciphertext(plaintext.begin(), plaintext.end());
    // finish adds X9.23 padding, so the ciphertext is the plaintext rounded up to the next
    // multiple of 16 bytes. A 16-byte plaintext gives 32 bytes.
    cipher->finish(ciphertext);
    // Dropping the last byte leaves a length that is not a multiple of the block size, so
    // decryption throws. sealFrame computes its MAC after this step, so the MAC still matches and
    // only decryption fails.
    if (tamper == DeviceSessionPeer::Tamper::TruncatedCiphertext)
        ciphertext.pop_back();
    return std::vector<uint8_t>(ciphertext.begin(), ciphertext.end());
}

// Throws the cryptographic library's exception for a ciphertext that does not decrypt.
std::vector<uint8_t> decrypt(const SessionKeys& keys, const uint8_t* iv, const uint8_t* data, std::size_t length)
{
    auto cipher = Botan::Cipher_Mode::create_or_throw(keys.cipherName, Botan::DECRYPTION);
    cipher->set_key(keys.receiveCipher);
    // Takes exactly 16 IV bytes from the pointer, so the caller must provide at least that many.
    cipher->start(iv, 16);
    Botan::secure_vector<uint8_t> plaintext(data, data + length);
    cipher->finish(plaintext);
    return std::vector<uint8_t>(plaintext.begin(), plaintext.end());
}

// Header, MAC, IV, sequence number, ciphertext and CRC, sealed with the send keys.
std::vector<uint8_t> sealFrame(const SessionKeys& keys, uint32_t sequence, const std::vector<uint8_t>& innerPayload,
                               DeviceSessionPeer::Tamper tamper)
{
    const auto iv = rng().random_vec(16);
    const auto ciphertext = encrypt(keys, std::vector<uint8_t>(iv.begin(), iv.end()), innerPayload, tamper);

    std::vector<uint8_t> authenticated(iv.begin(), iv.end());
    putU32(authenticated, sequence);
    authenticated.insert(authenticated.end(), ciphertext.begin(), ciphertext.end());
    auto mac = hmacSha1(keys.sendMac, authenticated.data(), authenticated.size());
    if (tamper == DeviceSessionPeer::Tamper::BadMac)
        mac[0] ^= 0x01;

    // Layout: byte 4, the word 0x0103, the length, the 20-byte MAC, the 16-byte IV, the 4-byte
    // sequence, the ciphertext and the CRC. The MAC covers IV, sequence and ciphertext, but not
    // the header.
    std::vector<uint8_t> frame{4};
    putU16(frame, 0x0103);
    // The length covers the MAC and the authenticated part but not the five header bytes or the
    // CRC. A 32-byte ciphertext gives 20 + 16 + 4 + 32 = 72, and a frame of 79 bytes.
    putU16(frame, static_cast<uint16_t>(mac.size() + authenticated.size()));
    frame.insert(frame.end(), mac.begin(), mac.end());
    frame.insert(frame.end(), authenticated.begin(), authenticated.end());
    // The CRC covers every byte before it, header included.
    putU16(frame, crc16_modbus(frame.data(), frame.size()));
    return frame;
}

struct OpenedFrame {
    uint32_t sequence = 0;
    std::vector<uint8_t> innerPayload;
};

// Checks CRC, id, length and MAC with the receive keys, then decrypts.
std::optional<OpenedFrame> openFrame(const SessionKeys& keys, const std::vector<uint8_t>& frame)
{
    // 47 bytes is the smallest frame: 7 bytes of header and CRC plus 40 bytes of MAC, IV and
    // sequence, with an empty ciphertext. Only byte 0 is compared; the word at bytes 1 and 2 is
    // not read.
    if (frame.size() < 7 + 40 || frame[0] != 4)
        return std::nullopt;
    const std::size_t length = getU16(frame, 3);
    if (frame.size() != length + 7 || getU16(frame, 5 + length) != crc16_modbus(frame.data(), 5 + length))
        return std::nullopt;
    // The MAC starts at offset 25, where the IV begins after the 5 header bytes and the 20 MAC
    // bytes, and covers length - 20 bytes up to the CRC.
    const auto mac = hmacSha1(keys.receiveMac, frame.data() + 25, length - 20);
    if (!Botan::constant_time_compare(mac.data(), frame.data() + 5, mac.size()))
        return std::nullopt;

    OpenedFrame opened;
    // The sequence is at bytes 41 to 44, little-endian, right after the IV. The top byte is cast
    // before shifting so that bit 31 does not go through a signed int.
    opened.sequence = static_cast<uint32_t>(frame[41] | (frame[42] << 8) | (frame[43] << 16)) |
                      (static_cast<uint32_t>(frame[44]) << 24);
    // The ciphertext starts at 45 and takes the remaining length - 40 bytes. A ciphertext that
    // does not decrypt throws out of openFrame, because nothing here catches the exception.
    opened.innerPayload = decrypt(keys, frame.data() + 25, frame.data() + 45, length - 40);
    return opened;
}

std::vector<uint8_t> uncompressed(const std::array<uint8_t, 32>& x, const std::array<uint8_t, 32>& y)
{
    // SEC1 uncompressed point: 0x04, then X and Y, 65 bytes in all. This is the form
    // deriveSessionKeys expects for the peer point.
    std::vector<uint8_t> point{0x04};
    point.insert(point.end(), x.begin(), x.end());
    point.insert(point.end(), y.begin(), y.end());
    return point;
}

} // namespace

DeviceSessionPeer::DeviceSessionPeer()
    : mKey(std::make_unique<Botan::ECDH_PrivateKey>(rng(), curve()))
{
}

std::array<uint8_t, 32> DeviceSessionPeer::pointX() const
{
    std::array<uint8_t, 32> x{};
    // Big-endian, left-padded with zeros to 32 bytes, so a coordinate with leading zero bytes
    // still fills the array.
    Botan::BigInt::encode_1363(x.data(), x.size(), mKey->public_point().get_affine_x());
    return x;
}

std::array<uint8_t, 32> DeviceSessionPeer::pointY() const
{
    std::array<uint8_t, 32> y{};
    Botan::BigInt::encode_1363(y.data(), y.size(), mKey->public_point().get_affine_y());
    return y;
}

void DeviceSessionPeer::deriveKeys(const std::vector<uint8_t>& libraryCertificateDer, std::size_t keyLength)
{
    Botan::DataSource_Memory source(libraryCertificateDer);
    const Botan::X509_Certificate certificate(source);
    const auto publicKey = certificate.load_subject_public_key();
    // A certificate that holds anything but an EC key is rejected, because only an EC public point
    // can enter the agreement.
    const auto* ecKey = dynamic_cast<const Botan::EC_PublicKey*>(publicKey.get());
    if (ecKey == nullptr)
        throw std::runtime_error("DeviceSessionPeer: the library certificate has no EC key");
    // The library's point is re-encoded uncompressed from the certificate's key, and this device's
    // side takes the DeviceToLibrary keys for sending.
    mKeys = deriveSessionKeys(*mKey, ecKey->public_point().encode(Botan::PointGFp::UNCOMPRESSED), keyLength,
                              Side::Device);
}

std::vector<uint8_t> DeviceSessionPeer::encryptedFrame(uint32_t sequence, const std::vector<uint8_t>& innerPayload,
                                                       Tamper tamper)
{
    return sealFrame(mKeys, sequence, innerPayload, tamper);
}

DeviceSessionPeer::ProtectedPart DeviceSessionPeer::protectInitReply(const std::vector<uint8_t>& plaintext,
                                                                     Tamper tamper)
{
    ProtectedPart part;
    // A fresh random IV for each reply. Unlike a frame, the MAC covers only IV and ciphertext,
    // with no sequence number, and the three parts are returned separately.
    const auto iv = rng().random_vec(16);
    part.iv.assign(iv.begin(), iv.end());
    part.ciphertext = encrypt(mKeys, part.iv, plaintext, tamper);
    std::vector<uint8_t> authenticated = part.iv;
    authenticated.insert(authenticated.end(), part.ciphertext.begin(), part.ciphertext.end());
    part.mac = hmacSha1(mKeys.sendMac, authenticated.data(), authenticated.size());
    // The bit flip comes after the MAC is computed, so only the MAC check fails.
    if (tamper == Tamper::BadMac)
        part.mac[0] ^= 0x01;
    return part;
}

std::optional<DeviceSessionPeer::LibraryFrame> DeviceSessionPeer::openLibraryFrame(const std::vector<uint8_t>& frame)
{
    const auto opened = openFrame(mKeys, frame);
    if (!opened)
        return std::nullopt;
    return LibraryFrame{opened->sequence, opened->innerPayload};
}

ToolSessionPeer::ToolSessionPeer()
{
    // The ECDSA key signs the self-signed certificate and is valid for 86400 seconds.
    const Botan::ECDSA_PrivateKey signing(rng(), curve());
    const Botan::X509_Cert_Options options("tool connection", 86400);
    mConnectionCertificate = Botan::X509::create_self_signed_cert(options, signing, "SHA-256", rng()).BER_encode();
    // The certificate's key is the ephemeral key of the key agreement.
    mKey = std::make_unique<Botan::ECDH_PrivateKey>(rng(), curve(), signing.private_value());
}

std::vector<uint8_t> ToolSessionPeer::signConnectionCertificate(const std::vector<uint8_t>& rawPrivateKey) const
{
    // Builds the signing key from the raw private scalar passed in. IEEE_1363 gives the
    // fixed-length r||s signature over the certificate's DER bytes, not a DER-encoded signature.
    const Botan::ECDSA_PrivateKey key(rng(), curve(), Botan::BigInt(rawPrivateKey.data(), rawPrivateKey.size()));
    Botan::PK_Signer signer(key, rng(), "EMSA1(SHA-256)", Botan::IEEE_1363);
    return signer.sign_message(mConnectionCertificate, rng());
}

void ToolSessionPeer::deriveKeys(const std::array<uint8_t, 32>& x, const std::array<uint8_t, 32>& y,
                                 std::size_t keyLength)
{
    mKeys = deriveSessionKeys(*mKey, uncompressed(x, y), keyLength, Side::Tool);
}

std::optional<std::vector<uint8_t>> ToolSessionPeer::openInitReply(const std::vector<uint8_t>& iv,
                                                                   const std::vector<uint8_t>& ciphertext,
                                                                   const std::vector<uint8_t>& mac) const
{
    // 16 is the IV size and 20 the HMAC-SHA1 size. Other sizes are rejected before any
    // cryptography runs.
    if (iv.size() != 16 || mac.size() != 20)
        return std::nullopt;
    std::vector<uint8_t> authenticated = iv;
    authenticated.insert(authenticated.end(), ciphertext.begin(), ciphertext.end());
    const auto expected = hmacSha1(mKeys.receiveMac, authenticated.data(), authenticated.size());
    // The MAC is checked before decrypting, so a tampered ciphertext is rejected without being
    // decrypted. A padding failure after a valid MAC is caught below and also gives nothing.
    if (!Botan::constant_time_compare(expected.data(), mac.data(), expected.size()))
        return std::nullopt;
    try {
        return decrypt(mKeys, iv.data(), ciphertext.data(), ciphertext.size());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<uint8_t> ToolSessionPeer::encryptedFrame(uint32_t sequence, const std::vector<uint8_t>& innerPayload) const
{
    // The tool never tampers with its frames.
    return sealFrame(mKeys, sequence, innerPayload, DeviceSessionPeer::Tamper::None);
}

std::optional<ToolSessionPeer::DeviceFrame> ToolSessionPeer::openDeviceFrame(const std::vector<uint8_t>& frame) const
{
    // openFrame lets a decryption failure escape, so this catch turns a truncated ciphertext into
    // nothing, the same as a bad CRC or MAC.
    try {
        const auto opened = openFrame(mKeys, frame);
        if (!opened)
            return std::nullopt;
        return DeviceFrame{opened->sequence, opened->innerPayload};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace TestSupport

#include "support/device_session_peer.h"

#include "extern/secure_client/zek_hkdf_labels.h"
#include "link/crc16.h"

#include <botan/auto_rng.h>
#include <botan/cipher_mode.h>
#include <botan/data_src.h>
#include <botan/ecdsa.h>
#include <botan/kdf.h>
#include <botan/mac.h>
#include <botan/mem_ops.h>
#include <botan/pubkey.h>
#include <botan/x509cert.h>

#include <stdexcept>

namespace TestSupport {
namespace {

Botan::RandomNumberGenerator& rng()
{
    thread_local Botan::AutoSeeded_RNG generator;
    return generator;
}

void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint16_t getU16(const std::vector<uint8_t>& in, std::size_t offset)
{
    return static_cast<uint16_t>(in[offset] | (in[offset + 1] << 8));
}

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
    const auto key = Botan::KDF::create_or_throw("HKDF-Expand(HMAC(SHA-256))")
                         ->derive_key(length, prk.data(), prk.size(), nullptr, 0, label.data(), label.size());
    return std::vector<uint8_t>(key.begin(), key.end());
}

} // namespace

DeviceSessionPeer::DeviceSessionPeer()
    : mKey(std::make_unique<Botan::ECDH_PrivateKey>(rng(), Botan::EC_Group("brainpool256r1")))
{
}

std::array<uint8_t, 32> DeviceSessionPeer::pointX() const
{
    std::array<uint8_t, 32> x{};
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
    const auto* ecKey = dynamic_cast<const Botan::EC_PublicKey*>(publicKey.get());
    if (ecKey == nullptr)
        throw std::runtime_error("DeviceSessionPeer: the library certificate has no EC key");

    Botan::PK_Key_Agreement agreement(*mKey, rng(), "Raw");
    const auto z = agreement.derive_key(0, ecKey->public_point().encode(Botan::PointGFp::UNCOMPRESSED)).bits_of();
    const std::vector<uint8_t> zeroSalt(32, 0);
    const auto prk = Botan::KDF::create_or_throw("HKDF-Extract(HMAC(SHA-256))")
                         ->derive_key(32, z.data(), z.size(), zeroSalt.data(), zeroSalt.size());

    mDeviceToLibraryCipher = expand(prk, ZekHkdfLabels::DeviceToLibraryCipher, keyLength);
    mLibraryToDeviceCipher = expand(prk, ZekHkdfLabels::LibraryToDeviceCipher, keyLength);
    mDeviceToLibraryMac = expand(prk, ZekHkdfLabels::DeviceToLibraryMac, keyLength);
    mLibraryToDeviceMac = expand(prk, ZekHkdfLabels::LibraryToDeviceMac, keyLength);
    mCipherName = keyLength == 32 ? "AES-256/CBC/X9.23" : "AES-128/CBC/X9.23";
}

std::vector<uint8_t> DeviceSessionPeer::encrypt(const std::vector<uint8_t>& iv, const std::vector<uint8_t>& plaintext,
                                                Tamper tamper) const
{
    auto cipher = Botan::Cipher_Mode::create_or_throw(mCipherName, Botan::ENCRYPTION);
    cipher->set_key(mDeviceToLibraryCipher);
    cipher->start(iv);
    Botan::secure_vector<uint8_t> ciphertext(plaintext.begin(), plaintext.end());
    cipher->finish(ciphertext);
    if (tamper == Tamper::TruncatedCiphertext)
        ciphertext.pop_back();
    return std::vector<uint8_t>(ciphertext.begin(), ciphertext.end());
}

std::vector<uint8_t> DeviceSessionPeer::encryptedFrame(uint32_t sequence, const std::vector<uint8_t>& innerPayload,
                                                       Tamper tamper)
{
    const auto iv = rng().random_vec(16);
    const auto ciphertext = encrypt(std::vector<uint8_t>(iv.begin(), iv.end()), innerPayload, tamper);

    std::vector<uint8_t> authenticated(iv.begin(), iv.end());
    putU32(authenticated, sequence);
    authenticated.insert(authenticated.end(), ciphertext.begin(), ciphertext.end());
    auto mac = hmacSha1(mDeviceToLibraryMac, authenticated.data(), authenticated.size());
    if (tamper == Tamper::BadMac)
        mac[0] ^= 0x01;

    std::vector<uint8_t> frame{4};
    putU16(frame, 0x0103);
    putU16(frame, static_cast<uint16_t>(mac.size() + authenticated.size()));
    frame.insert(frame.end(), mac.begin(), mac.end());
    frame.insert(frame.end(), authenticated.begin(), authenticated.end());
    putU16(frame, crc16_modbus(frame.data(), frame.size()));
    return frame;
}

DeviceSessionPeer::ProtectedPart DeviceSessionPeer::protectInitReply(const std::vector<uint8_t>& plaintext,
                                                                     Tamper tamper)
{
    ProtectedPart part;
    const auto iv = rng().random_vec(16);
    part.iv.assign(iv.begin(), iv.end());
    part.ciphertext = encrypt(part.iv, plaintext, tamper);
    std::vector<uint8_t> authenticated = part.iv;
    authenticated.insert(authenticated.end(), part.ciphertext.begin(), part.ciphertext.end());
    part.mac = hmacSha1(mDeviceToLibraryMac, authenticated.data(), authenticated.size());
    if (tamper == Tamper::BadMac)
        part.mac[0] ^= 0x01;
    return part;
}

std::optional<DeviceSessionPeer::LibraryFrame> DeviceSessionPeer::openLibraryFrame(const std::vector<uint8_t>& frame)
{
    if (frame.size() < 7 + 40 || frame[0] != 4)
        return std::nullopt;
    const std::size_t length = getU16(frame, 3);
    if (frame.size() != length + 7 || getU16(frame, 5 + length) != crc16_modbus(frame.data(), 5 + length))
        return std::nullopt;
    const auto mac = hmacSha1(mLibraryToDeviceMac, frame.data() + 25, length - 20);
    if (!Botan::constant_time_compare(mac.data(), frame.data() + 5, mac.size()))
        return std::nullopt;

    LibraryFrame opened;
    opened.sequence = static_cast<uint32_t>(frame[41] | (frame[42] << 8) | (frame[43] << 16)) |
                      (static_cast<uint32_t>(frame[44]) << 24);
    auto cipher = Botan::Cipher_Mode::create_or_throw(mCipherName, Botan::DECRYPTION);
    cipher->set_key(mLibraryToDeviceCipher);
    cipher->start(frame.data() + 25, 16);
    Botan::secure_vector<uint8_t> plaintext(frame.begin() + 45, frame.begin() + 5 + static_cast<std::ptrdiff_t>(length));
    cipher->finish(plaintext);
    opened.innerPayload.assign(plaintext.begin(), plaintext.end());
    return opened;
}

} // namespace TestSupport

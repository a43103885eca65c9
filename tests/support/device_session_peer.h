#pragma once

// The device's side of the session cryptography, written from the protocol tables with
// Botan alone (no zek_* codec, no Vexa::Crypto), so that a misreading in the library does
// not cancel out against the same misreading here. It draws an ephemeral brainpoolP256r1
// key, derives the four session keys from the library's connection certificate with the
// direction labels mirrored, and builds and opens encrypted frames (id 4) byte by byte.

#include <botan/ecdh.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace TestSupport {

class DeviceSessionPeer {
public:
    // Deliberate damage, for the failure tests of the receiving side.
    enum class Tamper {
        None,
        BadMac,             // the MAC does not match what it covers
        TruncatedCiphertext // one byte short of whole blocks, under a MAC that matches
    };

    // The encrypted part of an init reply: ciphertext under a fresh IV and HMAC-SHA1 over
    // IV and ciphertext (no sequence number), with the device-to-library keys.
    struct ProtectedPart {
        std::vector<uint8_t> iv;
        std::vector<uint8_t> ciphertext;
        std::vector<uint8_t> mac;
    };

    DeviceSessionPeer();

    // Affine coordinates of the ephemeral public point, 32 bytes each.
    std::array<uint8_t, 32> pointX() const;
    std::array<uint8_t, 32> pointY() const;

    // Keys from the library's connection certificate (DER); keyLength 16 or 32.
    void deriveKeys(const std::vector<uint8_t>& libraryCertificateDer, std::size_t keyLength);

    // A finished encrypted frame from the device with the given sequence number.
    std::vector<uint8_t> encryptedFrame(uint32_t sequence, const std::vector<uint8_t>& innerPayload,
                                        Tamper tamper = Tamper::None);

    ProtectedPart protectInitReply(const std::vector<uint8_t>& plaintext, Tamper tamper = Tamper::None);

    struct LibraryFrame {
        uint32_t sequence = 0;
        std::vector<uint8_t> innerPayload;
    };
    // Checks CRC, id, length and MAC of a frame from the library and decrypts it; empty
    // when any check fails.
    std::optional<LibraryFrame> openLibraryFrame(const std::vector<uint8_t>& frame);

    // The key the device encrypts with: the one the library decrypts with.
    const std::vector<uint8_t>& deviceToLibraryCipherKey() const { return mDeviceToLibraryCipher; }

private:
    std::vector<uint8_t> encrypt(const std::vector<uint8_t>& iv, const std::vector<uint8_t>& plaintext,
                                 Tamper tamper) const;

    std::unique_ptr<Botan::ECDH_PrivateKey> mKey;
    std::vector<uint8_t> mDeviceToLibraryCipher;
    std::vector<uint8_t> mLibraryToDeviceCipher;
    std::vector<uint8_t> mDeviceToLibraryMac;
    std::vector<uint8_t> mLibraryToDeviceMac;
    std::string mCipherName;
};

} // namespace TestSupport

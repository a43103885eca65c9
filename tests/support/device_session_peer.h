#pragma once

// The device's side of the session cryptography, written from the protocol tables with
// Botan alone (no zek_* codec, no Vexa::Crypto), so that a misreading in the library does
// not cancel out against the same misreading here. It draws an ephemeral brainpoolP256r1
// key, derives the four session keys from the library's connection certificate with the
// direction labels mirrored, and builds and opens encrypted frames (id 4) byte by byte.
// ToolSessionPeer plays the other side the same way, for the simulator's own tests.

#include <botan/ecdh.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// The four keys of one side of a session: what it sends with and what it receives with.
struct SessionKeys {
    std::string cipherName;
    std::vector<uint8_t> sendCipher;
    std::vector<uint8_t> sendMac;
    std::vector<uint8_t> receiveCipher;
    std::vector<uint8_t> receiveMac;
};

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
    const std::vector<uint8_t>& deviceToLibraryCipherKey() const { return mKeys.sendCipher; }

private:
    std::unique_ptr<Botan::ECDH_PrivateKey> mKey;
    SessionKeys mKeys;
};

// The tool's side of the same cryptography, for tests that play the tool against the device
// simulator without the library: an ephemeral key in a self-signed connection certificate,
// the tool's signature over it, the four session keys from the device's point (the labels
// used the library's way round) and encrypted frames in the other direction.
class ToolSessionPeer {
public:
    ToolSessionPeer();

    // DER; its public key is the ephemeral key of the key agreement.
    const std::vector<uint8_t>& connectionCertificate() const { return mConnectionCertificate; }
    // r and s (32 bytes each) of the connection certificate, signed with EMSA1(SHA-256) by a
    // raw 32-byte brainpoolP256r1 key.
    std::vector<uint8_t> signConnectionCertificate(const std::vector<uint8_t>& rawPrivateKey) const;

    // Keys from the device's ephemeral point; keyLength 16 or 32.
    void deriveKeys(const std::array<uint8_t, 32>& x, const std::array<uint8_t, 32>& y, std::size_t keyLength);

    // The init reply's encrypted part: the plaintext when the MAC over IV and ciphertext holds.
    std::optional<std::vector<uint8_t>> openInitReply(const std::vector<uint8_t>& iv,
                                                      const std::vector<uint8_t>& ciphertext,
                                                      const std::vector<uint8_t>& mac) const;

    // A finished encrypted frame from the tool with the given sequence number.
    std::vector<uint8_t> encryptedFrame(uint32_t sequence, const std::vector<uint8_t>& innerPayload) const;

    struct DeviceFrame {
        uint32_t sequence = 0;
        std::vector<uint8_t> innerPayload;
    };
    // Checks CRC, id, length and MAC of a frame from the device and decrypts it; empty when
    // any check fails.
    std::optional<DeviceFrame> openDeviceFrame(const std::vector<uint8_t>& frame) const;

private:
    std::unique_ptr<Botan::ECDH_PrivateKey> mKey;
    std::vector<uint8_t> mConnectionCertificate;
    SessionKeys mKeys;
};

} // namespace TestSupport

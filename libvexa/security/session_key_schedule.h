#pragma once

// The four keys of a secure session, derived from the ECDH shared secret Z.

#include "security/crypto_bytes.h"

#include <cstddef>

namespace Vexa {

struct SessionKeys {
    SecureBytes receiveCipher; // data from the device
    SecureBytes sendCipher;    // data to the device
    SecureBytes receiveMac;
    SecureBytes sendMac;
};

namespace SessionKeySchedule {

// PRK = HKDF-Extract(no salt, Z); each key = HKDF-Expand(PRK, its direction label,
// keyLength). All four keys, the MAC keys too, are keyLength bytes long.
SessionKeys derive(ByteSpan sharedSecret, std::size_t keyLength);

// The older schedule: the cipher key is the start of D = SHA-256(Z) and the MAC key the 20
// bytes after it, both used in both directions. A 32-byte digest has no room for those 20
// bytes after a 16- or 32-byte cipher key, so the key material continues with SHA-256(D).
SessionKeys deriveOld(ByteSpan sharedSecret, std::size_t cipherKeyLength, std::size_t macKeyLength);

} // namespace SessionKeySchedule
} // namespace Vexa

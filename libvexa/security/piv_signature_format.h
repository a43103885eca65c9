#pragma once

// The signature formats at the PIV boundary: the DER ECDSA signature a P-256 key returns,
// taken apart into r and s, and the EMSA-PKCS1-v1_5 block (RFC 8017) that an RSA-2048 key
// signs raw.

#include "security/crypto_bytes.h"

#include <cstdint>
#include <vector>

namespace Vexa::PivSignatureFormat {

inline constexpr std::size_t EcdsaHalfLength = 32;
inline constexpr std::size_t Rsa2048BlockLength = 256;

// A DER SEQUENCE of two INTEGERs into two 32-byte big-endian halves: a leading 00 of a
// 33-byte value is dropped, a shorter value is left-padded with zeros. False, with r and s
// unchanged, for any other layout or a value that does not fit 32 bytes.
bool ecdsaHalvesFromDer(ByteSpan der, std::vector<uint8_t>& r, std::vector<uint8_t>& s);

// 00 01, FF padding, 00, the DigestInfo prefix of SHA-256, the digest: 256 bytes.
// Precondition: the digest holds 32 bytes.
std::vector<uint8_t> pkcs1v15Sha256Block(ByteSpan sha256Digest);

} // namespace Vexa::PivSignatureFormat

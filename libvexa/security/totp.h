#pragma once

// The two halves of HOTP (RFC 4226) that every token kind shares; TOTP (RFC 6238) is HOTP
// over the counter time / period. A soft token computes the HMAC itself, a hardware token
// returns it and the host truncates.

#include "security/crypto_bytes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Vexa::Totp {

inline constexpr std::size_t HmacSha1Length = 20;

// The counter as the 8-byte big-endian moving factor.
std::array<uint8_t, 8> counterBytes(uint64_t counter);

// HMAC-SHA1 of the counter bytes under the secret.
std::vector<uint8_t> hmacSha1(ByteSpan secret, ByteSpan message);

using HmacSha1 = std::span<const uint8_t, HmacSha1Length>;

// Dynamic truncation of an HMAC-SHA1 to a 31-bit value, before the modulo of the digits.
uint32_t dynamicTruncate(HmacSha1 hmac);

} // namespace Vexa::Totp

#pragma once

// HKDF over HMAC-SHA256 (RFC 5869), the two halves the session key schedule uses.

#include "security/crypto_bytes.h"

#include <cstddef>

namespace Vexa::Hkdf {

// PRK = HMAC-SHA256(salt, input key material); an empty salt stands for 32 zero bytes.
SecureBytes extract(ByteSpan salt, ByteSpan inputKeyMaterial);
// The first `length` bytes of T(1) | T(2) | ... with T(i) = HMAC-SHA256(PRK, T(i-1) | info | i).
SecureBytes expand(ByteSpan prk, ByteSpan info, std::size_t length);

} // namespace Vexa::Hkdf
